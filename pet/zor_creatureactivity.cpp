/*
 * Runs one player's part in a ranked pet arena: it registers the strongest pet, offers opponents
 * near the player's rank, simulates fights, pays awards and caches recent records for replay. Most
 * work is split around the database: a request packs an operation byte and its parameters into a
 * context block, and ProcDBRet later reads them back from the result to pick the handler. A
 * challenge goes from ReqChallenge through ProcDBChallengeCrt, perhaps a purchase, to
 * ImitateFight, whose saved record comes back to be shown and is then stored again for the
 * defender. m_SelfRank, m_SelfCrt, m_TarCrt and m_Pending carry the state between these steps.
 */
#include "pet/zor_creatureactivity.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_crtfightcfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_uuid.h"
#include "server/zor_centercall.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kArenaSwitch = 5;
// These sizes equal the bytes their writers produce, and the handlers compare the returned length
// with them before reading fields. A challenge takes 1 + 1 + 4 + 4 + 4 + 4 = 18: id, operation,
// player ID, rank, marker, bought flag. A new field means changing the size, the writer and the
// reader's offsets together.
constexpr uint32_t kChallengeContextSize = 18;
constexpr uint32_t kSearchContextSize = 10;
constexpr uint32_t kFightContextSize = 10;
// The id, operation, player ID and rank take 10 bytes, which leaves 17 for the defender's name, so
// kCrtFightNameLen has to agree with this number.
constexpr uint32_t kTarFightContextSize = 27;
constexpr int32_t kReasonWinMoney = 227;
constexpr int32_t kReasonWinBindMoney = 311;
constexpr int32_t kReasonLoseBindMoney = 228;
constexpr size_t kFightBlobSize = 2 + kCrtFightInfoSize;
constexpr size_t kCrtBlobSize = 2 + kCrtFightCrtInfoSize;
// The 2 is the version number that SCrtWriteResultBlob puts in front of the body.
constexpr size_t kResultBlobSize = 2 + kCrtFightResultSize;

bool ArenaOn() { return SIsEnableGlobalFuncSwitch(kArenaSwitch) != 0; }

int32_t FightCfg(int key) { return SCreatureCfgInt(kCrtFight, key); }

void ArenaLog(const char* text) {
    SSysDbgLog(text, kSysLogCreature, kSysLevelInfo, kSysLogToDb);
}

// A result counts when it ran and its result code is not -1; else the debug trace.
bool Succeeded(IProcResult* result) {
    if (result->GetExeCode() == 0 && result->GetRetCode() != -1) return true;
    std::printf("ExeCode=%d, RetCode=%d\n", result->GetExeCode(), result->GetRetCode());
    return false;
}

// Uses the returned length instead of stopping at a zero byte, because the same helper fetches
// binary blobs. A null column becomes an empty string.
std::string Column(IProcResult* result, uint32_t row, uint32_t col) {
    const char* data = nullptr;
    const uint32_t n = result->GetData(row, col, data);
    return data != nullptr ? std::string(data, n) : std::string();
}

// Gives 0 when GetData stores nothing, which the rank handlers read as "no rank".
int32_t IntColumn(IProcResult* result, uint32_t row, uint32_t col) {
    int value = 0;
    result->GetData(row, col, value);
    return value;
}

// A text cut into a field of n bytes with its last byte 0.
template <size_t N>
void CopyText(char (&out)[N], const char* text) {
    SByteWriter(out, N).Text(text, N);
}

// Expects the key in column 0, the fight record in column 2 and the result blob in column 3. The
// result goes out through info, since the client message needs it beside the cached entry.
SCacheCrtFightInfo EntryFromRow(IProcResult* result, uint32_t row, SCrtFightResultInfoV2& info) {
    SCacheCrtFightInfo entry;
    CopyText(entry.key, Column(result, row, 0).c_str());
    const std::string record = Column(result, row, 2);
    const std::string blob = Column(result, row, 3);
    GetSaveFightInfo(reinterpret_cast<const uint8_t*>(record.data()), record.size(), entry.record);
    GetSaveFightResultInfo(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), info);
    return entry;
}

std::string NewKey() {
    SUUID id;
    SUUID::Generate(id);
    char text[kCrtFightUUIDLen] = {};
    id.ToString(text, sizeof text);
    return text;
}

}  // namespace

// ---- result blobs

void GetSaveFightResultInfo(const uint8_t* blob, size_t length, SCrtFightResultInfoV2& out) {
    // A blob that is too short leaves out untouched, so callers pass a freshly constructed value
    // and get its defaults.
    if (blob == nullptr || length < 2) return;
    SByteReader r(blob, length);
    const uint16_t version = r.U16();
    // Any version other than the current one is read as the older layout, so raising
    // kCrtFightBlobVersion also needs a new branch here for the layout it replaces.
    const size_t body = version == kCrtFightBlobVersion ? kCrtFightResultSize : kCrtFightResultOldSize;
    if (length < 2 + body) return;
    out = SCrtFightResultInfoV2();
    out.result = r.U8();
    out.challenger = r.U8();
    out.money = r.U32();
    out.rankAfter = r.U32();
    out.rankChange = r.U8();
    // Only the current layout has a bound money field of its own. An older lost fight with 50 in
    // the money field comes out as bindMoney 50 and money 0, while an older win keeps its 50 as
    // money.
    if (version == kCrtFightBlobVersion) {
        out.bindMoney = r.U32();
    } else if (out.result != crt_fight_win) {
        // The older layout kept the loser's bound money in the money field.
        out.bindMoney = out.money;
        out.money = 0;
    }
}

// The field order must mirror GetSaveFightResultInfo. Returns the number of bytes written, or 0 if
// the buffer was too small.
size_t SCrtWriteResultBlob(const SCrtFightResultInfoV2& info, uint8_t* out, size_t cap) {
    SByteWriter w(out, cap);
    w.U16(kCrtFightBlobVersion).U8(info.result).U8(info.challenger).U32(info.money).U32(info.rankAfter);
    w.U8(info.rankChange).U32(info.bindMoney);
    return w.Ok() ? w.Pos() : 0;
}

