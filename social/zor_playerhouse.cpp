/*
 * Looks after a player's single house: finds or creates its database record, ties the house npc to
 * the player while that npc is present, and runs level raises, their cooldown and name changes.
 * Load asks for the records and OnLoadRet keeps one id in m_HouseId; until that answer has
 * arrived, OnPlayerLvUp creates nothing. OnNpcCome matches an arriving npc against that id and
 * stores its index, from which the getters read live values, falling back to 0 or an empty string
 * without an npc. A raise is paid in league contribution and marked by a cooldown status on the
 * npc, which blocks further raises while it lasts.
 */
#include "social/zor_playerhouse.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_status.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leagueproto.h"
#include "league/zor_playerleague.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_houselvcfg.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldchatmgr.h"

namespace {

// Result codes of the checks below, passed to SWorldSendSocietyMsg; 0 stands for allowed, so no
// code here may be 0.
constexpr int32_t kSocietyNoHouse = 1;
constexpr int32_t kSocietyTooFast = 2;
constexpr int32_t kSocietyShortContribute = 46;
constexpr int32_t kSocietyAtLimit = 63;
constexpr int32_t kSocietyRaising = 64;
constexpr int32_t kSocietyNeedHouseLv = 65;
constexpr int32_t kSocietyNoCoolDown = 135;
constexpr size_t kSignatureMax = 255;
constexpr int32_t kGameEventRaise = 211;
constexpr int32_t kGameEventRaiseLog = 212;
constexpr uint32_t kNoBirth = 0xFFFFFFFFu;
// Slot of the npc's value buffer in which ReqLevelUp notes the kind being raised.
constexpr int32_t kSlotRaising = 3;
// The record columns of GetRoleHouse: the house id and the value that ranks the records.
constexpr uint32_t kColId = 0;
constexpr uint32_t kColRank = 6;
// Per kind: the league settings keys of the cooldown (per level and fixed).
constexpr int kCoolDownKeys[kHouseKindNum][2] = {
    {kLgHouseCooldown0, kLgHouseCooldown1},
    {kLgPlantLandCooldown0, kLgPlantLandCooldown1},
    {kLgOutputCooldown0, kLgOutputCooldown1},
    {kLgPlantCooldown0, kLgPlantCooldown1},
};

const SPlayerHouseLv* Table() {
    return SGetPlayerHouseLv();
}

bool ValidKind(int32_t kind) {
    return kind >= 0 && kind < kHouseKindNum;
}

// Accepts null, so GetHouseLvUpCD can pass GetHouseNpc() straight in. A null answer means either
// no npc or no running cooldown; callers that must tell them apart test the npc first.
SStatus* CoolDown(SNpc* npc) {
    return npc != nullptr ? npc->GetStatusList().FindStatusByTpltID(SPlayerHouse::kCoolDownStatus) : nullptr;
}

void SysLog(const char* text) {
    SSysDbgLog(text, kSysLogItem, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// The operation clock starts at the present time, so the first rename or signature change also has
// to wait out kOpIntervalMs.
void SPlayerHouse::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_HouseNpcIndex = -1;
    m_HouseId[0] = '\0';
    m_Loaded = 0;
    m_LastOpTime = SSocialClock::Ms();
}

// Looks the player up by index on every call instead of keeping a pointer; null when the slot is
// empty or the player is no longer valid, so each caller must test it.
SPlayer* SPlayerHouse::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SPlayerHouse::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = Owner();
    return player != nullptr && SDBGetRoleHouse(player->GetUUIDStr(), kHouseTemplateId, context,
                                                contextLength, player->GetDataSvr()) != 0;
}

// Reduces the answer to one house. Only the first good answer counts, since m_Loaded blocks later
// ones. An answer without rows is still a success: m_HouseId becomes empty and OnPlayerLvUp may
// then create a house.
bool SPlayerHouse::OnLoadRet(IProcResult* result) {
    // A failed answer leaves the house unknown: loaded stays 0, so no level-up makes a second house.
    if (result == nullptr || m_Loaded != 0 || !SProcResultOk(result)) return false;
    m_Loaded = 1;
    const SPlayer* player = Owner();
    const int32_t db = player != nullptr ? player->GetDataSvr() : -1;
    char best[kHouseIdLen] = {};
    long long bestRank = 0;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        char id[kHouseIdLen] = {};
        result->GetData(row, kColId, id, kHouseIdLen);
        id[kHouseIdLen - 1] = '\0';
        long long rank = 0;
        result->GetData(row, kColRank, rank);
        // Keeps the highest rank and deletes the loser of each comparison; on a tie the earlier
        // row stays. With ranks 5, 9, 9 the second row replaces and deletes the first, then the
        // third is deleted, leaving the second.
        if (row == 0) {
            std::memcpy(best, id, kHouseIdLen);
            bestRank = rank;
        } else if (rank <= bestRank) {
            SDBDeleteNpc(id, nullptr, 0, db);
        } else {
            SDBDeleteNpc(best, nullptr, 0, db);
            std::memcpy(best, id, kHouseIdLen);
            bestRank = rank;
        }
    }
    std::memcpy(m_HouseId, best, kHouseIdLen);
    m_HouseId[kHouseIdLen - 1] = '\0';
    return true;
}

