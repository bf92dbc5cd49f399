#include "server/zor_globalservices.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <lua.hpp>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "db/zor_procstat.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_md5.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercore.h"
#include "server/zor_centershrdata.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_logingate.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"

namespace {

constexpr uint32_t kGlobalGMSlot = 5126;
constexpr uint32_t kPeriods[SGlobalServices::kTimers] = {15000, 60000, 60000, 20000, 1000, 5000, 30000};
constexpr uint32_t kTextLimit = 4095;  // the war server's node list stays below this
// A bridge name with its "_WR" and "_RD" stays within a segment name's 255 characters.
constexpr size_t kBridgeNameMax = 240, kBridgeNameTail = 200;

// The login gate of the center's modules, once the center has made them.
ILoginGate* LoginGate() {
    SCenterModuleMgr* modules = SGetCenterModuleMgr();
    return modules != nullptr ? &modules->GetLoginGate() : nullptr;
}

// The supervisor's commands that a chunk reaches before the center's script exists: there
// SGetGlobalService() gives a table of them, so that the chunks the center runs for them
// (`SGetGlobalService():StopGame()`) work the same way while the server waits for its
// configuration.
int StartupStopGame(lua_State*) {
    SGetGlobalService()->StopGame();
    return 0;
}

int StartupGetPid(lua_State*) {
    SGetGlobalService()->GetPid();
    return 0;
}

int StartupService(lua_State* state) {
    lua_newtable(state);
    lua_pushcfunction(state, StartupStopGame);
    lua_setfield(state, -2, "StopGame");
    lua_pushcfunction(state, StartupGetPid);
    lua_setfield(state, -2, "GetPid");
    return 1;
}

constexpr luaL_Reg kStartupCommands[] = {{"SGetGlobalService", StartupService}, {nullptr, nullptr}};

}  // namespace

SGlobalServices::SGlobalServices() : m_Resp(kWriterSize), m_Notify(kWriterSize), m_Print(0) {}

std::string SGlobalServices::BridgeName(const char* dir) {
    char path[PATH_MAX];
    if (dir == nullptr || realpath(dir, path) == nullptr) return "";
    std::string name = path;
    if (name.size() <= kBridgeNameMax) return name;
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()), digest,
                 sizeof digest);
    return std::string(digest) + "..." + name.substr(name.size() - kBridgeNameTail);
}

bool SGlobalServices::Init() {
    m_Linked = false;
    m_CurRequest = -1;
    m_StatOn = false;
    m_StopRequested = false;
    m_StopOnline = 0;
    m_CfgText.clear();
    m_Print.used = 0;
    m_Stream.Close();
    if (InitBridgeService()) return true;
    if (pid_t holder = SIPCStream::HeldBy(m_BridgeName.c_str())) {
        const std::string text = "Bridge " + m_BridgeName + " is held by another server (process " +
                                 std::to_string(holder) + "): one server per bridge";
        SWriteStartupFailure(text.c_str());
        return false;
    }
    SWriteStartupLogFile("Bridge failed");
    return true;
}

bool SGlobalServices::InitBridgeService() {
    char cwd[PATH_MAX];
    m_BridgeName = getcwd(cwd, sizeof cwd) != nullptr ? BridgeName(cwd) : "";
    if (m_BridgeName.empty() || !m_Stream.Open(m_BridgeName.c_str())) return false;
    m_Linked = true;
    for (uint32_t& t : m_Timers) t = 0;
    char pid[16];
    snprintf(pid, sizeof pid, "%u", static_cast<unsigned>(getpid()));
    Notify(kEvtLinked, 1, pid, "", "");
    return true;
}

bool SGlobalServices::StartupLoop() {
    if (!m_Linked) return false;
    Receive();
    return true;
}

bool SGlobalServices::ServiceLoop() {
    if (m_Linked) {
        Receive();
        Reports();
    }
    return !m_StopRequested;
}

void SGlobalServices::Receive() {
    for (;;) {
        uint32_t len = 0;
        uint8_t* packet = m_Stream.RecvPak(len);
        if (packet == nullptr) packet = m_Stream.RecvPak(len);  // the first call may take only a header
        if (packet == nullptr || len == 0) return;
        Dispatch(packet, len);
    }
}

