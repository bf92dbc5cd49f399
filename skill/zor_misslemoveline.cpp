// SMissle's move lines (move kind 5): the steps of the template's common move record of the
// motion set, scaled and turned into the world by the missile's move line rotation, and the
// record's conditions that branch the line by the step's vertical direction or by whether the
// missile is in the air.
#include <algorithm>
#include <cstdlib>

#include "map/zor_map.h"
#include "npc/zor_npcmotionset.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_missle.h"
#include "skill/zor_missletemplate.h"

namespace {

// Below this size a step keeps the missile's heading and pitch.
constexpr int32_t kAutoDirMin = 16;

}  // namespace

// Null until both the motion set and the template set exist, and each user of the line checks for
// that.
const SMotionData* SMissle::MoveLine() const {
    const SNpcMotionSet* motions = GetNpcMotionSet();
    const SMissleTemplateSet* templates = SGetMissleTemplateSet();
    if (motions == nullptr || templates == nullptr) return nullptr;
    return motions->GetComMoveData(templates->GetMoveLineIdx(m_TemplateId));
}

int32_t SMissle::GetPosType() const {
    SMap* map = GetMap();
    if (map == nullptr) return kPosTypeNone;
    return map->GetGeometry().GetLogicPosType(m_Pos, nullptr, 0, nullptr, 0);
}

// Works out one step of the line and leaves it in d as a world offset; it does not move the
// missile. If there is no line, or no key for the frame, d keeps what the caller put in it. The
// step comes from the active condition's own motion if there is one, else from the key of the
// current frame.
void SMissle::TriggerMoveline(SLogicVectorBase& d) {
    const SMotionData* line = MoveLine();
    if (line == nullptr) return;
    SLogicVectorBase step{};
    if (m_Cond >= 0 && size_t(m_Cond) < line->ctrl.size()) {
        const int32_t* acc = line->ctrl[size_t(m_Cond)].loopAcc;
        int32_t* vel[3] = {&m_CondVel.x, &m_CondVel.y, &m_CondVel.z};
        int32_t* out[3] = {&step.x, &step.y, &step.z};
        // Moves by the average of the speed before and after the tick, then stores the new speed
        // for the next call. Speed 10 with acceleration 4 gives a step of (4 + 20) / 2 = 12 and
        // leaves 14.
        for (int a = 0; a < 3; ++a) {
            *out[a] = (acc[a] + 2 * *vel[a]) / 2;
            *vel[a] += acc[a];
        }
    } else {
        const int32_t last = line->frameCount - 1;
        int32_t frame = m_LineFrame;
        // From the last frame on, a looping line starts again at 0 and any other stays on its last
        // frame. With 10 frames that happens from frame 9.
        if (frame >= last) frame = Tpl(missle_com_moveline_loop) != 0 ? 0 : last;
        const std::vector<SMotionTransKeyFrame>& keys = line->trans;
        // Tries the key just past the current position first and searches the table only if that
        // one is out of range or has another frame.
        size_t found = size_t(m_LineFrame) + 1;
        if (m_LineFrame < 0 || found >= keys.size() || keys[found].frame != frame)
            found = size_t(std::find_if(keys.begin(), keys.end(),
                                        [frame](const SMotionTransKeyFrame& k) { return k.frame == frame; }) -
                           keys.begin());
        if (found >= keys.size()) return;
        const SMotionTransKeyFrame& key = keys[found];
        // The scales are percentages per axis: a speed of 40 at scale 150 gives 60.
        step = {int32_t(int64_t(key.speed[0]) * m_LineScale[0] / 100),
                int32_t(int64_t(key.speed[1]) * m_LineScale[1] / 100),
                int32_t(int64_t(key.speed[2]) * m_LineScale[2] / 100)};
        m_LineFrame = int32_t(found);
        // Despite their name these two values are used: they turn the missile's heading and pitch
        // by the given angles.
        const int32_t yawChg = key.unused[0], pitchChg = key.unused[1];
        if (yawChg != 0 || pitchChg != 0) {
            const int32_t heading = m_Heading + yawChg;
            // The direction's z is the tangent of the pitch, so it is turned into an angle,
            // changed and turned back.
            const int32_t pitch = g_MathUtility.AngleAtan(m_Dir.z) + pitchChg;
            SetDir({g_MathUtility.AngleCos(heading), g_MathUtility.AngleSin(heading),
                    g_MathUtility.AngeleTan(pitch)});
        }
    }
    // Both kinds of step are in the line's own axes until here, where the missile's line rotation
    // turns them into the world.
    g_MathUtility.TransDeltaLocalToWorld(step.x, step.y, step.z, m_LineRot.x, m_LineRot.y, m_LineRot.z, d.x,
                                         d.y, d.z);
    if (Tpl(missle_com_moveline_autochgdir) == 0) return;
    int32_t heading = m_Heading;
    SLogicVectorBase dir = m_Dir;
    // Both parts must be large enough: a step of (100, 10) keeps the present heading.
    if (std::abs(d.x) > kAutoDirMin && std::abs(d.y) > kAutoDirMin)
        heading = g_MathUtility.RotByZAxis(d.x, d.y);
    const int32_t flat = g_MathUtility.Sqrt(int64_t(d.x) * d.x + int64_t(d.y) * d.y);
    // The slope as a tangent with 16 fraction bits: rising 50 over 100 gives 32768. The test on
    // the flat length also keeps the division from zero.
    if (flat > kAutoDirMin && std::abs(d.z) > kAutoDirMin) dir.z = int32_t(int64_t(d.z) * 65536 / flat);
    SetDir({g_MathUtility.AngleCos(heading), g_MathUtility.AngleSin(heading), dir.z});
}

