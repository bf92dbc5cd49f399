#include "player/zor_wplayerdbmgr.h"

namespace {

constexpr int32_t kPartNum = 22;

}  // namespace

void SWPlayerDBMgr::SetDirtyFlag(int32_t part, int32_t on) {
    if (part < 0 || part >= kPartNum) return;
    if (on != 0)
        m_Dirty |= 1u << part;
    else
        m_Dirty &= ~(1u << part);
}

bool SWPlayerDBMgr::IsDirty(int32_t part) const {
    return part >= 0 && part < kPartNum && (m_Dirty & (1u << part)) != 0;
}
