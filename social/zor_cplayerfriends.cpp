/*
 * Keeps one player's friend list on the center, between the database, the other online players and
 * the player's world. Load asks for the saved record, and OnLoaded rebuilds the groups and
 * friends, sets m_Loaded and starts the queries that depend on the list. Changes go through the
 * base list first; the world is told only after the base has accepted them. Adding an offline
 * stranger takes two steps, a database lookup and its result handler, with the request carried in
 * the context bytes. Active spreads the refresh and broadcast work over many calls by means of
 * cursors into m_Friends.
 */
#include "social/zor_cplayerfriends.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerfriendmgr.h"
#include "social/zor_friendproto.h"
#include "social/zor_friendrecord.h"
#include "social/zor_worldfriendagentmgr.h"

using namespace frdproto;

namespace {

constexpr size_t kRefreshPerSecond = 3;
// Counts messages sent, not friends passed over, in one DoBroadcast call.
constexpr size_t kBroadcastPerSecond = 10;
// Stands in when a role lookup returns no usable profession column.
constexpr uint32_t kDefaultProfession = 5;

SCPlayer* Online(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && !SFrdEmpty(name) ? mgr->FindPlayerByName(name) : nullptr;
}

bool SameName(const char* a, const char* b) {
    // Two null names do not count as the same name.
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

uint8_t StateByte(const SFriendRtInfo& rt) {
    // Online goes in the high four bits and profession in the low four: online 1 and profession 5
    // give 0x15. Larger values lose their upper bits.
    return uint8_t(((rt.online & 0xF) << 4) | (rt.profession & 0xF));
}

// The 34-byte friend entry of the center messages.
void PutEntry(SByteWriter& out, const char* name, uint32_t group, const SFriendRtInfo& rt) {
    // The order and widths are the wire layout, shared by SyncAllData and SendAddFriend, so a
    // change here alters both messages. Level and appellation are cut to one byte.
    out.Text(name, kNameField)
        .U32(group)
        .U8(StateByte(rt))
        .U8(uint8_t(rt.level))
        .U32(rt.map)
        .U8(uint8_t(rt.appellation))
        .U32(rt.appendRelation)
        .U16(rt.tbowlCnt);
}

bool SameRt(const SFriendRtInfo& a, const SFriendRtInfo& b) {
    // The comparison covers tbowlCntSent too, though no message carries it, so a change in that
    // field alone also makes RefreshStep send an update.
    return a.online == b.online && a.profession == b.profession && a.level == b.level && a.map == b.map &&
           a.appellation == b.appellation && a.appendRelation == b.appendRelation &&
           a.recentContact == b.recentContact && a.tbowlCnt == b.tbowlCnt && a.tbowlCntSent == b.tbowlCntSent;
}

int32_t ShrW(SCPlayer* player, SPlayerShrWorldWIData slot) {
    // The player is not checked for null here, so callers test it first.
    return player->GetShrData()->GetWorldShrIData(slot);
}

}  // namespace

bool SCPlayerFriends::Init(SCPlayer* owner) {
    m_Owner = owner;
    m_Mood[0] = '\0';
    m_Loaded = 0;
    m_OflMsgs.clear();
    m_OflState = kOflNone;
    m_DivorceTime = 0;
    m_BroadcastMsg.clear();
    m_BroadcastOnline = 0;
    m_BroadcastPartner = 1;
    // Both cursors start at the end of m_Friends, so neither refers to an entry.
    m_RefreshIt = m_Friends.end();
    m_BroadcastIt = m_Friends.end();
    return true;
}

void SCPlayerFriends::Unit() {
    m_Mood[0] = '\0';
    m_Owner = nullptr;
    m_Loaded = 0;
    m_Summons.clear();
    // clear() invalidates iterators to the erased entries, so the cursor is set again at once.
    m_SummonIt = m_Summons.end();
    m_DivorceTime = 0;
    Clear();
}

// ---- the record

bool SCPlayerFriends::Load(uint8_t* ctx, uint32_t length) {
    // Nothing is read into the list here; OnLoaded does that when the result is handed to it.
    return HasOwner() && SDBGetRoleData(m_Owner->GetRoleName(), const_cast<char*>(kRecordName), ctx, length,
                                        m_Owner->GetAccount().dbSelector) != 0;
}

void SCPlayerFriends::OnLoaded(IProcResult* result) {
    // A second result is dropped once the list is loaded, otherwise it would be merged into live
    // data.
    if (result == nullptr || m_Loaded != 0 || !HasOwner()) return;
    // A failed query leaves m_Loaded at 0, so Save will not replace the stored record with an
    // empty list.
    if (result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    const uint8_t* data = nullptr;
    // No row or no bytes is not an error: the player has no saved list yet and goes on with the
    // default groups.
    const uint32_t length =
        result->GetRowCount() > 0 ? result->GetData(0, 0, const_cast<unsigned char*&>(data)) : 0;
    if (length > 0 && data != nullptr) {
        SFrdRecord record;
        // A damaged record leaves the list unloaded, so that nothing is saved over it.
        if (!SReadFrdRecord(data, length, record)) {
            SSysDbgLog("FriendsList record damaged", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
            return;
        }
        LoadFrdTransferData(record);
    }
    // Runs after the record is read, because it makes the default and black groups only when the
    // record brought no groups at all.
    CreateDefGroups();
    // From here on Save writes, Active works and the operations that answer kFrdBusy are open.
    m_Loaded = 1;
    SendDBReady();
    LoadPrivateMsg();
    if (FindGroup(kGroupDefault) != nullptr) PublishFriendCnt();
    uint8_t ctx[kDbHead];
    // Two tag bytes and the owner's id form the head that the friend queries in this class put at
    // the front of their context.
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbIntimity).U32(m_Owner->GetID());
    SDBGetAllFrdIntimity(m_Owner->GetRoleName(), ctx, sizeof ctx, m_Owner->GetAccount().dbSelector);
}

void SCPlayerFriends::LoadFrdTransferData(const SFrdRecord& record) {
    // A mood longer than the field is cut and still ends with a zero byte.
    std::snprintf(m_Mood, sizeof m_Mood, "%s", record.mood);
    if (record.version < 2)
        LoadFromVersion1(record);
    else
        LoadFromVersion2(record);
}

void SCPlayerFriends::LoadFriends(const SFrdRecord& record) {
    // Made groups can get other ids than they were saved with. If saved group 12 is made again as
    // 10, the map holds 12 -> 10 and its friends are placed in 10.
    std::map<uint32_t, uint32_t> madeIds;  // saved id of a made group -> its new id
    for (const SFrdRecordGroup& g : record.groups) {
        // These three groups must keep their ids, since the code compares against them. The others
        // pass 0 and take the id that comes back.
        const bool fixed = g.id == kGroupDefault || g.id == kGroupBlack || g.id == kGroupContact;
        uint32_t id = 0;
        if (SPlayerFriends::CreateGroup(g.name, id, fixed ? g.id : 0) == kFrdOk && !fixed) madeIds[g.id] = id;
    }
    for (const SFrdRecordFriend& f : record.friends) {
        auto made = madeIds.find(f.group);
        // A group without a mapping keeps its saved id. If no such group exists, the next test
        // drops its friends.
        const uint32_t group = made != madeIds.end() ? made->second : f.group;
        SFriendGroup* target = FindGroup(group);
        // The first entry of a name wins, and later ones with the same name are skipped, so a
        // friend is in one group only.
        if (target == nullptr || SFrdEmpty(f.name) || FindFriend(f.name) != nullptr) continue;
        if (group == kGroupBlack && target->members.size() >= kMaxBlack) continue;
        // A friend lives in two places, the group's member list and m_Friends, and both must be
        // filled together.
        target->members.emplace_back(f.name);
        SFriendInfo& info = m_Friends[f.name];
        info = SFriendInfo{};
        // Only presence is looked up here. Map, appellation and live values follow when
        // RefreshStep reaches the friend.
        info.rt.online = Online(f.name) != nullptr ? 1 : 0;
        info.rt.profession = f.profession;
        info.rt.level = f.level;
        info.rt.tbowlCnt = f.tbowlCnt;
        info.rt.tbowlCntSent = f.tbowlCnt;
        info.group = group;
        info.blocked = group == kGroupBlack ? 1 : 0;
        // Only the id comes back from the saved list. The record pointer is attached later through
        // CreateIntimity.
        std::memcpy(info.recordId, f.recordId, sizeof info.recordId);
    }
}

void SCPlayerFriends::CreateDefGroups() {
    const SStringRes* res = SGetStringRes();
    // Without string resources the groups are still asked for, with an empty name.
    auto name = [res](int i) { return res != nullptr ? res->DefFriendGroupName(i) : ""; };
    uint32_t id = 0;
    if (m_Groups.empty()) {
        SPlayerFriends::CreateGroup(name(kGroupDefault), id, kGroupDefault);
        SPlayerFriends::CreateGroup(name(kGroupBlack), id, kGroupBlack);
    }
    // Asked for on every load, also when the record brought other groups. The result is ignored,
    // as the group may already be there.
    SPlayerFriends::CreateGroup(name(kGroupContact), id, kGroupContact);
}

bool SCPlayerFriends::Save(uint8_t* ctx, uint32_t length) {
    // Reports success without writing, so a list that was never read cannot overwrite the stored
    // one.
    if (m_Loaded == 0) return true;
    if (!HasOwner()) return false;
    uint8_t buf[kRecordRoom];
    const size_t n = SWriteFrdRecord(*this, m_Mood, buf, sizeof buf);
    // buf is on the stack and SBinary only points at it, so the data is valid no longer than this
    // function runs.
    return SDBSetRoleData(m_Owner->GetRoleName(), kRecordName, SBinary{buf, uint32_t(n)}, ctx, length,
                          m_Owner->GetAccount().dbSelector) != 0;
}

void SCPlayerFriends::SetDirty() {
    // Only marks the friend data as changed; the writing itself is done by Save.
    if (HasOwner()) m_Owner->SetDBDirtyFlag(kCPlayerDirtyFriend, 1);
}

// ---- intimacy records of the friends

uint32_t SCPlayerFriends::GetAppellation(const char* name) {
    const SFriendInfo* info = FindFriend(name);
    if (info == nullptr) return kAppNotFriend;
    return info->record != nullptr ? info->record->appellation : kAppNone;
}

void SCPlayerFriends::GetIntimityInfo(const char* name, const char*& recordId, SFrdIntimityInfo*& record) {
    // Gives callers a readable empty id for a stranger, so recordId is not null. For a friend it
    // points into the list entry and ends with that entry.
    static const char kNoId[kRecordIdField] = {};
    const SFriendInfo* info = FindFriend(name);
    recordId = info != nullptr ? info->recordId : kNoId;
    record = info != nullptr ? info->record : nullptr;
}

void SCPlayerFriends::DeleteIntimity(const char* name) {
    if (SFriendInfo* info = FindFriend(name)) {
        // Id and pointer are cleared together, as RemoveFriend takes both as the sign of a live
        // record. The friend stays on the list.
        std::memset(info->recordId, 0, sizeof info->recordId);
        info->record = nullptr;
    }
}

void SCPlayerFriends::CreateIntimity(const char* name, const char* recordId, SFrdIntimityInfo* record) {
    if (SFriendInfo* info = FindFriend(name)) {
        // Copies the whole field whatever the length of the text, so the caller must pass a buffer
        // of at least that size.
        std::memcpy(info->recordId, recordId, sizeof info->recordId);
        info->record = record;
    }
}

// ---- operations

SFriendRtInfo SCPlayerFriends::RtOf(SCPlayer* role, uint32_t appellation) const {
    // Treasure-bowl counts and the append relation are not filled here; RefreshStep brings them in
    // later.
    SFriendRtInfo rt;
    rt.online = 1;
    rt.profession = uint32_t(ShrW(role, player_shrw_job));
    rt.level = uint32_t(ShrW(role, player_shrw_level));
    rt.map = role->GetWorldPos().mapTemplateId;
    rt.appellation = appellation;
    return rt;
}

void SCPlayerFriends::PublishFriendCnt() {
    if (HasOwner())
        m_Owner->GetShrData()->ChgCenterShrIDataNotify(player_shrc_friend_cnt, GetFriendCnt(),
                                                       kShrcNotifyFriendCnt);
}

int32_t SCPlayerFriends::AddFriend(const char* name, uint32_t group, uint32_t appellation) {
    if (SIsCurSvrDataLimit() || !HasOwner()) return kFrdFailed;
    if (m_Loaded == 0) return kFrdBusy;
    // A full contact group makes room by dropping its front member, the oldest one, instead of
    // refusing the new name.
    if (group == kGroupContact) {
        SFriendGroup* contacts = FindGroup(kGroupContact);
        if (contacts == nullptr) return kFrdGroupMissing;
        if (contacts->members.size() >= kMaxContacts) {
            // Copied because RemoveFriend deletes the list element this string would otherwise
            // refer to.
            const std::string oldest = contacts->members.front();
            RemoveFriend(oldest.c_str());
        }
    }
    // An online role is added at once from its live data. The offline cases below either move a
    // known friend or ask the database.
    if (SCPlayer* role = Online(name)) {
        // An appellation goes only with the default group; black list and contact entries start at
        // 0.
        const SFriendRtInfo rt = RtOf(role, group == kGroupDefault ? appellation : 0);
        if (group == kGroupDefault && GetFriendCnt() >= ShrW(m_Owner, player_shrw_friend_limit))
            return kFrdDefaultFull;
        uint32_t existed = 0;
        const int32_t code = SPlayerFriends::AddFriend(name, group, existed, &rt);
        if (code != kFrdOk) return code;
        if (group == kGroupDefault) PublishFriendCnt();
        // A name that was already listed has been moved, so the world gets a group change instead
        // of a second entry.
        if (existed != 0)
            SendChangeGroup(name, group);
        else
            SendAddFriend(group, name, rt);
        SetDirty();
        return kFrdOk;
    }
    if (const SFriendInfo* known = FindFriend(name)) {
        if (known->group == group) return kFrdAlready;
        const int32_t code = ChgGroup(name, group);
        if (code == kFrdOk) SendChangeGroup(name, group);
        return code;
    }
    // kFrdWait means the list has not changed yet; OnRoleFindResult finishes the add when the
    // lookup answers.
    return ReqRoleFind(name, group) ? kFrdWait : kFrdFailed;
}

int32_t SCPlayerFriends::ReqAddFrd(const char* name, uint32_t group) {
    if (!HasOwner() || SameName(name, m_Owner->GetRoleName())) return kFrdFailed;
    if (const SFriendInfo* known = FindFriend(name)) {
        const uint32_t app = known->record != nullptr ? known->record->appellation : kAppNone;
        // An engaged or married partner cannot be put in another group this way, except when
        // already on the black list.
        if ((app == kAppEngaged || app == kAppMarried) && known->group != kGroupBlack) return kFrdFailed;
    }
    int32_t code = CanAddFriend(name, group);
    if (code != kFrdOk) return code;
    code = AddFriend(name, group, kAppNone);
    SCPlayer* target = Online(name);
    // Only a finished add to the default group is announced. After kFrdWait, or for contacts and
    // the black list, the target hears nothing.
    if (code == kFrdOk && target != nullptr && group == kGroupDefault)
        target->CallPlayerWorld("FrdMgr:OnReqAddFrd", target->GetID(), m_Owner->GetRoleName());
    return code;
}

int32_t SCPlayerFriends::ReplyReqAddFrd(uint32_t accept, const char* replier, uint32_t group) {
    if (!HasOwner() || SameName(replier, m_Owner->GetRoleName())) return kFrdFailed;
    SCPlayer* other = Online(replier);
    if (other == nullptr) return kFrdNotOnline;
    // A refusal is a normal answer: it returns success and leaves both lists alone.
    if (accept == 0) return kFrdOk;
    int32_t code = AddFriend(replier, kGroupDefault, kAppRelated);
    // The replier's list is changed only after the owner's add returned kFrdOk. The group given is
    // the one on the replier's side; the owner always uses the default group.
    if (code == kFrdOk) code = other->GetFriends().AddFriend(m_Owner->GetRoleName(), group, kAppRelated);
    return code;
}

int32_t SCPlayerFriends::ReqRmvFriend(const char* name) {
    if (m_Loaded == 0) return kFrdBusy;
    const SFriendInfo* known = FindFriend(name);
    if (known == nullptr) return kFrdFailed;
    // Read before the removal, because known points to an entry that is gone afterwards.
    const bool wasDefault = known->group == kGroupDefault;
    const int32_t code = RemoveFriend(name);
    if (code == kFrdOk && wasDefault) PublishFriendCnt();
    return code;
}

int32_t SCPlayerFriends::RemoveFriend(const char* name) {
    if (SIsCurSvrDataLimit() || !HasOwner()) return kFrdFailed;
    SFriendInfo* info = FindFriend(name);
    // A friend with an intimacy record loses that first, while the entry still holds the record
    // id.
    if (info != nullptr && info->record != nullptr && info->recordId[0] != '\0') {
        char id[kRecordIdField];
        // DeleteIntimity wipes the id in the entry, and the manager still needs it further down.
        std::memcpy(id, info->recordId, sizeof id);
        SDBDeleteFrdIntimity(id, nullptr, 0, -1);
        DeleteIntimity(name);
        if (SCPlayer* other = Online(name)) other->GetFriends().DeleteIntimity(m_Owner->GetRoleName());
        // Comes last, after both players' lists have let go of the pointer: the friend manager
        // holds the record, and dropping it earlier would leave them pointing at freed data.
        if (SCenterFriendMgr* mgr = SGetCenterFriendMgr()) mgr->RmvIntimityImp(id);
    }
    // The name may point into the entry being removed, so a copy is kept for the message to the
    // world.
    const std::string kept = name != nullptr ? name : "";
    const int32_t code = SPlayerFriends::RemoveFriend(name);
    if (code != kFrdOk) return code;
    SendRemoveFriend(kept.c_str());
    SetDirty();
    return kFrdOk;
}

int32_t SCPlayerFriends::CreateGroup(const char* name) {
    if (m_Loaded == 0) return kFrdBusy;
    uint32_t id = 0;
    // Passing 0 asks the base for a new id, which the world then needs in order to know the group.
    // A refused call sends nothing and leaves the data unmarked.
    const int32_t code = SPlayerFriends::CreateGroup(name, id, 0);
    if (code != kFrdOk) return code;
    SendCreateGroup(id, name);
    SetDirty();
    return kFrdOk;
}

int32_t SCPlayerFriends::DestroyGroup(uint32_t id) {
    if (m_Loaded == 0) return kFrdBusy;
    const int32_t code = SPlayerFriends::DestroyGroup(id);
    if (code != kFrdOk) return code;
    SendDestroyGroup(id);
    SetDirty();
    return kFrdOk;
}

int32_t SCPlayerFriends::RenameGroup(uint32_t id, const char* name) {
    if (m_Loaded == 0) return kFrdBusy;
    const int32_t code = SPlayerFriends::RenameGroup(id, name);
    if (code != kFrdOk) return code;
    SendRenameGroup(id, name);
    SetDirty();
    return kFrdOk;
}

int32_t SCPlayerFriends::ReqAddContacter(const char* name) {
    if (!HasOwner() || SFrdEmpty(name) || SameName(name, m_Owner->GetRoleName())) return kFrdFailed;
    SFriendInfo* info = FindFriend(name);
    if (info == nullptr) return ReqAddFrd(name, kGroupContact);
    // Someone already listed stays in their group and only gets the recent-contact flag. It is
    // sent once, when it changes from 0 to 1.
    if (info->rt.recentContact == 0) {
        info->rt.recentContact = 1;
        SendFriendUpdate(name, info->rt);
    }
    return kFrdOk;
}

bool SCPlayerFriends::ReqRoleFind(const char* name, uint32_t group) {
    if (!HasOwner()) return false;
    uint8_t ctx[kRoleFindCtx];
    // Name and group travel in the context, since nothing on the list remembers the pending
    // request. OnRoleFindResult must read them in this same order.
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbId)
        .U8(kDbRoleFind)
        .U32(m_Owner->GetID())
        .Text(name, kNameField)
        .U32(group);
    return SDBFindRoleInfo(name, ctx, sizeof ctx, m_Owner->GetAccount().dbSelector) != 0;
}

void SCPlayerFriends::OnRoleFindResult(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // The context must have exactly the length ReqRoleFind wrote, or the fields below would be
    // read from the wrong places.
    if (ctx == nullptr || length != kRoleFindCtx) return;
    // Anything but one matching row is reported to the player as an unknown role.
    if (result->GetExeCode() != 0 || result->GetRowCount() != 1) {
        SCenterSendFriendMsg(m_Owner, kFrdNoRole);
        return;
    }
    char name[kNameField];
    SByteReader in(ctx, length);
    in.Skip(kDbHead).Text(name, sizeof name);
    const uint32_t group = in.U32();
    SFriendRtInfo rt;
    int32_t value = 0;
    // Column 3 holds the profession and column 4 the level. A missing profession falls back to the
    // default, a missing level to 0.
    rt.profession =
        result->GetColCount() > 3 && result->GetData(0, 3, value) != 0 ? uint32_t(value) : kDefaultProfession;
    value = 0;
    if (result->GetColCount() > 4) result->GetData(0, 4, value);
    rt.level = uint32_t(value);
    uint32_t existed = 0;
    // Goes straight to the base, as the AddFriend of this class would find the role offline and
    // start another lookup.
    const int32_t code = SPlayerFriends::AddFriend(name, group, existed, &rt);
    if (code != kFrdOk) {
        SCenterSendFriendMsg(m_Owner, code);
        return;
    }
    if (existed != 0)
        SendChangeGroup(name, group);
    else
        SendAddFriend(group, name, rt);
}

void SCPlayerFriends::SetFeel(const char* text) {
    std::snprintf(m_Mood, sizeof m_Mood, "%s", text != nullptr ? text : "");
    SetDirty();
}

void SCPlayerFriends::BroadcastFrdMsg(const char* message, uint32_t onlineOnly, uint32_t includePartner) {
    // One broadcast runs at a time, and a message that is not empty marks it as running. A second
    // request is dropped, not queued.
    if (SFrdEmpty(message) || !m_BroadcastMsg.empty()) return;
    m_BroadcastMsg = message;
    m_BroadcastOnline = onlineOnly;
    m_BroadcastPartner = includePartner;
    m_BroadcastIt = m_Friends.begin();
}

void SCPlayerFriends::DoBroadcast() {
    if (m_BroadcastMsg.empty() || !HasOwner()) return;
    SCenterChatMgr* chat = SGetCenterChatMgr();
    // Skipped friends do not use up the budget. With 25 friends to reach, three calls send 10, 10
    // and 5, and the third one ends the broadcast.
    for (size_t sent = 0; sent < kBroadcastPerSecond && m_BroadcastIt != m_Friends.end();) {
        const std::string name = m_BroadcastIt->first;
        const SFriendInfo& info = m_BroadcastIt->second;
        const uint32_t app = info.record != nullptr ? info.record->appellation : kAppNone;
        const bool skip = (m_BroadcastOnline != 0 && Online(name.c_str()) == nullptr) ||
                          (m_BroadcastPartner == 0 && (app == kAppEngaged || app == kAppMarried));
        // The cursor moves on before the chat call, and the name was copied, so nothing after this
        // needs the entry.
        ++m_BroadcastIt;
        if (skip) continue;
        // Without a chat manager the friend still counts as served, so the broadcast runs out
        // instead of hanging.
        if (chat != nullptr) chat->PrivateChat(m_Owner->GetID(), name.c_str(), m_BroadcastMsg.c_str());
        ++sent;
    }
    if (m_BroadcastIt == m_Friends.end()) {
        // Emptying the message opens the way for the next broadcast, and the two options go back
        // to their defaults.
        m_BroadcastMsg.clear();
        m_BroadcastOnline = 0;
        m_BroadcastPartner = 1;
    }
}

void SCPlayerFriends::ClearTBowlOp(int32_t answered) {
    char command[64];
    // The fixed text and the longest int, 11 characters, come to 48, which fits the buffer.
    std::snprintf(command, sizeof command, "Me:GetTreasureBowl():ClearTBowlOp( %d )", answered);
    if (HasOwner()) m_Owner->WorldExcScript(command);
}

int32_t SCPlayerFriends::ReqTBowlFrd(const char* friendName) {
    if (!HasOwner()) return kFrdFailed;
    // An empty name withdraws the operation: the world is released with 0 and the call succeeds.
    if (SFrdEmpty(friendName)) {
        ClearTBowlOp(0);
        return kFrdOk;
    }
    const SPlayerCfg* cfg = SGetPlayerCfg();
    // Without a configuration the limit is 0, so an online friend always counts as full.
    const int32_t limit = cfg != nullptr ? cfg->GetInt(kPlayerTreasureBowl, kPlayerTreasureLimitDo) : 0;
    const SFriendInfo* info = FindFriend(friendName);
    int32_t code = kFrdOk;
    if (SIsCurSvrDataLimit() || SameName(friendName, m_Owner->GetRoleName()) || info == nullptr) {
        code = kFrdFailed;
    } else if (info->group != kGroupDefault) {
        code = kFrdNotAdded;
    } else if (SCPlayer* other = Online(friendName);
               other != nullptr && ShrW(other, player_shrw_tbowl_cnt) >= limit) {
        code = kFrdBowlFull;
    } else {
        uint8_t ctx[kTreasureCtx];
        SByteWriter(ctx, sizeof ctx)
            .U8(kDbId)
            .U8(kDbTreasure)
            .U32(m_Owner->GetID())
            .Text(friendName, kNameField);
        if (SDBAddTreasureNum(m_Owner->GetRoleName(), friendName, limit, 1, ctx, sizeof ctx,
                              m_Owner->GetAccount().dbSelector) == 0)
            code = kFrdFailed;
    }
    // A refusal must release the world's pending operation here. After a query was sent,
    // OnTBowlResult does it.
    if (code != kFrdOk) ClearTBowlOp(0);
    return code;
}

void SCPlayerFriends::OnTBowlResult(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length != kTreasureCtx || !HasOwner()) return;
    char name[kNameField];
    SByteReader(ctx, length).Skip(kDbHead).Text(name, sizeof name);
    // Released before the outcome is looked at, so a failed query does not leave the operation
    // pending either.
    ClearTBowlOp(1);
    // A database error becomes 0, which matches none of the three outcomes handled below.
    const int32_t ret = result->GetExeCode() == 0 ? result->GetRetCode() : 0;
    int32_t count = 0;
    if (result->GetRowCount() > 0) result->GetData(0, 0, count);
    SFriendInfo* info = FindFriend(name);
    SCPlayer* other = Online(name);
    // On success an online friend's own world is told the count, and RefreshStep later reads it
    // back from shared data. Otherwise it is stored in the entry, if the name is still listed.
    if (ret == 1 && other != nullptr) {
        other->CallPlayerWorld("FrdMgr:FrdTBowl", other->GetID(), m_Owner->GetRoleName(), int(count));
    } else if (info != nullptr) {
        info->rt.tbowlCnt = uint16_t(count);
    }
    if (ret == 1)
        m_Owner->CallPlayerWorld("FrdMgr:TBowlFrdSuc", m_Owner->GetID(), name);
    else if (ret == 2)
        SCenterSendFriendMsg(m_Owner, kFrdBowlFull);
    else if (ret == 3)
        SCenterSendFriendMsg(m_Owner, kFrdBowlRefused);
    // Sent whatever the outcome, so the world can refresh the count it shows.
    m_Owner->CallPlayerWorld("FrdMgr:RefFrdTBowl", m_Owner->GetID(), name, int(count));
}

