-- Dialogue 2: the league steward. He opens the league window, where a league is founded.
local kSteward = 2

Dialogues[kSteward] = {
    Options = function(player, key)
        return {"Found a league", "Farewell"}
    end,
    Answer = function(player, key, input)
        if input == "1" then player:GetSvrUIState():OpenLeague() end
    end,
}