// ---- life

SPlayer* SCreatureActivity::Player() const {
    // The player is looked up by index on every call and no pointer is kept, so code that runs
    // after a database round trip must be ready for null.
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SCreatureActivity::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_SelfRank = 0;
    m_Challengers.clear();
    m_Fights.clear();
    // m_Current points into m_Fights, so it cannot outlive the clear above.
    m_Current = nullptr;
    m_SelfCrt = SCrtFightCrtInfo();
    m_TarCrt = SCrtFightCrtInfo();
    m_RefWanted = m_RefForced = 0;
    m_Pending = 0;
    // Both timers start at the present moment, so requests made within the first interval after
    // Init are refused.
    m_LastReqTime = m_LastChallengeTime = SGetMilliSecondes();
    return true;
}

// A player without the registered bit has no row to fetch, so no query is sent and the pet is
// marked for registration instead. With the bit set, the pet row and the fight list are requested,
// and their answers arrive in OnGetCreature and OnFightRows.
bool SCreatureActivity::Load() {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    if (!player->GetTask().GetTaskValBit(kTaskValFlags, kRegisteredBit)) {
        if (CanCrtFight()) {
            MarkRefDirtyFlag(1, 1);
            // The bit is set before a pet has been stored. If no suitable pet turns up, the next
            // Load queries the database, and OnGetCreature marks the registration again when it
            // finds no row.
            player->GetTask().ChgTaskValBit(kTaskValFlags, kRegisteredBit, 1);
        }
        return true;
    }
    uint8_t context[kCrtDbContextSize];
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getcreature).U32(player->GetID());
    if (SDBGetCreature(player->GetRoleName(), context, sizeof context, player->GetDataSvr()) == 0) return false;
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_fightlist).U32(player->GetID());
    return SDBGetCrtFightInfoByRole(player->GetRoleName(), context, sizeof context, player->GetDataSvr()) != 0;
}

// The marks set elsewhere take effect here; RefFightCreature returns at once when nothing is
// marked.
void SCreatureActivity::Active() {
    if (ArenaOn()) RefFightCreature();
}

// Wanted asks for a new look at the pets; forced also stores the result when the best pet is
// unchanged. Below the required level neither flag changes and the result is false.
bool SCreatureActivity::MarkRefDirtyFlag(int32_t wanted, int32_t forced) {
    if (!CanCrtFight()) return false;
    m_RefWanted = uint8_t(wanted);
    m_RefForced = uint8_t(forced);
    return true;
}

void SCreatureActivity::OnPlayerLvUp() {
    // An empty uuid means that no snapshot is held yet. Forcing is not needed, as a pet with a
    // uuid of its own already differs from the empty one in RefFightCreature.
    if (m_SelfCrt.head.uuid[0] == '\0' && CanCrtFight()) {
        m_RefWanted = 1;
        m_RefForced = 0;
    }
}

void SCreatureActivity::RefFightCreature() {
    if (m_RefWanted == 0) return;
    // Cleared before the search, so a player without a suitable pet is not searched again until
    // something sets the mark. m_RefForced survives that case and applies to the later attempt.
    m_RefWanted = 0;
    SPlayer* player = Player();
    if (player == nullptr) return;
    SCreatureList& pets = player->GetCreatureList();
    SCreature* best = nullptr;
    int32_t bestVal = 0;
    for (int32_t i = 0; i < pets.GetCreatureCnt(); ++i) {
        SCreature* pet = pets.GetCreatureByIdx(i);
        if (pet->ChkCanBeActive() != -1) continue;
        const int32_t val = pet->CalcFightVal();
        // The comparison is strict and starts from 0: of two equal pets the earlier one stays, and
        // a pet valued at 0 is not chosen.
        if (val > bestVal) {
            best = pet;
            bestVal = val;
        }
    }
    if (best == nullptr) return;
    // Skips the database write when the registered pet is still the best, its fight data is not
    // flagged as changed and nobody forced a refresh.
    if (m_RefForced == 0 && best->GetSpecialFlag(creature_sflag_fightdirty) == 0 &&
        std::strcmp(best->GetUUID(), m_SelfCrt.head.uuid) == 0)
        return;
    m_RefForced = 0;
    // The snapshot is what ImitateFight later fights with, so changes to the live pet count only
    // after another refresh. The rank comes back separately in OnSetRank.
    best->FillFightSnapshot(m_SelfCrt);
    uint8_t blob[kCrtBlobSize];
    const size_t n = SCrtWriteCrtBlob(m_SelfCrt, blob, sizeof blob);
    uint8_t context[kCrtDbContextSize];
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_setrank).U32(player->GetID());
    SDBSetCtrRank(player->GetRoleName(), SBinary{blob, uint32_t(n)}, player->GetProf(), context, sizeof context,
                  player->GetDataSvr());
    player->GetTask().ChgTaskValBit(kTaskValFlags, kRegisteredBit, 1);
}

// ---- checks and counters

bool SCreatureActivity::CanCrtFight() const {
    const SPlayer* player = Player();
    return player != nullptr && player->GetLevel() >= FightCfg(kCrtFightLessLv);
}

int32_t SCreatureActivity::GetMaxChallengeCnt() const { return FightCfg(kCrtChallengeCnt); }
int32_t SCreatureActivity::GetMaxChallengeBuyCnt() const { return FightCfg(kCrtChallengeBuyCnt); }

// The task value counts attempts used, not attempts left. With a limit of 10 and 3 used, 7 remain.
// The result can be negative if the configured limit drops below the used count, so callers test
// for less than 1.
int32_t SCreatureActivity::GetResidueChallengeCnt() const {
    const SPlayer* player = Player();
    return player != nullptr ? GetMaxChallengeCnt() - int32_t(player->GetTask().GetTaskVal(kTaskValChallenges)) : 0;
}

