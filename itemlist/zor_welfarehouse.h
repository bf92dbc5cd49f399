// SWelfareHouse: the welfare house of a world player, a facet of its player record held by value:
// thirty cards turned one a time (limited per day, spaced by cooldowns for players without a
// member card) that reveal an item given at once, a sale package the cash shop then sells, or a
// double draw; and the two double draws, which multiply premium-currency-bought items or premium
// currency exchanged into vouchers by a weighted factor 1..10. Its state is the role record
// "WHItemInfo", saved with player part 20. Called on the owning world core's thread only.
#pragma once

#include <cstdint>
#include <map>

#include "player/zor_playerfacet.h"

class IProcResult;
class SItem;
class SPlayer;

// One card: its slot, reward type (255 face down), whether taken or bought, its receive-table row.
struct SWelfareItemInfo {
    uint8_t slot = 0;
    uint8_t type = 255;
    uint32_t received = 0;
    uint32_t row = 0;
};

enum SWHSyncAttribute : int32_t { kWHTurns = 0, kWHDoubles = 1, kWHCoolDown = 2, kWHSyncNum = 3 };
enum SWHServerAttribute : int32_t {
    kWHTypeTwoAdjust = 0,
    kWHItemAdjust = 1,
    kWHDiamondAdjust = 2,
    kWHSpecialLeft = 3,
    kWHServerNum = 4
};
enum SWHRewardType : uint8_t {
    welfarehouse_rewardtype_normalitem = 0,
    welfarehouse_rewardtype_salepackage = 1,
    welfarehouse_rewardtype_randcnt = 2,
    welfarehouse_rewardtype_facedown = 255
};

// A roll below total, uniform over the whole total (which may exceed the 15 bits of one draw);
// 0 for a total below 1.
int64_t SWHRandBelow(int64_t total);

class SWelfareHouse : public SPlayerFacet {
public:
    static constexpr int32_t kSlots = 30;
    static constexpr int32_t kHeadSize = 13;
    static constexpr int32_t kEntrySize = 12;
    static constexpr int32_t kRecordBuffer = 512;
    static constexpr uint8_t kCardMsg = 0x79;

    void Init(int32_t playerIndex);
    void Unit() { SPlayerFacet::Unit(); }
    // Asks for the role record "WHItemInfo" with the persistence facet's context block, whose
    // answer comes back through that facet to OnLoadRet; false without a valid player or when the
    // request cannot be queued.
    bool Load(unsigned char* context, uint32_t length);
    // That answer: its record (none: an empty one) to LoadFromBuff; false for a failed call.
    bool OnLoadRet(IProcResult* result);
    // The record as saved; the loaded flag is set only by a record read whole (or an empty one).
    bool LoadFromBuff(const uint8_t* record, int32_t length);
    // Writes the record with SetRoleData under the role name with the context; false without a
    // valid player or before a record was loaded.
    bool Save(unsigned char* context, uint32_t length);
    // The record's bytes into out (kRecordBuffer): its length.
    int32_t BuildRecord(uint8_t* out) const;
    void SetDirtyFlag();
    uint32_t IsLoaded() const { return m_Loaded; }

    void ReqTurnOver(int32_t slot);
    void ReqGetReward(int32_t slot);
    void ReqItemDoubleRand(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count);
    void ReqDiamondDoubleRand(int32_t amount);
    // The voucher exchange of a diamond double was paid.
    void OnCostIB(int32_t amount, int32_t type);
    // The premium-currency facet's answer to that exchange: paid, or refused (the draw returns).
    void OnCostIBResult(uint32_t ok, int32_t amount, int32_t type);
    bool CheckCanBuy(int32_t slot, int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    void ChangeReceived(int32_t slot, uint32_t value);
    void OnGainMemberIBShopBuy(const SItem* item);
    void ClearDataByDay();
    void ClearDoubleDecRand();
    void AddDoubleLeftTime(int32_t n);
    void Offline();

    int32_t GetSyncAttribute(int32_t attr) const {
        return attr >= 0 && attr < kWHSyncNum ? m_Sync[attr] : -1;
    }
    int32_t GetRandAttribute(int32_t attr) const {
        return attr >= 0 && attr < kWHServerNum ? m_Server[attr] : -1;
    }
    const SWelfareItemInfo* GetWHItemInfo(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? &m_Cards[slot] : nullptr;
    }
    SItem* GetItemByRowIdx(int32_t row) const;
    int32_t GetCDLeftTime() const;
    int32_t GetCDTotalTime() const;
    int32_t GetWHMaxCntPreDay() const;
    void ChgAutoSyncAttr(int32_t attribute, int32_t value, int32_t save);
    void ChgServerRandAttr(int32_t attribute, int32_t value, int32_t save);
    void SendGlobalMsg(uint32_t stringId, const char* a, const char* b, const char* c, const char* d) const;

private:
    SPlayer* Player() const;
    bool SwitchOn() const;
    int32_t LevelBand() const;
    void SetCDLeftTime();
    bool OnGainRewardItem(int32_t slot);
    void SendCards(const SWelfareItemInfo* const* cards, int32_t count) const;
    void SendCard(int32_t slot) const;
    // The result type of a double draw over the kind's weights (diamond or item), with the
    // streak and first-draw rules; adjusts the kind's server attribute.
    int32_t DrawDoubleType(bool diamond, int32_t lowTypeP, int32_t incP, int32_t decP);
    // One weighted draw over result types lo..hi of the scratch weights; 0 past hi.
    int32_t DrawRange(int32_t lo, int32_t hi) const;
    bool FillDiamondWeights(int32_t amount, int32_t& row);
    bool FillItemWeights(const SItem* desc, int32_t count, int32_t& baseRow);

    uint32_t m_CoolDownStart = 0;
    int32_t m_Sync[kWHSyncNum] = {};
    SWelfareItemInfo m_Cards[kSlots];
    uint32_t m_Loaded = 0;
    std::map<int32_t, int64_t> m_Weights;  // scratch: result type -> weight, rebuilt on every draw
    int32_t m_Server[kWHServerNum] = {};
};
