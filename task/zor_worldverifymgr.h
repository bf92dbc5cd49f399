// SWorldVerifyMgr: the world's verification module (center id 15, script global "VerifyMgr"). It keeps
// the latest 100 verification pictures the center sends once a minute, oldest first, in blocks of its
// own allocator; the players' challenges (SWPlayerVerify) draw from them. World core thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "runtime/zor_blockalloc.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "task/zor_quizverifyproto.h"

class SWorldVerifyMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldVerifyMgr;
    static constexpr uint32_t kMaxBmps = 100;
    static constexpr int32_t kBlockLimit = 120;

    ~SWorldVerifyMgr() override;
    // Publishes the module as "VerifyMgr" and creates the allocator; false without a script state.
    bool Init() override;
    void Unit() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // The i-th picture from the oldest; null when i is not below the count.
    const SVerifyBmpInfo* GetVerifyBmpInfo(uint32_t i) const;
    uint32_t GetBmpNum() const { return uint32_t(m_Bmps.size()); }

private:
    void ProcessC2WSyncBmpInfo(const uint8_t* data, uint32_t length);

    SMiniBlockAlloc m_Alloc;
    std::deque<SVerifyBmpInfo*> m_Bmps;
};

// The calling world core's module; null off the world threads.
SWorldVerifyMgr* SGetWorldVerifyMgr();