void SPlayerHouse::OnPlayerLvUp() {
    const SPlayer* player = Owner();
    if (player == nullptr || m_Loaded == 0 || HasHouse() != 0) return;
    // A negative configured level turns the gain off. The test is "at or above", so a player who
    // passed the level without getting a house is tried again on the next level-up.
    const int32_t gainLv = SPlayerCommonVar(kPlayerCfgHouseGainLv);
    if (gainLv >= 0 && player->GetLevel() >= gainLv) GainHouse();
}

// Builds a new house record under a fresh id, with the name and signature taken from string
// resources, and sends it to the database. The npc itself is not made here; it is picked up
// through OnNpcCome.
void SPlayerHouse::GainHouse() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    SUUID uuid;
    if (SUUID::Generate(uuid) == 0) return;
    const SLUUID id(uuid);
    const SStringRes* res = SGetStringRes();
    const char* namePattern = res != nullptr ? res->Id2String(leagueproto::kStrHouseName) : "";
    const std::string name =
        SFillResText(namePattern != nullptr ? namePattern : "", {player->GetRoleName()}, 63);
    std::string signature = res != nullptr && res->Id2String(leagueproto::kStrHouseSignature) != nullptr
                                ? res->Id2String(leagueproto::kStrHouseSignature)
                                : "";
    // Cut by bytes. The size saved below includes the terminator, so a text of 300 bytes becomes
    // 255 and is stored as 256.
    if (signature.size() > kSignatureMax) signature.resize(kSignatureMax);
    uint8_t block[kValueBlockLen];
    SByteWriter out(block, sizeof block);
    // The order and width of these writes are the stored layout of the value block: two single
    // bytes, then eight 32-bit values. Changing either shifts every value after it.
    out.U8(1).U8(0).U32(1).U32(1).U32(1).U32(0xFFFFFFFFu).U32(0).U32(0).U32(0).U32(0);
    const SBinary none{nullptr, 0};
    const SBinary desc{signature.c_str(), uint32_t(signature.size() + 1)};
    // The id is remembered only when the save call reports success; otherwise m_HouseId stays as
    // it was. The call carries no context.
    if (SDBSaveNpc(id.c_str(), player->GetUUIDStr(), player->GetRoleName(), kHouseTemplateId, 0, 0, 1, none,
                   none, kNoBirth, name.c_str(), desc, SBinary{block, sizeof block}, nullptr, 0,
                   player->GetDataSvr()) != 0)
        std::snprintf(m_HouseId, kHouseIdLen, "%s", id.c_str());
}

// Adopts an arriving npc only when both its template and its id match this player's house, so
// other houses passing through are ignored. The client gets the npc's id through the sync
// attribute, and the npc gets its owner.
void SPlayerHouse::OnNpcCome(int32_t npcIndex) {
    SPlayer* player = Owner();
    SNpc* npc = SStatusValidNpc(npcIndex);
    if (player == nullptr || npc == nullptr || npc->GetTemplateId() != kHouseTemplateId || HasHouse() == 0 ||
        std::memcmp(npc->GetUUIDStr(), m_HouseId, kHouseIdLen) != 0)
        return;
    m_HouseNpcIndex = npcIndex;
    player->ChgSyncAttr(kSyncHouseNpc, int32_t(npc->GetId()), 1);
    npc->SetOwner(player);
    // A raise may still be running when the npc arrives, so the client's countdown is restored.
    // The remaining time is in milliseconds and sent as seconds; the total is worked out again
    // from the kind the npc holds as being raised.
    if (const SStatus* cd = CoolDown(npc))
        UpdateHouseLvUpCD(cd->GetPersist() / 1000, GetUpLvCoolDown(npc->GetCurUpLvHouseAttr()));
}

