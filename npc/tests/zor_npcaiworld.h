// Test fixture of the AI tests: the skill list world (sample skills, a skill pool, a player)
// with the sample's channel map opened over its navigation, a wolf standing on it and the
// player's body moved onto it. The copied revive table of the map gains a sixth point and the
// path table holds one back-and-forth path over the four points. Everything is released with
// the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav/zor_navinit.h"
#include "npc/tests/zor_samplefloor.h"
#include "npc/zor_npcai.h"
#include "skill/tests/zor_skilllistworld.h"

namespace npctest {

class NpcAIWorld : public skilltest::SkillListWorld {
protected:
    static constexpr uint32_t kWolf = 11;
    static constexpr uint32_t kPathId = 1;
    // The path's points in order, as revive rows of the map: row 6 is the one added.
    static constexpr int kPathRevive[4] = {1, 2, 6, 3};
    static constexpr SLogicVectorBase kWolfPos{6000, 6000, 0};

    NpcAIWorld() {
        const std::string revive = "settings/map/revive/1.txt";
        zortest::WriteFile(revive, zortest::ReadFile(revive) + "6\t9000\t9000\t0\t0\t0\t0\tpost\r\n");
        std::string head =
            "path_id\tpath_map_id\tpath_end_type\tpath_pointop_type\tpath_pointop_param0\t"
            "path_pointop_param1\tpath_point_num";
        std::string types = "1\t1\t1\t1\t1\t1\t1";
        std::string row = "1\t1\t1\t0\t0\t0\t4";
        for (int k = 0; k < 20; ++k) {
            const std::string n = std::to_string(k);
            head += "\tpath_pointid_" + n + "\tpath_pointop_" + n + "\tpath_point" + n + "_param0";
            types += "\t1\t1\t1";
            row += "\t" + std::to_string(k < 4 ? kPathRevive[k] : 0) + "\t0\t0";
        }
        zortest::WriteFile("settings/map/pathset.txt", head + "\r\n" + types + "\r\n" + row + "\r\n");
    }
    void SetUp() override {
        ASSERT_EQ(SNavInit(64), 1);
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Floor.Open(m_Core);
        if (HasFatalFailure()) return;
        m_Map->RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
        m_Map->RemoveNpc(Body().GetIndex(), Body().GetZoneIdx());
        Place(&Body(), Floor(), {6300, 6400, 0});
        Floor()->AddPlayer(Player().GetIndex(), Body().GetZoneIdx());
        m_Wolf = Make(kWolf);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, Floor(), kWolfPos);
        m_Wolf->SetSpawnPos(kWolfPos);
        AI().SetAIType(1);
    }
    void TearDown() override {
        for (TestPlayer* p : m_Floored) Floor()->RemovePlayer(p->player->GetIndex(), p->body->GetZoneIdx());
        if (Body().GetMap() == Floor()) Floor()->RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
        for (int32_t i : m_Npcs)
            if (SNpc* npc = SLiveNpc(i); npc != nullptr && npc->GetMap() == Floor())
                Floor()->RemoveNpc(i, npc->GetZoneIdx());
        m_Floor.Close();
        SkillListWorld::TearDown();
        SNavUnInit();
    }

    SMap* Floor() { return &m_Floor.Map(); }
    SNpcAI& AI() { return m_Wolf->GetAICtrl(); }
    // Another player whose body stands on the floor at pos, in the first player's camp.
    SNpc* AddFloorPlayer(SLogicVectorBase pos) {
        TestPlayer& p = AddPlayer(Floor(), pos);
        p.body->SetCamp(Body().GetCamp());
        m_Floored.push_back(&p);
        return p.body;
    }
    // Another wolf on the floor.
    SNpc* AddWolf(SLogicVectorBase pos) {
        SNpc* npc = Make(kWolf);
        if (npc != nullptr) Place(npc, Floor(), pos);
        return npc;
    }
    static void Steps(SNpc* npc, int n) {
        for (int i = 0; i < n; ++i) npc->GetAction().Active(50);
    }

    SNpc* m_Wolf = nullptr;
    SSampleFloor m_Floor;
    std::vector<TestPlayer*> m_Floored;
};

}  // namespace npctest
