#include "player/zor_playerlvcfgmgr.h"

#include <cstdio>

#include "config/zor_logiccfg.h"

namespace {

SPlayerLvCreator gLvCreator[kProfessionNum];

constexpr size_t kNameSize = 64;

}  // namespace

bool SPlayerLvCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    for (int row = 0; row < GetRowNum(); ++row) {
        const int high = GetInt(row, kLvColExpHigh);
        if (high < 0 || (high == 0 && GetInt(row, kLvColExpLow) < 0)) return false;
    }
    return true;
}

SPlayerLvCreator::SPlayerLvCreator() : STabConfigCreator("") {
    char name[kNameSize];
    DecColInt("lv_lv");
    DecColInt("lv_exp_low");
    DecColInt("lv_exp_high");
    for (const char* col :
         {"lv_lifeuplimit", "lv_manauplimit", "lv_exploderesist", "lv_explode", "lv_ministun",
          "lv_ministunresist", "lv_attack", "lv_defense", "lv_magattack", "lv_magdefense"})
        DecColInt(col);
    for (int i = 0; i < kPlayerLvSkills; ++i) {
        snprintf(name, sizeof name, "lv_skill%d", i);
        DecColInt(name);
    }
    for (const char* col : {"lv_theory_maxlifeuplimit", "lv_theory_maxmanauplimit",
                            "lv_theory_maxexploderesist", "lv_theory_maxexplode", "lv_theory_maxattack",
                            "lv_theory_maxdefense", "lv_theory_maxmagattack", "lv_theory_maxmagdefense"})
        DecColInt(col);
    for (const char* fmt : {"lv_theroy_elem_attack_%d", "lv_theroy_elem_attackprob_begin_%d",
                            "lv_theroy_elem_resist_begin_%d"}) {
        for (int e = 0; e < kPlayerLvElements; ++e) {
            snprintf(name, sizeof name, fmt, e);
            DecColInt(name);
        }
    }
    for (const char* col :
         {"lv_theroy_ignore_resist", "lv_theroy_dec_dmg", "lv_theroy_liferecovery", "lv_theroy_manacovery"})
        DecColInt(col);
    for (int i = 0; i < kPlayerLvStoneStatuses; ++i) {
        snprintf(name, sizeof name, "lv_stone_status_id_%d", i);
        DecColInt(name);
    }
    DecColInt("lv_weapn_energy_rec");
    DecColInt("lv_theory_weapon_energy_rec");
    DecColStr("lv_tip", 0);
    for (const char* col : {"lv_talent", "lv_creature_col_base_cnt", "lv_horse_exp", "lv_horse_speed",
                            "lv_exp_pray_rate", "lv_energy_pray_rate"})
        DecColInt(col);
    for (int i = 0; i < kPlayerLvLearnSkills; ++i) {
        snprintf(name, sizeof name, "lv_skill_learn_id_%d", i);
        DecColInt(name);
    }
    DecColInt("lv_guide_enable");
    DecColInt("lv_status");
}

void SPlayerLvCreator::Init(int profession, int series) {
    char path[kNameSize];
    snprintf(path, sizeof path, "./settings/player/playerlv/levelup_%d_%d.txt", profession, series);
    SetPath(path);
}

int SGlobalRegPlayerLvCfg() {
    if (g_CfgMgr == nullptr) return 0;
    char name[kNameSize];
    for (int p = 0; p < kProfessionNum; ++p) {
        gLvCreator[p].Init(p, 0);
        snprintf(name, sizeof name, "PlayerLv%d%d", p, 0);
        if (g_CfgMgr->RegCfg(name, &gLvCreator[p], kCfgLoadFirstPass) == 0) return 0;
    }
    return 1;
}
