/*
 * Records dungeon clears per map and level: the fastest time of each role, and the members of the
 * group that cleared it first. A reported clear updates both in memory; first-kill rows are queued
 * for the database at once, while best times are only flagged and written list by list from the
 * one-second tick. Player requests are answered from sorted lists, with a version number that
 * spares resending a list the asker already has. Database replies come back through ProcessDbRet,
 * which uses the context bytes sent with the query to tell what they answer. Shutdown keeps
 * stepping the saves until nothing is pending or time runs out.
 */
#include "center/zor_instanceranking.h"

#include <algorithm>
#include <cstring>

#include "center/zor_rankcommon.h"
#include "db/zor_dbprocs.h"
#include "login/zor_cplayer.h"
#include "map/zor_instancechoice.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_rankproto.h"

using namespace rankcommon;

namespace {

constexpr uint32_t kBannerMs = 2000;
constexpr int32_t kLinkChannel = 4, kPlainChannel = 3;
// Map categories whose announcement goes out a second time, with the plain role name in place of
// the link.
constexpr int32_t kPlainNameCates[] = {6, 7};

void OnTick(void* self) {
    static_cast<SInstanceRanking*>(self)->TimeTrigger1FPS();
}

uint32_t MapOf(uint32_t key) {
    // The map sits in the upper 16 bits and the level in the lower: key 0x00650002 is map 101,
    // level 2.
    return key >> 16;
}
int32_t LevelOf(uint32_t key) {
    return int32_t(key & 0xFFFF);
}

// Byte 0 is the ranking's id, byte 1 the kind of query, bytes 2 to 5 the map and 6 to 9 the level.
// ProcessDbRet and the two loaders read these offsets directly, so the layout must change in all
// of them together.
void Context(uint8_t (&ctx)[SInstanceRanking::kCtxLen], uint8_t kind, uint32_t map, int32_t level) {
    SByteWriter(ctx, sizeof ctx).U8(rankproto::kInstDbId).U8(kind).U32(map).I32(level);
}

SRankingRecDescCom Entry(SCPlayer& player, int64_t value) {
    SRankingRecDescCom e{};
    SByteWriter(reinterpret_cast<uint8_t*>(e.name), sizeof e.name).Text(player.GetRoleName(), sizeof e.name);
    SByteWriter(reinterpret_cast<uint8_t*>(e.league), sizeof e.league).Text(LeagueName(player), sizeof e.league);
    e.profession = Profession(player);
    e.value = value;
    e.captain = Captain(player);
    return e;
}

SInstanceRkLsMember Member(const char* name, uint32_t captain) {
    SInstanceRkLsMember m{};
    SByteWriter(reinterpret_cast<uint8_t*>(m.name), sizeof m.name).Text(name, kNameField);
    m.captain = captain;
    return m;
}

}  // namespace

SInstanceRanking::~SInstanceRanking() = default;

bool SInstanceRanking::Init() {
    m_LastSave = m_Clock();
    m_PendingFirstKill = m_PendingBest = m_ShutdownAt = 0;
    m_SaveCursor = m_Keys.end();
    m_LastGroupKey = SUnixTimeStamp();
    m_Seconds = 0;
    // The checks stop at the first failure, so the tick is registered only once the script object
    // has been published.
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SInstanceRanking"}) || !env->SetGlobal("InstRank") ||
        !SRegTimeTask(kTickLevel, OnTick, this))
        return false;
    const SInstanceChoice* choice = SGetInstanceChoice();
    // A data-limited server still counts as started; it just begins with empty rankings and loads
    // nothing.
    if (SIsCurSvrDataLimit() || choice == nullptr) return true;
    for (uint32_t map : choice->GetTotalMaps()) {
        // Two queries go out for each map and level. The context travels with each one, as the
        // reply needs it to find the key it belongs to.
        for (int32_t level = 0; level < kLevels; ++level) {
            uint8_t ctx[kCtxLen];
            Context(ctx, kDbBestLoad, map, level);
            SDBGetInsRank(int(map), level, kStoredBest, ctx, sizeof ctx, kMainDb);
            Context(ctx, kDbFirstKillLoad, map, level);
            SDBGetInsRank(int(map), level, kStoredFirstKill, ctx, sizeof ctx, kMainDb);
        }
    }
    return true;
}

