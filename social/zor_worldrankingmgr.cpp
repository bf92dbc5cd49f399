/*
 * Keeps one page of records per score type and the owners of the ranking statues, and passes
 * ranking data from the center to clients. Init builds empty pages and queues a query for each;
 * answers come in through ProcessDbRet, which picks the handler from the context bytes packed with
 * the query. Center messages are dispatched by sub id through a table and, where they carry lists,
 * repacked for the client. Statue changes raise m_StatueVersion, and RefStatue dresses a map again
 * when the version remembered for it differs.
 */
#include "social/zor_worldrankingmgr.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npctemplateset.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "map/zor_mapspawncfg.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercall.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_ranklistcfg.h"
#include "social/zor_rankproto.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerrankagent.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_playerrechargerank.h"

using namespace rankproto;

namespace {

constexpr uint32_t kTimeTaskLevel = 8;
// The core's main game database.
constexpr int kMainDb = -1;
// Point type for which UpdateStatue takes the statue as given, without asking the database for the
// role's sex.
constexpr uint32_t kStatueNoDb = 9999;
// Point type whose value carries sex and profession together, so UpdateStatue needs no query for
// it either.
constexpr uint32_t kStatueSelf = 0;
constexpr uint32_t kStatusInstTime = 2410;
constexpr uint32_t kStatusFirstKill = 2411;

// Looks up by player id, not by pool index. Null covers a missing player set, an unknown id and an
// invalid player, and callers then do nothing.
SPlayer* Here(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything; value is there
// to carry their one argument.
void ForEachPlayer(void (*fn)(int32_t index, uint32_t value), uint32_t value) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    for (int32_t index : set->Slots()) fn(index, value);
}

// The name of the boss actor of a map template; "" without one.
const char* BossName(uint32_t map) {
    // The column is looked up on the first call and kept for later ones.
    static const int32_t kBossCol = SMapTplCol("map_ef_bossid");
    const int32_t boss = SMapTemplateQueryer(map).GetInt(kBossCol);
    // A negative id would become a huge row number once unsigned, so anything not positive asks
    // for row 0.
    const SNpcTemplateQueryer row(boss > 0 ? uint32_t(boss) : 0u);
    return row.IsValid() ? row.GetStr(kNpcTaName) : "";
}

// The point types whose statues wear a figure of their group by profession and sex, with the string
// that names them.
struct SStatueGroup {
    int32_t pointType;
    uint32_t nameString;
};
// The position of a row counts as much as its content: RefStatue uses it to find the group's block
// of figure settings. The row {4, 2641} has position 1, so its block starts 10 settings after the
// first. Reordering the rows would swap figures between groups.
constexpr SStatueGroup kStatueGroups[] = {{58, 2640}, {4, 2641}, {39, 2639}, {55, 2642}, {0, 3217}};
// Size of one group's block, indexed by profession * 2 + sex.
constexpr int32_t kStatueFigures = 10;

// The text with its first "%s" replaced by the name; the rest is copied as it stands, never used as a
// format.
void SFormatOneName(char* out, size_t size, const char* format, const char* name) {
    std::string text = format != nullptr ? format : "";
    const size_t at = text.find("%s");
    // A text without the marker comes out unchanged, so the name does not appear in it.
    if (at != std::string::npos) text.replace(at, 2, name);
    std::snprintf(out, size, "%s", text.c_str());
}

// A plain function, as the timed task calls back through a pointer; self is the manager that Init
// registered.
void RetryStartup(void* self) {
    static_cast<SWorldRankingMgr*>(self)->StartupLoop();
}

}  // namespace

// The sub id of a center message is the index into this table, so the entries must stand in sub id
// order. An entry left out at the end would be a null member pointer that ProcessCenterMsg would
// call.
const SWorldRankingMgr::CenterProcess SWorldRankingMgr::m_CenterProtocolProcess[kCenterSubNum] = {
    &SWorldRankingMgr::ProcessResult,      &SWorldRankingMgr::ProcessInstTime,
    &SWorldRankingMgr::ProcessFirstKill,   &SWorldRankingMgr::ProcessSelfResult,
    &SWorldRankingMgr::ProcessSrhCostRank, &SWorldRankingMgr::ProcessARUseSelf,
    &SWorldRankingMgr::ProcessARDate,
};

