// The start-up configuration "./svrstartup.ini": SServerStartupCfgCreator declares every
// section and key of zor_svrstartupcfg.cols in order (consumers read them by its indices), and
// SSvrStartupCfg adds the server-name and gate-name maps. Loaded once at start-up from the
// file or from the supervisor's text, then read-only for every thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "server/zor_svrstartupcfgcols.h"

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

using SServerStartupCfgCreator = SIniTableCreator<SSvrStartupCfg, &kSvrStartupSections>;

// The process-wide creator of the start-up configuration.
extern SServerStartupCfgCreator g_SvrStartupCfgCreator;
