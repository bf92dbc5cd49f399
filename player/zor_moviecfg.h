// SMovieCfg: the movie table "./settings/other/movie.txt" (registered as "Movie"), row = movie id -
// 1: id, the movies that replace it per profession and sex, flags (2: no movie on an actor
// transfer), fade type, description, and the end position and view of the players of a scene
// movie. SAudioCfg: the audio table "./settings/other/audiocfg.txt" ("AudioCfg"), one name per
// row, loaded for the client's scripts and read by no server code. Built on the loading thread,
// then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_moviecfgcols.h"

// Movie flag: the movie is not played when an actor is moved to a place.
constexpr int kMovieFlagNoTransfer = 2;

class SMovieCfg;
using SMovieCreator = STabTableCreator<SMovieCfg, &kMovieCols>;

class SMovieCfg : public STabConfigHelper {
public:
    static SMovieCreator m_Creator;

    SMovieCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // Each query gives 0 for movie id 0 or an id past the last row.
    // The movie shown instead to a profession 0..4 and sex 0..1 (0 for others).
    int GetMovieChgByProf(uint32_t movieId, uint32_t profession, uint32_t sex) const;
    int GetFadeType(uint32_t movieId) const { return GetIntAttr(movieId, kMovieFadType); }
    int GetFlag(uint32_t movieId) const { return GetIntAttr(movieId, kMovieFlag); }
    // Any integer column of the movie's row.
    int GetIntAttr(uint32_t movieId, int column) const;
};

class SAudioCfg;
using SAudioCfgCreator = STabTableCreator<SAudioCfg, &kAudioCols>;

class SAudioCfg : public STabConfigHelper {
public:
    static SAudioCfgCreator m_Creator;

    SAudioCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current tables; null off the world threads.
SMovieCfg* SGetMovieCfg();
SAudioCfg* SGetAudioCfg();
