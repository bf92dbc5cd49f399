-- Ember Ring (template 5): a battle of two camps with points of battle type 1 on score kind 0.
-- It begins when its second player arrives; the first player of a camp to reach the flag wins
-- the battle for his camp (camp 1 is the body's camp 1, every other player camp 2).
MapScripts[5] = {
  OnMapOpen = function(map)
    map:FormatForBattle(1, 0)
  end,
  OnPlayerEnter = function(map, player)
    if map:GetGameState() == 0 and map:GetPlayerCount() >= 2 then
      map:BeginBattle()
    end
  end,
  OnPlayerTrap = function(map, player, name, trap)
    if name ~= "flag" or map:GetGameState() ~= 1 then
      return
    end
    map:EndBattle(player:GetNpc():GetCamp() == 1 and 1 or 0)
  end,
}