int32_t SCreatureActivity::GetResidueChallengeBuyCnt() const {
    const SPlayer* player = Player();
    return player != nullptr ? GetMaxChallengeBuyCnt() - int32_t(player->GetTask().GetTaskVal(kTaskValBought)) : 0;
}

void SCreatureActivity::ModChallengeCnt(int32_t n) {
    if (SPlayer* player = Player()) player->GetTask().ModTaskVal(kTaskValChallenges, uint32_t(n));
}

void SCreatureActivity::ModChallengeBuyCnt(int32_t n) {
    if (SPlayer* player = Player()) player->GetTask().ModTaskVal(kTaskValBought, uint32_t(n));
}

// Resets the free attempts only; the purchase counter, which also drives the price, keeps its
// value.
void SCreatureActivity::ClearChallengeCnt() {
    if (SPlayer* player = Player()) player->GetTask().ChgTaskVal(kTaskValChallenges, 0);
}

int32_t SCreatureActivity::GetContinueWinCnt() const {
    const SPlayer* player = Player();
    return player != nullptr ? int32_t(player->GetTask().GetTaskVal(kTaskValWinStreak)) : 0;
}

bool SCreatureActivity::ChkChallengeOpTime() {
    const uint32_t now = SGetMilliSecondes();
    // Unsigned subtraction keeps the distance right when the millisecond counter wraps: from
    // 0xFFFFFF00 to 0x00000100 is 0x200, or 512 ms. A refused call does not move the timer, so
    // repeated clicks do not prolong the wait.
    if (now - m_LastChallengeTime <= kChallengeIntervalMs) return false;
    m_LastChallengeTime = now;
    return true;
}

// Ranking searches and replay requests share this timer; challenges have their own, so browsing
// does not delay a fight.
bool SCreatureActivity::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (now - m_LastReqTime <= kRequestIntervalMs) return false;
    m_LastReqTime = now;
    return true;
}

// Both ends are inclusive. Rank 3 gives 1 to 6, which contains the player's own rank, rank 15
// gives 1 to 14, rank 50 gives 30 to 49, and rank 1500 gives 981 to 1000. Rank 0, held before a
// rank is known, takes the first branch.
void SCreatureActivity::GetChallengeRandRange(int32_t rank, int32_t& low, int32_t& high) {
    if (rank < 6) {
        low = 1;
        high = 6;
    } else if (rank <= 20) {
        low = 1;
        high = rank - 1;
    } else if (rank <= 1000) {
        low = rank - 20;
        high = rank - 1;
    } else {
        low = 981;
        high = 1000;
    }
}

int32_t SCreatureActivity::GetChallengeIBCost() const {
    const SCrtFightCostCfg* table = SGetCrtFightCostCfg();
    const int32_t rows = table != nullptr ? table->GetRowNum() : 0;
    // The last row's price is the fallback for purchase numbers beyond the table.
    const int32_t unit = table != nullptr ? table->GetInt(std::max(rows - 1, 0), kCrtFightCostParam) : -1;
    const SPlayer* player = Player();
    if (player == nullptr) return unit;
    // The price is for the coming purchase, hence the + 1, and the unit price is multiplied by
    // that number. With rows "up to 3: 10" and "up to 6: 20", the 2nd purchase costs 10 * 2 = 20,
    // the 5th 20 * 5 = 100 and the 7th, past the table, 20 * 7 = 140.
    const int32_t n = int32_t(player->GetTask().GetTaskVal(kTaskValBought)) + 1;
    for (int32_t row = 0; row < rows; ++row) {
        if (n <= table->GetInt(row, kCrtFightCostRange)) return table->GetInt(row, kCrtFightCostParam) * n;
    }
    return unit * n;
}

// Kind 0 is plain money, paid for a win only; kind 1 is bound money, a percentage of the same
// amount whatever the result. It depends on m_SelfRank, so it must be called before the fight
// changes the rank.
int32_t SCreatureActivity::GetAwardMoney(int32_t result, int32_t kind) const {
    // Ranks beyond the configured limit are paid as if they stood at that limit.
    const int32_t r = std::min(FightCfg(kCrtFightAwardRankLower), m_SelfRank);
    int32_t param = FightCfg(kCrtFightAwardDecrease);
    int32_t base = FightCfg(kCrtFightAwardCfg);
    const SCrtFightAwardCfg* table = SGetCrtFightAwardCfg();
    if (table != nullptr && table->GetRowNum() > 0) {
        param = table->GetInt(table->GetRowNum() - 1, kCrtFightAwardParam);
        for (int32_t row = 0; row < table->GetRowNum(); ++row) {
            // The first row whose range reaches the rank wins, so rows must be in ascending order.
            // If none matches, the last row's decrease is used with the base from the general
            // configuration.
            if (table->GetInt(row, kCrtFightAwardRange) >= r) {
                param = table->GetInt(row, kCrtFightAwardParam);
                base = table->GetInt(row, kCrtFightAwardBase);
                break;
            }
        }
    }
    // Each place below first costs param. With base 1000 and param 2, rank 11 gives 1000 - 2 * 10
    // = 980; at 30 percent the bound part is 30 * 980 / 100 = 294, rounded toward zero.
    const int32_t money = base - param * (r - 1);
    if (kind == 0) return result == crt_fight_win ? money : 0;
    if (kind == 1) return FightCfg(kCrtFightAwardFailed) * money / 100;
    return 0;
}

// ---- requests

void SCreatureActivity::ReqOpen() const {
    if (ArenaOn()) SSendClientCall(m_PlayerIndex, "OpenCF");
}

void SCreatureActivity::SetSelfRank(int32_t rank) {
    // The client is told only about a change, so handlers can pass on each rank they receive
    // without causing extra messages.
    if (rank == m_SelfRank) return;
    m_SelfRank = rank;
    SSendClientCall(m_PlayerIndex, "CFRank", rank);
}

