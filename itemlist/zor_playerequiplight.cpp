// The item list's equipment lights: statuses on the body that reward the upgrade level of the
// worn weapon (part 17) and the sum over the worn equipment (parts 18..30), inlaid stones and
// inlay arrangements. Operations mark a kind dirty; the once-a-second step refreshes the marked
// kinds. Called on the owning world core's thread only.
#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr int32_t kArmsPart = Itemdef::itempart_val_atker;
constexpr int32_t kFirstEquipPart = 18;
constexpr int32_t kLastEquipPart = 30;
constexpr int32_t kFloridArmsPart = 13;
constexpr const char* kFigureRecordName = "Figure";

// Keeps the status on the body when on, else takes it off; each only when needed.
void KeepLight(SNpc& body, int32_t status, bool on) {
    if (status <= 0) return;
    SNpcStatusList& statuses = body.GetStatusList();
    const bool has = statuses.FindStatusByTpltID(uint32_t(status)) != nullptr;
    if (on && !has)
        statuses.AddStatus(body.GetIndex(), uint32_t(status), 0, 0, 0, 0, nullptr, 0, 0, kStatusPersistKeep);
    else if (!on && has)
        statuses.RmvStatusByTemplateID(uint32_t(status), 1);
}

// The tier rule: the highest tier whose threshold the level reaches is kept on; below tier 0
// every tier is taken off, otherwise the other tiers stay as they are.
void RefreshTiers(SNpc& body, int32_t level, bool any, int firstStatus, int firstThreshold) {
    const auto status = [&](int t) { return SItemCfgInt(kItemEquipLight, firstStatus + kLightTierKeys * t); };
    const auto threshold = [&](int t) {
        return SItemCfgInt(kItemEquipLight, firstThreshold + kLightTierKeys * t);
    };
    if (!any || level < threshold(0)) {
        for (int t = 0; t < kLightTiers; ++t) KeepLight(body, status(t), false);
        return;
    }
    for (int t = kLightTiers - 1; t >= 0; --t) {
        if (threshold(t) <= level) {
            KeepLight(body, status(t), true);
            return;
        }
    }
}

bool HasStone(const SItem* item) {
    return item != nullptr && item->GetSlots().CalcUsdSlotCount() > 0;
}

bool HasArrangement(const SItem* item) {
    if (item == nullptr) return false;
    for (int i = 0; i < item->GetMaxInlayArrangeStatusNum(); ++i) {
        if (item->GetInlayArrangeStatusID(i) > 0) return true;
    }
    return false;
}

}  // namespace

void SPlayerItemList::MakeLightDirtyFlag(int32_t kind) {
    if (kind >= 0 && kind < kLightKinds) m_LightDirty[kind] = 1;
}

void SPlayerItemList::RefreshAllLight() {
    for (int kind = 0; kind < kLightKinds; ++kind) {
        if (m_LightDirty[kind] == 0) continue;
        m_LightDirty[kind] = 0;
        RefreshLight(kind);
    }
}

void SPlayerItemList::RefreshArmsAllLight() {
    for (int kind : {kLightArms, kLightArmsStone, kLightArmsSoul}) RefreshLight(kind);
}

void SPlayerItemList::RefreshEquipAllLight() {
    for (int kind : {kLightEquip, kLightEquipStone, kLightEquipSoul}) RefreshLight(kind);
}

SNpc* SPlayerItemList::LightBody() const {
    SPlayer* owner = GetBelongPlayer();
    return owner != nullptr ? owner->GetNpc() : nullptr;
}

