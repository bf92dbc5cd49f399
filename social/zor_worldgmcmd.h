// SWorldGMCmd: the world's game-master command module, published to the world's scripts as the
// global "GM". It loads "./scripts/gmcmd/worldgm.lua", runs a command text with a chosen player in
// the field "pPlayer" of "GM", and offers the game-master scripts privileged operations on players
// (items, money, experience, statuses, skills, teleport, kick, save, chat ban, VIP level, item-lock
// password, mail) and on the world (function switches, script memory). Its methods are reached from
// the center's script calls and the server's scripts, never from the client gate. It has no state.
// World core thread only.
#pragma once

#include <cstdint>
#include <string>

#include "server/zor_logicmodule.h"

class SPlayer;

class SWorldGMCmd : public IWorldLogicModule {
public:
    static constexpr const char* kScriptPath = "./scripts/gmcmd/worldgm.lua";

    ~SWorldGMCmd() override;

    // The global "GM", then the game-master script; false when either fails.
    bool Init() override;

    // Runs the game-master script again; whether that succeeded.
    bool ReloadScripts();
    // Runs the text as script code with the valid player at that pool index (or nil) in
    // GM.pPlayer, which is nil again afterwards.
    void ExecuteGMCmd(int32_t playerIndex, const char* text);
    void ExcGMCmdToAllPlayer(const char* text);

    // Mail: one player's system mail (the 13th value is not used) and the mail to everyone.
    void SendMailToPlayer(const char* receiver, const char* title, const char* content, int32_t mailType,
                          int32_t money, int32_t price, int32_t genre, int32_t detail, int32_t particular,
                          int32_t level, int32_t count, uint32_t bound, int32_t spare, int32_t lifetime,
                          int32_t dbSelector);
    void SendMailToAllPlayer(const char* title, const char* content, int32_t mailType, int32_t money,
                             int32_t price, int32_t lastValue, int32_t genre, int32_t detail, int32_t particular,
                             int32_t level, int32_t count, uint32_t bound, int32_t colour, int32_t lifetime);

    // Operations on a player; a null player does nothing.
    void AddItemToPlayer(SPlayer* player, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                         int32_t count, uint32_t bound, uint32_t autoEquip, int32_t randomAttr, uint32_t lifetime);
    void AddMoneyToPlayer(SPlayer* player, int32_t amount);
    void AddBindMoneyToPlayer(SPlayer* player, int32_t amount);
    void AddBindIBToPlayer(SPlayer* player, int32_t amount);
    void AddExpToPlayer(SPlayer* player, int32_t amount);
    void AddStatusToPlayer(SPlayer* player, uint32_t status, int32_t param0, int32_t param1, int32_t persist,
                           int32_t param2, uint32_t uparam0);
    void ChgPlayerVipLevel(SPlayer* player, int32_t level);
    // -1 bans chatting for good, 0 or more for that many seconds from now; other values change nothing.
    void ChgPlayerNoChatTime(SPlayer* player, int32_t seconds);
    void ChgPlayerStorePwd(SPlayer* player, const char* text);
    void PlayerTrapTo(SPlayer* player, uint32_t mapTpl, int32_t point);
    void KickPlayer(SPlayer* player);
    void ForceSaveAll(SPlayer* player);
    void AddAllMainSeriesSkill(SPlayer* player, int32_t profession);
    void RmvAllMainSeriesSkill(SPlayer* player, int32_t profession);
    void HaveNewReply(SPlayer* player);

    // Operations on the world.
    // SPlayerFuncSwitch::NotifyFuncEnable of every player of the world, in the player set's
    // order, stepping over slots that hold no valid player.
    void FuncSwitchEnable(uint32_t id, uint32_t on);
    // The switch report to the core's log (a debug line, values 24, 1, 0).
    void OutputFuncSwitchEnable();
    // The report: "----Function Switch----", then per switch 1..44 its number, "Open " or
    // "Close" and its description, one line each; at most 32768 bytes.
    static std::string FormatFuncSwitchEnable();
    void ScriptMemUsedLog();

private:
    // The main series skills of a profession, each handed to add or remove.
    template <class Each>
    static void WalkMainSeriesSkills(int32_t profession, Each each);
};

// The calling world core's module; null off the world threads.
SWorldGMCmd* SGetWorldGMCmd();
