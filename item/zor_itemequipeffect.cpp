// What a worn item adds to its wearer: its attributes through the actor's attribute algebra,
// the statuses it keeps on him, the skill it activates and the figure it shows; switching it
// on and off, and the read-only sums of its attributes that other features ask for.
#include <cstdint>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_statustemplateset.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "skill/zor_npcskilllist.h"

namespace {

constexpr int32_t kDressDetailFlorid = 12;
constexpr int32_t kWeaponDetail = 16;
constexpr int32_t kFigureRing = 10;
constexpr int32_t kFigureRingOther = 11;
constexpr int32_t kFigureRingPos = 6;
constexpr int kActiveElems = 5;
constexpr int kValueSettings = 118;
constexpr int kValueDivisorKey = 52;
constexpr int kStatusAttrValue = 33;  // the status attribute row's worth column

bool IsAttrType(int type) {
    return type >= 0 && type < item_append_attr_num;
}

// Adds one value to the wearer (negated to take it away); types outside 0..117 and zero
// values add nothing.
void Modify(SNpc& wearer, int type, int32_t value) {
    if (IsAttrType(type) && value != 0) SNpcNumeric::m_Modifiers[size_t(type)](wearer, value);
}

int32_t StatusWorth(int32_t status) {
    // An id of 0 or below means no status and is worth nothing, as is an id without a row.
    if (status <= 0) return 0;
    const SStatusAttrQueryer row{unsigned(status)};
    return row.IsValid() ? row.GetInt(kStatusAttrValue) : 0;
}

}  // namespace

bool SItem::IsDress() const {
    return GetGenre() == item_equip && GetEquipSubType() == equip_sub_type_dress;
}

int32_t SItem::RandomAttrBonus(int32_t value) const {
    const int32_t colourFactor = SItemCfgInt(kItemAffectRandomCfg, m_Colour);
    // The bonus is a percentage: colour factor times batch count, plus the total upgrade
    // percentage. Factor 5 with 2 batches and a total of 10 gives 20 percent, so a value of 300
    // earns 60. Multiplying before dividing keeps small values from being lost.
    return int32_t((int64_t(colourFactor) * m_BatchCount + m_Attrs[itemattr_totalupgradep]) * value / 100);
}

int32_t SItem::GetRandomAttrVal(int i, uint32_t atMax) const {
    if (i < 0 || i >= kItemBaseRandomAttrs) return 0;
    const int32_t suitBase = IsDress() ? m_Attrs[itemattr_suitbasemod] : 0;
    if (m_Template.Table() == nullptr) return suitBase;
    switch (Col(kItemAttrRandomMethod)) {
        case 0:
            // Types and values alternate in the template, so the value of attribute i sits one
            // column after its type: i = 2 reads kItemRandomAttr0 + 5.
            return Col(kItemRandomAttr0 + 2 * i + 1) + suitBase;
        case 1: {
            const int64_t r = atMax != 0 ? m_BaseMax[i] : m_BaseVals[i];
            // Fostering counts in thousandths on top of 1000: a parameter of 200 turns a rolled 50
            // into 1200 * 50 / 1000 = 60.
            return int32_t((int64_t(m_Attrs[itemattr_fosterparam]) + 1000) * r / 1000);
        }
        default:
            return 0;
    }
}

