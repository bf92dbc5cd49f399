/*
 * Indexes the rows of a tab table by PK mode, so that deciding a relation walks the rows of one
 * mode only. Reload fills the index through Construct once the base load has succeeded;
 * GetRelation and the entry queryers then reach rows through it. The index holds row numbers, not
 * copies, so it must be rebuilt whenever the rows change.
 */
#include "actor/zor_npcpkrelation.h"

SNpcPKRelationCreator SNpcPKRelationSet::m_Creator("./settings/npc/pkrelation.txt");

namespace {
constexpr uint32_t kMaxResult = 16;
constexpr int kMaxSwitch = 2;
constexpr int kNoRelation = 1;
}  // namespace

bool SNpcPKRelationSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    Construct();
    return true;
}

void SNpcPKRelationSet::Construct() {
    for (int& c : m_Count) c = 0;
    for (int r = 0; r < GetRowNum(); ++r) {
        const int mode = GetInt(r, kNpcPKMode);
        if (mode < 0 || mode >= kNpcPKModeNum) continue;
        // The cast turns a negative result into a huge number, so one comparison keeps results
        // within 0..16: -1 becomes 4294967295 and the row is dropped.
        if (uint32_t(GetInt(r, kNpcPKResult)) > kMaxResult || GetInt(r, kNpcPKSwitch) > kMaxSwitch) continue;
        if (m_Count[mode] >= kNpcPKMaxRules) continue;
        m_Rows[mode][m_Count[mode]++] = r;
    }
}

int SNpcPKRelationSet::GetPKModeEntryNum(SNpcPKMode mode) const {
    return mode >= 0 && mode < kNpcPKModeNum ? m_Count[mode] : 0;
}

void SNpcPKRelationSet::GetPKRelationContent(SNpcPKMode mode, int i, STabRowQueryer& q) const {
    if (i < 0 || i >= GetPKModeEntryNum(mode)) return;
    GetRowQueryer(q, m_Rows[mode][i]);
}

int SNpcPKRelationSet::GetRelation(SNpcPKMode mode, uint32_t cond) const {
    for (int i = 0; i < GetPKModeEntryNum(mode); ++i) {
        const int row = m_Rows[mode][i];
        const int mask = GetInt(row, kNpcPKCond);
        if (mask < 0) return kNoRelation;
        const bool shared = (uint32_t(mask) & cond) != 0;
        // With mask 6 and cond 2 a bit is shared, so a row with nonzero match applies; a row with
        // match 0 applies when no bit is shared, as with cond 1.
        if (shared == (GetInt(row, kNpcPKMatch) != 0)) return GetInt(row, kNpcPKResult);
    }
    return kNoRelation;
}

SNpcPKRelationEntryQueryer::SNpcPKRelationEntryQueryer(SNpcPKMode mode, int i)
    : SNpcPKRelationEntryQueryer(SGetPKRelationSet(), mode, i) {}

SNpcPKRelationEntryQueryer::SNpcPKRelationEntryQueryer(const SNpcPKRelationSet* set, SNpcPKMode mode, int i) {
    if (set != nullptr) set->GetPKRelationContent(mode, i, *this);
}
