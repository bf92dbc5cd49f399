/*
 * Moves rank scores between memory, the database and the client, and answers rank list requests.
 * The setters store a value and raise per-slot flags; Active later turns the flags into database
 * writes and client messages, so a burst of changes to one slot costs one of each. Online sends
 * the load queries and builds the watch list, and the loaded rows return through OnDBLoadPoint,
 * which uses the same setters. SearchSelfRank and OnDBSelfRank form a similar pair, joined by a
 * context block that travels with the query. Init must come before Active, since it sets the
 * timers and cursors that Active steps.
 */
#include "social/zor_wplayerrankagent.h"

#include <cstdio>
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "item/zor_itemtemplatemgr.h"
#include "league/zor_leagueobj.h"
#include "map/zor_instreward.h"
#include "map/zor_mapcfgfamilies.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercall.h"
#include "server/zor_rpcpack.h"
#include "server/zor_worldcomm.h"
#include "social/zor_ranklistcfg.h"
#include "social/zor_rankproto.h"
#include "social/zor_scorecfg.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldrankingmgr.h"

using namespace rankproto;

namespace {

// OnScoreChged mirrors this slot into the shared world data, and loading it also rearranges the
// cross score.
constexpr uint32_t kBattleSlot = 5;
constexpr uint32_t kContribSlot = 43;
// For this slot WritePoint also hands the account id, as text, to the database.
constexpr uint32_t kAccountSlot = 11;
constexpr uint32_t kLoadSlots[] = {5, 39, 40, 41, 42, 43};
constexpr int32_t kReputationKind = 2;
constexpr int32_t kReputationEvent = 2;
constexpr uint32_t kNoFirstPlaceTaskVal = 1;
// While this bit of the task value is set, Online does not announce the player's first places;
// ChgCOLMsg changes it.
constexpr uint32_t kNoFirstPlaceBit = 29;
constexpr int32_t kSocietyDbError = 1;
constexpr int32_t kSocietyTooOften = 2;
constexpr int32_t kSocietyDisabled = 5;
constexpr unsigned kInstRankStatFunc = 11;
// A reward row's colour is taken as given from 0 to 5; outside that range DoRkGift draws a random
// one.
constexpr int32_t kRwdColours = 6;

// The player is looked up by index on each use instead of being kept as a pointer, so a slot that
// has become empty or invalid gives null.
SPlayer* Owner(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

uint32_t SWPlayerRankAgent::Now() {
    return s_Clock != nullptr ? s_Clock() : SGetMilliSecondes();
}

// All four timers start at the present time, so the first save is due more than a minute after
// Init, and a request for a cached page in the first second is answered as too frequent.
void SWPlayerRankAgent::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    const uint32_t now = Now();
    m_SaveTimer = m_SyncTimer = m_RequestTimer = m_SelfSearchTimer = now;
    m_SaveCursor = 0;
    std::memset(m_Score, 0, sizeof m_Score);
    std::memset(m_ExtScore, 0, sizeof m_ExtScore);
    std::memset(m_SaveDirty, 0, sizeof m_SaveDirty);
    std::memset(m_SyncDirty, 0, sizeof m_SyncDirty);
    m_SelfSearch.clear();
    // Clearing the list invalidates its iterators, so the cursor has to be set again.
    m_SelfCursor = m_SelfSearch.end();
}

void SWPlayerRankAgent::Unit() {
    m_SearchedSelf.clear();
    SPlayerFacet::Unit();
}

// Storing an equal value raises no flag and so causes no traffic. Slot 0 fails Valid, which is why
// its flags stay clear although the arrays have room for it.
void SWPlayerRankAgent::SetHighRangeScore(uint32_t slot, int64_t value, int32_t, int32_t) {
    if (!Valid(slot) || m_Score[slot] == value) return;
    m_Score[slot] = value;
    // Has to follow the store, because OnScoreChged reads the new value back through GetScore.
    OnScoreChged(slot);
    m_SaveDirty[slot] = 1;
    m_SyncDirty[slot] = 1;
}

void SWPlayerRankAgent::SetScore(uint32_t slot, int32_t value, int32_t kind, int32_t detail) {
    SetHighRangeScore(slot, int64_t(value), kind, detail);
}

// The reputation log records the change itself, not the resulting score. The sum is made in 64
// bits, so a score above the 32-bit range keeps its high part.
void SWPlayerRankAgent::ModScore(uint32_t slot, int32_t delta, int32_t kind, int32_t detail) {
    if (!Valid(slot)) return;
    if (kind == kReputationKind)
        SLogicLogHelper::LogPlayerReputaion(m_PlayerIndex, delta, kReputationEvent, uint32_t(detail));
    SetHighRangeScore(slot, m_Score[slot] + delta, kind, detail);
}

// Marks the slot for saving but not for the client, as the sync message carries the plain score
// alone. Score and extended score share one save flag because WritePoint writes both together.
void SWPlayerRankAgent::SetHighRangeExtScore(uint32_t slot, int64_t value, int32_t, int32_t) {
    if (!Valid(slot) || m_ExtScore[slot] == value) return;
    m_ExtScore[slot] = value;
    m_SaveDirty[slot] = 1;
}

void SWPlayerRankAgent::SetExtScore(uint32_t slot, int32_t value, int32_t kind, int32_t detail) {
    SetHighRangeExtScore(slot, int64_t(value), kind, detail);
}

void SWPlayerRankAgent::OnScoreChged(uint32_t slot) {
    if (slot != kBattleSlot) return;
    const SPlayer* player = Owner(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_battle_score, GetScore(kBattleSlot));
}

void SWPlayerRankAgent::Active() {
    const uint32_t now = Now();
    // Unsigned subtraction keeps the interval right when the clock wraps: a timer of 0xFFFFFF00
    // and a present time of 0x100 give 0x200, or 512 ms.
    if (now - m_SaveTimer > kSaveMs) {
        SaveScore(false);
        m_SaveTimer = now;
    }
    if (now - m_SyncTimer > kSyncMs) {
        for (uint32_t slot = 0; slot < kScoreNum; ++slot) {
            if (m_SyncDirty[slot] != 0) SyncScore(slot);
        }
        m_SyncTimer = now;
    }
    StepSelfSearch(now);
}

void SWPlayerRankAgent::SyncScore(uint32_t slot) {
    // Cleared before the table is asked, so a slot that is not meant for the client is not looked
    // at again until its next change.
    m_SyncDirty[slot] = 0;
    // Rows of the score table count from 0 and slots from 1, so slot 5 is described by row 4.
    if (SScoreQueryer(int(slot) - 1).GetInt(kScoreSync) <= 0) return;
    uint8_t msg[kClientScoreSyncLen];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kClientScoreSync)
        .U8(uint8_t(slot))
        .U32(uint32_t(uint64_t(m_Score[slot])));
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
}

