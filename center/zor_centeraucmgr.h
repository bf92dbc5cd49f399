// SCenterAucMgr: the center's auction module (world message id 8, database id 5, script global
// "CAucMgr"). It routes the worlds' auction messages and the auction procedures' results to the
// auction facet of the online player they name, and drops those of players who are not online.
// It keeps the goods the world took for a listing sale or a posted require until "NewAuction" or
// "NewRequire" answers, so that a failed one gives them back even when their owner has logged
// out; an answer lost with the database link (also a bid's) leaves them kept until the call is
// found by its record or its token, or found not made. It keeps every give-back mail until the
// database has stored it, writing it again while the database cannot take it, and a stop in
// order waits for both. It hands out the calls' tokens. The markets live in the
// game database. Center core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_aucproto.h"

class SCPlayer;

// Goods the world took for a listing sale, a posted require or a bid, on their way to the
// database: whose they are, on which world, for which operation (the OpResult kind: 2 a sale, 7 a
// require, 4 a buyout, 5 a bid), and what (the money: a sale's fee, a require's price, tax and
// charge, or a bid's price; a sale's item record).
struct SAucKept {
    uint32_t playerId = 0;
    uint32_t worldId = 0;
    uint8_t kind = 0;
    int32_t money = 0;
    bool hasRecord = false;
    char owner[aucproto::kRoleNameField] = {};
    uint8_t record[aucproto::kItemRecordLen] = {};
    // What finds the call again when its answer was lost with the link: the owner's uuid, a
    // sale's buyout, a bid's listing, and the call's token (a require's or a bid's, unique to it).
    char uuid[aucproto::kUUIDField] = {};
    int32_t price = 0;
    uint32_t listing = 0;
    uint64_t token = 0;
    // The answer was lost: the goods wait for the call that settles them (asked: it is queued).
    bool unsure = false;
    bool asked = false;
};

// Goods owed to a role by one system mail, kept until the mail is stored (queued: its call
// waits for an answer; told: the owner was told of the mail when it was first queued). Every
// writing of the mail carries its token, so one whose answer was lost is written again and
// stored once.
struct SAucGiveBack {
    char owner[aucproto::kRoleNameField] = {};
    int32_t money = 0;
    bool hasRecord = false;
    uint8_t record[aucproto::kItemRecordLen] = {};
    uint64_t token = 0;
    bool queued = false;
    bool told = false;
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
    // Keeps goods whose call's answer was lost with the link until the call is found.
    void KeepLost(const SAucKept& kept);
    // The token of a new call (never 0; drawn at random at the first, so that the runs of the
    // center do not share tokens).
    uint64_t NewToken();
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
    // The goods at it lost their answer: the call that finds it is queued.
    void Lost(std::map<uint32_t, SAucKept>::iterator it);
    // The answer of a call that finds goods whose answer was lost.
    void SettleFound(IProcResult* result);
    void GiveBackRet(IProcResult* result);
    // Ends the kept goods at it: stored, or given back.
    void Finish(std::map<uint32_t, SAucKept>::iterator it, bool stored);
    // Queues again the give-backs and the finding calls whose first call was not queued or failed,
    // at most once per kRetryMs.
    void Retry();

    // Ordered by number, so retries go oldest first.
    std::map<uint32_t, SAucKept> m_Kept;
    uint32_t m_LastKept = 0;
    std::map<uint32_t, SAucGiveBack> m_GiveBacks;
    uint32_t m_LastGiveBack = 0;
    uint32_t m_RetryAt = 0;  // milliseconds: the next retry, not before
    // The next token: random at start, so no two runs of the center share one.
    uint64_t m_NextToken = 0;
    bool m_StopWaitLogged = false;  // the stop's wait for goods and give-backs is logged once
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();

// Auction notice index (0..30) to a player as a system message of type 8; nothing for null.
void SCenterSendAucMsg(SCPlayer* player, int32_t index);
