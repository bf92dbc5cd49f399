/*
 * Keeps a player's battle scores and changes them when a battle ends. The gift score lives in this
 * facet, the battle score in the rank agent and the cross score in a task value. BattleChg is the
 * central step: ProcessBattleResult feeds it from a database result, and ReportCrossScore passes
 * the cross score on to the center or the database. The rank search has the same two routes:
 * ReqSrhBattleRank asks the center or the database, each answer has its own parser, and both
 * parsers end in SendRank.
 */
#include "player/zor_playerbattleman.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "center/zor_battleraceproto.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr uint32_t kCrossSwitch = 39;  // global function switch of the center's cross ranking
constexpr int32_t kGiftScoreEvent = 85;
constexpr int32_t kLeftBattleLogArg = 161;
constexpr uint32_t kSeasonGlobalTask = 16;
constexpr uint32_t kStampGlobalTask = 1;
constexpr int32_t kCrossScoreStart = 1000;
constexpr int kCenterCrossedSlot = 6760;
constexpr int kCenterRankTotalSlot = 6741;
constexpr uint8_t kSrhRankContextKind = 2;
constexpr int32_t kRankPageRows = 12;
// Rank score slots indexed by battle type: type 0 counts wins in 39 and losses in 40, type 1 uses
// 41 and 42.
constexpr int32_t kRankWins[2] = {39, 41};
constexpr int32_t kRankLosses[2] = {40, 42};

// Stricter than g_Players.Get, since it also refuses a player whose IsValid is false. The cross
// score methods use it, so for such a player they read 0 or do nothing.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

int32_t SPlayerBattleMan::GetScore(int32_t kind) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Only kind 0 has a score; any other kind reads 0, the same as an absent player.
    return kind == 0 && player != nullptr ? player->GetRankAgent().GetScore(kScoreSlot) : 0;
}

void SPlayerBattleMan::ModBttleScore(int32_t delta) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) {
        SWPlayerRankAgent& rank = player->GetRankAgent();
        // No floor or cap is applied here, unlike in ModGiftScore.
        rank.SetScore(kScoreSlot, int32_t(int64_t(rank.GetScore(kScoreSlot)) + delta), -1, 0);
    }
}

void SPlayerBattleMan::ChgGiftScore(int32_t score, int32_t kind) {
    if (kind != 0) return;
    // Stores the value as given, since the limits are applied in ModGiftScore. The client receives
    // the new total, not the change.
    m_GiftScore = score;
    SSendClientCall(m_PlayerIndex, "BtS", int32_t(0), score);
}

void SPlayerBattleMan::ModGiftScore(int32_t delta, int32_t kind, int32_t logArg) {
    if (kind != 0) return;
    // Worked out in 64 bits so that a large delta cannot overflow before the limits apply. With a
    // cap of 1000, 950 plus 100 ends at 1000, and 30 minus 50 ends at 0.
    int64_t score = int64_t(m_GiftScore) + delta;
    if (score < 0) score = 0;
    const int32_t cap = SPlayerCommonVar(kKeyScoreMax);
    if (score > cap) score = cap;
    ChgGiftScore(int32_t(score), 0);
    // The log takes the requested delta, not the part left after the limits: 950 plus 100 under a
    // cap of 1000 is logged as 100.
    SLogicLogHelper::LogBattleScoreEvent(m_PlayerIndex, 0, delta, kGiftScoreEvent, logArg);
}

int32_t SPlayerBattleMan::GetCrossScore() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr ? player->GetTask().GetTaskVal(kCrossScoreTask) : 0;
}

void SPlayerBattleMan::ModCrossScore(int32_t delta) {
    if (LivePlayer(m_PlayerIndex) != nullptr) ChgCrossScore(int32_t(int64_t(GetCrossScore()) + delta));
}

void SPlayerBattleMan::ChgCrossScore(int32_t value) {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetTask().ChgTaskVal(kCrossScoreTask, value);
}

// Copies the global stamp to the player. OnEnterGame compares the two, so the cross score is not
// restarted until the global value changes again.
void SPlayerBattleMan::RefCrossScoreTimestamp() {
    if (SPlayer* player = LivePlayer(m_PlayerIndex))
        player->GetTask().ChgTaskVal(kCrossStampTask, SGetGlobalTaskShrData(kStampGlobalTask));
}

void SPlayerBattleMan::ArrangeCrossScore() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    // The init bit makes this a one-time step: the cross score starts as a copy of the battle
    // score, and later calls leave it alone.
    if (player == nullptr || player->GetTask().GetTaskValBit(1, kCrossInitBit)) return;
    ChgCrossScore(GetScore(0));
    player->GetTask().ChgTaskValBit(1, kCrossInitBit, 1);
    // Needed once the init bit is set: with an outdated stamp, OnEnterGame could replace the score
    // just copied with 1000.
    RefCrossScoreTimestamp();
}

