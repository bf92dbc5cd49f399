-- Dialogue 4: the trainer by the gate. He teaches Arrow Volley (skill 2) to a body that does not
-- know it yet, freely, as the sample's first lesson, and opens the window where two of a player's
-- pets mix (the smith sells the Mix Seed it takes).
local kTrainer = 4
local kVolley = 2

Dialogues[kTrainer] = {
    Options = function(player, key)
        return {"Learn Arrow Volley", "Mix two pets", "Farewell"}
    end,
    Answer = function(player, key, input)
        local body = player:GetNpc()
        if input == "1" and body:GetSkillList():FindSkill(kVolley) == nil then SkillEnv.Teach(body, kVolley) end
        if input == "2" then player:GetSvrUIState():OpenCreatureSingleMix() end
    end,
}