// The common walk behind ChangeWearer and GetEquipAttr, so both see the same types and values.
// Types are passed on as read, without a range check; each callback has to refuse those outside
// the attribute range.
template <class Add>
void SItem::VisitOwnAttrs(Add&& add) const {
    const int32_t select = m_Attrs[itemattr_selectattr];
    if (select >= 0 && select <= 2) add(GetSelectableAttrType(select), GetSelectableAttrVal(select));
    for (int i = 0; i < kItemBaseRandomAttrs; ++i) {
        const int32_t v = GetRandomAttrVal(i, 0);
        add(GetRandomAttrType(i), v + RandomAttrBonus(v));
    }
    for (int b = 0; b < kItemBatches; ++b) {
        // A batch id of 0 marks an empty batch, whose entries are not read.
        if (m_Batches[b].id == 0) continue;
        for (int k = 0; k < kItemBatchEntries; ++k) add(GetRandomBatchAttrType(b, k), m_BatchVals[b][k]);
    }
    // The suit part that follows concerns only a dress whose overdate attribute is 0; its base
    // attributes and batches above are passed on regardless.
    if (!IsDress() || m_Attrs[itemattr_overdate] != 0) return;
    const SSuitUpgradeCfg* suit = SGetSuitUpgradeCfg();
    const int row = suit != nullptr ? suit->FindRowByPart(GetDetailType()) : -1;
    if (row < 0) return;
    const int32_t level = m_Attrs[itemattr_suitupgrade];
    for (int g = 0; g < kSuitUpgradeGroups; ++g) {
        if (suit->GetInt(row, kSuitUpgradeLimitLv + kSuitUpgradeGroupCols * g) > level) continue;
        // Each group grows linearly with the suit level: at level 6, parameters 3 and 10 give 3 *
        // 6 + 10 = 28.
        const int32_t v = suit->GetInt(row, kSuitUpgradeParam0 + kSuitUpgradeGroupCols * g) * level +
                          suit->GetInt(row, kSuitUpgradeParam1 + kSuitUpgradeGroupCols * g);
        const STabRowQueryer group =
            SAttrGroupQueryer(unsigned(suit->GetInt(row, kSuitUpgradeAttrId0 + kSuitUpgradeGroupCols * g)));
        if (v == 0 || !group.IsValid()) continue;
        // Every attribute of the group receives the whole value; it is not divided among them.
        for (int a = 0; a < kAttrGroupAttrs; ++a) add(group.GetInt(kAttrGroupAttr0 + a), v);
    }
}

template <class Stone>
void SItem::VisitStones(Stone&& stone) const {
    for (int s = 0; s < m_Slots.GetSlotCount(); ++s) {
        // A slot whose inlay is not a live item is skipped, so the callback can rely on a real
        // stone.
        if (SItem* inlaid = SGetLiveItem(m_Slots.GetInlay(s))) stone(*inlaid);
    }
}

// Taking off recomputes the values and adds them negated instead of replaying what was recorded.
// Whatever feeds them must therefore be the same as when the item was put on; code that changes
// such an attribute on a worn item switches it off first, as SetTotalUpgradeLvAttrP does.
void SItem::ChangeWearer(SNpc& wearer, bool on) {
    const int32_t sign = on ? 1 : -1;
    VisitOwnAttrs([&](int type, int32_t v) { Modify(wearer, type, sign * v); });
    for (int b = 0; b < kItemBatches; ++b) {
        const int32_t status = GetRandomBatchStatus(b);
        if (status <= 0) continue;
        if (on)
            wearer.AddTeamStatusByTplId(uint32_t(status), 0, 1);
        else
            wearer.RmvTeamStatusByTplId(uint32_t(status), 0, 1);
    }
    VisitStones([&](SItem& stone) {
        // The stone goes through the same steps as the item itself. Its basic status is handled
        // here by the item holding it, since ChangeWearer does not put on the basic status of the
        // item it is called on.
        stone.ChangeWearer(wearer, on);
        const int32_t status = stone.GetBasicStatusID(0);
        if (status <= 0) return;
        if (on)
            wearer.AddStatusTo(&wearer, uint32_t(status), 0, 0, kStatusPersistKeep, 0, 0);
        else
            wearer.GetStatusList().RmvStatusByTemplateID(uint32_t(status), 0);
    });
    ChangeTaughtSkill(wearer, on);
    const int32_t elem = GetActiveElemBuffId();
    if (elem > 0) {
        if (on)
            wearer.AddStatusTo(&wearer, uint32_t(elem), 0, 0, kStatusPersistKeep, 0, 0);
        else
            wearer.GetStatusList().RmvStatusByTemplateID(uint32_t(elem), 1);
    }
    // The stored worth is dropped on every switch, so the next GetValue works it out again.
    m_ValueCache = -1;
}

void SItem::ChangeTaughtSkill(SNpc& wearer, bool on) {
    SNpcSkillList& skills = wearer.GetSkillList();
    if (!on) {
        // Removal goes by the recorded skill instead of asking GetActivateSkillID again, so just
        // what this item taught is taken away.
        if (m_TaughtSkill != 0) skills.RemoveSkill(m_TaughtSkill);
        m_TaughtSkill = 0;
        return;
    }
    // A skill the wearer knows already is left to its own source: AddSkill refuses it, and
    // nothing is recorded, so switching off does not take it away.
    const int32_t skill = GetActivateSkillID();
    if (skill > 0 && skills.AddSkill(uint32_t(skill)) == 1) m_TaughtSkill = uint32_t(skill);
}

