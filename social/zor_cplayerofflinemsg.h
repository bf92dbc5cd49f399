// SCPlayerOfflineMsg: the stored-command facet of a center player, a plain member of its record.
// Once the player's center data is ready it reads the commands stored for the role (a status a
// break-up left for an absent partner, a game-master command) and runs each once in the center's
// script environment, in the order stored. It keeps its owner only. Center core thread only.
#pragma once

#include <cstdint>

class IProcResult;
class SCPlayer;

class SCPlayerOfflineMsg {
public:
    bool Init(SCPlayer* owner) {
        m_Owner = owner;
        return true;
    }
    void Unit() {}
    void ProcessDbRet(IProcResult*) {}
    // GetGMCmd of the role with the player's context; true when queued.
    bool Load(uint8_t* ctx, uint32_t length);
    void OnLoad(IProcResult* result);

private:
    SCPlayer* m_Owner = nullptr;
};