// ---- per second, and the world's copy

void SCPlayerFriends::Active() {
    if (m_Loaded == 0 || !HasOwner()) return;
    RefreshStep();
    ActiveFrdOp();
    ActiveSyncOflMsg();
    // The switch holds back only the divorce timer and the broadcast; refresh, summons and waiting
    // messages go on without it.
    if (SIsEnableGlobalFuncSwitch(kSwitchFriendTimers) != 0) {
        DivorceStep();
        DoBroadcast();
    }
}

void SCPlayerFriends::RefreshStep() {
    for (size_t i = 0; i < kRefreshPerSecond; ++i) {
        SFriendInfo* info = nullptr;
        const char* name = CircleIter(info);
        if (name == nullptr) break;
        // Working on a copy keeps fields not touched here, such as recentContact, and leaves the
        // old state to compare with.
        SFriendRtInfo rt = info->rt;
        if (SCPlayer* role = Online(name)) {
            rt.online = 1;
            rt.level = uint32_t(ShrW(role, player_shrw_level));
            rt.profession = uint32_t(ShrW(role, player_shrw_job));
            rt.map = role->GetWorldPos().mapTemplateId;
            rt.tbowlCnt = rt.tbowlCntSent = uint16_t(ShrW(role, player_shrw_tbowl_cnt));
        } else {
            rt.online = 0;
            // Offline there is no live count, so the sent value is brought level with the stored
            // one.
            rt.tbowlCntSent = rt.tbowlCnt;
        }
        // The intimacy record decides the appellation: a value given when the friend was added is
        // replaced by 0 if there is no record.
        rt.appellation = info->record != nullptr ? info->record->appellation : 0;
        rt.appendRelation = info->record != nullptr ? info->record->appendRelation : 0;
        // Most of the saving is here: an unchanged friend costs no message.
        if (SameRt(rt, info->rt)) continue;
        info->rt = rt;
        SendFriendUpdate(name, rt);
    }
}

