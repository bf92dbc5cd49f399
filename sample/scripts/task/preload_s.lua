-- The task scripts: the functions of "TaskEnv" that the server asks at each step of a task, and
-- the rules of the sample's tasks. TaskMgr:ReloadScripts() makes a new, empty TaskEnv and runs
-- this file again.
--
-- "First steps" (task 1): the village elder asks for one wolf. It is received through the
-- elder's dialogue and its receive window, parameter 0 counts the wolves killed, timer 0 runs
-- from the receipt, and the elder rewards it with money once a wolf is down.

local kFirstSteps = 1
local kWolfTemplate = 11
local kWolvesWanted = 1
local kReward = 100

-- Whether the task may be received now: not in progress and below its done limit.
function TaskEnv.CanRcv(player, task)
    local tasks = player:GetTask()
    if tasks:IsTaskProc(task) ~= 0 or tasks:CanGainTask() == 0 then return 0 end
    if tasks:GetTaskDoneCnt(task) >= TaskMgr:GetTaskDoneLimit(task) then return 0 end
    return 1
end

function TaskEnv.AcptRcv(player, task)
    if TaskEnv.CanRcv(player, task) == 0 then return 0 end
    local tasks = player:GetTask()
    tasks:GainTask(task)
    local q = tasks:GetProcTaskQuery(task)
    if q ~= nil then q:StartTimer(0) end
    return 1
end

function TaskEnv.RjctRcv(player, task) return 1 end

-- The texts of the receive window: the task's text id and its goal's.
function TaskEnv.GetRcvTxtId(player, task) return 100 + task, 200 + task end

-- "Harbour ring" (task 4) is the ring of circle 1: while it is in progress the player does
-- harbour errands (tasks 5..7) picked by level from random range 1, and the third errand done
-- rewards the ring. An errand, like any other task, may also be rewarded once force-completed.
local kRing = 4
local kCircle = 1
local kRingCircles = 3
local kErrandFirst, kErrandLast = 5, 7
local kErrandReward = 10
local kRingReward = 50

local function IsErrand(task) return task >= kErrandFirst and task <= kErrandLast end

function TaskEnv.CanRwd(player, task)
    local q = player:GetTask():GetProcTaskQuery(task)
    if q == nil then return 0 end
    if task == kRing then
        if q:GetParam(0) < kRingCircles then return 0 end
        return 1
    end
    if q:IsForceComp() ~= 0 or q:GetParam(0) >= kWolvesWanted then return 1 end
    return 0
end

function TaskEnv.RwdTask(player, task, choice)
    if TaskEnv.CanRwd(player, task) == 0 then return nil end
    local tasks = player:GetTask()
    if IsErrand(task) then
        player:TaskEarn(kErrandReward, task)
        tasks:CompleteTask(task)
        tasks:CompCircle(kCircle)
        return 1
    end
    player:TaskEarn(task == kRing and kRingReward or kReward, task)
    tasks:CompleteTask(task)
    return 1
end

function TaskEnv.GetIsAutoRwd(task) return 0 end
function TaskEnv.CanDel(player, task) return 1 end

function TaskEnv.Abandon(player, task)
    player:GetTask():DelProcTask(task)
    return 1
end

-- A task shared by a player of the same team and map opens the receive window of a target
-- who may take it.
function TaskEnv.Share(player, target, task)
    if TaskEnv.CanRcv(target, task) == 0 then return 0 end
    target:GetTask():ReqOpenTaskRecv(task, 0, "")
    return 1
end

function TaskEnv.LoadTask(player, task) return 1 end
function TaskEnv.UnLoadTask(player, task) end
function TaskEnv.FetchMainProgress(player) return player:GetTask():GetTaskDoneCnt(kFirstSteps) end
function TaskEnv.OnParamChg(player, task, changed) end
function TaskEnv.ChkItemCond(player, task) end
function TaskEnv.DayTrigger(player) end
function TaskEnv.WeakTrigger(player) end
function TaskEnv.TaskValStatusRefresh(player, status, value, seconds) end
function TaskEnv.SetTaskEnabled(task, enable) end
function TaskEnv.Refresh() end

-- The elder's marks above his head: a task to take (bit 0), one in progress (bit 1), one to
-- hand in (bit 2).
function TaskEnv.QueryNpcDlgState(player, npc)
    local tasks = player:GetTask()
    if tasks:IsTaskProc(kFirstSteps) ~= 0 then
        return 0, 1, TaskEnv.CanRwd(player, kFirstSteps)
    end
    return TaskEnv.CanRcv(player, kFirstSteps), 0, 0
end

-- A wolf killed by a player counts for "First steps".
NpcEnv = NpcEnv or {}
function NpcEnv.DefDeathFunc(npc, killer)
    if killer == nil or npc:GetTemplateId() ~= kWolfTemplate then return end
    local player = killer:GetPlayer()
    if player == nil then return end
    local q = player:GetTask():GetProcTaskQuery(kFirstSteps)
    if q ~= nil and q:GetParam(0) < kWolvesWanted then q:ModParam(0, 1) end
end

-- The global boss (task 20): the center sends each player it registered to an instance of the
-- boss map (playercfg.ini [SPlayerGBoss], the sample's map 5) at one of its entry points.
local kGBoss = 20
local gboss = {}
TaskEnv[kGBoss] = gboss

function gboss:PlyEnter(map, instance, point)
    Me:ChangeMapToPos(map, point, instance)
end
