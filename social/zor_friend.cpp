/*
 * Keeps one player's friend list in two maps that have to agree: a friend's entry names its group,
 * and that group's member list holds the friend's name. Adding, moving and removing change both
 * sides together. Most changing calls first ask their matching Can method and stop at its code
 * before touching anything; ChgGroup makes its own checks, and AddFriend hands a name already
 * known on to it. Two cursors into the friend map live on between calls, so code that erases
 * entries must also move or reset them.
 */
#include "social/zor_friend.h"

#include "script/zor_scriptliteral.h"

#include <cstdio>
#include <cstring>

using namespace frdproto;

namespace {

bool IsFixedGroup(uint32_t id) {
    return id == kGroupDefault || id == kGroupBlack || id == kGroupContact;
}

// The length is counted in bytes: 30 pass and 31 do not, which leaves room for the terminator in
// the group's name field.
bool GroupNameFits(const char* name) {
    return !SFrdEmpty(name) && std::strlen(name) <= kMaxGroupName;
}

}  // namespace

// A cursor at end() means that no round is under way. Both are taken from m_Friends, so that map
// must stay declared before them.
SPlayerFriends::SPlayerFriends() : m_RefreshIt(m_Friends.end()), m_BroadcastIt(m_Friends.end()) {}

SPlayerFriends::~SPlayerFriends() = default;

// Counts up from the last id and never yields 0 to 3, the null id and the fixed groups. After
// 4294967295 the sum wraps to 0 and becomes 5; a counter of 2 gives 7 instead of 3.
uint32_t SPlayerFriends::GenGroupID() {
    const uint32_t old = m_GroupIdCounter;
    uint32_t id = old + 1;
    if (id == 0)
        id = 5;
    else if (old <= 2)
        id = old + 5;
    m_GroupIdCounter = id;
    return id;
}

int32_t SPlayerFriends::CanCreateGroup(const char* name) {
    if (!GroupNameFits(name)) return kFrdGroupNameRule;
    if (m_Groups.size() >= kMaxGroups) return kFrdGroupMax;
    if (FindGroup(name) != nullptr) return kFrdGroupExists;
    return kFrdOk;
}

int32_t SPlayerFriends::CreateGroup(const char* name, uint32_t& outId, uint32_t id) {
    const int32_t code = CanCreateGroup(name);
    if (code != kFrdOk) return code;
    outId = id != 0 ? id : GenGroupID();
    SFriendGroup& group = m_Groups[outId];
    group.members.clear();
    group.id = outId;
    std::snprintf(group.name, sizeof group.name, "%s", name);
    return kFrdOk;
}

int32_t SPlayerFriends::CanDestroyGroup(uint32_t id) {
    const SFriendGroup* group = FindGroup(id);
    if (group == nullptr) return kFrdGroupMissing;
    // Tested before the fixed ids, so a fixed group with members answers kFrdGroupNotEmpty and an
    // empty one kFrdFailed.
    if (!group->members.empty()) return kFrdGroupNotEmpty;
    if (IsFixedGroup(id)) return kFrdFailed;
    return kFrdOk;
}

int32_t SPlayerFriends::DestroyGroup(uint32_t id) {
    const int32_t code = CanDestroyGroup(id);
    if (code != kFrdOk) return code;
    m_Groups.erase(id);
    return kFrdOk;
}

int32_t SPlayerFriends::CanRenameGroup(uint32_t id, const char* name) {
    if (IsFixedGroup(id)) return kFrdFailed;
    if (!GroupNameFits(name)) return kFrdGroupNameRule;
    const SFriendGroup* group = FindGroup(id);
    if (group == nullptr) return kFrdGroupMissing;
    if (std::strcmp(group->name, name) == 0) return kFrdGroupNameSame;
    return kFrdOk;
}

