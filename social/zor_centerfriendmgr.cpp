/*
 * Answers the worlds' friend calls on the center and keeps the intimacy records of pairs in one
 * map. A call names a player by id; if that player is online, the work goes to the player's friend
 * facet, and a refusal code can go back through Report. Database results enter at ProcessDbRet,
 * which finds the player and the kind of call in the returned context. NewIntimity and
 * OnLoadIntimity fill the map and link friend entries to its records, so a record must not be
 * erased while an entry points at it. Summons run from ReqSummon to ReplyReqSummon or
 * CancelSummon.
 */
#include "social/zor_centerfriendmgr.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_cplayerfriends.h"

using namespace frdproto;

namespace {

constexpr int32_t kStoreRefusals[] = {21, 22, 23};
constexpr uint32_t kCancelRefused = 0;
constexpr uint32_t kCancelFailed = 3;
constexpr uint32_t kCancelReasons = 4;

SCPlayer* OnlineById(uint32_t id) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(id) : nullptr;
}

SCPlayer* OnlineByName(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && !SFrdEmpty(name) ? mgr->FindPlayerByName(name) : nullptr;
}

void Report(SCPlayer* player, int32_t code, uint32_t notify) {
    if (code != kFrdOk && notify != 0) SCenterSendFriendMsg(player, code);
}

// The key is the whole zero-padded field, so the same id gives the same key whether it comes from
// a record or a caller. Without the zero initialisation the bytes after the terminator could
// differ, and lookups would miss.
std::string KeyOf(const char* recordId) {
    char key[kRecordIdField] = {};
    std::snprintf(key, sizeof key, "%s", recordId != nullptr ? recordId : "");
    return std::string(key, sizeof key);
}

// The result of storing a private message for an offline receiver, to its sender.
void OnOflStored(SCPlayer* sender, IProcResult* result, const uint8_t* ctx, uint32_t length) {
    if (length != kOflStoredCtx) return;
    char receiver[kNameField];
    char text[kOflCtxText];
    SByteReader(ctx, length).Skip(kDbHead).Text(receiver, sizeof receiver).Text(text, sizeof text);
    // A failed execution counts as 0, which ends in kFrdFailed below.
    const int32_t code = result->GetExeCode() == 0 ? result->GetRetCode() : 0;
    if (code == 1) {
        if (SCenterChatMgr* chat = SGetCenterChatMgr()) chat->ToSenderP2PMsg(sender, receiver, text, 0);
        return;
    }
    // Codes 2 to 4 pick a refusal by position: 3 reads index 1 and sends 22. Codes outside that
    // range, such as 0 or 5, send kFrdFailed.
    SCenterSendFriendMsg(sender, code >= 2 && code <= 4 ? kStoreRefusals[code - 2] : kFrdFailed);
}

}  // namespace

SCenterFriendMgr::~SCenterFriendMgr() = default;

bool SCenterFriendMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterFriendMgr"}) ||
        !env->SetGlobal("CFrdMgr")) {
        SSysDbgLog("SCenterFriendMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

// Friend entries point into this map, so none of those pointers may be followed after the clear.
void SCenterFriendMgr::Unit() {
    m_Intimity.clear();
}

// The context carries the kind of call in byte 1 and the player's id in the four bytes from offset
// 2. A result for a player who has gone offline in the meantime is dropped.
void SCenterFriendMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < kDbHead) return;
    SCPlayer* player = OnlineById(SByteReader(ctx, length).At<uint32_t>(2));
    if (player == nullptr) return;
    switch (ctx[1]) {
        case kDbRoleFind:
            player->GetFriends().OnRoleFindResult(result);
            break;
        case kDbOflQuery:
            player->GetFriends().OnLoadPrivateMsg(result);
            break;
        case kDbOflStored:
            OnOflStored(player, result, ctx, length);
            break;
        case kDbTreasure:
            player->GetFriends().OnTBowlResult(result);
            break;
        case kDbIntimity:
            OnLoadIntimity(player, result);
            break;
        default:
            break;
    }
}

// ---- the intimacy store

void SCenterFriendMgr::DBSetIntimity(const SFrdIntimityInfo* r) {
    if (r == nullptr || SIsCurSvrDataLimit()) return;
    SDBSetFrdIntimity(r->id, r->first, r->second, r->intimity, r->relatedSince, r->appellation, r->lastAction,
                      int(r->appendRelation), r->divorceTime, r->divorceRequester, nullptr, 0, -1);
}

// Drops the record from memory only. Friend entries that point at it must be unlinked first; an
// unknown id does nothing.
void SCenterFriendMgr::RmvIntimityImp(const char* recordId) {
    m_Intimity.erase(KeyOf(recordId));
}

SFrdIntimityInfo* SCenterFriendMgr::FindIntimity(const char* recordId) {
    auto it = m_Intimity.find(KeyOf(recordId));
    return it != m_Intimity.end() ? &it->second : nullptr;
}