void SItem::ApplyAttr(SNpc& wearer) {
    ChangeWearer(wearer, true);
}

void SItem::DeApplyAttr(SNpc& wearer) {
    ChangeWearer(wearer, false);
}

// Adds to what the array already holds, which lets the stones below sum into the same array. A
// caller wanting this item's sums alone must zero it first, and it needs item_append_attr_num
// entries.
void SItem::GetEquipAttr(int32_t* attrs) const {
    if (attrs == nullptr) return;
    VisitOwnAttrs([&](int type, int32_t v) {
        if (IsAttrType(type)) attrs[type] += v;
    });
    VisitStones([&](SItem& stone) { stone.GetEquipAttr(attrs); });
}

// Covers the selected attribute and the base attributes with their percentage bonus; batch
// entries, suit groups and stones are left out. With atMax set, rolled attributes count at their
// highest roll.
int32_t SItem::GetBaseAppendAttr(int type, uint32_t atMax) const {
    if (!IsAttrType(type)) return 0;
    int32_t sum = 0;
    const int32_t select = m_Attrs[itemattr_selectattr];
    if (select >= 0 && select <= 2 && GetSelectableAttrType(select) == type)
        sum += GetSelectableAttrVal(select);
    for (int i = 0; i < kItemBaseRandomAttrs; ++i) {
        if (GetRandomAttrType(i) == type) sum += GetRandomAttrVal(i, atMax);
    }
    // The bonus is taken once on the sum: 50 and 30 at 25 percent give 80 + 20 = 100.
    return sum + RandomAttrBonus(sum);
}

int32_t SItem::GetAppendAttr(int type) const {
    int32_t sum = GetBaseAppendAttr(type, 0);
    VisitStones([&](SItem& stone) { sum += stone.GetAppendAttr(type); });
    return sum;
}

int32_t SItem::GetUpgradeBaseAppendAttr(int type) const {
    const int64_t total = m_Attrs[itemattr_totalupgradep];
    const int64_t colourFactor = SItemCfgInt(kItemAffectRandomCfg, m_Colour);
    // The whole as a percentage: 100 for the value itself plus the same bonus percentages
    // RandomAttrBonus uses.
    const int64_t below = total + int64_t(m_BatchCount) * colourFactor + 100;
    const int64_t foster = int64_t(m_Attrs[itemattr_fosterparam]) + 1000;
    if (below == 0 || foster == 0) return 0;
    // Works back from the finished value to the part the upgrade total gave, with fostering taken
    // out. A rolled 200 at foster 200 becomes 240, and a total of 20 without batches makes it 288;
    // 20 * 1000 * 288 / 120 / 1200 gives 40, which is 20 percent of the rolled 200.
    return int32_t(total * 1000 * GetBaseAppendAttr(type, 0) / below / foster);
}

int32_t SItem::GetBasicAttr(int type) const {
    if (!IsAttrType(type)) return 0;
    const int32_t method = Col(kItemAttrRandomMethod);
    int32_t sum = 0;
    for (int i = 0; i < kItemBaseRandomAttrs; ++i) {
        if (GetRandomAttrType(i) != type) continue;
        // Takes the template's or the rolled value as it stands, before fostering, suit base and
        // percentage bonus; other methods count as 0.
        sum += method == 0 ? Col(kItemRandomAttr0 + 2 * i + 1) : method == 1 ? m_BaseVals[i] : 0;
    }
    return sum;
}

// Sums the batch entries alone. GetAppendAttr leaves the item's own batches out, so RecalcValue
// can add the two without counting an entry twice.
int32_t SItem::GetRandomAttrValByType(int type) const {
    int32_t sum = 0;
    for (int b = 0; b < kItemBatches; ++b) {
        if (m_Batches[b].id == 0) continue;
        for (int k = 0; k < kItemBatchEntries; ++k) {
            if (GetRandomBatchAttrType(b, k) == type) sum += m_BatchVals[b][k];
        }
    }
    return sum;
}

