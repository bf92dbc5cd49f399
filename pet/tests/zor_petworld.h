// Test fixture of the pet tests: the player fixture (one player at level 10 on a 3 x 3 zone map)
// with the pet store, a recording database channel and the guard statuses set in the pet
// settings. Pets made are returned to the store with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "actor/zor_npcset.h"
#include "actor/zor_statusstore.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturestore.h"
#include "player/tests/zor_oneplayer.h"
#include "skill/zor_skillmgr.h"
#include "tests/support/zor_recordingproc.h"

namespace pettest {

constexpr uint32_t kGuardStatus = 4;    // Shield
constexpr uint32_t kSoulStatus = 11;    // Strong
constexpr uint32_t kSpiritStatus = 14;  // Aura

class PetWorld : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_CreatureStore.Init(kPlayers));
        ASSERT_TRUE(g_StatusStore.Init(kPlayers));
        ASSERT_TRUE(g_SkillStore.Init(kPlayers));
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        SCreatureCfg* cfg = SGetCreatureCfg();
        ASSERT_NE(cfg, nullptr);
        cfg->SetInt(kCrtCommonVar, kCrtGuardStatus, int(kGuardStatus));
        cfg->SetInt(kCrtCommonVar, kCrtSoulStatus, int(kSoulStatus));
        cfg->SetInt(kCrtCommonVar, kCrtSpiritStatus, int(kSpiritStatus));
        ASSERT_TRUE(Pets().Init(Player().GetIndex()));
    }
    void TearDown() override {
        for (auto& p : m_Players) p->player->GetCreatureList().Unit();
        // The guard pets' followers are actors of the world's set.
        SGetNpcSet()->Unit();
        m_Core.SetDBProcs(nullptr, nullptr);
        OnePlayer::TearDown();
        g_CreatureStore.Unit();
        g_StatusStore.Unit();
        g_SkillStore.Unit();
    }
    SCreatureList& Pets() { return Player().GetCreatureList(); }
    SNpc& Body() { return *m_P->body; }
    // The messages sent to the player since the last call, as bytes.
    std::vector<std::string> Take() {
        std::vector<std::string> sent;
        sent.swap(m_P->connection.sent);
        return sent;
    }
    // The number of messages whose bytes hold text (a client call's name).
    static size_t Count(const std::vector<std::string>& sent, const std::string& text) {
        size_t n = 0;
        for (const std::string& m : sent) n += m.find(text) != std::string::npos;
        return n;
    }
    // The family 136 messages of a sub, as bytes.
    static std::vector<std::string> Family(const std::vector<std::string>& sent, uint8_t sub) {
        std::vector<std::string> out;
        for (const std::string& m : sent) {
            if (m.size() >= 2 && uint8_t(m[0]) == 136 && uint8_t(m[1]) == sub) out.push_back(m);
        }
        return out;
    }

    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
};

}  // namespace pettest