int32_t SPlayerFriends::RenameGroup(uint32_t id, const char* name) {
    const int32_t code = CanRenameGroup(id, name);
    if (code != kFrdOk) return code;
    SFriendGroup* group = FindGroup(id);
    std::snprintf(group->name, sizeof group->name, "%s", name);
    return kFrdOk;
}

int32_t SPlayerFriends::CanAddFriend(const char* name, uint32_t group) {
    if (SFrdEmpty(name)) return kFrdNoRole;
    const SFriendInfo* known = FindFriend(name);
    if (known != nullptr && known->group == group) {
        if (group == kGroupDefault) {
            // A default friend whose appellation is 0 is not refused here. If the checks below
            // pass, AddFriend takes it through ChgGroup, which moves the name to the end of the
            // same group.
            if (known->rt.appellation != 0) return kFrdAlready;
        } else {
            return group == kGroupBlack ? kFrdBlackAlready : kFrdFailed;
        }
    }
    const SFriendGroup* target = FindGroup(group);
    if (target == nullptr) return kFrdGroupMissing;
    if (group == kGroupDefault && target->members.size() >= kMaxDefault) return kFrdDefaultFull;
    if (group == kGroupBlack && target->members.size() >= kMaxBlack) return kFrdBlackFull;
    // The record counts the friends it saves in one byte.
    if (known == nullptr && group != kGroupContact && GetSavedCnt() >= kMaxSaved) return kFrdDefaultFull;
    return kFrdOk;
}

int32_t SPlayerFriends::AddFriend(const char* name, uint32_t group, uint32_t& existed,
                                  const SFriendRtInfo* rt) {
    existed = 0;
    const int32_t code = CanAddFriend(name, group);
    if (code != kFrdOk) return code;
    if (FindFriend(name) != nullptr) {
        existed = 1;
        // A move keeps the entry's state and record; rt is used for a new friend only.
        return ChgGroup(name, group);
    }
    // Used without a null test because CanAddFriend refuses a missing group; an override has to
    // keep that rule.
    FindGroup(group)->members.emplace_back(name);
    SFriendInfo& info = m_Friends[name];
    info = SFriendInfo{};
    if (rt != nullptr) info.rt = *rt;
    info.blocked = group == kGroupBlack ? 1 : 0;
    info.group = group;
    return kFrdOk;
}

int32_t SPlayerFriends::ChgGroup(const char* name, uint32_t group) {
    if (SFrdEmpty(name)) return kFrdNoRole;
    SFriendInfo* info = FindFriend(name);
    if (info == nullptr) return kFrdNotAdded;
    SFriendGroup* from = FindGroup(info->group);
    SFriendGroup* to = FindGroup(group);
    if (from == nullptr || to == nullptr) return kFrdGroupMissing;
    // Only a move out of the contact group raises the saved count. With 300 friends, 45 of them
    // contacts, 255 are saved already and the move is refused.
    if (info->group == kGroupContact && group != kGroupContact && GetSavedCnt() >= kMaxSaved)
        return kFrdDefaultFull;
    from->members.remove(name);
    to->members.emplace_back(name);
    info->group = group;
    info->blocked = group == kGroupBlack ? 1 : 0;
    return kFrdOk;
}

int32_t SPlayerFriends::CanRemoveFriend(const char* name) {
    return SFrdEmpty(name) || FindFriend(name) == nullptr ? kFrdNotAdded : kFrdOk;
}

int32_t SPlayerFriends::RemoveFriend(const char* name) {
    const int32_t code = CanRemoveFriend(name);
    if (code != kFrdOk) return code;
    auto it = m_Friends.find(name);
    SFriendGroup* group = FindGroup(it->second.group);
    if (group == nullptr) return kFrdNotAdded;
    group->members.remove(name);
    // Erasing invalidates iterators to the entry, so the cursors must leave it first. One standing
    // on the last friend goes to end().
    StepCursorsOff(it);
    m_Friends.erase(it);
    return kFrdOk;
}