void SGlobalServices::Dispatch(const uint8_t* packet, uint32_t len) {
    if (len < kBridgeBody) return;
    switch (SByteReader(packet, len).At<uint16_t>(kBridgeHead)) {
        case kBridgeRunChunk:
            RunChunk(packet, len);
            break;
        case kBridgeStartupCfg:
            TakeStartupCfg(packet, len);
            break;
        default:
            break;
    }
}

void SGlobalServices::RunChunk(const uint8_t* packet, uint32_t len) {
    if (len < kBridgeInPacket) return;
    IScriptEnv* env = g_CenterCore != nullptr ? g_CenterCore->GetScriptEnv() : nullptr;
    if (env != nullptr) {
        ReleaseStartupEnv();
    } else {
        env = StartupEnv();
        if (env == nullptr) return;
    }
    char text[kBridgeInText];
    SByteReader in(packet, len);
    in.Skip(kBridgeBody).Text(text, kBridgeInText);
    m_CurRequest = in.I32();
    if (!env->DoString(text)) Reply(1);
    m_CurRequest = -1;
}

void SGlobalServices::TakeStartupCfg(const uint8_t* packet, uint32_t len) {
    if (g_SvrStartupCfg != nullptr) return;
    SByteReader in(packet, len);
    in.Skip(kBridgeBody);
    m_CfgText.append(in.TextView(std::min<size_t>(in.Left(), kBridgeInText)));
    bool more = len >= kBridgeInPacket && in.U32() != 0;
    if (more) return;
    auto* cfg = static_cast<SSvrStartupCfg*>(g_SvrStartupCfgCreator.Create());
    if (cfg != nullptr && cfg->ReloadMem(m_CfgText.c_str(), nullptr)) {
        g_SvrStartupCfg = cfg;
        m_CfgText.clear();
        return;
    }
    SWriteStartupLogFile("Svr Startup cfg failed.");
    if (cfg != nullptr) cfg->Release();
}

int32_t SGlobalServices::OnlineCount() const {
    // The players of the center player list, who are in the worlds.
    const ILoginGate* gate = LoginGate();
    return gate != nullptr ? int32_t(gate->GetPlayersInWorlds()) : 0;
}

void SGlobalServices::Reports() {
    uint32_t now = SGetMilliSecondes();
    char t1[128], t2[64], t3[64];
    for (int i = 0; i < kTimers; ++i) {
        if (now - m_Timers[i] <= kPeriods[i]) continue;
        m_Timers[i] = now;
        switch (i) {
            case 0:
                SendPlayerCnt();
                break;
            case 1:
                if (IServer* net = LoginGate() != nullptr ? LoginGate()->GetServer() : nullptr) {
                    uint32_t sends = 0, recvs = 0, errors = 0;
                    uint64_t sent = 0, received = 0;
                    net->GetStatInfo(sends, recvs, sent, received, errors);
                    snprintf(t1, sizeof t1, "%u %u %llu %llu %u", sends, recvs,
                             static_cast<unsigned long long>(sent), static_cast<unsigned long long>(received),
                             errors);
                    Notify(kEvtNetStat, 0, t1, "", "");
                }
                break;
            case 2:
                if (g_DBService != nullptr) {
                    uint32_t a = 0, b = 0, c = 0;
                    g_DBService->GetStatInfo(a, b, c);
                    snprintf(t1, sizeof t1, "%u %u %u", a, b, c);
                    Notify(kEvtDBStat, 0, t1, "", "");
                }
                break;
            case 3:
                ReportPayment();
                break;
            case 4:
                if (m_StatOn) {
                    std::string text = ProcList(" DBOp:", false, true);
                    if (g_CenterCore != nullptr)
                        g_CenterCore->GetLoger().SysDbgLog(text.c_str(), kSysLogServer, kSysLevelInfo,
                                                           kSysLogToDb);
                }
                break;
            case 5:
                if (m_StopRequested) {
                    snprintf(t2, sizeof t2, "%d", m_StopOnline);
                    snprintf(t3, sizeof t3, "%d", m_StopOnline - OnlineCount());
                    Notify(kEvtStopping, 1, t2, t3, "");
                }
                break;
            case 6:
                if (const SGCrossSvr* link = SGetCrossSvr()) {
                    Notify(link->IsWarServer() ? kEvtChildSvrs : kEvtParentSvr, 0,
                           CrossLinkText(*link).c_str(), "", "");
                }
                break;
        }
    }
}

