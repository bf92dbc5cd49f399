-- AI type 1, the stalker: it stands at its spawn point and looks around on a timer; the nearest
-- attackable actor within its notice range (template AI parameter 0) earns threat, and it
-- fights the actor it hates most with its attack skill. Drawn farther from its spawn point than
-- its leash (parameter 1) for longer than its grace (parameter 2, milliseconds), it forgets its
-- prey and goes home along its patrol path, round walls on the way, to wait at the path's
-- nearest post.
local Stalker = {}
NpcAiTypes[1] = Stalker

local kLookTimer = 1
local kLookMs = 1000
local kPatrolPath = 2
local kSkill = 1
local kAttackIntervalMs = 2000
local kNoticeParam, kLeashParam, kGraceParam = 0, 1, 2
-- AI integer slots: how long the stalker has been beyond its leash, and whether it hunts (1)
-- and must go home once it has no prey.
local kSlotAwayMs, kSlotHunting = 0, 1
local kActionFollowAtk = 3
-- The attack skill is chosen in turn (the cycle mode of ActionFollowAtk).
local kCycle = 1

-- Home along the patrol path, to its point nearest to the stalker.
local function GoHome(ai)
    ai:ClearAllThreat()
    ai:SetAIIntData(kSlotAwayMs, 0)
    ai:SetAIIntData(kSlotHunting, 0)
    ai:ActionPatrol(kPatrolPath, 1)
end

function Stalker.OnRevive(npc)
    npc:GetAICtrl():SetTimer(0, kLookMs, kLookTimer, 0)
end

-- Home at a post of its path: it waits there.
function Stalker.OnReachPathPt(npc, pathId, pointId, pointIndex)
    if pathId == kPatrolPath then npc:GetAICtrl():PatrolStop() end
end

function Stalker.OnTimeTrigger(npc, timerId)
    if timerId ~= kLookTimer then return end
    local ai = npc:GetAICtrl()
    local fighting = ai:GetCurAction() == kActionFollowAtk
    if fighting and npc:IsFarFromSpawn(ai:GetAIParam(kLeashParam)) ~= 0 then
        local away = ai:GetAIIntData(kSlotAwayMs) + kLookMs
        ai:SetAIIntData(kSlotAwayMs, away)
        if away >= ai:GetAIParam(kGraceParam) then GoHome(ai) end
        return
    end
    ai:SetAIIntData(kSlotAwayMs, 0)
    local near = ai:FindAtkable(ai:GetAIParam(kNoticeParam), 1, 1)
    if near ~= nil then ai:ContriThreat(near, 1) end
    local prey = ai:GetMostThreat()
    if prey ~= nil and not fighting then
        ai:SetAIIntData(kSlotHunting, 1)
        ai:ActionFollowAtk(prey, 100, kCycle, kAttackIntervalMs, kSkill, 100)
    elseif prey == nil and ai:GetAIIntData(kSlotHunting) ~= 0 then
        GoHome(ai)
    end
end

function Stalker.OnDeath(npc, killer)
    npc:GetAICtrl():ClearTimer(0)
end