void SCreatureActivity::RandomChallengeInfo() {
    SPlayer* player = Player();
    if (!ArenaOn() || player == nullptr) return;
    int32_t low = 0, high = 0;
    GetChallengeRandRange(m_SelfRank, low, high);
    uint8_t context[kCrtDbContextSize];
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_randomcrts).U32(player->GetID());
    // The range helper's upper end is inclusive, and the call gets one more than that. The current
    // candidates stay in place until OnRandomCrts replaces them.
    SDBGetRandomCrts(low, high + 1, m_SelfRank, kCandidateMax, context, sizeof context, player->GetDataSvr());
}

void SCreatureActivity::ReqSearchRank(int32_t fromRank) {
    SPlayer* player = Player();
    if (player == nullptr || !ArenaOn()) return;
    if (!ChkOpTime()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_optime);
    uint8_t context[kSearchContextSize];
    SByteWriter(context, sizeof context)
        .U8(kCrtDbResultId)
        .U8(creature_db_searchrank)
        .U32(player->GetID())
        .U32(uint32_t(fromRank));
    SDBGetCtrRank(fromRank, kRankPageMax, context, sizeof context, player->GetDataSvr());
}

void SCreatureActivity::ReqChallenge(int32_t rank) {
    SPlayer* player = Player();
    // These refusals are silent, and they come before the time check so that they do not use up
    // the interval.
    if (player == nullptr || (GetResidueChallengeCnt() < 1 && GetResidueChallengeBuyCnt() < 1) ||
        player->GetCreatureList().GetCreatureCnt() == 0 || SIsCurSvrDataLimit() || !ArenaOn())
        return;
    // The time check runs first, so a request refused because of m_Pending still restarts the
    // interval. m_Pending is 0 when idle, 1 while the opponent's row is awaited and 2 while a
    // purchase is awaited; a second challenge in between would overwrite m_TarCrt.
    if (!ChkChallengeOpTime() || m_Pending != 0) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_optime);
    // Free attempts go first; a purchase is used only when none is left.
    const int32_t bought = GetResidueChallengeCnt() < 1 ? 1 : 0;
    // A request for the player's own rank means the candidates shown are out of date, so a new set
    // is drawn instead of a fight.
    if (rank == m_SelfRank) {
        RandomChallengeInfo();
        return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_optime);
    }
    DoCreatureChallenge(rank, bought);
}

// The player must be present, which ReqChallenge has checked. The fixed 1 in the context is a
// marker that ProcDBChallengeCrt requires to be nonzero before it goes on.
void SCreatureActivity::DoCreatureChallenge(int32_t rank, int32_t bought) {
    SPlayer* player = Player();
    uint8_t context[kChallengeContextSize];
    SByteWriter(context, sizeof context)
        .U8(kCrtDbResultId)
        .U8(creature_db_getbyrank)
        .U32(player->GetID())
        .U32(uint32_t(rank))
        .U32(1)
        .U32(uint32_t(bought));
    if (SDBGetCreatureByRank(rank, context, sizeof context, player->GetDataSvr()) == 0) {
        ArenaLog("Get creature info by rank failed");
        return;
    }
    // Set only once the request was accepted, as otherwise no answer would come to clear it and
    // later challenges would stay blocked.
    m_Pending = 1;
}

void SCreatureActivity::OnBuyChallengeCntResult(const char* masterName, int32_t profession, int32_t rank,
                                                uint32_t ok) {
    // Cleared for a failed purchase too, so that the player can challenge again. m_TarCrt is still
    // the opponent for whom the purchase was made, because ReqChallenge refused new challenges
    // while m_Pending was 2.
    m_Pending = 0;
    if (ok != 0) ImitateFight(masterName, profession, m_TarCrt, rank, 1);
}

// Tells a player of a fight recorded for them elsewhere. The rank is applied first, since the new
// candidates are drawn around it, and the record itself is then fetched by key and arrives in
// ProcDBRet.
void SCreatureActivity::NotifyFight(const char* key, int32_t rank) {
    const int32_t before = m_SelfRank;
    SetSelfRank(rank);
    if (m_SelfRank != before) RandomChallengeInfo();
    SPlayer* player = Player();
    if (player == nullptr) return;
    // Only 6 of the 10 bytes are written below, so the zero fill gives the rest a defined value.
    // The full size is sent because ProcDBRet checks for it.
    uint8_t context[kFightContextSize] = {};
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getfight).U32(player->GetID());
    SDBGetCrtFightInfo(key, context, sizeof context, player->GetDataSvr());
}

void SCreatureActivity::ImitateFight(const char* defenderName, int32_t defenderProf,
                                     const SCrtFightCrtInfo& defender, int32_t defenderRank, int32_t bought) {
    SPlayer* player = Player();
    if (!ArenaOn() || player == nullptr) return;
    SCrtFightInfo record;
    const SCrtFightResult result =
        SCrtImitateFight(SCrtFightRules::FromCfg(), m_SelfCrt, player->GetRoleName(), uint8_t(player->GetProf()),
                         defender, defenderName, uint8_t(defenderProf), record);
    // A smaller number is a better rank. The swap is made only for a win over a better placed
    // opponent, and before the attempt is counted or money paid, so a failed swap leaves both
    // untouched.
    if (result == crt_fight_win && defenderRank < m_SelfRank && !DoSwitchRank(player->GetRoleName(), defenderName)) {
        ArenaLog("Switch creature rank failed");
        return;
    }
    if (bought != 0) {
        ModChallengeBuyCnt(1);
    } else {
        ModChallengeCnt(1);
    }
    // ProcChallengeResult changes m_SelfRank, so the old value is kept to work out the defender's
    // place. If rank 15 beats rank 9, the challenger moves to 9 and the defender to 15; if rank 15
    // beats rank 18, both stay.
    const int32_t ownBefore = m_SelfRank;
    SCrtFightResultInfoV2 info;
    ProcChallengeResult(result, defenderRank, info);
    const int32_t defenderAfter = m_SelfRank == ownBefore ? defenderRank : ownBefore;
    if (!SaveFightInfo(record, info, defenderAfter)) {
        ArenaLog("Save creature fight result failed");
        return;
    }
    RefContinueWinCnt(result);
    if (result == crt_fight_win) player->AddStatus(uint32_t(SPlayerCommonVar(kPlayerCommonCrtFightStatus)));
    RandomChallengeInfo();
}