SWorldRankingMgr::~SWorldRankingMgr() = default;

bool SWorldRankingMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldRankingMgr"}) ||
        !env->SetGlobal("WRankMgr")) {
        SSysDbgLog("SWorldRankingMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    m_StatueVersion = 0;
    BuildCache();
    // BuildCache has to come first, because it sets the position StartupLoop walks from. The timed
    // task repeats the loop for pages whose query could not be queued at once.
    SRegTimeTask(kTimeTaskLevel, RetryStartup, this);
    StartupLoop();
    return true;
}

void SWorldRankingMgr::Unit() {
    // Pointers handed out by GetCacheRecSet end with this clear.
    m_Cache.clear();
    m_StartupPending = false;
}

void SWorldRankingMgr::BuildCache() {
    // Counts answers to startup queries; OnRefRank compares it with the number of pages.
    m_StartupLoaded = 0;
    const SRankListSet* lists = SGetRankListSet();
    // Makes the page of a score type once and returns an existing one untouched, so the first row
    // that names a type settles its list id and data type.
    auto entry = [this](uint32_t type, const SRankListBuildData& rec, uint8_t banner) {
        auto [it, created] = m_Cache.try_emplace(type);
        if (!created) return it;
        SPage& page = it->second;
        page.fill(0);
        // Page head: version at byte 0, list id at 2, data type at 4, the low byte of the score
        // type at 5, banner at 6. Other methods read these places by number, so a change here must
        // be made there too.
        SByteWriter(page.data(), page.size())
            .U16(0)
            .U16(uint16_t(rec.id))
            .U8(rec.dataType)
            .U8(uint8_t(type))
            .U8(banner);
        return it;
    };
    for (int row = 0; lists != nullptr && row < lists->GetRecordNum(); ++row) {
        const SRankListBuildData& rec = *lists->GetRankListBuildData(row);
        // Rows that are switched off and the instance list add no pages.
        if (rec.enabled == 0 || rec.type == SRankListSet::kInstanceListType) continue;
        // The list as a whole goes in under label -1 with banner 0, ahead of its labels.
        entry(uint32_t(lists->GetScoreType(rec.id, -1)), rec, 0);
        for (int32_t l = 0; l < rec.labelCnt; ++l) {
            const uint32_t type = uint32_t(lists->GetScoreType(rec.id, l));
            // Must be asked before entry creates the page. A new page has its banner already; one
            // that existed, such as a label sharing the score type of its whole list, still has
            // the earlier value and gets this one written over it.
            const bool had = IsCached(type);
            auto it = entry(type, rec, rec.labels[l].banner);
            if (had) it->second[6] = rec.labels[l].banner;
        }
    }
    // Taken after the last page is in, so the walk covers them all.
    m_StartupNext = m_Cache.begin();
    m_StartupPending = true;
}

// A walk that can be resumed: the first query that is not accepted ends the loop with the position
// still on that page, and the next timed call goes on from there. No page is skipped or queued
// twice. The result is true even while pages are left.
bool SWorldRankingMgr::StartupLoop() {
    while (m_StartupPending && m_StartupNext != m_Cache.end()) {
        // Version 0 matches a new page, and the 1 marks the query as a startup one for OnRefRank
        // to count.
        if (!QueueRefresh(m_StartupNext->first, 0, 1)) break;
        ++m_StartupNext;
    }
    if (m_StartupNext == m_Cache.end()) m_StartupPending = false;
    return true;
}

bool SWorldRankingMgr::QueueRefresh(uint32_t scoreType, uint16_t version, uint32_t startup) {
    // True means nothing is left to do. A false for a type without a page would make StartupLoop
    // stop and try again for good.
    if (!IsCached(scoreType)) return true;
    uint8_t ctx[kRefRankCtxLen];
    // These bytes come back with the answer, and OnRefRank reads them by position: score type at
    // 2, version at 6, startup mark at 8.
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbRefRank).U32(scoreType).U16(version).U32(startup);
    return SDBGetPointRank(int(scoreType), ctx, sizeof ctx, kMainDb) != 0;
}