void SGlobalServices::SendPlayerCnt() {
    ILoginGate* gate = LoginGate();
    uint32_t inWorlds = 0, byGame = 0;
    if (gate != nullptr) gate->GetPlayerListCounts(inWorlds, byGame);
    char t1[16], t2[16], t3[32];
    snprintf(t1, sizeof t1, "%d", OnlineCount());
    snprintf(t2, sizeof t2, "%d", gate != nullptr ? int32_t(gate->GetQueueCnt()) : 0);
    snprintf(t3, sizeof t3, "%d %d", int32_t(inWorlds), int32_t(byGame));
    Notify(kEvtOnline, 0, t1, t2, t3);
}

void SGlobalServices::ReportPayment() {
    ILoginGate* gate = LoginGate();
    uint32_t v[kPaymentStatCount] = {};
    if (gate == nullptr || !gate->GetPaymentStat(v)) return;
    char t1[160], t2[16];
    snprintf(t1, sizeof t1, "%u %d %u %u %u %u %d %u %u %u", v[0], int32_t(v[1]), v[2], v[3], v[4], v[5],
             int32_t(v[6]), v[7], v[8], v[9]);
    snprintf(t2, sizeof t2, "%d", int32_t(v[1]));
    Notify(kEvtPayment, 0, t1, t2, "");
}

std::string SGlobalServices::CrossLinkText(const SGCrossSvr& link) {
    if (!link.IsWarServer()) return link.IsParentConnected() ? "1" : "0";
    std::string text;
    for (int32_t n = 0; n < link.GetChildCnt(); ++n) {
        const int32_t id = link.GetChildSvrId(n);
        if (id <= 0) continue;
        char item[32];
        const int w = snprintf(item, sizeof item, "%u-%d ", static_cast<unsigned>(id),
                               link.IsChildConnected(static_cast<uint32_t>(n)) ? 1 : 0);
        if (text.size() + static_cast<size_t>(w) >= kTextLimit) break;
        text.append(item, static_cast<size_t>(w));
    }
    return text;
}

std::string SGlobalServices::ProcList(const char* title, bool failures, bool take) {
    std::string text(title);
    text.push_back('\n');
    SProcStatistic* stat = SGetProcStatistic();
    for (int id = 0; id < kDBProcCount; ++id) {
        uint32_t n = failures ? stat->GetFailures(id) : take ? stat->TakeCalls(id) : stat->GetCalls(id);
        if (n == 0) continue;
        char line[128];
        snprintf(line, sizeof line, "%s %u\n", g_ProcType[id] != nullptr ? g_ProcType[id] : "", n);
        text.append(line);
    }
    return text;
}

void SGlobalServices::Notify(int32_t event, int32_t level, const char* text1, const char* text2,
                             const char* text3) {
    if (!m_Linked) return;
    std::lock_guard<std::mutex> hold(m_SendLock);
    if (m_Notify.GenNotifyMsg(event, level, text1, text2, text3)) {
        SendPieces(m_Notify.GetBuffer(), m_Notify.GetUsed(), 0);
    }
}

void SGlobalServices::SendReply() {
    if (!m_Linked) return;
    std::lock_guard<std::mutex> hold(m_SendLock);
    SendPieces(m_Resp.GetBuffer(), m_Resp.GetUsed(), m_CurRequest);
}

void SGlobalServices::SendPieces(const char* data, uint32_t used, int32_t id) {
    uint8_t packet[kBridgeOutPacket];
    for (uint32_t done = 0; done < used;) {
        uint32_t piece = std::min(used - done, kBridgeOutPayload);
        bool last = done + piece == used;
        SByteWriter out(packet, sizeof packet);
        out.Zero(kBridgeHead)
            .U16(kBridgeResult)
            .U32(piece)
            .Bytes(data + done, piece)
            .Zero(kBridgeOutPayload - piece);
        out.U32(last ? 0 : kBridgeMoreFollows).I32(id);
        if (!m_Stream.SendPak(packet, sizeof packet)) return;  // the rest of the message is lost
        done += piece;
    }
}

void SGlobalServices::Reply(int32_t retCode) {
    if (m_Resp.BeginGenerate(0, retCode) && m_Resp.EndGenerate()) SendReply();
}

void SGlobalServices::ReplyOne(const char* text) {
    if (m_Resp.BeginGenerate(0, 0) && m_Resp.GenerateElem(text) && m_Resp.EndGenerate()) SendReply();
}

