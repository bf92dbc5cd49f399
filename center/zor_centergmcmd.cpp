/*
 * Carries out operator commands on roles, accounts and the whole server from the center. Commands
 * aimed at one role mostly pass through RunOnPlayer, which finds the online player by name, hands
 * a script text to WorldExcScript and writes the audit line. Bans and account grants first look
 * for an online player, then stop if SIsCurSvrDataLimit() holds, and otherwise queue a database
 * call. Broadcasts and mails are packed as script calls into a stack buffer and sent to worlds.
 * Init publishes the object to scripts before it queues the stored global texts, which come back
 * through ProcessDbRet and run in the center's script environment.
 */
#include "center/zor_centergmcmd.h"

#include <cstdio>
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centercomm.h"
#include "server/zor_globalservices.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"

namespace {

constexpr int32_t kRpcRoom = 8192;
constexpr const char* kOffline = "failed, because player is offline!";
constexpr const char* kDataLimit = "failed, because IsCurSvrDataLimit!";
constexpr const char* kNotQueued = "failed, because the database call was not queued!";

// The format must hold exactly one %d. The buffer cuts anything beyond 63 characters, and an
// int32_t takes at most 11, so the fixed part has to stay short: "GM:AddExpToPlayer(Me,%d)" with
// 500 gives "GM:AddExpToPlayer(Me,500)".
std::string Format(const char* format, int32_t v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

bool Empty(const char* text) {
    return text == nullptr || text[0] == '\0';
}

// Turns null into "", so optional texts can be passed on to the packer, the chat manager and the
// logs.
const char* Text(const char* text) {
    return text != nullptr ? text : "";
}

// The online player of the platform account; null when none.
SCPlayer* OnlineAccount(uint32_t accountId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayerByAccId(accountId) : nullptr;
}

// The count argument carries the outcome for account grants: 1 when handed over or queued, 0 when
// not.
void GameLog(int32_t event, const char* id, int64_t value, int32_t count) {
    SCommonLog(event, id != nullptr ? id : "", nullptr, nullptr, value, count, nullptr, 0, -1);
}

}  // namespace

SCenterGMCmd::~SCenterGMCmd() = default;

bool SCenterGMCmd::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // SetGlobal names the value that PushVal has just pushed, so the order of the two matters.
    // Publishing must also precede the loads, because a stored text may itself call a GM method,
    // as the one saved by RefComStatue does.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterGMCmd"}) || !env->SetGlobal("GM"))
        return false;
    return LoadOflGlobalGMCmd();
}

bool SCenterGMCmd::LoadOflGlobalGMCmd() {
    // Asks for ids 1 and 2. A return of 0 means the load was not queued and makes Init fail; a
    // load queued before that is not taken back.
    for (int32_t id = 1; id <= kGlobalCmdLast; ++id) {
        // The context travels with the request and comes back with the result: byte 0 is this
        // module's database id, byte 1 the kind of request that ProcessDbRet tests.
        uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbLoadGlobal};
        if (SDBGetGlobalGMCmd(id, ctx, sizeof ctx, -1) == 0) return false;
    }
    return true;
}

void SCenterGMCmd::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The length is tested before byte 1 is read, and results of another kind are ignored.
    if (ctx == nullptr || length < 2 || ctx[1] != kDbLoadGlobal) return;
    ProcessDbLoadCmd(result);
}

void SCenterGMCmd::ProcessDbLoadCmd(IProcResult* result) {
    // A nonzero code means the call failed, so none of its rows are run.
    if (result->GetExeCode() != 0) return;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        const char* text = nullptr;
        // Rows run one after another in result order. A row whose text can't be read, or is null,
        // is skipped without stopping the others.
        if (result->GetData(row, 0, text) != 0 && text != nullptr) env->DoString(text);
    }
}

void SCenterGMCmd::Audit(const char* method, const char* ending) {
    // The format uses two of the four strings, and the empty ones fill the rest.
    // Audit("KickPlayer", "sucess!") writes "Call KickPlayer func sucess!".
    SLogicLogHelper::GMExecuteOrderLog("Call %s func %s", method, ending, "", "");
}

SCPlayer* SCenterGMCmd::Online(const char* roleName) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    // A null or empty name gives null as well, so callers treat it like an offline role.
    return players != nullptr && !Empty(roleName) ? players->FindPlayerByName(roleName) : nullptr;
}

