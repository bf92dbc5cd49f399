-- The actor scripts: the table of the NPC entry points the server calls (death, revive,
-- dialogs), and the "NpcAi" table of the server AI's callbacks.
NpcEnv = NpcEnv or {}

-- The server AI calls NpcAi.<callback>(NpcAi, aiType, npc, ...). Each AI type keeps its
-- handlers in NpcAiTypes[aiType] (scripts/npc/ai/<type>.lua); a handler gets the actor and
-- the callback's values. A callback the type does not handle does nothing, except
-- ExeDefFunc, whose failure tells an action chain that its act did not run.
NpcAi = NpcAi or {}
NpcAiTypes = NpcAiTypes or {}

local kCallbacks = {
    "OnTimeTrigger", "OnRecvInterAct", "OnStrengthEmpty", "OnStrengthFull", "OnReachPathPt",
    "OnNpcEnterTrap", "OnNpcLeaveTrap", "OnPlayerEnterTrap", "OnPlayerLeaveTrap", "OnRecvThreat",
    "OnSkillDmgTrig", "OnHurtEnd", "OnStscNoti", "OnActChainEnd", "OnMapTimerTrig", "OnMinistunHurt",
    "OnDialgued", "OnDlgCancel", "OnBeUsedSkill", "OnLanded", "OnPlyMonDataChg", "OnOwnerRecvDamage",
    "OnReciveDamage", "OnPlyReqLv", "OnPlayerEnter", "OnPlayerLeave", "OnDeath", "OnSpawnComplete",
    "OnMapOpen", "OnMapClose", "OnMapMovieStoped", "OnAngerFull", "OnAngerEmpty", "OnAtomOpEnd",
    "OnRevive",
}

for _, name in ipairs(kCallbacks) do
    NpcAi[name] = function(self, aiType, npc, ...)
        local handlers = NpcAiTypes[aiType]
        local handler = handlers and handlers[name]
        if handler ~= nil then return handler(npc, ...) end
    end
end

function NpcAi:ExeDefFunc(aiType, npc, id, a, b, c)
    local handlers = NpcAiTypes[aiType]
    local handler = handlers and handlers.ExeDefFunc
    if handler == nil then error("AI type " .. tostring(aiType) .. " has no ExeDefFunc") end
    return handler(npc, id, a, b, c)
end
