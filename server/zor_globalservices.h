// SGlobalServices: the server's end of the supervisor bridge, one process-wide object
// (SGetGlobalService). The link is the IPC stream named after the working directory's
// canonical path (BridgeName, which the supervisor uses too), so every server directory has
// a bridge of its own; while it is open the server is supervised: the supervisor delivers the start-up
// configuration and Lua chunks for the center (before the center's script exists a chunk reaches
// only the stop and the pid), the server sends notifications (state, logs,
// periodic statistics) and replies. It is also the debugger's account validator.
// Init, StartupLoop and Unit run on the main thread, ServiceLoop and the script methods on
// the center's thread; SendLog and SendCommon may be called from any thread (sends are
// serialised). The procedure counters (SLogProcedure, SLogDBFailed) are atomic.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "runtime/zor_ipcstream.h"
#include "runtime/zor_stream.h"
#include "script/zor_scriptremotedbg.h"
#include "server/zor_bridgeproto.h"
#include "server/zor_svrmsgserializer.h"

class IScriptEnv;
class SGCrossSvr;

// Notification event ids.
enum : int32_t {
    kEvtStartupReady = 1000,
    kEvtShutState = 1001,
    kEvtLinked = 1004,
    kEvtStopping = 1014,
    kEvtLogBase = 1100,
    kEvtCommon = 1300,
    kEvtOnline = 4000,
    kEvtNetStat = 4001,
    kEvtDBStat = 4002,
    kEvtPayment = 4003,
    kEvtChildSvrs = 5000,
    kEvtParentSvr = 5001,
};

class SGlobalServices : public IScriptRemoteDbgAccountValidator {
public:
    static constexpr uint32_t kWriterSize = 1048576;
    static constexpr int kTimers = 7;

    SGlobalServices();
    virtual ~SGlobalServices() = default;
    SGlobalServices(const SGlobalServices&) = delete;
    SGlobalServices& operator=(const SGlobalServices&) = delete;

    // Clears the state and opens the link; true also when there is no supervisor. False, with
    // the holder named in the start-up log, when another server has this directory's bridge.
    bool Init();
    // Opens the stream named after the working directory; false when there is none or it is
    // held by another server.
    bool InitBridgeService();
    // Drains and dispatches the supervisor's packets; false when not linked.
    bool StartupLoop();
    // Drains the packets, then runs the periodic reports; false once a stop was requested.
    bool ServiceLoop();
    void SendSvrStartupReady();
    // Tells the supervisor that every world has stopped and the center is shutting down.
    void SendShutState();
    void Unit();

    void SendLog(int32_t event, const char* text, int32_t level);
    void SendCommon(int32_t event, const char* text1, const char* text2, const char* text3, int32_t level);

    bool IsAccountValid(const char* account, const char* password) override;
    // The debugger login that IsAccountValid accepts; empty texts accept none.
    void SetDebuggerAccount(const char* account, const char* password);

    bool IsLinked() const { return m_Linked; }
    // The name of the working directory's bridge, set by InitBridgeService.
    const std::string& GetBridgeName() const { return m_BridgeName; }
    bool IsStopRequested() const { return m_StopRequested; }

    // The commands of the supervisor's chunks (script class SGlobalServices).
    void CommonOP(const char* text);
    void AppendPrint(const char* text);
    void GetPid();
    void GetStartedTime();
    void GetSvrState();
    void GetVersion();
    void StopGame();
    void EnableGlobalGM(int32_t flag);
    void EnableDBStat(int32_t flag);
    void OutputDBFailed();

    // The name of the stream for a server directory: its canonical path (symbolic links and
    // dots resolved), a path too long for a segment name shortened to its digest and its
    // end; "" when the directory does not exist. The supervisor derives it the same way.
    static std::string BridgeName(const char* dir);
    // The text of the link report (5000 on a war server, 5001 on a game server): "SvrId-0/1 "
    // for each hosted game server with a positive id, or the parent's 0/1.
    static std::string CrossLinkText(const SGCrossSvr& link);

private:
    void Receive();
    void Dispatch(const uint8_t* packet, uint32_t len);
    // Runs a chunk in the center's script, or before that exists (while the server waits for
    // its configuration) in the start-up environment, which knows only the stop and the pid.
    void RunChunk(const uint8_t* packet, uint32_t len);
    IScriptEnv* StartupEnv();
    void ReleaseStartupEnv();
    void TakeStartupCfg(const uint8_t* packet, uint32_t len);
    void Reports();
    // 4000: the online count, the queue length and the player list's two further counters.
    void SendPlayerCnt();
    // 4003: the payment client's statistics, when there is a payment client.
    void ReportPayment();
    void Notify(int32_t event, int32_t level, const char* text1, const char* text2, const char* text3);
    // The reply writer's document, in pieces, under the current request id.
    void SendReply();
    // An empty reply with retCode.
    void Reply(int32_t retCode);
    void ReplyOne(const char* text);
    void SendPieces(const char* data, uint32_t used, int32_t id);
    int32_t OnlineCount() const;
    // Builds "<title>" and a line for each procedure with a non-zero count; take resets calls.
    std::string ProcList(const char* title, bool failures, bool take);

    SIPCStream m_Stream;
    std::string m_BridgeName;
    bool m_Linked = false;
    SProRespSerializer m_Resp;
    SNotifyMsgSerializer m_Notify;
    std::mutex m_SendLock;  // one producer at a time on the stream and the writers
    int32_t m_CurRequest = -1;
    uint32_t m_Timers[kTimers] = {};
    bool m_StatOn = false;
    bool m_StopRequested = false;
    int32_t m_StopOnline = 0;
    std::string m_CfgText;
    IScriptEnv* m_StartupEnv = nullptr;  // made by the first chunk that comes before the center's script
    SMemOutput<1024> m_Print;
    std::string m_DbgAccount, m_DbgPassword;
};

SGlobalServices* SGetGlobalService();
