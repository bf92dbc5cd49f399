-- Dialogue 1: the village elder. He offers "First steps" (task 1) and rewards it once its wolf
-- is down; the receive and reward windows come back to this dialogue when the player goes back.
local kFirstSteps = 1
local kElder = 1

Dialogues[kElder] = {
    Options = function(player, key)
        local tasks = player:GetTask()
        if tasks:IsTaskProc(kFirstSteps) ~= 0 then
            if TaskEnv.CanRwd(player, kFirstSteps) ~= 0 then return {"Hand in First steps"} end
            return {"Farewell"}
        end
        if TaskEnv.CanRcv(player, kFirstSteps) ~= 0 then return {"First steps"} end
        return {"Farewell"}
    end,
    Answer = function(player, key, input)
        if input ~= "1" then return end
        local tasks = player:GetTask()
        local ui = player:GetSvrUIState()
        if tasks:IsTaskProc(kFirstSteps) ~= 0 then
            if TaskEnv.CanRwd(player, kFirstSteps) ~= 0 then ui:OpenTaskRwd(kFirstSteps, kElder, "elder") end
        elseif TaskEnv.CanRcv(player, kFirstSteps) ~= 0 then
            tasks:ReqOpenTaskRecv(kFirstSteps, kElder, "elder")
        end
    end,
}
