/*
 * Ties each power table to its settings file and gives the calling core's code short ways into the
 * current tables. The template and common tables copy what they load into plain fields, and their
 * own SetInt repeats the copy, so lookups need not go back to the cells. Free functions fetch the
 * current table and return an invalid row, a null pointer or -1 when there is none.
 */
#include "pet/zor_powercfg.h"

SPowerCommonCfgCreator SPowerCommonCfg::m_Creator("./settings/npc/powercommoncfg.ini");
SPowerTemplateCfgCreator SPowerTemplateCfg::m_Creator("./settings/npc/powertemplatecfg.txt");
SPowerNpcCfgCreator SPowerNpcCfg::m_Creator("./settings/npc/powernpccfg.txt");
SPowerModelCfgCreator SPowerModelCfg::m_Creator("./settings/npc/powermodel.txt");
SPowerShopCfgCreator SPowerShopCfg::m_Creator("./settings/npc/powershopcfg.txt");
SPowerGroupCfgCreator SPowerGroupCfg::m_Creator("./settings/npc/powergroupcfg.txt");

SPowerTemplateCfg::~SPowerTemplateCfg() = default;

bool SPowerTemplateCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // The copies are rebuilt only after the helper has loaded the cells. Pointers from Info lead
    // into this vector, so they must not be kept across a Reload.
    m_Info.assign(size_t(GetRowNum()), SPowerTemplateInfo{});
    for (int row = 0; row < GetRowNum(); ++row) ReadRow(row);
    return true;
}

void SPowerTemplateCfg::SetInt(int row, int col, int value) {
    STabConfigHelper::SetInt(row, col, value);
    if (row >= 0 && size_t(row) < m_Info.size()) ReadRow(row);
}

void SPowerTemplateCfg::ReadRow(int row) {
    SPowerTemplateInfo& info = m_Info[size_t(row)];
    info.swallowExp = GetInt(row, kPowerTplSwallowExp);
    info.functionFlag = uint32_t(GetInt(row, kPowerTplFunctionFlag));
    for (int32_t k = 0; k < kPowerTplGroupNum; ++k) info.groups[k] = GetInt(row, kPowerTplGroup0 + k);
    for (int32_t k = 0; k < kPowerTplAttrNum; ++k) {
        // Ids and values lie in pairs one stride apart: pair 2 is read from the first id column
        // plus twice the stride.
        info.attrId[k] = GetInt(row, kPowerTplAttrId0 + k * kPowerTplAttrStride);
        info.attrVal[k] = GetInt(row, kPowerTplAttrVal0 + k * kPowerTplAttrStride);
    }
}
SPowerNpcCfg::~SPowerNpcCfg() = default;
SPowerModelCfg::~SPowerModelCfg() = default;
SPowerShopCfg::~SPowerShopCfg() = default;
SPowerGroupCfg::~SPowerGroupCfg() = default;
SPowerCommonCfg::~SPowerCommonCfg() = default;

bool SPowerCommonCfg::Reload(const ILogicCfg* previous) {
    if (!SIniConfigHelper::Reload(previous)) return false;
    ReadValues();
    return true;
}

void SPowerCommonCfg::SetInt(int section, int key, int value) {
    // Setting through the base class alone would leave m_Values with the old number.
    SIniConfigHelper::SetInt(section, key, value);
    ReadValues();
}

void SPowerCommonCfg::ReadValues() {
    for (int s = 0; s < kPowerCommonSectionNum; ++s)
        for (int k = 0; k < kKeysMax; ++k) m_Values[s][k] = SIniConfigHelper::GetInt(s, k);
}
SPowerDropRule::~SPowerDropRule() = default;

uint32_t SPowerDropRule::RandomPower(int32_t roll, uint32_t paid, uint32_t first) const {
    const int min = paid != 0 ? kPowerDropIbMin : first != 0 ? kPowerDropFirstMin : kPowerDropMin;
    // The upper bound is the column right after the lower one and is exclusive: with ranges
    // 0..3000 and 3000..10000, roll 3000 takes the second row.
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

const SPowerTemplateInfo* SPowerTemplateInfoOf(uint32_t t) {
    // The temporary holds only the table pointer; the result points into the table itself.
    return SPowerTables{nullptr, SGetPowerTemplateCfg()}.Info(t);
}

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
    return SPowerTables{SGetPowerCommonCfg(), nullptr}.Common(section, key);
}