void SCPlayerFriends::SyncAllData() {
    // World id 0 means the player is in no world, so there is nobody to send the copy to.
    if (!HasOwner() || m_Owner->GetWorldID() == 0) return;
    uint8_t buf[kSyncAllMax];
    SByteWriter out(buf, sizeof buf);
    out.U8(SWorldFriendAgentMgr::kIds.centerId)
        .U8(kCenterSyncAll)
        .U32(m_Owner->GetID())
        .Text(m_Mood, kMoodField);
    // Two placeholder bytes for the counts, which are known only after the loops and are then
    // written over at kSyncAllCountsAt.
    out.U8(0).U8(0);
    uint8_t groups = 0;
    uint8_t friends = 0;
    for (const auto& [id, group] : m_Groups) {
        // Groups go first, so when room runs short the friends are cut. Only whole entries are
        // written.
        if (out.Left() < kGroupEntry) break;
        out.Text(group.name, kGroupNameField).U32(id);
        ++groups;
    }
    for (const auto& [name, info] : m_Friends) {
        // The friend count is a single byte, so the copy stops at 255 friends even if there is
        // room left.
        if (out.Left() < kFriendEntry || friends == 255) break;
        PutEntry(out, name.c_str(), info.group, info.rt);
        ++friends;
    }
    out.PutAt<uint8_t>(kSyncAllCountsAt, groups).PutAt<uint8_t>(kSyncAllCountsAt + 1, friends);
    // Sends only the bytes written, not the whole buffer.
    SSendMsgToWorld(m_Owner->GetWorldID(), buf, uint32_t(out.Pos()));
}

