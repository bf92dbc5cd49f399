-- Pet Arena (template 360): where a pet arena fight is replayed. A player moved here by a
-- replay reads his current fight record round by round; the sample tells him each side's pet,
-- its owner and the damage it dealt over the fight's rounds.
MapScripts[360] = {
  OnPlayerEnter = function(map, player)
    local fight = player:GetCreatureList():GetActivity()
    local rounds = fight:GetAllRound()
    if rounds <= 0 then
      return
    end
    local dealt = {0, 0}
    for round = 0, rounds - 1 do
      for side = 0, 1 do
        dealt[side + 1] = dealt[side + 1] + fight:GetCrtDamageVal(side, round)
      end
    end
    player:SysMsg(string.format("%s (%s) %d : %d %s (%s), %d rounds", fight:GetCrtName(0),
                                fight:GetCrtMasterName(0), dealt[1], dealt[2], fight:GetCrtName(1),
                                fight:GetCrtMasterName(1), rounds))
  end,
}