void SPlayerFriends::StepCursorsOff(FriendMap::iterator it) {
    if (m_RefreshIt == it) ++m_RefreshIt;
    if (m_BroadcastIt == it) ++m_BroadcastIt;
}

// The base rule asks only that the name is in the list, whatever its group; the two checks below
// do the same.
int32_t SPlayerFriends::CanTransToFrd(const char* name) {
    return FindFriend(name) == nullptr ? kFrdNotAdded : kFrdOk;
}

int32_t SPlayerFriends::CanSummonFrd(const char* name) {
    return FindFriend(name) == nullptr ? kFrdNotAdded : kFrdOk;
}

int32_t SPlayerFriends::CanDoImtAction(const char* name) {
    return FindFriend(name) == nullptr ? kFrdNotAdded : kFrdOk;
}

SFriendInfo* SPlayerFriends::FindFriend(const char* name) {
    if (SFrdEmpty(name)) return nullptr;
    auto it = m_Friends.find(name);
    return it != m_Friends.end() ? &it->second : nullptr;
}

SFriendGroup* SPlayerFriends::FindGroup(uint32_t id) {
    if (id == 0) return nullptr;
    auto it = m_Groups.find(id);
    return it != m_Groups.end() ? &it->second : nullptr;
}

SFriendGroup* SPlayerFriends::FindGroup(const char* name) {
    if (name == nullptr) return nullptr;
    for (auto& [id, group] : m_Groups)
        if (std::strcmp(group.name, name) == 0) return &group;
    return nullptr;
}

int32_t SPlayerFriends::GetFriendCnt() const {
    auto it = m_Groups.find(kGroupDefault);
    return it != m_Groups.end() ? int32_t(it->second.members.size()) : 0;
}

size_t SPlayerFriends::GetSavedCnt() const {
    auto it = m_Groups.find(kGroupContact);
    // Right only while each friend stands in exactly one member list: 200 friends with 40 contacts
    // give 160.
    return m_Friends.size() - (it != m_Groups.end() ? it->second.members.size() : 0);
}

// Reads the linked record, not the appellation in rt; friends without a record are passed over.
bool SPlayerFriends::HasCouple() const {
    for (const auto& [name, info] : m_Friends)
        if (info.record != nullptr &&
            (info.record->appellation == kAppEngaged || info.record->appellation == kAppMarried))
            return true;
    return false;
}

bool SPlayerFriends::IsAppendRelation(const char* name, uint32_t bits) {
    const SFriendInfo* info = FindFriend(name);
    return info != nullptr && (info->rt.appendRelation & bits) != 0;
}

// With the flag off, only a blacklisted sender is refused. With it on, only the default group gets
// through, so strangers, contacts and members of other groups are refused.
bool SPlayerFriends::IsMsgPrevent(const char* name) {
    const SFriendInfo* info = FindFriend(name);
    if (info == nullptr) return m_PreventUnFam != 0;
    if (m_PreventUnFam == 0 || info->group == kGroupDefault) return info->blocked != 0;
    return true;
}

// The cursor stays on the friend last returned and advances at the next call. Friends a, b and c
// come as a, b, c, null, a; an empty list gives null each time.
const char* SPlayerFriends::CircleIter(SFriendInfo*& out) {
    if (m_RefreshIt != m_Friends.end())
        ++m_RefreshIt;
    else
        m_RefreshIt = m_Friends.begin();
    if (m_RefreshIt == m_Friends.end()) {
        out = nullptr;
        return nullptr;
    }
    out = &m_RefreshIt->second;
    return m_RefreshIt->first.c_str();
}

void SPlayerFriends::Clear() {
    m_Friends.clear();
    m_Groups.clear();
    // Clearing invalidates cursors that stood on an entry, so both go back to end(), from where
    // CircleIter starts at the first friend.
    m_RefreshIt = m_Friends.end();
    m_BroadcastIt = m_Friends.end();
}

std::string SFrdLuaLiteral(const char* text) {
    return SScriptLiteral(text);
}
