#include "server/zor_svrstartupcfg.h"

#include <cstdio>

SServerStartupCfgCreator g_SvrStartupCfgCreator;

namespace {

// Width of a text field less its terminator.
constexpr int kText = 63;
constexpr int kJoinKeyText = 127;

struct SKeyDec {
    const char* name;
    int len;  // 0: an int key; else a text of at most len characters
};

void Declare(SIniConfigCreator& c, const char* section, std::initializer_list<SKeyDec> keys) {
    c.BeginDecSection(section);
    for (const SKeyDec& k : keys) {
        if (k.len == 0) {
            c.DecKeyInt(k.name);
        } else {
            c.DecKeyStr(k.name, k.len);
        }
    }
    c.EndDecSection();
}

void DeclareDb(SIniConfigCreator& c, const char* section) {
    Declare(c, section,
            {{"HostName", kText},
             {"User", kText},
             {"Pwd", kText},
             {"DBName", kText},
             {"Port", 0},
             {"ConNum", 0}});
}

}  // namespace

SServerStartupCfgCreator::SServerStartupCfgCreator(const char* path) : SIniConfigCreator(path) {
    Declare(*this, "Basesetting",
            {{"SvrType", 0},
             {"SvrId", 0},
             {"WorldNum", 0},
             {"NoEnter", 0},
             {"CrashStartup", 0},
             {"Name", kText}});
    Declare(*this, "Net",
            {{"MaxCon", 0},
             {"Port", 0},
             {"ThreadNum", 0},
             {"SendBuff", 0},
             {"RecvBuff", 0},
             {"MaxQueue", 0},
             {"BindIp", kText},
             {"IdleOnline", 0},
             {"IdleSilent", 0}});
    DeclareDb(*this, "Db");
    Declare(*this, "Payment",
            {{"On", 0},
             {"HostName", kText},
             {"Port", 0},
             {"RechargeHost", kText},
             {"RechargePort", 0},
             {"GatewayAcc", kText},
             {"GatewayPwd", kText},
             {"GateId", 0},
             {"GameId", 0},
             {"JoinKey", kJoinKeyText},
             {"JoinOver", 0}});
    Declare(*this, "Launguage", {{"CharacterSet", kText}});
    DeclareDb(*this, "LogDb");
    Declare(*this, "Cross",
            {{"WarSvrId", 0},
             {"WarSvrIp", kText},
             {"WarGatePort", 0},
             {"WarClientPort", 0},
             {"WarHostGameSvrCnt", 0}});
    char name[32];
    for (int n = 0; n < kStartupGNodeNum; ++n) {
        snprintf(name, sizeof(name), "GNode%d", n);
        Declare(*this, name,
                {{"SvrId", 0},
                 {"SvrIp", kText},
                 {"ClientPort", 0},
                 {"Name", kText},
                 {"DBHost", kText},
                 {"DBUser", kText},
                 {"DBPwd", kText},
                 {"DBName", kText},
                 {"LOGDBHost", kText},
                 {"LOGDBUser", kText},
                 {"LOGDBPwd", kText},
                 {"LOGDBName", kText}});
    }
    for (int n = 0; n < kStartupSvrInfoNum; ++n) {
        snprintf(name, sizeof(name), "SvrInfo%d", n);
        Declare(*this, name, {{"GateId", 0}, {"Name", kText}});
    }
    Declare(*this, "ScriptDebug",
            {{"On", 0}, {"BindIp", kText}, {"Port", 0}, {"Account", kText}, {"Pwd", kText}});
}

bool SSvrStartupCfg::Reload(const ILogicCfg* previous) {
    if (!SIniConfigHelper::Reload(previous)) return false;
    BuildMaps();
    return true;
}

bool SSvrStartupCfg::ReloadMem(const char* text, const ILogicCfg* previous) {
    if (!SIniConfigHelper::ReloadMem(text, previous)) return false;
    BuildMaps();
    return true;
}

void SSvrStartupCfg::BuildMaps() {
    m_SvrNames.clear();
    m_GateNames.clear();
    // Counts above the declared GNode sections are cut to them.
    int hosted = GetInt(kSecCross, kCrossWarHostGameSvrCnt);
    if (hosted > kStartupGNodeNum) hosted = kStartupGNodeNum;
    for (int n = 0; n < hosted; ++n) {
        const int id = GetInt(kSecGNode0 + n, kNodeSvrId);
        const char* name = GetStr(kSecGNode0 + n, kNodeName);
        if (id >= 1 && *name != '\0') m_SvrNames[uint32_t(id)] = name;
    }
    for (int n = 0; n < kStartupSvrInfoNum; ++n) {
        const int id = GetInt(kSecSvrInfo0 + n, kInfoGateId);
        const char* name = GetStr(kSecSvrInfo0 + n, kInfoName);
        if (id == 0 || *name == '\0') break;
        m_GateNames[uint32_t(id)] = name;
    }
}

const char* SSvrStartupCfg::Id2Name(uint32_t serverId) const {
    // The process-wide type, id and name are read from this table at start-up.
    const bool gameServer = GetInt(kSecBasesetting, kBaseSvrType) <= 0;
    if (gameServer && serverId == uint32_t(GetInt(kSecBasesetting, kBaseSvrId)))
        return GetStr(kSecBasesetting, kBaseName);
    auto it = m_SvrNames.find(serverId);
    return it != m_SvrNames.end() ? it->second.c_str() : "";
}

const char* SSvrStartupCfg::GateId2Name(uint32_t gateId) const {
    auto it = m_GateNames.find(gateId);
    return it != m_GateNames.end() ? it->second.c_str() : "";
}