void SInstanceRanking::Unit() {
    m_Keys.clear();
    // The cursor is an iterator into m_Keys; clearing the map invalidates it, so it is reset
    // wherever the map is cleared.
    m_SaveCursor = m_Keys.end();
}

const SInstanceRanking::SKeyInfo* SInstanceRanking::GetKey(uint32_t key) const {
    // Uses find rather than the index operator, so asking about an unknown key does not create an
    // empty entry.
    const auto it = m_Keys.find(key);
    return it != m_Keys.end() ? &it->second : nullptr;
}

const SInstanceRkLsData* SInstanceRanking::GetFirstKill(uint32_t key) const {
    const auto it = m_FirstKills.find(key);
    return it != m_FirstKills.end() ? &it->second : nullptr;
}

// ---- clears

int32_t SInstanceRanking::ReqUpdate(uint32_t playerId, uint32_t map, int32_t level, uint32_t time,
                                    uint32_t groupKey, const char* bossName) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    const char* boss = bossName != nullptr ? bossName : "";
    UpdateFirstKill(*player, map, level, groupKey, boss);
    UpdateBest(*player, map, level, time, groupKey, boss);
    return 1;
}

void SInstanceRanking::UpdateFirstKill(SCPlayer& player, uint32_t map, int32_t level, uint32_t groupKey,
                                       const char* boss) {
    const uint32_t captain = Captain(player);
    // The first caller for a key creates the record and claims it with its group key. Further
    // members of that group are appended until kMaxMembers; another group is turned away. With
    // group 7001 first, its three members take count from 1 to 3, and a later call from group 7002
    // changes nothing.
    auto [it, created] = m_FirstKills.try_emplace(Key(map, level));
    SInstanceRkLsData& kill = it->second;
    if (created) {
        kill.groupKey = groupKey;
    } else if (kill.groupKey != groupKey || kill.count >= kMaxMembers) {
        return;
    }
    kill.members[kill.count] = Member(player.GetRoleName(), captain);
    // The count after the increment doubles as the 1-based position of the database row, hence the
    // index member - 1 below.
    const uint32_t member = ++kill.count;
    // A data-limited server writes no game data: its first kills live in memory only.
    if (!SIsCurSvrDataLimit()) {
        uint8_t ctx[kCtxLen];
        Context(ctx, kDbFirstKillSave, map, level);
        // A non-zero result is counted as a save awaiting its reply; ProcessDbRet takes it off
        // again when the reply arrives.
        if (SDBSetInsRank(int(map), level, kStoredFirstKill, int(member), kill.members[member - 1].name, "",
                          groupKey, Profession(player), 0, 0, char(captain), 0, ctx, sizeof ctx, kMainDb) != 0)
            ++m_PendingFirstKill;
    }
    player.CallPlayerWorld("WRankMgr:OnNtfyFK", player.GetID(), groupKey);
    // Members of a group arrive here in separate calls, so without this test one kill would be
    // announced repeatedly.
    if (LeadsOrAlone(player)) Announce(player, kFirstKillString, map, level, boss);
}

