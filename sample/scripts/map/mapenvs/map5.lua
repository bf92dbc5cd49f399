-- Ember Ring (template 5): a battle of two camps with points of battle type 1 on score kind 0.
-- It begins when its second player arrives; the first player of a camp to reach the flag wins
-- the battle for his camp (camp 1 is the body's camp 1, every other player camp 2).
-- A copy opened while a global boss fight runs is the boss's arena instead: the boss (template
-- 15, AI type 4) stands beside the entry point, and every player joins the camp that fights it
-- while he is there.
local kBossTemplate, kBossLevel = 15, 1
local kBossX, kBossY, kBossZ = 2000, 2150, 0
local kFighterCamp = 2

MapScripts[5] = {
  OnMapOpen = function(map)
    if SGetGBoss():IsProcess() ~= 0 then
      NpcSet:CreateMapNpc(5, kBossTemplate, kBossLevel, kBossX, kBossY, kBossZ, map:GetInstanceId())
      return
    end
    map:FormatForBattle(1, 0)
  end,
  OnPlayerEnter = function(map, player)
    if map:FindNpcByTemplateId(kBossTemplate) ~= nil then
      player:GetNpc():SetCamp(kFighterCamp)
      return
    end
    if map:GetGameState() == 0 and map:GetPlayerCount() >= 2 then
      map:BeginBattle()
    end
  end,
  OnPlayerLeave = function(map, player)
    if map:FindNpcByTemplateId(kBossTemplate) ~= nil then
      player:GetNpc():SetCamp(0)
    end
  end,
  OnPlayerTrap = function(map, player, name, trap)
    if name ~= "flag" or map:GetGameState() ~= 1 then
      return
    end
    map:EndBattle(player:GetNpc():GetCamp() == 1 and 1 or 0)
  end,
}
