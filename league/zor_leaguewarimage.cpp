// SLeagueActivity: the saved war image in global record 2, its replication from the war server
// to its children, and the game-master commands that inspect or steer the war.
#include <algorithm>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leaguewar.h"
#include "league/zor_leaguewarsend.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"

namespace {

constexpr int32_t kWarRecord = 2;
constexpr int32_t kGmCmdWar = 0;
// The image head: u16 zero, state byte, next-operation byte, ranked count and signup count, 2 + 1
// + 1 + 4 + 4 = 12 bytes.
constexpr uint32_t kImageHead = 12;
// 50 id bytes, 17 name bytes, 1 pad byte and six 4-byte numbers. SaveToBuff must write exactly
// this much per league, because LoadFromBuff checks the remaining length against it.
constexpr uint32_t kRankedRecord = 92;
constexpr uint32_t kSignupRecord = 84;
constexpr uint32_t kSnapshotBytes = kLgWarLevels * kLgWarRanks * kLgWarNameSize;
constexpr uint32_t kBroadcastEntry = 20;
// The fixed tail is 8 * 8 * 17 = 1088 bytes of names plus 3 * 8 * 4 * 20 = 1920 bytes of pairings,
// 3008 in all.
constexpr uint32_t kTailBytes = kSnapshotBytes + kLgWarSeries * kLgWarLevels * kLgWarAgainsts * kBroadcastEntry;
constexpr uint16_t kCrossLgWar = 5;
constexpr uint8_t kLgWarSubState = 0;
constexpr uint32_t kSyncHead = 7;

// Bounds the scan by the field size, so a name that fills all 17 bytes without a terminator is
// still read correctly.
std::string NameOf(const char* field) {
    return std::string(field, strnlen(field, kLgWarNameSize));
}

// Writes 8 bytes: level, rank, two zero bytes and the value. GetSide must skip the same two bytes;
// a pairing is two sides plus the winner and three zeros, which gives kBroadcastEntry.
void PutSide(SByteWriter& w, const SLeagueAgainstData& side) {
    w.U8(side.level).U8(side.rank).Zero(2).U32(side.value);
}

SLeagueAgainstData GetSide(SByteReader& r) {
    SLeagueAgainstData side;
    side.level = r.U8();
    side.rank = r.U8();
    r.Skip(2);
    side.value = r.U32();
    return side;
}

}  // namespace

// Only sends the query. The war counts as loaded once ProcDBLoadWarData has handled the answer,
// and the two context bytes tell that answer from the other league replies.
void SLeagueActivity::DoLoadWarData() {
    if (IsMirror()) return;
    uint8_t ctx[2] = {cleagueproto::kDbModule, cleagueproto::kDbLoadWarData};
    SDBGetGlobal(kWarRecord, ctx, sizeof ctx, -1);
}

void SLeagueActivity::ProcDBLoadWarData(IProcResult* result) {
    // Once m_Loaded is set, a later answer is ignored, so it can't overwrite a war that is already
    // running. A failed query leaves the flag at 0.
    if (result == nullptr || m_Loaded != 0 || result->GetRetCode() != 1) return;
    unsigned char* data = nullptr;
    const uint32_t length = result->GetRowCount() > 0 ? result->GetData(0, 0, data) : 0;
    // No row or an empty blob is a valid result: the war keeps its current members and still
    // becomes loaded. ClearLeagueWarInfo stores exactly such an empty blob.
    if (data != nullptr && length > 0) LoadFromBuff(data, length);
    m_Loaded = 1;
    uint8_t ctx[2] = {cleagueproto::kDbModule, cleagueproto::kDbLoadWarOfflineMsg};
    // Asked for only after the image is applied, so the stored commands act on the loaded war and
    // their effects are not replaced by it.
    SDBGetGlobalGMCmd(kGmCmdWar, ctx, sizeof ctx, -1);
}

// Column 0 of each row is script text, run in row order in the center's script environment. Null
// and empty texts are skipped; a failed query runs nothing.
void SLeagueActivity::ProcDBLoadOfflinemMsg(IProcResult* result) {
    if (result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        const char* text = nullptr;
        result->GetData(row, 0, text);
        if (text != nullptr && text[0] != 0) env->DoString(text);
    }
}

