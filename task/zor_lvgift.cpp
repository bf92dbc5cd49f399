/*
 * Loads the level gift table: the base parse runs first, then Build refills the level index that
 * GetLvGifts searches.
 */
#include "task/zor_lvgift.h"

SLGiftCreator SLGift::m_Creator("./settings/task/lvgift.txt");

bool SLGift::Reload(const ILogicCfg* previous) {
    // A failed parse leaves the index untouched.
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SLGift::Build() {
    m_LvRows.clear();
    for (int row = 0; row < GetRowNum(); ++row) m_LvRows[GetInt(row, kLGiftLevel)] = row;
}

int32_t SLGift::GetLvGifts(int32_t level) const {
    const auto found = m_LvRows.find(level);
    return found != m_LvRows.end() ? found->second : -1;
}