int32_t SItem::GetFosterBaseAppendAttr(int type) const {
    const int64_t foster = m_Attrs[itemattr_fosterparam];
    if (foster + 1000 == 0) return 0;
    // The share fostering holds in the finished value, bonus included: at foster 200, a value of
    // 288 gives 288 * 200 / 1200 = 48.
    return int32_t(GetBaseAppendAttr(type, 0) * foster / (foster + 1000));
}

int32_t SItem::GetValue() {
    // -1 stands for "not worked out yet"; ChangeWearer puts it back.
    if (m_ValueCache == -1) RecalcValue();
    return m_ValueCache;
}

int32_t SItem::RecalcValue() {
    int64_t total = 0;
    for (int v = 0; v < kValueSettings; ++v) {
        // Each setting takes three cells: the attribute type, the mode and the weight. Setting 2
        // reads cells 6, 7 and 8, and a type of -1 marks an unused one.
        const int32_t type = SItemCfgInt(kItemValueSettings, 3 * v);
        if (type == -1) continue;
        const int64_t s = int64_t(GetAppendAttr(type)) + GetRandomAttrValByType(type);
        const int64_t value = s * SItemCfgInt(kItemValueSettings, 3 * v + 2);
        // Mode 0 takes the weight as a percentage: a sum of 40 at weight 250 adds 100. Mode 1 also
        // multiplies by the item's level requirement, so at 50 the same sum adds 5000. Other modes
        // add nothing.
        switch (SItemCfgInt(kItemValueSettings, 3 * v + 1)) {
            case 0:
                total += value / 100;
                break;
            case 1:
                total += int64_t(Col(kItemAttrLvReq)) * value / 100;
                break;
            default:
                break;
        }
    }
    total += GetItemValue();
    total += StatusWorth(GetBasicStatusID(0));
    for (int b = 0; b < kItemBatches; ++b) total += StatusWorth(GetRandomBatchStatus(b));
    const int32_t divisor = SItemCfgInt(kItemValueSettings, kValueDivisorKey);
    if (divisor >= 1) total = int64_t(uint64_t(total) / uint64_t(divisor));
    m_ValueCache = int32_t(total);
    return m_ValueCache;
}

int32_t SItem::GetActiveElemBuffId() const {
    const int32_t elem = GetActiveElem();
    // An element outside 0 to 4 gives 0, which ChangeWearer treats as no status.
    return elem >= 0 && elem < kActiveElems ? SPlayerCommonVar(kPlayerElemBuff0 + elem) : 0;
}

void SItem::Enable(uint32_t on) {
    const uint32_t state = on != 0 ? 1 : 0;
    // Repeating the current state does nothing; without this test a second call would add or
    // subtract the attributes twice.
    if (m_Enabled == state) return;
    m_Enabled = state;
    SPlayer* owner = g_Players.Get(m_Owner);
    SNpc* body = owner != nullptr && owner->IsValid() ? owner->GetNpc() : nullptr;
    if (body == nullptr) return;
    SPlayerItemList& list = owner->GetItemList();
    const bool figureShown = list.GetHideFigureMask() == 0;
    // This flag governs the figure only; attributes and statuses are switched either way. A weapon
    // shows when no figure is hidden and no florid arms are worn, a florid dress when no figure is
    // hidden, and other items always.
    bool follows = true;
    if (GetGenre() == item_equip && GetDetailType() == kWeaponDetail)
        follows = figureShown && !list.IsEquipFloridArms();
    else if (GetGenre() == item_equip && GetDetailType() == kDressDetailFlorid)
        follows = figureShown;
    if (state == 0) {
        DeApplyAttr(*body);
        if (follows) body->ChgFigure(uint32_t(GetResType()), 1, 1);
        return;
    }
    ApplyAttr(*body);
    int32_t part = GetResType();
    SItemPos place;
    if ((part == kFigureRing || part == kFigureRingOther) && list.GetItemPos(m_ID, place, nullptr))
        part = place.pos == kFigureRingPos ? kFigureRing : kFigureRingOther;
    if (follows)
        body->ChgFigure(uint32_t(part),
                        uint32_t(GetRes(body->GetProfession(), body->GetUnaryAttr(npc_unary_sex))), 1);
}
