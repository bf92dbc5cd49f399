-- The world's game-master commands. The center's game-master service and the operators' tools run
-- command texts through GM:ExecuteGMCmd, which puts the command's player into GM.pPlayer (nil when the
-- command names none); the texts call the helpers below. Nothing here is reachable from a client.
GMCmd = {}

-- The command's player, or nil.
function GMCmd.Me()
    return GM.pPlayer
end

-- Runs fn(player, ...) for the command's player; nothing without one.
local function ForMe(fn, ...)
    local player = GM.pPlayer
    if player ~= nil then
        fn(player, ...)
    end
end

function GMCmd.Money(amount)
    ForMe(function(p, n) GM:AddMoneyToPlayer(p, n) end, amount)
end

function GMCmd.BindMoney(amount)
    ForMe(function(p, n) GM:AddBindMoneyToPlayer(p, n) end, amount)
end

function GMCmd.BindIB(amount)
    ForMe(function(p, n) GM:AddBindIBToPlayer(p, n) end, amount)
end

function GMCmd.Exp(amount)
    ForMe(function(p, n) GM:AddExpToPlayer(p, n) end, amount)
end

-- An item by template id, count (1), bound (1) and lifetime in seconds (0: for good).
function GMCmd.Item(genre, detail, particular, level, count, bound, lifetime)
    ForMe(function(p)
        GM:AddItemToPlayer(p, genre, detail, particular, level, count or 1, bound or 1, 0, -1, lifetime or 0)
    end)
end

function GMCmd.Status(status)
    ForMe(function(p, s) GM:AddStatusToPlayer(p, s) end, status)
end

function GMCmd.Vip(level)
    ForMe(function(p, n) GM:ChgPlayerVipLevel(p, n) end, level)
end

-- Bans chatting for that many seconds; -1 for good, 0 lifts the ban.
function GMCmd.NoChat(seconds)
    ForMe(function(p, n) GM:ChgPlayerNoChatTime(p, n) end, seconds)
end

function GMCmd.StorePwd(text)
    ForMe(function(p, t) GM:ChgPlayerStorePwd(p, t) end, text)
end

function GMCmd.Trap(map, point)
    ForMe(function(p) GM:PlayerTrapTo(p, map, point) end)
end

function GMCmd.Kick()
    ForMe(function(p) GM:KickPlayer(p) end)
end

function GMCmd.Save()
    ForMe(function(p) GM:ForceSaveAll(p) end)
end

function GMCmd.AllSkills(profession)
    ForMe(function(p, n) GM:AddAllMainSeriesSkill(p, n) end, profession)
end

function GMCmd.NoSkills(profession)
    ForMe(function(p, n) GM:RmvAllMainSeriesSkill(p, n) end, profession)
end

function GMCmd.QuestionReply()
    ForMe(function(p) GM:HaveNewReply(p) end)
end

function GMCmd.Switches()
    GM:OutputFuncSwitchEnable()
end

function GMCmd.ScriptMem()
    GM:ScriptMemUsedLog()
end
