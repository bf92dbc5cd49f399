#include "skill/zor_skilltemplate.h"

#include "config/zor_cfgfile.h"

namespace {

// The range a cell of every row must hold (kNoUpper: a lower bound alone).
struct SRangeRule {
    int col;
    int lo;
    int hi;
};

constexpr int kNoUpper = 0x7FFFFFFF;

constexpr SRangeRule kRules[] = {
    {skill_attr_style, 0, 3},
    {skill_attr_basictype, 0, 1},
    {skill_attr_lv, 1, kNoUpper},
    {skill_attr_max_lv, 1, kNoUpper},
    {skill_attr_cooldown, 0, kNoUpper},
    {skill_attr_target, 0, kNoUpper},
    {skill_attr_type, -1, 1},
    {skill_attr_damage_type, 0, 1},
    {skill_attr_hurtpercent, 0, kNoUpper},
    {skill_attr_cost_val, 0, kNoUpper},
    {skill_attr_explode_prob, 0, kNoUpper},
    {skill_attr_explode_damage, 0, kNoUpper},
    {skill_attr_missle_form, 0, 4},
    {skill_attr_missle_waittime, 0, kNoUpper},
    {skill_attr_missle_gendata, 0, kNoUpper},
};

// Cells given per second or in milliseconds, held per 50 ms step: a positive value is divided.
struct SStepRule {
    int col;
    int divisor;
};

constexpr SStepRule kSteps[] = {
    {skill_attr_missle_waittime, 50}, {skill_attr_flydist, 20},      {skill_attr_flyhight, 20},
    {skill_attr_flyg, 400},           {skill_attr_ministuntime, 50}, {skill_contichg_speed_val, 20},
};

constexpr int kFilterSector = 2;  // a filter type whose first parameter is an angle in degrees

}  // namespace

SSkillTemplateSetCreator SSkillTemplateSet::m_Creator("./settings/skill/skilltemplate.txt");

bool SSkillTemplateSet::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    return Build();
}

bool SSkillTemplateSet::Build() {
    for (int row = 0; row < GetRowNum(); ++row) {
        for (const SRangeRule& r : kRules) {
            const int v = GetInt(row, r.col);
            if (v < r.lo || v > r.hi) {
                SSetCfgLoadCause("a skill template row breaks the range of " +
                                 m_Creator.GetDecleration().cols[size_t(r.col)].name);
                return false;
            }
        }
        for (const SStepRule& s : kSteps) {
            const int v = GetInt(row, s.col);
            if (v > 0 && !IsCellKept(row, s.col)) SetInt(row, s.col, v / s.divisor);
        }
        if (GetInt(row, skill_attr_filter_type) == kFilterSector &&
            !IsCellKept(row, skill_attr_filter_param1)) {
            // 32-bit product as the angle tables use it, then degrees to 65535 per turn.
            const int deg = GetInt(row, skill_attr_filter_param1);
            SetInt(row, skill_attr_filter_param1, int32_t(uint32_t(deg) * 65535u) / 360);
        }
    }
    return true;
}

SSkillAttrQueryer::SSkillAttrQueryer(unsigned int skillId)
    : SSkillAttrQueryer(SGetSkillTemplateSet(), skillId) {}

SSkillAttrQueryer::SSkillAttrQueryer(const SSkillTemplateSet* set, unsigned int skillId) {
    if (set != nullptr) static_cast<STabRowQueryer&>(*this) = set->GetIdRow(skillId);
}
