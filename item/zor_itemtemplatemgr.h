// The item template tables: 36 template tables ("itemhorse" .. "ctadorn") and 16
// random-batch tables ("rand_itemstone" .. "rand_ctadorn") under "./settings/item/", their
// start-up registration, the manager that holds one world core's readers of them and maps
// a template id to its row, and the list of item templates whose movements are logged.
// Registration and the log list's building run on the main thread at start-up; a manager
// is used on its core's thread; the log list is read-only afterwards.
#pragma once

#include "config/zor_cfgfamily.h"
#include "item/zor_itemtemplateid.h"

class SItemTemplateCreator : public SFamilyCreator {};
class SItemRandomBatchSetCreator : public SFamilyCreator {};
// A random-batch table: the rolled attribute sets of one kind of equipment or of stones.
using SItemRandomBatchSet = STabConfigHelper;

constexpr int kItemLogListSize = 4096;
// Template slots: horses, equipment details 0..30 (slot detail + 1; detail 0 has no
// table), medicines, quests, materials, targets, stones.
constexpr int kItemTemplateSlots = 37;
// Random-batch slots: equipment details 0..30 (0..15 have none), then stones.
constexpr int kItemRandomBatchSlots = 32;

// Registers the template tables, then the random-batch tables, all in the second pass.
int SGlobalReqItemTemplates();

// One item template: its table's reader and row. A plain value; valid while the row is
// below the row count of the reader's current table, so it follows a reload.
struct SItemTemplate {
    bool IsValid() const;

    ILogicCfgReader* m_Reader = nullptr;  // the world list's, not owned
    int m_Row = 0;
};

class SItemTemplateMgr {
public:
    // Acquires the readers of the 52 tables and enters them in map.
    void RegSelf(SCfgReaderMap& map);
    // The template of id: genre 0 by detail 0..30 and particular (row particular - 1),
    // genres 1..6 by detail (row detail - 1); the empty template for anything else or a
    // row the table does not have.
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

// Clears the log list and reads "itemmedicine", "itemquest", "itemmaterial" and
// "itemtarget"; 0 when one of them has no reader, else 1. No template is logged, so the
// list stays empty.
int SGlobalBuildLogItem();
void SGlobalUnitBuildLogItem();
// Entry n of the log list (0..4095); null otherwise.
const SItemTemplateId* SGetTemplateIdByLogList(int n);
// The same entry, as the world statistics read it.
const SItemTemplateId* SGetItemLogNeedTemplate(int n);

// The calling world core's template of id, random-batch table of id's kind, and reload of
// the item scripts; the empty template, null or false off the world threads.
SItemTemplate SGetItemTemplate(const SItemTemplateId& id);
SItemRandomBatchSet* SGetItemRandomBatch(const SItemTemplateId& id);
bool SReloadWorldItemScripts();
