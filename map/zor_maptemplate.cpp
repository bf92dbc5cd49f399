#include "map/zor_maptemplate.h"

#include "config/zor_tabconfig.h"
#include "map/zor_mapcfgfamilies.h"
#include "map/zor_maptables.h"

SMapTemplateQueryer::SMapTemplateQueryer(uint32_t templateId) : m_Table(SGetMapTemplateSet()) {
    if (m_Table == nullptr || templateId == 0) return;
    for (int row = 0; row < m_Table->GetRowNum(); ++row) {
        if (uint32_t(m_Table->GetInt(row, 0)) == templateId) {
            m_Row = row;
            return;
        }
    }
}

int32_t SMapTemplateQueryer::GetInt(int column) const {
    if (!IsValid()) return 0;
    const int value = m_Table->GetInt(m_Row, column);
    // An undeclared column reads -1 through the helper; it carries no value.
    return column == 0 || value != -1 ? value : 0;
}

SMapReviveCfg::SMapReviveCfg(uint32_t templateId) : m_Table(SGetMapReviveCfg(templateId)) {}

int32_t SMapReviveCfg::GetRowNum() const {
    return m_Table != nullptr ? m_Table->GetRowNum() : 0;
}

bool SMapReviveCfg::GetPos(int32_t reviveId, SLogicVectorBase& pos) const {
    if (m_Table == nullptr || reviveId < 1 || reviveId > GetRowNum()) return false;
    const int row = reviveId - 1;
    const int32_t x = m_Table->GetInt(row, 1), y = m_Table->GetInt(row, 2), z = m_Table->GetInt(row, 3);
    if (x < 0 || y < 0 || z < 0) return false;
    pos = SLogicVectorBase{x, y, z};
    return true;
}