bool SCenterGMCmd::RunOnPlayer(const char* method, const char* roleName, const std::string& command,
                               bool audit) {
    SCPlayer* player = Online(roleName);
    if (player == nullptr) {
        Audit(method, kOffline);
        return false;
    }
    // The script is only handed over here and its outcome is not read back, so the success line
    // that follows means the player was found and given the command.
    player->WorldExcScript(command.c_str());
    if (audit) AuditDone(method);
    return true;
}

// ---- stored and global commands

bool SCenterGMCmd::Save(const char* roleName, const char* command) {
    // An empty command is accepted and stored as a single zero byte; only a null one is refused,
    // along with a null or empty role name.
    if (Empty(roleName) || command == nullptr) return false;
    // The stored length counts the terminating zero, so "abc" is saved as 4 bytes. A nonzero
    // return means queued.
    return SDBAddGMCmd(roleName, SBinary{command, uint32_t(std::strlen(command) + 1)}, nullptr, 0, -1) != 0;
}

void SCenterGMCmd::AddGlobalGMCmd(const char* text, int32_t id, uint32_t flag) {
    // Ids 0, 1 and 2 pass. Another id or an empty text is dropped with no audit line.
    if (id < 0 || id > kGlobalCmdLast || Empty(text)) return;
    SDBSetGlobalGMCmd(id, SBinary{text, uint32_t(std::strlen(text) + 1)}, flag, nullptr, 0, -1);
}

void SCenterGMCmd::DeleteGlobalGMCmd(int32_t id) {
    SDBDeleteGlobalGMCmd(id, nullptr, 0, -1);
}

void SCenterGMCmd::ExecuteGMCommond(const char* roleName) {
    SCPlayer* player = Online(roleName);
    if (player == nullptr) return Audit("ExecuteGMCommond", kOffline);
    // Calls the player object directly in the center, with no script sent to the world.
    player->LoadOfflineMsg();
    AuditDone("ExecuteGMCommond");
}

// ---- players and accounts

void SCenterGMCmd::KickPlayer(const char* roleName) {
    RunOnPlayer("KickPlayer", roleName, "GM:KickPlayer(Me)");
}

void SCenterGMCmd::KickPlayerByAccId(uint32_t accountId) {
    // Nothing is written when the account has no online player, unlike the two other kick methods,
    // which log the offline case.
    if (SCPlayer* player = OnlineAccount(accountId)) {
        player->WorldExcScript("GM:KickPlayer(Me)");
        AuditDone("KickPlayerByAccId");
    }
}

void SCenterGMCmd::KickPlayerByRoleId(uint32_t roleId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players != nullptr) {
        // The manager keeps the position of this walk, so it must be restarted before the first
        // NextIterPlayer or the search could begin in the middle of the players.
        players->RestartIterPlayer();
        while (SCPlayer* p = players->NextIterPlayer()) {
            if (p->GetAccount().roleId != roleId) continue;
            p->WorldExcScript("GM:KickPlayer(Me)");
            // Leaving at the first match keeps the offline line below for the case where no player
            // had the role id or there was no manager.
            return AuditDone("KickPlayerByRoleId");
        }
    }
    Audit("KickPlayerByRoleId", kOffline);
}

void SCenterGMCmd::ForceSaveAll(const char* roleName) {
    RunOnPlayer("ForceSaveAll", roleName, "GM:ForceSaveAll(Me)");
}

void SCenterGMCmd::HaveNewReply(const char* roleName) {
    RunOnPlayer("HaveNewReply", roleName, "GM:HaveNewReply(Me)");
}

void SCenterGMCmd::AddExpToPlayer(const char* roleName, int32_t exp) {
    RunOnPlayer("AddExpToPlayer", roleName, Format("GM:AddExpToPlayer(Me,%d)", exp));
}

void SCenterGMCmd::AddMoneyToPlayer(const char* roleName, int32_t money) {
    RunOnPlayer("AddMoneyToPlayer", roleName, Format("GM:AddMoneyToPlayer(Me,%d)", money));
}

void SCenterGMCmd::AddBindMoneyToPlayer(const char* roleName, int32_t money) {
    RunOnPlayer("AddBindMoneyToPlayer", roleName, Format("GM:AddBindMoneyToPlayer(Me,%d)", money));
}

void SCenterGMCmd::AddBindIBToPlayer(const char* roleName, int32_t amount) {
    SCPlayer* player = Online(roleName);
    if (player == nullptr) return Audit("AddBindIBToPlayer", kOffline);
    player->WorldExcScript(Format("GM:AddBindIBToPlayer(Me,%d)", amount).c_str());
    // Written only after the player was found, so an offline role leaves an audit line but no
    // grant event.
    GameLog(kLogGrantIB, roleName, amount, 1);
    AuditDone("AddBindIBToPlayer");
}

