// SCenterItemMgr: the center's item notices (world message id 9). A world's treasure notice is
// relayed to every world at once (world module 16, sub 0, at most 50 records); secret-shop notices
// are gathered and sent to every world every 5 seconds (sub 1, the oldest 31, the rest dropped).
// Once a second it also moves the shared equipment upgrade refresh level (slot 5124, 0..4 and
// back, direction in 5125) when the item settings' interval has passed. Counts are cut to the
// records a message holds. Center core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCenterItemMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterItemMgr;

    static constexpr uint8_t kSubTreasure = 0;
    static constexpr uint8_t kSubSecretShop = 1;
    static constexpr uint8_t kWorldModule = uint8_t(zormodule::kItemMgr.centerId);
    static constexpr uint32_t kTreasureHead = 22, kTreasureRecord = 256, kTreasureMax = 50;
    static constexpr uint32_t kShopHead = 22, kShopRecord = 20, kShopMin = 42;
    static constexpr uint32_t kShopOutRecord = 36, kShopOutMax = 31;
    static constexpr uint32_t kShopGap = 5;  // seconds between secret-shop sends
    static constexpr uint32_t kNameLen = 17;
    static constexpr int32_t kLevelSlot = 5124, kRisingSlot = 5125, kTopLevel = 4;

    struct SPlayerSecretItemInfo {
        char name[kNameLen];
        uint8_t kind;
        uint16_t item;
        uint32_t values[4];
    };

    ~SCenterItemMgr() override;

    // Registers the once-a-second step; both times now, the cache empty.
    bool Init() override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t len) override;

    void Active();
    void OnSecretShopLoop();
    void OnChgShrData();
    // Sends the oldest gathered secret-shop notices to every world and drops the rest.
    void SendSecretShopInfoToWorld();
    const std::vector<SPlayerSecretItemInfo>& GetCache() const { return m_Cache; }

private:
    void ProcessTreasureMsg(const uint8_t* msg, uint32_t len);
    void ProcessSecretShopInfo(const uint8_t* msg, uint32_t len);
    // The cache grew: its count is read for nothing else, so this changes no state.
    uint32_t OnCacheItemCntChg() const { return uint32_t(m_Cache.size()); }

    uint32_t m_LevelTime = 0;
    uint32_t m_ShopTime = 0;
    std::vector<SPlayerSecretItemInfo> m_Cache;
};

// The center core's module; null without a center core. Center thread.
SCenterItemMgr* SGetCenterItemMgr();
