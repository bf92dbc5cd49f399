#include "player/zor_moviecfg.h"

STabTableCreator<SMovieCfg> SMovieCfg::m_Creator("./settings/other/movie.txt");
