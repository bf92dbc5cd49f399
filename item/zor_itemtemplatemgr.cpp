#include "item/zor_itemtemplatemgr.h"

#include <memory>

#include "server/zor_servercore.h"

namespace {

struct STableFile {
    const char* name;
    const char* path;
};

constexpr STableFile kTemplates[] = {
    {"itemhorse", "./settings/item/horse.txt"},
    {"itemarmorup", "./settings/item/armorup.txt"},
    {"itemarmordown", "./settings/item/armordown.txt"},
    {"itemhelm", "./settings/item/helm.txt"},
    {"itemboot", "./settings/item/boot.txt"},
    {"itemshoulder", "./settings/item/shoulder.txt"},
    {"itemmantle", "./settings/item/mantle.txt"},
    {"itemearring", "./settings/item/earring.txt"},
    {"itemring", "./settings/item/ring.txt"},
    {"itemcuff", "./settings/item/cuff.txt"},
    {"itempendant", "./settings/item/pendant.txt"},
    {"itemmedicine", "./settings/item/medicine.txt"},
    {"itemquest", "./settings/item/quest.txt"},
    {"itemmaterial", "./settings/item/material.txt"},
    {"itemtarget", "./settings/item/target.txt"},
    {"itemchest", "./settings/item/chest.txt"},
    {"itemfloridarms", "./settings/item/weapon.txt"},
    {"itemhair", "./settings/item/hair.txt"},
    {"itemface", "./settings/item/face.txt"},
    {"itemnamebound", "./settings/item/namebound.txt"},
    {"itematker", "./settings/item/val_atker.txt"},
    {"itemlifer", "./settings/item/val_lifer.txt"},
    {"itemdefender", "./settings/item/val_dfder.txt"},
    {"itemmagicer", "./settings/item/val_magier.txt"},
    {"itemexploder", "./settings/item/val_exploder.txt"},
    {"itemexploddfder", "./settings/item/val_explodedfder.txt"},
    {"itemrecover", "./settings/item/val_recover.txt"},
    {"itemprotector", "./settings/item/val_protector.txt"},
    {"itemspeeder", "./settings/item/val_speeder.txt"},
    {"itemstone", "./settings/item/stones.txt"},
    {"ridesit", "./settings/item/ride_sit.txt"},
    {"ridedrop", "./settings/item/ride_drop.txt"},
    {"ctnecklace", "./settings/item/ctnecklace.txt"},
    {"ctamulet", "./settings/item/ctamulet.txt"},
    {"ctarmor", "./settings/item/ctarmor.txt"},
    {"ctadorn", "./settings/item/ctadorn.txt"},
};

constexpr STableFile kRandomBatches[] = {
    {"rand_itemstone", "./settings/item/randombatch/stones.txt"},
    {"rand_itematker", "./settings/item/randombatch/val_atker.txt"},
    {"rand_itemlifer", "./settings/item/randombatch/val_lifer.txt"},
    {"rand_itemdefender", "./settings/item/randombatch/val_dfder.txt"},
    {"rand_itemmagicer", "./settings/item/randombatch/val_magier.txt"},
    {"rand_itemexploder", "./settings/item/randombatch/val_exploder.txt"},
    {"rand_itemexploddfder", "./settings/item/randombatch/val_explodedfder.txt"},
    {"rand_itemrecover", "./settings/item/randombatch/val_recover.txt"},
    {"rand_itemprotector", "./settings/item/randombatch/val_protector.txt"},
    {"rand_itemspeeder", "./settings/item/randombatch/val_speeder.txt"},
    {"rand_ride_sit", "./settings/item/randombatch/equip_val_sit.txt"},
    {"rand_ride_drop", "./settings/item/randombatch/equip_val_drop.txt"},
    {"rand_ctnecklace", "./settings/item/randombatch/val_ctnecklace.txt"},
    {"rand_ctamulet", "./settings/item/randombatch/val_ctamulet.txt"},
    {"rand_ctarmor", "./settings/item/randombatch/val_ctarmor.txt"},
    {"rand_ctadorn", "./settings/item/randombatch/val_ctadorn.txt"},
};

constexpr int kTemplateNum = int(sizeof(kTemplates) / sizeof(kTemplates[0]));
constexpr int kRandomBatchNum = int(sizeof(kRandomBatches) / sizeof(kRandomBatches[0]));

SItemTemplateCreator g_ItemTemplateCreators[kTemplateNum];
SItemRandomBatchSetCreator g_ItemRandomBatchCreators[kRandomBatchNum];

std::unique_ptr<SItemTemplateId[]> g_LogList;

template <class C, int N>
int RegTables(const STableFile (&tables)[N], C (&creators)[N]) {
    for (int i = 0; i < N; ++i) {
        creators[i].SetPath(tables[i].path);
        if (g_CfgMgr->RegCfg(tables[i].name, &creators[i], kCfgLoadSecondPass) == 0) return 0;
    }
    return 1;
}

template <int N>
void AquireTables(const STableFile (&tables)[N], SCfgReaderMap& map, std::vector<ILogicCfgReader*>& readers) {
    for (const STableFile& t : tables) {
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(t.name) : nullptr;
        readers.push_back(reader);
        map[t.name] = reader;
    }
}

}  // namespace

int SGlobalReqItemTemplates() {
    if (g_CfgMgr == nullptr) return 0;
    return RegTables(kTemplates, g_ItemTemplateCreators) != 0 &&
                   RegTables(kRandomBatches, g_ItemRandomBatchCreators) != 0
               ? 1
               : 0;
}

void SItemTemplateMgr::RegSelf(SCfgReaderMap& map) {
    m_Readers.clear();
    AquireTables(kTemplates, map, m_Readers);
    AquireTables(kRandomBatches, map, m_Readers);
}

bool SItemTemplateMgr::ReloadItemExtraScripts() const {
    return SGetScriptEnv() != nullptr;
}

int SGlobalBuildLogItem() {
    g_LogList = std::make_unique<SItemTemplateId[]>(kItemLogListSize);
    if (g_CfgMgr == nullptr) return 0;
    for (const char* name : {"itemmedicine", "itemquest", "itemmaterial", "itemtarget"}) {
        ILogicCfgReader* reader = g_CfgMgr->AquireCfgReader(name);
        if (reader == nullptr) return 0;
        reader->Release();
    }
    return 1;
}

void SGlobalUnitBuildLogItem() {
    g_LogList.reset();
}

const SItemTemplateId* SGetTemplateIdByLogList(int n) {
    return g_LogList && n >= 0 && n < kItemLogListSize ? &g_LogList[size_t(n)] : nullptr;
}