// True means the write was queued, which SaveScore takes as leave to clear the dirty flag. Without
// a league the name goes out empty, and without shared data the account id is 0.
bool SWPlayerRankAgent::WritePoint(uint32_t slot) {
    const SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr || !Valid(slot)) return false;
    const SLeagueObj* league = player->GetLeague().GetLeagueObj();
    // Ten digits of a 32-bit number and the terminator fit in these 16 bytes.
    char account[16];
    const SCWPlayerShrData* shr = player->GetShrData();
    std::snprintf(account, sizeof account, "%u",
                  shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_acc_id)) : 0u);
    return SDBSetPoint(int(slot), player->GetUUIDStr(), player->GetName(),
                       league != nullptr ? league->GetName() : "", slot == kAccountSlot ? account : nullptr,
                       m_Score[slot], m_ExtScore[slot], char(player->GetProf()), player->GetLevel(), nullptr,
                       0, player->GetDataSvr()) != 0;
}

// Returns the number of writes queued. The cursor survives between calls, so single steps go round
// all slots and a slot that changes constantly cannot hold back the others. With slots 5 and 9
// dirty and the cursor at 6, the first step writes 9 and the next one wraps round and writes 5.
int32_t SWPlayerRankAgent::SaveScore(bool all) {
    int32_t writes = 0;
    for (int step = 0; step < kScoreNum; ++step) {
        const uint32_t slot = uint32_t(m_SaveCursor);
        m_SaveCursor = m_SaveCursor + 1 >= kScoreNum ? 0 : m_SaveCursor + 1;
        if (m_SaveDirty[slot] == 0) continue;
        // The flag stays when the call could not be queued, so the slot is written later.
        if (WritePoint(slot)) {
            m_SaveDirty[slot] = 0;
            ++writes;
        }
        // A single step ends at the first dirty slot even when its write was refused; the cursor
        // is already past it, so the retry comes on the next round.
        if (!all) break;
    }
    return writes;
}

