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
