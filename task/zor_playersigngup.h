// SPlayerSigngup: the daily sign-in and the member gains of a world player, a facet of its
// player record held by value. A sign-in is stored by the "Sign" procedure, after which the
// month's sign-ins are read back ("GetSignInfos") and the sign-in rule whose count the month
// reaches is rewarded (by mail when the bag is full or the player is leaving). The month lists
// of the loaded year are cached and shown to the client (message 137/0). Member gains hand out
// the item of the player's member level once per cool-down (task values 41..43). Called on the
// player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "item/zor_itemtemplateid.h"
#include "player/zor_playerfacet.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SItem;
class SPlayer;

class SPlayerSigngup : public SPlayerFacet {
public:
    static constexpr uint8_t kDbRetId = uint8_t(zormodule::kSignupMgr.dbId);  // SSignupMgr's database-result id
    static constexpr uint8_t kSubSign = 0;
    static constexpr uint8_t kSubData = 1;
    static constexpr uint32_t kSignCtxLen = 27;
    static constexpr uint32_t kDataCtxLen = 14;
    static constexpr uint32_t kNameField = 17;
    static constexpr uint8_t kClientFamily = 137;
    static constexpr uint32_t kMonthMsgLen = 132;
    static constexpr uint32_t kMonthEntries = 31;
    static constexpr int32_t kRules = 5;
    static constexpr uint32_t kSpacingMs = 1000;
    static constexpr uint32_t kTaskValGainsFirst = 41;  // + member level 0..2: the last gain's time
    static constexpr int32_t kMemberLevels = 3;

    void Init(int32_t playerIndex);
    // The player entered the game: the current month with the refresh flag.
    void Online();

    // ---- the script methods
    void ReqSignup();
    void ReqSignupData(uint32_t month, uint32_t refresh);
    // Testing aid: n copies of yesterday 00:00 (0 on the first of the month) as this month's
    // list, told to the client; the database is not touched.
    void SetSignupTimes(int32_t n);
    int32_t IsSignup() const { return CanSignup() ? 0 : 1; }
    void ReqReceive(int32_t level);
    void ClearnGainsCoolDown(int32_t level);

    // An item was added to the player: a member card ends its level's cool-down.
    void OnGainsIBShopBuy(const SItem* item);
    // The player's member level 0..2: the highest level whose member card (item category
    // 12 + level) lies in any of the player's storage rooms; -1 for no member or no player.
    int32_t GetMemberLevel() const;
    int32_t GetAccSignupTimes() const;
    int32_t GetAccGiftCnt() const;
    SItem* GetSignUpGainItem() const;
    int32_t GetSignupDateCnt() const { return 0; }
    int32_t GetSignupDate(int32_t) const { return 0; }

    // The results of "Sign" and "GetSignInfos" for this player (SSignupMgr routes them here).
    void ProcessDbRet(IProcResult* result);
    // A "Sign" result whose player left the world: the rule the month's count reaches is mailed
    // to the context's role name.
    static void ProcessDbBusySignup(IProcResult* result);

    uint32_t GetLastSignup() const { return m_LastSignup; }

private:
    struct SMonthList {
        std::vector<uint32_t> times;
        uint32_t loaded = 0;
    };
    struct SReward {
        SItemTemplateId id;
        int32_t count;
    };

    SPlayer* Player() const;
    // Spacing of the requests: true (the time taken) when more than kSpacingMs passed.
    bool Spaced();
    bool CanSignup() const;
    void ProcessDbSign(IProcResult* result, const uint8_t* ctx, uint32_t length);
    void ProcessDbGetData(IProcResult* result, const uint8_t* ctx, uint32_t length);
    bool QueryMonth(int32_t year, uint32_t month, uint32_t time, uint8_t reward, uint8_t refresh);
    void SendMonth(uint32_t month, uint8_t refresh, uint8_t reward) const;
    void PutSignupStatus() const;
    void GiftItem(uint32_t time);
    int32_t ChkGiftItem(uint32_t time);
    void DoGiftItem(int32_t rule);
    bool IsGainsCoolingDown(int32_t level) const;

    uint32_t m_LastSignup = 0;
    std::vector<SReward> m_RewardCache[kRules];
    uint32_t m_RewardCached[kRules] = {};
    uint32_t m_RewardGiven[kRules] = {};
    uint32_t m_RewardMonth = 0;
    SMonthList m_Months[12];
    int32_t m_LoadedYear = 0;
    uint32_t m_LastOp = 0;
    uint32_t m_HasOp = 0;  // 0 until the first accepted request: the clock may be young
    uint32_t m_Pending = 0;
};