void SInstanceRanking::UpdateBest(SCPlayer& player, uint32_t map, int32_t level, uint32_t time, uint32_t groupKey,
                                  const char* boss) {
    SKeyInfo& info = m_Keys[Key(map, level)];
    const SRankingRecDescCom entry = Entry(player, time);
    const auto role = info.roles.find(entry.name);
    if (role == info.roles.end()) {
        // A role has one entry under its name. A time equal to or slower than its own leaves the
        // list untouched, with no save, sort or announcement.
        info.roles.emplace(entry.name, entry);
    } else if (int64_t(time) < role->second.value) {
        role->second.value = time;
    } else {
        return;
    }
    info.needSave = 1;
    // The sorted list is now out of date but is not rebuilt yet. Requests keep getting the
    // previous one until a save, or the size check below, sorts again.
    info.isSorted = 0;
    if (info.roles.size() > kSortAbove) Sort(info);
    // An equal time passes only for the group that set the record, so its other members are
    // notified too. If group 7 brings 300 down to 280, its first member sets best to 280 and the
    // next passes as equal; group 8 with 280 stops here.
    if (time > info.best || (time == info.best && groupKey != m_LastGroupKey)) return;
    if (LeadsOrAlone(player)) Announce(player, kBestTimeString, map, level, boss);
    info.best = time;
    m_LastGroupKey = groupKey;
    player.CallPlayerWorld("WRankMgr:OnNtfyIT", player.GetID(), time);
}

void SInstanceRanking::Announce(SCPlayer& player, uint32_t stringId, uint32_t map, int32_t level, const char* boss) {
    const SMapTemplateQueryer tpl(map);
    SCenterChatMgr* chat = SGetCenterChatMgr();
    const SStringRes* res = SGetStringRes();
    // Without the map template, the chat or the string table the message is dropped; the ranking
    // itself has been updated by the caller where needed and does not depend on it.
    if (!tpl.IsValid() || chat == nullptr || res == nullptr) return;
    const char* mapName = tpl.GetStr(kMapTplName);
    const char* levelName = res->GetInstLvName(level);
    chat->GlobalMsg(stringId, kBannerMs, 0, chat->GetPlayerLinkStr(player.GetRoleName()), mapName, levelName, boss, 1,
                    1, 0, kLinkChannel, 0);
    const int32_t cate = tpl.GetInt(kMapTplCate);
    if (std::find(std::begin(kPlainNameCates), std::end(kPlainNameCates), cate) != std::end(kPlainNameCates))
        chat->GlobalMsg(stringId, kBannerMs, 0, player.GetRoleName(), mapName, levelName, boss, 1, 1, 0,
                        kPlainChannel, 0);
}

// ---- sorting and lists

void SInstanceRanking::Sort(SKeyInfo& info) {
    // Makes repeated calls cheap and keeps the version unchanged when no time has changed since
    // the last sort.
    if (info.isSorted != 0) return;
    std::vector<SRankingRecDescCom> list;
    list.reserve(info.roles.size());
    for (const auto& [name, entry] : info.roles) list.push_back(entry);
    // Ascending, as a shorter time is better. The stable sort keeps equal times in the order the
    // roles container yields them.
    std::stable_sort(list.begin(), list.end(),
                     [](const SRankingRecDescCom& a, const SRankingRecDescCom& b) { return a.value < b.value; });
    RankAndCut(
        list, info.roles, [](const SRankingRecDescCom& a, const SRankingRecDescCom& b) { return a.value == b.value; },
        [&info](SRankingRecDescCom& e, uint16_t rank) {
            // The rank is written to both the list entry and the role's own entry, so the two
            // copies agree.
            e.rank = rank;
            e.extra = 0;
            SRankingRecDescCom& kept = info.roles[e.name];
            kept.rank = rank;
            kept.extra = 0;
        });
    info.sorted.list = std::move(list);
    // The first list gets version 1, because SendPage uses 0 to say there is no list. Each rebuild
    // changes the number, which is how ReqRkLs notices an outdated cache.
    info.sorted.version = info.hasList ? uint16_t(info.sorted.version + 1) : 1;
    info.hasList = true;
    info.isSorted = 1;
}

