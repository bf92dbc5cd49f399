#include "actor/zor_npccfg.h"

#include <cstdio>

SNpcCfgCreator SNpcCfg::m_Creator;

namespace {

constexpr const char* kCommonVarKeys[] = {"npc_drop_persist_time", "npc_drop_money_log_amount",
                                          "npc_statistic_interval", "npc_defg_normal"};
constexpr const char* kCommonVarKeys2[] = {
    "npc_relax_interval", "npc_hurtaway_landkeep_frame", "npc_damage_func_a", "npc_damage_func_b",
    "npc_damage_func_c",  "npc_damage_func_d",           "npc_damage_func_e"};
constexpr const char* kCommonVarKeys3[] = {"npc_ministun_resist_common", "npc_def_catched_time"};
constexpr const char* kCommonVarKeys4[] = {"npc_damage_explode_func_a",
                                           "npc_damage_explodedef_func_a",
                                           "npc_damage_explode_func_c",
                                           "npc_damage_defend_func_a",
                                           "npc_attr_init_lv_append",
                                           "npc_lv_data_func_a",
                                           "npc_lv_data_func_b",
                                           "npc_felldown_line",
                                           "npc_felldown_calc_a",
                                           "npc_felldown_calc_b",
                                           "npc_weaponenergy_a",
                                           "npc_dmgcal_param_min",
                                           "npc_dmgcal_param_a",
                                           "npc_dmgcal_param_b",
                                           "npc_explode_param_a",
                                           "npc_explode_param_b",
                                           "npc_explode_param_c",
                                           "npc_elemcalc_param_a",
                                           "npc_elemcalc_param_b",
                                           "npc_elemcalc_param_c",
                                           "npc_debuffcalc_param_a",
                                           "npc_lifemana_recovery_interval",
                                           "npc_runtimel_A",
                                           "npc_runtimel_B",
                                           "npc_runtimel_C",
                                           "npc_runtimemdef_D",
                                           "npc_runtimemdef_E",
                                           "npc_runtimemdef_F",
                                           "npc_plant_effect_id",
                                           "npc_value_param",
                                           "npc_elem_slopparam",
                                           "npc_elem_dmgparam_a",
                                           "npc_elem_dmgparam_b"};

// Keys kept as value / divisor after a load: {first, last, divisor}.
struct SScaledKeys {
    int first, last, divisor;
};
constexpr SScaledKeys kScaled[] = {
    {kNpcDefGNormal, 18, 400}, {kNpcRelaxInterval, kNpcHurtAwayLandKeepFrame, 50}, {kNpcJumpZSpeed, 47, 20}};

void DecLevelProfFamily(SIniConfigCreator& creator, const char* pattern) {
    char name[64];
    for (int p = 0; p < 5; ++p) {
        for (int lv = 1; lv <= 3; ++lv) {
            snprintf(name, sizeof(name), pattern, lv, p);
            creator.DecKeyInt(name);
        }
    }
}

void DecFamily(SIniConfigCreator& creator, const char* pattern, int count) {
    char name[64];
    for (int i = 0; i < count; ++i) {
        snprintf(name, sizeof(name), pattern, i);
        creator.DecKeyInt(name);
    }
}

}  // namespace

SNpcCfgCreator::SNpcCfgCreator() : SIniConfigCreator("./settings/npc/npccfg.ini") {
    BeginDecSection("NpcCommonVar");
    for (const char* key : kCommonVarKeys) DecKeyInt(key);
    DecLevelProfFamily(*this, "npc_jump_g_lv%d_prof%d");
    for (const char* key : kCommonVarKeys2) DecKeyInt(key);
    DecFamily(*this, "npc_ministun_resist_prof_%d", 5);
    for (const char* key : kCommonVarKeys3) DecKeyInt(key);
    DecLevelProfFamily(*this, "npc_z_zpeed_lv_%d_prof%d");
    DecFamily(*this, "npc_def_lskill_%d", 5);
    for (const char* key : kCommonVarKeys4) DecKeyInt(key);
    EndDecSection();
    BeginDecSection("NpcValueSettings");
    char name[64];
    for (int k = 0; k < kNpcValueCalcNum; ++k) {
        snprintf(name, sizeof(name), "npc_val%d_type", k);
        DecKeyInt(name);
        snprintf(name, sizeof(name), "npc_val%d_value", k);
        DecKeyInt(name);
    }
    EndDecSection();
}

ILogicCfg* SNpcCfgCreator::Create() {
    return new SNpcCfg(GetPath().c_str(), &GetDecleration());
}

bool SNpcCfg::Reload(const ILogicCfg* /*old*/) {
    if (!SIniConfigHelper::Reload(nullptr)) return false;
    Scale();
    return true;
}

bool SNpcCfg::ReloadMem(const char* text, const ILogicCfg* /*old*/) {
    if (!SIniConfigHelper::ReloadMem(text, nullptr)) return false;
    Scale();
    return true;
}

void SNpcCfg::Scale() {
    for (const SScaledKeys& s : kScaled) {
        for (int k = s.first; k <= s.last; ++k)
            SetInt(kNpcCommonVar, k, GetInt(kNpcCommonVar, k) / s.divisor);
    }
}
