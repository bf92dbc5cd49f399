-- AI type 1, the stalker: it patrols its path beside its spawn point and looks around on a
-- timer; the nearest attackable actor within its notice range (template AI parameter 0) earns
-- threat, and it fights the actor it hates most with its attack skill. Drawn farther from its
-- spawn point than its leash (parameter 1) for longer than its grace (parameter 2,
-- milliseconds), it forgets its prey and goes home to its patrol, round walls on the way.
local Stalker = {}
NpcAiTypes[1] = Stalker

local kLookTimer = 1
local kLookMs = 500
local kPatrolPath = 2
local kSkill = 1
local kAttackIntervalMs = 2000
local kNoticeParam, kLeashParam, kGraceParam = 0, 1, 2
-- AI integer slot: how long the stalker has been beyond its leash.
local kSlotAwayMs = 0
local kActionFollowAtk = 3
-- The attack skill is chosen in turn (the cycle mode of ActionFollowAtk).
local kCycle = 1

-- Back to the patrol, starting at its point nearest to the stalker.
local function Patrol(ai)
    ai:SetAIIntData(kSlotAwayMs, 0)
    ai:ActionPatrol(kPatrolPath, 1)
end

function Stalker.OnRevive(npc)
    local ai = npc:GetAICtrl()
    ai:SetTimer(0, kLookMs, kLookTimer, 0)
    Patrol(ai)
end

function Stalker.OnTimeTrigger(npc, timerId)
    if timerId ~= kLookTimer then return end
    local ai = npc:GetAICtrl()
    local fighting = ai:GetCurAction() == kActionFollowAtk
    if fighting and npc:IsFarFromSpawn(ai:GetAIParam(kLeashParam)) ~= 0 then
        local away = ai:GetAIIntData(kSlotAwayMs) + kLookMs
        ai:SetAIIntData(kSlotAwayMs, away)
        if away >= ai:GetAIParam(kGraceParam) then
            ai:ClearAllThreat()
            Patrol(ai)
        end
        return
    end
    ai:SetAIIntData(kSlotAwayMs, 0)
    local near = ai:FindAtkable(ai:GetAIParam(kNoticeParam), 1, 1)
    if near ~= nil then ai:ContriThreat(near, 1) end
    local prey = ai:GetMostThreat()
    if prey ~= nil and not fighting then
        ai:ActionFollowAtk(prey, 100, kCycle, kAttackIntervalMs, kSkill, 100)
    elseif prey == nil and fighting then
        Patrol(ai)
    end
end

function Stalker.OnDeath(npc, killer)
    npc:GetAICtrl():ClearTimer(0)
end
