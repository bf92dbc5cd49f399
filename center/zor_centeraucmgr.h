// SCenterAucMgr: the center's auction module (world message id 8, database id 5, script global
// "CAucMgr"). It routes the worlds' auction messages and the auction procedures' results to the
// auction facet of the online player they name, and drops those of players who are not online.
// It keeps the goods the world took for a listing sale or a posted require until "NewAuction" or
// "NewRequire" answers, so that a failed one gives them back even when their owner has logged
// out; an answer lost with the database link leaves them kept until a search finds the row or
// finds none. It keeps every give-back mail until the database has stored it, writing it again
// while the database cannot take it, and a stop in order waits for both. The markets live in the
// game database. Center core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_aucproto.h"

class SCPlayer;

// Goods the world took for a listing sale or a posted require, on their way to the database: whose
// they are, on which world, for which operation (the OpResult kind: 2 a sale, 7 a require), and
// what (the money: a sale's fee or a require's price, tax and charge; a sale's item record).
struct SAucKept {
    uint32_t playerId = 0;
    uint32_t worldId = 0;
    uint8_t kind = 0;
    int32_t money = 0;
    bool hasRecord = false;
    char owner[aucproto::kRoleNameField] = {};
    uint8_t record[aucproto::kItemRecordLen] = {};
    // What finds the row again when the answer was lost with the link: the owner's uuid, when
    // the call was queued (Unix seconds); a sale's buyout or a require's unit price, and a
    // require's hours and template.
    char uuid[aucproto::kUUIDField] = {};
    uint32_t sentAt = 0;
    int32_t price = 0;
    int32_t hours = 0;
    int32_t tpl[4] = {};
    // The answer was lost: the goods wait for the search that settles them (asked: it is queued).
    bool unsure = false;
    bool asked = false;
};

// Goods owed to a role by one system mail, kept until the mail is stored (queued: its call
// waits for an answer; told: the owner was told of the mail when it was first queued; sentAt:
// Unix seconds when it was last queued). unsure: the answer was lost with the link, and a search
// (asked: queued) tells whether the mail is stored before it is written again.
struct SAucGiveBack {
    char owner[aucproto::kRoleNameField] = {};
    int32_t money = 0;
    bool hasRecord = false;
    uint8_t record[aucproto::kItemRecordLen] = {};
    bool queued = false;
    bool told = false;
    uint32_t sentAt = 0;
    bool unsure = false;
    bool asked = false;
};

class SCenterAucMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterAucMgr;

    ~SCenterAucMgr() override;

    // Publishes "CAucMgr" and registers the once-a-second overdue check; false without a script
    // state or when either step fails.
    bool Init() override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;
    // Done once no goods are kept and every give-back is stored; until then the retries go on
    // here, since the once-a-second hook no longer runs.
    bool ShutdownLoop() override;
    // The once-a-second hook: the database settles overdue listings and requires itself; the
    // module writes again what the database could not take.
    void ChkOverdate() { Retry(); }

    // Keeps goods until their call answers; their number (never 0) goes in the call's context.
    uint32_t Keep(const SAucKept& kept);
    // The goods' call was not queued: they are forgotten (their owner gets them back at once).
    void Drop(uint32_t number) { m_Kept.erase(number); }
    // Owes goods to a role by one mail, kept until the database stores it; false when
    // kMaxGiveBacks are already owed.
    bool GiveBack(const char* role, int32_t money, const uint8_t* record);
    size_t GiveBacksOwed() const { return m_GiveBacks.size(); }

    static constexpr size_t kMaxGiveBacks = 4096;
    static constexpr uint32_t kRetryMs = 1000;

private:
    // The answers of a "NewAuction" and of a "NewRequire": the kept goods are settled, their
    // owner online or not, unless the answer was lost with the link.
    void ProcessDBSellRet(IProcResult* result);
    void ProcessDBReqAddRet(IProcResult* result);
    // Settles the goods of an answer when they were kept for that kind of call.
    void Settle(IProcResult* result, uint32_t kind);
    // The answer of a search for goods whose answer was lost.
    void SettleFound(IProcResult* result);
    void GiveBackRet(IProcResult* result);
    // The answer of a search for a give-back mail whose answer was lost.
    void GiveBackFound(IProcResult* result);
    // Ends the kept goods at it: stored, or given back.
    void Finish(std::map<uint32_t, SAucKept>::iterator it, bool stored);
    // Queues again the give-backs and the searches whose first call was not queued or failed,
    // at most once per kRetryMs.
    void Retry();

    // Ordered by number, so retries go oldest first.
    std::map<uint32_t, SAucKept> m_Kept;
    uint32_t m_LastKept = 0;
    std::map<uint32_t, SAucGiveBack> m_GiveBacks;
    uint32_t m_LastGiveBack = 0;
    uint32_t m_RetryAt = 0;  // milliseconds: the next retry, not before
    bool m_StopWaitLogged = false;  // the stop's wait for goods and give-backs is logged once
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();

// Auction notice index (0..30) to a player as a system message of type 8; nothing for null.
void SCenterSendAucMsg(SCPlayer* player, int32_t index);
