// Test fixture of the trade and view tests: the player world with an item pool and two
// players of its player set, alice (id 11) and bob (id 12), standing together on the channel
// map with loaded, empty item lists, 1000 money each and unbatched client messages. Settings
// can be changed before the tables load.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/tests/zor_playerworld.h"
#include "tests/support/zor_fakeresult.h"

namespace itemtest {

class TwoPlayers : public playertest::PlayerWorld {
protected:
    static constexpr int32_t kPoolItems = 400;

    // Runs before the tables load, in the test's copy of the settings.
    virtual void PrepareSettings() {}
    void SetUp() override {
        PrepareSettings();
        if (HasFatalFailure()) return;
        PlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), kPoolItems));
        SItemMgr::SetIDGen(1);
    }
    // After SetUp of a derived fixture has set what the players start with.
    void JoinBoth() {
        m_A = Join(11, "alice", m_LinkA);
        m_B = Join(12, "bob", m_LinkB);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        SetMoney(*m_A, 1000);
        SetMoney(*m_B, 1000);
    }
    void TearDown() override {
        for (SPlayer* p : {m_A, m_B}) {
            if (p != nullptr) p->GetItemList().Unit();
        }
        PlayerWorld::TearDown();
        SReleaseItemPool();
    }
    SPlayer* Join(uint32_t id, const char* name, coretest::SConnectionDouble& link,
                  SCWPlayerShrData* shr = nullptr) {
        SPlayer* p = Enter(*SGetPlayerSet(), id, name, &link, shr);
        if (p == nullptr) return nullptr;
        p->GetMessager().Init(p->GetIndex(), &link, 0);  // messages one by one, unbatched
        SPlayerItemList& items = p->GetItemList();
        items.Init(p->GetIndex());
        playertest::SFakeResult empty;
        if (!items.OnLoadRet(&empty)) return nullptr;
        p->GetNpc()->SetPos({1000, 1000, 0});
        return p;
    }
    static void SetMoney(SPlayer& p, int32_t money) { p.GetItemList().SetRoomMoney(room_itembox, money); }
    static int32_t Money(SPlayer& p) { return p.GetItemList().GetItemboxMoney(); }
    // A new item at a place of p's list, restored (unbound); its id, 0 when refused.
    static uint32_t Put(SPlayer& p, const SItemTemplateId& id, SItemPos place, int32_t count = 1) {
        const int32_t index = SItemMgr::CreateItem(id, count, 0, "");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return 0;
        const uint32_t itemId = item->GetID();
        if (p.GetItemList().DoAdd(index, place, item_gain_type_init, nullptr, 1)) return itemId;
        SItemMgr::DestoryItem(index);
        return 0;
    }
    // The names of the script calls a client received since the last look.
    static std::vector<std::string> Calls(coretest::SConnectionDouble& link) {
        std::vector<std::string> names;
        for (const std::string& msg : link.sent) {
            if (msg.size() > 2 && uint8_t(msg[0]) == 2) names.emplace_back(msg.c_str() + 2);
        }
        link.sent.clear();
        return names;
    }

    coretest::SConnectionDouble m_LinkA, m_LinkB;
    SPlayer* m_A = nullptr;
    SPlayer* m_B = nullptr;
};

}  // namespace itemtest
