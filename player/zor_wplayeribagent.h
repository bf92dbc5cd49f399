// SWPlayerIBAgent: the premium-currency operations of a world player, a facet of its player record
// held by value. The balances live in the account database; the agent runs at most one paid
// operation at a time: it keeps what the requesting facet needs for the answer, queues the payment
// ("IBPay", or "BuyIBItem" for the cash shop), and when the result comes back completes the
// operation by its kind: money log, statistics, the facet's completion, or the give-back of the
// money the facet took before. It also refreshes the balances shown on the player
// ("GetAccBalance"), records cash exchanges, item uses and VIP point payments. Results arrive
// through the persistence facet (SWPlayerDBMgr) by the context's sub-id. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "item/zor_itemtemplateid.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SPlayer;
struct SUltraPayResult;

// Sub-ids (context byte 1) of the agent's database results.
enum SIBAgentDBRet : uint8_t {
    kDBRetIBUpdate = 5,
    kDBRetCashExchange = 6,
    kDBRetIBPay = 7,
    kDBRetIBShop = 8,
    kDBRetVIPScoreCost = 11
};

// Kinds of the pending operation; 0 none, 8 unused.
enum SIBOpKind : uint32_t {
    kIBOpNone = 0,
    kIBOpStoneFeed = 1,
    kIBOpUpgrade = 2,
    kIBOpRenew = 3,
    kIBOpShop = 4,
    kIBOpMarriage = 5,
    kIBOpWedding = 6,
    kIBOpWeddingGift = 7,
    kIBOpRandTask = 9,
    kIBOpLeague = 10,
    kIBOpClearCD = 11,
    kIBOpSmeltGold = 12,
    kIBOpImeCost = 13,
    kIBOpGainTreasure = 14,
    kIBOpBuyCrtFightCnt = 15,
    kIBOpForceCompTask = 16,
    kIBOpInstanceClean = 17,
    kIBOpFshInstanceClean = 18,
    kIBOpClearHouseLvUpCD = 19,
    kIBOpGainOfflineExp = 20,
    kIBOpGainTaskOffAward = 21,
    kIBOpRapidUpgrade = 22,
    kIBOpUseItemCostIB = 23,
    kIBOpGainLotteryItem = 24,
    kIBOpReplaceCostIB = 25,
    kIBOpIBExchgVoucher = 26,
    kIBOpCrtStudySkillLock = 27,
    kIBOpBattleRaceCost = 28,
    kIBOpKindNum = 29
};

// Result codes handed to the completions: 0 success, anything else failure.
enum SIBOpResult : int32_t {
    kIBOpOk = 0,
    kIBOpFailed = 1,
    kIBOpRefused = 5,
    kIBOpShopSoldOut = 6,
    kIBOpShopLimit = 17,
    kIBOpShopClosed = 18
};

// The bound part of a premium payment of cost that took bound currency first from a bound
// balance of boundBefore.
inline int32_t SBoundIBPart(int32_t cost, int32_t boundBefore) {
    return boundBefore < 0 ? 0 : boundBefore < cost ? boundBefore : cost;
}

constexpr uint32_t kIBOpFieldNum = 12;
constexpr uint32_t kIBOpIdSize = 50;
constexpr uint32_t kIBPayContextLength = 56;

class SWPlayerIBAgent {
public:
    int Init(int32_t playerIndex) {
        m_PlayerIndex = playerIndex;
        ClearOp();
        m_VIPCostsAwaited = 0;
        return 1;
    }
    void Unit() {
        ClearOp();
        m_VIPCostsAwaited = 0;
        m_PlayerIndex = -1;
    }
    void ClearOp() {
        m_Kind = kIBOpNone;
        m_KeepRole[0] = 0;
    }
    uint32_t GetOpKind() const { return m_Kind; }
    // Whether an answer is awaited that gives what premium or VIP score paid for (the pending
    // operation, a VIP score cost): the player's logout waits for it.
    bool IsAwaitingAnswer() const { return m_Kind != kIBOpNone || m_VIPCostsAwaited != 0; }
    // Field n (1..12) of the pending operation's record; 0 outside.
    uint32_t GetOpField(uint32_t n) const { return n >= 1 && n <= kIBOpFieldNum ? m_Fields[n - 1] : 0; }