void SCreatureActivity::ProcChallengeResult(int32_t result, int32_t defenderRank, SCrtFightResultInfoV2& info) {
    SPlayer* player = Player();
    const int32_t money = GetAwardMoney(result, 0);
    const int32_t bindMoney = GetAwardMoney(result, 1);
    // A free attempt has already been counted by ImitateFight, so this is the number left after
    // the current fight.
    const uint32_t left = uint32_t(GetResidueChallengeCnt());
    info = SCrtFightResultInfoV2();
    info.result = uint8_t(result);
    info.challenger = 1;
    int32_t after = m_SelfRank;
    if (result == crt_fight_win && m_SelfRank > defenderRank) after = defenderRank;
    info.rankAfter = uint32_t(after);
    if (result == crt_fight_win) {
        // The amount enters the record only if the payment succeeded, so the result shows what the
        // player really received.
        if (money > 0 && player->Earn(money, kReasonWinMoney, left, 0)) info.money = uint32_t(money);
        if (bindMoney > 0 && player->BindEarn(bindMoney, kReasonWinBindMoney, left, 0))
            info.bindMoney = uint32_t(bindMoney);
    } else if (player->BindEarn(bindMoney, kReasonLoseBindMoney, left, 0)) {
        info.bindMoney = uint32_t(bindMoney);
    }
    // 1 means the rank improved and 2 that it got worse. A challenger cannot drop here, so this
    // yields 0 or 1; the 2 appears in the defender's mirrored copy.
    info.rankChange = after < m_SelfRank ? 1 : (after > m_SelfRank ? 2 : 0);
    // Must come last: the award and rankChange are both worked out from the old rank.
    SetSelfRank(after);
}

void SCreatureActivity::RefContinueWinCnt(int32_t result) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (result == crt_fight_lose) return player->GetTask().ChgTaskVal(kTaskValWinStreak, 0);
    // A draw neither extends nor ends the streak.
    if (result != crt_fight_win) return;
    player->GetTask().ModTaskVal(kTaskValWinStreak, 1);
    const int32_t count = GetContinueWinCnt();
    for (int32_t k = 0; k < 5; ++k) {
        // The streak must equal a threshold exactly, so each is announced once on the way up and
        // not again until the streak has been broken. The same k selects the message text, which
        // keeps the two key ranges in parallel.
        if (FightCfg(kCrtWinPromptNeed0 + k) != count) continue;
        SWorldChatMgr* chat = SGetWorldChatMgr();
        if (chat == nullptr) return;
        // The snapshot's name stands in when the pet is no longer in the player's list.
        const SCreature* pet = player->GetCreatureList().FindCrtByUUID(m_SelfCrt.head.uuid);
        const std::string petName = pet != nullptr ? pet->GetName() : m_SelfCrt.head.name;
        const std::string who = chat->GetPlayerLinkStr(player->GetRoleName());
        const std::string text = std::to_string(count);
        chat->GlobalMsg(uint32_t(FightCfg(kCrtWinPromptString0 + k)), 2000, 0, 0, who.c_str(), petName.c_str(),
                        text.c_str(), petName.c_str(), 1, 4, 0, 1);
        return;
    }
}

bool SCreatureActivity::DoSwitchRank(const char* ownName, const char* otherName) {
    const SPlayer* player = Player();
    // Passes no context, unlike the other requests, so the return value is the only outcome used.
    return player != nullptr && SDBSwitchCrtRank(ownName, otherName, nullptr, 0, player->GetDataSvr()) != 0;
}

// The pointer leads into m_Challengers and is valid only until OnRandomCrts clears it.
const SCrtFightChallengeInfo* SCreatureActivity::GetChallengeByRank(int32_t rank) const {
    const auto at = m_Challengers.find(rank);
    return at != m_Challengers.end() ? &at->second : nullptr;
}

bool SCreatureActivity::ChgChallengeByRank(int32_t rank, const char* masterName, const char* crtUUID) {
    const auto at = m_Challengers.find(rank);
    if (at == m_Challengers.end()) return false;
    CopyText(at->second.masterName, masterName);
    CopyText(at->second.crtUUID, crtUUID);
    return true;
}

const char* SCreatureActivity::GetAwardItemTips(int32_t rank) const {
    const SCrtAwardCfg* table = SGetCrtAwardCfg();
    // Ranks count from 1 and table rows from 0.
    return table != nullptr ? table->GetStr(rank - 1, kCrtAwardItemTips) : "";
}

const char* SCreatureActivity::GetAwardItemIcon(int32_t rank) const {
    const SCrtAwardCfg* table = SGetCrtAwardCfg();
    return table != nullptr ? table->GetStr(rank - 1, kCrtAwardItemIcon) : "";
}

// ---- database results

