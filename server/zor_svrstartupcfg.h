// The start-up configuration "./svrstartup.ini": SServerStartupCfgCreator declares every
// section and key in a fixed order (consumers read them by the indices below), and
// SSvrStartupCfg adds the server-name and gate-name maps. Loaded once at start-up from the
// file or from the supervisor's text, then read-only for every thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "config/zor_iniconfig.h"

// Section indices.
enum SStartupSec : int {
    kSecBasesetting = 0,
    kSecNet = 1,
    kSecDb = 2,
    kSecPayment = 3,
    kSecLaunguage = 4,
    kSecLogDb = 5,
    kSecCross = 6,
    kSecGNode0 = 7,      // GNode n is section 7 + n
    kSecSvrInfo0 = 135,  // SvrInfo n is section 135 + n
    kSecScriptDebug = 1135,
    kStartupSecNum = 1136,
};
constexpr int kStartupGNodeNum = 128;
constexpr int kStartupSvrInfoNum = 1000;

// Key indices, per section.
enum SStartupBaseKey : int {
    kBaseSvrType,
    kBaseSvrId,
    kBaseWorldNum,
    kBaseNoEnter,
    kBaseCrashStartup,
    kBaseName
};
// BindIp: the listener's local address; empty for every local address. IdleOnline and
// IdleSilent: the seconds online and silent after which an idle player is kicked (0 or
// missing: 150 and 30, the client protocol's); a test setting that scales the idle kick.
enum SStartupNetKey : int {
    kNetMaxCon,
    kNetPort,
    kNetThreadNum,
    kNetSendBuff,
    kNetRecvBuff,
    kNetMaxQueue,
    kNetBindIp,
    kNetIdleOnline,
    kNetIdleSilent
};
// Db and LogDb.
enum SStartupDbKey : int { kDbHostName, kDbUser, kDbPwd, kDbDBName, kDbPort, kDbConNum };
enum SStartupPaymentKey : int {
    kPayOn,
    kPayHostName,
    kPayPort,
    kPayRechargeHost,
    kPayRechargePort,
    kPayGatewayAcc,
    kPayGatewayPwd,
    kPayGateId,
    kPayGameId,
    kPayJoinKey,
    kPayJoinOver,
};
enum SStartupLaunguageKey : int { kLangCharacterSet };
enum SStartupCrossKey : int {
    kCrossWarSvrId,
    kCrossWarSvrIp,
    kCrossWarGatePort,
    kCrossWarClientPort,
    kCrossWarHostGameSvrCnt
};
enum SStartupGNodeKey : int {
    kNodeSvrId,
    kNodeSvrIp,
    kNodeClientPort,
    kNodeName,
    kNodeDBHost,
    kNodeDBUser,
    kNodeDBPwd,
    kNodeDBName,
    kNodeLOGDBHost,
    kNodeLOGDBUser,
    kNodeLOGDBPwd,
    kNodeLOGDBName,
};
enum SStartupSvrInfoKey : int { kInfoGateId, kInfoName };
// The remote script debugger: On 1 starts it and registers every core's script environment;
// BindIp empty listens on 127.0.0.1; Account and Pwd are the one login it accepts.
enum SStartupScriptDebugKey : int { kDbgOn, kDbgBindIp, kDbgPort, kDbgAccount, kDbgPwd };

class SSvrStartupCfg : public SIniConfigHelper {
public:
    using SIniConfigHelper::SIniConfigHelper;

    // The ini table, then the two maps.
    bool Reload(const ILogicCfg* previous) override;
    bool ReloadMem(const char* text, const ILogicCfg* previous) override;

    // On a game server this server's own id gives its own name; else the hosted game
    // server's name; "" for an unknown id.
    const char* Id2Name(uint32_t serverId) const;
    const char* GateId2Name(uint32_t gateId) const;

private:
    void BuildMaps();

    std::map<uint32_t, std::string> m_SvrNames;
    std::map<uint32_t, std::string> m_GateNames;
};

class SServerStartupCfgCreator : public SIniConfigCreator {
public:
    explicit SServerStartupCfgCreator(const char* path = "./svrstartup.ini");

    ILogicCfg* Create() override { return new SSvrStartupCfg(GetPath().c_str(), &GetDecleration()); }
};

// The process-wide creator of the start-up configuration.
extern SServerStartupCfgCreator g_SvrStartupCfgCreator;
