// Missiles that a map's scripts spread around a point and make vanish.
#include <algorithm>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "server/zor_logicrand.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"

namespace {

// A missile put on the ground is tested from this far above its point.
constexpr int32_t kGroundRaise = 100;
constexpr int32_t kCheckStaticAndDynamic = 3;
constexpr int32_t kModeWaiting = 10;
constexpr uint32_t kAttackKindOwn = 20;
constexpr uint32_t kAttackKindOther = 10;

// Draws a magnitude below or up to what SLogicRand gives for radius, then flips its sign half the
// time, so offsets fall on both sides of the centre.
int32_t Spread(int32_t radius) {
    const int32_t d = SLogicRand(radius);
    return SLogicRandPercent(50) ? -d : d;
}

}  // namespace

// Scatters up to count missiles around pos. x and y are drawn separately, so the spread is a
// square, not a disc. Bad input creates nothing, and a missile that can't be created is skipped
// while the rest go on.
void SMap::CreateMissleAround(const SLogicVectorBase& pos, uint32_t missleTemplate, int32_t count,
                              int32_t radius, SNpc* target, SNpc* launcher, int32_t zAdd) {
    SMissleSet* missles = SGetMissleSet();
    const SMissleAttrQueryer row(missleTemplate);
    if (missles == nullptr || !row.IsValid() || !IsValid() || count < 0 || radius < 0) return;
    count = std::min(count, SMissleSet::GetCapacity());
    for (int32_t i = 0; i < count; ++i) {
        SLogicVectorBase p = pos;
        p.x += Spread(radius);
        p.y += Spread(radius);
        // Without navigation the height query would write -1 as the ground, so such a map keeps
        // the height of pos.
        if (row.GetInt(missle_move_style) == 0 && m_Geometry.HasNavigation()) {
            p.z += kGroundRaise;
            int32_t ground = p.z;
            // Only the height is wanted here: the blocked result is dropped, so a missile may also
            // start at a blocked point.
            m_Geometry.CheckPosBarrier(p, &ground, nullptr, 0, nullptr, kCheckStaticAndDynamic, nullptr);
            p.z = ground;
        }
        p.z = zAdd + p.z + row.GetInt(missle_hight);
        // Packs i into bits 5 to 8, the template into bits 11 to 14 and a fresh seed from bit 16
        // up. With i = 17 and template 35 the low part is 1 << 5 | 3 << 11 = 6176; i repeats after
        // 16 missiles.
        const uint32_t flags =
            (uint32_t(i) & 15) << 5 | (missleTemplate & 15) << 11 | missles->GenMissleSeed() << 16;
        SMissle* missle = missles->GetMissle(missles->Create(missleTemplate, m_Index, p, flags));
        if (missle == nullptr) continue;
        missle->SetModeVal(kModeWaiting);
        missle->DoWait();
        // -1 marks a missile without launcher; the fade methods below test for it.
        missle->SetLauncher(launcher != nullptr ? launcher->GetIndex() : -1);
        if (target != nullptr) missle->SetTarget(target->GetIndex());
        missle->BroadcastAll();
    }
}

void SMap::CreateMissleArroundPos(uint32_t reviveId, uint32_t missleTemplate, int32_t count, int32_t radius,
                                  SNpc* target, SNpc* launcher) {
    SLogicVectorBase pos;
    if (GetRevivePos(int32_t(reviveId), pos))
        CreateMissleAround(pos, missleTemplate, count, radius, target, launcher, 0);
}

// Ends the map's missiles within range of pos that pass every filter. Template 0 matches all
// templates, and mode counts only when npc is given.
void SMap::FadeMissleAround(const SLogicVectorBase& pos, uint32_t missleTemplate, int32_t range, int32_t mode,
                            SNpc* npc) {
    SMissleSet* missles = SGetMissleSet();
    if (missles == nullptr || !IsValid() || range < 0) return;
    for (int32_t index : missles->GetMapMissles(m_Index)) {
        const SMissle* missle = missles->GetMissle(index);
        const int64_t dx = int64_t(missle->GetPos().x) - pos.x;
        const int64_t dy = int64_t(missle->GetPos().y) - pos.y;
        const int64_t dz = int64_t(missle->GetPos().z) - pos.z;
        // Squares are compared in 64 bits, since a range of 50000 already gives 2500000000. A
        // missile exactly at range is still ended.
        if (dx * dx + dy * dy + dz * dz > int64_t(range) * range) continue;
        if (missleTemplate != 0 && missle->GetTemplateId() != missleTemplate) continue;
        if (npc != nullptr) {
            const int32_t by = missle->GetLauncher();
            // The mode bits add up: each one set must pass. A missile without launcher passes bits
            // 2 and 4 unchecked.
            if ((mode & 1) != 0 && by != npc->GetIndex()) continue;
            if ((mode & 2) != 0 && by != -1 && !npc->IsAttackTarget(by, kAttackKindOwn)) continue;
            if ((mode & 4) != 0 && by != -1 && !npc->IsAttackTarget(by, kAttackKindOther)) continue;
        }
        missles->GetMissle(index)->ForceCollideDead();
    }
}

void SMap::FadeMissleAroundPos(uint32_t reviveId, uint32_t missleTemplate, int32_t range, int32_t mode,
                               SNpc* npc) {
    SLogicVectorBase pos;
    if (GetRevivePos(int32_t(reviveId), pos)) FadeMissleAround(pos, missleTemplate, range, mode, npc);
}

// A nonzero spareOwn keeps the missiles whose launcher is -1, such as those CreateMissleAround
// made without one.
void SMap::FadeAllMissle(uint32_t spareOwn) {
    SMissleSet* missles = SGetMissleSet();
    if (missles == nullptr) return;
    for (int32_t index : missles->GetMapMissles(m_Index)) {
        if (spareOwn != 0 && missles->GetMissle(index)->GetLauncher() == -1) continue;
        missles->GetMissle(index)->ForceCollideDead();
    }
}
