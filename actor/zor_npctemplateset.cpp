#include "actor/zor_npctemplateset.h"

#include "actor/zor_npccoldec.h"
#include "server/zor_logicrand.h"

SNpcTemplateSetCreator SNpcTemplateSet::m_Creator;

namespace {

constexpr int kReviveFrameDiv = 50;
constexpr int kDropSlotCols = 18;
constexpr int kDropStrategies = 2;

// Columns of the strategies' roll window compared as unsigned 32-bit values.
bool InWindow(int low, int high, int roll) {
    return uint32_t(low) < uint32_t(roll) && uint32_t(roll) <= uint32_t(high);
}

}  // namespace

SNpcTemplateSetCreator::SNpcTemplateSetCreator() : STabConfigCreator("./settings/npc/npctemplate.txt") {
    DecColInt("npcta_id");
    DecColInt("npcta_mapid");
    DecColStr("npcta_name", 32);
    DecColInt("npcta_type");
    SDecColFamily(*this, "npcta_cate_%d", 3);
    DecColInt("npcta_pkmode");
    DecColStr("npcta_headimage", 64);
    for (const char* name :
         {"npcta_res", "npcta_radius", "npcta_buffid_onrevive", "npcta_buffid_ondeath", "npcta_drop"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "npcta_instance_drop_%d", 3);
    for (const char* name : {"npcta_dlgtime", "npcta_dlgstyle", "npcta_dlgid", "npcta_relaxdlg_timeintv"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "npcta_relaxdlg_id%d", 8);
    for (const char* name :
         {"npcta_function", "npcta_runspeed", "npcta_attackspeed", "npcta_special_flag",
          "npcta_ministun_dmg_p", "npcta_ministun_rec_type", "npcta_ministun_rec_param", "npcta_summon_count",
          "npcta_reviveframe", "npcta_deathlieframe", "npcta_deathmovieid", "npcta_aitype",
          "npcta_server_aiflags", "npcta_ai_atkattr"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "npcta_ai_param_%d", 40);
    DecColInt("npcta_client_aitype");
    DecColInt("npcta_client_aiflags");
    SDecColFamily(*this, "npcta_cai_param_%d", 10);
    for (const char* family : {"npcta_killexp_%d", "npcta_life_%d", "npcta_mana_%d", "npcta_ministun_%d",
                               "npcta_ministunresist_%d", "npcta_explode_%d", "npcta_exploderist_%d"}) {
        SDecColFamily(*this, family, 16);
    }
    SDecColFamily2(*this, "npcta_dot%d_damage_low_%d", 2, 16);
    SDecColFamily2(*this, "npcta_dot%d_damage_high_%d", 2, 16);
    SDecColFamily2(*this, "npcta_dot%d_defense_%d", 2, 8);
    DecColStr("npcta_save_uuid", 50);
    DecColInt("npcta_cansave");
    DecColStr("npcta_npc_autopath", 64);
    SDecColFamily(*this, "npcta_skill_%d", kNpcSkillCols);
    DecColInt("npcta_skill_passive");
    DecColInt("npcta_barrier");
    DecColInt("npcta_barrier_autoflag");
    SDecColFamily(*this, "npcta_strength_lmt_%d", 4);
    SDecColFamily(*this, "npcta_strength_recov_%d", 4);
    for (const char* family : {"npcta_anger_lmt_%d", "npcta_anger_decay_%d", "npcta_threat_decay_%d",
                               "npcta_physical_ministun_resist_%d", "npcta_magical_ministun_resist_%d"}) {
        SDecColFamily(*this, family, 16);
    }
    for (const char* family :
         {"npcta_liferecovery_%d", "npcta_manarecovery_%d", "npcta_ignore_resist_%d", "npcta_dec_dmg_%d",
          "npcta_phyval_%d", "npcta_magval_%d", "npcta_elemval_%d"}) {
        SDecColFamily(*this, family, 12);
    }
    char name[64];
    for (int k = 0; k < kNpcAppendAttrGroups; ++k) {
        snprintf(name, sizeof(name), "npcta_appendattr_type_%d", k);
        DecColInt(name);
        snprintf(name, sizeof(name), "npcta_appendattr_subtype_%d", k);
        DecColInt(name);
        for (int v = 0; v < 12; ++v) {
            snprintf(name, sizeof(name), "npcta_appendattr_val_%d_%d", k, v);
            DecColInt(name);
        }
    }
    SDecColFamily(*this, "npcta_elembuffid_%d", 5);
    for (const char* name :
         {"npcta_physical_ministun_recovery", "npcta_magical_ministun_recovery",
          "npcta_physical_fix_ministun_time", "npcta_magical_fix_ministun_time", "npcta_force_use_figureflag",
          "npcta_figure_flag", "npcta_taskstep_ef", "npcta_delta_heated_pause", "npcta_force_ministun_type",
          "npcta_force_ministun_param"}) {
        DecColInt(name);
    }
    SDecColFamily(*this, "npcta_healthbar_size_%d", 4);
    DecColInt("npcta_hurtstate_bloodperc");
    DecColInt("npcta_dlg_movie_style");
    SDecColFamily(*this, "npcta_dlg_sound_%d", 5, 64);
    DecColStr("npcta_introduce", 128);
    for (int d = 0; d < 4; ++d) {
        for (int s = 0; s < kDropStrategies; ++s) {
            for (int a = 0; a < kDropAttrNum; ++a) {
                snprintf(name, sizeof(name), "npcta_drop_strategy_%d_%d_%d", d, s, a);
                DecColInt(name);
            }
        }
    }
    SDecColFamily(*this, "npcta_npc_task_rela_%d", 3);
    DecColInt("npcta_npc_task_rp");
    DecColInt("npcta_npc_task_special_ef");
    DecColStr("npcta_flag_param", 128);
    DecColInt("npcta_flag_param_x");
    DecColInt("npcta_flag_param_y");
    DecColInt("npcta_spawn_flag");
    DecColStr("npcta_flag_click_param", 128);
    DecColInt("npcta_flag_click_param_x");
    DecColInt("npcta_flag_click_param_y");
    DecColStr("npcta_npc_autopath_fix", 128);
    SDecColFamily(*this, "npcta_npc_body_efid_%d", 5);
}

ILogicCfg* SNpcTemplateSetCreator::Create() {
    return new SNpcTemplateSet(GetPath().c_str(), &GetDecleration());
}

bool SNpcTemplateSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Varify();
}

bool SNpcTemplateSet::Varify() {
    m_SpecialFlags.assign(size_t(GetRowNum()), 0);
    for (int r = 0; r < GetRowNum(); ++r) {
        const int frame = GetInt(r, kNpcTaReviveFrame);
        if (frame > 0) SetInt(r, kNpcTaReviveFrame, frame / kReviveFrameDiv);
        m_SpecialFlags[size_t(r)] = GetInt(r, kNpcTaSpecialFlag);
    }
    return true;
}

SNpcTemplateQueryer::SNpcTemplateQueryer(unsigned int templateId)
    : SNpcTemplateQueryer(SGetNpcTemplateSet(), templateId) {}

SNpcTemplateQueryer::SNpcTemplateQueryer(const SNpcTemplateSet* set, unsigned int templateId) {
    if (set != nullptr && templateId != 0) set->GetRowQueryer(*this, int(templateId - 1));
}

int SNpcTemplateQueryer::GetDropAttr(int difficulty, int strategy, SNpcTemplateDropAttr attr) const {
    if (difficulty < -1 || difficulty > 2 || strategy < 0 || strategy >= kDropStrategies) return -1;
    if (attr < 0 || attr >= kDropAttrNum) return -1;
    return GetInt(kNpcTaDropStrategy + (difficulty + 1) * kDropSlotCols + strategy * kDropAttrNum + attr);
}

int SNpcTemplateQueryer::ChooseDropStrategy(int difficulty, int roll) const {
    for (int s = 0; s < kDropStrategies; ++s) {
        if (InWindow(GetDropAttr(difficulty, s, kDropRollLow), GetDropAttr(difficulty, s, kDropRollHigh),
                     roll)) {
            return s;
        }
    }
    return -1;
}

int SNpcRollDropCount(int min, int max) {
    if (min >= max) return min;
    return min + 1 + SLogicRand(max - min);
}
