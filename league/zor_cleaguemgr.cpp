#include "league/zor_cleaguemgr.h"

SCLeagueMgr::~SCLeagueMgr() = default;

SCLeagueObj* SCLeagueMgr::FindLeague(const char*) const {
    return nullptr;
}