void SInstanceRanking::SendPage(SCPlayer& player, uint32_t listId, uint32_t key, int32_t label, const SKeyInfo* info) {
    const bool listed = info != nullptr && info->hasList;
    const size_t n = listed ? info->sorted.list.size() : 0;
    // The buffer has room for kListed entries, so the sorted list must not be longer than that.
    uint8_t msg[rankproto::kInstPageHead + sizeof(SRankingRecDescCom) * kListed];
    SByteWriter out(msg, sizeof msg);
    out.U8(rankproto::kCenterId).U8(rankproto::kCenterResult).U32(player.GetID());
    // A key without a list is still answered, with version 0 and count 0.
    out.U16(listed ? info->sorted.version : 0).U16(uint16_t(listId)).U8(uint8_t(n)).U32(key).I32(label);
    if (n != 0) out.Bytes(info->sorted.list.data(), sizeof(SRankingRecDescCom) * n);
    player.SendMsgToPlayerWorld(msg, uint32_t(out.Pos()));
}

void SInstanceRanking::SendOwn(SCPlayer& player, uint32_t listId, uint32_t key, const SKeyInfo* info) {
    SRankingRecDescCom own{};
    uint32_t position = 0;
    if (info != nullptr && info->hasList) {
        const auto& list = info->sorted.list;
        // Searches for the player's name from the top. Position is 1-based, and 0 together with a
        // zeroed entry tells the player that it is not listed.
        for (size_t p = 0; p < list.size() && position == 0; ++p) {
            if (std::strncmp(list[p].name, player.GetRoleName(), kNameField - 1) != 0) continue;
            position = uint32_t(p + 1);
            own = list[p];
        }
    }
    uint8_t msg[rankproto::kSelfResultLen];
    SByteWriter(msg, sizeof msg)
        .U8(rankproto::kCenterId)
        .U8(rankproto::kCenterSelfResult)
        .U32(player.GetID())
        .U16(uint16_t(listId))
        .U32(key)
        .U32(position)
        .Bytes(&own, sizeof own);
    player.SendMsgToPlayerWorld(msg, sizeof msg);
}

int32_t SInstanceRanking::ReqRkLs(uint32_t playerId, uint32_t listId, uint32_t key, int32_t version,
                                  uint32_t hasCache, uint32_t wantsOwn, int32_t label) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    const auto it = m_Keys.find(key);
    SKeyInfo* info = it != m_Keys.end() ? &it->second : nullptr;
    // A list that was never sorted is built now and sent in full, whatever version the asker
    // names. Otherwise an asker with a cache gets the short answer when its version matches or the
    // key is unknown. For example, a cached 4 against a current 5 falls through to the full page.
    if (info != nullptr && !info->hasList) {
        Sort(*info);
    } else if (hasCache != 0 && (info == nullptr || uint16_t(version) == info->sorted.version)) {
        player->CallPlayerWorld("WRankMgr:ResRkLs", playerId, key, label);
        if (wantsOwn != 0) SendOwn(*player, listId, key, info);
        return 1;
    }
    SendPage(*player, listId, key, label, info);
    // After a full page the player's own entry is always sent; wantsOwn matters only for the short
    // answer above.
    SendOwn(*player, listId, key, info);
    return 1;
}

void SInstanceRanking::SendMembers(SCPlayer& player, uint8_t kind, uint32_t key, const SInstanceRkLsData& group) {
    uint8_t msg[rankproto::kInstHead + sizeof(SInstanceRkLsMember) * kMaxMembers];
    SByteWriter out(msg, sizeof msg);
    out.U8(rankproto::kCenterId).U8(kind).U32(player.GetID()).U32(key).U32(group.count).U32(group.groupKey);
    // Only the filled members are sent, so the message length varies with the count.
    out.Bytes(group.members, sizeof(SInstanceRkLsMember) * group.count);
    player.SendMsgToPlayerWorld(msg, uint32_t(out.Pos()));
}