const uint8_t* SWorldRankingMgr::GetCacheRecSet(uint32_t scoreType) const {
    const auto it = m_Cache.find(scoreType);
    // Points into the cache itself, so the next refresh of this type changes the bytes the caller
    // is looking at.
    return it != m_Cache.end() ? it->second.data() : nullptr;
}

bool SWorldRankingMgr::ComparCacheVersion(uint32_t scoreType, uint16_t version) const {
    const uint8_t* page = GetCacheRecSet(scoreType);
    // Tests for equality, so an older and a newer version both count as different, and a type
    // without a page matches nothing.
    return page != nullptr && SByteReader(page, kPageLen).At<uint16_t>(0) == version;
}

const SSCacheRefStatueSet* SWorldRankingMgr::GetStatue(int32_t pointType) const {
    const auto it = m_Statues.find(pointType);
    return it != m_Statues.end() ? &it->second : nullptr;
}

// Turns one result row into a record of kRecLen bytes. place decides where the rank comes from:
// without it the rank is the row number plus 1, so row 0 is first; with it the rank is column 7,
// which is also handed back through the pointer.
void SWorldRankingMgr::FillRecord(IProcResult* result, uint32_t row, uint8_t* rec, int* place) {
    char name[kTextField] = {}, text[kTextField] = {};
    long long score = 0;
    int profession = 0, col6 = 0, col7 = 0, col8 = 0;
    result->GetData(row, 1, name, sizeof name);
    result->GetData(row, 2, text, sizeof text);
    result->GetData(row, 4, score);
    result->GetData(row, 5, profession);
    result->GetData(row, 6, col6);
    result->GetData(row, 7, col7);
    // Column 8 is fetched as a 64-bit value, while the record holds its low 16 bits.
    long long ext = 0;
    result->GetData(row, 8, ext);
    col8 = int(ext);
    if (place != nullptr) *place = col7;
    SByteWriter(rec, kRecLen)
        .U16(uint16_t(place != nullptr ? col7 : int(row) + 1))
        .Text(name, kTextField)
        .Text(text, kTextField)
        .I16(int16_t(profession))
        .I16(int16_t(col6))
        .I64(score)
        .I16(int16_t(col8));
}

void SWorldRankingMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Two bytes are enough to read the sub id; each branch then asks for the length it needs.
    if (ctx == nullptr || length < 2) return;
    const uint8_t sub = ctx[1];
    // Refresh and statue answers belong to no player. They must be taken out before the lookup
    // below, because bytes 2 to 5 hold a score type or point type in them, not a player id.
    if (sub == kDbRefRank) return OnRefRank(result);
    if (sub == kDbStatueSex) return OnStatueSex(result);
    if (length < kPointCtxLen) return;
    SPlayer* player = Here(SByteReader(ctx, length).At<uint32_t>(2));
    // The player may have left while the query ran; the answer is then dropped.
    if (player == nullptr) return;
    if (sub == kDbSelfRank) {
        player->GetRankAgent().OnDBSelfRank(result);
    } else if (sub == kDbLoadPoint) {
        player->GetRankAgent().OnDBLoadPoint(result);
    } else if (sub >= kDbRechargeFirst && sub <= kDbRechargeLast) {
        player->GetRechargeRank().ProcessDbRet(result);
    }
}

