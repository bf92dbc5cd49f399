-- Status 16, the operation status of the sample's inlay rule: inlays the stone the compound
-- check chose into the rule's source equipment and hands the inlay's code to the compound,
-- which takes the materials only when that code is 0.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[16] = function(status)
    local body = status:GetTarget()
    local player = body ~= nil and body:GetPlayer() or nil
    if player == nil then
        return
    end
    local compound = player:GetCompound()
    local equip = compound:GetSrcItem()
    if equip == nil or compound:GetStoneIdx() < 0 then
        compound:SetResultCode(compound_error_no_stone)
        return
    end
    compound:SetResultCode(equip:Inlay(compound:GetStoneIdx()))
end
