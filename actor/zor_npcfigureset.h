// SNpcFigureSet: the figure table "./settings/npc/npcfigures.txt" (registered as
// "NpcFigure"): per figure resource the body radius and height, movement distances and
// popup limits. Figure id N is data row N. Built on the loading thread (with its fix-up),
// then read-only for every world core.
#pragma once

#include "actor/zor_npcfiguresetcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"

class SNpcFigureSet;
using SNpcFigureSetCreator = STabTableCreator<SNpcFigureSet, &kNpcFigureCols>;

class SNpcFigureSet : public STabConfigHelper {
public:
    static SNpcFigureSetCreator m_Creator;

    SNpcFigureSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Build; false only when the tab load fails.
    bool Reload(const ILogicCfg* old) override;
    // Popup speed limits other than -1 become value / 20. Always true.
    bool Build();
    // The id (row + 1) of the first row whose resource equals name; 0 for null, empty or none.
    unsigned int GetFigureIDByName(const char* name) const;
};

class SNpcFigureQueryer : public STabRowQueryer {
public:
    explicit SNpcFigureQueryer(unsigned int figureId);
    SNpcFigureQueryer(const SNpcFigureSet* set, unsigned int figureId);
};

// The calling world core's current table; null off the world threads.
SNpcFigureSet* SGetNpcFigureSet();
