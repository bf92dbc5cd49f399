// The league's storage: reading its league row and data blob, and the save pass that writes
// each dirty value with its own procedure.
#include <cstring>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleaguesettings.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint16_t kBlobVersion = 2;
// Version (2), two discussion values (4 each) and the skill count (4) make 14 bytes; OnLoadData
// ignores a shorter blob entirely.
constexpr uint32_t kBlobHead = 14;
// A 2-byte lead, a 4-byte skill id and a 4-byte level.
constexpr uint32_t kSkillEntry = 10;
// Set in the stored skill count by PackData. OnLoadData takes levels as stored when it finds the
// bit and caps them when it does not.
constexpr uint32_t kCountBit = 0x80000000u;
constexpr uint32_t kTextTake = 255;
// A 2-byte head and five 9-byte names fill 47 bytes; the rest stays zero.
constexpr uint32_t kPosNamesLen = 56;
// A 2-byte head and five 4-byte masks fill 22 bytes; the last four keep the 0xFF fill.
constexpr uint32_t kPosPowersLen = 26;
// Head 2, position 1, contribution 4 and level 2 bytes; OnLoad reads them back at offsets 2, 3 and
// 7.
constexpr uint32_t kWarLimitLen = 9;

// A text column into a field whose last byte always stays the terminator.
template <size_t N>
void Text(IProcResult* r, uint32_t col, char (&out)[N]) {
    std::memset(out, 0, N);
    r->GetData(0, col, out, N);
    out[N - 1] = '\0';
}
// The preset 0 is the answer when the call leaves the value untouched.
int32_t Int(IProcResult* r, uint32_t col) {
    int v = 0;
    r->GetData(0, col, v);
    return v;
}
uint32_t Uint(IProcResult* r, uint32_t col) {
    unsigned int v = 0;
    r->GetData(0, col, v);
    return v;
}
// A binary column: its bytes and length (0 and null when empty).
SByteReader Cell(IProcResult* r, uint32_t col) {
    unsigned char* data = nullptr;
    const uint32_t n = r->GetData(0, col, data);
    return data != nullptr ? SByteReader(data, n) : SByteReader();
}
// Takes at most 255 bytes so the terminator fits the 256-byte field. An empty cell skips the copy,
// since its data pointer may be null, and gives an empty string.
void TextCell(IProcResult* r, uint32_t col, char (&out)[256]) {
    SByteReader c = Cell(r, col);
    const size_t n = c.Size() < kTextTake ? c.Size() : kTextTake;
    if (n != 0) std::memcpy(out, c.Data(), n);
    out[n] = '\0';
}

// A load that answered a row; result codes 0 (no league) and below (a failed call) are not.
bool Usable(IProcResult* r) {
    return r != nullptr && r->GetRetCode() > 0 && r->GetExeCode() == 0 && r->GetRowCount() > 0;
}

}  // namespace

// Reads only the league id and leaves m_Loaded alone, so the saves that require a loaded league
// stay refused.
bool SCLeagueObj::LoadLeagueUUID(IProcResult* result) {
    if (!Usable(result)) return false;
    Text(result, 0, m_LeagueId);
    return true;
}