void SWorldRankingMgr::OnRefRank(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length < kRefRankCtxLen) return;
    SByteReader in(ctx, length);
    const uint32_t scoreType = in.At<uint32_t>(2);
    const uint16_t version = in.At<uint16_t>(6);
    // Counted before the result is judged, so a failed query counts as well and one bad list
    // cannot hold the signal back. The order of the tests matters: the counter moves for startup
    // answers on world 1 and for nothing else. With 3 pages, the third such answer tells the
    // center.
    if (in.At<uint32_t>(8) != 0 && SGetCurWorldId() == 1 && ++m_StartupLoaded == m_Cache.size())
        SChgCenterComShrData(kStartupLoadedSlot, 1);
    const auto it = m_Cache.find(scoreType);
    // A failed query leaves the page with its earlier records and version.
    if (!SProcResultOk(result) || it == m_Cache.end()) return;
    SPage& page = it->second;
    // Rows beyond kPageRecords are left out, as the page has no room for them.
    const uint32_t count =
        result->GetRowCount() < uint32_t(kPageRecords) ? result->GetRowCount() : kPageRecords;
    // Cleared first, so that 3 rows arriving after 5 do not leave two old names behind.
    std::memset(page.data() + kPageHead, 0, kRecLen * kPageRecords);
    for (uint32_t i = 0; i < count; ++i)
        FillRecord(result, i, page.data() + kPageHead + kRecLen * i, nullptr);
    page[kPageCount] = uint8_t(count);
    // Rewrites the first two bytes; the list id, types and banner from BuildCache stay as they
    // are.
    SByteWriter(page.data(), page.size()).U16(version);
}

void SWorldRankingMgr::AnnounceFirstPlaces(const char* roleName) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    const SRankListSet* lists = SGetRankListSet();
    if (chat == nullptr || lists == nullptr || roleName == nullptr) return;
    for (const auto& [scoreType, page] : m_Cache) {
        // Byte 6 is the banner value from BuildCache: 0 means the list is not announced. A page
        // without records has no first place to compare.
        if (page[6] == 0 || page[kPageCount] == 0) continue;
        char first[kTextField];
        // Record 0 is the first row of the database answer, and its name stands for the first
        // place.
        SByteReader(page.data() + kPageHead + kRecName, kTextField).Text(first, sizeof first);
        if (std::strcmp(first, roleName) != 0) continue;
        const int32_t list = SByteReader(page.data(), page.size()).At<uint16_t>(2);
        const char* name = lists->GetRankListName(list);
        const char* label = lists->GetRankListLabelDescByScoreType(list, int32_t(scoreType));
        // The message names both list and label, so a list lacking either is passed over.
        if (name[0] == '\0' || label[0] == '\0') continue;
        // The link text is valid until the next link call: the broadcast copies it first.
        chat->GlobalMsg(kBannerString, 2000, 0, 0, name, label, chat->GetPlayerLinkStr(roleName), "", 1, 4, 0,
                        1);
    }
}

// ---- script methods

void SWorldRankingMgr::UpdateStatue(const char* name, int32_t value, int32_t pointType, uint32_t resource) {
    // Built aside and stored at the end, replacing whatever this point type had. An empty name is
    // valid and clears the statue.
    SSCacheRefStatueSet statue{};
    std::snprintf(statue.name, sizeof statue.name, "%s", name != nullptr ? name : "");
    // Holds for ordinary point types, where value is the profession alone; kStatueSelf sets the
    // field again below.
    statue.profession = uint8_t(value);
    statue.resource = resource;
    bool asked = false;
    if (statue.name[0] != '\0') {
        if (uint32_t(pointType) == kStatueSelf) {
            // value packs two bytes here, sex in the low one and profession above it: 0x0301 gives
            // sex 1 and profession 3.
            statue.sex = uint8_t(value);
            statue.profession = uint8_t(uint32_t(value) >> 8);
        } else if (uint32_t(pointType) != kStatueNoDb) {
            uint8_t ctx[kStatueCtxMax] = {};
            SByteWriter w(ctx, sizeof ctx);
            // The point type lets OnStatueSex find the statue again; the name is there for its log
            // line.
            w.U8(kDbId).U8(kDbStatueSex).I32(pointType).Text(statue.name, sizeof statue.name);
            char field[] = "RoleSex";
            SDBGetRoleDataFromAll(statue.name, field, ctx, uint32_t(w.Pos()), kMainDb);
            asked = true;
        }
    }
    // When the sex is still being asked for, the version is left to OnStatueSex, so maps are
    // dressed again once the sex is known.
    if (!asked) ++m_StatueVersion;
    m_Statues[pointType] = statue;
}