SFrdIntimityInfo* SCenterFriendMgr::NewIntimity(const char* first, const char* second) {
    SUUID uuid;
    if (SUUID::Generate(uuid) == 0) return nullptr;
    SFrdIntimityInfo record;
    uuid.ToString(record.id, sizeof record.id);
    std::snprintf(record.first, sizeof record.first, "%s", first);
    std::snprintf(record.second, sizeof record.second, "%s", second);
    record.relatedSince = SUnixTimeStamp();
    record.appellation = kAppRelated;
    // The links below need the address of the map's copy, since the local record ends with this
    // call.
    SFrdIntimityInfo* stored = &m_Intimity.insert_or_assign(KeyOf(record.id), record).first->second;
    DBSetIntimity(stored);
    // Only online players are linked here; one who is offline is linked by OnLoadIntimity when the
    // rows of the pair are loaded.
    if (SCPlayer* a = OnlineByName(first)) a->GetFriends().CreateIntimity(second, stored->id, stored);
    if (SCPlayer* b = OnlineByName(second)) b->GetFriends().CreateIntimity(first, stored->id, stored);
    return stored;
}

void SCenterFriendMgr::OnLoadIntimity(SCPlayer* player, IProcResult* result) {
    if (result->GetExeCode() != 0) return;
    const uint32_t now = SUnixTimeStamp();
    SCPlayerFriends& friends = player->GetFriends();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SFrdIntimityInfo r;
        result->GetData(row, 0, r.id, sizeof r.id);
        result->GetData(row, 1, r.first, sizeof r.first);
        result->GetData(row, 2, r.second, sizeof r.second);
        int32_t bits = 0;
        result->GetData(row, 3, r.intimity);
        result->GetData(row, 4, r.relatedSince);
        result->GetData(row, 5, r.appellation);
        result->GetData(row, 6, r.lastAction);
        result->GetData(row, 7, bits);
        result->GetData(row, 8, r.divorceTime);
        result->GetData(row, 9, r.divorceRequester, sizeof r.divorceRequester);
        r.appendRelation = uint32_t(bits);
        // Times in the future are pulled back to now: with now at 1000, a stored 1500 becomes
        // 1000. An unsigned difference from now then cannot wrap.
        for (uint32_t* t : {&r.relatedSince, &r.lastAction, &r.divorceTime})
            if (*t > now) *t = now;
        if (r.appellation == kAppEngaged || r.appellation == kAppMarried)
            friends.OnAppellationChg(r.appellation, r.divorceTime, r.divorceRequester);
        // A record already in memory is newer than its row.
        SFrdIntimityInfo* stored = &m_Intimity.try_emplace(KeyOf(r.id), r).first->second;
        const char* other = std::strcmp(player->GetRoleName(), r.first) == 0 ? r.second : r.first;
        SFriendInfo* entry = friends.FindFriend(other);
        if (entry == nullptr) continue;
        // If a pair has more than one row, the stronger record stays linked: an entry that already
        // has an engaged record keeps it when a related row follows, while an engaged row replaces
        // a related one.
        if (entry->record == nullptr || entry->record->appellation == kAppRelated)
            friends.CreateIntimity(other, stored->id, stored);
    }
}

// ---- friend operations

void SCenterFriendMgr::GainDta(uint32_t playerId) {
    if (SCPlayer* player = OnlineById(playerId)) player->GetFriends().SyncAllData();
}

void SCenterFriendMgr::AddFrd(uint32_t playerId, const char* name, uint32_t group, uint32_t notify) {
    if (SCPlayer* player = OnlineById(playerId))
        Report(player, player->GetFriends().AddFriend(name, group, kAppNone), notify);
}

void SCenterFriendMgr::ReqAddFrd(uint32_t playerId, const char* name, uint32_t group, uint32_t notify) {
    if (SCPlayer* player = OnlineById(playerId))
        Report(player, player->GetFriends().ReqAddFrd(name, group), notify);
}

// The asker's facet settles the request with the replier's name, and both must be online. A
// refusal is reported to the asker, but a failed acceptance to the replier, who gave it.
void SCenterFriendMgr::ReplyReqAddFrd(uint32_t replierId, uint32_t accept, const char* requester,
                                      uint32_t group, uint32_t notify) {
    if (SIsCurSvrDataLimit()) return;
    SCPlayer* asker = OnlineByName(requester);
    SCPlayer* replier = OnlineById(replierId);
    if (asker == nullptr || replier == nullptr) return;
    const int32_t code = asker->GetFriends().ReplyReqAddFrd(accept, replier->GetRoleName(), group);
    if (accept == 0) {
        if (notify != 0) SCenterSendFriendMsg(asker, code == kFrdOk ? kFrdRefused : kFrdFailed);
        return;
    }
    if (code != kFrdOk) {
        Report(replier, code, notify);
        return;
    }
    // Made only after the facet has accepted, so a failed acceptance leaves no record. Friendships
    // in other groups get none here.
    if (group == kGroupDefault) NewIntimity(asker->GetRoleName(), replier->GetRoleName());
}

// There is no notify argument, so the fixed 1 makes a refusal reach the player. The group calls
// below do the same.
void SCenterFriendMgr::RmvFrd(uint32_t playerId, const char* name) {
    if (SCPlayer* player = OnlineById(playerId)) Report(player, player->GetFriends().ReqRmvFriend(name), 1);
}

