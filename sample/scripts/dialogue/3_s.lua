-- Dialogue 3: the wedding officiant. An engaged pair in a team of two opens the wedding choice
-- here (the first of the two to ask chooses, the partner watches); a guest opens the gift window
-- for the wedding the officiant holds.
local kOfficiant = 3

Dialogues[kOfficiant] = {
    Options = function(player, key)
        return {"Hold our wedding", "Give a wedding gift", "Farewell"}
    end,
    Answer = function(player, key, input)
        if input == "1" then
            player:GetMarriageCooperate():ReqOpenWeddingChoose()
        elseif input == "2" then
            player:GetMarriage():OpenWeddingGiftChoice()
        end
    end,
}
