/*
 * Loads the figure table, rescales its popup speed limits after each load, and finds rows by
 * resource name or by figure id.
 */
#include "actor/zor_npcfigureset.h"

#include <cstring>

SNpcFigureSetCreator SNpcFigureSet::m_Creator("./settings/npc/npcfigures.txt");

namespace {
constexpr int kPopupSpeedDiv = 20;
}  // namespace

bool SNpcFigureSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Build();
}

bool SNpcFigureSet::Build() {
    for (int r = 0; r < GetRowNum(); ++r) {
        const int v = GetInt(r, kNpcFigurePopupSpeedLimit);
        // -1 is a marker and must survive: dividing it would give 0. A limit of 90 becomes 4.
        if (v != -1) SetInt(r, kNpcFigurePopupSpeedLimit, v / kPopupSpeedDiv);
    }
    return true;
}

unsigned int SNpcFigureSet::GetFigureIDByName(const char* name) const {
    if (name == nullptr || name[0] == '\0') return 0;
    for (int r = 0; r < GetRowNum(); ++r) {
        if (strcmp(GetStr(r, kNpcFigureRes), name) == 0) return unsigned(r + 1);
    }
    return 0;
}

SNpcFigureQueryer::SNpcFigureQueryer(unsigned int figureId)
    : SNpcFigureQueryer(SGetNpcFigureSet(), figureId) {}

SNpcFigureQueryer::SNpcFigureQueryer(const SNpcFigureSet* set, unsigned int figureId) {
    // Id 0, which GetFigureIDByName returns for an unknown name, selects no row.
    if (set != nullptr && figureId != 0) set->GetRowQueryer(*this, int(figureId - 1));
}