    // Requests: the first argument is the IB amount. Each returns nonzero when accepted, 0 when an
    // operation is pending (nothing is queued then). An amount of 0 completes as a success at once.
    int ReqStoneFeedOp(int amount, uint32_t a, int b, const SUltraPayResult& payment);
    int ReqUpgradeOp(int amount, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                     const SUltraPayResult& payment);
    int ReqRenewOp(int amount, uint32_t a, int b, const SUltraPayResult& payment);
    // A cash shop purchase of count units of a shop item; amount = the IB cost of one unit.
    int ReqIBShopOp(int amount, uint32_t shopItemId, int count, const SItemTemplateId& item,
                    uint32_t allowBound);
    int ReqMarriageOp(int amount, uint32_t a, int b, const SUltraPayResult& payment);
    int ReqWeddingOp(int amount, int choice, const SUltraPayResult& payment);
    int ReqWeddingGiftOp(int amount, uint32_t a, int b, const SUltraPayResult& payment);
    int ReqRrefreshOp(int amount);
    int ReqLeagueOp(const SPlayer* player, int amount, int kind);
    int ReqClearCDTime(const SPlayer* player, int amount, uint32_t cooldownId);
    int ReqSmeltGold(const SPlayer* player, int amount, int smeltNumber);
    // Refused (item message 11) when the IB balance is short.
    int ReqImeCost(int amount, int costType);
    int ReqGainTreasureOp(int amount, int a, int b);
    int ReqBuyCrtFightCntOp(int amount, int count, const char* roleName, int profession, int rank);
    // Refused (item message 11) when IB and bound IB together are short.
    int ReqForceCompTask(int amount, uint32_t taskId);
    int ReqInstanceCleanOp(int amount, uint32_t templateId, int lv, int type, int count, int expItemCnt);
    int ReqFshInstanceCleanOp(int amount);
    int ReqClearHouseLvUpCD(int amount);
    int ReqGainOfflineExpOp(int amount, int mode);
    int ReqGainTaskOffAwardOp(int amount, int a);
    int ReqRapidUpgradeOp(int amount, uint32_t equipId, uint32_t perfect);
    int ReqUseItemCostIBOp(int amount, uint32_t itemId, uint32_t target, int parameter);
    int ReqGainLotteryItemOp(int amount, int panel, int page, int count, int tag, uint32_t bindAll);
    int ReqReplaceCostIB(int amount, uint32_t allowBound, uint32_t modeBits, int genre, int detail, int p4,
                         int p5, int particular, int level);
    int ReqIBExchgVoucher(int amount, int type);
    int ReqCrtStudySkillLock(int amount, uint32_t petId, uint32_t skillId, uint32_t replaceNow, int lock1,
                             int lock2, int lock3);
    // keepRole: the role UUID under which the payment writes its battle race charge in the same
    // database step (a child server's, until its center keeps the charge); empty for none.
    int ReqBattleRaceCost(int amount, uint32_t allowBound, int kind, int a, int b, int c, int d,
                          const char* keepRole);

    // Queues "IBPay" for the pending operation with a fresh operation id; nonzero when queued.
    int SendCostIBOp(int amount, int kind, const SItemTemplateId& key, int total, int count,
                     uint32_t allowBound);
    // Completes the pending operation (0 success, anything else failure) and frees the agent.
    void ProcessOpResult(int resultCode, const char* operationId);
    // The statistics of a payment (one counter per non-zero field, kinds k0..k3) and the give-back
    // of the money it took.
    static void CommonMoneyStat(const SUltraPayResult& payment, int k0, int k1, int k2, int k3);
    void CommonIBFailedRollback(const SUltraPayResult& payment, int moneyReason, int bindMoneyReason,
                                int fourthReason);

    // Queues "GetAccBalance" for the player's account.
    void UpdateIB();
    // Queues "VIPPointPay"; 1 when queued. Purpose 0: the NPC shop's VIP items.
    int ReqCostVIPScore(int amount, int purpose);
    // Records the use of an item bought with IB ("IBUse", no answer); nonzero when queued.
    int ReqIBUse(const char* itemId);
    // Records a cash exchange to another player of this world; 0 for a null player.
    int ReqCashExchange(const SPlayer* other, uint32_t amount);