// Completes a statue that UpdateStatue stored without its sex. On a failure the statue keeps sex 0
// and the version does not move.
void SWorldRankingMgr::OnStatueSex(IProcResult* result) {
    auto log = [](const std::string& text) {
        SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    };
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (result->GetExeCode() != 0 || result->GetRetCode() == 0)
        return log("SetStatueSex failed because SDBGetRoleDataFromAll return error code ");
    if (length < kStatueCtxMin) return log("SetStatueSex failed because SDBGetRoleDataFromAll use failed ");
    SByteReader in(ctx, length);
    const int32_t pointType = in.At<int32_t>(2);
    char name[34] = {};
    // Bounded on both sides: by what is left of the context after its head and by the size of
    // name.
    in.Seek(kStatueCtxHead)
        .Text(name, length - kStatueCtxHead < sizeof name ? length - kStatueCtxHead : sizeof name);
    if (result->GetRowCount() == 0)
        return log(
            std::string("SetStatueSex failed because SDBGetRoleDataFromAll has no find this role named ") +
            name);
    const auto it = m_Statues.find(pointType);
    if (it == m_Statues.end()) return log("SetStatueSex failed because StatueSet has no PointType ");
    int sex = 0;
    result->GetData(0, 0, sex);
    it->second.sex = uint8_t(sex);
    // This is the step that makes RefStatue dress the maps again.
    ++m_StatueVersion;
}

void SWorldRankingMgr::ResRkLs(uint32_t playerId, uint32_t scoreType, int32_t tag) {
    if (SPlayer* player = Here(playerId)) SSendClientCall(player->GetIndex(), "NyRankEnab", scoreType, tag);
}

void SWorldRankingMgr::Notify(uint32_t playerId, uint32_t status, const char* call, uint32_t value) {
    SPlayer* player = Here(playerId);
    if (player == nullptr) return;
    // The status goes to a player without a team or to the captain, so a team gets it once even
    // when each member is notified. The client call below goes to all of them.
    if (player->GetTeamId() == 0 || player->GetTeamAgent().IsCaptain()) player->AddStatus(status);
    SSendClientCall(player->GetIndex(), call, value);
}

void SWorldRankingMgr::OnNtfyIT(uint32_t playerId, uint32_t value) {
    Notify(playerId, kStatusInstTime, "OnNtfyIT", value);
}

void SWorldRankingMgr::OnNtfyFK(uint32_t playerId, uint32_t value) {
    Notify(playerId, kStatusFirstKill, "OnNtfyFK", value);
}

void SWorldRankingMgr::ClearInsRank(uint32_t key) {
    ForEachPlayer([](int32_t index, uint32_t k) { SSendClientCall(index, "CInsRank", k); }, key);
}

void SWorldRankingMgr::ClearAllInst() {
    ForEachPlayer([](int32_t index, uint32_t) { SSendClientCall(index, "CAllInst"); }, 0);
}

void SWorldRankingMgr::UpdateActRkLs(uint32_t map, uint32_t value, SPlayer* player) {
    const SActRankListCfg* acts = SGetActRankListCfg();
    // Without the activity switched on for this map, nothing is reported. The time sent is this
    // world's clock at the call.
    if (player != nullptr && player->IsValid() && acts != nullptr && acts->GetActEnable(map))
        SCallCenterRpc("ActRank:ReqAddData", map, value, SUnixTimeStamp(), player->GetID());
}

void SWorldRankingMgr::GMRankGains() {
    SCallCenterRpc("CRankMgr:GMRankGains");
}

void SWorldRankingMgr::GMRefStatue() {
    SCallCenterRpc("CRankMgr:RankRefStatue");
}

// ---- center messages

void SWorldRankingMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Six bytes cover the sub id and the player id at 2 to 5, and the sub id is held below the
    // table's size because it is used as an index.
    if (data == nullptr || length < 6 || data[1] >= kCenterSubNum) return;
    SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(2));
    if (player != nullptr) (this->*m_CenterProtocolProcess[data[1]])(*player, data, length);
}

