#include "item/zor_itemcfg.h"

#include "server/zor_logicrand.h"

SItemCfgCreator SItemCfg::m_Creator("./settings/item/itemcfg.ini");
SItemExCfgCreator SItemExCfg::m_Creator("./settings/item/itemexcfg.ini");
SRandomItemCreator SRandomItemCfg::m_Creator("./settings/item/random_item.txt");

namespace {

constexpr int64_t kWideMax = int64_t(1) << 60;

}  // namespace

bool SRandomItemCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SRandomItemCfg::Build() {
    for (SGroup& g : m_Groups) g = SGroup();
    for (int r = 0; r < GetRowNum(); ++r) {
        const int group = GetInt(r, kRandomItemGroupId);
        if (group < 1 || group > kRandomItemGroups) continue;
        SGroup& g = m_Groups[group - 1];
        g.ids.push_back(uint32_t(GetInt(r, kRandomItemId)));
        g.total += GetInt(r, kRandomItemWeight);
    }
}

uint32_t SRandomItemCfg::RandomItem(int group) const {
    if (group < 1 || group > kRandomItemGroups) return 0;
    const SGroup& g = m_Groups[group - 1];
    const int64_t r = SLogicRandWide(g.total);
    int64_t sum = 0;
    for (uint32_t id : g.ids) {
        sum += GetInt(int(id) - 1, kRandomItemWeight);
        if (r < sum) return id;
    }
    return 0;
}

const std::vector<uint32_t>& SRandomItemCfg::GetGroup(int group) const {
    static const std::vector<uint32_t> kNone;
    return group >= 1 && group <= kRandomItemGroups ? m_Groups[group - 1].ids : kNone;
}

int64_t SRandomItemCfg::GetGroupWeight(int group) const {
    return group >= 1 && group <= kRandomItemGroups ? m_Groups[group - 1].total : 0;
}

int64_t SLogicRandWide(int64_t n) {
    if (n < 1) return 0;
    if (n > kWideMax) n = kWideMax;
    int64_t range = 1 << 15;
    int draws = 1;
    while (range < n) {
        range <<= 15;
        ++draws;
    }
    const int64_t limit = range - range % n;
    for (;;) {
        int64_t v = 0;
        for (int i = 0; i < draws; ++i) v = (v << 15) | SLogicRand(1 << 15);
        if (v < limit) return v % n;
    }
}

int32_t SItemCfgInt(int section, int key) {
    const SItemCfg* cfg = SGetItemCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}
