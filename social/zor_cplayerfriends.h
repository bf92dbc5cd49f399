// SCPlayerFriends: the friend facet of a center player, a plain member of its record. On the
// list model it keeps the player's mood text, whether the "FriendsList" record was read, the
// pending summons, the private messages waiting for delivery, the divorce time and a running
// broadcast; it loads and saves the record, carries out the friend operations the worlds ask
// for, tells the player's world of every change and does the player's per-second friend work.
// It keeps its owner, not the intimacy records (the friend manager's). Center core thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "social/zor_friend.h"

class IProcResult;
class SCPlayer;
struct SFrdRecord;

class SCPlayerFriends : public SPlayerFriends {
public:
    struct SFrdOpReqSummonInfo {
        uint32_t expiry = 0;
    };
    struct SPrivateMsgBuff {
        char sender[frdproto::kNameField] = {};
        char text[frdproto::kOflCtxText] = {};
        uint32_t sendTime = 0;
    };
    // Load states of the waiting private messages.
    enum : uint32_t { kOflNone = 0, kOflQuerying = 1, kOflWaiting = 2, kOflDone = 3 };

    using SPlayerFriends::AddFriend;
    using SPlayerFriends::CreateGroup;

    bool Init(SCPlayer* owner);
    void Unit();

    // ---- the record
    bool Load(uint8_t* ctx, uint32_t length);
    void OnLoaded(IProcResult* result);
    bool Save(uint8_t* ctx, uint32_t length);
    void SetDirty();
    void CreateDefGroups();
    // A decoded record into the list: its groups, then its friends in the record's layout.
    void LoadFrdTransferData(const SFrdRecord& record);
    void LoadFromVersion1(const SFrdRecord& record) { LoadFriends(record); }
    void LoadFromVersion2(const SFrdRecord& record) { LoadFriends(record); }
    uint32_t IsLoaded() const { return m_Loaded; }
    const char* GetFeel() const { return m_Mood; }

    // ---- intimacy records of the friends
    // 6 for a stranger, 0 without a record, else the record's appellation.
    uint32_t GetAppellation(const char* name);
    void GetIntimityInfo(const char* name, const char*& recordId, SFrdIntimityInfo*& record);
    void DeleteIntimity(const char* name);
    void CreateIntimity(const char* name, const char* recordId, SFrdIntimityInfo* record);

    // ---- operations (0 or a friend result code)
    int32_t AddFriend(const char* name, uint32_t group, uint32_t appellation);
    int32_t ReqAddFrd(const char* name, uint32_t group);
    int32_t ReplyReqAddFrd(uint32_t accept, const char* replier, uint32_t group);
    int32_t ReqRmvFriend(const char* name);
    int32_t RemoveFriend(const char* name) override;
    int32_t CreateGroup(const char* name);
    int32_t DestroyGroup(uint32_t id) override;
    int32_t RenameGroup(uint32_t id, const char* name) override;
    int32_t ReqAddContacter(const char* name);
    bool ReqRoleFind(const char* name, uint32_t group);
    void OnRoleFindResult(IProcResult* result);
    void SetFeel(const char* text);
    void BroadcastFrdMsg(const char* message, uint32_t onlineOnly, uint32_t includePartner);
    void DoBroadcast();
    int32_t ReqTBowlFrd(const char* friendName);
    void OnTBowlResult(IProcResult* result);

    // ---- intimacy, couple and divorce
    void OnAppellationChg(uint32_t appellation, uint32_t divorceTime, const char* requester);
    int32_t ReqImtAction(const char* name);
    int32_t RecvReqImtAction(uint32_t accept, const char* replier, uint32_t replierId);
    void ForceDivorce();
    void SetDivorceTime(uint32_t t) { m_DivorceTime = t; }
    uint32_t GetDivorceTime() const { return m_DivorceTime; }

    // ---- summons
    int32_t ReqSummon(SCPlayer* target, uint32_t sameLeagueOnly);
    bool IsReqSummonExist(uint32_t targetId, uint32_t erase);
    void ActiveFrdOp();

    // ---- waiting private messages
    bool LoadPrivateMsg();
    void OnLoadPrivateMsg(IProcResult* result);
    void ActiveSyncOflMsg();
    uint32_t GetOflState() const { return m_OflState; }

    // ---- per second, and the world's copy of the list
    void Active();
    void SyncAllData();
    void FetchData() { SyncAllData(); }
    void SendAddFriend(uint32_t group, const char* name, const SFriendRtInfo& rt);
    void SendFriendUpdate(const char* name, const SFriendRtInfo& rt);
    void SyncFriendUpdate(const char* name, const SFriendRtInfo& rt) { SendFriendUpdate(name, rt); }
    void SendDBReady();
    void SendRemoveFriend(const char* name);
    void SendChangeGroup(const char* name, uint32_t group);
    void SendCreateGroup(uint32_t id, const char* name);
    void SendDestroyGroup(uint32_t id);
    void SendRenameGroup(uint32_t id, const char* name);

private:
    void LoadFriends(const SFrdRecord& record);
    // The runtime state of an online role.
    SFriendRtInfo RtOf(SCPlayer* role, uint32_t appellation) const;
    // Group 1's count into shared center integer 5, with its change bit.
    void PublishFriendCnt();
    void RefreshStep();
    void DivorceStep();
    // Releases the world's pending treasure-bowl operation.
    void ClearTBowlOp(int32_t answered);
    bool HasOwner() const { return m_Owner != nullptr; }

    SCPlayer* m_Owner = nullptr;
    uint32_t m_Loaded = 0;
    char m_Mood[frdproto::kMoodField] = {};
    std::map<uint32_t, SFrdOpReqSummonInfo> m_Summons;
    std::map<uint32_t, SFrdOpReqSummonInfo>::iterator m_SummonIt = m_Summons.end();
    std::list<SPrivateMsgBuff> m_OflMsgs;
    uint32_t m_OflState = kOflNone;
    uint32_t m_DivorceTime = 0;
    std::string m_BroadcastMsg;
    uint32_t m_BroadcastOnline = 0;
    uint32_t m_BroadcastPartner = 1;
};

// A friend result code as a system message of the friend type to the player's world; nothing
// for a null player.
void SCenterSendFriendMsg(SCPlayer* player, int32_t code);
