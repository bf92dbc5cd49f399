/*
 * Binds eight table classes to their text files and adds the lookups that need more than reading a
 * cell. Reloading the suit table also rebuilds its index from part to row, which the attribute
 * walk of a dress uses. The free functions fetch the calling core's current table and return a row
 * view, by id or by row index.
 */
#include "item/zor_itemenhancecfg.h"

SStoneRuleSetCreator SStoneRuleSet::m_Creator("./settings/item/stonerule.txt");

SStoneMoneyCostSetCreator SStoneMoneyCostSet::m_Creator("./settings/item/stonelvpay.txt");

SPriceFixCfgCreator SPriceFixCfg::m_Creator("./settings/item/pricefix.txt");

SAttrGroupCfgCreator SAttrGroupCfg::m_Creator("./settings/item/attrgroupcfg.txt");

SSuitUpgradeCfgCreator SSuitUpgradeCfg::m_Creator("./settings/item/suitupgradecfg.txt");

SFosterEquipCfgCreator SFosterEquipCfg::m_Creator("./settings/item/fosterequipcfg.txt");

SPurchaseFosterCntCfgCreator SPurchaseFosterCntCfg::m_Creator("./settings/item/purchasefostercntcfg.txt");

SDecomposeEquipCfgCreator SDecomposeEquipCfg::m_Creator("./settings/item/decomposeequipcfg.txt");

bool SSuitUpgradeCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // The index is filled from the rows the base class has just loaded, so it must follow a
    // successful base reload.
    m_ByPart.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        if (GetInt(row, kSuitUpgradeCanUpgrade) != 0) m_ByPart[GetInt(row, kSuitUpgradePartId)] = row;
    }
    return true;
}

int SFosterEquipCfg::GetRowIdxByLvReq(int level) const {
    int found = -1;
    for (int row = 0; row < GetRowNum(); ++row) {
        // The loop does not stop at the first match: with requirements 10, 30 and 50, level 40
        // ends on row 1.
        if (GetInt(row, kFosterRequireLv) <= level) found = row;
    }
    return found;
}

namespace {

STabRowQueryer RowOf(const STabConfigHelper* table, int row) {
    // Without a table the view stays as constructed, so callers test IsValid before reading.
    STabRowQueryer q;
    if (table != nullptr) table->GetRowQueryer(q, row);
    return q;
}

STabRowQueryer IdRowOf(const STabConfigHelper* table, unsigned int id) {
    return table != nullptr ? table->GetIdRow(id) : STabRowQueryer();
}

}  // namespace

STabRowQueryer SPriceFixCfgQueryer(unsigned int goodsId) {
    return IdRowOf(SGetPriceFixCfg(), goodsId);
}

STabRowQueryer SAttrGroupQueryer(unsigned int groupId) {
    return IdRowOf(SGetAttrGroupCfg(), groupId);
}

STabRowQueryer SSuitUpgradeQueryer(int row) {
    return RowOf(SGetSuitUpgradeCfg(), row);
}

STabRowQueryer SFosterEquipCfgQueryer(int row) {
    return RowOf(SGetFosterEquipCfg(), row);
}

STabRowQueryer SDecomposeEquipCfgQueryer(int row) {
    return RowOf(SGetDecomposeEquipCfg(), row);
}
