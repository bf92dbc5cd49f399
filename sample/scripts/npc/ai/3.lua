-- AI type 3, the wedding officiant: the wedding's start hands it the couple's bodies (AI actor
-- slot 0 the one who started the wedding, 1 the partner) and an interaction event of itself with
-- the wedding type. It plays the ceremony: it keeps the couple's names in its AI texts 0 and 1 for
-- the guests' gifts (which alternate between the two by its AI integer 0, cleared here) and ends
-- the ceremony on a timer by clearing the names.
local Officiant = {}
NpcAiTypes[3] = Officiant

local kCeremonyTimer = 1
local kCeremonyMs = 60000
local kSlotGiftCounter = 0

function Officiant.OnRecvInterAct(npc, sender, a, weddingType)
    if sender == nil or sender:GetID() ~= npc:GetID() then return end
    local ai = npc:GetAICtrl()
    local starter, partner = ai:GetAINpcData(0), ai:GetAINpcData(1)
    if starter == nil or partner == nil then return end
    ai:SetAIStrData(0, starter:GetName())
    ai:SetAIStrData(1, partner:GetName())
    ai:SetAIIntData(kSlotGiftCounter, 0)
    ai:SetTimer(0, kCeremonyMs, kCeremonyTimer, 0)
end

-- The ceremony is over: the gifts go nowhere any more.
function Officiant.OnTimeTrigger(npc, timerId)
    if timerId ~= kCeremonyTimer then return end
    local ai = npc:GetAICtrl()
    ai:SetAIStrData(0, "")
    ai:SetAIStrData(1, "")
end
