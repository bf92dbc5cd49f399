-- AI type 1, the stalker: it patrols near its spawn point and looks around on a timer; the
-- nearest attackable actor within its notice range (template AI parameter 0) earns threat,
-- and it fights the actor it hates most with its attack skill. Drawn farther from its spawn
-- point than its leash (parameter 1) for longer than its grace (parameter 2, milliseconds),
-- it forgets its prey and runs home.
local Stalker = {}
NpcAiTypes[1] = Stalker

local kLookTimer = 1
local kLookMs = 500
local kPatrolPath = 2
local kSkill = 2
local kAttackIntervalMs = 2000
local kNoticeParam, kLeashParam, kGraceParam = 0, 1, 2
-- AI integer slots: what the stalker does, and how long it has been beyond its leash.
local kSlotState, kSlotAwayMs = 0, 1
local kIdle, kFighting, kHome = 0, 1, 2
local kActionFollowAtk = 3
-- The attack skill is chosen in turn (the cycle mode of ActionFollowAtk).
local kCycle = 1

local function Watch(ai)
    ai:SetAIIntData(kSlotState, kIdle)
    ai:SetAIIntData(kSlotAwayMs, 0)
    ai:ActionPatrol(kPatrolPath, 1)
end

local function GoHome(ai)
    ai:StopCurAction()
    ai:ClearAllThreat()
    ai:SetAIIntData(kSlotAwayMs, 0)
    ai:SetAIIntData(kSlotState, kHome)
    ai:ActionRuntoSpawnPos()
end

function Stalker.OnRevive(npc)
    local ai = npc:GetAICtrl()
    ai:SetTimer(0, kLookMs, kLookTimer, 0)
    Watch(ai)
end

function Stalker.OnTimeTrigger(npc, timerId)
    if timerId ~= kLookTimer then return end
    local ai = npc:GetAICtrl()
    local state = ai:GetAIIntData(kSlotState)
    if state == kHome then
        if ai:GetCurAction() == 0 then Watch(ai) end
        return
    end
    if state == kFighting and npc:IsFarFromSpawn(ai:GetAIParam(kLeashParam)) ~= 0 then
        local away = ai:GetAIIntData(kSlotAwayMs) + kLookMs
        ai:SetAIIntData(kSlotAwayMs, away)
        if away >= ai:GetAIParam(kGraceParam) then GoHome(ai) end
        return
    end
    ai:SetAIIntData(kSlotAwayMs, 0)
    local near = ai:FindAtkable(ai:GetAIParam(kNoticeParam), 1, 1)
    if near ~= nil then ai:ContriThreat(near, 1) end
    local prey = ai:GetMostThreat()
    if prey == nil then
        if state == kFighting then GoHome(ai) end
        return
    end
    if state ~= kFighting or ai:GetCurAction() ~= kActionFollowAtk then
        ai:SetAIIntData(kSlotState, kFighting)
        ai:ActionFollowAtk(prey, 100, kCycle, kAttackIntervalMs, kSkill, 100)
    end
end

function Stalker.OnDeath(npc, killer)
    npc:GetAICtrl():ClearTimer(0)
end
