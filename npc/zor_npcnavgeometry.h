// SNavMotionGeometry: the motion controller's movement checks answered by a map's navigation
// mesh directly: ground moves and steps walk the mesh's bricks, sky moves fly to the first
// face they meet. It does not own the navigation object. Used on the thread of the world
// core that owns the navigation object only.
#pragma once

#include "npc/zor_npcmotionctrl.h"

class INavigation;

class SNavMotionGeometry final : public IMotionGeometry {
public:
    // mask: the brick flags that block; checkFlags: what the mesh queries test.
    explicit SNavMotionGeometry(INavigation* nav, uint32_t mask = 1, uint32_t checkFlags = 1)
        : m_Nav(nav), m_Mask(mask), m_CheckFlags(checkFlags) {}

    bool ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy, SLogicVectorBase& out,
                      uint32_t& extra, SLogicVectorBase* normal) override;
    bool StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target, int32_t distance,
                 SLogicVectorBase& out) override;
    // The flags: 1 stopped along x, 2 along y, 4 by the ground (a face met moving down).
    bool ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move, SLogicVectorBase& out,
                     uint32_t& flags, uint32_t& extra, SLogicVectorBase* normal) override;

private:
    INavigation* m_Nav;
    uint32_t m_Mask;
    uint32_t m_CheckFlags;
};