void SCenterFriendMgr::CrtGrp(uint32_t playerId, const char* name) {
    if (SCPlayer* player = OnlineById(playerId)) Report(player, player->GetFriends().CreateGroup(name), 1);
}

void SCenterFriendMgr::DelGrp(uint32_t playerId, uint32_t group) {
    if (SCPlayer* player = OnlineById(playerId)) Report(player, player->GetFriends().DestroyGroup(group), 1);
}

void SCenterFriendMgr::RenGrp(uint32_t playerId, uint32_t group, const char* name) {
    if (SCPlayer* player = OnlineById(playerId))
        Report(player, player->GetFriends().RenameGroup(group, name), 1);
}

void SCenterFriendMgr::ChgF(uint32_t playerId, const char* text) {
    if (SCPlayer* player = OnlineById(playerId)) player->GetFriends().SetFeel(text);
}

void SCenterFriendMgr::SetPreventUnFam(uint32_t playerId, uint32_t flag) {
    SCPlayer* player = OnlineById(playerId);
    if (player == nullptr) return;
    // The center's flag is set before the world is told, so both hold the same value once the call
    // arrives.
    player->GetFriends().SetPreventUnFam(flag);
    player->CallPlayerWorld("FrdMgr:SetPreventSuc", playerId, flag);
}

void SCenterFriendMgr::ReqAddContacter(uint32_t playerId, const char* name) {
    if (SCPlayer* player = OnlineById(playerId)) player->GetFriends().ReqAddContacter(name);
}

void SCenterFriendMgr::BroadcastFrdMsg(uint32_t playerId, const char* message, uint32_t onlineOnly,
                                       uint32_t includePartner) {
    if (SCPlayer* player = OnlineById(playerId))
        player->GetFriends().BroadcastFrdMsg(message, onlineOnly, includePartner);
}

void SCenterFriendMgr::ReqTBowlFrd(uint32_t playerId, const char* friendName) {
    if (SCPlayer* player = OnlineById(playerId))
        Report(player, player->GetFriends().ReqTBowlFrd(friendName), 1);
}

// ---- summons

void SCenterFriendMgr::ReqSummon(uint32_t playerId, const char* target, uint32_t notify,
                                 int32_t sameLeagueOnly) {
    SCPlayer* summoner = OnlineById(playerId);
    if (summoner == nullptr) return;
    SCPlayer* other = OnlineByName(target);
    // An offline target has no id to give, so the cancel carries 0; the summoner's world is still
    // told.
    if (other == nullptr) {
        CancelSummon(playerId, 0, kCancelRefused);
        return;
    }
    const int32_t code = summoner->GetFriends().ReqSummon(other, uint32_t(sameLeagueOnly));
    if (code == kFrdOk) return;
    // The failed request is cancelled even when notify is 0, so the summoner's world learns of it
    // though no code is sent.
    CancelSummon(playerId, other->GetID(), kCancelRefused);
    Report(summoner, code, notify);
}

void SCenterFriendMgr::ReplyReqSummon(uint32_t replierId, uint32_t accept, const char*, uint32_t summonerId,
                                      uint32_t) {
    if (accept == 0) return;
    SCPlayer* summoner = OnlineById(summonerId);
    SCPlayer* replier = OnlineById(replierId);
    // The summoner's own facet must confirm a request to this replier. A missing summoner leaves
    // pending false, which leads to the cancel below.
    const bool pending = summoner != nullptr && summoner->GetFriends().IsReqSummonExist(replierId, 1);
    const SWorldPos pos = summoner != nullptr ? summoner->GetWorldPos() : SWorldPos{};
    if (!pending || replier == nullptr || pos.mapTemplateId == 0 || pos.instanceId == 0 || pos.x < 0 ||
        pos.y < 0 || pos.z < 0) {
        CancelSummon(summonerId, replierId, kCancelFailed);
        return;
    }
    // The replier is the one who moves: the call runs on the replier's world with the summoner's
    // map and position.
    replier->CallPlayerWorld("FrdMgr:DoTransTo", replierId, summonerId, pos.mapTemplateId, int(pos.x),
                             int(pos.y), int(pos.z), 0);
}

// Reasons of 4 and up are ignored. The summoner's world hears of every accepted reason, with 1
// after the id, but the target's world only of kCancelFailed, with 0. If one of the two is
// offline, the other is still told where its rule applies.
void SCenterFriendMgr::CancelSummon(uint32_t summonerId, uint32_t targetId, uint32_t reason) {
    if (reason >= kCancelReasons) return;
    SCPlayer* summoner = OnlineById(summonerId);
    if (summoner != nullptr) summoner->GetFriends().IsReqSummonExist(targetId, 1);
    if (reason == kCancelFailed)
        if (SCPlayer* target = OnlineById(targetId))
            target->CallPlayerWorld("FrdMgr:ChgSumSta", targetId, 0u, 0u);
    if (summoner != nullptr) summoner->CallPlayerWorld("FrdMgr:ChgSumSta", summonerId, 1u, 0u);
}
