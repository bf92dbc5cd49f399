/*
 * Reads the map template table by template id. Reload accepts a table only when loading and then
 * the row-count check in Varify succeed. A queryer resolves its id to a row once, in its
 * constructor, and its getters fall back to fixed defaults when no row was found.
 */
#include "map/zor_maptemplate.h"

#include "config/zor_cfgfile.h"
#include "config/zor_tabconfig.h"
#include "map/zor_mapcfgfamilies.h"

SMapTemplateSetCreator SMapTemplateSet::m_Creator("./settings/map/maptemplate.txt");

bool SMapTemplateSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

bool SMapTemplateSet::Varify() const {
    if (GetRowNum() <= int(kMapTemplateMax)) return true;
    SSetCfgLoadCause("./settings/map/maptemplate.txt has more rows than the 512 map template ids");
    return false;
}

SMapTemplateQueryer::SMapTemplateQueryer(uint32_t templateId) : m_Table(SGetMapTemplateSet()) {
    if (m_Table == nullptr || templateId == 0 || templateId > kMapTemplateMax) return;
    // Id 1 is row 0; an id past the last row leaves m_Row at -1, which IsValid reports.
    if (int64_t(templateId) <= m_Table->GetRowNum()) m_Row = int(templateId - 1);
}

const char* SMapTemplateQueryer::GetStr(int column) const {
    return IsValid() ? m_Table->GetStr(m_Row, column) : "";
}

int32_t SMapTemplateQueryer::GetInt(int column) const {
    if (!IsValid()) return 0;
    const int value = m_Table->GetInt(m_Row, column);
    // An undeclared column reads -1 through the helper; it carries no value.
    return column == 0 || value != -1 ? value : 0;
}

int32_t SMapTemplateQueryer::GetSignedInt(int column) const {
    return IsValid() ? m_Table->GetInt(m_Row, column) : -1;
}
