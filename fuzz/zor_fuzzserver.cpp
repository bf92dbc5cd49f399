/*
 * Builds the process-wide server state once, then a world core and a center core on top of it,
 * each on the first call of its Get. Both core constructors fetch the server first and then work
 * inside its sample directory until they return. The three singletons are allocated and never
 * deleted, so pointers to their members stay valid until exit. A set-up check that fails ends the
 * process through SetupFailed.
 */
#include "fuzz/zor_fuzzserver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "fuzz/zor_fuzzsupport.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_loginsettings.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_centercomm.h"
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

IProcResult* SFuzzResult::Build(const std::string& context, int32_t retCode, int32_t exeCode,
                                const SRows& rows) {
    // The buffer is sized before the table is laid over it: a slot of 8 bytes for each row and
    // column of the widest row, plus the text. Rows {"ab", "c"} and {"def"} give 2 columns and 6
    // text bytes, so 8 * 2 * 2 + 6 = 38 bytes beyond header and context.
    uint32_t columns = 0;
    size_t cells = 0;
    for (const auto& row : rows) {
        columns = std::max(columns, uint32_t(row.size()));
        for (const std::string& cell : row) cells += cell.size();
    }
    m_Buffer.assign(kDataTableHeader + context.size() + 8 * rows.size() * columns + cells, 0);
    if (!m_Table.Init(m_Buffer.data(), uint32_t(m_Buffer.size()))) SetupFailed("a result table");
    m_Table.Clear();
    m_Table.SetArg(reinterpret_cast<const unsigned char*>(context.data()), uint32_t(context.size()));
    m_Table.SetRetCode(retCode);
    m_Table.SetExeCode(exeCode);
    m_Table.SetRowColCount(uint32_t(rows.size()), columns);
    for (uint32_t r = 0; r < rows.size(); ++r) {
        for (uint32_t c = 0; c < rows[r].size(); ++c)
            m_Table.AppendData(r, c, rows[r][c].data(), uint32_t(rows[r][c].size()));
    }
    // The table lives in this object and works over m_Buffer, so the result holds only until the
    // next Build or the end of this SFuzzResult.
    return &m_Table;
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
    // The directory is passed explicitly because the default argument calls SFuzzServer::Get,
    // which would re-enter the static still being initialised here.
    SInSample in(m_Dir);
    UseLogicMath();
    g_WorldNum = 1;
    g_MaxPlayerCount = kMaxPlayers;
    g_Version.major = 1;
    if (SNavInit(kMaxPlayers) != 1) SetupFailed("the navigation tables");
    // Opening for writing leaves an empty list, so the pak manager starts from a file with no
    // entries.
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
    g_CoreDBConfig.service = &m_Db;
}

// The old directory is saved before the change, so nested scopes unwind in order. The working
// directory belongs to the whole process, not to one thread.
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
    // Needs a name: a temporary would end at the semicolon, before Init runs with this core as the
    // thread's own.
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
    SLoginSettings login;
    login.joinKey = kFuzzJoinKey;
    login.joinOver = kFuzzJoinOver;
    login.maxQueue = kFuzzLoginQueue;
    SSetLoginSettings(login);
    SGateSettings gate;
    gate.maxCon = gate.maxQueue = uint32_t(kFuzzLoginQueue);
    gate.sendBuff = gate.recvBuff = 65536;
    gate.threadNum = 1;
    gate.bindIp = "127.0.0.1";
    SSetGateSettings(gate);
    g_CenterCore = &m_Core;
    auto on = On();
    if (!m_Core.Init()) SetupFailed("the center core");
    // World ids start at 1, and the two reported here match the count m_Core is built with.
    for (uint32_t w = 1; w <= 2; ++w) m_Core.GetCommunication().NotifyWorldState(w, kWorldStateReady);
    if (!SGetCenterLoginMgr()->OpenGate()) SetupFailed("the login gate");
}

}  // namespace zorfuzz
