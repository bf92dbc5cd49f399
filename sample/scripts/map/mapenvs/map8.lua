-- Finals Ring (template 8): a battle race finals match. The center names its two groups by role
-- UUID (ActivityEnv:SetGrpDesc); once both finalists are in, their combat values go to the
-- center, and the first of them to leave the copy loses the match of the current round 0 to 1.
local kRoundSlot = 6739

MapScripts[8] = {
  OnMapClose = function(map)
    ActivityEnv.MapGroups[map:GetInstanceId()] = nil
  end,
  OnPlayerEnter = function(map, player)
    local groups = ActivityEnv.MapGroups[map:GetInstanceId()]
    if groups == nil then
      return
    end
    for g = 1, 2 do
      if groups[g] == player:GetUUIDStr() then
        groups.combat = groups.combat or {}
        groups.combat[g] = player:GetCombatVal()
      end
    end
    if not groups.told and groups.combat and groups.combat[1] and groups.combat[2] then
      groups.told = true
      BRMgr:SetFinalsCombatVal(groups[1], groups.combat[1], groups[2], groups.combat[2])
    end
  end,
  OnPlayerLeave = function(map, player)
    local groups = ActivityEnv.MapGroups[map:GetInstanceId()]
    if groups == nil or groups.done or groups[1] == nil or groups[2] == nil then
      return
    end
    for g = 1, 2 do
      if groups[g] == player:GetUUIDStr() then
        groups.done = true
        BRMgr:SetFinalsWinGroup(SGetCenterComShrData(kRoundSlot), groups[3 - g], 1, groups[g], 0)
        return
      end
    end
  end,
}
