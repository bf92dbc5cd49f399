// SPlayerFriends: one player's friend list, the friends by role name and the groups by id, with
// the rules of groups and friends, the round-robin cursors of the refresh and the broadcast and
// the block-strangers flag. SFrdIntimityInfo is the intimacy record of a pair, kept by the center
// friend manager; friend entries point at records they do not own. Center core thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "social/zor_friendproto.h"

struct SFrdIntimityInfo {
    char id[frdproto::kRecordIdField] = {};
    char first[frdproto::kNameField] = {};
    char second[frdproto::kNameField] = {};
    uint32_t intimity = 0;
    uint32_t relatedSince = 0;
    uint32_t appellation = 0;
    uint32_t appendRelation = 0;
    uint32_t divorceTime = 0;
    char divorceRequester[frdproto::kNameField] = {};
    uint32_t lastAction = 0;
};

// A friend's state as the world shows it.
struct SFriendRtInfo {
    uint32_t online = 0;
    uint32_t profession = 0;
    uint32_t level = 0;
    uint32_t map = 0;
    uint32_t appellation = 0;
    uint32_t appendRelation = 0;
    uint32_t recentContact = 0;
    uint16_t tbowlCnt = 0;
    uint16_t tbowlCntSent = 0;  // the count last passed on for an offline friend
};

struct SFriendGroup {
    std::list<std::string> members;  // in joining order
    uint32_t id = 0;
    char name[frdproto::kGroupNameField] = {};
};

struct SFriendInfo {
    SFriendRtInfo rt;
    uint32_t blocked = 0;  // 1 exactly while in the blacklist
    uint32_t group = 0;
    char recordId[frdproto::kRecordIdField] = {};
    SFrdIntimityInfo* record = nullptr;
};

class SPlayerFriends {
public:
    using FriendMap = std::map<std::string, SFriendInfo>;
    using GroupMap = std::map<uint32_t, SFriendGroup>;

    SPlayerFriends();
    virtual ~SPlayerFriends();

    // Each answers 0 or a friend result code. The operations call each other through these
    // slots, so an override takes part in the base rules.
    virtual int32_t CanCreateGroup(const char* name);
    // id 0 asks for a generated id; outId is the group's id.
    virtual int32_t CreateGroup(const char* name, uint32_t& outId, uint32_t id);
    virtual int32_t CanDestroyGroup(uint32_t id);
    virtual int32_t DestroyGroup(uint32_t id);
    virtual int32_t CanAddFriend(const char* name, uint32_t group);
    // Adds, or moves a friend already in the list (existed = 1).
    virtual int32_t AddFriend(const char* name, uint32_t group, uint32_t& existed, const SFriendRtInfo* rt);
    virtual int32_t ChgGroup(const char* name, uint32_t group);
    virtual int32_t CanRenameGroup(uint32_t id, const char* name);
    virtual int32_t RenameGroup(uint32_t id, const char* name);
    virtual int32_t CanRemoveFriend(const char* name);
    virtual int32_t RemoveFriend(const char* name);
    virtual int32_t CanTransToFrd(const char* name);
    virtual int32_t CanSummonFrd(const char* name);
    virtual int32_t CanDoImtAction(const char* name);

    SFriendInfo* FindFriend(const char* name);
    SFriendGroup* FindGroup(uint32_t id);
    SFriendGroup* FindGroup(const char* name);
    // Members of the default group.
    int32_t GetFriendCnt() const;
    // Friends outside the contact group: what a record holds.
    size_t GetSavedCnt() const;
    // True when some friend's record is at engagement or marriage.
    bool HasCouple() const;
    bool IsAppendRelation(const char* name, uint32_t bits);
    // Whether a private message from name is refused.
    bool IsMsgPrevent(const char* name);
    // The next friend in round-robin order, null after the last one (the next call starts over).
    const char* CircleIter(SFriendInfo*& out);
    void Clear();
    uint32_t GenGroupID();

    void SetPreventUnFam(uint32_t on) { m_PreventUnFam = on; }
    uint32_t GetPreventUnFam() const { return m_PreventUnFam; }
    const FriendMap& Friends() const { return m_Friends; }
    const GroupMap& Groups() const { return m_Groups; }

protected:
    // Moves a cursor standing on the entry off it, to the next entry.
    void StepCursorsOff(FriendMap::iterator it);

    FriendMap m_Friends;
    GroupMap m_Groups;
    FriendMap::iterator m_RefreshIt;
    FriendMap::iterator m_BroadcastIt;
    uint32_t m_GroupIdCounter = frdproto::kGroupIdStart;
    uint32_t m_PreventUnFam = 0;
};

// The text as a Lua string literal, quoted and escaped, so that a role name in a command text
// the center runs stays a value (a null text is the empty literal).
std::string SFrdLuaLiteral(const char* text);

// True for a name that is null or empty.
inline bool SFrdEmpty(const char* name) {
    return name == nullptr || name[0] == '\0';
}
