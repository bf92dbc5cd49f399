// SCenterGMCmd: the center's game-master command object (database id 15), published to the
// center's scripts as "GM". Its commands reach a player wherever the player plays, as a world
// script run for the player ("Me") on the world that hosts it; a role that is offline is reached
// by a command stored for it (Save), which runs at its next login. It keeps the global command
// texts run at every start (ids 0..2), bans chat and login, grants premium currency and the
// first-charge gift to accounts, mails roles and everyone, and changes the server-wide switches
// and values of the shared block. Every command writes its audit line ("Call <name> func
// sucess!" or why it failed). Every text placed in a generated script is an escaped literal.
// It holds no data. Center core thread only.
#pragma once

#include <cstdint>
#include <string>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;

class SCenterGMCmd : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterGMCmd;

    static constexpr uint8_t kDbLoadGlobal = 0;  // context byte 1 of a global command load
    static constexpr int32_t kGlobalCmdLast = 2;
    static constexpr int32_t kStatueCmd = 2;  // the global command that refreshes the statue
    static constexpr uint32_t kFuncSwitchLast = 320;
    static constexpr uint32_t kVerifySwitchFirst = 16;  // task verification level n is switch 16 + n
    static constexpr uint32_t kVerifyLevels = 20;
    static constexpr uint32_t kCrossSwitch = 3;  // also switched on the child servers
    static constexpr uint32_t kMailWorld = 1;
    // Game log events.
    static constexpr int32_t kLogGrantIB = 87;
    static constexpr int32_t kLogFirstGift = 183;
    static constexpr int32_t kLogUpEquipMin = 247;
    static constexpr int32_t kLogResetBatchMin = 248;
    static constexpr int32_t kLogResetBatchExist = 278;

    ~SCenterGMCmd() override;

    // Publishes "GM" and asks for global commands 1 and 2; false without a script state or when
    // a load cannot be queued.
    bool Init() override;
    bool ReloadScripts() { return true; }
    // Runs every text of a global command load in the center script.
    void ProcessDbRet(IProcResult* result) override;

    // ---- stored and global commands
    // Stores a command for a role, run at its next login (AddGMCmd); true when queued.
    bool Save(const char* roleName, const char* command);
    void AddGlobalGMCmd(const char* text, int32_t id, uint32_t flag);
    void DeleteGlobalGMCmd(int32_t id);
    // Runs the role's stored commands now (the role must be online).
    void ExecuteGMCommond(const char* roleName);

    // ---- players and accounts
    void KickPlayer(const char* roleName);
    void KickPlayerByAccId(uint32_t accountId);
    void KickPlayerByRoleId(uint32_t roleId);
    void ForceSaveAll(const char* roleName);
    void HaveNewReply(const char* roleName);
    void AddExpToPlayer(const char* roleName, int32_t exp);
    void AddMoneyToPlayer(const char* roleName, int32_t money);
    void AddBindMoneyToPlayer(const char* roleName, int32_t money);
    void AddBindIBToPlayer(const char* roleName, int32_t amount);
    void AddItemToPlayer(const char* roleName, int32_t genre, int32_t detail, int32_t particular,
                         int32_t level, int32_t count, uint32_t bound, uint32_t autoEquip, int32_t randomAttr,
                         uint32_t lifetime);
    void AddStatusToPlayer(const char* roleName, uint32_t status, int32_t param0, int32_t param1,
                           int32_t persist, int32_t param2, uint32_t uparam0);
    void PlayerTrapTo(const char* roleName, uint32_t map, uint32_t point);
    void ChgPlayerVipLevel(const char* roleName, int32_t level);
    void ChgPlayerStorePwd(const char* roleName, const char* password);
    void ChgPlayerNoChatTime(const char* roleName, uint32_t seconds);
    void ChgPlayerFreeze(const char* roleName, uint32_t seconds);
    // 1 when granted on the player's world or the account's database write was queued.
    int32_t AddBindIBToAcc(uint32_t accountId, int32_t amount);
    int32_t AddFirstIBGift(uint32_t accountId);

    // ---- everyone
    void ExecuteGMCmdToAllPlayer(const char* text);
    // Has world 1 send the role a system mail; true when sent.
    bool SendMailToPlayer(const char* roleName, const char* title, const char* text, int32_t a1, int32_t a2,
                          int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8, uint32_t b,
                          int32_t c1, int32_t c2, int32_t c3);
    void SendMailToAllPlayer(const char* title, const char* text, int32_t a1, int32_t a2, int32_t a3,
                             int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8, int32_t a9,
                             uint32_t b, int32_t c1, int32_t c2);
    void ShowBannerToAll(uint32_t stringId, int32_t showMs, uint32_t bannerParam, const char* t1,
                         const char* t2, const char* t3, const char* t4, int32_t secondFlag, int32_t display);
    // A log line to the center's log and the supervisor.
    void SendLog(int32_t event, const char* text, int32_t level);

    // ---- switches and shared values (zor_centergmsettings.cpp)
    void ChgShareTaskExpAddition(int32_t value);
    void ChgShareKillExpAddition(int32_t value);
    void RideSkillFuncEnable(uint32_t value);
    void WarLogSwitch(uint32_t value);
    void ChgReconnectTimestamp(int32_t value);
    void ChgDebugPlayerAccId(uint32_t accountId);
    void FuncSwitchEnable(uint32_t id, uint32_t on);
    void TaskVerifySwitchEnable(int32_t level, uint32_t on);
    void CrossFuncSwitchEnable(uint32_t id, uint32_t on);
    int32_t IsFuncSwitchEnable(int32_t id) const;
    void ChgGlobalSmeltGoldCfg(int32_t value);
    void ChgGlobalUpEquipLvMinValEx(uint32_t level, int32_t value);
    int32_t GetGlobalUpEquipLvMinValEx(uint32_t level) const;
    void ChgGlobalResetBatchMinPercent(uint32_t colour, int32_t value);
    int32_t GetGlobalResetBatchMinPercent(uint32_t colour) const;
    void ModGlobalResetBatchExsitPercent(uint32_t colour, uint32_t batch, int32_t value);
    int32_t GetGlobalResetBatchExsitPercent(int32_t colour, uint32_t batch) const;

    // ---- sales, diagnostics, rankings and statues (zor_centergmsettings.cpp)
    void SysSellMoney(int32_t amount, int32_t life, int32_t price);
    void SysSellDiamond(int32_t amount, int32_t life, int32_t price);
    void SysScriptEnvMemUsedLog();
    void SysMemoryLeagueNumLog();
    void OutputStatisticStatusNum(uint32_t value);
    void OutputNpcStatusNumByTmpID(uint32_t templateId, int32_t value);
    void RefComStatue(const char* roleName, uint32_t value);
    void RefRankStatue();
    void RefreshRank(uint32_t kind);
    void ClearPoint(uint32_t kind);
    void ClearAllPoint();
    void ClearAllPointRank();
    void ClearAllInstRank();

    // ---- leagues, the battle race and the server links (zor_centergmsettings.cpp)
    void SetLeagueLevel(const char* league, int32_t level);
    void ModLeagueGold(const char* league, uint32_t amount);
    void SetLeagueGold(const char* league, uint32_t gold);
    void RemoveLeagueMember(const char* league, const char* member);
    void TransferLeagueLeader(const char* league, const char* oldLeader, const char* newLeader,
                              int32_t position);
    // The league war's outputs and commands (the league manager's activity).
    void GetLeagueWarInfo();
    void ClearLeagueWarInfo();
    void GMCreateLeagueWarMap(const char* league);
    void GMOutputLeagueWarAgainstInfo();
    void GMOutputLeagueWarSingupInfo();
    void GMOutputLeagueWarRankInfo();
    void GMOutputLeagueWarEnterMemCnt(const char* league);
    void ChangeSeverID(uint32_t oldId, uint32_t newId);
    void GMOpenBattleRace(uint32_t force, uint32_t clearQualifyRank);
    void GMCloseBattleRace(uint32_t force);
    void GMClearBattleRace(uint32_t finals, uint32_t opRank, uint32_t qualifyRank, uint32_t wagers);
    void GMPaymentReCnn();
    void OrderReconnectParentSvr(uint32_t value);
    void OutputConnectionParentSvrData();

    // The audit line "Call <method> func <ending>".
    static void Audit(const char* method, const char* ending);
    static void AuditDone(const char* method) { Audit(method, "sucess!"); }

private:
    // Queues the loads of global commands 1 and 2; false when one cannot be queued.
    bool LoadOflGlobalGMCmd();
    // Runs the text of every row of a global command load.
    void ProcessDbLoadCmd(IProcResult* result);

    // The online player of that name, null when offline.
    static SCPlayer* Online(const char* roleName);
    // Runs the command on the online player's world and writes method's audit line (success, or
    // offline when the player is not online); true when the player was online.
    static bool RunOnPlayer(const char* method, const char* roleName, const std::string& command,
                            bool audit = true);
};

// The center core's game-master module; null without a center core. Center thread.
SCenterGMCmd* SGetCenterGMCmd();
