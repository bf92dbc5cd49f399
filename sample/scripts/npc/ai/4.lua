-- AI type 4, the global boss: it stands where it was placed and takes the hits of the fight
-- that every registered player on every world shares (SGetGBoss). Each hit counts as damage to
-- the shared boss; once a second it shows its map's players the ranking, and once the fight is
-- over it gives its map's players their awards, once.
local Boss = {}
NpcAiTypes[4] = Boss

local kTickTimer = 1
local kTickMs = 1000
-- AI integer slot: 1 once the awards of this map were given.
local kSlotAwarded = 0
-- The boss's camp, hostile to the players' camp of its map.
local kBossCamp = 1
-- Life enough that no hit fells the body: the fight's life is the shared one.
local kBodyLife = 100000000

function Boss.OnRevive(npc)
    npc:SetCamp(kBossCamp)
    npc:ForceNoCtrl(1)
    npc:ModLifeUpLimit(0, kBodyLife)
    npc:SetLifePercent(100)
    local ai = npc:GetAICtrl()
    ai:SetAIIntData(kSlotAwarded, 0)
    ai:SetTimer(0, kTickMs, kTickTimer, 0)
end

function Boss.OnReciveDamage(npc, attacker, mana, life)
    if attacker ~= nil and life > 0 then SGetGBoss():ModLife(attacker, -life) end
end

function Boss.OnTimeTrigger(npc, timerId)
    local map = npc:GetMap()
    if timerId ~= kTickTimer or map == nil then return end
    local boss, ai = SGetGBoss(), npc:GetAICtrl()
    if boss:IsEnd() ~= 0 and ai:GetAIIntData(kSlotAwarded) == 0 then
        ai:SetAIIntData(kSlotAwarded, 1)
        boss:Award(map)
    end
    boss:Billboard(map)
end
