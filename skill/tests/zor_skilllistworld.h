// Test fixture of the skill list, cast and module tests: the status world (script state with the
// world API, status pool and module) with one player standing on a map, a skill pool, and a
// skill template of 300 rows: the sample's five skills, then copies
// of its Slash (a melee target skill paying 10 mana) under their own ids, some of them changed
// by the cases below. Helpers read the messages the player got.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "actor/tests/zor_statusworld.h"
#include "player/tests/zor_periphworld.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"

namespace skilltest {

// Appends a value's little-endian bytes: the record fixtures are written field by field.
template <class T>
void Append(std::vector<uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// The sample's skills.
constexpr unsigned kSlash = 1, kVolley = 2, kQuake = 3, kToughness = 4, kMend = 5;
// Copies of Slash changed for the cases.
constexpr unsigned kGroupA = 10, kGroupB = 11, kGroupC = 12;  // cooldown group 3
constexpr unsigned kGroupZero = 13;                           // cooldown group 0, alone
constexpr unsigned kCommon = 14;                              // subject to the common cooldown
constexpr unsigned kPray = 20;                                // action style 5
constexpr unsigned kLifeCost = 21;                            // costs 100 life
constexpr unsigned kWingerCost = 22;                          // costs 10 winger strength
constexpr unsigned kWeapon = 23;                              // needs weapon type 1
constexpr unsigned kTalent = 24;                              // needs main talent 2
constexpr unsigned kLimited = 25;                             // category 9, limited on the map
constexpr unsigned kEnergyCost = 26;                          // costs 5000 weapon energy
constexpr unsigned kEffectTwo = 27;                           // effect group 2, level 3
constexpr unsigned kLongShot = 28;                            // a target skill of radius 3000
constexpr unsigned kConti = 29;                               // a continuous cast
constexpr unsigned kTemplateRows = 300;
// The limit category of the map template the fixture's map uses.
constexpr int kLimitCate = 9;

class SkillListWorld : public statustest::StatusWorld {
protected:
    static constexpr int32_t kPool = 4000;

    SkillListWorld() {
        WriteTemplate();
        SetCell("settings/map/maptemplate.txt", 3, "map_skill_limit_cate_0", std::to_string(kLimitCate));
        const std::string cfg = "settings/player/playercfg.ini";
        std::string ini = zortest::ReadFile(cfg);
        ini.insert(ini.find("\r\n") + 2, "player_common_pray_level_p=100\r\n");
        zortest::WriteFile(cfg, ini);
        zortest::WriteFile(
            "settings/skill/skilleffectgroup.txt",
            "skilleffectgrp_id\tskilleffectgrp_desc\tskilleffectgrp_statusattach\t"
            "skilleffectgrp_statusdetach\r\n1\t1\t1\t1\r\n1\tToughness\t4\t0\r\n2\tSecond\t0\t0\r\n");
    }
    void SetUp() override {
        StatusWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_SkillStore.InitCapacity(kPool));
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        m_Map = AddMap(3);
        m_P = &AddPlayer(m_Map, {100, 100, 0});
        // Room for the costs the cases pay, and a camp of its own against the monsters'.
        Body().SetCompoundAttr(0, compound_base_idx, 5000);
        Body().SetCompoundAttr(1, compound_base_idx, 5000);
        Body().SetCamp(2);
    }
    void TearDown() override {
        StatusWorld::TearDown();
        g_SkillStore.Unit();
    }

    SPlayer& Player() { return *m_P->player; }
    std::vector<std::string>& Sent() { return m_P->connection.sent; }
    SNpc& Body() { return *m_P->body; }
    SNpcSkillList& List() { return m_P->body->GetSkillList(); }
    // The messages of one kind byte the player got, and forgetting them.
    std::vector<std::string> SentOf(char kind) {
        std::vector<std::string> out;
        for (const std::string& m : Sent())
            if (!m.empty() && m[0] == kind) out.push_back(m);
        return out;
    }
    static std::string CdMsg(unsigned id, int ms) {
        std::string m = "Y";
        m.append(reinterpret_cast<const char*>(&id), 2);
        m.push_back('\0');
        m.append(reinterpret_cast<const char*>(&ms), 4);
        return m;
    }

    // Sets a cell of the row of an id (the first column) of a copied tab file; a column the
    // file lacks is added, 0 in every other row.
    static void SetCell(const std::string& path, int id, const std::string& column,
                        const std::string& value) {
        zortest::STabRows rows = zortest::ReadTab(path);
        if (std::find(rows[0].begin(), rows[0].end(), column) == rows[0].end()) {
            for (auto& r : rows) r.push_back("0");
            rows[0].back() = column;
        }
        zortest::WriteTab(path, rows);
        zortest::SetTabCells(path, std::to_string(id), {{column, value}});
    }

private:
    void WriteTemplate() {
        const std::string path = "settings/skill/skilltemplate.txt";
        zortest::STabRows rows = zortest::ReadTab(path);
        const std::vector<std::string> slash = rows[2];
        for (unsigned id = unsigned(rows.size()) - 1; id <= kTemplateRows; ++id) {
            rows.push_back(slash);
            rows.back()[0] = std::to_string(id);
        }
        const std::map<unsigned, std::map<std::string, std::string>> changes = {
            {kGroupA, {{"skill_attr_cdgroup", "3"}}},
            {kGroupB, {{"skill_attr_cdgroup", "3"}, {"skill_attr_cooldown", "2000"}}},
            {kGroupC, {{"skill_attr_cdgroup", "3"}}},
            {kGroupZero, {{"skill_attr_cdgroup", "0"}}},
            {kCommon, {{"skill_attr_commoncooldown", "1"}}},
            {kPray, {{"skill_attr_act_style", "5"}}},
            {kLifeCost, {{"skill_attr_cost_type", "0"}, {"skill_attr_cost_val", "100"}}},
            {kWingerCost, {{"skill_attr_cost_type", "3"}}},
            {kWeapon, {{"skill_attr_needweapon", "1"}}},
            {kTalent, {{"skill_attr_talent_req", "2"}}},
            {kLimited, {{"skill_attr_category_0", std::to_string(kLimitCate)}}},
            {kEnergyCost, {{"skill_attr_cost_type", "2"}, {"skill_attr_cost_val", "5000"}}},
            {kEffectTwo, {{"skill_attr_effectgroup", "2"}, {"skill_attr_lv", "3"}}},
            {kLongShot, {{"skill_attr_attack_radius", "3000"}, {"skill_attr_cast_radius", "3000"}}},
            {kConti, {{"skill_attr_casttype", "1"}}},
        };
        zortest::WriteTab(path, rows);
        for (const auto& [id, cells] : changes)
            for (const auto& [column, value] : cells)
                zortest::SetTabCells(path, std::to_string(id), {{column, value}});
    }

protected:
    SMap* m_Map = nullptr;
    TestPlayer* m_P = nullptr;
};

}  // namespace skilltest