void SPlayerBattleMan::BattleChg(int32_t delta, int32_t kind, int32_t /*logArg*/, int32_t type,
                                 int32_t cross) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    // Losses stop lowering a score that is already under this threshold. With a threshold of 500,
    // a player at 500 who loses 20 drops to 480, and the next loss changes nothing.
    const int32_t unaffected = SPlayerCommonVar(kKeyUnaffectScore);
    if (cross == 1) {
        if (delta > 0 || GetCrossScore() >= unaffected) ModCrossScore(delta);
        // Reported even when the threshold held a loss back. A cross battle leaves the gift score,
        // the battle score and the win and loss counts untouched.
        ReportCrossScore();
        return;
    }
    if (delta == 0) return;
    SWPlayerRankAgent& rank = player->GetRankAgent();
    // type indexes the two-element slot arrays, so any other value must skip the counts; the score
    // change itself still applies.
    const bool counted = type == 0 || type == 1;
    if (delta > 0) {
        if (counted) rank.SetScore(kRankWins[type], rank.GetScore(kRankWins[type]) + 1, -1, 0);
        // A win adds the same delta to the gift score and the battle score, while a loss never
        // touches the gift score. The second delta is the log argument.
        ModGiftScore(delta, kind, delta);
        ModBttleScore(delta);
        return;
    }
    // The loss is counted even when the threshold keeps the score from falling.
    if (counted) rank.SetScore(kRankLosses[type], rank.GetScore(kRankLosses[type]) + 1, -1, 0);
    if (GetScore(kind) >= unaffected) ModBttleScore(delta);
}

void SPlayerBattleMan::ReportCrossScore() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    const int32_t score = GetCrossScore();
    // The center is told only if all three conditions hold; otherwise the score goes straight to
    // the database below.
    if (SGetSvrType() != 1 && SIsCrossSvrEnabled() && SIsEnableGlobalFuncSwitch(kCrossSwitch) != 0) {
        uint8_t buf[kClientCallBuffer];
        const int32_t header = SW2CRPCPackHeader("CBRMgr:ChgCrossBattleScore", buf, kClientCallBuffer);
        if (header < 0) return;
        SScriptValPacker packer(buf + header, kClientCallBuffer - header);
        // The values are packed right behind the header in the same buffer, so the length sent is
        // the header plus the packed size. If a push fails, nothing is sent.
        if (packer.PushVal(player->GetUUIDStr()) && packer.PushVal(int(score)))
            SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
        return;
    }
    uint8_t context[1] = {0};
    SDBSetBattleRaceWinTimes(player->GetUUIDStr(), 1, score, context, 0, player->GetDataSvr());
}

void SPlayerBattleMan::ProcessBattleResult(IProcResult* result) {
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRowCount() != 1) return;
    int delta = 0;
    int type = 0;
    int cross = 1;
    // A column that yields no value falls back to a default: delta 0 ends the call below, type
    // becomes 0, and cross 1 selects the cross branch of BattleChg.
    if (result->GetData(0, 0, delta) == 0) delta = 0;
    if (result->GetData(0, 1, type) == 0) type = 0;
    if (result->GetData(0, 2, cross) == 0) cross = 1;
    if (result->GetRetCode() == 0 || delta == 0) return;
    BattleChg(delta, 0, kLeftBattleLogArg, type, cross);
}

void SPlayerBattleMan::OnEnterGame() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    // Maps keep no battles of their own, so a player on a map is never in one.
    if (player->GetMap() != nullptr) player->GetDBMgr().QueryBattle();
    NotifySeasonChg(SGetGlobalTaskShrData(kSeasonGlobalTask));
    // The rest restarts the cross score. It needs a valid player on a server of type 0, a center
    // value of 0 in slot 6760, and the init bit that ArrangeCrossScore sets.
    if (!player->IsValid() || SGetCenterComShrData(kCenterCrossedSlot) != 0 || SGetSvrType() != 0 ||
        !player->GetTask().GetTaskValBit(1, kCrossInitBit))
        return;
    const uint32_t stamp = uint32_t(SGetGlobalTaskShrData(kStampGlobalTask));
    // An equal stamp means the score was already handled for this value. With 7 stored and a
    // global value of 8, the player gets stamp 8 and score 1000; the next entry finds 8 and
    // returns.
    if (player->GetTask().GetTaskVal(kCrossStampTask) == stamp) return;
    player->GetTask().ChgTaskVal(kCrossStampTask, stamp);
    ChgCrossScore(kCrossScoreStart);
}

