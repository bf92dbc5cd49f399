// SNpcPKRelationSet: the PK relation table "./settings/npc/pkrelation.txt" (registered as
// "NpcPKRelation"): for each PK mode 0..5 its ordered rules that decide the relation of two
// actors and whether an actor may switch to the mode. Built on the loading thread (with the
// rule index), then read-only for every world core.
#pragma once

#include <cstdint>

#include "actor/zor_npcpkrelationcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"

// npc_pk_peace 0, npc_pk_team 1, npc_pk_friendevil 2, npc_pk_whole 3, npc_pk_guard 4, npc_pk_monster 5.
using SNpcPKMode = int;
constexpr int kNpcPKModeNum = 6;
constexpr int kNpcPKMaxRules = 32;

class SNpcPKRelationSet;
using SNpcPKRelationCreator = STabTableCreator<SNpcPKRelationSet, &kNpcPKRelationCols>;

class SNpcPKRelationSet : public STabConfigHelper {
public:
    static SNpcPKRelationCreator m_Creator;

    SNpcPKRelationSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Construct; false only when the tab load fails.
    bool Reload(const ILogicCfg* old) override;
    // Lists the valid rows of each mode in file order, at most 32 each.
    void Construct();
    // 0 for a mode outside 0..5.
    int GetPKModeEntryNum(SNpcPKMode mode) const;
    // Binds q to the i-th rule of the mode; q untouched when there is none.
    void GetPKRelationContent(SNpcPKMode mode, int i, STabRowQueryer& q) const;
    // The relation of a pair whose condition bits are cond under the rules of mode: the first
    // applying rule's result, 1 when a rule's condition is negative or none applies.
    int GetRelation(SNpcPKMode mode, uint32_t cond) const;

private:
    int m_Count[kNpcPKModeNum] = {};
    int m_Rows[kNpcPKModeNum][kNpcPKMaxRules] = {};
};

class SNpcPKRelationEntryQueryer : public STabRowQueryer {
public:
    SNpcPKRelationEntryQueryer(SNpcPKMode mode, int i);
    SNpcPKRelationEntryQueryer(const SNpcPKRelationSet* set, SNpcPKMode mode, int i);
};

// The calling world core's current table; null off the world threads.
SNpcPKRelationSet* SGetPKRelationSet();
