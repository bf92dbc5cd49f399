// Test fixture of the instance choicer and sweep tests: one player (OnePlayer) over templates with
// entry limits and sweep rules, a choice group offering them, one sweep rule, the sweep settings,
// a bag, a recording database channel and function switch 8 on. Helpers write tables by column
// names and find the client calls the player was sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/zor_instancechoice.h"
#include "map/zor_instancecleancfg.h"
#include "map/zor_maptemplate.h"
#include "player/tests/zor_emptybag.h"
#include "player/tests/zor_oneplayer.h"
#include "player/tests/zor_periphworld.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_recordingproc.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace maptest {

// A tab table of the named columns (update flag 0) and rows of cells, with the other columns of
// its declaration after them.
inline std::string NamedTable(const STabConfigDecleration& dec, const std::vector<std::string>& names,
                              const std::vector<std::vector<std::string>>& rows) {
    std::string head, flags;
    for (const std::string& name : names) {
        head += (head.empty() ? "" : "\t") + name;
        flags += flags.empty() ? "0" : "\t0";
    }
    std::string text = head + "\r\n" + flags + "\r\n";
    for (const auto& row : rows) {
        std::string line;
        for (const std::string& cell : row) line += (line.empty() ? "" : "\t") + cell;
        text += line + "\r\n";
    }
    return zortest::WithEveryColumn(dec, text);
}

class InstanceWorld : public playertest::OnePlayer {
protected:
    static constexpr uint32_t kKeep = 2, kField = 3, kTower = 4, kCrypt = 5, kAnnex = 6;
    static constexpr uint32_t kGroup = 1;
    static constexpr uint32_t kNow = 800000;
    static constexpr int32_t kBuff = 0;

