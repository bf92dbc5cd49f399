// SMissleTemplateSet: the missile template table "./settings/skill/missletemplate.txt"
// (registered as "MissleTemplate"), one row per kind of missile: template id n is data row n.
// Its build turns the file's milliseconds and per-second rates into 50 ms ticks and per-tick
// rates, and derives per row the heading changes of successive collisions and the index of the
// common move line (a record of the motion set "MotionCfg") that a move-line missile follows.
// Built on the loading thread, then read-only for every world core. SMissleAttrQueryer binds
// one template's row of the calling world core's table.
#pragma once

#include <vector>

#include "skill/zor_skillcoldec.h"

enum SMissleAttrCol : int {
    missle_id = 0,
    missle_desc = 1,
    missle_move_kind = 2,
    missle_move_style = 3,
    missle_speed = 4,
    missle_accelerate = 5,
    missle_accelerateex = 6,
    missle_speedmax = 7,
    missle_speedmin = 8,
    missle_lifetime = 9,
    missle_hight = 10,
    missle_zspeed = 11,
    missle_autoexplode = 12,
    missle_damageinterval = 13,
    missle_canrepeatdamage = 14,
    missle_atkp = 15,
    missle_zacceleration = 16,
    missle_colide_range = 17,
    missle_colide_vanlish = 18,
    missle_max_hitcount = 19,
    missle_max_hitcount_pertime = 20,
    missle_colide_chgangle = 21,
    missle_colide_stop = 22,
    missle_startwaittime = 23,
    missle_mcolide_flag = 24,
    missle_represent_flag = 25,
    missle_mcolide_z = 26,
    missle_atkfollower = 27,
    missle_collide_followerskill = 28,
    missle_mcolideflloweref = 29,
    missle_ignore_barrier = 30,
    missle_followhurtaway = 31,
    missle_followskillstate = 32,
    missle_follow_style = 33,
    missle_follow_selecttype = 34,
    missle_max_flyed_dist = 35,
    missle_max_flyed_g = 36,
    missle_com_moveline = 37,
    missle_com_moveline_scale_x = 38,
    missle_com_moveline_scale_y = 39,
    missle_com_moveline_scale_z = 40,
    missle_com_moveline_rol = 41,
    missle_com_moveline_pitch = 42,
    missle_com_moveline_yaw = 43,
    missle_com_moveline_autochgdir = 44,
    missle_com_moveline_loop = 45,
    missle_ef_0 = 46,  // 6 members
    missle_subskill_id = 52,
    missle_subskill_casttime = 53,
    missle_subskill_id_ex = 54,
    missle_subskill_casttime_ex = 55,
    missle_collideef_flag = 56,
    missle_colliderange_scale_speed = 57,
    missle_colliderange_scale_max = 58,
    missle_revivetime = 59,
    missle_skilldamage_enable = 60,
    missle_damage_land = 61,
    missle_damage_filter_self = 62,
    missle_damage_filter_type = 63,
    missle_exchg_id_0 = 64,  // 5 pairs (id, prob)
    missle_exchg_enable = 74,
    missle_follow_rechginterval = 75,
    missle_follow_chgangle_limit = 76,
    missle_col_num = 77
};

constexpr int kMissleAngleChanges = 4;

class SMissleTemplateSet;
using SMissleTemplateSetCreator = SDeclaredTabCreator<SMissleTemplateSet>;

class SMissleTemplateSet : public STabConfigHelper {
public:
    static SMissleTemplateSetCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    // The tab load, then Build.
    bool Reload(const ILogicCfg* previous) override;
    // Converts every row and derives its entry; true for an empty table, false without the
    // motion set. A cell kept from the replaced table on a reload is already converted.
    bool Build();

    // The row's move line index, -1 without derived data or row.
    int GetMoveLineIdx(unsigned int templateId) const;
    // Heading change n (n >= 0, taken modulo the row's count); 0 without changes.
    int GetAngleChg(unsigned int templateId, int n) const;
    int GetAngleChgCount(unsigned int templateId) const;

private:
    struct SDerived {
        int angleCount = 0;
        int angles[kMissleAngleChanges] = {};
        int moveLine = -1;
    };
    const SDerived* DerivedOf(unsigned int templateId) const {
        return templateId >= 1 && templateId <= m_Derived.size() ? &m_Derived[templateId - 1] : nullptr;
    }

    std::vector<SDerived> m_Derived;
};

// Row templateId - 1 of the calling world core's table; unbound out of range.
class SMissleAttrQueryer : public STabRowQueryer {
public:
    explicit SMissleAttrQueryer(unsigned int templateId);
    SMissleAttrQueryer(const SMissleTemplateSet* set, unsigned int templateId);
};

// The calling world core's current table; null off the world threads.
SMissleTemplateSet* SGetMissleTemplateSet();
