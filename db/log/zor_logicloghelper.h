// SLogicLogHelper: turns the game's noteworthy events (money, reputation, experience,
// fatigue, battle score, tasks, items, trades, cash-shop items) into game-event rows: each function
// picks the row's columns and writes one "WriteLog" call through the calling core's logger,
// on the log database of the player's own database (shared integer 9). Money events of
// kinds 7 and 65 and amounts above 1,000,000 also write the call stack as system-log rows.
// Game-master orders go to the system log instead. Every player index is checked (in the
// pool, a filled slot, a live player) and an event of -1 logs nothing; a refused row is
// dropped without notice. Static functions without state, called on the calling core's
// thread only.
#pragma once

#include <cstdint>

#include "item/zor_itemtemplateid.h"
#include "runtime/zor_uuid.h"

// Events the helper numbers itself.
constexpr int kLogEventTradeMoney = 2;
constexpr int kLogEventTradeItem = 3;
constexpr int kLogEventTradeCreature = 199;
constexpr int kLogEventTradeRide = 220;
constexpr int kLogEventSaleCreature = 200;
// Money events always traced, and the amount above which every money event is.
constexpr int kLogEventTracedA = 7;
constexpr int kLogEventTracedB = 65;
constexpr int kLogMoneyTraceAbove = 1000000;
constexpr int kLogNoEvent = -1;
constexpr unsigned int kLogFieldSize = 50;     // the c field: 49 characters and a zero
constexpr unsigned int kLogGMTextSize = 1024;  // a game-master order's text

class SCreature;
class SRide;

class SLogicLogHelper {
public:
    static void LogPlayerMoneyEvent(int p, int amount, int event, unsigned int value, const char* text);
    static void LogPlayerReputaion(int p, int amount, int event, unsigned int value);
    static void LogPlayerExpEvent(int p, int amount, int event, int value);
    // amount: the player's seconds online; value: the task.
    static void LogPlayerTaskEvent(int p, int event, unsigned int task);
    static void LogPlayerComEvent(int p, int event, int value, unsigned int extra, long long amount,
                                  const char* text);
    static void LogPlayerFatigueEvent(int p, int amount, int event, int value, int extra);
    static void LogBattleScoreEvent(int p, int extra, int amount, int event, int value);
    // Event 2, the receiver (q) first; on p's database.
    static void LogTradeMoneyEvent(int p, int q, int amount);
    // Event 3 with the item's id and template; on q's database.
    static void LogTradeItemEvent(int p, int q, SItemTemplateId const& id, SLUUID item, int amount,
                                  unsigned int value);
    // Rows of pooled item `item` (its UUID in b, its template id as the text); nothing for an
    // index that names no live item. c of LogPlayerAddItem: "%d,%s" of count and text, or the
    // count alone for a null text; value of LogPlayerRmvItem: the item's stack count.
    static void LogPlayerComItemEvent(int p, int item, int event);
    static void LogPlayerAddItem(int p, int item, int event, int amount, unsigned int value, int count,
                                 const char* text);
    static void LogPlayerRmvItem(int p, int item, int event, int amount, const char* text);
    static void LogPlayerIBItemEvent(int p, int genre, int detail, int particular, int level, int value,
                                     int amount, int event, SLUUID const& id, const char* text);

    // Rows of a pet (its unique id in b): added to or removed from player p, with the template
    // name in c; traded or sold from p to q (event 199, 200), the receiver in b, the pet in c.
    static void LogPlayerAddCreature(int p, const SCreature* pet, int event);
    static void LogPlayerRmvCreature(int p, const SCreature* pet, int event);
    static void LogTradeCreatureEvent(int p, int q, const SCreature* pet);
    static void LogSaleCreatureEvent(int p, int q, const SCreature* pet);
    // Rows of a mount (its unique id in b): an operation of player p (the template name in
    // c), and a trade from p to q (event 220, the receiver in b, the mount in c).
    static void LogPlayerOpRide(int p, const SRide* ride, int event);
    static void LogTradeRideEvent(int p, int q, const SRide* ride);

    // The four values formatted with format (cut to 1,023 characters) to the core logger's
    // system log: event 24, level 1, not to the database.
    static void GMExecuteOrderLog(const char* format, const char* s1, const char* s2, const char* s3,
                                  const char* s4);
    static void GMExecuteOrderIntLog(const char* format, int i1, int i2, int i3, int i4);
};
