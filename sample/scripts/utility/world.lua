-- Loaded once by every world core at its start, after the world script API is registered.
-- The center's calls "SWorldDoUpdate" and "SWorldPrepareShutdown" reach the server
-- functions of those names directly, so nothing needs defining here.

-- The activities' moves of a player into a match the center arranged: the center has the
-- player's world run these with Me. A battle race qualifying match puts side 1 and side 2 at
-- the instance's entry points of those numbers; a finals match does the same by group (the
-- flowers and eggs the finalist received are the match map's to show).
ActivityEnv = ActivityEnv or {}

function ActivityEnv:OnPlyEnterLgWar(player, map, instance, side)
  player:GetTask():ChgTaskVal(2, side)
  player:ChangeMapToPos(map, side, instance, 0)
end

-- A child server's player called to a league war field of the war server: the side is kept in
-- task value 2, where the field counts its entries, and the player changes server to the side's
-- entry point in that instance.
function ActivityEnv:OnPlyEnterRemoteLgWar(player, map, instance, side)
  player:GetTask():ChgTaskVal(2, side)
  player:ChangeSvrToMapPos(map, side, instance)
end

-- The battle race world counts a player in a finals map as a spectator by the revive point kept
-- in task value 2: a finalist keeps none.
function ActivityEnv:OnMatchPlyEnterBRMap(player, map, instance, group, flowers, eggs)
  player:GetTask():ChgTaskVal(2, 0)
  player:ChangeMapToPos(map, group, instance, 0)
end

-- The center names the sides of a match map, by instance id: a league war field's leagues, a
-- battle race finals' role UUID texts. The maps' scripts read them.
ActivityEnv.MapGroups = ActivityEnv.MapGroups or {}

function ActivityEnv:SetGrpDesc(map, group, desc)
  local groups = ActivityEnv.MapGroups[map:GetInstanceId()] or {}
  groups[group] = desc
  ActivityEnv.MapGroups[map:GetInstanceId()] = groups
end

-- A spectator of a finals match enters the match's copy at the revive point the center chose,
-- which counts it on that point's side.
function ActivityEnv:OnPlyEnterBRMap(player, map, instance, pos)
  player:GetTask():ChgTaskVal(2, pos)
  player:ChangeMapToPos(map, pos, instance, 0)
end

-- The same moves when the war server hosts the match: the player leaves for the war server,
-- into that instance at that entry point (a finalist's group, a player's side or revive point).
function ActivityEnv:OnMatchPlyEnterRemoteBRMap(player, map, instance, group, flowers, eggs)
  player:GetTask():ChgTaskVal(2, 0)
  player:ChangeSvrToMapPos(map, group, instance, 0)
end

function ActivityEnv:OnPlyEnterRemoteBRMap(player, map, instance, pos)
  player:GetTask():ChgTaskVal(2, pos)
  player:ChangeSvrToMapPos(map, pos, instance, 0)
end