    void SetUp() override {
        // Keep: levels 0..2, a daily limit of 3 at level 0, a weekly limit of 2 at level 1, two
        // related players needed at level 2, sweep rule 1, 100 base experience at level 0 and a
        // fatigue cost of 1. Tower needs any level of the keep, Crypt its level 2; the Annex counts
        // as the keep.
        zortest::WriteFile(
            m_Dir.Path("settings/map/maptemplate.txt"),
            NamedTable(SMapTemplateSet::m_Creator.GetDecleration(),
                       {"map_id",
                        "map_name",
                        "map_res_name",
                        "map_width",
                        "map_hight",
                        "map_cate",
                        "map_type",
                        "map_isinstance",
                        "map_instance_sex",
                        "map_instance_series_mask",
                        "map_def_enterpos",
                        "map_choice_id",
                        "map_instanceclean_rule",
                        "map_instance_timeslimit_lv_0",
                        "map_instance_timeslimittype_lv_0",
                        "map_instance_timeslimit_lv_1",
                        "map_instance_timeslimittype_lv_1",
                        "map_instance_playerlimit_lv_2",
                        "map_instance_base_exp_0",
                        "map_instance_fatigue_0",
                        "map_instance_lv_min_1"},
                       {{"1", "Greenvale", "greenvale", "65536", "65536", "1", "0", "0", "-1", "-1", "1",
                         "0", "0",         "0",         "0",     "0",     "0", "0", "0", "0",  "0"},
                        {"2", "Keep", "hollowkeep", "16384", "16384", "2", "1", "1",   "-1", "-1", "2",
                         "0", "1",    "3",          "0",     "2",     "1", "2", "100", "1",  "90"},
                        {"3", "Field", "redfield", "32768", "32768", "3", "3", "1", "-1", "-1", "1",
                         "0", "0",     "0",        "0",     "0",     "0", "0", "0", "0",  "0"},
                        {"4", "Tower", "hollowkeep", "16384", "16384", "2", "1", "1", "-1", "-1", "1",
                         "0", "0",     "0",          "0",     "0",     "0", "0", "0", "0",  "0"},
                        {"5", "Crypt", "hollowkeep", "16384", "16384", "2", "1", "1", "-1", "-1", "1",
                         "0", "0",     "0",          "0",     "0",     "0", "0", "0", "0",  "0"},
                        {"6", "Annex", "hollowkeep", "16384", "16384", "2", "1", "1", "-1", "-1", "1",
                         "2", "0",     "0",          "0",     "0",     "0", "0", "0", "0",  "0"}}));
        zortest::WriteFile(m_Dir.Path("settings/map/instancechoice.txt"),
                           NamedTable(SInstanceChoice::m_Creator.GetDecleration(),
                                      {"instance_choice_group_id", "instance_choice_group_mapcount",
                                       "instance_choice_map_id0_lv0", "instance_choice_map_lvmask0",
                                       "instance_choice_map_id1_lv0", "instance_choice_map_lvmask1",
                                       "instance_choice_map_cond_mapid1", "instance_choice_map_cond_lv1",
                                       "instance_choice_map_id2_lv0", "instance_choice_map_lvmask2",
                                       "instance_choice_map_cond_mapid2", "instance_choice_map_cond_lv2",
                                       "instance_choice_map_id3_lv0"},
                                      {{"1", "3", "2", "7", "4", "1", "2", "-1", "5", "1", "2", "2", "0"}}));
        // Rule 1, level 0: money 50 or IB 20 per run, 600 or 300 seconds, 10 (x 1) or 20 (x 2) tenths
        // of the base experience, an always-won award item on the money type.
        zortest::WriteFile(
            m_Dir.Path("settings/map/instanceclean.txt"),
            NamedTable(SInstanceCleanCfg::m_Creator.GetDecleration(),
                       {"instanceclean_ruleid", "instanceclean_isenable_cleaninstlv0",
                        "instanceclean_gold_costgold_lv0", "instanceclean_gold_costtime_lv0",
                        "instanceclean_gold_expcfg_lv0", "instanceclean_gold_award_item0_lv0",
                        "instanceclean_gold_award_itempro0_lv0", "instanceclean_ib_costgold_lv0",
                        "instanceclean_ib_costtime_lv0", "instanceclean_ib_expcfg_lv0",
                        "instanceclean_isenable_cleaninstlv1", "instanceclean_isenable_cleaninstlv2"},
                       {{"1", "1", "50", "600", "10", "0,12,1,1", "99", "20", "300", "20", "0", "0"}}));
        std::string cfg = zortest::ReadFile(m_Dir.Path("settings/player/playercfg.ini"));
        const std::string sampleItem = "instclean_addexp_item=1,2,3,4\r\n";
        const size_t at = cfg.find(sampleItem);
        ASSERT_NE(at, std::string::npos);
        cfg.replace(at, sampleItem.size(),
                    "instclean_addexp_item=0,12,1,1\r\ninstclean_fshclean_item=0,12,1,1\r\n"
                    "instclean_fsh_minute_cost=5\r\n");
        zortest::WriteFile(m_Dir.Path("settings/player/playercfg.ini"), cfg);
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime;
        g_SysTime = kNow;
        m_Shr.ChgCenterShrIData(player_shrc_acc_id, 900);
        m_Shr.ChgCenterShrIData(player_shrc_role_id, 901);
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        m_SavedSwitch = SIsEnableGlobalFuncSwitch(8);
        SChgGlobalFuncSwitchEnable(8, 1);
        ASSERT_TRUE(playertest::OpenEmptyBag(Player()));
        Player().GetFatigue().Load(0, 100, kNow, 0, kNow);
    }
    void TearDown() override {
        playertest::CloseBag(Player());
        SChgGlobalFuncSwitchEnable(8, uint32_t(m_SavedSwitch));
        m_Core.SetDBProcs(nullptr, nullptr);
        g_SysTime = m_SavedTime;
        OnePlayer::TearDown();
    }

    // How many times the player was sent exactly these bytes since the last Clear.
    size_t Count(const std::string& message) const {
        size_t n = 0;
        for (const std::string& m : m_P->connection.sent) n += m == message ? 1 : 0;
        return n;
    }
    void Clear() { m_P->connection.sent.clear(); }
    int32_t CountItems() { return Player().GetItemList().CountItemInBox(0, 12, 1, 1); }

    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
    uint32_t m_SavedTime = 0;
    int32_t m_SavedSwitch = 0;
};

}  // namespace maptest