// An index of -1 drops the link whatever npc is held; any other index must be the held one.
void SPlayerHouse::OnNpcLeave(int32_t npcIndex) {
    if (npcIndex == m_HouseNpcIndex || npcIndex == -1) m_HouseNpcIndex = -1;
}

// Resolves the stored index anew and checks the template again, so an index that now leads to a
// different kind of npc gives null rather than a wrong house.
SNpc* SPlayerHouse::GetHouseNpc() const {
    SNpc* npc = m_HouseNpcIndex >= 0 ? SStatusValidNpc(m_HouseNpcIndex) : nullptr;
    return npc != nullptr && npc->GetTemplateId() == kHouseTemplateId ? npc : nullptr;
}

int32_t SPlayerHouse::GetHouseLevel() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetLevel() : 0;
}

int32_t SPlayerHouse::GetPlantLandLv() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetPlantLandLv() : 0;
}

int32_t SPlayerHouse::GetOutputAdditionLv() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetOutputAddLv() : 0;
}

int32_t SPlayerHouse::GetExtPlantLv() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetExtPlantLv() : 0;
}

// An unknown kind gives 0, the same as a missing house.
int32_t SPlayerHouse::GetLevelByType(int32_t kind) const {
    switch (kind) {
        case kHouseKindHouse:
            return GetHouseLevel();
        case kHouseKindPlantLand:
            return GetPlantLandLv();
        case kHouseKindOutput:
            return GetOutputAdditionLv();
        case kHouseKindExtPlant:
            return GetExtPlantLv();
        default:
            return 0;
    }
}

const char* SPlayerHouse::GetHouseName() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetName() : "";
}

const char* SPlayerHouse::GetHouseSignature() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetDescribe() : "";
}

int32_t SPlayerHouse::GetPlantLandNum() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetPlantLandNum() : 0;
}

int32_t SPlayerHouse::GetOutputAddition() const {
    const SNpc* npc = GetHouseNpc();
    return npc != nullptr ? npc->GetOutputAddition() : 0;
}

const char* SPlayerHouse::GetExtPlant() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetCurExtPlant(GetExtPlantLv()) : "";
}

// This limit and the ones below come from the level table and not from the npc, yet they are
// answered only while the house npc is present.
int32_t SPlayerHouse::GetHouseLevelLmt() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetHouseLevelLmt() : 0;
}

int32_t SPlayerHouse::GetPlantLandNumLmt() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetPlantLandNumLmt() : 0;
}

int32_t SPlayerHouse::GetOutputAdditionLmt() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetOutputAdditionLmt() : 0;
}

const char* SPlayerHouse::GetEnablePlantLmt() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetEnablePlantLmt() : "";
}

// Answers 1, no raise possible, whenever something is missing: table, npc or a valid kind. A limit
// below 1 also counts as reached. With a limit of 5, level 4 gives 0 and level 5 gives 1.
int32_t SPlayerHouse::IsLevelUpLmt(int32_t kind) const {
    const SPlayerHouseLv* lv = Table();
    if (lv == nullptr || GetHouseNpc() == nullptr || !ValidKind(kind)) return 1;
    const int32_t limit = lv->GetUpgradeLvLmt(kind);
    return limit < 1 || GetLevelByType(kind) >= limit ? 1 : 0;
}

// The cost is looked up by the current level, the one being left. kHouseNoRaise is the answer when
// there is nothing to raise, so it must be told apart from a real cost.
int32_t SPlayerHouse::GetUpLvCostContribute(int32_t kind) const {
    const SPlayerHouseLv* lv = Table();
    if (lv == nullptr || !ValidKind(kind) || IsLevelUpLmt(kind) != 0) return kHouseNoRaise;
    return lv->GetUpgradeLvCost(GetLevelByType(kind), kind);
}

