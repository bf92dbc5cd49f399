// The item template tables: 36 template tables ("itemhorse" .. "ctadorn", one class of 145
// columns) and 16 random-batch tables ("rand_itemstone" .. "rand_ctadorn", 18 columns) under
// "./settings/item/", their start-up registration, the manager that holds one world core's
// readers of them and maps a template id to its row, and the list of item templates whose
// movements are logged, which gives each logged template of the genres 1..4 a small index.
// Registration and the log list's building run on the main thread at start-up; a manager
// is used on its core's thread; the log list is read-only afterwards.
#pragma once

#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgreadermap.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemtemplateid.h"
#include "item/zor_itemtemplatemgrcols.h"

// One template table; the tab table's loading as it stands.
class SItemTemplateCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};

class SItemTemplateCfg;
using SItemTemplateCreator = STabTableCreator<SItemTemplateCfg, &kItemTemplateCols>;

// One random-batch table: the rolled attribute sets of one kind of equipment or of stones.
class SItemRandomBatchSet : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};

class SItemRandomBatchSet;
using SItemRandomBatchSetCreator = STabTableCreator<SItemRandomBatchSet, &kItemRandomBatchCols>;

constexpr int kItemLogListSize = 4096;
// Template slots: horses, equipment details 0..30 (slot detail + 1; detail 0 has no
// table), medicines, quests, materials, targets, stones.
constexpr int kItemTemplateSlots = 37;
// Random-batch slots: equipment details 0..30 (0..15 have none), then stones.
constexpr int kItemRandomBatchSlots = 32;
constexpr int kItemTemplateTables = 36;
constexpr int kItemRandomBatchTables = 16;

// Registers the 36 template tables, then the 16 random-batch tables, in the second pass; 0
// at the first refused registration.
int SGlobalReqItemTemplates();
// A maintenance operation for table authors: writes the empty files (the column name rows) of
// fifteen template tables under ./settings/item/ of the current directory; the last table's
// result. The running server does not call it.
int SGenItemTemplateCfgs();

// One item template: its table's reader and row, and the log indexes of its genre's table
// (null for the genres without a log index). A plain value; valid while the row is below
// the row count of the reader's current table, so it follows a reload.
struct SItemTemplate {
    bool IsValid() const { return Table() != nullptr; }
    // The reader's current table when the row lies in it, else null.
    const STabConfigHelper* Table() const;
    // Column col of the row; -1 or "" for an invalid template or a column of the other type.
    int GetInt(int col) const;
    const char* GetStr(int col) const;
    // The row's index in the log list, or -1.
    int GetLogItemIdx() const;

    int m_Row = 0;
    ILogicCfgReader* m_Reader = nullptr;         // the world list's, not owned
    const std::vector<int>* m_LogIdx = nullptr;  // the process-wide array of the genre
};

class SItemTemplateMgr {
public:
    // Clears the slots, then acquires the readers of the 36 template tables (horses first,
    // then the slots in order) and of the random-batch tables (stones first), storing each
    // in its slot and in map; false at the first table that has no reader.
    bool RegSelf(SCfgReaderMap& map);
    // The template of id: genre 0 by detail 0..30 (compared unsigned) and particular (row
    // particular - 1), genres 1..6 by detail (row detail - 1); the empty template for
    // anything else or a row the table does not have.
    SItemTemplate GetTemplate(const SItemTemplateId& id) const;
    // The current random-batch table of id's kind: genre 0 by detail, genre 6 the stones';
    // null for other genres, details without one or without a reader.
    SItemRandomBatchSet* GetRandomBatch(const SItemTemplateId& id) const;
    // Whether the calling core has a script environment; nothing is reloaded.
    bool ReloadItemExtraScripts() const;

private:
    ILogicCfgReader* m_Templates[kItemTemplateSlots] = {};  // copies of the map's pointers
    ILogicCfgReader* m_Batches[kItemRandomBatchSlots] = {};
};

// Clears the log list and builds the log indexes of "itemmedicine", "itemquest",
// "itemmaterial" and "itemtarget" in that order against the threshold "item_log_lv_min" of
// "ItemCfg"; 0 when one of the four has no reader, else 1.
int SGlobalBuildLogItem();
// The log indexes of one table's rows (SGlobalBuildLogItem's step): a row whose log level
// reaches threshold gets the next free entry of the list while one is left, others -1; an
// empty vector for a table without rows.
std::vector<int> SBuildCfgLogItem(const STabConfigHelper* table, int threshold);
void SGlobalUnitBuildLogItem();
// Entry n of the log list (0..4095, all zero past the filled ones); null otherwise.
const SItemTemplateId* SGetTemplateIdByLogList(unsigned int n);
// The same entry, as the world statistics read it.
const SItemTemplateId* SGetItemLogNeedTemplate(unsigned int n);

// The calling world core's template of id, random-batch table of id's kind, and reload of
// the item scripts; the empty template, null or false off the world threads.
SItemTemplate SGetItemTemplate(const SItemTemplateId& id);
SItemRandomBatchSet* SGetItemRandomBatch(const SItemTemplateId& id);
bool SReloadWorldItemScripts();