void SWorldRankingMgr::ProcessResult(SPlayer& player, const uint8_t* data, int32_t length) {
    if (size_t(length) < kInstPageHead) return;
    SByteReader in(data, size_t(length));
    const uint8_t count = in.At<uint8_t>(10);
    // The two tests guard different things: the first keeps the records inside msg, the second
    // inside the received data. A count of 3 needs kInstPageHead plus 3 records.
    if (count > kPageRecords || size_t(length) < kInstPageHead + kRecLen * count) return;
    uint8_t msg[kClientPageHead + kRecLen * kPageRecords];
    SByteWriter out(msg, sizeof msg);
    // The player id is not passed on. The values at 6 and 8 go out with a zero byte between them,
    // and the records are copied as they came.
    out.U8(kClientFamily).U8(kClientPage).U16(in.At<uint16_t>(6)).U8(0).U16(in.At<uint16_t>(8)).U8(count);
    out.U32(in.At<uint32_t>(11)).U32(in.At<uint32_t>(15)).Bytes(data + 19, kRecLen * count);
    SSendMsgToPlayer(player.GetIndex(), msg, uint32_t(out.Pos()), 0);
}

// Both instance lists share one layout and differ in the sub id the client gets, so their handlers
// come here.
void SWorldRankingMgr::RelayInstList(SPlayer& player, uint8_t sub, const uint8_t* data, int32_t length) {
    if (size_t(length) < kInstHead) return;
    const int32_t count = SByteReader(data, size_t(length)).At<int32_t>(10);
    // The count is signed and comes from the message. A negative one must be refused before the
    // cast, where -1 would become a huge size, and the upper bound keeps the copy inside msg.
    if (count < 0 || count > kInstMaxRecs || size_t(length) < kInstHead + kInstRec * size_t(count)) return;
    // The 10 bytes are the two ids, four bytes copied from the message and the 32-bit count.
    uint8_t msg[10 + kInstRec * kInstMaxRecs];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily)
        .U8(sub)
        .Bytes(data + 6, 4)
        .I32(count)
        .Bytes(data + kInstHead, kInstRec * size_t(count));
    SSendMsgToPlayer(player.GetIndex(), msg, uint32_t(out.Pos()), 0);
}

void SWorldRankingMgr::ProcessInstTime(SPlayer& player, const uint8_t* data, int32_t length) {
    RelayInstList(player, kClientInstTime, data, length);
}

void SWorldRankingMgr::ProcessFirstKill(SPlayer& player, const uint8_t* data, int32_t length) {
    RelayInstList(player, kClientFirstKill, data, length);
}

void SWorldRankingMgr::ProcessSelfResult(SPlayer& player, const uint8_t* data, int32_t length) {
    if (size_t(length) < kSelfResultLen) return;
    SByteReader in(data, size_t(length));
    const uint32_t scoreType = in.At<uint32_t>(8);
    uint8_t msg[kClientSelfLen];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kClientSelf)
        .U8(0)
        .U16(in.At<uint16_t>(6))
        .U32(scoreType)
        .U32(in.At<uint32_t>(12))
        .Bytes(data + 16, kRecLen);
    SSendMsgToPlayer(player.GetIndex(), msg, sizeof msg, 0);
    // Reached after an answer of full length, so a short one does not mark the score type.
    player.GetRankAgent().AddSearchedSelf(scoreType);
}

void SWorldRankingMgr::ProcessSrhCostRank(SPlayer& player, const uint8_t* data, int32_t length) {
    player.GetRechargeRank().ProcessC2WSrhCostResult(data, length);
}

void SWorldRankingMgr::ProcessARUseSelf(SPlayer& player, const uint8_t* data, int32_t length) {
    if (size_t(length) < kARUseSelfLen) return;
    SSendClientCall(player.GetIndex(), "SARUseCData", SByteReader(data, size_t(length)).At<uint32_t>(6));
}

