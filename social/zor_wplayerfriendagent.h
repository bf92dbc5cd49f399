// SWPlayerFriendAgent: the friends of a world player, a facet of its player record held by
// value. The list lives on the center: the agent checks and rate-limits the player's friend
// requests and sends them to the center ("CFrdMgr:..."), shows the center's notices to the client,
// and mirrors the one friend state the world needs, the engaged or married partner's name. It
// copies the center's friend count into task value 71 and writes the friend limit for the center.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "social/zor_friendproto.h"

class SWPlayerFriendAgent : public SPlayerFacet {
public:
    // The task value that holds the friend count.
    static constexpr uint32_t kTaskFriendCnt = 71;
    static constexpr int32_t kMaxFriendLimit = 150;
    static constexpr uint32_t kOpIntervalMs = 1000;

    void Init(int32_t playerIndex);
    void Unit();

    void OnFriendCntChg(int32_t count);
    int32_t GetFriendCnt() const;
    void ModFriendsLimit(int32_t delta);
    bool HasUnmarriagedCouple() const { return m_CoupleName[0] != '\0' && m_Married == 0; }
    const char* GetCoupleName() const { return m_CoupleName; }
    uint32_t IsMarried() const { return m_Married; }
    // The couple mirror as the center's friend entries give it.
    void SetCouple(const char* name, uint32_t married);
    void SetMarried(uint32_t married) { m_Married = married; }
    void EnableSumAct(int32_t summoner, int32_t enable);
    // True, and the time taken, when more than a second passed since the last request let through.
    bool ChkOpTime();

    // ---- the player's requests
    void ReqAddFrd(const char* name, uint32_t group, uint32_t notify = 1);
    void ReplyReqAddFrd(uint32_t accept, const char* name, uint32_t group, uint32_t notify = 1);
    void ReqRmvFrd(const char* name);
    void ReqAddContacter(const char* name);
    void ReqCrtGrp(const char* name);
    void ReqRenGrp(uint32_t group, const char* name);
    void ReqDelGrp(uint32_t group);
    void ReqSetFeel(const char* text);
    void RspSetPreventUnFam(uint32_t flag);
    void BroadcastFrdMsg(const char* text, uint32_t onlineOnly, uint32_t includeCouple);
    void AddIntimity(const char* name, int32_t amount);
    void ReqImtAction(const char* name, uint32_t notify = 1);
    void ReplyReqImtAction(uint32_t accept, const char* name, uint32_t proposerId, uint32_t notify = 1);
    void ReqAddAppendRelation(const char* name, uint32_t kind);
    void ReqRmvAppendRelation(const char* name, uint32_t kind);
    void ReqSummon(const char* name, uint32_t notify = 1);
    void ReplyReqSummon(uint32_t accept, const char* name, uint32_t summonerId, uint32_t notify = 1);
    // 0 when the player may summon, else the friend code.
    int32_t CanSummon() const;
    // True when the player's body may be moved to a summoner.
    bool CanTrans() const;
    void SendCancelSummon(uint32_t summonerId, uint32_t targetId, uint32_t reason);

    // ---- the center's notices, to the client
    void OnReqAddFrd(const char* name);
    void OnReqImtAction(const char* name, uint32_t proposerId);
    void OnReqSummon(const char* name, uint32_t summonerId);
    void CrtGrp(uint32_t group, const char* name);
    void RenGrp(uint32_t group, const char* name);
    void ChgGrp(const char* name, uint32_t group);
    void DelGrp(uint32_t group);
    void RmvFrd(const char* name);
    void SetPreventSuc(uint32_t flag);
    // "CC" with the body's actor id and the name, to the own client or (broadcast) around the body.
    void OnChgNpcCoupleName(const char* name, int32_t broadcast);

private:
    // False for a text that is missing, empty or the player's own name (self set then).
    bool IsSelf(const char* name) const;
    void Msg(int32_t code, uint32_t notify = 1) const;

    uint32_t m_LastOpTime = 0;
    char m_CoupleName[frdproto::kNameField] = {};
    uint32_t m_Married = 0;
};

// A friend result code as a system message of the friend type; nothing unless the index names
// a valid player.
void SWorldSendFriendMsg(int32_t playerIndex, int32_t code);
