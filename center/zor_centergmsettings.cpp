// The game-master commands on the server-wide switches and values, sales, diagnostics,
// rankings, leagues, the battle race and the server links: the second half of SCenterGMCmd.
#include <cstdio>
#include <cstring>
#include <string>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centergmcmd.h"
#include "center/zor_centerrankingmgr.h"
#include "center/zor_instanceranking.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemupgradecfg.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leagueobj.h"
#include "league/zor_leaguetables.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_payment.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"

namespace {

constexpr int32_t kRpcRoom = 8192;
// Shared slots.
constexpr int32_t kSlotTaskExp = 0;
constexpr int32_t kSlotKillExp = 1;
constexpr int32_t kSlotRideSkill = 6666;
constexpr int32_t kSlotWarLog = 6750;
constexpr int32_t kSlotReconnect = 6751;
constexpr int32_t kSlotDebugAcc = 6763;
// Global task values.
constexpr uint32_t kValUpEquipMin = 18;  // + upgrade level 1..30
// With the base of 18, levels 1..30 take indexes 19..48, which stay clear of the smelting value at
// 50.
constexpr uint32_t kUpEquipLevels = 30;
// Colours 2..5 with batches 0..9 take 63..102: colour 2, batch 0 is 43 + 20, and colour 5, batch 9
// is 43 + 50 + 9. The minimum percentages follow at 104..108, so none of these ranges overlap.
constexpr uint32_t kValResetExist = 43;  // + 10 x colour + batch
constexpr uint32_t kValSmeltGold = 50;
constexpr uint32_t kValResetMin = 104;    // + colour 0..4
constexpr uint32_t kResetMinColours = 4;  // the last colour of the minimum percentage
constexpr uint32_t kExistFirstColour = 2, kExistLastColour = 5, kExistBatches = 10;
constexpr int32_t kExistMax = 1000;
constexpr int32_t kPercentMax = 100;
// League contexts: [10][kind]..., league UUIDs of 50 bytes and names of 17.
constexpr uint8_t kLeagueRmvMem = 27;
constexpr uint8_t kLeagueTransfer = 26;
// Fixed widths used to lay out the database contexts below. Changing one moves every later field,
// so code that reads the contexts has to change with it.
constexpr uint32_t kUuidLen = 50, kNameLen = 17;
constexpr int32_t kLeaderPosFirst = 1, kLeaderPosLast = 4;
constexpr int32_t kStatueOrder = 9999;
// Longest statue command that is stored, without its terminating zero; see RefComStatue.
constexpr size_t kStatueCmdMax = 255;

void SendToWorlds(const uint8_t* buf, uint32_t len) {
    // A length of 0 means the packer produced no message, so nothing is sent.
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

// Values reach the packer with the types the caller gave them, which is why callers cast plain
// constants, as in int32_t(0). Nothing is returned: whatever the worlds output does not come back
// through here.
template <class... Values>
void CallWorlds(const char* name, Values... values) {
    uint8_t buf[kRpcRoom];
    SendToWorlds(buf, SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, name, values...));
}

// Both bounds are inclusive in the message. For FuncSwitchEnable with 1 and 320 the audit line
// ends "failed, because the value is outside 1..320!".
void RangeFailed(const char* method, int first, int last) {
    char ending[96];
    std::snprintf(ending, sizeof ending, "failed, because the value is outside %d..%d!", first, last);
    SCenterGMCmd::Audit(method, ending);
}

int32_t ItemCfg(int section, int key) {
    SItemCfg* cfg = SGetItemCfg();
    // -1 marks a missing configuration. ModGlobalResetBatchExsitPercent depends on this, since it
    // refuses a default below 1.
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}

int32_t UpEquipBase(uint32_t level) {
    SItemUpgradeRuleCfg* rules = SGetItemUpgradeRuleCfg();
    return rules != nullptr ? rules->GetSvrMinUpgradeVal(int(level)) : -1;
}

int32_t ExistDefault(uint32_t colour, uint32_t batch) {
    // Uses the same colour x 10 + batch layout as the shared values, so the default and its
    // adjustment stay paired: colour 3, batch 4 is offset 34 here and index 43 + 34 = 77 there.
    return ItemCfg(kItemResetRandBatch, kItemResetColorBatch0 + int(colour * 10 + batch));
}

void GameLog(int32_t event, int64_t value, int32_t count, const char* text) {
    SCommonLog(event, nullptr, nullptr, nullptr, value, count, text, 0, -1);
}

// True means the command must stop and the reason has already been audited, so callers return
// without writing a line of their own.
bool LeagueRefused(const char* method, const char* league) {
    if (SIsCurSvrDataLimit()) {
        SCenterGMCmd::Audit(method, "failed, because IsCurSvrDataLimit!");
        return true;
    }
    if (league == nullptr) {
        SCenterGMCmd::Audit(method, "failed, because the league is null!");
        return true;
    }
    return false;
}

// Null covers both a league that is not in memory and an absent manager. The callers then change
// the league's database record directly.
SCLeagueObj* LoadedLeague(const char* league) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    return leagues != nullptr ? leagues->FindLeague(league) : nullptr;
}

}  // namespace

