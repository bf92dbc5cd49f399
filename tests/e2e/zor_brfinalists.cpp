/*
 * Builds the text that puts a server into the battle race's finals: SQL for its database and a
 * settings table in ini form. BRFinalists makes the list, a test may then change entries such as
 * the wagered pool, and BRFinalsSql turns it into statements. An entry's index in the list is its
 * bracket position throughout, so reordering the list changes who meets whom. Nothing here runs
 * the SQL or writes the settings; the caller gets strings.
 */
#include "zor_brfinalists.h"

#include <cstdio>

#include "center/zor_crolebrfinals.h"
#include "zor_botplayers.h"

namespace e2e {

namespace {

// Writes bytes as an SQL hex literal, so zero bytes and quotes in a blob can't break the
// statement: 0A FF becomes X'0AFF'.
std::string Hex(const uint8_t* bytes, size_t size) {
    std::string text = "X'";
    // Two hex digits and the terminating null.
    char digits[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text + "'";
}

}  // namespace

std::vector<SBRFinalist> BRFinalists(const std::string& base) {
    std::vector<SBRFinalist> finalists(kBRPositionNum);
    for (int32_t p = 0; p < kBRPositionNum; ++p) {
        finalists[size_t(p)].name = Unique(base + std::to_string(p));
        finalists[size_t(p)].role = "role-" + finalists[size_t(p)].name;
        finalists[size_t(p)].combat = 100 + p;
    }
    return finalists;
}

std::string BRFinalsSql(const std::vector<SBRFinalist>& finalists, const SBattleRaceSavedState& state) {
    SBattleRaceAgainstTable table;
    std::string sql;
    // Stops at the shorter of list and bracket; an empty list yields only the global_data
    // statement.
    for (size_t p = 0; p < finalists.size() && p < size_t(kBRPositionNum); ++p) {
        const SBRFinalist& f = finalists[p];
        table.SetPositionRole(0, int32_t(p), f.role.c_str());
        SCRoleBRFinals record;
        // The 1, 1, 30, svrId and combat also go into the battle_race row below; change both
        // together so that blob and row agree.
        record.Init(SCRoleBRFinals::kFinalist, f.role.c_str(), f.name.c_str(), 1, 1, 30, f.svrId, f.combat);
        // Position 5, for example, gets index 2 and group 2.
        record.SetCurAgainstIdx(int32_t(p) / 2);
        record.SetCurAgainstGrpID(int32_t(p) % 2 + 1);
        record.SetDrawLotsEnable(1);
        record.SetWagerIB(0, f.premiumPool);
        uint8_t blob[SCRoleBRFinals::kBlobSize];
        record.BuildFinalsData(blob);
        sql +=
            "REPLACE INTO battle_race (role_uuid, kind, role_name, profession, sex, level, svr_id, "
            "combat_val, "
            "win_times) VALUES ('" +
            f.role + "', 0, '" + f.name + "', 1, 1, 30, " + std::to_string(f.svrId) + ", " +
            std::to_string(f.combat) +
            ", 1); REPLACE INTO battle_race_finals (role_uuid, place, finals_data) "
            "VALUES ('" +
            f.role + "', 0, " + Hex(blob, sizeof blob) + "); ";
    }
    uint8_t block[kBRSavedBlockSize];
    // Must follow the loop, which fills the table with the roles.
    SBRSaveToBuff(state, table, block, sizeof block);
    return sql + "REPLACE INTO global_data (id, data) VALUES (3, " + Hex(block, sizeof block) + ");";
}

std::string BRSeasonCfg(int32_t qualifyEnd, int32_t draw, const std::string& drawTime, int32_t rounds,
                        const std::string& round0, const std::string& watch0, int32_t watchMax) {
    const std::string day = std::to_string(rounds), most = std::to_string(watchMax);
    std::string cfg =
        "[BattleRaceCommonVar]\r\ncom_continue_weeks=1\r\ncom_need_level=1\r\ncom_winwager_minpro=20\r\n"
        "com_losewager_pro=30\r\ncom_awardwager_cfg0=100\r\ncom_awardwager_cfg1=10\r\ncom_flower_costib=1\r\n"
        "com_egg_costib=1\r\ncom_drawlots_week=" +
        std::to_string(draw) + "\r\ncom_drawlots_time=" + drawTime +
        "\r\n[BattleRaceQualifyVar]\r\nqualifyrace_mapid=7\r\nqualifyrace_maxcnt=1\r\nqualifyrace_maxmate="
        "2\r\n"
        "allqualify_end_week=" +
        std::to_string(qualifyEnd) +
        "\r\nallqualify_end_time=00:00\r\n[BattleRaceFinalsVar]\r\nfinalsrace_mapid=8\r\n"
        "finals_notify_prebegin_time=300\r\nfinalswatch_maxnum0=" +
        most + "\r\nfinalswatch_costnum0=1\r\nfinalswatch_revivepos00=1\r\nfinalswatch_revivepos01=2\r\n" +
        "finalswatch_maxnum1=" + most +
        "\r\nfinalswatch_costnum1=5\r\nfinalswatch_revivepos10=3\r\nfinalswatch_revivepos11=4\r\n";
    // These keys join the section opened last, [BattleRaceFinalsVar], so no other section may be
    // appended before them. With rounds 3 and round0 10:00-11:00, finals_work_time0 is 10:00-11:00
    // and finals_work_time1 is 23:59-23:59, both on day 3.
    for (int32_t r = 0; r < kBRRoundNum; ++r) {
        const std::string n = std::to_string(r);
        cfg += "finals_work_week" + n + "=" + day + "\r\nfinals_work_time" + n + "=" +
               (r == 0 ? round0 : "23:59-23:59") + "\r\nfinals_watch_time" + n + "=" +
               (r == 0 ? watch0 : "23:59-23:59") + "\r\nfinals_begin_time" + n + "=00:00\r\n";
    }
    return cfg;
}

}  // namespace e2e
