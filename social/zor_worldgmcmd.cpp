/*
 * Runs game-master commands, which are Lua texts, and offers the scripts the methods those
 * commands call through the global "GM". ExecuteGMCmd puts the target into GM.pPlayer, runs the
 * text and clears the field again. Methods that take a player pass it through Valid first and do
 * nothing for a null or invalid one, then hand the work to the player or one of its facets. The
 * others reach the mail module, the whole player set or the log.
 */
#include "social/zor_worldgmcmd.h"

#include <lua.h>

#include <cstdio>

#include "actor/zor_npc.h"
#include "player/zor_player.h"
#include "player/zor_playerexp.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_stream.h"
#include "script/zor_scriptconsts.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillseries.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldmailagentmgr.h"
#include "social/zor_wplayerchater.h"
#include "social/zor_wplayergmagent.h"
#include "task/zor_funcswitchcfg.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kReportSize = 32768;
constexpr int32_t kItemGainGM = 12;
constexpr int32_t kItemLogGM = 39;
constexpr int32_t kNoEnhance = -1;
constexpr uint8_t kKickGM = 7;
constexpr uint32_t kTaskVipLevel = 59;
constexpr int32_t kSkillStatusLearnt = 2;

constexpr int32_t kBanForGood = -1;
constexpr const char* kPlayerField = "pPlayer";

// GM.pPlayer = the value on top of the stack, in protected mode (the field is set through the
// module object's metatable).
int SetPlayerField(lua_State* L) {
    lua_setfield(L, 1, kPlayerField);
    return 0;
}

// The pushes must keep this order, function, GM, value, because lua_pcall takes the two topmost
// values as arguments. A failed call leaves one error message, which is popped, so the stack ends
// level either way. A null player stores nil.
void StorePlayer(lua_State* L, IScriptEnv& env, SPlayer* player) {
    lua_pushcfunction(L, SetPlayerField);
    lua_getfield(L, LUA_GLOBALSINDEX, "GM");
    if (player != nullptr) {
        env.PushVal(SSCRIPTOBJARG{player, "SPlayer"});
    } else {
        lua_pushnil(L);
    }
    if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
}

// Folds null and invalid into one null result, so callers need a single test.
SPlayer* Valid(SPlayer* player) {
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

SWorldGMCmd::~SWorldGMCmd() = default;

bool SWorldGMCmd::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The global is set before the script file runs, so the file can already use GM while it
    // loads. A file that fails to run also fails Init.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldGMCmd"}) || !env->SetGlobal("GM") ||
        !ReloadScripts()) {
        SSysDbgLog("SWorldGMCmd Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

// Runs the file again in the same script environment, so globals it does not set itself keep their
// values.
bool SWorldGMCmd::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->DoFile(kScriptPath);
}

void SWorldGMCmd::ExecuteGMCmd(int32_t playerIndex, const char* text) {
    IScriptEnv* env = SGetScriptEnv();
    if (text == nullptr || env == nullptr) return;
    lua_State* L = env->GetState();
    // The saved height lets the end of the method drop whatever the command left on the stack.
    const int top = lua_gettop(L);
    // With a bad index GM.pPlayer is nil but the text still runs, so commands that need no player
    // work too.
    StorePlayer(L, *env, Valid(g_Players.Get(playerIndex)));
    env->DoString(text);
    // Runs whether or not the text succeeded, so the scripts do not keep a pointer to a player who
    // may later be gone.
    StorePlayer(L, *env, nullptr);
    lua_settop(L, top);
}

void SWorldGMCmd::ExcGMCmdToAllPlayer(const char* text) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    // The text runs once for each player, including parts that do not use GM.pPlayer: with 200
    // players, a command that sends one mail to a fixed receiver sends 200. A negative index ends
    // the walk.
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) ExecuteGMCmd(i, text);
}

// The unnamed parameter is ignored but still holds its place, so callers must pass a value there
// for lifetime and dbSelector to land correctly. Without a mail module nothing is sent.
void SWorldGMCmd::SendMailToPlayer(const char* receiver, const char* title, const char* content, int32_t mailType,
                                   int32_t money, int32_t price, int32_t genre, int32_t detail, int32_t particular,
                                   int32_t level, int32_t count, uint32_t bound, int32_t /*spare*/,
                                   int32_t lifetime, int32_t dbSelector) {
    if (SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr())
        mail->SysSendMailPlus(receiver, title, content, mailType, money, price, genre, detail, particular, level,
                              count, int32_t(bound), lifetime, -1, nullptr, 0, -1, nullptr, dbSelector);
}

