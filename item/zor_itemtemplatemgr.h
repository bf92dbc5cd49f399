// The item template tables: 36 template tables ("itemhorse" .. "ctadorn") and 16
// random-batch tables ("rand_itemstone" .. "rand_ctadorn") under "./settings/item/", their
// start-up registration, the manager that holds one world core's readers of them, and the
// list of item templates whose movements are logged.
// Registration and the log list's building run on the main thread at start-up; a manager
// is used on its core's thread; the log list is read-only afterwards.
#pragma once

#include <string>
#include <vector>

#include "config/zor_cfgfamily.h"
#include "item/zor_itemtemplateid.h"

class SItemTemplateCreator : public SFamilyCreator {};
class SItemRandomBatchSetCreator : public SFamilyCreator {};

constexpr int kItemLogListSize = 4096;

// Registers the template tables, then the random-batch tables, all in the second pass.
int SGlobalReqItemTemplates();

class SItemTemplateMgr {
public:
    // Acquires the readers of the 52 tables and enters them in map.
    void RegSelf(SCfgReaderMap& map);
    // Whether the calling core has a script environment; nothing is reloaded.
    bool ReloadItemExtraScripts() const;

private:
    std::vector<ILogicCfgReader*> m_Readers;  // copies of the map's pointers, not owned
};

// Clears the log list and reads "itemmedicine", "itemquest", "itemmaterial" and
// "itemtarget"; 0 when one of them has no reader, else 1. No template is logged, so the
// list stays empty.
int SGlobalBuildLogItem();
void SGlobalUnitBuildLogItem();
// Entry n of the log list (0..4095); null otherwise.
const SItemTemplateId* SGetTemplateIdByLogList(int n);
