#include "player/zor_moviecfg.h"

#include <string>

SMovieCreator SMovieCfg::m_Creator;
SAudioCreator SAudioCfg::m_Creator;

SMovieCreator::SMovieCreator() : STabConfigCreator("./settings/other/movie.txt") {
    DecColInt("movie_cfg_id");
    for (int i = 0; i < 10; ++i) DecColInt(("movie_prof_chg_" + std::to_string(i)).c_str());
    DecColInt("movie_cfg_flag");
    DecColInt("movie_cfg_fadtype");
    DecColStr("movie_cfg_desc", 0);
    for (const char* name : {"movie_cfg_playchgpos", "movie_cfg_endmainrole_x", "movie_cfg_endmainrole_y",
                             "movie_cfg_endmainrole_z", "movie_cfg_endmainrol", "movie_cfg_endmainpitch",
                             "movie_cfg_endmainyaw", "movie_cfg_spawn_exchage_id", "movie_cfg_webnouse"})
        DecColInt(name);
}

ILogicCfg* SMovieCreator::Create() {
    return new SMovieCfg(GetPath().c_str(), &GetDecleration());
}

int SMovieCfg::GetMovieChgByProf(uint32_t movieId, uint32_t profession, uint32_t sex) const {
    if (profession > 4 || sex > 1) return 0;
    return GetIntAttr(movieId, kMovieProfChgFirst + int(2 * profession + sex));
}

int SMovieCfg::GetIntAttr(uint32_t movieId, int column) const {
    const STabRowQueryer row = GetIdRow(movieId);
    return row.IsValid() ? row.GetInt(column) : 0;
}

SAudioCreator::SAudioCreator() : STabConfigCreator("./settings/other/audiocfg.txt") {
    DecColStr("audio_name", 0);
}

ILogicCfg* SAudioCreator::Create() {
    return new SAudioCfg(GetPath().c_str(), &GetDecleration());
}