// Unlike SendMailToPlayer, this takes lastValue between the price and the item's genre, so the two
// argument lists cannot be swapped.
void SWorldGMCmd::SendMailToAllPlayer(const char* title, const char* content, int32_t mailType, int32_t money,
                                      int32_t price, int32_t lastValue, int32_t genre, int32_t detail,
                                      int32_t particular, int32_t level, int32_t count, uint32_t bound,
                                      int32_t colour, int32_t lifetime) {
    if (SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr())
        mail->SysSendMailToAll(title, content, mailType, money, price, lastValue, genre, detail, particular, level,
                               count, int32_t(bound), colour, lifetime);
}

void SWorldGMCmd::AddItemToPlayer(SPlayer* player, int32_t genre, int32_t detail, int32_t particular,
                                  int32_t level, int32_t count, uint32_t bound, uint32_t autoEquip,
                                  int32_t randomAttr, uint32_t lifetime) {
    if (Valid(player) == nullptr) return;
    // The gain and log codes mark the item as given by a game master, and kNoEnhance fills the
    // enhancement argument.
    player->SysAddItem(genre, detail, particular, level, count, kItemGainGM, kItemLogGM, 0, int32_t(bound), 0,
                       int32_t(autoEquip), randomAttr, kNoEnhance, int32_t(lifetime));
}

void SWorldGMCmd::AddMoneyToPlayer(SPlayer* player, int32_t amount) {
    if (Valid(player) != nullptr) player->GMEarn(amount);
}

void SWorldGMCmd::AddBindMoneyToPlayer(SPlayer* player, int32_t amount) {
    if (Valid(player) != nullptr) player->GMBindEarn(amount);
}

void SWorldGMCmd::AddBindIBToPlayer(SPlayer* player, int32_t amount) {
    if (Valid(player) != nullptr) player->GMGainBindIB(amount);
}

void SWorldGMCmd::AddExpToPlayer(SPlayer* player, int32_t amount) {
    if (Valid(player) != nullptr) player->GetExp().AddExp(amount, 1, 0, 1);
}

void SWorldGMCmd::AddStatusToPlayer(SPlayer* player, uint32_t status, int32_t param0, int32_t param1,
                                    int32_t persist, int32_t param2, uint32_t uparam0) {
    // A valid player can be without a body, so both are tested. The body is source and target of
    // the status at once.
    SNpc* body = Valid(player) != nullptr ? player->GetNpc() : nullptr;
    if (body != nullptr)
        body->AddStatusTo(body, status, uint32_t(param0), uint32_t(param1), persist, uint32_t(param2),
                          uparam0);
}

// The task value is written only after DoChgVipLv accepts the level, which keeps the two in step.
void SWorldGMCmd::ChgPlayerVipLevel(SPlayer* player, int32_t level) {
    if (Valid(player) != nullptr && player->DoChgVipLv(level))
        player->GetTask().ChgTaskVal(kTaskVipLevel, uint32_t(level));
}

void SWorldGMCmd::ChgPlayerNoChatTime(SPlayer* player, int32_t seconds) {
    if (Valid(player) == nullptr || seconds < kBanForGood) return;
    // The ban is stored as an end time, not a duration: 600 ends it ten minutes from now and 0
    // sets the end to the current second. -1 stores the largest 32-bit value instead, and anything
    // lower was turned away above.
    player->GetChater().SetChatBanEnd(seconds == kBanForGood ? 0xFFFFFFFFu : SSocialClock::Unix() + uint32_t(seconds));
}

void SWorldGMCmd::ChgPlayerStorePwd(SPlayer* player, const char* text) {
    if (Valid(player) != nullptr && text != nullptr) player->GetItemList().ResetPwdByGM(text);
}

void SWorldGMCmd::PlayerTrapTo(SPlayer* player, uint32_t mapTpl, int32_t point) {
    if (Valid(player) != nullptr) player->TrapTo(mapTpl, point, 0, 1, 0);
}

