// The one player of a world benchmark: SBenchBodyPlayer creates the item pool of the given
// size and a pool of two actors, and puts a player with a body into slot 0 of the player pool;
// its destruction undoes this in reverse (the items still listed are the caller's to clear).
// Made after the benchmark's sample world and destroyed before it, on the benchmark program's
// main thread.
#pragma once

#include <memory>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_connection.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "player/zor_player.h"

class SBenchBodyPlayer {
public:
    explicit SBenchBodyPlayer(int32_t items) {
        m_Ready = g_Items.Create(int32_t(sizeof(SItem)), items) && g_NpcStore.Init(2);
        g_Players.slots.assign(1, nullptr);
        m_Player = std::make_unique<SPlayer>(0, &m_Link, "bench");
        m_Player->Init(1, "uuid", nullptr);
        g_Players.slots[0] = m_Player.get();
        m_Ready = m_Ready && MakeBody();
    }
    ~SBenchBodyPlayer() {
        m_Player->Unit();
        g_Players.slots.clear();
        if (m_Body != nullptr) {
            m_Body->Unit();
            g_NpcStore.Abandon(true, m_Body->GetIndex());
        }
        g_NpcStore.Unit();
        SReleaseItemPool();
    }
    SBenchBodyPlayer(const SBenchBodyPlayer&) = delete;
    SBenchBodyPlayer& operator=(const SBenchBodyPlayer&) = delete;
    bool Ready() const { return m_Ready; }
    SPlayer& Player() { return *m_Player; }
    SNpc& Body() { return *m_Body; }

private:
    bool MakeBody() {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(true, id);
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (npc == nullptr || !npc->Init(index, id, 1, 60, -1, 0, 0)) return false;
        m_Body = npc;
        m_Body->SetOwnPlayerIdx(0);
        m_Player->SetNpcIndex(index);
        return true;
    }

    SBenchConnection m_Link;
    std::unique_ptr<SPlayer> m_Player;
    SNpc* m_Body = nullptr;
    bool m_Ready = false;
};