void SCenterGMCmd::AddItemToPlayer(const char* roleName, int32_t genre, int32_t detail, int32_t particular,
                                   int32_t level, int32_t count, uint32_t bound, uint32_t autoEquip,
                                   int32_t randomAttr, uint32_t lifetime) {
    // The fixed text, nine numbers of up to 11 characters and their commas come to at most 130
    // characters, so the command fits. The unsigned arguments are printed as signed: 4294967295
    // appears as -1.
    char command[256];
    std::snprintf(command, sizeof command, "GM:AddItemToPlayer(Me,%d,%d,%d,%d,%d,%d,%d,%d,%d)", genre, detail,
                  particular, level, count, int32_t(bound), int32_t(autoEquip), randomAttr,
                  int32_t(lifetime));
    RunOnPlayer("AddItemToPlayer", roleName, command);
}

void SCenterGMCmd::AddStatusToPlayer(const char* roleName, uint32_t status, int32_t param0, int32_t param1,
                                     int32_t persist, int32_t param2, uint32_t uparam0) {
    char command[192];
    std::snprintf(command, sizeof command, "GM:AddStatusToPlayer(Me,%d,%d,%d,%d,%d,%d)", int32_t(status),
                  param0, param1, persist, param2, int32_t(uparam0));
    // With audit off, success leaves no line; an offline role is still logged by RunOnPlayer.
    RunOnPlayer("AddStatusToPlayer", roleName, command, false);
}

void SCenterGMCmd::PlayerTrapTo(const char* roleName, uint32_t map, uint32_t point) {
    char command[96];
    std::snprintf(command, sizeof command, "GM:PlayerTrapTo(Me,%d,%d)", int32_t(map), int32_t(point));
    RunOnPlayer("PlayerTrapTo", roleName, command);
}

void SCenterGMCmd::ChgPlayerVipLevel(const char* roleName, int32_t level) {
    RunOnPlayer("ChgPlayerVipLevel", roleName, Format("GM:ChgPlayerVipLevel(Me,%d)", level));
}

void SCenterGMCmd::ChgPlayerStorePwd(const char* roleName, const char* password) {
    // The password travels only inside the command; the audit line never shows it.
    RunOnPlayer("ChgPlayerStorePwd", roleName, "GM:ChgPlayerStorePwd(Me," + SScriptLiteral(password) + ")");
}

void SCenterGMCmd::ChgPlayerNoChatTime(const char* roleName, uint32_t seconds) {
    // Three cases: an online player gets the script, and RunOnPlayer audits it; a data-limited
    // server refuses; otherwise the ban is queued in the database under the role name.
    if (Online(roleName) != nullptr) {
        RunOnPlayer("ChgPlayerNoChatTime", roleName,
                    Format("GM:ChgPlayerNoChatTime(Me,%d)", int32_t(seconds)));
    } else if (SIsCurSvrDataLimit()) {
        Audit("ChgPlayerNoChatTime", kDataLimit);
    } else {
        // An empty name also arrives here, since Online finds nobody for it. It is stopped before
        // the database call and logged as not queued.
        const bool queued = !Empty(roleName) && SDBNoChat(roleName, seconds, nullptr, 0, -1) != 0;
        Audit("ChgPlayerNoChatTime", queued ? "sucess!" : kNotQueued);
    }
}

void SCenterGMCmd::ChgPlayerFreeze(const char* roleName, uint32_t seconds) {
    // The kick comes first and happens even when the data limit then refuses the ban. It writes
    // its own audit line, so one freeze leaves two lines, the first reporting offline if the role
    // was not playing.
    KickPlayer(roleName);
    if (SIsCurSvrDataLimit()) return Audit("ChgPlayerFreeze", kDataLimit);
    const bool queued = !Empty(roleName) && SDBNoLogin(roleName, seconds, nullptr, 0, -1) != 0;
    Audit("ChgPlayerFreeze", queued ? "sucess!" : kNotQueued);
}