void SCPlayerFriends::SendAddFriend(uint32_t group, const char* name, const SFriendRtInfo& rt) {
    if (!HasOwner()) return;
    uint8_t buf[kAddFriendLen];
    SByteWriter out(buf, sizeof buf);
    out.U8(SWorldFriendAgentMgr::kIds.centerId).U8(kCenterAddFriend).U32(m_Owner->GetID());
    PutEntry(out, name, group, rt);
    // The whole buffer is sent, so the fields must fill it exactly: 6 bytes of head and the
    // 34-byte entry.
    m_Owner->SendMsgToPlayerWorld(buf, sizeof buf);
}

void SCPlayerFriends::SendFriendUpdate(const char* name, const SFriendRtInfo& rt) {
    if (!HasOwner()) return;
    uint8_t buf[kUpdateFriendLen];
    // Same field order as PutEntry, but without the group and with the recent-contact flag at the
    // end. A group change has its own call, SendChangeGroup.
    SByteWriter(buf, sizeof buf)
        .U8(SWorldFriendAgentMgr::kIds.centerId)
        .U8(kCenterUpdateFriend)
        .U32(m_Owner->GetID())
        .Text(name, kNameField)
        .U8(StateByte(rt))
        .U8(uint8_t(rt.level))
        .U32(rt.map)
        .U8(uint8_t(rt.appellation))
        .U32(rt.appendRelation)
        .U16(rt.tbowlCnt)
        .U8(uint8_t(rt.recentContact));
    m_Owner->SendMsgToPlayerWorld(buf, sizeof buf);
}

void SCPlayerFriends::SendDBReady() {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:DBRdy", m_Owner->GetID());
}

void SCPlayerFriends::SendRemoveFriend(const char* name) {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:RmvFrd", m_Owner->GetID(), name);
}

void SCPlayerFriends::SendChangeGroup(const char* name, uint32_t group) {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:ChgGrp", m_Owner->GetID(), name, group);
}

void SCPlayerFriends::SendCreateGroup(uint32_t id, const char* name) {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:CrtGrp", m_Owner->GetID(), id, name);
}

void SCPlayerFriends::SendDestroyGroup(uint32_t id) {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:DelGrp", m_Owner->GetID(), id);
}

void SCPlayerFriends::SendRenameGroup(uint32_t id, const char* name) {
    if (HasOwner()) m_Owner->CallPlayerWorld("FrdMgr:RenGrp", m_Owner->GetID(), id, name);
}

void SCenterSendFriendMsg(SCPlayer* player, int32_t code) {
    const SStringRes* res = SGetStringRes();
    // Without string resources the code cannot be turned into a message id, so nothing is sent.
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->FriendResStringID(code), code, frdproto::kSysMsgType, 0, 0);
}