int32_t SPlayerHouse::GetUpLvPreConditions(int32_t kind) const {
    const SPlayerHouseLv* lv = Table();
    if (lv == nullptr || !ValidKind(kind) || IsLevelUpLmt(kind) != 0) return kHouseNoRaise;
    return lv->GetUpgradeLvNeeds(GetLevelByType(kind), kind);
}

// Unlike GetUpLvCostContribute, this does not ask IsLevelUpLmt first; at the limit the answer is
// whatever the table gives for that level.
int32_t SPlayerHouse::GetLevelUpCost() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && GetHouseNpc() != nullptr ? lv->GetUpgradeLvCost(GetHouseLevel(), kHouseKindHouse)
                                                     : kHouseNoRaise;
}

// The four results of a raise are looked up by the current level and fall back to 0 or an empty
// string once the kind is at its limit.
int32_t SPlayerHouse::GetHouseUpLvRes() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && IsLevelUpLmt(kHouseKindHouse) == 0 ? lv->GetHouseUpLvRes(GetHouseLevel()) : 0;
}

int32_t SPlayerHouse::GetPlantLandUpLvRes() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && IsLevelUpLmt(kHouseKindPlantLand) == 0 ? lv->GetPlantLandUpLvRes(GetPlantLandLv())
                                                                   : 0;
}

int32_t SPlayerHouse::GetOutputUpLvRes() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && IsLevelUpLmt(kHouseKindOutput) == 0 ? lv->GetOutputUpLvRes(GetOutputAdditionLv())
                                                                : 0;
}

const char* SPlayerHouse::GetExtPlantUpLvRes() const {
    const SPlayerHouseLv* lv = Table();
    return lv != nullptr && IsLevelUpLmt(kHouseKindExtPlant) == 0 ? lv->GetExtPlantUpLvRes(GetExtPlantLv())
                                                                  : "";
}

// Seconds: current level times the per-level setting plus the fixed one. At level 3 with settings
// 600 and 300 this is 3 * 600 + 300 = 2100. It depends on the level, so the value changes once a
// raise has taken effect.
int32_t SPlayerHouse::GetUpLvCoolDown(int32_t kind) const {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (cfg == nullptr || !ValidKind(kind)) return 0;
    return GetLevelByType(kind) * cfg->GetInt(kLgSecHouse, kCoolDownKeys[kind][0]) +
           cfg->GetInt(kLgSecHouse, kCoolDownKeys[kind][1]);
}

// The first failing test decides the code: no house, a running cooldown, the limit, then the
// required house level. The cooldown is one status for all kinds, so only one raise runs at a
// time. An invalid kind is reported as being at the limit, because IsLevelUpLmt answers 1 for it.
// With notify 0 the player is told nothing.
int32_t SPlayerHouse::CanLevelUp(int32_t kind, int32_t notify) const {
    SNpc* npc = GetHouseNpc();
    int32_t code = 0;
    if (npc == nullptr) {
        code = kSocietyNoHouse;
    } else if (CoolDown(npc) != nullptr) {
        code = kSocietyRaising;
    } else if (IsLevelUpLmt(kind) != 0) {
        code = kSocietyAtLimit;
    } else if (const int32_t needs = GetUpLvPreConditions(kind);
               needs == kHouseNoRaise || needs > GetHouseLevel()) {
        code = kSocietyNeedHouseLv;
    }
    if (code != 0 && notify != 0) SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
    return code;
}

