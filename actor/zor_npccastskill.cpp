// The casts scripts start on an actor: through the action machine (CastSkillTo, ContiCastSkill),
// at once without a doing (ImeCastSkillTo), the check whether a cast could start (CanCast), and
// whether the running cast is a guard (IsKeepProtecting).
#include "actor/zor_npc.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skilltemplate.h"

namespace {

constexpr uint32_t kMaxCastSkillId = 4000;
constexpr int kLearnedLevel = 2;
// The defence use of a guard skill.
constexpr int32_t kDefUseKeepProtect = 19;

// A null target gives a null position, which CanCast and CastSkillTo hand on to the detection as
// it is; ImeCastSkillTo falls back to the actor's own position instead.
const SLogicVectorBase* PosOf(const SNpc* npc) {
    return npc != nullptr ? &npc->GetPos() : nullptr;
}

}  // namespace

bool SNpc::IsKeepProtecting() const {
    // Skill 0 means no cast is running, so the template row is read only for a cast that is still
    // under way.
    const uint32_t skill = m_Action.GetCurCastingSkill();
    return skill != 0 && !m_Action.IsCurSkillDone() &&
           SSkillAttrQueryer(skill).GetInt(skill_attr_def_use_type) == kDefUseKeepProtect;
}

int32_t SNpc::CanCast(uint32_t skillId, SNpc* target) {
    SSkillMgr* mgr = SGetSkillMgr();
    // The actor's own skill is asked first; one it lacks is judged on the manager's description
    // skill, so the question never adds a skill to its list.
    SSkill* own = m_SkillList.FindSameSubSkill(skillId);
    SSkill* skill = own != nullptr ? own : (mgr != nullptr ? mgr->GetDescSkill(skillId) : nullptr);
    int p1 = 0, p2 = 0, p3 = 0;
    if (skill == nullptr || skill->DetectSkillParam(this, target, PosOf(target), p1, p2, p3) != 0) return 0;
    // Zero means no refusal here, while the function itself returns 1 for yes.
    const int refused = own != nullptr
                            ? m_SkillList.CanCast(skillId, p1, p2, p3, kSkillChkAll, nullptr, nullptr)
                            : skill->CanCastSkill(m_Index, p1, p2, p3, kSkillChkAll, nullptr);
    return refused == 0 && CanActSkill(skillId) ? 1 : 0;
}

int32_t SNpc::CastSkillTo(uint32_t skillId, SNpc* target) {
    SSkill* skill = m_SkillList.FindSameSubSkill(skillId);
    if (skill == nullptr) {
        SSkillMgr* mgr = SGetSkillMgr();
        const SSkill* desc = mgr != nullptr ? mgr->GetDescSkill(skillId) : nullptr;
        // AddSkill comes last in the condition, so a skill that needs saving is turned away before
        // the list changes. Once added, the skill stays in the list even if the cast then fails.
        if (desc == nullptr || desc->NeedSave() || m_SkillList.AddSkill(skillId, kLearnedLevel) != 1)
            return 0;
        skill = m_SkillList.FindSameSubSkill(skillId);
        if (skill == nullptr) return 0;
    }
    int p1 = 0, p2 = 0, p3 = 0;
    if (skill->DetectSkillParam(this, target, PosOf(target), p1, p2, p3) != 0) return 0;
    // The target is set before the cast is forced, and is not put back if the action machine
    // refuses.
    ResetSkillTarget(target != nullptr ? target->GetIndex() : -1);
    return m_Action.ForceCastSkill(skillId, p1, p2, p3, 1) == 0 ? 1 : 0;
}

void SNpc::ContiCastSkill(uint32_t skillId) {
    if (IsCasting())
        m_Action.ContiCast(skillId);
    else
        CastSkillTo(skillId, nullptr);
}

void SNpc::ImeCastSkillTo(uint32_t skillId, SNpc* target) {
    // Ids 1 to 4000 pass; 0 and 4001 return without a cast.
    if (skillId == 0 || skillId > kMaxCastSkillId) return;
    // This skill belongs to the call alone and never enters m_SkillList, so it must live until the
    // AI has seen it and be destroyed after that.
    SSkill* skill = SSkillMgr::CreateSkill(skillId, kLearnedLevel);
    if (skill == nullptr) return;
    int p1 = 0, p2 = 0, p3 = 0;
    // A failed detection still casts, with whatever parameters it found.
    skill->DetectSkillParam(this, target, target != nullptr ? &target->GetPos() : &m_Pos, p1, p2, p3);
    ResetSkillTarget(target != nullptr ? target->GetIndex() : -1);
    skill->Cast(m_Index, p1, p2, p3, -1, -1, 0, -1);
    if (m_AI.GetAIType() != 0) m_AI.OnUseSkill(skill);
    SSkillMgr::DestorySkill(skill);
}

int32_t SNpc::GetCurCastSkillGrp() const {
    const SSkillAttrQueryer row(GetCurCastSkillID());
    return row.IsValid() ? row.GetInt(skill_attr_group) : 0;
}

bool SNpc::GetCurCastParam(int32_t& p1, int32_t& p2, int32_t& p3) const {
    // The outputs stay untouched unless the doing is a cast; p[0] is read but not handed out.
    int32_t p[4] = {};
    if (m_Action.GetCurDoing(p[0], p[1], p[2], p[3]) != npc_doing_cast) return false;
    p1 = p[1], p2 = p[2], p3 = p[3];
    return true;
}