// ---- switches and shared values

void SCenterGMCmd::ChgShareTaskExpAddition(int32_t value) {
    SChgCenterComShrData(kSlotTaskExp, value);
    AuditDone("ChgShareTaskExpAddition");
}

void SCenterGMCmd::ChgShareKillExpAddition(int32_t value) {
    SChgCenterComShrData(kSlotKillExp, value);
    AuditDone("ChgShareKillExpAddition");
}

void SCenterGMCmd::RideSkillFuncEnable(uint32_t value) {
    SChgCenterUComShrData(kSlotRideSkill, value);
}

void SCenterGMCmd::WarLogSwitch(uint32_t value) {
    SChgCenterUComShrData(kSlotWarLog, value);
}

void SCenterGMCmd::ChgReconnectTimestamp(int32_t value) {
    SChgCenterComShrData(kSlotReconnect, value);
}

void SCenterGMCmd::ChgDebugPlayerAccId(uint32_t accountId) {
    SChgCenterUComShrData(kSlotDebugAcc, accountId);
}

void SCenterGMCmd::FuncSwitchEnable(uint32_t id, uint32_t on) {
    // Ids 1 and 320 pass, while 0 and 321 are refused before the center or any world is touched.
    if (id < 1 || id > kFuncSwitchLast) return RangeFailed("FuncSwitchEnable", 1, int(kFuncSwitchLast));
    // The center's own switch is set first, then the same id and value are sent to all worlds.
    SChgGlobalFuncSwitchEnable(id, on);
    CallWorlds("GM:FuncSwitchEnable", id, on);
    AuditDone("FuncSwitchEnable");
}

void SCenterGMCmd::TaskVerifySwitchEnable(int32_t level, uint32_t on) {
    // The cast turns a negative level into a huge number, so one comparison rejects both ends.
    // Level 0 becomes switch 16 and level 19 switch 35; other levels are ignored silently.
    if (uint32_t(level) < kVerifyLevels) FuncSwitchEnable(kVerifySwitchFirst + uint32_t(level), on);
}

void SCenterGMCmd::CrossFuncSwitchEnable(uint32_t id, uint32_t on) {
    // Sets the switch here and on this server's worlds, with its own audit line, before the child
    // servers are considered.
    FuncSwitchEnable(id, on);
    // Only switch 3 goes further, and only from a server of type 1. Other switches end with the
    // local change.
    if (id == kCrossSwitch && SGetSvrType() == 1) {
        SGCrossSvr* cross = SGetCrossSvr();
        uint8_t buf[kRpcRoom];
        // The call is packed once, with a different header from the one used for worlds, and the
        // same bytes are sent to each child. Without a cross-server object or a packed message the
        // loop runs zero times.
        const uint32_t len =
            SPackRPCCall(SWS2GRPCPackHeader, buf, kRpcRoom, "GM:FuncSwitchEnable", kCrossSwitch, on);
        for (int32_t i = 0; cross != nullptr && len != 0 && i < cross->GetChildCnt(); ++i)
            SSendMsgToChildSvr(uint32_t(i), buf, len);
    }
    AuditDone("CrossFuncSwitchEnable");
}

