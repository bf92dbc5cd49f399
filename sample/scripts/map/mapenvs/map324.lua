-- League War Field (template 324): one match of the league war. The center names the two sides
-- of each new instance (ActivityEnv:SetGrpDesc with the side and the league's name); the
-- sample's fight is a walkover: the first league to bring a member onto the field wins the
-- match, and the map tells the center once.
MapScripts[324] = {
  OnMapClose = function(map)
    ActivityEnv.MapGroups[map:GetInstanceId()] = nil
  end,
  OnPlayerEnter = function(map, player)
    local field = ActivityEnv.MapGroups[map:GetInstanceId()]
    if field == nil or field.reported then
      return
    end
    -- A player who crossed to this world core may enter before his league is known here: the
    -- side he was sent to (task value 2, as the field counts him) names it.
    local league = player:GetLeague():GetLeagueName()
    if league == "" then
      league = field[player:GetTask():GetTaskVal(2)] or ""
    end
    if league ~= "" and (league == field[1] or league == field[2]) then
      field.reported = true
      LeagueMgr:SetLgWarWinGroup(league, 1, 0)
    end
  end,
}