bool SLeagueActivity::DoSaveWarData() {
    if (saveFlag == 0) return false;
    saveFlag = 0;
    uint8_t image[kLgWarImageRoom];
    const uint32_t length = SaveToBuff(image, sizeof image);
    if (length == 0 || SDBSetGlobal(kWarRecord, SBinary{image, length}, nullptr, 0, -1) == 0) return false;
    // During signup a save alone does not replicate; it needs syncFlag as well. In the other
    // states every successful save does. The war server only marks the image pending here, and
    // DoSyncWarData sends it later.
    if (!(syncFlag == 0 && m_WarState == kSignup)) {
        syncFlag = 0;
        if (IsWarSvr()) syncPending = 1;
    }
    return true;
}

// Serializes in the order head, ranked leagues, signups or match table, then tail. The state byte
// alone decides which middle block exists, so any change to the layout must be made in
// LoadFromBuff too. Returns 0 if the buffer is too small.
uint32_t SLeagueActivity::SaveToBuff(uint8_t* buffer, uint32_t capacity) const {
    if (buffer == nullptr || capacity <= kImageHead) return 0;
    SByteWriter w(buffer, capacity);
    const bool signup = m_WarState == kSignup, war = m_WarState == kWar;
    // The fourth byte is written as 0 and LoadFromBuff reads it into WarNextOpState, so the next
    // operation is not carried over by an image.
    w.U16(0).U8(uint8_t(m_WarState)).U8(0).U32(uint32_t(m_Ranked.size()));
    // The count is 0 outside signup because the signup records are then left out; a nonzero count
    // would promise records that are not there.
    w.U32(signup ? uint32_t(m_Signups.size()) : 0);
    for (const auto& [name, d] : m_Ranked) {
        w.Bytes(d.uuid, kLgWarIdSize).Bytes(d.name, kLgWarNameSize).Zero(1);
        w.U32(d.level).U32(d.rank).U32(d.score).I32(d.against).I32(d.side).U32(d.svrId);
    }
    if (signup)
        for (const SLeagueWarCacheData& s : m_Signups) {
            w.Bytes(s.uuid, kLgWarIdSize).Bytes(s.name, kLgWarNameSize).Zero(1);
            w.U32(s.signTime).U32(s.money).U32(s.score).U32(s.svrId);
        }
    // This block has no count of its own: 8 bytes of series state and 32 matches of 16 bytes, 520
    // in all.
    if (war) {
        w.I32(SeriesCurSeries).U32(SeriesWarState);
        for (const SGroup& g : m_Groups)
            for (const SAgainst& a : g.against) w.U32(a.instance).I32(a.rank[0]).I32(a.rank[1]).I32(a.result);
    }
    for (const auto& level : m_Snapshot)
        for (const auto& name : level) w.Bytes(name.data(), kLgWarNameSize);
    for (const auto& series : m_Broadcast)
        for (const auto& level : series)
            for (const SLeagueAgainstPair& e : level) {
                PutSide(w, e.side[0]);
                PutSide(w, e.side[1]);
                w.U8(e.winner).Zero(3);
            }
    // The writer's overflow state is checked once, here, so a truncated image is reported as
    // length 0 and neither saved nor sent. With 64 leagues and 200 signups the image takes 12 +
    // 5888 + 16800 + 3008 = 25708 bytes, which fits kLgWarImageRoom.
    return w.Ok() ? uint32_t(w.Pos()) : 0;
}