int32_t SInstanceRanking::ReqInstT(uint32_t playerId, uint32_t map, int32_t level) {
    SCPlayer* player = Online(playerId);
    const uint32_t key = Key(map, level);
    const auto it = m_Keys.find(key);
    if (player == nullptr || it == m_Keys.end()) return 0;
    SKeyInfo& info = it->second;
    if (!info.hasList) Sort(info);
    const auto& list = info.sorted.list;
    // The members sharing the best time, and that time in place of a group key.
    SInstanceRkLsData group{};
    group.groupKey = list.empty() ? 0 : uint32_t(list[0].value);
    // The list is sorted, so the holders of the best time stand at its head and the loop ends at
    // the first slower one. Times 280, 280, 295 give two members.
    for (size_t p = 0; p < list.size() && p < kMaxMembers && list[p].value == list[0].value; ++p) {
        // The captain value is taken from the role's entry; a listed name no longer present there
        // is left out.
        const auto role = info.roles.find(list[p].name);
        if (role != info.roles.end()) group.members[group.count++] = Member(role->second.name, role->second.captain);
    }
    SendMembers(*player, rankproto::kCenterInstTime, key, group);
    return 1;
}

int32_t SInstanceRanking::ReqFirstK(uint32_t playerId, uint32_t map, int32_t level) {
    SCPlayer* player = Online(playerId);
    const uint32_t key = Key(map, level);
    const auto it = m_FirstKills.find(key);
    if (player == nullptr || it == m_FirstKills.end()) return 0;
    SendMembers(*player, rankproto::kCenterFirstKill, key, it->second);
    return 1;
}

void SInstanceRanking::GMClearAllInstRank() {
    if (SIsCurSvrDataLimit()) return;
    SDBClearAllInsRank(nullptr, 0, kMainDb);
    // The worlds are told key by key, so this has to run before m_Keys is cleared. Keys whose list
    // was never built are skipped.
    for (const auto& [key, info] : m_Keys)
        if (info.hasList) ToWorld(kAllWorlds, "WRankMgr:ClearInsRank", key);
    m_Keys.clear();
    m_SaveCursor = m_Keys.end();
    ToWorld(kAllWorlds, "WRankMgr:ClearAllInst");
    m_FirstKills.clear();
}

// ---- saving

void SInstanceRanking::TimeTrigger1FPS() {
    // The counter starts at 0, so the first tick already tries a save.
    if (m_Seconds % kSaveEverySec == 0) SaveStep(false);
    ++m_Seconds;
}

void SInstanceRanking::Save(uint32_t key, SKeyInfo& info) {
    m_LastSave = m_Clock();
    // Rows are written with their position, so the list must be current before it is walked.
    Sort(info);
    const uint32_t map = MapOf(key);
    const int32_t level = LevelOf(key);
    // The stored list is replaced as a whole: its old rows are cleared before the new ones are
    // queued, otherwise entries that dropped out would remain.
    SDBClearInsRank(int(map), level, kStoredBest, nullptr, 0, kMainDb);
    uint8_t ctx[kCtxLen];
    Context(ctx, kDbBestSave, map, level);
    int position = 0;
    for (const SRankingRecDescCom& e : info.sorted.list) {
        if (SDBSetInsRank(int(map), level, kStoredBest, ++position, e.name, e.league, e.value,
                          uint8_t(e.profession), e.extra, 0, char(e.captain), 0, ctx, sizeof ctx, kMainDb) != 0)
            ++m_PendingBest;
    }
    // The next improved time sets the flag again through UpdateBest.
    info.needSave = 0;
}

bool SInstanceRanking::SaveStep(bool full) {
    // Reports finished at once, so that shutdown on such a server does not wait for saves that
    // never happen.
    if (SIsCurSvrDataLimit()) return true;
    return SaveWalk(
        m_Keys, m_SaveCursor, full,
        [this] { return m_PendingBest == 0 || m_Clock() - m_LastSave > kSaveGapMs; },
        [this](std::map<uint32_t, SKeyInfo>::iterator it) { Save(it->first, it->second); });
}

void SInstanceRanking::NotifyShutdown() {
    m_ShutdownAt = m_Clock();
}

