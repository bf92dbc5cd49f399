// Test fixture of the item tests: the actor tests' world on a copy of the sample (tables, a
// world core on the calling thread, players) with a small item pool, whose live items are
// destroyed with the fixture.
#pragma once

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"

namespace itemtest {

class ItemWorld : public actortest::ActorWorld {
protected:
    static constexpr int32_t kPoolItems = 64;

    void SetUp() override {
        ActorWorld::SetUp();
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPoolItems));
        SItemMgr::SetIDGen(1);
    }
    void TearDown() override {
        SReleaseItemPool();
        ActorWorld::TearDown();
    }

    // A new pooled item, or null.
    static SItem* Make(const SItemTemplateId& id, int32_t count = 1, const char* uuid = "") {
        return SGetLiveItem(SItemMgr::CreateItem(id, count, 0, uuid));
    }
    // A new item added to a list's bag, or null.
    static SItem* AddTo(SPlayerItemList& list, const SItemTemplateId& id, int32_t count = 1) {
        SItem* item = Make(id, count);
        return item != nullptr && list.Add(item->GetPoolIndex(), item_gain_type_gain, nullptr) ? item
                                                                                               : nullptr;
    }
    static int32_t LiveCount() {
        int32_t n = 0;
        for (int32_t i = 0; i < g_Items.GetCapacity(); ++i) n += SGetLiveItem(i) != nullptr ? 1 : 0;
        return n;
    }
};

// Sample templates.
constexpr SItemTemplateId kIronSword{0, 12, 1, 1};  // colour 6, durability 100, level 10, "1.0.1.0"
constexpr SItemTemplateId kLeatherCap{0, 1, 1, 1};  // no random-batch table
constexpr SItemTemplateId kFangCharm{0, 16, 1, 1};  // batch 0 fixed id 1 at 1000, skill 301 at 1000
constexpr SItemTemplateId kRedPotion{1, 1, 1, 1};   // stacks 20
constexpr SItemTemplateId kBluePotion{1, 2, 1, 1};
constexpr SItemTemplateId kGiftBox{1, 3, 1, 1};  // stack 0, a three-piece pack text
constexpr SItemTemplateId kRuby{2, 1, 1, 1};     // a gem stone, stacks 50
constexpr SItemTemplateId kFireStone{6, 1, 1, 1};

}  // namespace itemtest
