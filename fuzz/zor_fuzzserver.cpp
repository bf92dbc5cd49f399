#include "fuzz/zor_fuzzserver.h"

#include <cstdio>
#include <cstdlib>

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_centershrdata.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_playermsg.h"
#include "server/zor_serverinterface.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"

namespace fs = std::filesystem;

namespace zorfuzz {

void SetupFailed(const char* what) {
    std::fprintf(stderr, "fuzz set-up failed: %s\n", what);
    std::abort();
}

SFuzzServer& SFuzzServer::Get() {
    static SFuzzServer* server = new SFuzzServer;
    return *server;
}

SFuzzServer::SFuzzServer() : m_Dir(fs::path(ScratchDir()) / "server") {
    std::error_code ec;
    fs::create_directories(m_Dir, ec);
    for (const char* part : {"settings", "scripts"})
        fs::copy(fs::path(ZOR_SAMPLE_DIR) / part, m_Dir / part, fs::copy_options::recursive, ec);
    fs::copy(fs::path(ZOR_SAMPLE_NAV_DIR) / "map", m_Dir / "map", fs::copy_options::recursive, ec);
    if (ec) SetupFailed("the sample copy");
    SInSample in(m_Dir);
    UseLogicMath();
    g_WorldNum = 1;
    g_MaxPlayerCount = kMaxPlayers;
    g_Version.major = 1;
    if (SNavInit(kMaxPlayers) != 1) SetupFailed("the navigation tables");
    std::FILE* list = std::fopen("./paklist.txt", "w");
    if (list == nullptr) SetupFailed("the pak list");
    std::fclose(list);
    IPakfileMgr* paks = SCreatePakfileMgr();
    if (paks->Init("./paklist.txt", 0, nullptr) == 0) SetupFailed("the pak manager");
    SSetGlobalPakfileMgr(paks);
    if (SInitGlobalCfg() != 1) SetupFailed("the tables");
    // The global data step of start-up: the center's shared slots, then the pools.
    if (g_CShrData.Init() == 0 || !SCreateGlobalPools(kMaxPlayers)) SetupFailed("the global data");
    // The pools' slots are mapped memory the leak checker does not read: what the pooled
    // actors and zones still hold at exit is released with them, as shut-down does.
    std::atexit(SReleaseGlobalPools);
    SInitC2SProtocolSize();
    g_CoreDBConfig.service = &m_Db;
}

SInSample::SInSample(const fs::path& dir) : m_Left(fs::current_path()) {
    fs::current_path(dir);
}

SInSample::~SInSample() {
    fs::current_path(m_Left);
}

SFuzzWorldCore& SFuzzWorldCore::Get() {
    static SFuzzWorldCore* world = new SFuzzWorldCore;
    return *world;
}

SFuzzWorldCore::SFuzzWorldCore() {
    SFuzzServer::Get();
    SInSample in;
    m_Core.SetWorldId(1);
    auto on = On();
    if (!m_Core.Init()) SetupFailed("the world core");
}

SFuzzCenterCore& SFuzzCenterCore::Get() {
    static SFuzzCenterCore* center = new SFuzzCenterCore;
    return *center;
}

SFuzzCenterCore::SFuzzCenterCore() {
    SFuzzServer::Get();
    SInSample in;
    g_CenterCore = &m_Core;
    auto on = On();
    if (!m_Core.Init()) SetupFailed("the center core");
}

}  // namespace zorfuzz
