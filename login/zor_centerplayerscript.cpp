// The center scripts' operations of SCenterPlayerMgr (zor_centerplayermgr.h) that reach the
// worlds of online players, the platform through the login manager, or the database: each does
// nothing when the player it names is not online. Center core thread only.
#include <string>

#include "db/zor_dbprocs.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

// The command is handed on once per online record, not once per world: with 300 players on one
// world, WorldExcScript is called 300 times, each time for a different player. A null or empty
// command ends here, before the walk over the records.
void SCenterPlayerMgr::GlobalExc(const char* command) {
    if (command == nullptr || command[0] == '\0') return;
    for (const auto& [id, player] : m_Players) player->WorldExcScript(command);
}

void SCenterPlayerMgr::PlayerExc(const char* name, const char* command) {
    if (SCPlayer* player = FindPlayerByName(name)) player->WorldExcScript(command);
}

void SCenterPlayerMgr::PlayerExcByUUID(const char* uuid, const char* command) {
    if (SCPlayer* player = FindPlayerByUUID(uuid)) player->WorldExcScript(command);
}

void SCenterPlayerMgr::UpdateIB(const char* name) {
    if (SCPlayer* player = FindPlayerByName(name)) player->ReqUpateIB();
}

// The role id for the database is read from the online record, so a player who is offline cannot
// be given a rename this way. Nothing is sent to the player's world here; the change goes to the
// database alone.
void SCenterPlayerMgr::ChgRename(const char* name) {
    // The wrapper records a call that cannot be queued as a failure of its procedure.
    if (const SCPlayer* player = FindPlayerByName(name))
        SDBSetRenameRole(player->GetAccount().roleId, nullptr, 0, -1);
}

// Only playerId has to be online. The partner is not looked up: its id travels as plain data to
// the world of playerId, so a partner who has left does not stop the notice.
void SCenterPlayerMgr::NotiTwinTask(uint32_t playerId, uint32_t partnerId, uint32_t task, int32_t reason) {
    if (SCPlayer* player = FindPlayer(playerId))
        player->CallPlayerWorld("TaskMgr:NotiTwin", playerId, partnerId, task, int(reason));
}

// The caller supplies the player id and the activity's own values; account, account id, role id
// and game id are taken from the center's record, so a script cannot mix up the identity of two
// players. Both the login manager and the player must be there, otherwise nothing is requested.
void SCenterPlayerMgr::AcptActivity(uint32_t playerId, uint32_t activity, const char* text, int32_t n) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    const SCPlayer* player = FindPlayer(playerId);
    if (login == nullptr || player == nullptr) return;
    const SAccountData& a = player->GetAccount();
    login->DrawPaymentActivity(a.account, a.accountId, a.roleId, activity, text, n, uint32_t(a.gameId),
                               playerId);
}

void SCenterPlayerMgr::ReqActivityLs(uint32_t playerId, uint32_t kind) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    const SCPlayer* player = FindPlayer(playerId);
    if (login == nullptr || player == nullptr) return;
    const SAccountData& a = player->GetAccount();
    login->GetPaymentActivityLs(a.account, a.accountId, a.roleId, kind, uint32_t(player->GetLevel()),
                                uint32_t(a.gameId), playerId);
}

void SCenterPlayerMgr::PaymentUseItem(uint32_t playerId, const char* item, int32_t n) {
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    SCPlayer* player = FindPlayer(playerId);
    if (login == nullptr || player == nullptr) return;
    const SAccountData& a = player->GetAccount();
    // The profession is read from the world's part of the shared block, while the level comes from
    // the record itself.
    const int32_t profession = player->GetShrData()->GetWorldShrIData(player_shrw_job);
    login->PaymentUseItem(a.account, a.accountId, a.roleId, profession, uint32_t(player->GetLevel()), item, n,
                          uint32_t(a.gameId), playerId);
}

// The asking player must be online and the name not null, otherwise no answer goes out. An unknown
// name is still answered, so the world can tell "offline" from silence.
void SCenterPlayerMgr::Rp(uint32_t playerId, const char* targetName) {
    SCPlayer* player = FindPlayer(playerId);
    if (player == nullptr || targetName == nullptr) return;
    SCPlayer* target = FindPlayerByName(targetName);
    if (target == nullptr) {
        // Both answers carry the same six arguments in the same order, because one script function
        // takes them. A target of level 45 and profession 3 gives (playerId, name, mood, 45, 3,
        // 1), an offline one (playerId, name, "", 0, 0, 0). Change the two calls together.
        player->CallPlayerWorld("PlayerSet:Rp", playerId, targetName, "", 0, 0, 0u);
        return;
    }
    player->CallPlayerWorld("PlayerSet:Rp", playerId, targetName, target->GetFriends().GetFeel(),
                            int(target->GetLevel()), int(target->GetShrData()->GetWorldShrIData(player_shrw_job)),
                            1u);
}

void SCenterPlayerMgr::DumpSys() const {
    if (const SCenterLoginMgr* login = SGetCenterLoginMgr()) login->DumpSys();
}

void SCenterPlayerMgr::TestCharge(const char* account, int32_t gameId, int32_t amount) {
    // The account text is checked before the lookup. The game id is part of the key, so the same
    // account under another game id is not matched.
    SCPlayer* player = account != nullptr ? FindPlayerByAccGame(account, uint32_t(gameId)) : nullptr;
    if (player == nullptr) return;
    const std::string line = "TestCharge Role:" + std::to_string(player->GetAccount().roleId) +
                             " Amount:" + std::to_string(amount) + "\n";
    // The line is written before the script call, so the log holds the test even when the world
    // does not receive the command.
    SSysDbgLog(line.c_str(), kSysLogPayment, kSysLevelImportant, kSysLogNoDb);
    player->WorldExcScript("Me:OnIBRecharge()");
}
