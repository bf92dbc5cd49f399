/*
 * Reports from the worlds only change an activity's role records and mark them. Sort later turns
 * the records into a ranked list, SetSyncRkInfo copies that list into m_Published, and both the
 * clients' requests and the award mails read that copy. The tick drives saving, publishing and
 * awards, in that order. A save sends one database request per role and counts them in m_Pending
 * until ProcessDbRet sees the answers, which paces saving and holds up shut-down. Init has to run
 * first, as it sets the save cursor and queues the loads.
 */
#include "center/zor_actranking.h"

#include <algorithm>
#include <cstring>

#include "center/zor_rankcommon.h"
#include "db/zor_dbprocs.h"
#include "login/zor_cplayer.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_rankproto.h"
#include "social/zor_ranklistcfg.h"

using namespace rankcommon;

namespace {

constexpr uint32_t kBannerMs = 2000;
constexpr int32_t kAnnounceChannel = 4;
constexpr int32_t kPublishEverySec = 3600;
constexpr int32_t kAwardEverySec = 20;
constexpr size_t kMailTitleLen = 256;

void OnTick(void* self) {
    static_cast<SActRanking*>(self)->TimeTrigger1FPS();
}

// Lays out the six bytes that come back with a database result: module id at 0, kind at 1, map id
// at 2 to 5. ProcessDbRet and OnLoad read these fixed offsets, so all three change together.
void Context(uint8_t (&ctx)[SActRanking::kCtxLen], uint8_t kind, uint32_t map) {
    SByteWriter(ctx, sizeof ctx).U8(rankproto::kActDbId).U8(kind).U32(map);
}

// 90 with extra 1000 comes before 90 with extra 1200, and both come before 95 with extra 500.
bool Before(const SActRankingDescCom& a, const SActRankingDescCom& b) {
    return a.value != b.value ? a.value < b.value : a.extra < b.extra;
}

const char* Str(uint32_t id) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->Id2String(id) : "";
}

}  // namespace

SActRanking::~SActRanking() = default;

bool SActRanking::Init() {
    m_ShutdownAt = m_Pending = 0;
    m_Seconds = 0;
    m_LastSave = m_LastExtra = m_Clock();
    m_Keys.clear();
    // Clearing the map invalidates its iterators, so the cursor must be set anew before SaveStep
    // uses it.
    m_SaveCursor = m_Keys.begin();
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SActRanking"}) || !env->SetGlobal("ActRank") ||
        !SRegTimeTask(kTickLevel, OnTick, this))
        return false;
    const SActRankListCfg* acts = SGetActRankListCfg();
    if (SIsCurSvrDataLimit() || acts == nullptr) return true;
    for (int32_t row = 0; row < acts->GetRowNum(); ++row) {
        if (acts->GetInt(row, kActRkEnable) == 0) continue;
        const uint32_t map = uint32_t(acts->GetInt(row, kActRkMapId));
        uint8_t ctx[kCtxLen];
        Context(ctx, kDbLoad, map);
        SDBGetInsRank(int(map), 0, kStoredKind, ctx, sizeof ctx, kMainDb);
    }
    return true;
}

void SActRanking::Unit() {
    m_Keys.clear();
    m_SaveCursor = m_Keys.end();
}

const SActRanking::SKeyInfo* SActRanking::GetKey(uint32_t map) const {
    const auto it = m_Keys.find(map);
    return it != m_Keys.end() ? &it->second : nullptr;
}

const SActRanking::SActRkSyncInfo* SActRanking::GetPublished(uint32_t map) const {
    const auto it = m_Published.find(map);
    return it != m_Published.end() ? &it->second : nullptr;
}

// ---- results

