// SPlayerHouse: the house of a world player, read with GetRoleHouse when the player enters a
// world; the house's own record belongs to the houses. Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

class IProcResult;

class SPlayerHouse {
public:
    void Init(int32_t playerIndex) { m_PlayerIndex = playerIndex; }
    void Unit() { m_PlayerIndex = -1; }
    // Queues GetRoleHouse with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure.
    bool OnLoadRet(IProcResult* result);

private:
    int32_t m_PlayerIndex = -1;
};
