/*
 * Turns game events into rows of the log database. The public methods collect the event's figures
 * in an SRow; player rows then pass through WritePlayerRow, item rows through WriteItemRow before
 * it, and rows about two players go straight to Write, which hands them to the logger of the
 * calling core. A row whose player, item, pet or ride is missing is dropped without an error, so
 * callers get no sign of it. Orders of game masters take another path and go to the system log as
 * plain text.
 */
#include "db/log/zor_logicloghelper.h"

#include <cstdio>

#include "item/zor_item.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "pet/zor_ride.h"
#include "player/zor_player.h"
#include "runtime/zor_sysenv.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// Enough for four ints: 4 * 11 characters with sign, 3 commas and the final zero make 48.
constexpr size_t kTemplateTextSize = 64;

// The live player of pool slot p, or null.
const SPlayer* Player(int p) {
    // The pool may return a slot whose player is not valid, so both tests are needed before the
    // pointer is used.
    const SPlayer* player = g_Players.Get(p);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// An empty text field goes as NULL.
const char* Field(const char* text) {
    // Null and "" end up the same in the log, which lets callers format into a buffer without
    // caring whether it stays empty.
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// The columns of one log row. It holds bare pointers and owns no text, so the buffers behind them
// must live until Write returns; callers keep them as locals across the call. The designated
// initialisers used below have to follow the order of these fields.
struct SRow {
    int event;
    // Has no default, so callers state it. Rows of one player pass nullptr, because WritePlayerRow
    // fills in the player's UUID.
    const char* a;
    const char* b = nullptr;
    const char* c = nullptr;
    long long amount = 0;
    int value = 0;
    const char* text = nullptr;
    unsigned int extra = 0;
};

// One row through the calling core's logger on the log database db.
void Write(const SRow& row, int db) {
    SServerCore* core = SGetCurServerCore();
    // On a thread without a current core there is no logger, and the row is dropped silently.
    if (core == nullptr) return;
    // The binary column gets a single zero byte, and the length 1 passed below must match this
    // array.
    uint8_t context[1] = {0};
    core->GetLoger().WriteLog(row.event, Field(row.a), Field(row.b), Field(row.c), Field(row.text),
                              row.amount, row.value, row.extra, context, 1, db);
}

// One row of player p on the player's database; nothing for event -1 or no live player.
void WritePlayerRow(int p, SRow row) {
    // Takes the row by value because it sets a in its own copy; what a caller put there is
    // overwritten. The player's own data server number selects the database.
    const SPlayer* player = Player(p);
    if (row.event == kLogNoEvent || player == nullptr) return;
    row.a = player->GetUUIDStr();
    Write(row, player->GetDataSvr());
}

// Takes the array by reference so that sizeof gives its real size. Genre 1, detail 2, particular 3
// and level 4 give "1,2,3,4".
void TemplateText(char (&out)[kTemplateTextSize], int genre, int detail, int particular, int level) {
    snprintf(out, sizeof out, "%d,%d,%d,%d", genre, detail, particular, level);
}

// The call stack as system-log rows of the main log database.
void TraceStack() {
    char lines[ZOR_BACKTRACE_FRAMES][ZOR_BACKTRACE_LINE];
    // Only the first n lines are used, n being the number of frames that SBacktrace reports; the
    // rest of the array is not initialised.
    const int n = SBacktrace(lines);
    for (int i = 0; i < n; ++i) SSysDbgLog(lines[i], kSysLogScript, kSysLevelImportant, kSysLogToDb);
}

void GMLog(const char* text) {
    SSysDbgLog(text, kSysLogGM, kSysLevelInfo, kSysLogNoDb);
}

// For arguments of %s, where a null pointer is undefined behaviour. Field does the opposite and
// turns empty text into null for the database.
const char* NotNull(const char* text) {
    return text != nullptr ? text : "";
}

// One row of player p about live item `item`: b its UUID, text its template id.
void WriteItemRow(int p, int item, SRow row) {
    const SItem* it = SGetLiveItem(item);
    if (it == nullptr) return;
    const SItemTemplateId& id = it->GetTemplateId();
    char text[kTemplateTextSize];
    TemplateText(text, id.genre, id.detailType, id.particular, id.level);
    row.b = it->GetUUID();
    // Points into this function's buffer, which is fine because WritePlayerRow finishes before the
    // buffer goes away.
    row.text = text;
    WritePlayerRow(p, row);
}

}  // namespace

void SLogicLogHelper::LogPlayerMoneyEvent(int p, int amount, int event, unsigned int value,
                                          const char* text) {
    // Repeats the checks of WritePlayerRow because the stack trace comes first: without them a
    // trace could be written for a row that is then dropped.
    if (event == kLogNoEvent || Player(p) == nullptr) return;
    // The two traced events are traced for any amount, other events only above the limit; an
    // amount equal to the limit is not traced.
    if (event == kLogEventTracedA || event == kLogEventTracedB || amount > kLogMoneyTraceAbove) TraceStack();
    // The value column is signed, so an unsigned value above the int range is stored as negative:
    // 4294967295 becomes -1.
    WritePlayerRow(p,
                   SRow{.event = event, .a = nullptr, .amount = amount, .value = int(value), .text = text});
}

void SLogicLogHelper::LogPlayerReputaion(int p, int amount, int event, unsigned int value) {
    WritePlayerRow(p, SRow{.event = event, .a = nullptr, .amount = amount, .value = int(value)});
}

void SLogicLogHelper::LogPlayerExpEvent(int p, int amount, int event, int value) {
    WritePlayerRow(p, SRow{.event = event, .a = nullptr, .amount = amount, .value = value});
}

// The amount column carries the player's online time at the moment of the event, and the task
// number goes into value.
void SLogicLogHelper::LogPlayerTaskEvent(int p, int event, unsigned int task) {
    const SPlayer* player = Player(p);
    // Needed although WritePlayerRow checks again, since the row below reads the online time
    // through this pointer.
    if (player == nullptr) return;
    WritePlayerRow(p,
                   SRow{.event = event, .a = nullptr, .amount = player->GetOnlineTime(), .value = int(task)});
}

// Passes the numeric columns and the text straight through, for events that have no method of
// their own. The amount is 64 bits wide here.
void SLogicLogHelper::LogPlayerComEvent(int p, int event, int value, unsigned int extra, long long amount,
                                        const char* text) {
    WritePlayerRow(
        p,
        SRow{.event = event, .a = nullptr, .amount = amount, .value = value, .text = text, .extra = extra});
}

// The extra column is unsigned, so a negative extra wraps: -1 is stored as 4294967295.
void SLogicLogHelper::LogPlayerFatigueEvent(int p, int amount, int event, int value, int extra) {
    WritePlayerRow(
        p, SRow{.event = event, .a = nullptr, .amount = amount, .value = value, .extra = unsigned(extra)});
}

// Fills the same columns as LogPlayerFatigueEvent, but extra comes before amount in the
// parameters. Both are ints, so the compiler does not notice swapped arguments.
void SLogicLogHelper::LogBattleScoreEvent(int p, int extra, int amount, int event, int value) {
    WritePlayerRow(
        p, SRow{.event = event, .a = nullptr, .amount = amount, .value = value, .extra = unsigned(extra)});
}

// Goes straight to Write because the row names two players and both must be live. Column a holds
// the receiver q and b the giver p, and the row goes to the giver's database.
void SLogicLogHelper::LogTradeMoneyEvent(int p, int q, int amount) {
    const SPlayer* giver = Player(p);
    const SPlayer* receiver = Player(q);
    if (giver == nullptr || receiver == nullptr) return;
    Write(SRow{.event = kLogEventTradeMoney,
               .a = receiver->GetUUIDStr(),
               .b = giver->GetUUIDStr(),
               .amount = amount},
          giver->GetDataSvr());
}

// Here a is the giver and b the receiver, and the row goes to the receiver's database, the reverse
// of LogTradeMoneyEvent on both points. Queries over both events have to allow for that.
void SLogicLogHelper::LogTradeItemEvent(int p, int q, SItemTemplateId const& id, SLUUID item, int amount,
                                        unsigned int value) {
    // Both players are looked up before anything is formatted; if one of them is gone, the trade
    // leaves no row at all.
    const SPlayer* giver = Player(p);
    const SPlayer* receiver = Player(q);
    if (giver == nullptr || receiver == nullptr) return;
    char text[kTemplateTextSize];
    TemplateText(text, id.genre, id.detailType, id.particular, id.level);
    Write(SRow{.event = kLogEventTradeItem,
               .a = giver->GetUUIDStr(),
               .b = receiver->GetUUIDStr(),
               .c = item.c_str(),
               .amount = amount,
               .value = int(value),
               .text = text},
          receiver->GetDataSvr());
}

void SLogicLogHelper::LogPlayerComItemEvent(int p, int item, int event) {
    WriteItemRow(p, item, SRow{.event = event, .a = nullptr});
}

// Column c joins the count and the optional text: count 3 with text "mail" gives "3,mail", and
// with null text just "3". An empty but non-null text still adds the comma, "3,". Longer text is
// cut to the field size.
void SLogicLogHelper::LogPlayerAddItem(int p, int item, int event, int amount, unsigned int value, int count,
                                       const char* text) {
    char c[kLogFieldSize];
    if (text != nullptr) {
        snprintf(c, sizeof c, "%d,%s", count, text);
    } else {
        snprintf(c, sizeof c, "%d", count);
    }
    WriteItemRow(p, item, SRow{.event = event, .a = nullptr, .c = c, .amount = amount, .value = int(value)});
}

// The value column is the item's stack count at the time of the call, so it depends on whether the
// caller has already reduced the stack.
void SLogicLogHelper::LogPlayerRmvItem(int p, int item, int event, int amount, const char* text) {
    const SItem* it = SGetLiveItem(item);
    char c[kLogFieldSize];
    snprintf(c, sizeof c, "%s", NotNull(text));
    WriteItemRow(p, item,
                 SRow{.event = event,
                      .a = nullptr,
                      .c = c,
                      .amount = amount,
                      .value = it != nullptr ? it->GetItemCount() : 0});
}

// Takes the template numbers and the id from the caller instead of a live item, so it also works
// when no item object exists. Only the player has to be live.
void SLogicLogHelper::LogPlayerIBItemEvent(int p, int genre, int detail, int particular, int level, int value,
                                           int amount, int event, SLUUID const& id, const char* text) {
    char c[kLogFieldSize];
    // Copies the text so that it is cut to the field size; null becomes "" here and NULL again in
    // Write.
    snprintf(c, sizeof c, "%s", NotNull(text));
    char templateText[kTemplateTextSize];
    TemplateText(templateText, genre, detail, particular, level);
    WritePlayerRow(p, SRow{.event = event,
                           .a = nullptr,
                           .b = id.c_str(),
                           .c = c,
                           .amount = amount,
                           .value = value,
                           .text = templateText});
}

// The format is applied at run time, so it may hold at most four conversions, each of them %s.
// Unused arguments are ignored, a null format gives an empty line, and longer output is cut to the
// buffer.
void SLogicLogHelper::GMExecuteOrderLog(const char* format, const char* s1, const char* s2, const char* s3,
                                        const char* s4) {
    char text[kLogGMTextSize] = {};
    snprintf(text, sizeof text, NotNull(format), NotNull(s1), NotNull(s2), NotNull(s3), NotNull(s4));
    GMLog(text);
}

// As GMExecuteOrderLog but for int conversions such as %d, again at most four.
void SLogicLogHelper::GMExecuteOrderIntLog(const char* format, int i1, int i2, int i3, int i4) {
    char text[kLogGMTextSize] = {};
    snprintf(text, sizeof text, NotNull(format), i1, i2, i3, i4);
    GMLog(text);
}

namespace {

// The text of a pet row: "TmpId=..." for the owner's rows, "Name=..." for the rows of two players.
void CreatureText(char (&out)[kLogFieldSize * 4], const SCreature& pet, bool byName) {
    // The form depends on which column is free. Owner rows keep the pet's name in column c, so the
    // text gives the template id, as in "TmpId=12,Fit=3,Star=2,SkillCnt=4". Rows of two players
    // use c for the pet's UUID, so the name moves into the text.
    if (byName) {
        snprintf(out, sizeof out, "Name=%s,Fit=%d,Star=%d,SkillCnt=%d",
                 pet.GetTemplateStrVal(kCrtAttrName, 0), pet.GetFit(), pet.GetBaseStarP(), pet.GetSkillCnt());
    } else {
        snprintf(out, sizeof out, "TmpId=%u,Fit=%d,Star=%d,SkillCnt=%d", pet.GetTemplateID(0), pet.GetFit(),
                 pet.GetBaseStarP(), pet.GetSkillCnt());
    }
}

// Tests only the pet itself, because it reads it for the text; the live player and the event are
// checked in WritePlayerRow.
void OwnerCreatureRow(int p, const SCreature* pet, int event) {
    if (pet == nullptr) return;
    char text[kLogFieldSize * 4];
    CreatureText(text, *pet, false);
    WritePlayerRow(p, SRow{.event = event,
                           .a = nullptr,
                           .b = pet->GetUUID(),
                           .c = pet->GetTemplateStrVal(kCrtAttrName, 0),
                           .text = text});
}

// Player p goes to a and q to b, and the row is written to p's database. It bypasses
// WritePlayerRow, so both players are checked here.
void TwoPlayerCreatureRow(int p, int q, const SCreature* pet, int event) {
    const SPlayer* from = Player(p);
    const SPlayer* to = Player(q);
    if (pet == nullptr || from == nullptr || to == nullptr) return;
    char text[kLogFieldSize * 4];
    CreatureText(text, *pet, true);
    Write(SRow{.event = event,
               .a = from->GetUUIDStr(),
               .b = to->GetUUIDStr(),
               .c = pet->GetUUID(),
               .text = text},
          from->GetDataSvr());
}

}  // namespace

// Writes the same row as LogPlayerRmvCreature; only the event given by the caller tells adding
// from removing.
void SLogicLogHelper::LogPlayerAddCreature(int p, const SCreature* pet, int event) {
    OwnerCreatureRow(p, pet, event);
}

// Reads the pet's data through the pointer, so it has to be called while the pet object still
// exists.
void SLogicLogHelper::LogPlayerRmvCreature(int p, const SCreature* pet, int event) {
    OwnerCreatureRow(p, pet, event);
}

void SLogicLogHelper::LogTradeCreatureEvent(int p, int q, const SCreature* pet) {
    TwoPlayerCreatureRow(p, q, pet, kLogEventTradeCreature);
}

void SLogicLogHelper::LogSaleCreatureEvent(int p, int q, const SCreature* pet) {
    TwoPlayerCreatureRow(p, q, pet, kLogEventSaleCreature);
}

void SLogicLogHelper::LogPlayerOpRide(int p, const SRide* ride, int event) {
    // The player is tested here as well as in WritePlayerRow, which saves reading and formatting
    // the ride for a row that would be dropped.
    if (ride == nullptr || Player(p) == nullptr) return;
    char text[kLogFieldSize * 4];
    snprintf(text, sizeof text, "TmpId=%u,Color=%d,Lv=%d,FeedLv=%d,EvolNum=%d", ride->GetTemplateId(),
             ride->GetColor(), ride->GetLv(), ride->GetUnaryAttr(ride_ua_feedlv), ride->GetEvolNum());
    WritePlayerRow(
        p,
        SRow{.event = event, .a = nullptr, .b = ride->GetUUID(), .c = ride->GetTemplateName(), .text = text});
}

// Uses the column order of the pet rows for two players: p, q, then the ride's UUID in c. The
// template name therefore stands in the text as TmpName, where LogPlayerOpRide has the id, and
// EvolNum is not part of this row.
void SLogicLogHelper::LogTradeRideEvent(int p, int q, const SRide* ride) {
    const SPlayer* from = Player(p);
    const SPlayer* to = Player(q);
    if (ride == nullptr || from == nullptr || to == nullptr) return;
    char text[kLogFieldSize * 4];
    snprintf(text, sizeof text, "TmpName=%s,Color=%d,Lv=%d,FeedLv=%d", ride->GetTemplateName(),
             ride->GetColor(), ride->GetLv(), ride->GetUnaryAttr(ride_ua_feedlv));
    Write(SRow{.event = kLogEventTradeRide,
               .a = from->GetUUIDStr(),
               .b = to->GetUUIDStr(),
               .c = ride->GetUUID(),
               .text = text},
          from->GetDataSvr());
}
