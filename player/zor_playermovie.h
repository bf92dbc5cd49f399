// SPlayerMovie: the in-game movie on a world player's client: starting one closes the server window
// and holds the player's showing and moving (actions 0 and 2) until it stops. A facet of the player
// record held by value. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerMovie : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Playing = 0;
        m_StopRequested = 0;
    }
    // Nothing starts on a released record.
    void Unit() {
        SPlayerFacet::Unit();
        m_Playing = 1;
        m_StopRequested = 0;
    }
    bool IsPlaying() const { return m_Playing != 0; }
    bool IsStopRequested() const { return m_StopRequested != 0; }
    // Starts a movie: false while one plays, and for movie 0 (which asks to stop the current one).
    bool Play(uint32_t movieId);
    // The player's request to stop: once per movie.
    void ReqStopMovie();
    void Stop();

private:
    uint32_t m_Playing = 0;
    uint32_t m_StopRequested = 0;
};
