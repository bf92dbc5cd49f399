#include "map/zor_maptemplate.h"

#include <string>

#include "config/zor_cfgfile.h"
#include "config/zor_tabconfig.h"
#include "map/zor_mapcfgfamilies.h"

SMapTemplateSetCreator SMapTemplateSet::m_Creator;

namespace {

std::string Name(const char* pattern, int a) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string Name(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

SMapTemplateSetCreator::SMapTemplateSetCreator() : STabConfigCreator("./settings/map/maptemplate.txt") {
    const auto ints = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) DecColInt(name);
    };
    const auto strs = [this](std::initializer_list<const char*> names) {
        for (const char* name : names) DecColStr(name, 64);
    };
    const auto perLv = [this](const char* pattern, bool text) {
        for (int lv = 0; lv < 3; ++lv)
            text ? DecColStr(Name(pattern, lv).c_str(), 64) : DecColInt(Name(pattern, lv).c_str());
    };
    ints({"map_id"});
    strs({"map_name", "map_res_name", "map_load_res_name", "map_desc"});
    ints({"map_width", "map_hight", "map_cate", "map_type", "map_difficulty_flag", "map_isinstance",
          "map_instance_max_count", "map_instance_max_playercount", "map_instance_lifetime"});
    for (const char* family :
         {"map_instance_lv_min_%d", "map_instance_fatigue_%d", "map_instance_reqcount_%d",
          "map_instance_recommend_%d", "map_instance_base_exp_%d", "map_instance_base_avg_lv_%d",
          "map_instance_base_time_%d", "map_instance_trans_id_%d"})
        perLv(family, false);
    for (int lv = 0; lv < 3; ++lv) {
        DecColInt(Name("map_inst_rank_endgame_score_lv_%d", lv).c_str());
        DecColInt(Name("map_inst_rank_rwd_score_lv_%d", lv).c_str());
    }
    strs({"map_instance_boose_res"});
    ints({"map_instance_sex",
          "map_instance_team_need",
          "map_instance_team_bigteam",
          "map_instance_series_mask",
          "map_instance_status_need",
          "map_instance_rempos_map_id",
          "map_instance_rempos_rev_id",
          "map_instance_revivepos_id",
          "map_instance_director_npc_id",
          "map_instance_reenterable",
          "map_instance_reenterofflinelimit",
          "map_tabmap_scale",
          "map_tabmap_picwidth",
          "map_tabmap_pichight",
          "map_tabmap_offset_x",
          "map_tabmap_offset_y",
          "map_tabmap_fixwidth",
          "map_tabmap_fixhight",
          "map_minimap_scale",
          "map_mini_picwidth",
          "map_mini_pichight",
          "map_mini_pic_x_num",
          "map_mini_pic_y_num",
          "map_offsetx",
          "map_offsety"});
    strs({"map_monster_music", "map_boos_music"});
    ints({"map_def_enterpos", "map_random_task_rand_id", "map_camp_rp_style", "map_flags",
          "map_activity_autochg_id"});
    for (int i = 0; i < 5; ++i) DecColInt(Name("map_skill_limit_cate_%d", i).c_str());
    for (int i = 0; i < 5; ++i) DecColInt(Name("map_item_limit_cate_%d", i).c_str());
    strs({"map_swap_music"});
    ints({"map_barrier_style", "map_lvbalance_methord"});
    for (int i = 0; i < 28; ++i) DecColInt(Name("map_lvbalance_param%d", i).c_str());
    ints({"map_parent_id", "map_choice_id", "map_enter_status", "map_leave_status"});
    perLv("map_instance_endgainachiveid_%d", false);
    ints({"map_ef_playercount"});
    strs({"map_enter_uief"});
    ints({"map_ef_recycletime", "map_rec_lvmin", "map_rec_lvmax"});
    perLv("map_instance_rwd_lv_%d", false);
    perLv("map_instance_rwd_coin_lv_%d", false);
    for (int i = 0; i < 4; ++i) DecColStr(Name("map_instance_drop_item%d", i).c_str(), 64);
    for (int lv = 1; lv <= 2; ++lv)
        for (int i = 0; i < 4; ++i) DecColStr(Name("map_instance_drop_item%d_lv%d", i, lv).c_str(), 64);
    perLv("map_instance_rwd_itemdesc_lv_%d", true);
    perLv("map_instance_rwd_totaldesc_lv_%d", true);
    for (int point = 0; point < 8; ++point) {
        DecColInt(Name("map_tabmap_p_%d_x", point).c_str());
        DecColInt(Name("map_tabmap_p_%d_y", point).c_str());
        DecColStr(Name("map_tabmap_p_%d_desc", point).c_str(), 64);
    }
    strs({"map_scene_ef"});
    perLv("map_scene_ef_lv%d", true);
    for (int lv = 0; lv < 3; ++lv) {
        DecColInt(Name("map_instance_timeslimit_lv_%d", lv).c_str());
        DecColInt(Name("map_instance_timeslimittype_lv_%d", lv).c_str());
        DecColInt(Name("map_instance_playerlimit_lv_%d", lv).c_str());
    }
    ints({"map_ef_npcfindlimit", "map_ef_bossid", "map_spawn_ef", "map_user_revive_detail", "map_pvprule_use",
          "map_instanceclean_rule", "map_user_revive_local_costib", "map_user_revive_remote_costib",
          "map_quit_prompt"});
}

ILogicCfg* SMapTemplateSetCreator::Create() {
    return new SMapTemplateSet(GetPath().c_str(), &GetDecleration());
}

bool SMapTemplateSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

bool SMapTemplateSet::Varify() const {
    if (GetRowNum() <= int(kMapTemplateMax)) return true;
    SSetCfgLoadCause("./settings/map/maptemplate.txt has more rows than the 512 map template ids");
    return false;
}

SMapTemplateQueryer::SMapTemplateQueryer(uint32_t templateId) : m_Table(SGetMapTemplateSet()) {
    if (m_Table == nullptr || templateId == 0 || templateId > kMapTemplateMax) return;
    if (int64_t(templateId) <= m_Table->GetRowNum()) m_Row = int(templateId - 1);
}

const char* SMapTemplateQueryer::GetStr(int column) const {
    return IsValid() ? m_Table->GetStr(m_Row, column) : "";
}

int32_t SMapTemplateQueryer::GetInt(int column) const {
    if (!IsValid()) return 0;
    const int value = m_Table->GetInt(m_Row, column);
    // An undeclared column reads -1 through the helper; it carries no value.
    return column == 0 || value != -1 ? value : 0;
}

int32_t SMapTemplateQueryer::GetSignedInt(int column) const {
    return IsValid() ? m_Table->GetInt(m_Row, column) : -1;
}
