// SPlayerSet: the world's player module (client family 22, center id 3, database id 1).
// It runs the message loop of the world's players and otherwise keeps the defaults of its interface.
// World core thread only.
#pragma once

#include <vector>

#include "server/zor_efstat.h"
#include "server/zor_logicmodule.h"

class SPlayer;

class SPlayerSet : public IWorldLogicModule {
public:
    ~SPlayerSet() override;

    // The players of this world, by pool slot; the set does not own them.
    void AddPlayer(SPlayer* player);
    void RemovePlayer(SPlayer* player);
    // The message loop of every player of this world.
    void MsgRoutine();
    uint32_t GetPlayerNum() const { return static_cast<uint32_t>(m_Players.size()); }
    // How long one client message of a family took (when center shared slot 6752 is on).
    void ProcClientMsgSample(int32_t family, int32_t slot, int32_t milliseconds) {
        m_Samples.PushData(family, slot, milliseconds);
    }

private:
    std::vector<SPlayer*> m_Players;
    SEfSampleHelper m_Samples;
};

// The calling world core's module; null off the world threads.
SPlayerSet* SGetPlayerSet();