void SCreatureActivity::ProcDBRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    // Byte 1 of the context is the operation; the player ID fills bytes 2 to 5, and fields
    // specific to an operation start at offset 6.
    switch (context[1]) {
        case creature_db_getcreature:
            return OnGetCreature(result);
        case creature_db_fightlist:
            if (length == kCrtDbContextSize && Succeeded(result))
                OnFightRows(result, std::min<uint32_t>(result->GetRowCount(), kCrtFightCacheMax), false);
            return;
        case creature_db_searchrank:
            return OnSearchRank(result);
        case creature_db_setrank:
            return OnSetRank(result);
        case creature_db_getbyrank:
            return ProcDBChallengeCrt(result);
        case creature_db_getfight:
            if (length == kFightContextSize && Succeeded(result)) OnFightRows(result, 1, false);
            return;
        case creature_db_addfight:
            if (length == kFightContextSize && Succeeded(result) && Player() != nullptr) {
                // The defender's new rank was worked out in ImitateFight and travels in the
                // context, because m_SelfRank has changed since and no longer reveals it.
                const int32_t defenderAfter = int32_t(SByteReader(context, length).At<uint32_t>(6));
                SCrtFightResultInfoV2 info;
                const SCacheCrtFightInfo entry = result->GetRowCount() > 0 ? EntryFromRow(result, 0, info)
                                                                           : SCacheCrtFightInfo();
                if (result->GetRowCount() == 0) return;
                // The entry has to be cached before DoLookResult, which searches m_Fights for the
                // key.
                PushFightInfo(entry);
                DoLookResult(entry.key);
                SendFightResult(entry, info);
                // The defender's copy: the same fight seen from the other side.
                SCrtFightResultInfoV2 other = info;
                other.result = info.result == crt_fight_win    ? static_cast<uint8_t>(crt_fight_lose)
                               : info.result == crt_fight_lose ? static_cast<uint8_t>(crt_fight_win)
                                                               : info.result;
                other.rankChange = info.rankChange == 1 ? 2 : (info.rankChange == 2 ? 1 : info.rankChange);
                other.rankAfter = uint32_t(defenderAfter);
                other.challenger = 0;
                SCrtFightInfo record = entry.record;
                // Flipping selfIdx from 0 to 1 or back is enough to turn the record round, as both
                // sides' data stay in place. The same index then picks the defender's name on the
                // next line.
                record.selfIdx = uint8_t(1 - entry.record.selfIdx);
                SaveTarFightInfo(record.masterName[record.selfIdx], record, other);
            }
            return;
        case creature_db_addtarfight:
            return OnAddTarFight(result);
        case creature_db_randomcrts:
            return OnRandomCrts(result);
        default:
            return;
    }
}

void SCreatureActivity::OnGetCreature(IProcResult* result) {
    uint32_t length = 0;
    result->GetParam(length);
    if (length != kCrtDbContextSize || !Succeeded(result)) return;
    const int32_t rank = result->GetRowCount() > 0 ? IntColumn(result, 0, 1) : 0;
    SetSelfRank(rank);
    if (result->GetRowCount() > 0) {
        const std::string blob = Column(result, 0, 2);
        GetSaveCreatureInfo(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), m_SelfCrt);
    }
    // Rank 0 means that the database holds no place for the player, so the next Active registers
    // the best pet even if it looks unchanged.
    if (rank == 0) MarkRefDirtyFlag(1, 1);
    // Must follow SetSelfRank, since the range of candidates depends on the rank.
    RandomChallengeInfo();
}

void SCreatureActivity::OnSetRank(IProcResult* result) {
    uint32_t length = 0;
    result->GetParam(length);
    if (length != kCrtDbContextSize || !Succeeded(result) || result->GetRowCount() == 0) return;
    SetSelfRank(IntColumn(result, 0, 0));
    // Draws candidates after a first registration; a later refresh of the pet keeps those already
    // offered.
    if (m_Challengers.empty()) RandomChallengeInfo();
}

void SCreatureActivity::OnSearchRank(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (length != kSearchContextSize || !Succeeded(result)) return;
    const uint16_t from = uint16_t(SByteReader(context, length).At<uint32_t>(6));
    const uint32_t n = std::min<uint32_t>(result->GetRowCount(), kRankPageMax);
    // The 9 header bytes are family, message, 4-byte return code, 2-byte start rank and row count:
    // 1 + 1 + 4 + 2 + 1.
    uint8_t msg[9 + kCrtMsgRankRow * kRankPageMax];
    SByteWriter w(msg, sizeof msg);
    w.U8(kCrtFamily).U8(creature_msg_rank).U32(uint32_t(result->GetRetCode())).U16(from).U8(uint8_t(n));
    for (uint32_t row = 0; row < n; ++row)
        w.U16(uint16_t(IntColumn(result, row, 0))).Text(Column(result, row, 1).c_str(), kCrtFightNameLen);
    SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(w.Pos()), 0);
}

void SCreatureActivity::ProcDBChallengeCrt(IProcResult* result) {
    // Cleared before the checks, so a failed or empty answer also lets the player challenge again.
    m_Pending = 0;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (length != kChallengeContextSize || !Succeeded(result)) return;
    SByteReader in(context, length);
    // Offset 10 holds the marker and offset 14 the bought flag, after the rank at offset 6.
    if (in.At<uint32_t>(10) == 0 || result->GetRowCount() == 0) return;
    const int32_t bought = int32_t(in.At<uint32_t>(14));
    char name[kCrtFightNameLen] = {};
    CopyText(name, Column(result, 0, 0).c_str());
    const int32_t rank = IntColumn(result, 0, 1);
    m_TarCrt = SCrtFightCrtInfo();
    const std::string blob = Column(result, 0, 2);
    GetSaveCreatureInfo(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), m_TarCrt);
    const int32_t prof = IntColumn(result, 0, 3);
    const SCrtFightChallengeInfo* candidate = GetChallengeByRank(rank);
    if (candidate == nullptr) return;
    // The player chose this rank for the master and pet shown there, and someone else may have
    // taken it since. Both names were cut to the same length by CopyText, so a long name still
    // compares equal.
    if (std::strncmp(candidate->crtUUID, m_TarCrt.head.uuid, kCrtFightUUIDLen) == 0 &&
        std::strncmp(candidate->masterName, name, kCrtFightNameLen) == 0) {
        if (bought == 0) return ImitateFight(name, prof, m_TarCrt, rank, 0);
        SPlayer* player = Player();
        if (player == nullptr) return;
        // Set before the request, so that an answer arriving during the call is not overwritten.
        // It is taken back below if the request is refused.
        m_Pending = 2;
        // The number of the coming purchase, counted as in GetChallengeIBCost so that price and
        // count belong together.
        const int32_t count = int32_t(player->GetTask().GetTaskVal(kTaskValBought)) + 1;
        if (player->GetIBAgent().ReqBuyCrtFightCntOp(GetChallengeIBCost(), count, name, prof, rank) == 0)
            m_Pending = 0;
        return;
    }
    // Reached when the rank has a new holder. No attempt is used: the cached candidate is replaced
    // and sent alone, so a repeated challenge can match.
    ChgChallengeByRank(rank, name, m_TarCrt.head.uuid);
    uint8_t msg[3 + kCrtMsgChallengerRow];
    size_t at = 0;
    SendChallenger(rank, m_TarCrt.head.templateId, name, prof, m_TarCrt.fightVal, 0, msg, at);
    SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(at), 0);
}

