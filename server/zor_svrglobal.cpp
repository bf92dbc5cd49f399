/*
 * Defines the storage of the process-wide server state and the plain accessors that read it
 * without a lock, so callers see whatever start-up last stored.
 */
#include "server/zor_svrglobal.h"

#include <ctime>

SVERSION g_Version;
SSvrStartupCfg* g_SvrStartupCfg = nullptr;
uint32_t g_SvrType = 0;
uint32_t g_SvrId = 0;
std::string g_SvrName;
uint32_t g_CrossSvrEnabled = 0;
int32_t g_MaxPlayerCount = 0;
int32_t g_WorldNum = 0;
// Read once, during static initialisation.
int64_t g_SvrStartTime = static_cast<int64_t>(time(nullptr));
IDBService* g_DBService = nullptr;
IServer* g_NetModule = nullptr;

void SGetCurVersion(SVERSION& version) {
    version = g_Version;
}

SSvrStartupCfg* GetGlobalServerStartupCfg() {
    return g_SvrStartupCfg;
}

int32_t SGetMaxPlayerNum() {
    return g_MaxPlayerCount;
}

bool SIsCrossSvrEnabled() {
    return g_CrossSvrEnabled != 0;
}
