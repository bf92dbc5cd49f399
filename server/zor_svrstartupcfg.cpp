/*
 * Loads the start-up table through the ini helper and derives two lookup maps from it. Both ways
 * of loading end in BuildMaps, which empties and refills the maps, and the name lookups then only
 * read. A name from a map points into it, so it must not be kept across a reload.
 */
#include "server/zor_svrstartupcfg.h"

#include <cstdio>

SServerStartupCfgCreator g_SvrStartupCfgCreator("./svrstartup.ini");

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
        // An entry without an id or a name is skipped and the scan goes on; a repeated id keeps
        // the last name.
        if (id >= 1 && *name != '\0') m_SvrNames[uint32_t(id)] = name;
    }
    for (int n = 0; n < kStartupSvrInfoNum; ++n) {
        const int id = GetInt(kSecSvrInfo0 + n, kInfoGateId);
        const char* name = GetStr(kSecSvrInfo0 + n, kInfoName);
        // The gate list ends at its first entry with no id or name.
        if (id == 0 || *name == '\0') break;
        m_GateNames[uint32_t(id)] = name;
    }
}

const char* SSvrStartupCfg::Id2Name(uint32_t serverId) const {
    // The process-wide type, id and name are read from this table at start-up.
    const bool gameServer = GetInt(kSecBasesetting, kBaseSvrType) <= 0;
    // The own id is tested first, so it wins over a hosted entry with the same id.
    if (gameServer && serverId == uint32_t(GetInt(kSecBasesetting, kBaseSvrId)))
        return GetStr(kSecBasesetting, kBaseName);
    auto it = m_SvrNames.find(serverId);
    return it != m_SvrNames.end() ? it->second.c_str() : "";
}

const char* SSvrStartupCfg::GateId2Name(uint32_t gateId) const {
    auto it = m_GateNames.find(gateId);
    return it != m_GateNames.end() ? it->second.c_str() : "";
}
