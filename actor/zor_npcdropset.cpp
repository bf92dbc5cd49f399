/*
 * Turns a drop id into a table row, and a slot number into the columns of one item's id and count
 * range. A queryer is tied to its row when built, and its reads then need only column arithmetic.
 */
#include "actor/zor_npcdropset.h"

SNpcDropSetCreator SNpcDropSet::m_Creator("./settings/npc/npcdrop.txt");

bool SNpcDropSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}

SNpcDropQueryer::SNpcDropQueryer(unsigned int dropId) : SNpcDropQueryer(SGetNpcDropSet(), dropId) {}

SNpcDropQueryer::SNpcDropQueryer(const SNpcDropSet* set, unsigned int dropId) {
    // Id 0 ties the queryer to no row; the test also keeps 0 - 1 from wrapping around.
    if (set != nullptr && dropId != 0) set->GetRowQueryer(*this, int(dropId - 1));
}

bool SNpcDropQueryer::GetDropItemAttr(int item, SItemTemplateId& id, int& countMin, int& countMax) const {
    if (item < 0 || item >= kNpcDropItems) return false;
    const int at = kNpcDropItem0 + kNpcDropItemCols * item;
    return ReadItem(at + kNpcDropItemId, at + kNpcDropItemCountMin, at + kNpcDropItemCountMax, id, countMin,
                    countMax);
}

bool SNpcDropQueryer::GetDropItemAttr(int group, int item, SItemTemplateId& id, int& countMin,
                                      int& countMax) const {
    if (group < 0 || group >= kNpcDropGroups || item < 0 || item >= kNpcDropGroupItems) return false;
    // Group 1, item 2 starts one group width and two item widths after kNpcDropGroup0, so the
    // columns must be declared group by group.
    const int at = kNpcDropGroup0 + kNpcDropGroupCols * group + kNpcDropGroupItemCols * item;
    return ReadItem(at + kNpcDropGroupItemId, at + kNpcDropGroupItemCountMin, at + kNpcDropGroupItemCountMax,
                    id, countMin, countMax);
}

bool SNpcDropQueryer::ReadItem(int idCol, int minCol, int maxCol, SItemTemplateId& id, int& countMin,
                               int& countMax) const {
    if (!SItemTemplateStr2Id(GetStr(idCol), id)) return false;
    countMin = GetInt(minCol);
    countMax = GetInt(maxCol);
    return true;
}