void SWorldRankingMgr::ProcessARDate(SPlayer& player, const uint8_t* data, int32_t length) {
    if (size_t(length) < kARDateHead) return;
    const uint8_t count = data[12];
    // The count is a single byte and cannot be negative, so the upper bound and the length are
    // enough.
    if (count > kARDateMaxRecs || size_t(length) < kARDateHead + kARDateRec * count) return;
    // The 9 bytes are the two ids, six copied bytes and the count.
    uint8_t msg[9 + kARDateRec * kARDateMaxRecs];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily)
        .U8(kClientActData)
        .Bytes(data + 6, 6)
        .U8(count)
        .Bytes(data + kARDateHead, kARDateRec * count);
    SSendMsgToPlayer(player.GetIndex(), msg, uint32_t(out.Pos()), 0);
}

// ---- instances and statues

void SWorldRankingMgr::UpdateInstanceRkLs(uint32_t map, int32_t difficulty, SPlayer* player, uint32_t seconds,
                                          uint32_t endTime) {
    if (player == nullptr || map == 0) return;
    // The boss name travels as text and is empty when the map names no boss.
    SCallCenterRpc("InstRank:ReqUpdate", player->GetID(), map, difficulty, seconds, endTime, BossName(map));
}

void SWorldRankingMgr::RefStatue(SMap* map) {
    if (map == nullptr || map->GetTemplateId() != kStatueMapTemplate) return;
    const auto dressed = m_DressedVersion.find(map->GetIndex());
    // Versions are kept per map index, so maps made from the same template are dressed
    // independently. A map remembered at 5 returns here until the version moves to 6.
    if (dressed != m_DressedVersion.end() && dressed->second == m_StatueVersion) return;
    const SMapSpawnCfg* spawns = SGetMapSpawnCfg(kStatueMapTemplate);
    const SPlayerCfg2* cfg2 = SGetPlayerCfg2();
    const SStringRes* strings = SGetStringRes();
    bool found = false;
    for (const auto& [pointType, statue] : m_Statues) {
        char group[32];
        // The spawn group is found by name: point type 58 looks for "paihangdiaoxiang_58". The
        // map's spawn data must use the same names.
        std::snprintf(group, sizeof group, "paihangdiaoxiang_%d", pointType);
        const uint32_t spawnId = spawns != nullptr ? spawns->FindGroupSpawnId(group) : 0;
        SNpc* actor = spawnId != 0 ? map->FindNpcBySpawnId(spawnId) : nullptr;
        // A statue without an actor on this map is skipped and the others are still dressed.
        if (actor == nullptr) continue;
        found = true;
        // Point types outside kStatueGroups keep this figure and the plain role name.
        uint32_t figure = statue.resource;
        char name[128];
        std::snprintf(name, sizeof name, "%s", statue.name);
        for (int g = 0; g < int(std::size(kStatueGroups)); ++g) {
            if (kStatueGroups[g].pointType != pointType) continue;
            // Profession 3 with sex 1 gives slot 7; in the second group that reads the setting at
            // kPlayerCfg2RankStatus0 + 17. A slot of 10 or more would reach into the next group's
            // block, so it gives 0 instead.
            const int32_t slot = statue.profession * 2 + statue.sex;
            const int value =
                cfg2 != nullptr && slot < kStatueFigures
                    ? cfg2->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2RankStatus0 + g * kStatueFigures + slot)
                    : 0;
            // For a listed group the configured figure replaces the one given by the script, even
            // when it is 0.
            figure = value > 0 ? uint32_t(value) : 0;
            const char* format = strings != nullptr ? strings->Id2String(kStatueGroups[g].nameString) : "";
            SFormatOneName(name, sizeof name, format, statue.name);
        }
        // Tested on the role name and not on the formatted text, which may still hold a title when
        // the name is empty.
        const bool empty = statue.name[0] == '\0';
        actor->ChgFigure(kNpcFigureWholeSlot, empty ? 0 : figure);
        actor->SetName(empty ? "" : name);
    }
    // Remembered when at least one actor was found. A map whose statues are not there yet is thus
    // tried again at the next call.
    if (found) m_DressedVersion[map->GetIndex()] = m_StatueVersion;
}
