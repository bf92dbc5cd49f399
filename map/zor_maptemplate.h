// SMapTemplateSet: the map template table "./settings/map/maptemplate.txt" (registered as
// "MapTemplate"), 200 declared columns, template n on data row n; a table of more than 512
// rows is refused at load. SMapTemplateQueryer reads a row of the calling core's template
// table; a column the file lacks reads 0 through it.
// The table is built on the loading thread, then read-only; a reader is used within one call
// on a runner thread and not kept.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "map/zor_maptemplatecols.h"
#include "runtime/zor_logicvector.h"

// Template ids run from 1 to 512; id n is the n-th data row.
constexpr uint32_t kMapTemplateMax = 512;

class SMapTemplateSet;
using SMapTemplateSetCreator = STabTableCreator<SMapTemplateSet, &kMapTemplateColList>;

class SMapTemplateSet : public STabConfigHelper {
public:
    static SMapTemplateSetCreator m_Creator;

    SMapTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    // False for more rows than template ids.
    bool Varify() const;
};

// The calling core's current table, null off the runner threads.
SMapTemplateSet* SGetMapTemplateSet();

class SMapTemplateQueryer {
public:
    // No row for id 0, an id above 512 or past the table.
    explicit SMapTemplateQueryer(uint32_t templateId);
    bool IsValid() const { return m_Row >= 0; }
    // The integer of a column (0 the id); 0 for a template that does not exist.
    int32_t GetInt(int column) const;
    // The integer of a column whose -1 is a value of its own (a limit, a mask, a sex): -1 also
    // for a template that does not exist, a column the file lacks or an empty cell.
    int32_t GetSignedInt(int column) const;
    // The text of a column; empty for a template that does not exist.
    const char* GetStr(int column) const;

private:
    const STabConfigHelper* m_Table = nullptr;
    int m_Row = -1;
};