// Rebuilds the war from an image, both for the database load and for a replicated one. Returns the
// bytes consumed, or 0 when the input is null or ends inside a record; in the latter case the
// records read before that point stay in place.
uint32_t SLeagueActivity::LoadFromBuff(const uint8_t* buffer, uint32_t length) {
    if (buffer == nullptr || length < kImageHead) return 0;
    // Signups, leagues and matches are emptied first, so the image replaces them instead of being
    // merged with leagues that have since left.
    ClearSignups();
    m_Ranked.clear();
    for (SGroup& g : m_Groups) g = SGroup{};
    SByteReader r(buffer, length);
    r.Skip(2);
    m_WarState = r.U8();
    WarNextOpState = r.U8();
    const uint32_t ranked = r.U32(), signups = r.U32();
    for (uint32_t i = 0; i < ranked; ++i) {
        // The counts come from the image itself, so each record is checked against what is left
        // before it is read; a count that is too large stops here.
        if (r.Left() < kRankedRecord) return 0;
        SLeagueWarCacheData source;
        char name[kLgWarNameSize];
        r.Bytes(source.uuid, kLgWarIdSize).Bytes(name, kLgWarNameSize).Skip(1);
        name[kLgWarNameSize - 1] = 0;
        const uint32_t level = r.U32(), rank = r.U32(), score = r.U32();
        // Skips the stored match index and side. In the war state they are set again from the
        // match table below, through DoArrangeWarLgAgainst.
        r.Skip(8);
        // Only the last field is read inside the call. C++ does not fix the order in which
        // arguments are evaluated, so several reads here could swap fields.
        DoAddWarLg(name, &source, level, rank, score, r.U32());
    }
    if (m_WarState == kSignup) {
        for (uint32_t i = 0; i < signups; ++i) {
            if (r.Left() < kSignupRecord) return 0;
            // One byte longer than the stored id and zero-filled, so an id that uses all 50 bytes
            // still ends in a terminator.
            char uuid[kLgWarIdSize + 1] = {}, name[kLgWarNameSize];
            r.Bytes(uuid, kLgWarIdSize).Bytes(name, kLgWarNameSize).Skip(1);
            name[kLgWarNameSize - 1] = 0;
            const uint32_t signTime = r.U32(), money = r.U32(), score = r.U32();
            RspSignupWar(name, uuid, money, score, r.U32(), signTime);
        }
    } else if (m_WarState == kWar) {
        if (r.Left() < 8 + 16 * kLgWarLevels * kLgWarAgainsts) return 0;
        SeriesCurSeries = r.I32();
        SeriesWarState = r.U32();
        for (uint32_t level = 0; level < kLgWarLevels; ++level)
            for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
                SAgainst& a = m_Groups[level].against[j];
                a.instance = r.U32();
                a.rank[0] = r.I32();
                a.rank[1] = r.I32();
                a.result = r.I32();
                // Run for each match after its two ranks are read, and after all ranked leagues
                // have been added, since a match refers to leagues only by level and rank.
                DoArrangeWarLgAgainst(level, j);
            }
    }
    // The tail is optional: an image that ends before it still loads, and the snapshot and
    // announced pairings then keep their current contents.
    if (r.Left() >= kTailBytes) {
        for (auto& level : m_Snapshot)
            for (auto& name : level) r.Bytes(name.data(), kLgWarNameSize);
        // The name-to-level index is not part of the image, so it is rebuilt from the snapshot;
        // empty places get no entry.
        snapshotLevel.clear();
        for (uint32_t level = 0; level < kLgWarLevels; ++level)
            for (const auto& name : m_Snapshot[level])
                if (name[0] != 0) snapshotLevel[NameOf(name.data())] = level;
        for (auto& series : m_Broadcast)
            for (auto& level : series)
                for (SLeagueAgainstPair& e : level) {
                    e.side[0] = GetSide(r);
                    e.side[1] = GetSide(r);
                    e.winner = r.U8();
                    r.Skip(3);
                }
    }
    // Runs last, because it has to see the complete state; a load cut short by a missing record
    // does not reach it.
    LoadChkWarState();
    return uint32_t(r.Pos());
}

uint32_t SLeagueActivity::BuildSyncMsg(uint8_t* out, uint32_t capacity) const {
    ICompressor* compressor = SGetCompressor();
    if (out == nullptr || capacity <= kSyncHead || compressor == nullptr) return 0;
    uint8_t image[kLgWarImageRoom];
    const uint32_t length = SaveToBuff(image, sizeof image);
    // Holds the room for the compressed bytes going in and their actual size coming out. A
    // capacity of 100 leaves 93 bytes after the 7-byte head.
    uint32_t packed = std::min(capacity - kSyncHead, kLgWarPackedRoom);
    if (length == 0 || !compressor->Compress(out + kSyncHead, packed, image, length, 0)) return 0;
    // The head is written after compressing because it carries the compressed size; the payload
    // already sits behind it.
    SByteWriter w(out, kSyncHead);
    w.U16(kCrossLgWar).U8(kLgWarSubState).U32(packed);
    return kSyncHead + packed;
}

