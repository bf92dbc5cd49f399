// SCPlayerAuction: the auction facet of a center player, held by value in its SCPlayer. It turns
// each auction request of its player into the sequence of auction procedures and world demands
// (lock in the database, have the world take the money or the item, commit, tell the players
// concerned) and keeps the player's one pending operation: its kind and four values. Goods the
// world took come back by mail when the commit fails or cannot be queued; the auction module
// keeps the goods of a listing sale or a posted require until their answer comes, and every
// give-back mail until it is stored. It owns no listing; the markets live in the game database.
// Center core thread only.
#pragma once

#include <cstdint>

class IProcResult;
class SCPlayer;
struct SAucGiveBack;
struct SAucKept;

class SCPlayerAuction {
public:
    // Pending operation kinds, also the kind byte of the world's OpResult.
    enum SOpKind : uint32_t {
        kOpNone = 0,
        kOpSearch = 1,
        kOpSell = 2,
        kOpCancel = 3,
        kOpBuyout = 4,
        kOpBid = 5,
        kOpReqSearch = 6,
        kOpReqAdd = 7,
        kOpReqFill = 8,
        kOpReqLock = 9,
        kOpReqUnlock = 10,
        kOpReqCancel = 11,
    };

    void Init(SCPlayer* owner);
    void Unit() { m_Owner = nullptr; }
    // The player logs out: every require the role holds locked is released; listing locks
    // expire in the database.
    void Offline();
    void ClearOp();

    uint32_t GetOpKind() const { return m_OpKind; }
    uint32_t GetOpValue(int i) const { return i >= 0 && i < 4 ? m_Values[i] : 0; }

    // OpResult (kind byte = the pending kind) to that world when the owner is on it now.
    void SendOpResult(uint32_t worldId, uint8_t result) const;
    bool SendDecMoney(uint32_t worldId, int32_t amount) const;
    bool SendDecItem(uint32_t worldId, uint32_t itemId, uint8_t count) const;

    // The procedure calls, each true when queued (never while data writes are limited).
    bool ReqDBSearch(const uint8_t* msg);
    // The context of a sale or a require carries the number the auction module keeps its goods
    // under.
    bool ReqDBSell(uint32_t kept, const uint8_t* msg);
    bool ReqDBLock(uint32_t listingId, int32_t price, int32_t mode);
    bool ReqDBUnlock(uint32_t listingId);
    bool ReqDBUnlockAll();
    bool ReqDBUpdatePrice(uint32_t listingId, int32_t price, uint64_t token);
    bool ReqDBCancel(uint32_t listingId);
    bool ReqDBReqSearch(const uint8_t* msg);
    bool ReqDBReqAdd(uint32_t kept, uint64_t token, const uint8_t* msg);
    bool ReqDBReqLock(const uint8_t* msg);
    bool ReqDBReqUnlock(uint32_t requireId);
    bool ReqDBReqUpdate(uint32_t requireId, const uint8_t* record);
    bool ReqDBReqCancel(uint32_t requireId);

    // The world's requests (module 8), each the whole message; shorter ones are dropped.
    void ProcessSearch(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessSell(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessBuy(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessCompete(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessMoneyDecRet(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessCancel(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqSearch(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqAdd(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqSell(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessItemDecRet(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqLock(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqUnlock(uint32_t worldId, const uint8_t* msg, int32_t length);
    void ProcessReqCancel(uint32_t worldId, const uint8_t* msg, int32_t length);

    // A result of one of the facet's calls, by its context kind.
    void ProcessDBRet(IProcResult* result);
    // The end of kept goods; owner is their role when online, else null. Stored: OpResult 1
    // with the goods' kind to their world. Not stored (refused or a database error): the goods go
    // back by one mail titled with notice 20. A require or a bid, its owner's pending operation,
    // then ends (notice 1 when not stored, and a bid's listing is unlocked); a sale leaves the
    // pending operation as it is.
    static void Settle(SCPlayer* owner, const SAucKept& kept, bool stored);
    // Queues the call that finds kept goods whose answer was lost (context number: the goods'
    // number); true when queued. A sale is searched among its seller's listings of that template
    // and buyout; a require or a bid is asked again with its token and nothing to store, which
    // answers the outcome of the call made with it (and records one not made as refused).
    static bool Find(const SAucKept& kept, uint32_t number);
    // True when the finding call's answer holds the kept goods: a sale's exact item record, or
    // the stored outcome of a require's or a bid's token.
    static bool Found(const SAucKept& kept, IProcResult* result);
    // Queues the mail of a give-back under its number and token, its owner told of it the first
    // time; true when queued.
    static bool SendGiveBack(SAucGiveBack& back, uint32_t number);
    // An auction line of the system log.
    static void Log(const char* text);

private:
    bool Busy() const;
    void Notice(int32_t index) const;
    void Begin(uint32_t kind, uint32_t v1, uint32_t v2, uint32_t v3 = 0, uint32_t v4 = 0);
    void ProcessDBSearchRet(IProcResult* result);
    void ProcessDBReqSearchRet(IProcResult* result);
    // The answer of a listing search (reqs false) or a require search, the rows sent to the
    // owner's world.
    void SendSearchRet(IProcResult* result, bool reqs);
    void ProcessDBLockRet(IProcResult* result);
    void ProcessDBUpdatePriceRet(IProcResult* result);
    void ProcessDBCancelRet(IProcResult* result);
    void ProcessDBReqLockRet(IProcResult* result);
    void ProcessDBReqUnlockRet(IProcResult* result);
    void ProcessDBReqUpdateRet(IProcResult* result);
    void ProcessDBReqCancelRet(IProcResult* result);
    // Mails goods the world took back to the player (money and at most one item record) and
    // logs it; why names the step that failed.
    void GiveBack(const char* why, int32_t money, const uint8_t* record) const;
    // The owner's goods of that kind, taken by the world on worldId.
    SAucKept Kept(uint8_t kind, uint32_t worldId, int32_t money) const;
    // Keeps the goods with the auction module and queues their call ("NewAuction" for a sale,
    // else "NewRequire") with msg; when it is not queued they go back at once (logged).
    bool KeepAndCall(const SAucKept& kept, const uint8_t* msg);

    uint32_t m_OpKind = kOpNone;
    uint32_t m_Values[4] = {};
    SCPlayer* m_Owner = nullptr;
    // The amount of the money demand the world has not answered yet, given back when its answer
    // comes after the operation ended.
    int32_t m_DemandedMoney = 0;
    // The token of the pending bid's commit, by which the auction module finds it when its
    // answer is lost.
    uint64_t m_BidToken = 0;
    // The item record of a fill between ItemDecRet and the fill's result, for giving it back.
    uint8_t m_FillRecord[481] = {};
};