int32_t SCenterGMCmd::AddBindIBToAcc(uint32_t accountId, int32_t amount) {
    int32_t result = 0;
    const char* ending = "sucess!";
    // A player with a nonzero quit time is treated as offline, so the grant goes to the account's
    // database balance instead of to a session that is ending.
    if (SCPlayer* player = OnlineAccount(accountId); player != nullptr && player->GetQuitTime() == 0) {
        // Two statements go in one command, the grant and then the update call. An amount of 100
        // gives "Me:GMGainBindIB(100);Me:UpdIB()" and a line break.
        player->WorldExcScript((Format("Me:GMGainBindIB(%d);Me:UpdIB()", amount) + "\n").c_str());
        result = 1;
    } else if (SIsCurSvrDataLimit()) {
        ending = kDataLimit;
    } else {
        result = SDBAddAccBalance(accountId, 0, amount, 0, nullptr, 0, -1) != 0 ? 1 : 0;
        if (result == 0) ending = kNotQueued;
    }
    // The event is logged on every path, refusals included; the last value tells them apart, 1 for
    // granted or queued and 0 for not.
    GameLog(kLogGrantIB, std::to_string(accountId).c_str(), amount, result);
    Audit("AddBindIBToAcc", ending);
    return result;
}

int32_t SCenterGMCmd::AddFirstIBGift(uint32_t accountId) {
    int32_t result = 0;
    if (SCPlayer* player = OnlineAccount(accountId); player != nullptr && player->GetQuitTime() == 0) {
        player->WorldExcScript("Me:GMGainIBFirstGift( )");
        result = 1;
    } else if (SIsCurSvrDataLimit()) {
        Audit("AddFirstIBGift", kDataLimit);
        // Leaves before the game log, so a data-limit refusal is only audited here, whereas
        // AddBindIBToAcc records it as a game event too.
        return 0;
    } else {
        result = SDBSetAccountFirstCharge(accountId, 1, nullptr, 0, -1) != 0 ? 1 : 0;
    }
    GameLog(kLogFirstGift, std::to_string(accountId).c_str(), 0, result);
    Audit("AddFirstIBGift", result != 0 ? "sucess!" : kNotQueued);
    return result;
}

// ---- everyone

void SCenterGMCmd::ExecuteGMCmdToAllPlayer(const char* text) {
    if (Empty(text)) return;
    uint8_t buf[kRpcRoom];
    // A packed length of 0 means there is no message to send.
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "GM:ExcGMCmdToAllPlayer", text);
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
    AuditDone("ExecuteGMCmdToAllPlayer");
}

bool SCenterGMCmd::SendMailToPlayer(const char* roleName, const char* title, const char* text, int32_t a1,
                                    int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                                    int32_t a8, uint32_t b, int32_t c1, int32_t c2, int32_t c3) {
    if (roleName == nullptr) return false;
    uint8_t buf[kRpcRoom];
    // The world's script receives these by position, so their order and number must stay in step
    // with its GM:SendMailToPlayer. Null title or text goes out as an empty string.
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "GM:SendMailToPlayer", roleName,
                                      Text(title), Text(text), a1, a2, a3, a4, a5, a6, a7, a8, b, c1, c2, c3);
    return len != 0 && SSendMsgToWorld(kMailWorld, buf, len);
}

void SCenterGMCmd::SendMailToAllPlayer(const char* title, const char* text, int32_t a1, int32_t a2,
                                       int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8,
                                       int32_t a9, uint32_t b, int32_t c1, int32_t c2) {
    // Checked before packing, so a data-limited server sends nothing to the mail world.
    if (SIsCurSvrDataLimit()) return Audit("SendMailToAllPlayer", kDataLimit);
    uint8_t buf[kRpcRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, "GM:SendMailToAllPlayer", Text(title),
                                      Text(text), a1, a2, a3, a4, a5, a6, a7, a8, a9, b, c1, c2);
    if (len != 0) SSendMsgToWorld(kMailWorld, buf, len);
    AuditDone("SendMailToAllPlayer");
}

void SCenterGMCmd::ShowBannerToAll(uint32_t stringId, int32_t showMs, uint32_t bannerParam, const char* t1,
                                   const char* t2, const char* t3, const char* t4, int32_t secondFlag,
                                   int32_t display) {
    if (SCenterChatMgr* chat = SGetCenterChatMgr())
        chat->GlobalMsg(stringId, uint32_t(showMs), bannerParam, Text(t1), Text(t2), Text(t3), Text(t4), 3,
                        secondFlag, 0, display, 0);
}

void SCenterGMCmd::SendLog(int32_t event, const char* text, int32_t level) {
    // The worlds' debug lines arrive here too: they are kept in the center's log as well.
    SSysDbgLog(Text(text), SSysDbgLogEvent(event), SSysDbgLogLevel(level), kSysLogNoDb);
    // The center's own log is written first, so the line is kept there even when no global
    // services object exists to forward it.
    if (SGlobalServices* services = SGetGlobalService()) services->SendLog(event, Text(text), level);
}
