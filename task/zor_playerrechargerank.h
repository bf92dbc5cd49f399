// SPlayerRechargeRank: the recharge ranking of a world player, a facet of its player record held
// by value. While the center's shared slot 6733 is on, the player looks up the account's rank of
// the day ("GetChargeRank"), its open reward records ("GetChargeRewardInfo") and collects them:
// each record's rank earns the items and the voucher rebate of the reward table of the record's
// weekday, after which the records are marked drawn ("DrawChargeReward"). The platform's purchase
// ranking comes from the center ("CRankMgr:RspSrhCostRank", answered with message 12/4). Results
// come through the ranking module (database id 3, subs 7..9). Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SItem;
class SPlayer;

class SPlayerRechargeRank : public SPlayerFacet {
public:
    static constexpr uint8_t kDbRetId = uint8_t(zormodule::kWorldRankingMgr.dbId);  // the ranking module's database-result id
    static constexpr uint8_t kSubSelf = 7;
    static constexpr uint8_t kSubHistory = 8;
    static constexpr uint8_t kSubAward = 9;
    static constexpr uint32_t kCtxLen = 6;
    static constexpr uint32_t kSpacingMs = 200;
    static constexpr int kSwitchSlot = 6733;
    static constexpr int32_t kTopEntries = 5;
    static constexpr uint8_t kClientFamily = 132;
    static constexpr uint8_t kMsgSelf = 5;
    static constexpr uint8_t kMsgHistory = 6;
    static constexpr uint8_t kMsgCost = 7;
    static constexpr uint32_t kMsgMax = 2048;
    static constexpr uint32_t kCostMsgLen = 297;
    static constexpr uint32_t kCostRecords = 5;
    static constexpr uint32_t kCostRecordLen = 58;
    static constexpr uint32_t kCenterRecordLen = 29;
    static constexpr uint32_t kCenterHead = 11;
    static constexpr uint32_t kAwardRecords = 20;
    static constexpr int32_t kAwardItems = 4;
    static constexpr int32_t kCurrentTable = 0;

    // Pending requests.
    enum : uint32_t { kReqNone, kReqSelf, kReqHistory, kReqAward };

    void Init(int32_t playerIndex);

    // ---- the script methods
    void ReqSrhSelfRank();
    void ReqSrhHistoryInfo();
    void ReqGainAward();
    void ReqSrhCostRank();

    // The results of subs 7..9 for this player (the ranking module routes them here).
    void ProcessDbRet(IProcResult* result);
    // The center's purchase ranking (message 12/4, the whole message): kind 7 to the client.
    void ProcessC2WSrhCostResult(const uint8_t* data, int32_t length);

    // ---- the reward tables; table 0 is today's, the Cost forms read table 8
    const char* GetAwardDesc(int32_t rank, int32_t table) const;
    int32_t IsAwardItemEffect(int32_t rank, int32_t k, int32_t table) const;
    const char* GetCouponsIcon(int32_t rank, int32_t table) const;
    int32_t GetCouponsVoucherPro(int32_t rank, int32_t table) const;
    SItem* GetAwardItem(int32_t rank, int32_t k, int32_t table) const;
    int32_t GetTotalAwardNum(int32_t table) const;
    const char* GetCostAwardDesc(int32_t rank) const;
    int32_t GetCostCouponsVoucherPro(int32_t rank) const;
    const char* GetCostCouponsIcon(int32_t rank) const;
    int32_t IsCostAwardItemEffect(int32_t rank, int32_t k) const;
    SItem* GetCostAwardItem(int32_t rank, int32_t k) const;
    int32_t GetTotalCostAwardNum() const;

    int32_t GetNeededCells() const { return m_NeededCells; }
    uint32_t GetPending() const { return m_Pending; }

private:
    SPlayer* Player() const;
    bool Spaced();
    // The switch, the player and the spacing of the three database requests; message 130 for a
    // pending one.
    SPlayer* Admit();
    bool Queue(SPlayer* player, uint8_t sub);
    void OnSelfRank(IProcResult* result);
    void OnHistory(IProcResult* result);
    void OnAward(IProcResult* result);

    uint32_t m_LastOp = 0;
    int32_t m_NeededCells = -1;
    uint32_t m_Pending = kReqNone;
};
