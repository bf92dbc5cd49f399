// The two slower ways equipment grows: the potency of a dress item, read through the suit
// upgrade table of its detail type, and the foster parameter and foster level of value
// equipment, read through the foster and decompose tables. Called on the owning world core's
// thread.
#include <cstdint>
#include <cstdio>

#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "player/zor_player.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"

namespace {

// Part numbers are the detail type minus 16, so detail 18 is part 2, and they select the cost item
// and cost column.
constexpr int32_t kFosterFirstDetail = 16;  // atker .. speeder: details 16..24
constexpr int32_t kFosterParts = 9;
constexpr int32_t kFosterLevelStep = 5;
constexpr int32_t kFosterMinColour = 2;
constexpr int32_t kRandomMethodRolled = 1;
constexpr int32_t kFosterParamBase = 1000;
constexpr int32_t kFosterLogEvent = 315;

// The foster table row of an item level, invalid without one.
STabRowQueryer FosterRow(int32_t level) {
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    return SFosterEquipCfgQueryer(table != nullptr ? table->GetRowIdxByLvReq(level) : -1);
}

// The suit upgrade row of a dress item's detail type; invalid otherwise.
STabRowQueryer SuitRow(const SItem& item, bool dress) {
    // Row -1 stands for "no row", so callers test IsValid instead of checking the table and the
    // item type themselves.
    const SSuitUpgradeCfg* table = SGetSuitUpgradeCfg();
    return SSuitUpgradeQueryer(dress && table != nullptr ? table->FindRowByPart(item.GetDetailType()) : -1);
}

// Whether a potency reaches the limit of an attribute group 0..4 of a valid row.
bool GroupReached(const STabRowQueryer& row, int group, int32_t potency) {
    return row.IsValid() && group >= 0 && group < kSuitUpgradeGroups &&
           potency >= row.GetInt(kSuitUpgradeLimitLv + kSuitUpgradeGroupCols * group);
}

// A base value scaled by a model's low (step 0) or high (step 1) roll over the foster
// parameter's base.
int32_t FosterScaled(int32_t base, const STabRowQueryer& row, int model, int step, int32_t param) {
    const int64_t rand = row.GetInt(kFosterLowRand0 + kFosterStepsPerModel * model + step);
    // The larger the foster parameter, the smaller the result: base 500, roll 60 and parameter 200
    // give 30000 / 1200 = 25. The product is taken in 64 bits.
    return int32_t(int64_t(base) * rand / (int64_t(param) + kFosterParamBase));
}

}  // namespace

int32_t SItem::GetMaxPotency() const {
    const STabRowQueryer row = SuitRow(*this, IsDress());
    return row.IsValid() ? row.GetInt(kSuitUpgradeMaxLv) : -1;
}

void SItem::ChgSuitUpgrade(int32_t potency) {
    // Needs a suit row for the detail type but does not check for a dress item or the maximum
    // potency; ModSuitUpgrade does the capping.
    if (potency < 0 || !SuitRow(*this, true).IsValid()) return;
    ChgAutoSyncAttr(itemattr_suitupgrade, potency);
}

// Clamps the new potency to 0..maximum: from 8 with a maximum of 10, a delta of 5 gives 10 and -20
// gives 0. Without a suit row the maximum is -1, which ChgSuitUpgrade then refuses, so nothing
// changes.
void SItem::ModSuitUpgrade(int32_t delta) {
    const int64_t wanted = int64_t(m_Attrs[itemattr_suitupgrade]) + delta;
    const int64_t low = wanted < 0 ? 0 : wanted;
    const int32_t max = GetMaxPotency();
    ChgSuitUpgrade(int32_t(low < max ? low : max));
}

int32_t SItem::GetPotencyAttrVal(int group) const {
    // A nonzero itemattr_overdate makes the row invalid, so the item grants no potency attribute.
    // GetPotencyAttrMappingID uses the same condition, so value and id are present or absent
    // together.
    const STabRowQueryer row = SuitRow(*this, IsDress() && m_Attrs[itemattr_overdate] == 0);
    const int32_t potency = m_Attrs[itemattr_suitupgrade];
    if (!GroupReached(row, group, potency)) return -1;
    // Linear in the potency: with parameters 3 and 15, potency 20 gives 3 * 20 + 15 = 75. Below
    // the group's limit the answer is -1, not 0.
    return row.GetInt(kSuitUpgradeParam0 + kSuitUpgradeGroupCols * group) * potency +
           row.GetInt(kSuitUpgradeParam1 + kSuitUpgradeGroupCols * group);
}

int32_t SItem::GetPotencyAttrMappingID(int group) const {
    const STabRowQueryer row = SuitRow(*this, IsDress() && m_Attrs[itemattr_overdate] == 0);
    return GroupReached(row, group, m_Attrs[itemattr_suitupgrade])
               ? row.GetInt(kSuitUpgradeAttrId0 + kSuitUpgradeGroupCols * group)
               : -1;
}

// Requires rolled value equipment of colour 2 or higher within the level bounds. The upper bound
// is exclusive: with a limit of 100 and a requirement of 80, foster level 15 passes and 20 does
// not.
bool SItem::CanBeFoster() const {
    const SFosterEquipCfg* table = SGetFosterEquipCfg();
    const int32_t requirement = Col(kItemAttrLvReq);
    return GetGenre() == item_equip && GetEquipSubType() == equip_sub_type_val && table != nullptr &&
           table->GetRowNum() > 0 && requirement >= table->GetMinLvLimit() &&
           Col(kItemAttrRandomMethod) == kRandomMethodRolled && m_Colour >= kFosterMinColour &&
           requirement + m_Attrs[itemattr_fosterlv] < SItemCfgInt(kItemFosterEquip, kItemFosterMaxLvLimit);
}

