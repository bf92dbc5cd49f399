-- Loaded by the world's player set at start-up and on a script reload: the player scripts.
-- The server calls PlayerEvent.<event>(player) at the steps of a player's stay.
PlayerEvent = PlayerEvent or {}

-- A new role's body begins with the sample's first-level attributes: life and mana (filled on
-- entering the game), and an attack and a defence of each kind, and it knows Slash (skill 1).
-- They are saved with the role. It also gets a first day's fatigue, which compounding spends
-- (the daily refill comes at the level row's hour).
local kFirstSkill = 1
local kFirstFatigue = 60

function PlayerEvent.OnNewRole(player)
    local body = player:GetNpc()
    SkillEnv.Teach(body, kFirstSkill)
    body:SetLifeUpLimit(0, 1000)
    body:ModManaUpLimit(0, 400)
    for kind = 0, 1 do
        body:ModDotDamage(kind, 0, 0, 20)
        body:ModDotDamage(kind, 1, 0, 30)
        body:ModDotDefense(kind, 0, 5)
    end
    body:SetLifePercent(100)
    body:SetManaPercent(100)
    player:TaskAddFatigue(kFirstFatigue)
end

-- Every body enters the game ready to fight, so that its skills may be cast at once, and may
-- keep a stall anywhere (flag 4 of the synced flags).
local kFlagStallAllowed = 4

function PlayerEvent.OnEnterGame(player)
    player:GetNpc():SetFightState(1)
    player:ChgFlags(kFlagStallAllowed, 1)
end
