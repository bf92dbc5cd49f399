#include "pet/zor_powercfg.h"

SPowerCommonCfgCreator SPowerCommonCfg::m_Creator("./settings/npc/powercommoncfg.ini");
STabTableCreator<SPowerTemplateCfg, &kPowerTemplateCols> SPowerTemplateCfg::m_Creator(
    "./settings/npc/powertemplatecfg.txt");
STabTableCreator<SPowerNpcCfg, &kPowerNpcCols> SPowerNpcCfg::m_Creator("./settings/npc/powernpccfg.txt");
STabTableCreator<SPowerModelCfg, &kPowerModelCols> SPowerModelCfg::m_Creator("./settings/npc/powermodel.txt");
STabTableCreator<SPowerShopCfg, &kPowerShopCols> SPowerShopCfg::m_Creator("./settings/npc/powershopcfg.txt");
STabTableCreator<SPowerGroupCfg, &kPowerGroupCols> SPowerGroupCfg::m_Creator(
    "./settings/npc/powergroupcfg.txt");

SPowerTemplateCfg::~SPowerTemplateCfg() = default;
SPowerNpcCfg::~SPowerNpcCfg() = default;
SPowerModelCfg::~SPowerModelCfg() = default;
SPowerShopCfg::~SPowerShopCfg() = default;
SPowerGroupCfg::~SPowerGroupCfg() = default;
SPowerCommonCfg::~SPowerCommonCfg() = default;
SPowerDropRule::~SPowerDropRule() = default;

uint32_t SPowerDropRule::RandomPower(int32_t roll, uint32_t paid, uint32_t first) const {
    const int min = paid != 0 ? kPowerDropIbMin : first != 0 ? kPowerDropFirstMin : kPowerDropMin;
    for (int row = 0; row < GetRowNum(); ++row) {
        if (GetInt(row, min) <= roll && roll < GetInt(row, min + 1))
            return uint32_t(GetInt(row, kPowerDropPowerId));
    }
    return 0;
}

namespace {

template <class T>
STabRowQueryer RowOf(T* table, int32_t row) {
    STabRowQueryer q;
    if (table != nullptr) table->GetRowQueryer(q, row);
    return q;
}

}  // namespace

STabRowQueryer SPowerTemplateQueryer(int32_t row) {
    return RowOf(SGetPowerTemplateCfg(), row);
}
STabRowQueryer SPowerNpcCfgQueryer(int32_t row) {
    return RowOf(SGetPowerNpcCfg(), row);
}
STabRowQueryer SPowerModelCfgQueryer(int32_t row) {
    return RowOf(SGetPowerModelCfg(), row);
}
STabRowQueryer SPowerShopCfgQueryer(int32_t row) {
    return RowOf(SGetPowerShopCfg(), row);
}

int32_t SPowerCommon(int32_t section, int32_t key) {
    const SPowerCommonCfg* cfg = SGetPowerCommonCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}
