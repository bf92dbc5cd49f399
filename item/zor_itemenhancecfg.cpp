#include "item/zor_itemenhancecfg.h"

SStoneRuleSetCreator SStoneRuleSet::m_Creator{"./settings/item/stonerule.txt",
                                              {{"stone_rule_id"},
                                               {"stone_rule_desc", true},
                                               {"stone_rule_l"},
                                               {"stone_rule_r"},
                                               {"stone_rule_bindmoney_cost"},
                                               {"stone_rule_ib_cost"},
                                               {"stone_rule_ib_scale"},
                                               {"stone_rule_max"}}};

SStoneMoneyCostSetCreator SStoneMoneyCostSet::m_Creator{"./settings/item/stonelvpay.txt",
                                                        {{"stone_player_lv"}, {"stone_player_pay_money"}}};

SPriceFixCfgCreator SPriceFixCfg::m_Creator{"./settings/item/pricefix.txt",
                                            {{"pricefix_goods_id"},
                                             {"pricefix_item_name", true},
                                             {"pricefix_item_desc", true},
                                             {"pricefix_item_template", true},
                                             {"pricefix_item_ib_price"},
                                             {"pricefix_item_canuse_bindib"}}};

SAttrGroupCfgCreator SAttrGroupCfg::m_Creator{"./settings/item/attrgroupcfg.txt",
                                              {{"attrgroup_id"},
                                               {"attrgroup_userstr", true},
                                               {"attrgroup_usericon", true},
                                               {"attrgroup_attr0"},
                                               {"attrgroup_attr1"},
                                               {"attrgroup_attr2"},
                                               {"attrgroup_attr3"},
                                               {"attrgroup_attr4"}}};

SSuitUpgradeCfgCreator SSuitUpgradeCfg::m_Creator{
    "./settings/item/suitupgradecfg.txt",
    {{"suitupgrade_partid"},        {"suitupgrade_maxlv"},         {"suitupgrade_canupgrade"},
     {"suitupgrade_attrid0"},       {"suitupgrade_attr0_param0"},  {"suitupgrade_attr0_param1"},
     {"suitupgrade_attr0_limitlv"}, {"suitupgrade_attrid1"},       {"suitupgrade_attr1_param0"},
     {"suitupgrade_attr1_param1"},  {"suitupgrade_attr1_limitlv"}, {"suitupgrade_attrid2"},
     {"suitupgrade_attr2_param0"},  {"suitupgrade_attr2_param1"},  {"suitupgrade_attr2_limitlv"},
     {"suitupgrade_attrid3"},       {"suitupgrade_attr3_param0"},  {"suitupgrade_attr3_param1"},
     {"suitupgrade_attr3_limitlv"}, {"suitupgrade_attrid4"},       {"suitupgrade_attr4_param0"},
     {"suitupgrade_attr4_param1"},  {"suitupgrade_attr4_limitlv"}}};

SFosterEquipCfgCreator SFosterEquipCfg::m_Creator{
    "./settings/item/fosterequipcfg.txt",
    {{"fosterequip_requirelv"},     {"fosterequip_lowrand0"},        {"fosterequip_highrand0"},
     {"fosterequip_successrand0"},  {"fosterequip_lowrand1"},        {"fosterequip_highrand1"},
     {"fosterequip_successrand1"},  {"fosterequip_lowrand2"},        {"fosterequip_highrand2"},
     {"fosterequip_successrand2"},  {"fosterequip_paramlimit"},      {"fosterequip_atkercost"},
     {"fosterequip_lifercost"},     {"fosterequip_defendercost"},    {"fosterequip_magicercost"},
     {"fosterequip_explodercost"},  {"fosterequip_exploddfdercost"}, {"fosterequip_recovercost"},
     {"fosterequip_protectorcost"}, {"fosterequip_speedercost"}}};

SPurchaseFosterCntCfgCreator SPurchaseFosterCntCfg::m_Creator{
    "./settings/item/purchasefostercntcfg.txt",
    {{"purchasefostercnt_curaddcnt"}, {"purchasefostercnt_ibcost"}, {"purchasefostercnt_cntlimit"}}};

SDecomposeEquipCfgCreator SDecomposeEquipCfg::m_Creator{
    "./settings/item/decomposeequipcfg.txt",
    {{"decomposeequip_limitlv"}, {"decomposeequip_limitcolor"}, {"decomposeequip_producecnt"}}};

bool SSuitUpgradeCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    m_ByPart.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        if (GetInt(row, kSuitUpgradeCanUpgrade) != 0) m_ByPart[GetInt(row, kSuitUpgradePartId)] = row;
    }
    return true;
}

int SFosterEquipCfg::GetRowIdxByLvReq(int level) const {
    int found = -1;
    for (int row = 0; row < GetRowNum(); ++row) {
        if (GetInt(row, kFosterRequireLv) <= level) found = row;
    }
    return found;
}

namespace {

STabRowQueryer RowOf(const STabConfigHelper* table, int row) {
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
