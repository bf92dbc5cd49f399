// SWPlayerSignuper: the activity signup of a world player, a facet of its player record held by
// value. It sends the player's signup and quit requests to the center's signup modules as script
// calls, keeps the activity the player is signed up for (mirrored in the player's shared slot 9
// and synced attribute 4), puts the activity's signup status on the body and tells the client
// ("Sigup"). The center's answers reach it through the world module "WSignupMgr". Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

class SWPlayerSignuper : public SPlayerFacet {
public:
    // Player string indexes of the refusals: signing up forbidden now; cannot join or already
    // signed up; a request pending or not sent.
    static constexpr int32_t kMsgForbidden = 28;
    static constexpr int32_t kMsgCannotJoin = 29;
    static constexpr int32_t kMsgPending = 30;
    static constexpr int32_t kCenterCallRoom = 10240;

    void Init(int32_t playerIndex);
    void Unit();

    // A signup for the activity on this server's center (Remote: the cross-server one); 1 when
    // sent. The world signs the player up at once and waits for the center's answer.
    int32_t ReqSignup(uint32_t activity, uint32_t param1, uint32_t param2, int32_t replace);
    int32_t ReqRemoteSignup(uint32_t activity, uint32_t param1, uint32_t param2, int32_t replace);
    // A quit request; 1 when sent. The signup stays until the center answers.
    int32_t ReqQuit();
    int32_t ReqRemoteQuit();
    int32_t IsSignuping() const { return m_Activity != 0 ? 1 : 0; }
    uint32_t GetCurSignuping() const { return m_Activity; }
    void SetJoinActivity(int32_t flag) { m_MaySignup = uint32_t(flag); }
    int32_t CanOpSignup() const { return m_MaySignup != 0 ? 1 : 0; }
    // Forwards to the team agent's task receipt; 1.
    int32_t ReqTeamSignup(uint32_t task, uint32_t param1, uint32_t param2);
    // Entering a game-instance map: the center takes the player out of its queue.
    void PassiveQuit();

    // The center's answers.
    void SignupResult(uint32_t activity);
    void QuitResult(uint32_t ok, int32_t reason);
    // The signup changes to activity: the old activity's status off, the new one's on, "Sigup"
    // to the client; nothing when it is the current one.
    void ChgSignup(uint32_t activity, int32_t reason);

    uint32_t IsPending() const { return m_Pending; }

private:
    SPlayer* Player() const;
    int32_t Signup(const char* call, uint32_t activity, uint32_t param1, uint32_t param2, int32_t replace);
    int32_t Quit(const char* call);
    // Mirrors the activity in the shared slot and the synced attribute.
    void Mirror(SPlayer* player, uint32_t activity) const;

    uint32_t m_Pending = 0;   // 1 from a sent request to the center's answer
    uint32_t m_Activity = 0;  // the activity (task id) signed up for, 0 for none
    uint32_t m_MaySignup = 1;
};