void SWPlayerRankAgent::Online() {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return;
    for (uint32_t slot : kLoadSlots) {
        uint8_t ctx[kPointCtxLen];
        // The role id in the context identifies the player the answer belongs to, as the row
        // arrives after this method has returned.
        SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbLoadPoint).U32(player->GetID());
        SDBGetPoint(int(slot), player->GetUUIDStr(), ctx, sizeof ctx, player->GetDataSvr());
    }
    SWorldRankingMgr* mgr = SGetWorldRankingMgr();
    if (mgr != nullptr && !player->GetTask().GetTaskValBit(kNoFirstPlaceTaskVal, kNoFirstPlaceBit))
        mgr->AnnounceFirstPlaces(player->GetName());
    BuildSelfSearchList();
}

void SWPlayerRankAgent::Offline() {
    SaveScore(true);
}

// A failed query or an empty result leaves the slot as it is. A loaded value that differs from the
// one in memory also raises the flags, which is how the client gets it on the next sync.
void SWPlayerRankAgent::OnDBLoadPoint(IProcResult* result) {
    if (!SProcResultOk(result) || result->GetRowCount() == 0) return;
    int slot = 0;
    long long score = 0, ext = 0;
    result->GetData(0, 0, slot);
    result->GetData(0, 1, score);
    result->GetData(0, 2, ext);
    if (!Valid(uint32_t(slot))) return;
    SetHighRangeScore(uint32_t(slot), score, -1, 0);
    SetHighRangeExtScore(uint32_t(slot), ext, -1, 0);
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return;
    if (uint32_t(slot) == kContribSlot && player->GetShrData() != nullptr) {
        player->GetShrData()->ChgWorldShrIDataNotify(player_shrw_lg_all_contrib, int32_t(score),
                                                     kShrwNotifyAllContrib);
    } else if (uint32_t(slot) == kBattleSlot) {
        // Runs after both setters, so the score and the extended score of the battle slot are
        // already in place.
        player->GetBattleMan().ArrangeCrossScore();
    }
}

// The row counts from 0, as in SyncScore. Money and experience are given before the item text is
// parsed, so a drawn row without a usable item still pays them.
void SWPlayerRankAgent::DoRkGift(int32_t row, int32_t, uint32_t reason) {
    SPlayer* player = Owner(m_PlayerIndex);
    const int32_t rewardId = SScoreQueryer(row).GetInt(kScoreRwd);
    const SInstRwdMgr* rewards = SGetInstRwdMgr();
    if (player == nullptr || rewardId <= 0 || rewards == nullptr) return;
    const SInstRwdCfg* table = rewards->GetRwdCfg(uint32_t(rewardId));
    SInstRwdDraw draw;
    if (table == nullptr || !table->Draw(0, draw)) return;
    const int32_t money = table->GetInt(draw.row, inst_rwd_attr_bind_money);
    const int32_t exp = table->GetInt(draw.row, inst_rwd_attr_exp);
    int32_t colour = table->GetInt(draw.row, inst_rwd_attr_item_color);
    if (money > 0) player->DropBindEarn(money);
    if (exp > 0) player->GetExp().AddExp(exp, int32_t(reason), 0, 1);
    SItemTemplateId id;
    if (!SItemTemplateStr2Id(table->GetStr(draw.row, inst_rwd_attr_item), id)) return;
    if (colour < 0 || colour >= kRwdColours) colour = SItemMgr::RandColor(id);
    if (SGetItemTemplate(id).IsValid())
        player->DoGiftItem(id.genre, id.detailType, id.particular, id.level, 1, 0, 1, 1, colour,
                           int32_t(reason));
}

// ---- rank lists

