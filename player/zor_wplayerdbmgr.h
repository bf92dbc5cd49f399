// SWPlayerDBMgr: the persistence facet of a world player: which of the saved parts are
// dirty and the three automatic-save rates the player set schedules. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

// The automatic-save rates, in the order the player set runs them each second.
enum SPlayerSaveRate : int { kSaveHighRate = 0, kSaveNormalRate = 1, kSaveLowRate = 2, kSaveRateNum = 3 };

class SWPlayerDBMgr : public SPlayerFacet {
public:
    // Marks a saved part (0..21) as changed.
    void SetDirtyFlag(int32_t part, int32_t on);
    bool IsDirty(int32_t part) const;
    // One automatic-save step of a rate.
    void SaveHirate() { ++m_Saves[kSaveHighRate]; }
    void SaveNormalrate() { ++m_Saves[kSaveNormalRate]; }
    void SaveLowrate() { ++m_Saves[kSaveLowRate]; }
    // How many steps of a rate ran; the player set's schedule is read from it.
    uint32_t GetSaveCount(SPlayerSaveRate rate) const { return m_Saves[rate]; }
    void ProcessDBRet(IProcResult*) {}
    void SetNextAutoSaveTime(uint32_t time) { m_NextAutoSave = time; }

private:
    uint32_t m_Dirty = 0;  // bit n: part n
    uint32_t m_Saves[kSaveRateNum] = {};
    uint32_t m_NextAutoSave = 0;
};
