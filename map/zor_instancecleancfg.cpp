#include "map/zor_instancecleancfg.h"

#include <cstdio>
#include <string>

SInstanceCleanCreator SInstanceCleanCfg::m_Creator;

SInstanceCleanCreator::SInstanceCleanCreator() : STabConfigCreator("./settings/map/instanceclean.txt") {
    DecColInt("instanceclean_ruleid");
    DecColStr("instanceclean_desc", 64);
    char name[96];
    const auto dec = [&](bool text, const char* pattern, int32_t a, int32_t b) {
        std::snprintf(name, sizeof name, pattern, a, b);
        if (text) {
            DecColStr(name, 64);
        } else {
            DecColInt(name);
        }
    };
    for (int32_t lv = 0; lv < 3; ++lv) {
        dec(false, "instanceclean_isenable_cleaninstlv%d", lv, 0);
        dec(false, "instanceclean_finish_statusid_lv%d", lv, 0);
        for (const char* type : {"gold", "ib"}) {
            char prefix[64];
            std::snprintf(prefix, sizeof prefix, "instanceclean_%s_", type);
            const std::string base = prefix;
            dec(false, (base + "costgold_lv%d").c_str(), lv, 0);
            dec(false, (base + "costfightval_lv%d").c_str(), lv, 0);
            dec(false, (base + "costtime_lv%d").c_str(), lv, 0);
            dec(false, (base + "expcfg_lv%d").c_str(), lv, 0);
            for (int32_t k = 0; k < kInstCleanAwardNum; ++k)
                dec(true, (base + "award_item%d_lv%d").c_str(), k, lv);
            for (int32_t k = 0; k < kInstCleanAwardNum; ++k)
                dec(false, (base + "award_itempro%d_lv%d").c_str(), k, lv);
        }
    }
}

ILogicCfg* SInstanceCleanCreator::Create() {
    return new SInstanceCleanCfg(GetPath().c_str(), &GetDecleration());
}

SInstanceCleanCfgQueryer::SInstanceCleanCfgQueryer(uint32_t rule) {
    const SInstanceCleanCfg* table = SGetInstanceCleanCfg();
    if (table != nullptr) *static_cast<STabRowQueryer*>(this) = table->GetIdRow(rule);
}
