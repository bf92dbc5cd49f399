-- The skill scripts: the skill module runs this file when its world starts and again on a
-- script reload. SkillEnv holds what the game's rules do with skills from scripts.
SkillEnv = SkillEnv or {}

-- Teaches an actor a skill in the status its template starts with and starts its cooldown, as
-- a quest reward or a trainer does; 1 when the skill was added.
function SkillEnv.Teach(npc, id)
    local list = npc:GetSkillList()
    if list:AddSkill(id, SkillMgr:GetSkillInitStatus(id)) == 0 then
        return 0
    end
    list:CoolDown(id)
    return 1
end