// Starts a raise but does not change the level here: it takes the contribution, puts the cooldown
// on the npc and notes the kind. All checks come before the payment, so a refused request costs
// nothing.
void SPlayerHouse::ReqLevelUp(int32_t kind) {
    SPlayer* player = Owner();
    SNpc* npc = GetHouseNpc();
    if (player == nullptr || CanLevelUp(kind, 1) != 0 || npc == nullptr) return;
    const int32_t cost = GetUpLvCostContribute(kind);
    SPlayerLeague& league = player->GetLeague();
    if (cost > league.GetCurContribute())
        return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyShortContribute, 0);
    // This call takes the contribution; when it refuses, no cooldown is started.
    if (!league.CostContribute(cost)) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyShortContribute, 0);
    int64_t duration = int64_t(GetUpLvCoolDown(kind)) * 1000;
    // At least one second, so settings that add up to 0 still put a status on the npc and send the
    // client 1 rather than 0.
    if (duration < 1000) duration = 1000;
    npc->AddStatusTo(npc, kCoolDownStatus, 0, 0, int32_t(duration), 0, 0);
    UpdateHouseLvUpCD(int32_t(duration / 1000), int32_t(duration / 1000));
    npc->SetValueBuffVal(kSlotRaising, kind, 0);
    // The level logged is the one before the raise.
    SCommonLog(kGameEventRaise, player->GetUUIDStr(), m_HouseId, nullptr, kind, GetLevelByType(kind), nullptr,
               0, player->GetDataSvr());
}

// Whole seconds, rounded down: 999 ms left reads as 0 although the status is still there.
// ChkClearCDTime therefore tests the status and not this value.
int32_t SPlayerHouse::GetHouseLvUpCD() const {
    const SStatus* cd = CoolDown(GetHouseNpc());
    return cd != nullptr ? cd->GetPersist() / 1000 : 0;
}

int32_t SPlayerHouse::ChkClearCDTime() const {
    SNpc* npc = GetHouseNpc();
    if (npc == nullptr) return kSocietyNoHouse;
    return CoolDown(npc) == nullptr ? kSocietyNoCoolDown : 0;
}

// The price follows from the seconds still left at the moment of the request. Nothing is cleared
// here; the request goes to the premium agent, and the removal itself is in ClearLvUpCD.
void SPlayerHouse::ReqClearCDTime() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (const int32_t code = ChkClearCDTime(); code != 0) return SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
    player->GetIBAgent().ReqClearHouseLvUpCD(GetHouseLvUpIBCost(GetHouseLvUpCD()));
}

// The house npc may have gone by the time this is called; then only a log line is written and no
// status is removed.
void SPlayerHouse::ClearLvUpCD() {
    SNpc* npc = GetHouseNpc();
    if (npc == nullptr) return SysLog("ClearHouseLvUpCD, HouseNpc not found");
    npc->GetStatusList().RmvStatusByTemplateID(kCoolDownStatus, 1);
}

void SPlayerHouse::UpdateHouseLvUpCD(int32_t remaining, int32_t total) {
    SSendClientCall(m_PlayerIndex, "UpdateHouseLvUpCD", remaining, total);
}

bool SPlayerHouse::ChkOpTime() const {
    return SSocialClock::Ms() >= m_LastOpTime + kOpIntervalMs;
}

// Shared entry check of both text changes, which also share one timer: a new name delays a new
// signature as well. Missing or empty text is refused silently, while calling too soon sends a
// message.
SNpc* SPlayerHouse::RenameGate(const char* text) {
    SNpc* npc = GetHouseNpc();
    if (Owner() == nullptr || npc == nullptr || text == nullptr || text[0] == '\0') return nullptr;
    if (!ChkOpTime()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyTooFast, 0);
        return nullptr;
    }
    // Stamped only after every test has passed, so refused attempts do not lengthen the wait.
    m_LastOpTime = SSocialClock::Ms();
    return npc;
}

void SPlayerHouse::ReqChgName(const char* name) {
    if (SNpc* npc = RenameGate(name)) {
        npc->SetName(name);
        SSendClientCall(m_PlayerIndex, "OnChgHNSuc", name);
    }
}

void SPlayerHouse::ReqChgSignature(const char* text) {
    if (SNpc* npc = RenameGate(text)) {
        npc->SetDescribe(text);
        SSendClientCall(m_PlayerIndex, "OnRefHD", text);
    }
}

// Logs the level as it stands at the time of the call. Without the house npc the entry is still
// written, with a null id and level 0.
void SPlayerHouse::HouseLvUpLog(int32_t kind) {
    SPlayer* player = Owner();
    if (!ValidKind(kind) || player == nullptr) return;
    const SNpc* npc = GetHouseNpc();
    SCommonLog(kGameEventRaiseLog, player->GetUUIDStr(), npc != nullptr ? npc->GetUUIDStr() : nullptr,
               nullptr, kind, GetLevelByType(kind), nullptr, 0, player->GetDataSvr());
}
