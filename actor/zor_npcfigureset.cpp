#include "actor/zor_npcfigureset.h"

#include <cstring>

#include "actor/zor_npccoldec.h"

SNpcFigureSetCreator SNpcFigureSet::m_Creator;

namespace {
constexpr int kPopupSpeedDiv = 20;
}  // namespace

SNpcFigureSetCreator::SNpcFigureSetCreator() : STabConfigCreator("./settings/npc/npcfigures.txt") {
    DecColInt("npc_figure_id");
    DecColStr("npc_figure_res", 128);
    DecColInt("npc_figure_flag");
    DecColInt("npc_figure_r");
    DecColInt("npc_figure_h");
    for (const char* name : {"npc_figure_hurt_ef", "npc_figure_death_res", "npc_figure_pick_ef",
                             "npc_figure_death_ef", "npc_figure_revive_ef"}) {
        DecColStr(name, 64);
    }
    for (const char* name :
         {"npc_figure_run_distance", "npc_figure_walk_distance", "npc_figure_runback_distance",
          "npc_figure_walkback_distance", "npc_figure_popup_p", "npc_figure_popup_speed_limit",
          "npc_figure_popup_times_limit"}) {
        DecColInt(name);
    }
}

ILogicCfg* SNpcFigureSetCreator::Create() {
    return new SNpcFigureSet(GetPath().c_str(), &GetDecleration());
}

bool SNpcFigureSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    return Build();
}

bool SNpcFigureSet::Build() {
    for (int r = 0; r < GetRowNum(); ++r) {
        const int v = GetInt(r, kNpcFigurePopupSpeedLimit);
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
    if (set != nullptr && figureId != 0) set->GetRowQueryer(*this, int(figureId - 1));
}
