// Test fixture of the mount tests: the pet fixture (one player at level 10 with a body on a 3 x 3
// zone map, recording database channels) with the mount store, the riding skill learned (so the
// list holds three mounts), the mount skills switched on (center slot 6666) and an item pool
// with the player's loaded, empty item list of 20 cells. Mounts and items made are returned
// with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_petworld.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_rideevolutioncfg.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_ridestore.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillcfgs.h"
#include "tests/support/zor_fakeresult.h"

namespace ridetest {

constexpr uint32_t kRidingSkill = 12;
constexpr int32_t kSkillSwitchSlot = 6666;
constexpr int32_t kCapacity = 3;  // riding at skill level 1
constexpr int32_t kPoolItems = 400;
constexpr int kBoxInitSizeKey = 17;  // PlayerCfg player_box_initsize
constexpr int32_t kBox = 20;

class RideWorld : public pettest::PetWorld {
protected:
    void SetUp() override {
        PetWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPoolItems));
        SItemMgr::SetIDGen(1);
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kBoxInitSizeKey, kBox);
        SPlayerItemList& items = Player().GetItemList();
        items.Init(Player().GetIndex());
        playertest::SFakeResult empty;
        ASSERT_TRUE(items.OnLoadRet(&empty));
        ASSERT_TRUE(g_RideStore.Init(kPlayers));
        g_RideStore.ResetIds();
        Body().GetSkillList().AddSkill(kRidingSkill, 2);
        SChgCenterComShrData(kSkillSwitchSlot, 1);
        Rides().Init(Player().GetIndex());
    }
    void TearDown() override {
        for (auto& p : m_Players) p->player->GetRideList().Unit();
        Player().GetItemList().Unit();
        SChgCenterComShrData(kSkillSwitchSlot, 0);
        PetWorld::TearDown();
        g_RideStore.Unit();
        SReleaseItemPool();
    }
    SRideList& Rides() { return Player().GetRideList(); }
    // A new mount of the template added to the player's list; null when refused.
    SRide* Create(uint32_t templateId, int32_t level = -1) {
        const int32_t before = Rides().GetRideCnt();
        if (Rides().Create(templateId, level) == 0) return nullptr;
        SRide* last = nullptr;
        for (SRide* r = Rides().BeginIterRides(); r != nullptr; r = Rides().IterNextRides()) last = r;
        return Rides().GetRideCnt() == before + 1 ? last : nullptr;
    }
    // The mount messages of a letter sent to the player since the last Take.
    static std::vector<std::string> Letter(const std::vector<std::string>& sent, char letter) {
        std::vector<std::string> out;
        for (const std::string& m : sent) {
            if (!m.empty() && m[0] == letter) out.push_back(m);
        }
        return out;
    }
    static SRideCfg& Templates() { return *SGetRideCfg(); }
};

}  // namespace ridetest