int32_t SItem::GetFosterAttrParamLimit() const {
    // Foster rows are found by the effective level, the template's requirement plus the foster
    // level gained: 80 + 10 looks up 90.
    return FosterRow(Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv]).GetInt(kFosterParamLimit);
}

const char* SItem::GetFosterPartItemTempID() const {
    const int32_t part = GetDetailType() - kFosterFirstDetail;
    if (GetGenre() != item_equip || part < 0 || part >= kFosterParts) return "";
    const SItemCfg* cfg = SGetItemCfg();
    return cfg != nullptr ? cfg->GetStr(kItemFosterEquip, kItemFosterCostItem0 + part) : "";
}

int32_t SItem::GetFosterPartItemCostCnt() const {
    const int32_t part = GetDetailType() - kFosterFirstDetail;
    // -1 marks an item with no foster part, which differs from a cost of 0.
    if (GetGenre() != item_equip || part < 0 || part >= kFosterParts) return -1;
    return FosterRow(Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv]).GetInt(kFosterAtkerCost + part);
}

int32_t SItem::GetFosterComItemCostCnt() const {
    return SItemCfgInt(kItemFosterEquip, kItemFosterCostModules) * GetFosterPartItemCostCnt();
}

// Lowest gain the next foster with this model shows for the attribute type; the next method gives
// the highest. -1 when the item cannot be fostered or the model is unknown.
int32_t SItem::GetNextFosterBaseAppendMinAttr(int type, int model) const {
    if (!CanBeFoster() || model < 0 || model >= kFosterModels) return -1;
    return FosterScaled(GetBaseAppendAttr(type, 0),
                        FosterRow(Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv]), model, 0,
                        m_Attrs[itemattr_fosterparam]);
}

int32_t SItem::GetNextFosterBaseAppendMaxAttr(int type, int model) const {
    if (!CanBeFoster() || model < 0 || model >= kFosterModels) return -1;
    return FosterScaled(GetBaseAppendAttr(type, 0),
                        FosterRow(Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv]), model, 1,
                        m_Attrs[itemattr_fosterparam]);
}

// Adds parameter to the foster parameter, or a roll between the model's low and high when it is
// -1. A given parameter is not checked against that range.
void SItem::OnEquipFoster(int model, int32_t parameter) {
    if (!CanBeFoster() || model < 0 || model >= kFosterModels) return;
    const int32_t old = m_Attrs[itemattr_fosterparam];
    const int32_t limit = GetFosterAttrParamLimit();
    // Read before any attribute changes, so limit and roll range belong to the level the item had
    // on entry.
    const STabRowQueryer row = FosterRow(Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv]);
    const int32_t low = row.GetInt(kFosterLowRand0 + kFosterStepsPerModel * model);
    const int32_t high = row.GetInt(kFosterLowRand0 + kFosterStepsPerModel * model + 1);
    // Both ends are included: 10..15 draws 0..5. The draw is made even when a parameter was given.
    const int32_t r = high >= low ? SLogicRand(high + 1 - low) : 0;
    if (parameter == -1) {
        const int32_t rolled = low + r < low ? low : low + r;
        parameter = rolled < high ? rolled : high;
    }
    ChgAutoSyncAttr(itemattr_fosterparam, old + parameter);
    // Compares the parameter from before the addition. With a limit of 300, going from 290 to 310
    // keeps the level; the next foster starts at 310 and raises it by 5. The parameter is not
    // reset.
    if (old >= limit) ChgAutoSyncAttr(itemattr_fosterlv, m_Attrs[itemattr_fosterlv] + kFosterLevelStep);
    const SPlayer* owner = g_Players.Get(m_Owner);
    // The item has already changed here; without a valid owner only the log entry is left out.
    if (owner == nullptr || !owner->IsValid()) return;
    const SItemTemplateId id = GetTemplateId();
    char text[96];
    snprintf(text, sizeof text, "exc suc,tempid = %d,%d,%d,%d, param = %d", id.genre, id.detailType,
             id.particular, id.level, parameter);
    // The logged level includes a raise made just above.
    SCommonLog(kFosterLogEvent, owner->GetUUIDStr(), nullptr, nullptr,
               Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv], model, text, 0, owner->GetDataSvr());
}

// The best count among the rows whose level and colour limits the item meets, in any row order; 0
// without a match or table. At level 65 and colour 3, a row (40, 2, 3 stones) counts and a row
// (60, 4, 8 stones) fails on colour, giving 3.
int32_t SItem::GetDecomposeGainStoneCnt() const {
    const SDecomposeEquipCfg* table = SGetDecomposeEquipCfg();
    const int32_t level = Col(kItemAttrLvReq) + m_Attrs[itemattr_fosterlv];
    int32_t best = 0;
    for (int row = 0; table != nullptr && row < table->GetRowNum(); ++row) {
        if (table->GetInt(row, kDecomposeLimitLv) > level) continue;
        const int32_t offer = table->GetInt(row, kDecomposeLimitColor) <= m_Colour
                                  ? table->GetInt(row, kDecomposeProduceCnt)
                                  : 0;
        best = offer > best ? offer : best;
    }
    return best;
}