// Fills the object from one row, then catches up, announces and scores the league. The column
// numbers are positions in the load procedure's result and must change together with it.
void SCLeagueObj::OnLoad(IProcResult* result) {
    // Only the first usable row counts; a later one cannot overwrite values changed in memory
    // since.
    if (m_Loaded != 0 || !Usable(result)) return;
    m_Loaded = 1;
    Text(result, 0, m_LeagueId);
    Text(result, 1, m_LeagueName);
    m_Unary[league_unary_level] = Int(result, 2);
    m_Unary[league_unary_state] = Int(result, 3);
    Text(result, 4, m_LeaderId);
    Text(result, 5, leaderName);
    m_Unary[league_unary_memcnt] = Int(result, 6);
    char bulletin[256], declaration[256];
    TextCell(result, 8, bulletin);
    TextCell(result, 9, declaration);
    char names[5][9] = {};
    SByteReader posNames = Cell(result, 10);
    for (int i = 0; i < 5; ++i) {
        // Skips the 2-byte head and steps by 9, as SavePosName lays the names out: the third name
        // starts at 2 + 9 * 2 = 20. Reading at most 8 bytes leaves the terminator in the zeroed
        // array.
        const std::string_view name = posNames.TextAt(2 + 9 * size_t(i), 8);
        name.copy(names[i], name.size());
    }
    // Each mask is taken when the column holds it; a short column keeps the rest.
    SByteReader posPowers = Cell(result, 11);
    // Mask i ends at byte 6 + 4 * i, so a 14-byte column supplies masks 0 to 2 and leaves 3 and 4
    // as they were.
    for (size_t i = 0; i < 5 && posPowers.Size() >= 6 + 4 * i; ++i)
        positionPower[i] = posPowers.At<uint32_t>(2 + 4 * i);
    for (int b = league_build_coffers; b <= league_build_college; ++b) SetBuildLevel(b, Int(result, 12 + b));
    SetUnaryAttr(league_unary_gold, Int(result, 12));
    m_Unary[league_unary_prosperity] = Int(result, 20);
    m_Unary[league_unary_popularity] = Int(result, 21);
    m_Unary[league_unary_buildprogress] = Int(result, 22);
    m_Unary[league_unary_curbuild] = Int(result, 23);
    m_Unary[league_unary_resource] = Int(result, 24);
    SByteReader blob = Cell(result, 18);
    OnLoadData(blob.Data(), int32_t(blob.Size()));
    const uint32_t unloadTime = Uint(result, 26);
    // Columns 27..29 are subtracted from the lands per area to give the free lands, one attribute
    // per area; the three attribute ids must be consecutive.
    for (int area = 0; area < 3; ++area)
        m_Unary[league_unary_freeland_a + area] = kLandsPerArea - Int(result, 27 + area);
    leaderProf = Int(result, 30);
    m_CreateTime = Uint(result, 31);
    SByteReader war = Cell(result, 32);
    // Each default stands until the cell is long enough for its field: a 7-byte cell supplies warA
    // and warB and leaves warC at 1.
    int32_t warA = 4, warB = 0, warC = 1;
    if (war.Size() >= 3) warA = war.At<uint8_t>(2);
    if (war.Size() >= 7) warB = int32_t(war.At<uint32_t>(3));
    if (war.Size() >= 9) warC = war.At<uint16_t>(7);
    warSignupMoney = Int(result, 33);
    m_ShrData.ChgCWShrIData(league_shrcw_arms_goods, Int(result, 34));
    deleteTime = Uint(result, 19);
    // A stored 0 means no deletion time, which the object expresses as kNever.
    if (deleteTime == 0) deleteTime = kNever;
    LoadTaskCfg();

    // A league due for deletion stops here, with its fields filled but without maintenance,
    // announcement or scores.
    if (IsTimeToDelete()) return;
    const bool usable = m_Unary[league_unary_state] == league_state_created;
    // A created league that still carries a deletion time has it withdrawn.
    if (deleteTime != kNever && usable) SetDeleteTime(kNever);
    // Maintenance missed while unloaded is made up only for a created league, and not on a
    // data-limited server. The stored time is reset to 0 after the maintenance has used it.
    if (unloadTime != 0 && usable && !SIsCurSvrDataLimit()) {
        OnloadChkMaintain(unloadTime);
        SDBSetSocietyUnRegTime(m_LeagueId, 0, nullptr, 0, -1);
    }
    // The names and both texts are locals of this function, so these pointers must not be kept
    // beyond the call.
    const char* nameList[5] = {names[0], names[1], names[2], names[3], names[4]};
    SyncAllInfo(bulletin, declaration, nameList, warA, warB, warC);
    RefShopItemCnt();
    // The score value is computed before it is handed on. Without force, SetScore marks a score
    // for saving only if it differs from the one held.
    scoreValue = CalScoreValue();
    SetScore(0, GetScoreValue(), 0);
    SetScore(1, m_Unary[league_unary_gold], 0);
}