bool SInstanceRanking::ShutdownLoop() {
    // The time limit comes first: once it has passed, shutdown goes ahead even with saves
    // outstanding.
    if (m_Clock() - m_ShutdownAt > kShutdownWaitMs) return true;
    return SaveStep(true) && GetPendingSaves() == 0;
}

// ---- database results

void SInstanceRanking::OnLoadBest(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // An error or an empty result returns before m_Keys is touched, so no empty list is created
    // for the key.
    if (length < kCtxLen || result->GetRetCode() == 0 || result->GetRowCount() == 0) return;
    SByteReader in(ctx, length);
    SKeyInfo& info = m_Keys[Key(in.At<uint32_t>(2), in.At<int32_t>(6))];
    info.roles.clear();
    info.sorted.list.clear();
    const uint32_t rows = std::min<uint32_t>(result->GetRowCount(), kListed);
    uint16_t rank = 0;
    for (uint32_t r = 0; r < rows; ++r) {
        SRankingRecDescCom e{};
        long long value = 0;
        int profession = 0, extra = 0, captain = 0;
        result->GetData(r, 4, e.name, sizeof e.name);
        result->GetData(r, 5, e.league, sizeof e.league);
        result->GetData(r, 6, value);
        result->GetData(r, 7, profession);
        result->GetData(r, 8, extra);
        result->GetData(r, 10, captain);
        // Terminates both texts whatever the column held, since the name is used as a string key
        // below.
        e.name[sizeof e.name - 1] = e.league[sizeof e.league - 1] = '\0';
        e.value = value;
        e.profession = uint16_t(profession);
        e.extra = uint16_t(extra);
        e.captain = uint8_t(captain);
        // Equal neighbours share a rank and the next value takes the following number: 280, 280,
        // 295 become 1, 1, 2. The test for row 0 also keeps back() off an empty list.
        if (r == 0 || value != info.sorted.list.back().value) ++rank;
        e.rank = rank;
        info.sorted.list.push_back(e);
        info.roles[e.name] = e;
    }
    info.sorted.version = 1;
    info.hasList = true;
    info.needSave = 0;
    info.isSorted = 1;
    // The row count was checked above, so there is a first entry. The rows are taken in the order
    // delivered, which makes it the best time.
    info.best = uint32_t(info.sorted.list.front().value);
}

void SInstanceRanking::OnLoadFirstKill(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kCtxLen || result->GetRetCode() == 0 || result->GetRowCount() == 0) return;
    SByteReader in(ctx, length);
    SInstanceRkLsData kill{};
    // Capped at the size of the members array, which the loop fills by row index.
    kill.count = std::min<uint32_t>(result->GetRowCount(), kMaxMembers);
    for (uint32_t r = 0; r < kill.count; ++r) {
        char name[kNameField] = {};
        int captain = 0;
        result->GetData(r, 4, name, sizeof name);
        result->GetData(r, 10, captain);
        name[kNameField - 1] = '\0';
        kill.members[r] = Member(name, uint32_t(captain));
        // The group key is read from every row into the same field, as the members belong to one
        // group.
        result->GetData(r, 6, kill.groupKey);
    }
    m_FirstKills[Key(in.At<uint32_t>(2), in.At<int32_t>(6))] = kill;
}

void SInstanceRanking::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The kind is in byte 1, so two bytes are needed. The clear calls pass no context, so a reply
    // to one of them has nothing to settle here.
    if (ctx == nullptr || length < 2) return;
    switch (ctx[1]) {
        case kDbFirstKillSave:
            // The check keeps the counter from dropping below zero on an unexpected reply.
            if (m_PendingFirstKill > 0) --m_PendingFirstKill;
            return;
        case kDbBestSave:
            if (m_PendingBest > 0) --m_PendingBest;
            return;
        case kDbFirstKillLoad:
            return OnLoadFirstKill(result);
        case kDbBestLoad:
            return OnLoadBest(result);
        default:
            return;
    }
}