    // Results, by the context's sub-id.
    void ProcessIBUpdateResult(IProcResult* result);
    void ProcessCashExchangeResult(IProcResult* result);
    void ProcessIBPay(IProcResult* result);
    void ProcessIBShop(IProcResult* result);
    void ProcessVIPScoreCostResult(IProcResult* result);
    void OnVIPScoreCostResult(int purpose, uint32_t success);
    // The outcome of a cash exchange: both sides' balances are refreshed by its result
    // processor, so the outcome itself changes nothing.
    void OnCashExchangeResult(uint32_t /*success*/) {}

private:
    SPlayer* Player() const;
    // The common steps of a request of a kind: refused while pending; an amount of 0 completes at
    // once; otherwise the record is kept and "IBPay" queued (a queueing failure completes it as a
    // failure). fields are the record's fields from field 1 on.
    int Request(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
                std::initializer_list<uint32_t> fields);
    // The same for a kind without a payment of its own: fields 1..4 are {0, 0, 0, amount}, further
    // the fields from 5 on.
    int RequestNoPay(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
                     std::initializer_list<uint32_t> further);
    int Send(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
             std::initializer_list<uint32_t> fields, uint32_t first);
    // The record's payment, by the layout of the pending kind.
    SUltraPayResult Payment() const;
    // The completion of the pending kind: records, the facet's action and the give-back.
    void Complete(int resultCode, const char* operationId);
    // The requesting facet's part of the completion: its success action, or its answer of either
    // outcome.
    void RunFacetCompletion(int resultCode, const char* operationId);
    // The IB amount of the pending payment.
    int32_t PaidAmount() const;
    // The facet's part of each kind's completion, by kind; null for kinds with none.
    using SCompletion = void (SWPlayerIBAgent::*)(int resultCode, const char* operationId);
    static const SCompletion m_Completions[kIBOpKindNum];
    void OnStoneFeedResult(int resultCode, const char* operationId);
    void OnUpgradeResult(int resultCode, const char* operationId);
    void OnRenewResult(int resultCode, const char* operationId);
    void OnIBShopResult(int resultCode, const char* operationId);
    void OnMarriageReqResult(int resultCode, const char* operationId);
    void OnWeddingResult(int resultCode, const char* operationId);
    void OnWeddingGiftResult(int resultCode, const char* operationId);
    void OnRandTaskResult(int resultCode, const char* operationId);
    void OnLeagueResult(int resultCode, const char* operationId);
    void OnClearCDResult(int resultCode, const char* operationId);
    void OnSmeltGoldResult(int resultCode, const char* operationId);
    // A script's cost: no facet answers; the records and the failure's item message are the
    // common steps of ProcessOpResult.
    void OnImeCostResult(int, const char*) {}
    void OnGainTreasureResult(int resultCode, const char* operationId);
    void OnBuyCrtFightCntResult(int resultCode, const char* operationId);
    void OnImeTaskCompCostResult(int resultCode, const char* operationId);
    void OnInstanceCleanResult(int resultCode, const char* operationId);
    void OnFshInstanceCleanResult(int resultCode, const char* operationId);
    void OnClearHouseLvUpCDResult(int resultCode, const char* operationId);
    void OnGainOfflineExpResult(int resultCode, const char* operationId);
    void OnGainTaskOffAwardResult(int resultCode, const char* operationId);
    void OnRapidUpgradeResult(int resultCode, const char* operationId);
    void OnUseItemCostIBResult(int resultCode, const char* operationId);
    void OnGainLotteryItemResult(int resultCode, const char* operationId);
    void OnReplaceCostIBResult(int resultCode, const char* operationId);
    void OnIBExchgVoucherResult(int resultCode, const char* operationId);
    void OnCrtStudySkillLockResult(int resultCode, const char* operationId);
    void OnBattleRaceCostResult(int resultCode, const char* operationId);
    // Whether a returned context names the pending operation.
    bool IsPendingContext(const unsigned char* context, uint32_t length) const;

    uint32_t m_Kind = kIBOpNone;
    uint32_t m_Fields[kIBOpFieldNum] = {};
    char m_OpId[kIBOpIdSize] = {};      // the pending operation's id, also carried in its context
    char m_KeepRole[kIBOpIdSize] = {};  // the pending payment's role of a battle race charge, or empty
    int32_t m_PlayerIndex = -1;
    uint32_t m_VIPCostsAwaited = 0;  // VIP score costs queued and not answered yet
};
