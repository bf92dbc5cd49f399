-- Qualify Ring (template 7): a battle race qualifying match of the two players the center put
-- in the copy. The first of them to leave it (logging out or leaving the copy) loses the match,
-- and the result goes to the center.
local races = {}

MapScripts[7] = {
  OnMapOpen = function(map)
    races[map:GetInstanceId()] = {}
  end,
  OnMapClose = function(map)
    races[map:GetInstanceId()] = nil
  end,
  OnPlayerEnter = function(map, player)
    local race = races[map:GetInstanceId()]
    if race == nil or race.done or #race >= 2 then
      return
    end
    table.insert(race, player:GetUUIDStr())
  end,
  OnPlayerLeave = function(map, player)
    local race = races[map:GetInstanceId()]
    if race == nil or race.done or #race < 2 then
      return
    end
    local who = player:GetUUIDStr()
    for i = 1, 2 do
      if race[i] == who then
        race.done = true
        BRMgr:SetQualifyWinGroup(race[3 - i], who)
        return
      end
    end
  end,
}
