-- The dialogue scripts: "DiagEnv" gives the windows of the keyed dialogues (DoDialogue) and takes
-- the player's answers (ProcessResp); the numbered files 1_s.lua, 2_s.lua, ... add one dialogue
-- each to Dialogues, keyed by dialogue id. A dialog NPC opens the dialogue of its template.
DiagEnv = DiagEnv or {}
Dialogues = Dialogues or {}

-- The window of dialogue id: its key, then its options.
function DiagEnv.DoDialogue(player, id, key)
    local d = Dialogues[id]
    if d == nil then return nil end
    return 1, d.Options(player, key)
end

-- The answer to dialogue id: the dialogue's handler of the option chosen (its number).
function DiagEnv.ProcessResp(player, id, key, input)
    local d = Dialogues[id]
    if d ~= nil then d.Answer(player, key, input) end
end

NpcEnv = NpcEnv or {}
function NpcEnv.DefDialgChk(npc, player) return 1 end
function NpcEnv.DefDialgFunc(npc, player)
    local id = npc:GetDiaId()
    if Dialogues[id] ~= nil then player:GetSvrUIState():OpenDialogue(id, "") end
end