int32_t SActRanking::ReqAddData(uint32_t map, uint32_t value, uint32_t extra, uint32_t playerId) {
    // Name and profession come from the online player, so a report for anyone else is dropped with
    // 0. Every other outcome returns 1, even a result that is no improvement.
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    SKeyInfo& info = m_Keys[map];
    SActRankingDescCom entry{};
    entry.profession = Profession(*player);
    SByteWriter(reinterpret_cast<uint8_t*>(entry.name), sizeof entry.name)
        .Text(player->GetRoleName(), sizeof entry.name);
    entry.value = value;
    entry.extra = extra;
    // With 90 stored, a report of 95 or a second 90 changes and marks nothing, while 80 replaces
    // value and extra.
    const auto role = info.roles.find(entry.name);
    if (role == info.roles.end()) {
        info.roles.emplace(entry.name, entry);
    } else if (value < role->second.value) {
        role->second.value = value;
        role->second.extra = extra;
    } else {
        return 1;
    }
    info.needSave = info.needSort = 1;
    if (info.roles.size() > kSortAbove) Sort(info);
    // Only a value below the best, or one equal to it whose extra matches m_LastExtra, gets past
    // this line.
    if (value > info.best || (value == info.best && extra != m_LastExtra)) return 1;
    const SActRankListCfg* acts = SGetActRankListCfg();
    const int32_t row = acts != nullptr ? acts->GetRowIdxByMapID(map) : -1;
    if (row >= 0 && SActRankListQueryer(row).GetInt(kActRkFirstBanners) != 0 && SMapTemplateQueryer(map).IsValid())
        Announce(*player, map);
    // The best moves on even when the table row, the banner flag or the map template ruled out a
    // banner.
    info.best = value;
    m_LastExtra = extra;
    return 1;
}

void SActRanking::Announce(SCPlayer& player, uint32_t map) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (chat == nullptr) return;
    chat->GlobalMsg(kAnnounceString, kBannerMs, 0, chat->GetPlayerLinkStr(player.GetRoleName()),
                    SMapTemplateQueryer(map).GetStr(kMapTplName), "", "", 1, 1, 0, kAnnounceChannel, 0);
}

// Does nothing while needSort is 0, so callers may call it freely and the version moves only after
// a marked change. Code that changes roles must set needSort first, or the old list stays.
void SActRanking::Sort(SKeyInfo& info) {
    if (info.needSort == 0) return;
    std::vector<SActRankingDescCom> list;
    list.reserve(info.roles.size());
    for (const auto& [name, entry] : info.roles) list.push_back(entry);
    // The map hands the entries over in name order, and the stable sort keeps that order between
    // entries equal in value and extra.
    std::stable_sort(list.begin(), list.end(), Before);
    RankAndCut(
        list, info.roles,
        [](const SActRankingDescCom& a, const SActRankingDescCom& b) {
            return a.value == b.value && a.extra == b.extra;
        },
        [&info](SActRankingDescCom& e, uint16_t rank) { e.rank = info.roles[e.name].rank = rank; });
    info.sorted.list = std::move(list);
    info.sorted.version = info.hasList ? info.sorted.version + 1 : 1;
    info.hasList = true;
    info.needSort = 0;
}

// ---- publishing

bool SActRanking::SetSyncRkInfo(uint32_t map) {
    // The entry is created before the key is looked up, so a map without records still gets an
    // empty list at version 0, which ReqSrhLs can then send.
    SActRkSyncInfo& published = m_Published[map];
    const auto it = m_Keys.find(map);
    if (it == m_Keys.end()) return false;
    SKeyInfo& info = it->second;
    Sort(info);
    ++published.version;
    published.list.clear();
    for (const SActRankingDescCom& e : info.sorted.list) {
        SActRkClientInfo c{};
        c.profession = e.profession;
        c.rank = e.rank;
        c.value = e.value;
        std::memcpy(c.name, e.name, sizeof c.name);
        published.list.push_back(c);
    }
    return true;
}

int32_t SActRanking::UpdateSyncRkInfo() {
    // SetSyncRkInfo only looks up in m_Keys and inserts into m_Published, so this loop's iterator
    // stays valid.
    for (const auto& [map, info] : m_Keys)
        if (info.hasList) SetSyncRkInfo(map);
    return 1;
}