// Appends one row to a message but does not send it. The header is written only when at is 0, and
// at moves on by the bytes written. A whole of 1 marks a complete list, 0 a single replaced row.
void SCreatureActivity::SendChallenger(int32_t rank, uint32_t templateId, const char* name, int32_t prof,
                                       int32_t fightVal, uint8_t whole, uint8_t* out, size_t& at) const {
    SByteWriter w(out + at, 3 + kCrtMsgChallengerRow * kCandidateMax - at);
    if (at == 0) w.U8(kCrtFamily).U8(creature_msg_challenger).U8(whole);
    w.U16(uint16_t(rank)).U16(uint16_t(templateId)).Text(name, kCrtFightNameLen).U8(uint8_t(prof));
    w.U32(uint32_t(fightVal));
    at += w.Pos();
}

void SCreatureActivity::OnRandomCrts(IProcResult* result) {
    uint32_t length = 0;
    result->GetParam(length);
    if (length != kCrtDbContextSize || !Succeeded(result)) return;
    m_Challengers.clear();
    // The header is filled in here rather than by SendChallenger, so that an empty result still
    // sends a valid message with no rows.
    uint8_t msg[3 + kCrtMsgChallengerRow * kCandidateMax] = {kCrtFamily, creature_msg_challenger, 1};
    size_t at = 3;
    const uint32_t n = std::min<uint32_t>(result->GetRowCount(), kCandidateMax);
    for (uint32_t row = 0; row < n; ++row) {
        SCrtFightCrtInfo snapshot;
        const std::string name = Column(result, row, 0);
        const int32_t rank = IntColumn(result, row, 1);
        const std::string blob = Column(result, row, 2);
        GetSaveCreatureInfo(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), snapshot);
        // Keyed by rank, so a repeated rank would replace the earlier candidate.
        SCrtFightChallengeInfo& c = m_Challengers[rank];
        CopyText(c.masterName, name.c_str());
        CopyText(c.crtUUID, snapshot.head.uuid);
        SendChallenger(rank, snapshot.head.templateId, c.masterName, IntColumn(result, row, 3), snapshot.fightVal, 1,
                       msg, at);
    }
    SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(at), 0);
}

// ---- fight records

bool SCreatureActivity::SaveFightInfo(const SCrtFightInfo& record, const SCrtFightResultInfoV2& info,
                                      int32_t defenderRankAfter) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    uint8_t fight[kFightBlobSize], res[kResultBlobSize];
    const size_t nf = SCrtWriteFightBlob(record, fight, sizeof fight);
    const size_t nr = SCrtWriteResultBlob(info, res, sizeof res);
    uint8_t context[kFightContextSize];
    SByteWriter(context, sizeof context)
        .U8(kCrtDbResultId)
        .U8(creature_db_addfight)
        .U32(player->GetID())
        .U32(uint32_t(defenderRankAfter));
    // Each stored copy gets a key of its own, so the challenger's and the defender's records of
    // one fight have different keys.
    return SDBAddCrtFightInfo(NewKey().c_str(), player->GetRoleName(), SBinary{fight, uint32_t(nf)},
                              SBinary{res, uint32_t(nr)}, context, sizeof context, player->GetDataSvr()) != 0;
}

// Stores the mirrored record under the defender's name. The name and new rank go into the context
// because OnAddTarFight needs them to send the notice and has only the new key in its row.
bool SCreatureActivity::SaveTarFightInfo(const char* defenderName, const SCrtFightInfo& record,
                                         const SCrtFightResultInfoV2& info) {
    SPlayer* player = Player();
    if (defenderName == nullptr || defenderName[0] == '\0' || player == nullptr) return false;
    uint8_t fight[kFightBlobSize], res[kResultBlobSize];
    const size_t nf = SCrtWriteFightBlob(record, fight, sizeof fight);
    const size_t nr = SCrtWriteResultBlob(info, res, sizeof res);
    uint8_t context[kTarFightContextSize];
    SByteWriter(context, sizeof context)
        .U8(kCrtDbResultId)
        .U8(creature_db_addtarfight)
        .U32(player->GetID())
        .Text(defenderName, kCrtFightNameLen)
        .U32(info.rankAfter);
    return SDBAddCrtFightInfo(NewKey().c_str(), defenderName, SBinary{fight, uint32_t(nf)},
                              SBinary{res, uint32_t(nr)}, context, sizeof context, player->GetDataSvr()) != 0;
}

void SCreatureActivity::OnAddTarFight(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (length != kTarFightContextSize || !Succeeded(result) || result->GetRowCount() == 0) return;
    SByteReader in(context, length);
    // The name starts after the 6 bytes of id, operation and player ID, and the rank follows the
    // full fixed-length name field, however short the name is.
    const std::string name(in.TextAt(6, kCrtFightNameLen));
    const int32_t rank = int32_t(in.At<uint32_t>(6 + kCrtFightNameLen));
    const std::string key = Column(result, 0, 0);
    SCallCenterRpc("CCrtAtyMgr:NotifyFight", name.c_str(), key.c_str(), rank);
}

