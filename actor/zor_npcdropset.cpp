#include "actor/zor_npcdropset.h"

#include <cstdio>

SNpcDropSetCreator SNpcDropSet::m_Creator;

namespace {

void DecItem(STabConfigCreator& creator, const char* prefix) {
    char name[96];
    snprintf(name, sizeof(name), "%s_id", prefix);
    creator.DecColStr(name, 64);
    for (const char* suffix : {"count_min", "count_max", "rate"}) {
        snprintf(name, sizeof(name), "%s_%s", prefix, suffix);
        creator.DecColInt(name);
    }
}

}  // namespace

SNpcDropSetCreator::SNpcDropSetCreator() : STabConfigCreator("./settings/npc/npcdrop.txt") {
    for (const char* name :
         {"npc_drop_id", "npc_drop_maxrand_rate", "npc_drop_money_rand_rate", "npc_drop_money_min",
          "npc_drop_money_min_lvparam0", "npc_drop_money_min_lvparam1", "npc_drop_money_min_lvparam2",
          "npc_drop_money_max", "npc_drop_money_max_lvparam0", "npc_drop_money_max_lvparam1",
          "npc_drop_money_max_lvparam2"}) {
        DecColInt(name);
    }
    char prefix[64];
    for (int i = 0; i < kNpcDropItems; ++i) {
        snprintf(prefix, sizeof(prefix), "npc_drop_item%d", i);
        DecItem(*this, prefix);
    }
    for (int g = 0; g < kNpcDropGroups; ++g) {
        for (int j = 0; j < kNpcDropGroupItems; ++j) {
            snprintf(prefix, sizeof(prefix), "npc_drop_group_%d_item%d", g, j);
            DecItem(*this, prefix);
        }
    }
}

ILogicCfg* SNpcDropSetCreator::Create() {
    return new SNpcDropSet(GetPath().c_str(), &GetDecleration());
}

bool SNpcDropSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}

SNpcDropQueryer::SNpcDropQueryer(unsigned int dropId) : SNpcDropQueryer(SGetNpcDropSet(), dropId) {}

SNpcDropQueryer::SNpcDropQueryer(const SNpcDropSet* set, unsigned int dropId) {
    if (set != nullptr && dropId != 0) set->GetRowQueryer(*this, int(dropId - 1));
}

bool SNpcDropQueryer::GetDropItemAttr(int item, SItemTemplateId& id, int& countMin, int& countMax) const {
    if (item < 0 || item >= kNpcDropItems) return false;
    return ReadItem(kNpcDropItem0 + 4 * item, id, countMin, countMax);
}

bool SNpcDropQueryer::GetDropItemAttr(int group, int item, SItemTemplateId& id, int& countMin,
                                      int& countMax) const {
    if (group < 0 || group >= kNpcDropGroups || item < 0 || item >= kNpcDropGroupItems) return false;
    return ReadItem(kNpcDropGroup0 + 16 * group + 4 * item, id, countMin, countMax);
}

bool SNpcDropQueryer::ReadItem(int firstCol, SItemTemplateId& id, int& countMin, int& countMax) const {
    if (!SItemTemplateStr2Id(GetStr(firstCol), id)) return false;
    countMin = GetInt(firstCol + 1);
    countMax = GetInt(firstCol + 2);
    return true;
}