int32_t SCenterGMCmd::IsFuncSwitchEnable(int32_t id) const {
    // An id outside 1..320 reads as 0. The lower bound is tested while the id is still signed, so
    // a negative one never reaches the cast as a large number.
    return id >= 1 && uint32_t(id) <= kFuncSwitchLast ? SIsEnableGlobalFuncSwitch(uint32_t(id)) : 0;
}

void SCenterGMCmd::ChgGlobalSmeltGoldCfg(int32_t value) {
    SChgGlobalTaskShrData(kValSmeltGold, value);
    AuditDone("ChgGlobalSmeltGoldCfg");
}

void SCenterGMCmd::ChgGlobalUpEquipLvMinValEx(uint32_t level, int32_t value) {
    if (level < 1 || level > kUpEquipLevels)
        return RangeFailed("ChgGlobalUpEquipLvMinValEx", 1, int(kUpEquipLevels));
    // What is stored is an adjustment to the configured minimum, not the minimum itself. A base of
    // 40 with value 5 stores 5 and logs 45 as the result.
    SChgGlobalTaskShrData(kValUpEquipMin + level, value);
    GameLog(kLogUpEquipMin, value, UpEquipBase(level) + value, nullptr);
    AuditDone("ChgGlobalUpEquipLvMinValEx");
}

int32_t SCenterGMCmd::GetGlobalUpEquipLvMinValEx(uint32_t level) const {
    // Reads back what the setter stored: configured base plus the shared adjustment, added at each
    // call, so a change to either shows at once.
    return UpEquipBase(level) + SGetGlobalTaskShrData(kValUpEquipMin + level);
}

void SCenterGMCmd::ChgGlobalResetBatchMinPercent(uint32_t colour, int32_t value) {
    // The limit applies to the sum, so a negative adjustment is allowed while at least 1 remains:
    // with a base of 20, -19 gives 1 and passes, -20 gives 0 and is refused.
    const int32_t final = ItemCfg(kItemCommonVar, kItemRandomBasePDef) + value;
    if (final < 1 || final > kPercentMax || colour > kResetMinColours)
        return RangeFailed("ChgGlobalResetBatchMinPercent", 1, kPercentMax);
    SChgGlobalTaskShrData(kValResetMin + colour, value);
    char text[96];
    std::snprintf(text, sizeof text, "quality = %d, addval = %d, finalval = %d", int32_t(colour), value,
                  final);
    // The event carries the adjustment and the resulting percentage as numbers; the colour appears
    // only in the text.
    GameLog(kLogResetBatchMin, value, final, text);
    AuditDone("ChgGlobalResetBatchMinPercent");
}

int32_t SCenterGMCmd::GetGlobalResetBatchMinPercent(uint32_t colour) const {
    // -1 marks a colour above 4, for which no shared value is kept.
    if (colour > kResetMinColours) return -1;
    return ItemCfg(kItemCommonVar, kItemRandomBasePDef) + SGetGlobalTaskShrData(kValResetMin + colour);
}

void SCenterGMCmd::ModGlobalResetBatchExsitPercent(uint32_t colour, uint32_t batch, int32_t value) {
    constexpr const char* kMethod = "ModGlobalResetBatchExsitPercent";
    // Colour and batch are checked before anything is looked up, because together they form the
    // index. A batch of 10 would otherwise land on batch 0 of the next colour.
    if (colour < kExistFirstColour || colour > kExistLastColour)
        return RangeFailed(kMethod, int(kExistFirstColour), int(kExistLastColour));
    if (batch >= kExistBatches) return RangeFailed(kMethod, 0, int(kExistBatches) - 1);
    const int32_t base = ExistDefault(colour, batch);
    // A default below 1 means the pair has no usable percentage to adjust, which includes the -1
    // of a missing configuration.
    if (base < 1) return Audit(kMethod, "failed, because the default percentage is below 1!");
    const int32_t final = base + value;
    // Here the sum may be 0 and may reach 1000. For colour 3, batch 4 with a default of 300, a
    // value of 50 is stored at index 77 and logged with 350 as the result.
    if (final < 0 || final > kExistMax) return RangeFailed(kMethod, 0, kExistMax);
    SChgGlobalTaskShrData(kValResetExist + colour * 10 + batch, value);
    GameLog(kLogResetBatchExist, value, final, std::to_string(colour).c_str());
    AuditDone(kMethod);
}

