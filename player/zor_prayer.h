// SPrayer: prayer and offline experience of a world player. It keeps its saved record
// "PrayData" as loaded and gives it back unchanged, and holds the offline pray item of the
// base record. Called on the player's world core thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SPrayer : public SRoleRecordKeeper {
public:
    static constexpr int32_t kSaveSize = 4096;

    void Init(int32_t playerIndex) {
        SRoleRecordKeeper::Init(playerIndex);
        m_OfflinePrayItem = 0;
    }
    // The facet's once-a-second step of the player pass.
    void Active() {}
    void ResetOfflinePrayItem(int32_t item) { m_OfflinePrayItem = item; }
    // The pray item chosen for offline prayer, written back with the base record.
    int32_t GetSelPrayItem() const { return m_OfflinePrayItem; }

private:
    int32_t m_OfflinePrayItem = 0;
};
