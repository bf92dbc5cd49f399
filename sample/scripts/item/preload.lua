-- Loaded by the world's item module at start-up and on a script reload: the item scripts.
-- ItemEnv holds what they keep; SampleItemInfo shows reading a template through ItemMgr.
ItemEnv = ItemEnv or {}

-- The name, dialogue id and cells of count units of a template, or nil when it has none.
function ItemEnv.SampleItemInfo(genre, detail, particular, level, count)
    local item = ItemMgr:GetDescItem(genre, detail, particular, level)
    if item == nil then
        return nil
    end
    return item:GetName(), ItemMgr:GetItemDlgId(genre, detail, particular, level),
        ItemMgr:CalcItemSpace(genre, detail, particular, level, count)
end

-- Script-use items (template column item_attr_usetype 1). PreUseItem answers whether the
-- player may use the item now on the target id (0 for none), UseItem carries the use out;
-- a true first result of UseItem spends one use. The Lucky Scroll pays 100 money and is
-- refused while that would not fit into the bag's money; the Pet Egg (1,6,1,1) hatches the
-- pet of template 1 and is refused while the pet list is full; the Whistle (1,7,1,1) teaches
-- riding (skill 12) to a player who cannot ride yet and calls a Brown Horse (mount template 1),
-- and is refused while the mount list is full.
local LuckyScrollMoney = 100
local BagMoneyMax = 2000000000
local EggDetail = 6
local EggPet = 1
local WhistleDetail = 7
local WhistleRide = 1
local RidingSkill = 12
local RidingSkillLearned = 2

local function CanRide(player)
    return player:GetNpc():GetSkillList():FindSkill(RidingSkill) ~= nil
end

function ItemEnv.PreUseItem(player, item, target)
    if item:GetDetailType() == EggDetail then
        return player:GetCreatureList():IsCreatureCntLimit() == 0
    end
    if item:GetDetailType() == WhistleDetail then
        return not CanRide(player) or player:GetRideList():CanAdd() == 1
    end
    return player:GetMoneyInBox() <= BagMoneyMax - LuckyScrollMoney
end

function ItemEnv.UseItem(player, item, target)
    if item:GetDetailType() == EggDetail then
        return player:GetCreatureList():Add(EggPet, 1) ~= nil
    end
    if item:GetDetailType() == WhistleDetail then
        if not CanRide(player) then
            player:GetNpc():GetSkillList():AddSkill(RidingSkill, RidingSkillLearned)
        end
        return player:GetRideList():Create(WhistleRide) == 1
    end
    return player:TaskEarn(LuckyScrollMoney, 0) ~= 0
end