void SPlayerBattleMan::ReqSrhBattleRank(int32_t offset) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    if (SIsEnableGlobalFuncSwitch(kCrossSwitch) != 0 && SIsCrossSvrEnabled()) {
        uint8_t buf[kClientCallBuffer];
        const int32_t header = SW2CRPCPackHeader("CBRMgr:RspSrhQR", buf, kClientCallBuffer);
        if (header < 0) return;
        SScriptValPacker packer(buf + header, kClientCallBuffer - header);
        if (packer.PushVal(player->GetID()) && packer.PushVal(1) && packer.PushVal(int(offset)))
            SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()));
        return;
    }
    uint8_t context[6];
    // The context names the asker: module, kind and the 32-bit player id, 1 + 1 + 4 = 6 bytes.
    SByteWriter(context, sizeof context).U8(brproto::kDbModule).U8(kSrhRankContextKind).U32(player->GetID());
    SDBQueryBattleRaceRank(player->GetUUIDStr(), 1, offset, kRankPageRows, context, sizeof context,
                           player->GetDataSvr());
}

void SPlayerBattleMan::ProcessSrhBattleRank(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < kCenterRecordsAt) return;
    const uint32_t n = data[9];
    std::vector<SRankRecord> records;
    // A record is read only if it fits whole in length, so a count larger than the data ends at
    // the last complete record.
    for (uint32_t i = 0; i < n && kCenterRecordsAt + kCenterRecordSize * int32_t(i + 1) <= length; ++i) {
        // A record: u16 rank, the name (17), server id, profession, level, 4 bytes, score.
        SByteReader r(data + kCenterRecordsAt + kCenterRecordSize * int32_t(i), kCenterRecordSize);
        SRankRecord rec;
        rec.rank = r.U16();
        r.Text(rec.name, 17).Read(rec.svrId);
        rec.prof = r.U8();
        rec.level = r.U8();
        r.Skip(4).Read(rec.score);
        records.push_back(rec);
    }
    SendRank(data[6], data[8], records.data(), uint32_t(records.size()));
}

void SPlayerBattleMan::ProcDbSrhBattleRank(IProcResult* result) {
    if (result == nullptr) return;
    // Rows beyond kMaxDbRows are dropped.
    const uint32_t rows = std::min(result->GetRowCount(), kMaxDbRows);
    std::vector<SRankRecord> records(rows);
    for (uint32_t row = 0; row < rows; ++row) {
        SRankRecord& rec = records[row];
        int value = 0;
        result->GetData(row, 1, rec.name, sizeof rec.name - 1);
        // value is shared by all the columns, so a failed read must be replaced with 0; otherwise
        // a number from an earlier column could be carried over.
        rec.prof = result->GetData(row, 2, value) != 0 ? value : 0;
        rec.level = result->GetData(row, 3, value) != 0 ? value : 0;
        rec.svrId = result->GetData(row, 4, value) != 0 ? uint32_t(value) : 0;
        rec.score = result->GetData(row, 6, value) != 0 ? uint32_t(value) : 0;
        rec.rank = result->GetData(row, 8, value) != 0 ? value : 0;
    }
    // The total is taken from the center's shared data rather than from the rows, and the offset
    // is sent as 0.
    SendRank(uint32_t(SGetCenterComShrData(kCenterRankTotalSlot)), 0, records.data(), rows);
}

void SPlayerBattleMan::SendRank(uint32_t total, int32_t offset, const SRankRecord* records, uint32_t count) {
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("ProcSrhBR", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    auto packRecord = [&](const SRankRecord& r) {
        // Without a startup configuration the server name is sent as an empty text.
        const char* svr = cfg != nullptr ? cfg->Id2Name(r.svrId) : "";
        return packer.BeginPushTable() && packer.PushVal("Name") && packer.PushVal(r.name) &&
               packer.PushVal("Prof") && packer.PushVal(r.prof) && packer.PushVal("Level") &&
               packer.PushVal(r.level) && packer.PushVal("SvrName") && packer.PushVal(svr) &&
               packer.PushVal("Score") && packer.PushVal(r.score) && packer.PushVal("Rank") &&
               packer.PushVal(r.rank) && packer.EndPushTable();
    };
    // RowCnt leaves out the first record, which travels as SelfData; the others are keyed by their
    // index. Three records give RowCnt 2, SelfData and keys 1 and 2; an empty list gives RowCnt -1
    // and no SelfData.
    bool packed = packer.BeginPushTable() && packer.PushVal("TotalNum") && packer.PushVal(total) &&
                  packer.PushVal("RowCnt") && packer.PushVal(int(count) - 1) && packer.PushVal("Offset") &&
                  packer.PushVal(int(offset));
    if (packed && count > 0) packed = packer.PushVal("SelfData") && packRecord(records[0]);
    for (uint32_t i = 1; packed && i < count; ++i) packed = packer.PushVal(int(i)) && packRecord(records[i]);
    // One failed push leaves packed false, and the whole reply is dropped rather than sent in
    // part.
    if (packed && packer.EndPushTable())
        SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}

void SPlayerBattleMan::NotifySeasonChg(int32_t season) {
    SSendClientCall(m_PlayerIndex, "BSeasonChg", season);
}