void SWPlayerRankAgent::RspReqRkLs(uint32_t list, uint32_t scoreType, uint16_t version, uint32_t hasVersion,
                                   int32_t tag) {
    SPlayer* player = Owner(m_PlayerIndex);
    const SRankListSet* lists = SGetRankListSet();
    SWorldRankingMgr* mgr = SGetWorldRankingMgr();
    if (player == nullptr || lists == nullptr || mgr == nullptr) return;
    if (lists->IsRankListEnable(int32_t(list)) == 0) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDisabled, 0);
        return;
    }
    // True until the player's own rank for this score type has been sent once since the last Unit.
    const bool needSelf = m_SearchedSelf.find(scoreType) == m_SearchedSelf.end();
    const uint32_t dataType = uint32_t(lists->GetRankListDataType(int32_t(list)));
    if (mgr->IsCached(scoreType)) {
        // A client that already holds the current version gets a short call instead of the page.
        // The test stands before the rate limit, so such a request neither is refused nor restarts
        // the timer.
        if (hasVersion != 0 && mgr->ComparCacheVersion(scoreType, version)) {
            SSendClientCall(m_PlayerIndex, "NyRankEnab", scoreType, tag);
            if (needSelf) SearchSelfRank(list, dataType, scoreType, 0);
            return;
        }
        const uint32_t now = Now();
        if (now - m_RequestTimer < kRequestMs) {
            SWorldSendSocietyMsg(m_PlayerIndex, kSocietyTooOften, 0);
            return;
        }
        // Refused requests leave the timer alone, so repeated asking does not prolong the wait.
        m_RequestTimer = now;
        const uint8_t* page = mgr->GetCacheRecSet(scoreType);
        if (page == nullptr) {
            SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDbError, 0);
            return;
        }
        SByteReader in(page, kPageLen);
        const uint8_t count = page[kPageCount];
        uint8_t msg[kClientPageHead + kRecLen * kPageRecords];
        SByteWriter out(msg, sizeof msg);
        out.U8(kClientFamily)
            .U8(kClientPage)
            .U16(in.At<uint16_t>(0))
            .U8(page[4])
            .U16(in.At<uint16_t>(2))
            .U8(count);
        // The buffer has room for a full page, but just the filled records are sent.
        out.U32(scoreType).U32(uint32_t(tag)).Bytes(page + kPageHead, kRecLen * count);
        SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 0);
        SearchSelfRank(list, dataType, scoreType, 0);
        return;
    }
    SCallCenterRpc("InstRank:ReqRkLs", player->GetID(), list, scoreType, int32_t(version), hasVersion,
               uint32_t(needSelf ? 1 : 0), tag);
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->UseFunc(kInstRankStatFunc, player->GetLevel());
}

// The context is 22 bytes: two routing bytes and five 32-bit values. OnDBSelfRank reads them back
// by fixed offset, so the order here must match. A flag of 0 answers a request; 1 comes from the
// watch in StepSelfSearch.
void SWPlayerRankAgent::SearchSelfRank(uint32_t list, uint32_t dataType, uint32_t scoreType, uint32_t flag) {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return;
    uint8_t ctx[kSelfRankCtxLen];
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbId)
        .U8(kDbSelfRank)
        .U32(player->GetID())
        .U32(list)
        .U32(dataType)
        .U32(scoreType)
        .U32(flag);
    SDBGetPointRankSelf(nullptr, player->GetName(), int(scoreType), ctx, sizeof ctx, player->GetDataSvr());
}

void SWPlayerRankAgent::OnDBSelfRank(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < kSelfRankCtxLen) return;
    if (!SProcResultOk(result)) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDbError, 0);
        return;
    }
    SByteReader in(ctx, length);
    // Offsets count from the start of the context: two bytes of routing, the role id at 2, then
    // these values at 6, 10, 14 and 18.
    const uint32_t list = in.At<uint32_t>(6), dataType = in.At<uint32_t>(10), scoreType = in.At<uint32_t>(14);
    const uint32_t flag = in.At<uint32_t>(18);
    uint8_t msg[kClientSelfLen] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kClientSelf).U8(uint8_t(dataType)).U16(uint16_t(list)).U32(scoreType).U32(0);
    const bool hasRow = result->GetRowCount() > 0;
    int place = 0;
    // The head written above takes 1+1+1+2+4+4 = 13 bytes, so the record starts at 13. Without a
    // row it stays zero and the client still gets an answer.
    if (hasRow) SWorldRankingMgr::FillRecord(result, 0, msg + 13, &place);
    // A watch result goes out as a yes or no on the first 30 places: place 30 gives 1 and place 31
    // gives 0. It does not count as the rank having been sent, so a later request still searches.
    if (flag != 0) {
        if (hasRow)
            SSendClientCall(m_PlayerIndex, "GRkInfo", scoreType, uint32_t(place >= 1 && place <= 30 ? 1 : 0));
        return;
    }
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
    AddSearchedSelf(scoreType);
}