// A negative child sends to all child slots, otherwise to that one alone. With force 0 nothing
// goes out unless a save has left the pending mark, so calling it repeatedly costs little.
void SLeagueActivity::DoSyncWarData(int32_t child, uint32_t force) {
    if (!IsWarSvr() || (force == 0 && syncPending == 0)) return;
    syncPending = 0;
    uint8_t msg[kSyncHead + kLgWarPackedRoom];
    const uint32_t length = BuildSyncMsg(msg, sizeof msg);
    if (length == 0) return;
    if (child >= 0) {
        SSendMsgToChildSvr(uint32_t(child), msg, length);
        return;
    }
    const int32_t count = lgwar::ChildSvrCnt();
    for (int32_t slot = 0; slot < count; ++slot) SSendMsgToChildSvr(uint32_t(slot), msg, length);
}

// The receiving end of BuildSyncMsg, active only on server type 0. A message that is too short or
// does not decompress leaves the current war untouched.
void SLeagueActivity::ProcessLgWarSaveRsp(const uint8_t* data, uint32_t length) {
    ICompressor* compressor = SGetCompressor();
    if (SGetSvrType() != 0 || data == nullptr || length < kSyncHead || compressor == nullptr) return;
    SByteReader r(data, length);
    // Offset 3 follows the u16 message number and the u8 sub state.
    const uint32_t packed = r.At<uint32_t>(3);
    // A length field past what arrived drops the message.
    if (packed > length - kSyncHead) return;
    uint8_t image[kLgWarImageRoom];
    uint32_t size = sizeof image;
    if (!compressor->DeCompress(image, size, data + kSyncHead, packed)) return;
    LoadFromBuff(image, size);
}

void SLeagueActivity::ClearLeagueWarInfo() {
    // Overwrites the record with an empty blob, so a restart does not bring the old war back. A
    // mirror leaves the database alone.
    if (!IsMirror()) SDBSetGlobal(kWarRecord, SBinary{nullptr, 0}, nullptr, 0, -1);
    ClearWarData();
    m_WarState = kFree;
    WarNextOpState = 0;
    if (IsWarSvr()) brsend::ToChildren("CLeagueMgr:ClearLeagueWarInfo");
}

