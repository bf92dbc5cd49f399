/*
 * Implements the operator commands and binds the script self-checks. SRegCenterOpCommands and
 * SRegWorldOpCommands hand their tables to Reg, which makes each entry a Lua global, while the
 * other public functions are plain C++. Console lines go through Say. A world's status takes a
 * second path: it is packed as a call of the center's script function "print" and sent as a
 * message.
 */
#include "assembly/zor_opcommand.h"

#include <cstdio>
#include <lua.hpp>

#include "login/zor_payment.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercore.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "server/zor_worldmodulemgr.h"

namespace {

constexpr size_t kStatusText = 1024;
constexpr int32_t kPrintCallBuffer = 2048;

// The text must not be null, since fputs does not accept it. The flush makes each line appear at
// once even when stdout is a pipe or file, which is normally buffered.
void Say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

#ifndef NDEBUG
int SLAPICommonCenterTestProc(lua_State*) {
    if (IPayment* payment = SGetCenterPayment())
        payment->RolePurchaseRank("cs1001", 519, "tst008", 10, 10, 0xFFFFFFFFu);
    return 0;
}
#endif

// An argument shows up as a nonzero top: a call with two arguments gives 2 and reports the
// failure. Returning 0 means that the script gets no results.
int SLAPICommonWorldTestProc(lua_State* L) {
    // The call's own frame holds its arguments: empty when it was called with none.
    if (lua_gettop(L) != 0) {
        STestOutputMsg("SGetScriptEnv( )->GetTopIdx( ) == 0");
        STestOutputMsg("Failed");
    }
    return 0;
}

// It changes nothing: the player set has no lookup by player id.
int SLAPIItemAdd(lua_State*) {
    return 0;
}

// Stops at the entry whose func is null, so each table must end with one. The raw set runs no
// metamethod of the globals table and pops both name and function, leaving the stack as it was.
void Reg(lua_State* L, const luaL_Reg* functions) {
    for (const luaL_Reg* f = functions; f->func != nullptr; ++f) {
        lua_pushstring(L, f->name);
        lua_pushcfunction(L, f->func);
        lua_rawset(L, LUA_GLOBALSINDEX);
    }
}

}  // namespace

void SRegCenterOpCommands(lua_State* L) {
    // With NDEBUG defined only the end entry remains, and Reg binds nothing.
    static const luaL_Reg kFunctions[] = {
#ifndef NDEBUG
        {"SCommonCenterTestProc", &SLAPICommonCenterTestProc},
#endif
        {nullptr, nullptr}};
    Reg(L, kFunctions);
}

void SRegWorldOpCommands(lua_State* L) {
    static const luaL_Reg kFunctions[] = {
        {"SCommonWorldTestProc", &SLAPICommonWorldTestProc}, {"SItemAdd", &SLAPIItemAdd}, {nullptr, nullptr}};
    Reg(L, kFunctions);
}

void SRemoteStopServer() {
    Say("Remote Stop Cmd Begin");
    // Without a center core nothing is requested, yet both lines are still printed.
    if (SCenterCore* center = SGetCenterCore()) center->RequestQuit();
    Say("Remote Stop Cmd End");
}

void SPrintWorldStatus() {
    Say("Print World Status Begin");
    SPlayerSet* players = SGetPlayerSet();
    char text[kStatusText];
    // The fixed text with two ten-digit numbers takes 52 characters, far below kStatusText.
    std::snprintf(text, sizeof text, "WorldID:%u\nPlayerNum:%u\nStringRes:\n\n", SGetCurWorldId(),
                  players != nullptr ? players->GetPlayerNum() : 0u);
    if (const SStringRes* res = SGetStringRes()) {
        for (int row = 0; row < res->GetRowNum(); ++row) {
            const char* cell = res->GetStr(row, 0);
            // A null cell becomes an empty line, so output lines still match row numbers.
            Say(cell != nullptr ? cell : "");
        }
    }
    uint8_t call[kPrintCallBuffer];
    int32_t header = SW2CRPCPackHeader("print", call, kPrintCallBuffer);
    // The argument is packed right behind the header in the same buffer, so the message length is
    // the sum of both. Nothing is sent unless the header size is positive and the text was packed.
    SScriptValPacker packer(call + header, kPrintCallBuffer - header);
    if (header > 0 && packer.PushVal(text))
        SSendMsgToCenter(call, static_cast<uint32_t>(header + packer.GetPackedSize()));
    Say("Print World Status End");
}

void STestOutputMsg(const char* text) {
    SSysDbgLog(text, kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
    Say(text);
}