void SWorldGMCmd::KickPlayer(SPlayer* player) {
    if (Valid(player) != nullptr) player->Kick(kKickGM);
}

void SWorldGMCmd::ForceSaveAll(SPlayer* player) {
    if (Valid(player) != nullptr) player->GetDBMgr().SaveAll(0);
}

// Goes from the profession to its main series and from each series to its skill slots, calling the
// given function for every usable skill. Adding and removing share this walk, so both cover the
// same skills. If either table is missing, nothing is called.
template <class Each>
void SWorldGMCmd::WalkMainSeriesSkills(int32_t profession, Each each) {
    const SProfSkillMainSeriesRelationSet* profs = SGetProfSkillMainSeriesRelationSet();
    const SMainSeriesRelationSet* series = SGetMainSeriesRelationSet();
    if (profs == nullptr || series == nullptr) return;
    const int count = profs->GetMainSeriesIdNum(profession, 0);
    for (int k = 0; k < count; ++k) {
        const unsigned int id = unsigned(profs->GetMainSeriesId(profession, 0, k));
        const unsigned int subs = series->GetMainSubSkillCnt(id);
        for (unsigned int s = 0; s < subs; ++s) {
            const unsigned int skill = series->GetMainSeriesSubs(id, int(s));
            // Empty slots hold 0 and are skipped, as are ids above the limit: slots 101, 0, 102
            // lead to two calls if both ids are within kSkillIdMax.
            if (skill != 0 && skill <= unsigned(kSkillIdMax)) each(skill);
        }
    }
}

void SWorldGMCmd::AddAllMainSeriesSkill(SPlayer* player, int32_t profession) {
    SNpc* body = Valid(player) != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    WalkMainSeriesSkills(profession, [&](unsigned int skill) { body->GetSkillList().AddSkill(skill, kSkillStatusLearnt); });
}

// Removes what the walk finds for the profession, no matter how the player came by those skills.
void SWorldGMCmd::RmvAllMainSeriesSkill(SPlayer* player, int32_t profession) {
    SNpc* body = Valid(player) != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    WalkMainSeriesSkills(profession, [&](unsigned int skill) { body->GetSkillList().RemoveSkill(skill); });
}

void SWorldGMCmd::HaveNewReply(SPlayer* player) {
    if (Valid(player) != nullptr) player->GetGMAgent().HaveNewReply();
}

// Tells the valid players of this world about the switch; the global switch that the report below
// reads is not written here.
void SWorldGMCmd::FuncSwitchEnable(uint32_t id, uint32_t on) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        if (SPlayer* player = Valid(g_Players.Get(i))) player->GetFuncSwitch().NotifyFuncEnable(id, on);
    }
}

std::string SWorldGMCmd::FormatFuncSwitchEnable() {
    SMemOutput<kReportSize> out(0);
    out << "----Function Switch----\n";
    // Ids start at 1 and funcswitch_num itself is excluded. "Open " carries a trailing blank to
    // match the five letters of "Close", which keeps the columns aligned.
    for (uint32_t id = 1; id < uint32_t(Playerdef::funcswitch_num); ++id) {
        out << "FuncID:" << id << "\tFuncEnable:" << (SIsEnableGlobalFuncSwitch(id) != 0 ? "Open " : "Close")
            << "\tFuncDesc:" << SFuncSwitchQueryer(id).GetStr(kFuncSwitchDesc) << "\n";
    }
    // Copies exactly the used bytes, so the text needs no terminator and outlives the local
    // buffer.
    return std::string(out.buffer, out.used);
}

void SWorldGMCmd::OutputFuncSwitchEnable() {
    // The temporary string lives until the end of this statement, so its pointer stays valid for
    // the whole log call.
    SSysDbgLog(FormatFuncSwitchEnable().c_str(), kSysLogGM, kSysLevelInfo, kSysLogNoDb);
}

void SWorldGMCmd::ScriptMemUsedLog() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    char line[96];
    // Both values are cast to int to match %d. At 11 characters each at most, the line needs 62
    // bytes with its terminator, well within 96.
    std::snprintf(line, sizeof line, "IScriptEnv CurMemUsed = %d, CurWorldID = %d", int(env->GetCurMemUsed()),
                  int(SGetCurWorldId()));
    SSysDbgLog(line, kSysLogItem, kSysLevelInfo, kSysLogNoDb);
}