void SActRanking::SendList(SCPlayer& player, uint32_t map, const SActRkSyncInfo& published) {
    uint8_t msg[rankproto::kARDateHead + sizeof(SActRkClientInfo) * kListed];
    // The message buffer has room for kListed entries, so the count is capped before copying.
    const size_t n = std::min(published.list.size(), kListed);
    SByteWriter out(msg, sizeof msg);
    out.U8(rankproto::kCenterId).U8(rankproto::kCenterARDate).U32(player.GetID());
    out.U16(uint16_t(published.version)).U32(map).U8(uint8_t(n));
    if (n != 0) out.Bytes(published.list.data(), sizeof(SActRkClientInfo) * n);
    player.SendMsgToPlayerWorld(msg, uint32_t(out.Pos()));
}

int32_t SActRanking::ReqSrhLs(uint32_t playerId, uint32_t map, int32_t version) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr) return 0;
    auto it = m_Published.find(map);
    if (it == m_Published.end()) {
        SetSyncRkInfo(map);
        // Clients receive only the low 16 bits of the version, so both sides are cut before
        // comparing: 65537 went out as 1 and matches a returned 1.
        it = m_Published.find(map);
    } else if (uint16_t(version) == uint16_t(it->second.version)) {
        uint8_t msg[rankproto::kARUseSelfLen];
        SByteWriter(msg, sizeof msg)
            .U8(rankproto::kCenterId)
            .U8(rankproto::kCenterARUseSelf)
            .U32(playerId)
            .U32(map);
        player->SendMsgToPlayerWorld(msg, sizeof msg);
        return 1;
    }
    if (it == m_Published.end()) return 0;
    SendList(*player, map, it->second);
    return 1;
}

void SActRanking::ClearRkInfoData(uint32_t map) {
    const auto it = m_Keys.find(map);
    if (it == m_Keys.end()) return;
    SKeyInfo& info = it->second;
    // needSort must be set before Sort, which would otherwise return early and leave the old list
    // to be published.
    info.needSave = info.needSort = 1;
    info.best = 0xFFFFFFFF;
    info.roles.clear();
    Sort(info);
    SetSyncRkInfo(map);
}

// ---- the tick: saves and weekly awards

void SActRanking::TimeTrigger1FPS() {
    // The count starts at 0, so the first tick after Init runs all three jobs; award steps then
    // follow at 20, 40 and so on, publishing at 3600.
    const int32_t n = m_Seconds;
    if (n % kSaveEverySec == 0) SaveStep(false);
    if (n % kPublishEverySec == 0 && !SIsCurSvrDataLimit()) UpdateSyncRkInfo();
    if (n % kAwardEverySec == 0) StepAwards();
    m_Seconds = n + 1;
}

// Rewrites the whole stored ranking, so roles gone from the records leave the database too. Rows
// are numbered from 1 in name order; the rank is not stored, since Sort works it out again after a
// load.
void SActRanking::Save(uint32_t map, SKeyInfo& info) {
    m_LastSave = m_Clock();
    Sort(info);
    SDBClearInsRank(int(map), 0, kStoredKind, nullptr, 0, kMainDb);
    uint8_t ctx[kCtxLen];
    Context(ctx, kDbSave, map);
    int seq = 0;
    for (const auto& [name, e] : info.roles) {
        // A non-zero return counts as a request whose answer ProcessDbRet will take off m_Pending.
        // The clear above carries no context and is not counted.
        if (SDBSetInsRank(int(map), 0, kStoredKind, ++seq, e.name, "", int64_t(e.value), e.profession,
                          int(e.extra), 0, 0, 0, ctx, sizeof ctx, kMainDb) != 0)
            ++m_Pending;
    }
    info.needSave = 0;
}

bool SActRanking::SaveStep(bool full) {
    if (SIsCurSvrDataLimit()) return true;
    // The condition holds once every row is answered or kSaveGapMs has passed, so a lost answer
    // cannot block saving for good. The unsigned difference stays right when the millisecond clock
    // wraps.
    return SaveWalk(
        m_Keys, m_SaveCursor, full, [this] { return m_Pending == 0 || m_Clock() - m_LastSave > kSaveGapMs; },
        [this](std::map<uint32_t, SKeyInfo>::iterator it) { Save(it->first, it->second); });
}

