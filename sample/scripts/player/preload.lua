-- Loaded by the world's player set at start-up and on a script reload: the player scripts.
-- The server calls PlayerEvent.<event>(player) at the steps of a player's stay.
PlayerEvent = PlayerEvent or {}

-- A new role's body begins with the sample's first-level attributes: life and mana (filled on
-- entering the game), and an attack and a defence of each kind. They are saved with the role.
function PlayerEvent.OnNewRole(player)
    local body = player:GetNpc()
    body:SetLifeUpLimit(0, 300)
    body:ModManaUpLimit(0, 100)
    for kind = 0, 1 do
        body:ModDotDamage(kind, 0, 0, 20)
        body:ModDotDamage(kind, 1, 0, 30)
        body:ModDotDefense(kind, 0, 5)
    end
end
