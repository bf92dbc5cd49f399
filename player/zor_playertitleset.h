// SPlayerTitleSet: the title table "./settings/player/title.txt" (registered as "PlayerTitle"), row =
// title id - 1, 129 columns: id, name, description, colour (the display slot 0..7), one value per
// appendable attribute 0..117, lifetime in seconds (-1 permanent), priority, display effect, the
// valid flag and three client columns. Built on the loading thread, then read-only for every world
// core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_playertitlesetcols.h"

class SPlayerTitleSet;
using SPlayerTitleSetCreator = STabTableCreator<SPlayerTitleSet, &kPlayerTitleCols>;

class SPlayerTitleSet : public STabConfigHelper {
public:
    static SPlayerTitleSetCreator m_Creator;

    SPlayerTitleSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Varify.
    bool Reload(const ILogicCfg* old) override;
    // Nothing to check beyond the tab load. Always true.
    bool Varify() { return true; }
    // The row of a title id (row id - 1); invalid for an id outside the table.
    STabRowQueryer SPlayerTitleQueryer(uint32_t id) const { return GetIdRow(id); }
    // The display slot of a title; -1 for an unknown title.
    int GetColor(uint32_t id) const { return SPlayerTitleQueryer(id).GetInt(kTitleColor); }
};

// The calling world core's current table; null off the world threads.
SPlayerTitleSet* SGetPlayerTitleSet();
