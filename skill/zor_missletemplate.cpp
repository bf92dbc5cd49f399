/*
 * Turns the loaded text rows into values the missiles can use directly. Reload lets the base class
 * fill the cells, then Build rewrites the time and rate cells in place and fills m_Derived, one
 * entry per row. The getters read m_Derived alone, so they depend on Build having succeeded.
 */
#include "skill/zor_missletemplate.h"

#include <cstdio>

#include "config/zor_cfgfile.h"
#include "npc/zor_npcmotionset.h"

SMissleTemplateSetCreator SMissleTemplateSet::m_Creator("./settings/skill/missletemplate.txt");

namespace {

// A conversion of the load: the divisor, and whether only a positive value is divided.
struct SConvert {
    int col;
    int divisor;
    bool positiveOnly;
};

// With 20 ticks a second, a speed is divided by 20, an acceleration by 20 * 20 and its change by
// 20 * 20 * 20; times are divided by 50 ms. A speed of 600 becomes 30. Where positiveOnly is set,
// a marker such as -1 survives; -1 / 50 would make it 0.
constexpr SConvert kConverts[] = {
    {missle_speed, 20, false},          {missle_accelerate, 400, false},
    {missle_accelerateex, 8000, false}, {missle_speedmax, 20, false},
    {missle_speedmin, 20, false},       {missle_lifetime, 50, true},
    {missle_zspeed, 20, false},         {missle_damageinterval, 50, true},
    {missle_zacceleration, 400, false}, {missle_startwaittime, 50, true},
    {missle_max_flyed_g, 400, false},   {missle_colliderange_scale_speed, 20, true},
    {missle_revivetime, 50, true},      {missle_follow_rechginterval, 50, false},
};

}  // namespace

bool SMissleTemplateSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SMissleTemplateSet::Build() {
    // Cleared first, so after a failure the getters answer with their defaults and not with old
    // rows.
    m_Derived.clear();
    if (GetRowNum() == 0) return true;
    SSmtPtr<ILogicCfgReader> reader(g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader("MotionCfg") : nullptr);
    const auto* motions = reader ? dynamic_cast<const SNpcMotionSet*>(reader->GetCfg()) : nullptr;
    if (motions == nullptr) {
        SSetCfgLoadCause("the table MotionCfg the missile templates need is not built");
        return false;
    }
    m_Derived.resize(size_t(GetRowNum()));
    for (int row = 0; row < GetRowNum(); ++row) {
        SDerived& d = m_Derived[size_t(row)];
        int* a = d.angles;
        // sscanf stops at the first part that is no number: "90,-45" gives 2, and an empty cell
        // gives -1, which counts as 0.
        const int n = sscanf(GetStr(row, missle_colide_chgangle), "%d,%d,%d,%d", &a[0], &a[1], &a[2], &a[3]);
        d.angleCount = n > 0 ? n : 0;
        d.moveLine = motions->ComMoveDataName2Idx(GetStr(row, missle_com_moveline));
        for (const SConvert& c : kConverts) {
            const int v = GetInt(row, c.col);
            // Dividing a kept cell again would shrink it twice: 1000 ms is 20 ticks, then 0.
            if ((c.positiveOnly && v <= 0) || IsCellKept(row, c.col)) continue;
            SetInt(row, c.col, v / c.divisor);
        }
    }
    return true;
}

int SMissleTemplateSet::GetMoveLineIdx(unsigned int templateId) const {
    const SDerived* d = DerivedOf(templateId);
    return d != nullptr ? d->moveLine : -1;
}

int SMissleTemplateSet::GetAngleChgCount(unsigned int templateId) const {
    const SDerived* d = DerivedOf(templateId);
    return d != nullptr ? d->angleCount : 0;
}

int SMissleTemplateSet::GetAngleChg(unsigned int templateId, int n) const {
    const SDerived* d = DerivedOf(templateId);
    if (d == nullptr || d->angleCount == 0 || n < 0) return 0;
    // With two changes, n = 3 picks index 1. The check for a zero count above keeps this from
    // dividing by zero.
    return d->angles[n % d->angleCount];
}

SMissleAttrQueryer::SMissleAttrQueryer(unsigned int templateId)
    : SMissleAttrQueryer(SGetMissleTemplateSet(), templateId) {}

SMissleAttrQueryer::SMissleAttrQueryer(const SMissleTemplateSet* set, unsigned int templateId) {
    if (set != nullptr) static_cast<STabRowQueryer&>(*this) = set->GetIdRow(templateId);
}