// Reads what PackData writes, in the same order. Each early return keeps what was read so far and
// leaves the later fields at their previous values.
void SCLeagueObj::OnLoadData(const uint8_t* blob, int32_t length) {
    if (blob == nullptr || length < int32_t(kBlobHead)) return;
    SByteReader r(blob, size_t(length));
    const uint16_t version = r.U16();
    SetUnaryAttr(league_unary_discussexp, r.I32());
    SetUnaryAttr(league_unary_discussskill, r.I32());
    const uint32_t count = r.U32();
    const bool current = (count & kCountBit) != 0;
    const uint32_t n = count & ~kCountBit;
    // The count is not trusted: a blob that ends in the middle of the list stops the whole read. A
    // stored count of 0x80000003 means three entries with levels taken as they are.
    for (uint32_t i = 0; count != 0 && i < n; ++i) {
        if (r.Left() < kSkillEntry) return;
        r.Skip(2);
        const uint32_t id = r.U32();
        int32_t level = r.I32();
        auto it = m_Skills.find(id);
        // Only skills already present in m_Skills are set; an unknown id is passed over, its bytes
        // already consumed.
        if (it == m_Skills.end()) continue;
        if (!current) {
            const int32_t limit = GetSkillLvLmt(id);
            if (level > limit) level = limit;
        }
        it->second = level;
    }
    if (r.Left() < 1) return;
    const int used = prayData.LoadFromBuff(r.Cur(), int(r.Left()));
    // The size of the prayer part is known only from this call, so after 0 the tail behind it
    // cannot be located.
    if (used == 0) return;
    r.Skip(size_t(used));
    if (r.Left() < 4) return;
    const uint32_t tailLen = r.U32();
    // A length beyond the remaining bytes is rejected before the copy, and version 1 blobs have
    // their tail ignored.
    if (tailLen > r.Left() || version == 1) return;
    uint8_t tail[kBlobTail] = {};
    // The copy into a zeroed buffer bridges differing tail lengths: a shorter stored tail reads as
    // 0 in the missing fields, and a longer one is cut. New fields therefore belong at the end.
    std::memcpy(tail, r.Cur(), tailLen < kBlobTail ? tailLen : kBlobTail);
    SByteReader t(tail, sizeof tail);
    actLimitResetTime = t.U32();
    m_ShrData.ChgCWShrIData(league_shrcw_active_lmt, t.U8());
    warAwardScore = t.I32();
    applyLeaderState = t.U8();
    applyLeaderTime = t.U32();
    m_ShrData.ChgCWShrIData(league_shrcw_arms_grab, t.I32());
    m_ShrData.ChgCWShrIData(league_shrcw_arms_stolen, t.I32());
    m_ShrData.ChgCWShrIData(league_shrcw_arms_add_day, t.I32());
    m_ShrData.ChgCWShrIData(league_shrcw_arms_dec_day, t.I32());
    goodsDayTime = t.U32();
    armsGoodsTime = t.U32();
    int32_t warFlags = t.I32();
    warFlagResetTime = t.U32();
    // Flags stored before a reset that passed while the league was unloaded are reset first;
    // setting them would move the reset a week on.
    if (warFlagResetTime != 0 && SUnixTimeStamp() >= warFlagResetTime && warFlags != 0) {
        warFlags = 0;
        // Marks the data dirty so that the cleared flags also reach the stored blob.
        MakeSaveDirtyFlag(kSaveData);
    }
    SetUnaryAttr(league_unary_warflag, warFlags);
}

// Replaces the leader's name, id and profession after a change of leader, from a result with its
// own column order.
bool SCLeagueObj::LoadLeagueLeader(IProcResult* result) {
    if (!Usable(result)) return false;
    Text(result, 0, leaderName);
    Text(result, 1, m_LeaderId);
    leaderProf = Int(result, 5);
    // Forced, because SaveScore writes the leader's name and profession with each score: the rows
    // need rewriting even when the values are unchanged.
    SetScore(0, GetScoreValue(), 1);
    SetScore(1, m_Unary[league_unary_gold], 1);
    SyncInfoBase();
    return true;
}

// Builds the blob in a buffer that must hold kBlobMax bytes and returns its length, or 0 when it
// does not fit. Any change of order or width must be made in OnLoadData too.
uint32_t SCLeagueObj::PackData(uint8_t* out) const {
    SByteWriter w(out, kBlobMax);
    // The count is written as 0 for now, since the entries are counted while they are written.
    w.U16(kBlobVersion).I32(m_Unary[league_unary_discussexp]).I32(m_Unary[league_unary_discussskill]).U32(0);
    uint32_t n = 0;
    for (const auto& [id, level] : m_Skills) {
        // Skills without a level take no space; on load they simply keep the level m_Skills
        // already gives them.
        if (level <= 0) continue;
        w.U16(1).U32(id).I32(level);
        ++n;
        // Gives up on the whole blob once less than one 10-byte entry of room is left, so a
        // partial list is never saved.
        if (w.Left() <= kSkillEntry - 1) return 0;
    }
    // Fills in the count at offset 2 + 4 + 4 = 10. Three skills are stored as 0x80000003, and none
    // as 0x80000000.
    w.PutAt<uint32_t>(10, n | kCountBit);
    const int pray = prayData.SaveToBuff(w.Cur(), int(w.Left()));
    w.Skip(size_t(pray));
    if (w.Left() < 4) return 0;
    // The length goes ahead of the tail so that a reader can cope with a tail of another size.
    w.U32(kBlobTail);
    if (w.Left() < kBlobTail) return 0;
    w.U32(actLimitResetTime)
        .U8(uint8_t(m_ShrData.GetCWShrIData(league_shrcw_active_lmt)))
        .I32(warAwardScore)
        .U8(uint8_t(applyLeaderState))
        .U32(applyLeaderTime)
        .I32(m_ShrData.GetCWShrIData(league_shrcw_arms_grab))
        .I32(m_ShrData.GetCWShrIData(league_shrcw_arms_stolen))
        .I32(m_ShrData.GetCWShrIData(league_shrcw_arms_add_day))
        .I32(m_ShrData.GetCWShrIData(league_shrcw_arms_dec_day))
        .U32(goodsDayTime)
        .U32(armsGoodsTime)
        .I32(m_Unary[league_unary_warflag])
        .U32(warFlagResetTime);
    return w.Ok() ? uint32_t(w.Pos()) : 0;
}

