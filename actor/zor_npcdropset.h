// SNpcDropSet: the NPC drop table "./settings/npc/npcdrop.txt" (registered as "NpcDrop"):
// money and item drop settings by drop id (drop id N is data row N). Loaded, reloaded and
// offered for lookup; built on the loading thread, then read-only for every world core.
#pragma once

#include "actor/zor_npcdropsetcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemtemplateid.h"

class SNpcDropSet;
using SNpcDropSetCreator = STabTableCreator<SNpcDropSet, &kNpcDropCols>;

class SNpcDropSet : public STabConfigHelper {
public:
    static SNpcDropSetCreator m_Creator;

    SNpcDropSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    bool Reload(const ILogicCfg* old) override;
    // Nothing to fix; reports success.
    bool Varify() { return true; }
};

class SNpcDropQueryer : public STabRowQueryer {
public:
    explicit SNpcDropQueryer(unsigned int dropId);
    SNpcDropQueryer(const SNpcDropSet* set, unsigned int dropId);

    // Item 0..5: parses its id cell and returns its count cells; false (outputs untouched)
    // for an item outside 0..5 or an empty or malformed id.
    bool GetDropItemAttr(int item, SItemTemplateId& id, int& countMin, int& countMax) const;
    // Item 0..3 of group 0..2, likewise.
    bool GetDropItemAttr(int group, int item, SItemTemplateId& id, int& countMin, int& countMax) const;

private:
    // The item whose id, count min and count max sit in those columns.
    bool ReadItem(int idCol, int minCol, int maxCol, SItemTemplateId& id, int& countMin, int& countMax) const;
};

// The calling world core's current table; null off the world threads.
SNpcDropSet* SGetNpcDropSet();