int32_t SCenterGMCmd::GetGlobalResetBatchExsitPercent(int32_t colour, uint32_t batch) const {
    // The colour is compared as signed, so negative values are refused before the cast used for
    // the index.
    if (colour < int32_t(kExistFirstColour) || colour > int32_t(kExistLastColour) || batch >= kExistBatches)
        return -1;
    return ExistDefault(uint32_t(colour), batch) +
           SGetGlobalTaskShrData(kValResetExist + uint32_t(colour) * 10 + batch);
}

// ---- sales, diagnostics, rankings and statues

void SCenterGMCmd::SysSellMoney(int32_t amount, int32_t life, int32_t price) {
    SDBNewGoldSale(0, 0, "", uint32_t(amount), life, uint32_t(price), 0, nullptr, 0, -1);
    AuditDone("SysSellMoney");
}

void SCenterGMCmd::SysSellDiamond(int32_t amount, int32_t life, int32_t price) {
    SDBNewDiamondSale(0, 0, "", uint32_t(amount), life, uint32_t(price), 0, 0, 0, 0, 0, "", 0, "", nullptr, 0,
                      -1);
    AuditDone("SysSellDiamond");
}

void SCenterGMCmd::SysScriptEnvMemUsedLog() {
    CallWorlds("GM:ScriptMemUsedLog");
}

void SCenterGMCmd::SysMemoryLeagueNumLog() {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    char text[64];
    // Counts the leagues the center holds in memory, not those in the database; with no league
    // manager it logs 0.
    std::snprintf(text, sizeof text, "Center memory league num = %d",
                  leagues != nullptr ? int32_t(leagues->GetLeagues().size()) : 0);
    SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
}

void SCenterGMCmd::OutputStatisticStatusNum(uint32_t value) {
    CallWorlds("StatusMgr:OutputStatistic", value);
}

void SCenterGMCmd::OutputNpcStatusNumByTmpID(uint32_t templateId, int32_t value) {
    CallWorlds("NpcSet:OutputNpcStatusNumByTmpID", templateId, value);
}

void SCenterGMCmd::RefComStatue(const char* roleName, uint32_t value) {
    // A null name becomes an empty string, which is both sent to the worlds and stored.
    const char* name = roleName != nullptr ? roleName : "";
    CallWorlds("WRankMgr:UpdateStatue", name, int32_t(0), int32_t(kStatueOrder), value);
    // The old command is deleted before the length check below. If the new text is too long,
    // nothing stays stored, rather than a command that would bring the previous name back at the
    // next start.
    DeleteGlobalGMCmd(kStatueCmd);
    // The refresh runs again at every start; the name stays a value of the stored command.
    const std::string command =
        "GM:RefComStatue(" + SScriptLiteral(name) + "," + std::to_string(int32_t(value)) + ")";
    // Init later loads this text and runs it, which calls this method again: the statue is
    // refreshed and the command stored anew. The limit counts the escaped literal, so a name with
    // many escaped characters uses up more of it.
    if (command.size() <= kStatueCmdMax) AddGlobalGMCmd(command.c_str(), kStatueCmd, 0);
}

void SCenterGMCmd::RefRankStatue() {
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->RankRefStatue();
    // The ranking and the battle race refresh their statues independently, so one manager being
    // absent does not hold back the other.
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->RefFinalsPlyStatue();
    AuditDone("RefRankStatue");
}

void SCenterGMCmd::RefreshRank(uint32_t kind) {
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->GMRankRefresh(kind);
    AuditDone("RefreshRank");
}

void SCenterGMCmd::ClearPoint(uint32_t kind) {
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->GMClearPoint(kind);
    AuditDone("ClearPoint");
}

void SCenterGMCmd::ClearAllPoint() {
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->GMClearAllPoint();
    AuditDone("ClearAllPoint");
}

void SCenterGMCmd::ClearAllPointRank() {
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr()) ranking->GMClearAllPointRank();
    AuditDone("ClearAllPointRank");
}

void SCenterGMCmd::ClearAllInstRank() {
    if (SInstanceRanking* ranking = SGetInstanceRanking()) ranking->GMClearAllInstRank();
    AuditDone("ClearAllInstRank");
}

// ---- leagues