bool SMissle::HoldsMoveCond(const SMotionCtrlKeyFrame& cond, int32_t vertical) const {
    switch (cond.cond) {
        case motion_cond_state:
            return cond.param == vertical;
        case motion_cond_always:
            return true;
        case motion_cond_air:
            return GetPosType() == 0;
        case motion_cond_ground:
            return GetPosType() == 1;
        default:
            return false;
    }
}

// Returns the frame to go to next and leaves storing it to the caller. While the active condition
// holds, that is the condition's target frame. Once it fails, the condition is dropped and the
// line resumes after the condition's own frame, at most at the last one.
int32_t SMissle::CondMoveline(int32_t vertical) {
    const SMotionData* line = MoveLine();
    if (line == nullptr) return m_LineFrame;
    const int32_t last = std::max(line->frameCount - 1, 0);
    if (m_Cond >= 0 && size_t(m_Cond) < line->ctrl.size()) {
        const SMotionCtrlKeyFrame& active = line->ctrl[size_t(m_Cond)];
        if (HoldsMoveCond(active, vertical)) return active.value;
        m_Cond = -1;
        return std::min(active.frame + 1, last);
    }
    return CondMovelineFrame(*line, vertical);
}

int32_t SMissle::CondMovelineFrame(const SMotionData& line, int32_t vertical) {
    // The first loop condition on the current frame that holds wins, so the order of the table
    // matters. Taking it also loads its starting speed, which TriggerMoveline then carries on from
    // call to call.
    for (size_t i = 0; i < line.ctrl.size(); ++i) {
        const SMotionCtrlKeyFrame& c = line.ctrl[i];
        if (c.frame != m_LineFrame || c.kind != motion_ctrl_loop || !HoldsMoveCond(c, vertical)) continue;
        m_Cond = int32_t(i);
        m_CondVel = {c.loopSpeed[0], c.loopSpeed[1], c.loopSpeed[2]};
        return c.value;
    }
    // With no condition the line moves on one frame and stops at the last; an empty line stays at
    // 0.
    return std::min(m_LineFrame + 1, std::max(line.frameCount - 1, 0));
}
