#include "task/zor_lvgift.h"

#include <string>

SLGiftCreator SLGift::m_Creator;

SLGiftCreator::SLGiftCreator() : STabConfigCreator("./settings/task/lvgift.txt") {
    DecColInt("lv_gift_attr_lv");
    for (int k = 0; k < kLGiftItemNum; ++k) {
        DecColStr(("lv_gift_attr_item_" + std::to_string(k)).c_str(), 64);
        DecColInt(("lv_gift_attr_item_cnt_" + std::to_string(k)).c_str());
    }
}

ILogicCfg* SLGiftCreator::Create() {
    return new SLGift(GetPath().c_str(), &GetDecleration());
}

bool SLGift::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SLGift::Build() {
    m_LvRows.clear();
    for (int row = 0; row < GetRowNum(); ++row) m_LvRows[GetInt(row, kLGiftLevel)] = row;
}

int32_t SLGift::GetLvGifts(int32_t level) const {
    const auto found = m_LvRows.find(level);
    return found != m_LvRows.end() ? found->second : -1;
}