void SCenterGMCmd::SetLeagueLevel(const char* league, int32_t level) {
    constexpr const char* kMethod = "SetLeagueLevel";
    if (LeagueRefused(kMethod, league)) return;
    SLeagueBuildUpgradeSet* upgrades = SGetLeagueBuildUpgradeSet();
    // A needed progress of 0 is taken as the sign that the level does not exist. The null test
    // must stand before the lookup, and the 0 passed first is the same building that SetBuildLevel
    // changes below.
    if (level < 1 || upgrades == nullptr || upgrades->GetLgBuildUpNeedProgress(0, level) == 0)
        return Audit(kMethod, "failed, because the level does not exist!");
    // A league in memory is changed through its object, since a database write alone would leave
    // that object with the old level. Only a league that is not loaded is written directly.
    if (SCLeagueObj* obj = LoadedLeague(league))
        obj->SetBuildLevel(0, level);
    else
        SDBSetSocietyLevel(league, level, nullptr, 0, -1);
    AuditDone(kMethod);
}

void SCenterGMCmd::ModLeagueGold(const char* league, uint32_t amount) {
    if (LeagueRefused("ModLeagueGold", league)) return;
    // The amount is added to the current gold as a signed number, so a reduction is passed as a
    // wrapped value: 4294967246 becomes -50 and takes 200 down to 150.
    if (SCLeagueObj* obj = LoadedLeague(league))
        obj->SetUnaryAttr(league_unary_gold, obj->GetUnaryAttr(league_unary_gold) + int32_t(amount));
    else
        SDBModifySocietyGold(league, int32_t(amount), -1, nullptr, 0, -1);
    AuditDone("ModLeagueGold");
}

void SCenterGMCmd::SetLeagueGold(const char* league, uint32_t gold) {
    if (LeagueRefused("SetLeagueGold", league)) return;
    // This call replaces the gold instead of adding to it, and 0 is refused, so it can't be used
    // to empty a league's treasury.
    if (gold < 1) return Audit("SetLeagueGold", "failed, because the gold is below 1!");
    if (SCLeagueObj* obj = LoadedLeague(league))
        obj->SetUnaryAttr(league_unary_gold, int32_t(gold));
    else
        SDBSetSocietyGold(league, gold, nullptr, 0, -1);
    AuditDone("SetLeagueGold");
}

void SCenterGMCmd::RemoveLeagueMember(const char* league, const char* member) {
    if (LeagueRefused("RemoveLeagueMember", league)) return;
    if (member == nullptr) return Audit("RemoveLeagueMember", "failed, because the member is null!");
    // 2 + 50 + 17 = 69 bytes, zeroed first so that the unused tail of each name is defined. The
    // league starts at byte 2 and the member at byte 52.
    uint8_t ctx[2 + kUuidLen + kNameLen] = {};
    // The first byte addresses the result to the league's database module, not to this one, and
    // the second tells it which request has finished.
    SByteWriter(ctx, sizeof ctx)
        .U8(cleagueproto::kDbModule)
        .U8(kLeagueRmvMem)
        .Text(league, kUuidLen)
        .Text(member, kNameLen);
    // Only a call that could not be queued is logged here. A queued one leaves no success line,
    // because the removal has not happened yet when this method returns.
    if (SDBRmvSocietyMem(nullptr, member, league, nullptr, 0, ctx, sizeof ctx, -1) == 0)
        Audit("RemoveLeagueMember", "failed, because the database call was not queued!");
}

void SCenterGMCmd::TransferLeagueLeader(const char* league, const char* oldLeader, const char* newLeader,
                                        int32_t position) {
    constexpr const char* kMethod = "TransferLeagueLeader";
    if (LeagueRefused(kMethod, league)) return;
    if (oldLeader == nullptr || newLeader == nullptr)
        return Audit(kMethod, "failed, because a leader is null!");
    // Positions 1 to 4 are accepted; the chosen one goes both to the database call and into the
    // context.
    if (position < kLeaderPosFirst || position > kLeaderPosLast)
        return RangeFailed(kMethod, kLeaderPosFirst, kLeaderPosLast);
    // 2 + 50 + 50 + 17 + 8 = 127 bytes. The old leader takes the 50-byte width and the new one 17,
    // which puts them at bytes 52 and 102, the position at 119 and a closing zero at 123.
    uint8_t ctx[2 + 2 * kUuidLen + kNameLen + 8] = {};
    SByteWriter(ctx, sizeof ctx)
        .U8(cleagueproto::kDbModule)
        .U8(kLeagueTransfer)
        .Text(league, kUuidLen)
        .Text(oldLeader, kUuidLen)
        .Text(newLeader, kNameLen)
        .I32(position)
        .I32(0);
    // As with a removal, the result goes to the league's database module and only a failure to
    // queue is audited here.
    if (SDBTransferSocietyLeader(league, oldLeader, position, newLeader, ctx, sizeof ctx, -1) == 0)
        Audit(kMethod, "failed, because the database call was not queued!");
}

