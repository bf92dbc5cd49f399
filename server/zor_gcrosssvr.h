// SGCrossSvr: the center module that carries the cross-server link. On a war server (type 1)
// it listens for its game servers: a child identifies itself with its 4-byte server id,
// from the address of its GNode section, and gets that section's slot. On a game server
// (type 0) it keeps one connection to its war server when Cross.WarSvrIp is set, registers,
// and reconnects when the link is lost or silent. Both sides ping every 5 s and drop a peer
// silent for longer than the silence limit (30 s unless Cross.SilenceLimit says). It owns
// the listener or the client pool and their connections; what arrives is handed to an
// ICrossSvrHandler (the center's modules by default). Center core thread only; the network
// threads only fill the connections' rings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/zor_tcpclient.h"
#include "runtime/zor_tcpserver.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_logicmodule.h"
#include "server/zor_runnerloger.h"

class SSvrStartupCfg;

// One GNode section: a game server hosted by a war server.
struct SCrossNode {
    int32_t svrId = -1;
    std::string svrIp;
    int32_t clientPort = -1;
};

// What the link reads of the start-up configuration.
struct SCrossSvrSettings {
    int32_t svrType = 0;  // 1 war server, else game server
    int32_t svrId = 0;
    uint32_t gameId = 0;  // Payment.GameId
    int32_t warSvrId = -1;
    std::string warSvrIp;
    int32_t warGatePort = -1;
    int32_t warClientPort = -1;
    int32_t childCnt = -1;          // Cross.WarHostGameSvrCnt
    std::vector<SCrossNode> nodes;  // GNode0 .. GNode(childCnt - 1), at most 128
    std::string gateBindIp;         // the war listener's address (Net.BindIp); empty: every local address
    // A peer, or a connection that has not registered, silent longer than this is dropped
    // (Cross.SilenceLimit in seconds; 0 or missing: 30).
    uint32_t silenceMs = 30000;
};

// The link settings of a loaded start-up configuration (a negative server type reads as 0).
SCrossSvrSettings SReadCrossSvrSettings(const SSvrStartupCfg& cfg);

class SGCrossSvr : public ICenterLogicModule {
public:
    static constexpr uint32_t kCheckMs = 1000;
    static constexpr uint32_t kPingMs = 5000;
    static constexpr uint32_t kMaxPak = 32768;
    static constexpr uint32_t kMaxNodes = 128;
    static constexpr int32_t kReconnectTimeoutSlot = 6751;  // center shared data, ms; 0: never

    SGCrossSvr() = default;
    ~SGCrossSvr() override;
    SGCrossSvr(const SGCrossSvr&) = delete;
    SGCrossSvr& operator=(const SGCrossSvr&) = delete;

    // Gives this link its own settings, handler and logger (null: the center's handler and
    // the calling core's logger) in place of the process's start-up configuration. Before Init.
    void Configure(const SCrossSvrSettings& settings, ICrossSvrHandler* handler, ILogicLoger* loger);

    // Opens the war listener or the client pool; false (logged) when start-up must fail.
    bool Init() override;
    void Unit() override;

    // One center pass at the clock now (ms); Breathe() reads the clock.
    void Breathe();
    void Breathe(uint32_t now);

    bool SendMsgToParentSvr(const void* msg, uint32_t len);
    bool SendMsgToChildSvr(uint32_t childIndex, const void* msg, uint32_t len);
    bool IsParentConnected() const;
    bool IsChildConnected(uint32_t childIndex) const;
    IConnection* GetChildConnection(uint32_t childIndex) const;
    // The first slot whose GNode SvrId (not negative) is svrId; -1 when none.
    int32_t FindValidChildSvr(int32_t svrId) const;
    // -2 the war server, -1 this server, else the child slot; -3 when unknown.
    int32_t CrossFindChildSvrIdx(int32_t svrId) const;
    // The client address and port of server svrId; "" and 0 when unknown.
    const char* CrossFindClientGate(int32_t svrId, int32_t& port) const;

    bool OpenGate();
    void CloseGate() { m_GateOpen = false; }
    void OrderReconnectParentSvr(uint32_t async);
    // Abandons a pending attempt first.
    void GMOrderReconnectParentSvr(uint32_t async);
    void OutputConnectionParentSvrData();

    bool IsWarServer() const { return m_Settings.svrType == 1; }
    int32_t GetChildCnt() const { return m_ChildCnt; }
    // The GNode SvrId of a child slot; -1 outside the slots.
    int32_t GetChildSvrId(int32_t slot) const;
    size_t GetPendingCnt() const { return m_Pending.size(); }
    uint32_t GetConnectingSince() const { return m_ConnectingSince; }

private:
    struct SPrepareConData {
        IConnection* connection;
        uint32_t acceptTime;
    };
    struct SChildSlot {
        IConnection* connection = nullptr;
        uint32_t lastHeard = 0;
    };
    enum class LogKind { Link, Control, State };

    bool InitWar();
    bool InitGame();
    void ProcessChildSvrConnection();
    // Registers or refuses one pending connection; true when it leaves the pending list.
    bool ServePending(const SPrepareConData& pending);
    void ProcessChildSvrMsg();
    void ProcessParentConnection();
    void ProcessParentSvrMsg();
    void ChkSendPing();
    void RegChild(int32_t slot, IConnection* connection);
    void OnChildConnected(int32_t slot);
    void UnregChild(int32_t slot);
    void OnParentConnected();
    void OnParentDisconnect();
    void DispatchChildMsg(int32_t slot, const uint8_t* msg, uint32_t len);
    void DispatchParentMsg(const uint8_t* msg, uint32_t len);
    // One script call from the parent, or from the child in the slot, run by the handler.
    void ProcessParentRPC(const uint8_t* msg, uint32_t len);
    void ProcessChildRpc(int32_t slot, const uint8_t* msg, uint32_t len);
    void ShutdownParent();
    void Log(LogKind kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    ICrossSvrHandler& Handler();
    const SCrossNode* Node(int32_t slot) const;

    SCrossSvrSettings m_Settings;
    bool m_Configured = false;
    ICrossSvrHandler* m_Handler = nullptr;
    ILogicLoger* m_Loger = nullptr;
    SCenterCrossSvrHandler m_CenterHandler;
    uint32_t m_Now = 0;  // the clock of the running pass

    // War server.
    IServer* m_Server = nullptr;
    bool m_GateOpen = false;
    std::vector<SPrepareConData> m_Pending;
    std::vector<SChildSlot> m_Children;
    int32_t m_ChildCnt = 0;

    // Game server.
    IClient* m_Client = nullptr;
    IConnection* m_Parent = nullptr;
    uint32_t m_ParentLastHeard = 0;
    uint32_t m_ConnectingSince = 0;
    bool m_NeedParent = false;

    uint32_t m_LastPing = 0;
    uint32_t m_LastCnnChk = 0;
};

// The center core's module; null without a center core. Center thread.
SGCrossSvr* SGetCrossSvr();
// Through the cross-server link; false when it cannot send.
bool SSendMsgToChildSvr(uint32_t childIndex, const void* data, uint32_t length);
bool SSendMsgToParentSvr(const void* data, uint32_t length);