bool SActRanking::Award(int32_t row) {
    const SActRankListCfg* acts = SGetActRankListCfg();
    const SActRankListQueryer act(row);
    const uint32_t map = uint32_t(act.GetInt(kActRkMapId));
    // A disabled activity is not published afresh, but a list published earlier is still mailed.
    if (acts->GetActEnable(map)) SetSyncRkInfo(map);
    const auto it = m_Published.find(map);
    if (it == m_Published.end()) return false;
    const std::string title =
        FormatNames(Str(kMailText2), act.GetStr(kActRkName)).substr(0, kMailTitleLen - 1);
    const int32_t gainsRow = act.GetInt(kActRkGainsId) - 1;
    bool sent = false;
    const auto& list = it->second.list;
    // MailReward stands before the || so that it runs for each entry; the other way round, the
    // first mail sent would suppress the rest.
    for (int32_t e = 0; e < int32_t(list.size()) && e < kRewardRanks; ++e)
        sent = MailReward(list[size_t(e)].name, RewardText(gainsRow, e), Str(kMailText1), title.c_str()) || sent;
    return sent;
}

void SActRanking::StepAwards() {
    const SActRankListCfg* acts = SGetActRankListCfg();
    const uint32_t now = SUnixTimeStamp();
    if (SIsCurSvrDataLimit() || acts == nullptr || !InAwardHour(now, uint32_t(SGetGlobalTaskShrData(kAwardsDoneVal))))
        return;
    const int32_t rows = acts->GetRowNum();
    int32_t k = SGetGlobalTaskShrData(kAwardsRowVal);
    if (k < rows) {
        // Each step stops after the first activity that sent a mail. With 5 rows and progress 0,
        // if row 0 sends nothing and row 1 does, 2 is stored and the next step starts at row 2.
        int32_t i = k < 0 ? 0 : k;
        while (i < rows && !Award(i)) ++i;
        k = i < rows ? i + 1 : rows;
        SChgGlobalTaskShrData(kAwardsRowVal, k);
    }
    if (k < rows) return;
    // Reached in the step that handles the last row, or at once with an empty table; the row goes
    // back to 0 for the next round.
    SChgGlobalTaskUShrData(kAwardsDoneVal, now);
    SChgGlobalTaskShrData(kAwardsRowVal, 0);
}

void SActRanking::NotifyShutdown() {
    m_ShutdownAt = m_Clock();
}

bool SActRanking::ShutdownLoop() {
    // The wait runs from the moment NotifyShutdown noted, so that call must come first. Once it is
    // over, the loop reports done even with rows unanswered.
    if (m_Clock() - m_ShutdownAt > kShutdownWaitMs) return true;
    return SaveStep(true) && m_Pending == 0;
}

// ---- database results

void SActRanking::OnLoad(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kCtxLen || result->GetRetCode() == 0 || result->GetRowCount() == 0) return;
    SKeyInfo& info = m_Keys[SByteReader(ctx, length).At<uint32_t>(2)];
    info.roles.clear();
    info.sorted.list.clear();
    info.best = 0xFFFFFFFF;
    for (uint32_t r = 0; r < result->GetRowCount(); ++r) {
        SActRankingDescCom e{};
        int value = 0, profession = 0, extra = 0;
        // Columns 4, 6, 7 and 8 match the argument positions in Save's SDBSetInsRank call, counted
        // from 0: name, value, profession, extra.
        result->GetData(r, 4, e.name, sizeof e.name);
        result->GetData(r, 6, value);
        result->GetData(r, 7, profession);
        result->GetData(r, 8, extra);
        e.name[sizeof e.name - 1] = '\0';
        e.value = uint32_t(value);
        e.profession = uint8_t(profession);
        e.extra = uint32_t(extra);
        info.best = std::min(info.best, e.value);
        info.sorted.list.push_back(e);
        info.roles[e.name] = e;
    }
    info.sorted.version = 1;
    info.hasList = true;
    // The loaded rows carry no rank, so the next Sort must rebuild the list from roles.
    info.needSave = info.needSort = 1;
}

void SActRanking::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < 2) return;
    if (ctx[1] == kDbSave) {
        // An answer arriving after Init reset the count must not wrap the unsigned value below 0.
        if (m_Pending > 0) --m_Pending;
    } else if (ctx[1] == kDbLoad) {
        OnLoad(result);
    }
}