bool SCLeagueObj::SaveData() {
    if (SIsCurSvrDataLimit() || m_Loaded == 0) return false;
    uint8_t blob[kBlobMax];
    const uint32_t n = PackData(blob);
    // A blob that failed to pack is not sent, which leaves the stored one in place.
    return n != 0 && SDBSetSocietyData(m_LeagueId, SBinary{blob, n}, nullptr, 0, -1) != 0;
}

// The save operations by SSaveDataType; each runs when its entry is dirty.
const SCLeagueObj::SSaveOp SCLeagueObj::saveTable[kSaveNum] = {
    &SCLeagueObj::SaveData,         &SCLeagueObj::SaveLevel,          &SCLeagueObj::SaveRate,
    &SCLeagueObj::SaveRecycleTime,  &SCLeagueObj::SaveGold,           &SCLeagueObj::SaveResource,
    &SCLeagueObj::SaveProsperity,   &SCLeagueObj::SaveCurBuild,       &SCLeagueObj::SaveCurProgress,
    &SCLeagueObj::SaveBuildLevel,   &SCLeagueObj::SaveWarSignupMoney, &SCLeagueObj::SaveArmsGoods,
};

// The type indexes saveTable directly, so the table must follow the order of SSaveDataType and
// hold kSaveNum entries.
bool SCLeagueObj::RunSave(int32_t type) {
    if (m_Loaded == 0 || type < 0 || type >= kSaveNum) return false;
    // On a data-limited server only the arms goods are saved.
    if (type != kSaveArmsGoods && SIsCurSvrDataLimit()) return false;
    return (this->*saveTable[type])();
}

