-- Tower Hall (template 6): layer 1 of the tower raid. The first player to arrive in a copy raises
-- the layer around him: its spawn groups at their points "SGD1".., its transfer NPC (the smith,
-- template 12, which also tells that the copy is raised) and its special NPC.
local kLayer = 1
local kTransNpc = 12
local kSpawnGroups = 13

MapScripts[6] = {
  OnPlayerEnter = function(map, player)
    if map:FindNpcByTemplateId(kTransNpc) ~= nil then
      return
    end
    local tower, body = SGetTowerRaid(), player:GetNpc()
    for group = 1, kSpawnGroups do
      tower:Spawn(body, kLayer, group)
    end
    tower:SpawnTranser(body, kLayer)
    tower:SpawnSpecail(body, kLayer)
  end,
}
