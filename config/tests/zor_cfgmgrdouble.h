// A configuration manager double for registration tests: every operation answers nothing,
// and a test derives from it to record what RegCfg is given.
#pragma once

#include "config/zor_logiccfg.h"

namespace cfgtest {

class SCfgMgrDouble : public ILogicCfgMgr {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    void UegCfg(const char*) override {}
    ILogicCfgReader* AquireCfgReader(const char*) override { return nullptr; }
    ILogicCfgWriter* AquireCfgWriter(const char*) override { return nullptr; }
    ILogicCfgUpdater* AquireCfgUpdater(unsigned int) override { return nullptr; }
    int LoadAll() override { return 0; }
    uint32_t CalcMemUsed() const override { return 0; }
    void UnloadAll() override {}
};

}  // namespace cfgtest
