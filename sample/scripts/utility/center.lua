-- Loaded once by the center core at its start, after the center script API is registered.
-- The worlds' calls "GM:SendLog", "print", "SNotiWorldState" and "SNotiWorldUpDone" reach
-- the server functions of those names directly, so nothing needs defining here.

-- Players may send mail: the mail switch is shared slot 4.
SChgCenterComShrData(4, 1)
-- Players may make friends: the friend service switch is shared slot 5.
SChgCenterComShrData(5, 1)

-- The auction's markets are open: listings are shared slot 7, requires shared slot 8.
SChgCenterComShrData(7, 1)
SChgCenterComShrData(8, 1)

-- Mounts roll and study skills: the mount skill switch is shared slot 6666.
SChgCenterComShrData(6666, 1)

-- The function switches the sample's features use, on from the start: 8 instance sweeps,
-- 10 marriage and friends (the divorce timer, messages to all friends), 14 forced task
-- completion, 38 offline rewards. Switch n is bit (n - 1) % 32 of global task
-- value 53 + (n - 1) / 32, which is shared slot 10 + that value; the global task module is
-- not up yet when this file runs, so the slot is set directly.
local function FuncSwitchOn(n)
    local slot = 63 + math.floor((n - 1) / 32)
    local bit = 2 ^ ((n - 1) % 32)
    local value = SGetCenterComShrData(slot) % 4294967296
    if math.floor(value / bit) % 2 == 0 then
        SChgCenterComShrData(slot, value + bit)
    end
end

for _, n in ipairs({8, 10, 14, 38}) do
    FuncSwitchOn(n)
end

-- 9: the power module answers client requests.
FuncSwitchOn(9)

-- 4: players stamp the stars of the constellations.
FuncSwitchOn(4)

-- The recharge ranking's requests are answered: its switch is shared slot 6733.
SChgCenterComShrData(6733, 1)

-- 5: the pet arena registers pets and runs challenges.
FuncSwitchOn(5)

-- 7 the welfare house, 11 gold smelting, 12 the currency exchange markets.
for _, n in ipairs({7, 11, 12}) do
    FuncSwitchOn(n)
end

-- A team member offers a task to the team: every offer goes on (a 0 would stop it).
TaskEnv = TaskEnv or {}
function TaskEnv.OnTeamReqRecv(team, task, a, b)
    return 1
end

-- The league war's calls over the cross-server link: a child's signups and war map entries
-- reach its war server; the war server's answers, rewards, refunds and notices (and the moves
-- of the child's players to the war map) reach the child that hosts the league. Only functions
-- of this table are reached by link calls, each only from its own side.
CrossGate = CrossGate or {}
if SGetSvrType() ~= 0 then
    for _, name in ipairs({"RemoteRspSignWar", "RemoteRspToWarMap"}) do
        CrossGate["CLeagueMgr:" .. name] = function(...)
            CLeagueMgr[name](CLeagueMgr, ...)
        end
    end
else
    for _, name in ipairs({"ProcRecvWarSignup", "WarRewardLeague", "ClearWarSignupMoney", "ReturnWarSignupMoney",
                           "ClearLeagueWarInfo"}) do
        CrossGate["CLeagueMgr:" .. name] = function(...)
            CLeagueMgr[name](CLeagueMgr, ...)
        end
    end
    CrossGate["CChatMgr:LeagueMsg"] = function(league, id)
        CChatMgr:LeagueMsg(league, id)
    end
    CrossGate["CPlayerMgr:PlayerExc"] = function(roleName, command)
        CPlayerMgr:PlayerExc(roleName, command)
    end
end

-- An equipment view by name across servers: the war server hands a child's request to the
-- child that hosts the named player, which delivers it to that player's world.
if SGetSvrType() ~= 0 then
    CrossGate["CPlayerMgr:RmtViewEquipName"] = function(...) CPlayerMgr:RmtViewEquipName(...) end
else
    CrossGate["CPlayerMgr:ProcWarViewEquipName"] = function(...) CPlayerMgr:ProcWarViewEquipName(...) end
end

-- The cross-server link's gate of the battle race: a war server takes its children's requests
-- (Rmt*), a child server the war server's answers and notices; each goes to the method of the
-- same name of "CBRMgr", which takes the calling child from the link, not from the arguments.
local kBattleRaceFromChild = {
    "RmtRspSignQulify", "RmtRspChkPlyOp", "RmtRspDoPlyOp", "RmtRspChkWager", "RmtRspDoWager",
    "RmtRspDrawLots", "RmtRspChkEnterW", "RmtRspDoEnterW", "RmtRspEnterM", "RmtRspRecWAward",
    "RmtRspSrhOPR", "RmtRspSrhQR", "RmtOffUpdatePlyBRInfo", "RmtChgCrossBattleScore", "RmtCancelPaid",
}
local kBattleRaceFromParent = {
    "ProcBroadcastState", "GMNtyClearBattleRace", "ArrangeBattleRank", "NotifyCancelSignQ",
    "ProcWarPlySignResult", "ProcWarPlyOpCost", "RspDoPlyOpResult", "ProcWarWagerCost",
    "RspDoWagerResult", "ProcWarRecWAward", "ProcDrawLotsResult", "ProcWarEnterWCost",
    "ProcNtyFinalsEnter", "ProcWarSendFinalsAward", "ProcWarSendOpRankAward", "ProcWarRefFinalsStatus",
    "ProcWarPayBack", "ProcWarPaidBooked",
}
for _, name in ipairs(SGetSvrType() ~= 0 and kBattleRaceFromChild or kBattleRaceFromParent) do
    CrossGate["CBRMgr:" .. name] = function(...)
        CBRMgr[name](CBRMgr, ...)
    end
end
-- The war server moves a child's player into its battle race matches through the player's world.
if SGetSvrType() == 0 then
    CrossGate["CPlayerMgr:PlayerExcByUUID"] = function(role, command)
        CPlayerMgr:PlayerExcByUUID(role, command)
    end
end

-- The cross-server link reaches only the functions of CrossGate, by the call's name. The
-- cross-server signup: a war server takes its children's signups, quits and players going
-- offline; a game server takes the war server's answers. Both pass RspQuit on whole: the binding
-- tells its two forms apart by their argument count, and each side's module refuses the other's.
if SGetSvrType() == 1 then
    CrossGate["CCrossSignupMgr:RspSup"] = function(...) CCrossSignupMgr:RspSup(...) end
    CrossGate["CCrossSignupMgr:RspQuit"] = function(...) CCrossSignupMgr:RspQuit(...) end
    CrossGate["CCrossSignupMgr:OnPlayerOffline"] = function(name) CCrossSignupMgr:OnPlayerOffline(name) end
else
    CrossGate["CCrossSignupMgr:RspSig"] = function(name, project) CCrossSignupMgr:RspSig(name, project) end
    CrossGate["CCrossSignupMgr:RspQuit"] = function(...) CCrossSignupMgr:RspQuit(...) end
end