void SPlayerItemList::RefreshLight(int kind) {
    SNpc* body = LightBody();
    if (body == nullptr) return;
    const SItem* arms = GetEquipment(kArmsPart);
    // The worn equipment of parts 18..30: the sum of their levels, any stone, any arrangement.
    int32_t sum = 0;
    bool anyEquip = false, stone = false, soul = false;
    for (int32_t part = kFirstEquipPart; part <= kLastEquipPart; ++part) {
        const SItem* item = GetEquipment(part);
        if (item == nullptr) continue;
        anyEquip = true;
        sum += item->GetUpgrade();
        stone = stone || HasStone(item);
        soul = soul || HasArrangement(item);
    }
    switch (kind) {
        case kLightArms:
            RefreshTiers(*body, arms != nullptr ? arms->GetUpgrade() : 0, arms != nullptr, kArmsLightBuffId0,
                         kArmsLightUpgrade0);
            break;
        case kLightArmsStone:
            KeepLight(*body, SItemCfgInt(kItemEquipLight, kArmsStoneLightBuffId), HasStone(arms));
            break;
        case kLightArmsSoul:
            KeepLight(*body, SItemCfgInt(kItemEquipLight, kArmsSoulLightBuffId), HasArrangement(arms));
            break;
        case kLightEquip:
            RefreshTiers(*body, sum, anyEquip, kEquipLightBuffId0, kEquipLightUpgrade0);
            break;
        case kLightEquipStone:
            KeepLight(*body, SItemCfgInt(kItemEquipLight, kEquipStoneLightBuffId), stone);
            break;
        case kLightEquipSoul:
            KeepLight(*body, SItemCfgInt(kItemEquipLight, kEquipSoulLightBuffId), soul);
            break;
        default:
            break;
    }
}

// ---- appearance record and weapon look

SItem* SPlayerItemList::ShownWeapon() const {
    if (SItem* florid = GetEquipment(kFloridArmsPart)) return florid;
    return GetEquipment(Itemdef::itempart_val_atker);
}

size_t SPlayerItemList::PackEquipFigure(uint8_t (&out)[kFigureRecordSize]) const {
    const SNpc* body = LightBody();
    SByteWriter w(out, sizeof out);
    w.U8(0);
    for (uint32_t part = 0; part < kFigureParts; ++part) {
        const uint32_t figure = body != nullptr ? body->GetFigure(part, false) : 0;
        w.U8(part == kWeaponFigurePart ? uint32_t(m_WeaponFigureFlag) & 0xFF : figure & 0xFF);
    }
    w.U32(body != nullptr ? uint32_t(body->GetUnaryAttr(SNpcUnaryAttr(kHairColourAttr))) : 0);
    const SItem* stone = GetCurActiveStone();
    w.U8(stone != nullptr ? uint32_t(stone->GetActiveElem()) & 0xFF : kNoActiveElem);
    return w.Ok() ? sizeof out : 0;
}

bool SPlayerItemList::SaveEquipFigure() {
    uint8_t record[kFigureRecordSize];
    if (GetBelongPlayer() == nullptr || PackEquipFigure(record) == 0) return false;
    return SQueueSetRoleData(m_PlayerIndex, kFigureRecordName, record, sizeof record, nullptr, 0);
}

SItem* SPlayerItemList::GetCurActiveStone() const {
    return GetEquipment(Itemdef::itempart_val_atker);
}

void SPlayerItemList::LoadHideFigureMask(uint32_t mask) {
    m_FigureHideMask = mask;
    if (SNpc* body = LightBody()) body->LoadHideFigureMask(mask);
}

void SPlayerItemList::RrefreshWeapon() {
    SNpc* body = LightBody();
    if (body == nullptr || m_WeaponFigureLock != 0) return;
    SItem* shown = ShownWeapon();
    const bool looks =
        shown != nullptr &&
        ((shown->GetResType() >= 0 && shown->GetRes(body->GetProfession(), body->GetSex()) > 0) ||
         shown->GetBasicStatusID(0) != 0);
    if (!looks) {
        body->ChgFigure(kWeaponFigurePart, 1, 1);
        return;
    }
    shown->Enable(0);
    shown->Enable(1);
    m_WeaponRefreshPending = 1;
}

void SPlayerItemList::DlyRefreshWeapon() {
    SNpc* body = LightBody();
    const SItem* shown = ShownWeapon();
    if (body == nullptr || m_WeaponRefreshPending == 0 || shown == nullptr) return;
    if (const int32_t status = shown->GetBasicStatusID(0); status != 0) {
        if (m_BasicMonitor.IsStatusSetuped(uint32_t(status))) {
            body->GetStatusList().RmvStatusByTemplateID(uint32_t(status), 1);
            body->AddStatusTo(body, uint32_t(status), 0, 0, kStatusPersistKeep, 0, 0);
        } else {
            OnEquipChanged(0, 1);
        }
    }
    m_WeaponRefreshPending = 0;
}

void SPlayerItemList::UnLockWeaponFigure() {
    m_WeaponFigureLock = 0;
    RrefreshWeapon();
}
