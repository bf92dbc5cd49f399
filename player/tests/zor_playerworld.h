// Test fixture of the player tests: the actor world (tables, a world core on the test
// thread with its modules, the actor pool) with a player pool, the map pool and the
// channel map of template 1 opened by the world's map set. Enter gives a new record a body
// and a saved position on that map and attaches it to the world, as a loaded player whose
// client confirms the map.
#pragma once

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npcset.h"
#include "map/zor_mapset.h"
#include "player/zor_playerset.h"

namespace playertest {

constexpr uint32_t kChannelMap = 1;

class PlayerWorld : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        g_Players.slots.clear();
        ASSERT_TRUE(g_Players.Create(m_PoolSize));
        g_Maps.slots.assign(kMapPoolSlots, nullptr);
        ASSERT_NE(SGetMapSet(), nullptr);
        m_MapIdx = SGetMapSet()->OpenMap(kChannelMap, 0, 4, 4);
        ASSERT_GE(m_MapIdx, 0);
    }
    void TearDown() override {
        for (int32_t i = 0; i < int32_t(g_Players.Count()); ++i) {
            if (SPlayer* player = g_Players.Get(i)) player->Unit();
        }
        g_Players.Clear();
        if (SMapSet* maps = SGetMapSet()) maps->Unit();
        ActorWorld::TearDown();
    }
    // A body for a record without one (template 1 at level 10).
    static SNpc* GiveBody(SPlayer* player) {
        const int32_t index = SGetNpcSet()->Create(1, 10, -1, 1, 0, 1);
        SNpc* body = g_NpcStore.GetNpc(index);
        if (body == nullptr) return nullptr;
        body->SetType(npc_type_player);
        body->SetOwnPlayerIdx(player->GetIndex());
        player->SetNpcIndex(index);
        return body;
    }
    // A new record of the set with a body, placed at pos of the channel map and attached.
    SPlayer* Enter(SPlayerSet& set, uint32_t id, const char* name, IConnection* connection,
                   SCWPlayerShrData* shr = nullptr, SWorldPos pos = {kChannelMap, 0, 100, 100, 0}) {
        if (set.Create(id, name, connection, "uuid", shr) != 1) return nullptr;
        SPlayer* player = set.FindPlayer(id);
        if (GiveBody(player) == nullptr) return nullptr;
        player->SetSavedPos(pos);
        player->AttachWorld();
        // The client confirms the map it was told of, as a loaded client does.
        player->CMapReady();
        return player;
    }

    int32_t m_PoolSize = kPlayers;
    int32_t m_MapIdx = -1;
};

}  // namespace playertest
