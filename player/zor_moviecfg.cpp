/*
 * Looks up movie columns by movie id and defines the movie and audio creators.
 */
#include "player/zor_moviecfg.h"

SMovieCreator SMovieCfg::m_Creator("./settings/other/movie.txt");
SAudioCfgCreator SAudioCfg::m_Creator("./settings/other/audiocfg.txt");

int SMovieCfg::GetMovieChgByProf(uint32_t movieId, uint32_t profession, uint32_t sex) const {
    if (profession > 4 || sex > 1) return 0;
    // Each profession has two neighbouring columns, sex 0 first: profession 2 with sex 1 reads
    // offset 5.
    return GetIntAttr(movieId, kMovieProfChgFirst + int(2 * profession + sex));
}

int SMovieCfg::GetIntAttr(uint32_t movieId, int column) const {
    const STabRowQueryer row = GetIdRow(movieId);
    return row.IsValid() ? row.GetInt(column) : 0;
}
