// SPlayerFight: the duel invitation of a world player, a facet of its player record held by value. A
// player invites another of the same world and map template by id or role name; the invited one accepts
// or refuses; an acceptance asks the center to take both to a duel map. Each side remembers whom the
// invitation joins it to, so only the invited player's reply counts. Refusals are fight messages
// (SWorldSendFightMsg). An invitation lapses after 60 seconds. Nothing of it is saved. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

// The fight message codes (their string ids: SStringRes::FightStringID).
enum SFightStringResIdx : int32_t {
    fight_msg_none = 0,
    fight_msg_invalid = 1,
    fight_msg_too_fast = 2,
    fight_msg_self_level = 3,
    fight_msg_target_level = 4,
    fight_msg_no_target = 5,
    fight_msg_self_inviting = 6,
    fight_msg_self_invited = 7,
    fight_msg_target_inviting = 8,
    fight_msg_target_invited = 9,
    fight_msg_refused = 10,
};

// A fight message to a valid player: the code's string with the parameter (chat domain 15).
void SWorldSendFightMsg(int32_t playerIndex, int32_t code, uint32_t param);

class SPlayerFight : public SPlayerFacet {
public:
    enum : uint32_t { kStateNone = 0, kStateInviting = 1, kStateInvited = 2 };
    static constexpr uint32_t kReqIntervalMs = 200;
    static constexpr uint32_t kInviteLifeSec = 60;

    void Init(int32_t playerIndex);
    // The once-a-second step of the player pass: a lapsed invitation is cleared.
    void Active();

    // ---- the script methods
    void ReqFight(uint32_t targetPlayerId);
    void ReqFightByName(const char* name);
    // The invited player's answer to the inviter of that name.
    void ReplyInvite(const char* inviterName, uint32_t accept);
    void ClearInviteState();

    uint32_t GetInviteState() const { return m_State; }
    uint32_t GetInviteTime() const { return m_Time; }
    uint32_t GetPartner() const { return m_Partner; }

private:
    SPlayer* Player() const;
    // Both checks give a fight message code, 0 when the duel may go on.
    int32_t ChkCanInvite(SPlayer& self, SPlayer& target) const;
    int32_t ChkCanFight(SPlayer* self, SPlayer* inviter) const;
    // Asks the center for the duel map of the two players.
    static void BeginFight(const SPlayer* self, const SPlayer* inviter);
    // Levels and maps of both players (codes 3, 4, 5).
    static int32_t ChkPair(SPlayer& self, SPlayer& other);
    // The request steps after the target's id or name was given.
    void Invite(SPlayer* self, SPlayer* target);
    void Set(uint32_t state, uint32_t partner);

    uint32_t m_State = kStateNone;
    uint32_t m_Time = 0;     // Unix seconds the state was set, 0 with state 0
    uint32_t m_LastReq = 0;  // interval clock (ms) of the last accepted request
    uint32_t m_Partner = 0;  // the player id at the other end of the invitation
};
