// SWorldUpdateMgr: the world's half of the live update: on the center's "SWorldDoUpdate"
// the world takes the reloaded tables, runs the command in its Lua state and answers
// "SNotiWorldUpDone", retrying once a second until the answer could be sent. The world
// script's root function SWorldDoUpdate is SWorldDoUpdate below. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldUpdateMgr : public IWorldLogicModule {
public:
    ~SWorldUpdateMgr() override;

    bool Init() override;
    void DoUpdate(const char* command);
    // Sends the pending answer, if any; once a second from the scheduler.
    void UpdateRoutine();

    int32_t IsNotifyPending() const { return m_NotifyPending; }

private:
    void Notify();

    int32_t m_NotifyPending = 0;
};

// The calling world core's module; null off the world threads.
SWorldUpdateMgr* SGetWorldUpdateMgr();
// The world script's SWorldDoUpdate: the calling world's live update with the given text.
void SWorldDoUpdate(const char* command);