void SGlobalServices::SendSvrStartupReady() {
    Notify(kEvtStartupReady, 1, "", "", "");
}

void SGlobalServices::SendShutState() {
    Notify(kEvtShutState, 1, "", "", "");
}

IScriptEnv* SGlobalServices::StartupEnv() {
    if (m_StartupEnv != nullptr) return m_StartupEnv;
    m_StartupEnv = SCreateScriptEnv("Bridge", 0);
    if (m_StartupEnv != nullptr && !m_StartupEnv->Register("", kStartupCommands)) ReleaseStartupEnv();
    return m_StartupEnv;
}

void SGlobalServices::ReleaseStartupEnv() {
    if (m_StartupEnv != nullptr) m_StartupEnv->Release();
    m_StartupEnv = nullptr;
}

void SGlobalServices::Unit() {
    OutputDBFailed();
    ReleaseStartupEnv();
}

void SGlobalServices::SendLog(int32_t event, const char* text, int32_t level) {
    Notify(kEvtLogBase + event, level, text, "", "");
}

void SGlobalServices::SendCommon(int32_t, const char* text1, const char* text2, const char* text3,
                                 int32_t level) {
    Notify(kEvtCommon, level, text1, text2, text3);
}

bool SGlobalServices::IsAccountValid(const char* account, const char* password) {
    if (account == nullptr || password == nullptr || *account == '\0' || *password == '\0') return false;
    if (m_DbgAccount.empty()) return false;
    return m_DbgAccount == account && m_DbgPassword == password;
}

void SGlobalServices::SetDebuggerAccount(const char* account, const char* password) {
    m_DbgAccount = account != nullptr ? account : "";
    m_DbgPassword = password != nullptr ? password : "";
}

void SGlobalServices::CommonOP(const char* text) {
    m_Print.used = 0;
    IScriptEnv* env = g_CenterCore != nullptr ? g_CenterCore->GetScriptEnv() : nullptr;
    if (env != nullptr && text != nullptr) env->DoString(text);
    std::string captured(m_Print.buffer, m_Print.used);
    ReplyOne(captured.c_str());
}

void SGlobalServices::AppendPrint(const char* text) {
    if (text == nullptr || *text == '\0') return;
    size_t len = strlen(text);
    if (m_Print.used + len + 1 > sizeof m_Print.buffer) return;  // what does not fit is lost
    m_Print.ToDevice(text, static_cast<uint32_t>(len));
    m_Print.ToDevice("\n", 1);
}

void SGlobalServices::GetPid() {
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(getpid()));
    ReplyOne(text);
}

void SGlobalServices::GetStartedTime() {
    if (!m_Linked) return;
    char text[32];
    snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<int64_t>(time(nullptr)) - g_SvrStartTime));
    ReplyOne(text);
}

void SGlobalServices::GetSvrState() {
    if (!m_Linked) return;
    ReplyOne("1");
}

void SGlobalServices::GetVersion() {
    if (!m_Linked) return;
    if (m_Resp.BeginGenerate(0, 0) && m_Resp.GenerateElem(g_Version.major) &&
        m_Resp.GenerateElem(g_Version.minor) && m_Resp.GenerateElem(g_Version.revision) &&
        m_Resp.GenerateElem(g_Version.build) && m_Resp.EndGenerate()) {
        SendReply();
    }
}

void SGlobalServices::StopGame() {
    m_StopRequested = true;
    m_StopOnline = OnlineCount();
    Reply(0);
    char t1[16], t2[16];
    snprintf(t1, sizeof t1, "%d", m_StopOnline);
    snprintf(t2, sizeof t2, "%d", m_StopOnline - OnlineCount());
    Notify(kEvtStopping, 1, t1, t2, "");
}

void SGlobalServices::EnableGlobalGM(int32_t flag) {
    g_CShrData.ChgComData(kGlobalGMSlot, flag);
    Reply(0);
}

void SGlobalServices::EnableDBStat(int32_t flag) {
    m_StatOn = flag != 0;
}

void SGlobalServices::OutputDBFailed() {
    SendLog(1, ProcList("DBFailedOp:", true, false).c_str(), 1);
}

SGlobalServices* SGetGlobalService() {
    static SGlobalServices services;
    return &services;
}
