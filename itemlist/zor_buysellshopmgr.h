// The shop tables: "buysellinfo" ("./settings/item/buysell/info.txt"), then "buysell%d"
// (1..100, "./settings/item/buysell/%d.txt"): their start-up registration and the manager
// that holds one world core's readers.
// The registration runs on the main thread at start-up; a manager is used on its core's
// thread.
#pragma once

#include "config/zor_cfgfamily.h"

constexpr int kBuySellShops = 100;

// "buysellinfo", then the shops up to the first file the pak manager does not find.
int SGlobalRegShopCfg();

class SBuySellShopMgr {
public:
    void RegSelf(SCfgReaderMap& map) {
        m_Info.RegSelf(map);
        m_Shops.RegSelf(map);
    }

private:
    SCfgFamilyReaders m_Info{"buysellinfo", 0, 1};
    SCfgFamilyReaders m_Shops{"buysell%d", 1, kBuySellShops};
};

// The calling world core's manager; null off the world threads.
SBuySellShopMgr* SGetBuySellShopMgr();