void SLeagueActivity::GMOutputLeagueWarState() const {
    const std::string text = "League War State:\nWarState : " + std::to_string(m_WarState) +
                             "\nWarNextOpState : " + std::to_string(WarNextOpState) +
                             "\nSeriesWarState : " + std::to_string(SeriesWarState) +
                             "\nSeriesCurSeries : " + std::to_string(SeriesCurSeries) +
                             "\nFixOrderEnable : " + std::to_string(FixOrderEnable) +
                             "\nCurFixPassTime : " + std::to_string(CurFixPassTime) + "\n";
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMGetLeagueWarInfo() const {
    const std::string text = "WarInfo: WarState=" + std::to_string(m_WarState) +
                             " WarNextOp=" + std::to_string(WarNextOpState) +
                             " CurSignupCnt=" + std::to_string(signedNames.size()) +
                             " CurRankCnt=" + std::to_string(m_Ranked.size());
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMOutputLeagueWarSingupInfo() const {
    std::string text = "League War Singup Arrangement:\n";
    for (const SLeagueWarCacheData& s : m_Signups)
        text += "----LgName:" + NameOf(s.name) + ", LgSignTime:" + std::to_string(s.signTime) +
                ", LgSignMoney:" + std::to_string(s.money) + ", LgScore:" + std::to_string(s.score) +
                ", LgSvrId:" + std::to_string(s.svrId) + "\n";
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMOutputLeagueWarRankInfo() const {
    std::string text = "League War Rank Arrangement:\n";
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t r = 0; r < kLgWarRanks; ++r) {
            // Empty places are listed too, so there are always 64 lines; a name without a ranked
            // entry shows server 0.
            const std::string name = NameOf(m_Groups[level].names[r]);
            const SLeagueWarData* data = FindRanked(name.c_str());
            text += "----Lv:" + std::to_string(level) + ", Rank:" + std::to_string(r) + ", LgName:" + name +
                    ", SvrId:" + std::to_string(data != nullptr ? data->svrId : 0) + "\n";
        }
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMOutputLeagueWarAgainstInfo() const {
    std::string text = "League War Against Arrangement:\n";
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            // GetLgNameByAgainstGroup takes sides as 1 and 2, while the log labels them 0 and 1.
            const std::string a = GetLgNameByAgainstGroup(level, j, 1), b = GetLgNameByAgainstGroup(level, j, 2);
            const SLeagueWarData* da = FindRanked(a.c_str());
            const SLeagueWarData* db = FindRanked(b.c_str());
            text += "----Lv:" + std::to_string(level) + ", Against:" + std::to_string(j) + ", LgName0:" + a +
                    ", LgName1:" + b + ", LgSvrId0:" + std::to_string(da != nullptr ? da->svrId : 0) +
                    ", LgSvrId1:" + std::to_string(db != nullptr ? db->svrId : 0) +
                    ", InstId:" + std::to_string(m_Groups[level].against[j].instance) + "\n";
        }
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMOutputLeagueWarEnterMemCnt(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    if (data == nullptr || data->level >= kLgWarLevels)
        return lgwar::SysLog("Output LgWar MemCnt Failed, because nWarLevel is invalid value!");
    if (data->against < 0 || uint32_t(data->against) >= kLgWarAgainsts)
        return lgwar::SysLog("Output LgWar MemCnt Failed, because nAgainstIdx is invalid value!");
    int32_t side = -1;
    // Counts down so that side 0 wins if both names match; s + 1 converts to the 1-based side.
    for (int32_t s = 1; s >= 0; --s)
        if (std::strcmp(GetLgNameByAgainstGroup(data->level, uint32_t(data->against), s + 1), name) == 0) side = s;
    if (side < 0) return lgwar::SysLog("Output LgWar MemCnt Failed, because nGroupIdx is invalid value!");
    // The same layout as EnterSlot: level 2, match 1, side 1 gives (2 * 4 + 1) * 2 + 1 = 19, slot
    // 6688. The highest index is (7 * 4 + 3) * 2 + 1 = 63.
    const uint32_t index = (data->level * kLgWarAgainsts + uint32_t(data->against)) * 2 + uint32_t(side);
    if (index > 63) return lgwar::SysLog("Output LgWar MemCnt Failed, because ShrDataIdx is invalid value!");
    const std::string text = "LeagueWar Enter Mem Cnt:" +
                             std::to_string(SGetCenterComShrData(kLgWarEnterSlot0 + int32_t(index))) +
                             ", LeagueName:" + name;
    lgwar::SysLog(text.c_str());
}

void SLeagueActivity::GMCreateLeagueWarMap(const char* name) {
    if (name == nullptr || !IsEnterWarMapTime()) return;
    if (ChkMatchByeByLgName(name)) return lgwar::SysLog("GM create war map failed, because the league is no match");
    const SLeagueWarData* data = FindRanked(name);
    SAgainst& a = m_Groups[data->level].against[data->against];
    // The old instance is destroyed while its id is still in the match, before OpenWarMap opens
    // another one. Since a is a reference, the log below shows the id held after that.
    if (SCenterMapMgr* maps = SGetCenterMapMgr()) maps->DestroyInstance(kLgWarMapTmpl, a.instance);
    OpenWarMap(data->level, uint32_t(data->against));
    lgwar::SysLog(
        (std::string("GM Create War Map League Name:") + name + " InstanceId:" + std::to_string(a.instance)).c_str());
}

// Resets the match table to the announced pairings of a series. A side with rank 255 becomes -1,
// so ranks 3 and 255 give {3, -1}. The announced winner is not copied: results and instances start
// afresh.
void SLeagueActivity::GMFixAgainstWarInfo(uint32_t series) {
    if (series >= kLgWarSeries) return;
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            const SLeagueAgainstPair& e = m_Broadcast[series][level][j];
            SAgainst& a = m_Groups[level].against[j];
            for (int side = 0; side < 2; ++side) a.rank[side] = e.side[side].rank == 255 ? -1 : e.side[side].rank;
            a.result = -1;
            a.instance = 0;
            DoArrangeWarLgAgainst(level, j);
        }
}

// Forces the war into the given series under fixed order, with its elapsed time restarted. The
// pairings are not touched; GMFixAgainstWarInfo sets those. A series of 3 or more is ignored.
void SLeagueActivity::GMFixBeginLeagueWar(uint32_t series) {
    if (series >= kLgWarSeries) return;
    SeriesCurSeries = int32_t(series);
    FixOrderEnable = 1;
    CurFixPassTime = 0;
    m_WarState = kWar;
    WarNextOpState = 3;
    SeriesWarState = 0;
    SChgCenterComShrData(kLgWarFixOrderSlot, 1);
}

// Zero also puts the war back to kFree; any other value changes the flag alone and starts no
// series.
void SLeagueActivity::GMSetFixOrderEnable(uint32_t value) {
    FixOrderEnable = value;
    if (value == 0) m_WarState = kFree;
}
