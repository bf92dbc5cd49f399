/*
 * Registers the table's creator under its settings path and looks up rows by smelt number.
 */
#include "itemlist/zor_smeltgoldcfg.h"

SSmeltGoldCfgCreator SSmeltGoldCfg::m_Creator("./settings/item/smeltgoldcfg.txt");

STabRowQueryer SSmeltGoldQueryer(int32_t n) {
    const SSmeltGoldCfg* cfg = SGetSmeltGoldCfg();
    return cfg != nullptr && n >= 1 ? cfg->GetIdRow(uint32_t(n)) : STabRowQueryer();
}
