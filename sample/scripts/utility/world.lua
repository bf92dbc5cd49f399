-- Loaded once by every world core at its start, after the world script API is registered.
-- The center's calls "SWorldDoUpdate" and "SWorldPrepareShutdown" reach the server
-- functions of those names directly, so nothing needs defining here.

-- The activities' moves of a player into a match the center arranged: the center has the
-- player's world run these with Me. A battle race qualifying match puts side 1 and side 2 at
-- the instance's entry points of those numbers; a finals match does the same by group (the
-- flowers and eggs the finalist received are the match map's to show).
ActivityEnv = ActivityEnv or {}

function ActivityEnv:OnPlyEnterLgWar(player, map, instance, side)
  player:ChangeMapToPos(map, side, instance, 0)
end

function ActivityEnv:OnMatchPlyEnterBRMap(player, map, instance, group, flowers, eggs)
  player:ChangeMapToPos(map, group, instance, 0)
end

-- The center names the leagues of a league war field's sides (Me is the field's map).
function ActivityEnv:SetGrpDesc(map, side, league)
  WarFields = WarFields or {}
  local id = map:GetInstanceId()
  WarFields[id] = WarFields[id] or {}
  WarFields[id][side] = league
end
