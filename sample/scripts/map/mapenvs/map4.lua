-- Trial Hall (template 4): a game instance. The game begins when the first player arrives;
-- whoever reaches the goal at the hall's far end finishes it for everyone on the map, whose
-- players then get their results and open their normal gift round.
MapScripts[4] = {
  OnPlayerEnter = function(map, player)
    map:BeginGame()
  end,
  OnPlayerTrap = function(map, player, name, trap)
    if name ~= "goal" or map:GetGameState() ~= 1 then
      return
    end
    map:EndGame()
    map:RestartIterPlayer()
    local each = map:IterPlayer()
    while each ~= nil do
      each:GetInstanceAgent():BeginGiftRound()
      each = map:IterPlayer()
    end
  end,
}
