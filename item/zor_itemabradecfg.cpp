#include "item/zor_itemabradecfg.h"

#include <string>

SItemAbradeCfgCreator SItemAbradeCfg::m_Creator;
SItemCostRewardCfgCreator SItemCostRewardCfg::m_Creator;

SItemAbradeCfgCreator::SItemAbradeCfgCreator() : SIniConfigCreator("./settings/item/abrade.ini") {
    BeginDecSection("abrade_repair");
    DecKeyInt("abrade_repair_factor");
    DecKeyInt("abrade_repair_maxdur_dropfactor");
    EndDecSection();
    for (int mode = 0; mode < kAbradeModes; ++mode) {
        BeginDecSection(("abrade_mode_" + std::to_string(mode)).c_str());
        DecKeyInt("abrade_line");
        DecKeyInt("abrade_val_type");
        DecKeyInt("abrade_val");
        EndDecSection();
    }
}

ILogicCfg* SItemAbradeCfgCreator::Create() {
    return new SItemAbradeCfg(GetPath().c_str(), &GetDecleration());
}

SItemCostRewardCfgCreator::SItemCostRewardCfgCreator()
    : STabConfigCreator("./settings/item/itemcostreward.txt") {
    DecColInt("itemcost_type_id");
    DecColStr("itemcost_name", 64);
    DecColInt("itemcost_item_id");
    DecColInt("itemcost_item_save_taskid");
    for (int step = 0; step < kCostRewardSteps; ++step)
        DecColInt(("itemcost_rewardtype" + std::to_string(step) + "_costcnt").c_str());
    const char* families[] = {"_gift", "_cnt", "_isbind"};
    for (const char* family : families) {
        for (int step = 0; step < kCostRewardSteps; ++step) {
            for (int gift = 0; gift < kCostRewardGifts; ++gift) {
                const std::string name =
                    "itemcost_rewardtype" + std::to_string(step) + family + std::to_string(gift);
                if (family == families[0])
                    DecColStr(name.c_str(), 64);
                else
                    DecColInt(name.c_str());
            }
        }
    }
}

ILogicCfg* SItemCostRewardCfgCreator::Create() {
    return new SItemCostRewardCfg(GetPath().c_str(), &GetDecleration());
}