bool SCLeagueObj::SaveLevel() {
    return SDBSetSocietyLevel(m_LeagueId, m_Unary[league_unary_level], nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveRate() {
    // Sends gold together with the current value of the first compound attribute and the base
    // values of the other three.
    return SDBSetSocietyRate(m_LeagueId, m_Compound[0].Current(), 0, uint32_t(m_Unary[league_unary_gold]),
                             m_Compound[1].m[compound_base_idx], m_Compound[2].m[compound_base_idx],
                             m_Compound[3].m[compound_base_idx], 0, 0, 0, 0, nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveRecycleTime() {
    return true;
}

bool SCLeagueObj::SaveGold() {
    return SDBSetSocietyGold(m_LeagueId, uint32_t(m_Unary[league_unary_gold]), nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveResource() {
    return SDBSetSocietyResource(m_LeagueId, uint32_t(m_Unary[league_unary_resource]), nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveProsperity() {
    return SDBSetSocietyProsperity(m_LeagueId, m_Unary[league_unary_prosperity], m_Unary[league_unary_popularity],
                                   nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveCurBuild() {
    return SDBSetSocietyCurBuild(m_LeagueId, m_Unary[league_unary_curbuild], nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveCurProgress() {
    return SDBSetSocietyCurProgress(m_LeagueId, m_Unary[league_unary_buildprogress], nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveBuildLevel() {
    // The five building levels go in one call, so a change to one rewrites them all.
    const int32_t* u = m_Unary;
    return SDBSetSocietyBuildLv(m_LeagueId, u[league_unary_coffers_lv], u[league_unary_shop_lv],
                                u[league_unary_house_lv], u[league_unary_store_lv], u[league_unary_college_lv],
                                nullptr, 0, -1) != 0;
}

bool SCLeagueObj::SaveWarSignupMoney() {
    return SDBSetSocietyWarSignMoney(m_LeagueId, uint32_t(warSignupMoney), nullptr, 0, -1) != 0;
}

// Runs on a data-limited server too, on the league's own database.
bool SCLeagueObj::SaveArmsGoods() {
    // Passes the league's dbIndex where the other saves pass -1. The game servers are told only
    // after the call has been accepted.
    if (SDBSetSocietyArmsGoods(m_LeagueId, m_ShrData.GetCWShrIData(league_shrcw_arms_goods), nullptr, 0, dbIndex) ==
        0)
        return false;
    SendArmsGoodsInfoToGS();
    return true;
}

// Runs the dirty operations from the lowest type up: a mask of binary 101 runs type 0, then type
// 2.
void SCLeagueObj::SaveStrategy() {
    if (m_Loaded == 0) return;
    while (m_Dirty != 0) {
        const int32_t type = __builtin_ctz(m_Dirty);
        // Clears the lowest set bit before the save runs, so a bit set during a save is picked up
        // by this same loop. The loop condition keeps __builtin_ctz from a zero argument, for
        // which it is undefined.
        m_Dirty &= m_Dirty - 1;
        RunSave(type);
    }
}

bool SCLeagueObj::SaveDeclaration(const char* text) {
    if (SIsCurSvrDataLimit() || m_Loaded == 0 || text == nullptr) return false;
    // The length includes the terminator, so "abc" is stored as 4 bytes and an empty text as 1.
    return SDBSetSocietyDeclaration(m_LeagueId, SBinary{text, uint32_t(std::strlen(text) + 1)}, nullptr, 0,
                                    -1) != 0;
}

bool SCLeagueObj::SaveBulletin(const char* text) {
    if (SIsCurSvrDataLimit() || m_Loaded == 0 || text == nullptr) return false;
    return SDBSetSocietyBulletin(m_LeagueId, SBinary{text, uint32_t(std::strlen(text) + 1)}, nullptr, 0,
                                 -1) != 0;
}

bool SCLeagueObj::SavePosName(const char* const names[5]) {
    if (SIsCurSvrDataLimit() || m_Loaded == 0) return false;
    uint8_t blob[kPosNamesLen] = {};
    SByteWriter w(blob, sizeof blob);
    w.U16(0);
    for (int i = 0; i < 5; ++i) w.Text(names[i], 9);
    return SDBSetSocietyPositionName(m_LeagueId, SBinary{blob, kPosNamesLen}, nullptr, 0, -1) != 0;
}

// Writes all five masks with the given one in place of its own, because the column is replaced
// whole. positionPower itself is not changed here.
int32_t SCLeagueObj::SavePosPower(int32_t position, uint32_t power) {
    if (SIsCurSvrDataLimit()) return 0;
    if (m_Loaded == 0) return 1;
    if (position < 0 || position > 4) return 0;
    uint8_t blob[kPosPowersLen];
    std::memset(blob, 0xFF, sizeof blob);
    SByteWriter w(blob, sizeof blob);
    // The 2-byte head keeps the 0xFF fill; OnLoad skips it.
    w.Seek(2);
    for (int i = 0; i < 5; ++i) w.U32(i == position ? power : positionPower[i]);
    return SDBSetSocietyPositionPower(m_LeagueId, SBinary{blob, kPosPowersLen}, nullptr, 0, -1);
}

int32_t SCLeagueObj::SaveWarLimit(int32_t position, int32_t contribution, int32_t level) {
    if (SIsCurSvrDataLimit() || m_Loaded == 0) return 0;
    uint8_t blob[kWarLimitLen] = {};
    SByteWriter w(blob, sizeof blob);
    w.U16(0).U8(uint8_t(position)).U32(uint32_t(contribution)).U16(uint16_t(level));
    return SDBSetSocietyWarLimitData(m_LeagueId, SBinary{blob, kWarLimitLen}, nullptr, 0, -1);
}

// Records a score with the time it was set and marks it for SaveScore. An unchanged value is
// dropped unless forced, so its earlier time stays.
void SCLeagueObj::SetScore(int32_t index, int32_t value, uint32_t force) {
    if (index < 0 || index > 1) return;
    if (force == 0 && value == m_Scores[index]) return;
    m_Scores[index] = value;
    scoreTimes[index] = SUnixTimeStamp();
    scoreChanged[index] = 1;
}

void SCLeagueObj::SaveScore() {
    // Score 0, the league's score value, goes under the first id and score 1, its gold, under the
    // second.
    static constexpr int32_t kScoreIds[2] = {56, 57};
    for (int i = 0; i < 2; ++i) {
        if (scoreChanged[i] == 0) continue;
        SDBSetPoint(kScoreIds[i], m_LeagueId, leaderName, m_LeagueName, nullptr, m_Scores[i],
                    scoreTimes[i], char(leaderProf), m_Unary[league_unary_memcnt], nullptr, 0, -1);
        scoreChanged[i] = 0;
    }
}