void SWPlayerRankAgent::BuildSelfSearchList() {
    m_SelfSearch.clear();
    const SRankListSet* lists = SGetRankListSet();
    for (int32_t n = 1; lists != nullptr && n <= lists->GetRowNum(); ++n) {
        if (lists->GetScoreType(n, -1) == 0 || lists->IsRankListEnable(n) == 0 ||
            lists->IsShowEffect(n, -1) == 0)
            continue;
        for (int32_t l = 0; l < lists->GetRankListLabelCnt(n); ++l) {
            if (lists->IsShowEffect(n, l) == 0) continue;
            // The version 0xFFFF differs from an ordinary page version, so the first check of a
            // cached label starts a search.
            m_SelfSearch.push_back({0xFFFF, uint32_t(n), uint32_t(lists->GetRankListDataType(n)),
                                    uint32_t(lists->GetScoreType(n, l))});
        }
    }
    m_SelfCursor = m_SelfSearch.begin();
}

void SWPlayerRankAgent::StepSelfSearch(uint32_t now) {
    SWorldRankingMgr* mgr = SGetWorldRankingMgr();
    if (m_SelfSearch.empty() || now - m_SelfSearchTimer <= kSelfSearchMs || mgr == nullptr) return;
    if (m_SelfCursor == m_SelfSearch.end()) m_SelfCursor = m_SelfSearch.begin();
    // The cursor moves on before the page is looked up, so an uncached label does not block those
    // after it.
    SRankListSelfSrhParam& entry = *m_SelfCursor++;
    const uint8_t* page = mgr->GetCacheRecSet(entry.scoreType);
    // Leaves the timer untouched, so the next call tries the following label without waiting two
    // seconds.
    if (page == nullptr) return;
    const uint16_t version = SByteReader(page, kPageLen).At<uint16_t>(0);
    // One search per page version: the player's place is asked for again after the cached page has
    // changed.
    if (version != entry.version) {
        entry.version = version;
        SearchSelfRank(entry.list, entry.dataType, entry.scoreType, 1);
    }
    m_SelfSearchTimer = now;
}

// The center's instance ranking reads an instance as its map and level, the key's high and low 16
// bits; its answers carry no label, so the client's tag goes no further.
void SWPlayerRankAgent::ReqInstTime(uint32_t key, int32_t /*tag*/) {
    // A key of 0x00120003 asks for map 18, level 3.
    if (const SPlayer* player = Owner(m_PlayerIndex))
        SCallCenterRpc("InstRank:ReqInstT", player->GetID(), key >> 16, int32_t(key & 0xFFFF));
}

void SWPlayerRankAgent::ReqFirstKill(uint32_t key, int32_t /*tag*/) {
    if (const SPlayer* player = Owner(m_PlayerIndex))
        SCallCenterRpc("InstRank:ReqFirstK", player->GetID(), key >> 16, int32_t(key & 0xFFFF));
}

void SWPlayerRankAgent::RspSrhAR(uint32_t map, int32_t tag) {
    const SPlayer* player = Owner(m_PlayerIndex);
    const SActRankListCfg* acts = SGetActRankListCfg();
    if (player != nullptr && acts != nullptr && acts->GetActEnable(map))
        SCallCenterRpc("ActRank:ReqSrhLs", player->GetID(), map, tag);
}

void SWPlayerRankAgent::OpenActRankUI() {
    if (Owner(m_PlayerIndex) != nullptr) SSendClientCall(m_PlayerIndex, "OpenARUI", SClientNil{});
}

// The sense is inverted for Online: a nonzero value silences the first place announcement at
// login.
void SWPlayerRankAgent::ChgCOLMsg(uint32_t on) {
    if (SPlayer* player = Owner(m_PlayerIndex))
        player->GetTask().ChgTaskValBit(kNoFirstPlaceTaskVal, kNoFirstPlaceBit, on != 0 ? 1 : 0);
}
