-- Loaded by the center's global task module at its start, before the task switches are built
-- from the task table. The module calls TaskEnv.OnTaskEnable(id) when a task's switch goes on
-- and TaskEnv.OnTaskDisable(id) when it goes off; the sample keeps the tasks that are on.
TaskEnv = TaskEnv or {}
TaskEnv.EnabledTasks = TaskEnv.EnabledTasks or {}

-- The battle race season (activity 22) opens on Sunday evenings: it opens the tournament, which
-- then begins right after that Sunday ends, so qualifying starts on Monday with the windows of
-- settings/task/battleracecfg.ini. A tournament already running ignores it.
local kBattleRaceSeason = 22

function TaskEnv.OnTaskEnable(id)
    TaskEnv.EnabledTasks[id] = true
    if id == kBattleRaceSeason and GM ~= nil then
        GM:GMOpenBattleRace(0, 1)
    end
    return 0
end

function TaskEnv.OnTaskDisable(id)
    TaskEnv.EnabledTasks[id] = nil
    return 0
end

-- Activity signup queues. On this server's center (CSignupMgr): the evening hunt (task 2) takes
-- every player who asks; the global boss (task 20) gathers players and, once two wait, its tick
-- registers them with the boss and starts the fight, which sends them into the boss map, and
-- opens a fresh queue for the next fight. On a war server (CCrossSignupMgr) the evening hunt
-- takes the players of its game servers.
local kHunt, kGBoss, kGBossPlayers = 2, 20, 2

CSignupMgr:CreateSignup(kHunt)
CSignupMgr:CreateSignup(kGBoss)
if SGetSvrType() == 1 then
    CCrossSignupMgr:CreateSignup(kHunt)
end

function TaskEnv.OnSignupAdd(project, queue, player)
    return 1
end

function TaskEnv.OnSignupDel(project, queue, player)
end

function TaskEnv.OnSignupStop(project, queue)
end

function TaskEnv.OnSignupTick(project, queue)
    if project ~= kGBoss or queue:GetCnt() < kGBossPlayers then return end
    local boss = SGetGBoss()
    boss:Prestart()
    queue:BeginIt()
    local player = queue:NextIt()
    while player ~= nil do
        boss:PushStartParam(player)
        player = queue:NextIt()
    end
    boss:Start(kGBoss)
    CSignupMgr:DestroySignup(kGBoss)
    CSignupMgr:CreateSignup(kGBoss)
end

-- The cross-server queues take every player who asks and do nothing at a removal, a stop or a
-- tick.
TaskEnv.OnRemoteSignupAdd = TaskEnv.OnSignupAdd
TaskEnv.OnRemoteSignupDel = TaskEnv.OnSignupDel
TaskEnv.OnRemoteSignupStop = TaskEnv.OnSignupStop
TaskEnv.OnRemoteSignupTick = TaskEnv.OnSignupStop
