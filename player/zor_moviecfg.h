// SMovieCfg: the "Movie" table, "./settings/other/movie.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMovieCfg : public STabConfigHelper {
public:
    static STabTableCreator<SMovieCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