// ---- the league war

void SCenterGMCmd::GetLeagueWarInfo() {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->GMGetLeagueWarInfo();
}

void SCenterGMCmd::ClearLeagueWarInfo() {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->ClearLeagueWarInfo();
    AuditDone("ClearLeagueWarInfo");
}

void SCenterGMCmd::GMCreateLeagueWarMap(const char* league) {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->GetActivity().GMCreateLeagueWarMap(league);
    AuditDone("GMCreateLeagueWarMap");
}

void SCenterGMCmd::GMOutputLeagueWarAgainstInfo() {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->GetActivity().GMOutputLeagueWarAgainstInfo();
}

void SCenterGMCmd::GMOutputLeagueWarSingupInfo() {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->GetActivity().GMOutputLeagueWarSingupInfo();
}

void SCenterGMCmd::GMOutputLeagueWarRankInfo() {
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->GetActivity().GMOutputLeagueWarRankInfo();
}

void SCenterGMCmd::GMOutputLeagueWarEnterMemCnt(const char* league) {
    // A null league is passed on as an empty string, so the activity receives a real string.
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr())
        leagues->GetActivity().GMOutputLeagueWarEnterMemCnt(league != nullptr ? league : "");
}

void SCenterGMCmd::ChangeSeverID(uint32_t oldId, uint32_t newId) {
    // Equal ids would change nothing, so the call ends without touching a manager or writing a log
    // line.
    if (oldId == newId) return;
    // Leagues and the battle race both keep data under the server id, so both are told of the
    // change with the same pair.
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->OnChangeSeverID(oldId, newId);
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->OnChangeSeverID(oldId, newId);
    // Writes its own line in place of AuditDone so that both ids are recorded. The two zeros fill
    // values the format doesn't use.
    SLogicLogHelper::GMExecuteOrderIntLog("Call ChangeSeverID func sucess! OldSvrId:%d, NewSvrId:%d", int(oldId),
                                          int(newId), 0, 0);
}

// ---- the battle race and the server links

void SCenterGMCmd::GMOpenBattleRace(uint32_t force, uint32_t clearQualifyRank) {
    // The flags are handed on unchanged, and without a race manager the call does nothing. The
    // close and clear commands below work the same way.
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr())
        race->GMOpenBattleRace(force, clearQualifyRank);
}

void SCenterGMCmd::GMCloseBattleRace(uint32_t force) {
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr()) race->GMCloseBattleRace(force);
}

void SCenterGMCmd::GMClearBattleRace(uint32_t finals, uint32_t opRank, uint32_t qualifyRank,
                                     uint32_t wagers) {
    if (SCenterBattleRaceMgr* race = SGetCenterBattleRaceMgr())
        race->GMClearBattleRace(finals, opRank, qualifyRank, wagers);
}

void SCenterGMCmd::GMPaymentReCnn() {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    // The payment link belongs to the login manager, so both the manager and its payment object
    // must exist before a reconnection is asked for.
    if (IPayment* payment = login != nullptr ? login->GetPayment() : nullptr) payment->Reconnection();
}

void SCenterGMCmd::OrderReconnectParentSvr(uint32_t value) {
    // Passes the value on to the cross-server object, which does the reconnecting; this method
    // does not wait for the link to come back.
    if (SGCrossSvr* cross = SGetCrossSvr()) cross->GMOrderReconnectParentSvr(value);
    AuditDone("OrderReconnectParentSvr");
}

void SCenterGMCmd::OutputConnectionParentSvrData() {
    if (SGCrossSvr* cross = SGetCrossSvr()) cross->OutputConnectionParentSvrData();
}
