// The process-wide state that start-up fills (SServerInterface): the server's identity and
// version, the start-up configuration, the player count, the number of world cores and the
// database service and client listener. Written on the main thread before the runners start
// and read-only for every thread while they run.
#pragma once

#include <cstdint>
#include <string>

class IDBService;
class IScriptRemoteDbgSvr;
class IServer;
class SSvrStartupCfg;

struct SVERSION {
    int32_t major = 0, minor = 0, revision = 0, build = 0;
};

extern SVERSION g_Version;
extern SSvrStartupCfg* g_SvrStartupCfg;  // owned reference; null until published
extern uint32_t g_SvrType;               // 0 game server, 1 war server
extern uint32_t g_SvrId;
extern std::string g_SvrName;
extern uint32_t g_CrossSvrEnabled;
extern int32_t g_MaxPlayerCount;
extern int32_t g_WorldNum;
extern int64_t g_SvrStartTime;  // Unix seconds
extern IDBService* g_DBService;
extern IServer* g_NetModule;
// The remote script debugger; the cores register their script environments while it runs.
extern IScriptRemoteDbgSvr* g_ScriptDbgSvr;

void SGetCurVersion(SVERSION& version);
SSvrStartupCfg* GetGlobalServerStartupCfg();
int32_t SGetMaxPlayerNum();
bool SIsCrossSvrEnabled();
