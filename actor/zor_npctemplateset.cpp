/*
 * Loads the NPC template table, normalises it once per load and answers drop questions about one
 * row. Reload runs the tab load and then Varify, which rewrites cells in place and fills
 * m_SpecialFlags. A queryer binds one row, and ChooseDropStrategy finds the strategy for a roll by
 * reading the window bounds through GetDropAttr.
 */
#include "actor/zor_npctemplateset.h"

#include "server/zor_logicrand.h"

SNpcTemplateSetCreator SNpcTemplateSet::m_Creator("./settings/npc/npctemplate.txt");

namespace {

constexpr int kReviveFrameDiv = 50;

// Columns of the strategies' roll window compared as unsigned 32-bit values.
bool InWindow(int low, int high, int roll) {
    // With a window of 0 and 30, roll 30 matches and roll 0 does not. A bound of -1 becomes
    // 4294967295, so no roll lies above a missing lower bound.
    return uint32_t(low) < uint32_t(roll) && uint32_t(roll) <= uint32_t(high);
}

}  // namespace

bool SNpcTemplateSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Varify();
}

bool SNpcTemplateSet::Varify() {
    m_SpecialFlags.assign(size_t(GetRowNum()), 0);
    for (int r = 0; r < GetRowNum(); ++r) {
        const int frame = GetInt(r, kNpcTaReviveFrame);
        // Divides in place, so a second pass over the same load would divide again; 120 becomes 2
        // and 49 becomes 0.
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
    if (difficulty < -1 || difficulty > 2 || strategy < 0 || strategy >= kNpcTaDropStrategies) return -1;
    if (attr < 0 || attr >= kDropAttrNum) return -1;
    return GetInt(kNpcTaDropStrategy + (difficulty + 1) * kNpcTaDropSlotCols + strategy * kDropAttrNum +
                  attr);
}

int SNpcTemplateQueryer::ChooseDropStrategy(int difficulty, int roll) const {
    for (int s = 0; s < kNpcTaDropStrategies; ++s) {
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