void SCreatureActivity::OnFightRows(IProcResult* result, uint32_t rows, bool look) {
    for (uint32_t row = 0; row < rows && row < result->GetRowCount(); ++row) {
        SCrtFightResultInfoV2 info;
        const SCacheCrtFightInfo entry = EntryFromRow(result, row, info);
        PushFightInfo(entry);
        if (look) DoLookResult(entry.key);
        SendFightResult(entry, info);
    }
}

void SCreatureActivity::PushFightInfo(const SCacheCrtFightInfo& entry) {
    m_Fights.push_back(entry);
    if (m_Fights.size() <= kCrtFightCacheMax) return;
    // When the cache is full the oldest entry goes. If it is the one being replayed, m_Current
    // must be dropped before the element is destroyed; the container must keep the other elements
    // in place for the same reason.
    if (m_Current == &m_Fights.front()) m_Current = nullptr;
    m_Fights.pop_front();
}

void SCreatureActivity::SendFightResult(const SCacheCrtFightInfo& entry, const SCrtFightResultInfoV2& info) const {
    const SCrtFightInfo& r = entry.record;
    // Guards the two-element arrays below, which are indexed with selfIdx and 1 - selfIdx.
    if (r.selfIdx > 1) return;
    const int own = r.selfIdx;
    const int other = 1 - own;
    uint8_t msg[kCrtMsgFightResultSize];
    SByteWriter w(msg, sizeof msg);
    w.U8(kCrtFamily).U8(creature_msg_fightresult).Text(entry.key, kCrtFightUUIDLen);
    w.Text(r.masterName[other], kCrtFightNameLen).U8(r.masterProf[other]);
    // The player's own pet is written first whichever side it fought on, so the client does not
    // need selfIdx.
    for (int side : {own, other}) {
        w.Text(r.crt[side].uuid, kCrtFightUUIDLen).Text(r.crt[side].name, kCrtFightNameLen);
        w.U16(uint16_t(r.crt[side].templateId));
    }
    // Result and rank change share a byte, four bits each: result 1 with change 2 gives 1 * 16 + 2
    // = 18. It works because rankChange stays between 0 and 2.
    w.U8(uint8_t(info.result * 16 + info.rankChange)).U8(info.challenger).U32(info.money).U32(info.bindMoney);
    w.U16(uint16_t(info.rankAfter));
    SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(w.Pos()), 0);
}

// Selects the record that the getters below read. An unknown key changes nothing, so an earlier
// selection remains.
void SCreatureActivity::DoLookResult(const char* key) {
    if (key == nullptr) return;
    for (const SCacheCrtFightInfo& entry : m_Fights) {
        if (std::strncmp(entry.key, key, kCrtFightUUIDLen) != 0) continue;
        m_Current = &entry;
        if (const SPlayer* player = Player()) SCallCenterRpc("CCrtAtyMgr:RspToFighMap", player->GetID());
        SSendClientCall(m_PlayerIndex, "CloseCF");
        return;
    }
}

// The entry for requests by the player, with switch and time check; ProcDBRet calls DoLookResult
// directly, so a fight just finished is shown without that wait.
void SCreatureActivity::ReqLookResult(const char* key) {
    if (Player() == nullptr || !ArenaOn()) return;
    if (!ChkOpTime()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_optime);
    DoLookResult(key);
}

// ---- the current record

const SCrtFightRoundData* SCreatureActivity::Round(int32_t side, int32_t round) const {
    const SCrtFightInfo* r = Current();
    if (r == nullptr || side < 0 || side > 1 || round < 0 || round >= kCrtFightRoundMax) return nullptr;
    return &r->round[side][round];
}

// Without a selected record this gives 0, which is also a valid side, so GetAllRound is the better
// test for a record.
int32_t SCreatureActivity::GetSelfCrtIdx() const { return Current() != nullptr ? Current()->selfIdx : 0; }
int32_t SCreatureActivity::GetAllRound() const { return Current() != nullptr ? Current()->rounds : 0; }

uint32_t SCreatureActivity::GetCrtTmpId(int32_t side) const {
    // Asking for round 0 serves purely as a check that a record is selected and side is 0 or 1;
    // the round itself is not used. The getters below do the same.
    return Round(side, 0) != nullptr ? Current()->crt[side].templateId : 0;
}

const char* SCreatureActivity::GetCrtName(int32_t side) const {
    // The text belongs to the cached record, so the pointer must not be kept once that entry may
    // have left the cache.
    return Round(side, 0) != nullptr ? Current()->crt[side].name : "";
}

int32_t SCreatureActivity::IsCrtVariation(int32_t side) const {
    return Round(side, 0) != nullptr ? Current()->crt[side].variation : 0;
}

int32_t SCreatureActivity::GetCrtMaxLife(int32_t side) const {
    return Round(side, 0) != nullptr ? Current()->maxLife[side] : 0;
}

const char* SCreatureActivity::GetCrtMasterName(int32_t side) const {
    return Round(side, 0) != nullptr ? Current()->masterName[side] : "";
}

int32_t SCreatureActivity::GetCrtFightState(int32_t side, int32_t round) const {
    const SCrtFightRoundData* d = Round(side, round);
    // State 0 is also the answer for a bad side or round, so it does not prove that the round took
    // place.
    return d != nullptr ? d->state : 0;
}

uint32_t SCreatureActivity::GetCrtFightSkillId(int32_t side, int32_t round) const {
    const SCrtFightRoundData* d = Round(side, round);
    return d != nullptr ? d->skillId : 0;
}

int32_t SCreatureActivity::GetCrtDamageVal(int32_t side, int32_t round) const {
    const SCrtFightRoundData* d = Round(side, round);
    return d != nullptr ? d->damage : 0;
}

int32_t SCreatureActivity::GetCrtEffectVal(int32_t side, int32_t round) const {
    const SCrtFightRoundData* d = Round(side, round);
    return d != nullptr ? d->effect : 0;
}
