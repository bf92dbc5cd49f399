// The item list's equipment lights: statuses on the body that reward the upgrade level of the
// worn weapon (part 17) and the sum over the worn equipment (parts 18..30), inlaid stones and
// inlay arrangements. Operations mark a kind dirty; the once-a-second step refreshes the marked
// kinds. Called on the owning world core's thread only.
#include <algorithm>
#include <iterator>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_status.h"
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

}  // namespace

// The light statuses of the kinds to refresh, read once from the configuration, and which of
// them the body carries, found in one walk of its status list; walked again only after a light
// was added or removed, whose handlers may change other statuses.
class SLightsOn {
public:
    SLightsOn(SNpc& body, const uint8_t (&kinds)[kLightKinds]) : m_Body(body) {
        const auto read = [](int key) { return SItemCfgInt(kItemEquipLight, key); };
        for (int t = 0; t < kLightTiers; ++t) {
            if (kinds[kLightArms] != 0)
                m_Status[kLightArms][t] = read(kArmsLightBuffId0 + kLightTierKeys * t);
            if (kinds[kLightEquip] != 0)
                m_Status[kLightEquip][t] = read(kEquipLightBuffId0 + kLightTierKeys * t);
        }
        const int singles[][2] = {{kLightArmsStone, kArmsStoneLightBuffId},
                                  {kLightArmsSoul, kArmsSoulLightBuffId},
                                  {kLightEquipStone, kEquipStoneLightBuffId},
                                  {kLightEquipSoul, kEquipSoulLightBuffId}};
        for (const auto& [kind, key] : singles) {
            if (kinds[kind] != 0) m_Status[kind][0] = read(key);
        }
        for (const auto& tiers : m_Status) {
            for (const int32_t id : tiers) {
                if (id > 0 && std::find(m_Ids, m_Ids + m_Count, id) == m_Ids + m_Count) m_Ids[m_Count++] = id;
            }
        }
    }
    // The status of a kind's tier (tier 0 for the kinds without tiers).
    int32_t Status(int kind, int tier) const { return m_Status[kind][tier]; }
    // Keeps the status on the body when on, else takes it off; each only when needed.
    void Keep(int32_t status, bool on) {
        if (status <= 0) return;
        const bool has = Has(status);
        SNpcStatusList& statuses = m_Body.GetStatusList();
        if (on && !has) {
            statuses.AddStatus(m_Body.GetIndex(), uint32_t(status), 0, 0, 0, 0, nullptr, 0, 0,
                               kStatusPersistKeep);
            m_Stale = true;
        } else if (!on && has) {
            statuses.RmvStatusByTemplateID(uint32_t(status), 1);
            m_Stale = true;
        }
    }

private:
    // Whether a live status of the template is on the body.
    bool Has(int32_t status) {
        if (m_Stale) Look();
        for (int i = 0; i < m_Count; ++i) {
            if (m_Ids[i] == status) return m_On[i];
        }
        return false;
    }
    // The configured statuses, once each, compared with every live status of the body.
    void Look() {
        std::fill(std::begin(m_On), std::end(m_On), false);
        SNpcStatusList& statuses = m_Body.GetStatusList();
        statuses.BeginInterator();
        while (const SStatus* s = statuses.NextIterator()) {
            if (s->IsKilled()) continue;
            const int32_t id = int32_t(s->GetTempID());
            for (int i = 0; i < m_Count; ++i) m_On[i] = m_On[i] || m_Ids[i] == id;
        }
        m_Stale = false;
    }

    static constexpr int kWatched = kLightKinds * kLightTiers;
    SNpc& m_Body;
    int32_t m_Status[kLightKinds][kLightTiers] = {};  // 0: not refreshed or not configured
    int32_t m_Ids[kWatched] = {};                     // the configured statuses once each
    bool m_On[kWatched] = {};
    int m_Count = 0;
    bool m_Stale = true;
};

namespace {

// The tier rule: the highest tier whose threshold the level reaches is kept on; below tier 0
// every tier is taken off, otherwise the other tiers stay as they are.
void RefreshTiers(SLightsOn& lights, int kind, int32_t level, bool any, int firstThreshold) {
    const auto threshold = [&](int t) {
        return SItemCfgInt(kItemEquipLight, firstThreshold + kLightTierKeys * t);
    };
    if (!any || level < threshold(0)) {
        for (int t = 0; t < kLightTiers; ++t) lights.Keep(lights.Status(kind, t), false);
        return;
    }
    for (int t = kLightTiers - 1; t >= 0; --t) {
        if (threshold(t) <= level) {
            lights.Keep(lights.Status(kind, t), true);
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
    uint8_t kinds[kLightKinds];
    std::copy(std::begin(m_LightDirty), std::end(m_LightDirty), std::begin(kinds));
    std::fill(std::begin(m_LightDirty), std::end(m_LightDirty), uint8_t{0});
    RefreshLights(kinds);
}

void SPlayerItemList::RefreshArmsAllLight() {
    RefreshLights({1, 1, 1, 0, 0, 0});
}

void SPlayerItemList::RefreshEquipAllLight() {
    RefreshLights({0, 0, 0, 1, 1, 1});
}

SNpc* SPlayerItemList::LightBody() const {
    SPlayer* owner = GetBelongPlayer();
    return owner != nullptr ? owner->GetNpc() : nullptr;
}

void SPlayerItemList::RefreshLights(const uint8_t (&kinds)[kLightKinds]) {
    SNpc* body = LightBody();
    if (body == nullptr || std::find(std::begin(kinds), std::end(kinds), 1) == std::end(kinds)) return;
    SLightsOn lights(*body, kinds);
    if (kinds[kLightArms] != 0) RefreshArmsLight(lights);
    if (kinds[kLightArmsStone] != 0) RefreshArmsStoneLight(lights);
    if (kinds[kLightArmsSoul] != 0) RefreshArmsSoulLight(lights);
    if (kinds[kLightEquip] != 0) RefreshEquipLight(lights);
    if (kinds[kLightEquipStone] != 0) RefreshEquipStoneLight(lights);
    if (kinds[kLightEquipSoul] != 0) RefreshEquipSoulLight(lights);
}

// The arms kinds look at part 17 alone, the equipment kinds at parts 18..30 (the sum of their
// levels, any stone, any arrangement), each only at what it needs.
void SPlayerItemList::RefreshArmsLight(SLightsOn& lights) const {
    const SItem* arms = GetEquipment(kArmsPart);
    RefreshTiers(lights, kLightArms, arms != nullptr ? arms->GetUpgrade() : 0, arms != nullptr,
                 kArmsLightUpgrade0);
}

void SPlayerItemList::RefreshArmsStoneLight(SLightsOn& lights) const {
    lights.Keep(lights.Status(kLightArmsStone, 0), HasStone(GetEquipment(kArmsPart)));
}

void SPlayerItemList::RefreshArmsSoulLight(SLightsOn& lights) const {
    lights.Keep(lights.Status(kLightArmsSoul, 0), HasArrangement(GetEquipment(kArmsPart)));
}

void SPlayerItemList::RefreshEquipLight(SLightsOn& lights) const {
    int32_t sum = 0;
    bool worn = false;
    for (int32_t part = kFirstEquipPart; part <= kLastEquipPart; ++part) {
        const SItem* item = GetEquipment(part);
        if (item == nullptr) continue;
        worn = true;
        sum += item->GetUpgrade();
    }
    RefreshTiers(lights, kLightEquip, sum, worn, kEquipLightUpgrade0);
}

void SPlayerItemList::RefreshEquipStoneLight(SLightsOn& lights) const {
    lights.Keep(lights.Status(kLightEquipStone, 0), AnyEquipment(HasStone));
}

void SPlayerItemList::RefreshEquipSoulLight(SLightsOn& lights) const {
    lights.Keep(lights.Status(kLightEquipSoul, 0), AnyEquipment(HasArrangement));
}

bool SPlayerItemList::AnyEquipment(bool (*has)(const SItem*)) const {
    for (int32_t part = kFirstEquipPart; part <= kLastEquipPart; ++part) {
        if (has(GetEquipment(part))) return true;
    }
    return false;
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
    if (SNpc* body = LightBody()) body->LoadHideFigureMask(mask);
}

uint32_t SPlayerItemList::GetHideFigureMask() const {
    const SNpc* body = LightBody();
    return body != nullptr ? uint32_t(body->GetUnValueBuffVal(0)) : 0;
}

void SPlayerItemList::RrefreshWeapon() {
    RefreshWeaponLook(nullptr);
}

void SPlayerItemList::RefreshWeaponLook(const SItem* enabled) {
    SNpc* body = LightBody();
    if (body == nullptr || m_WeaponFigureLock != 0) return;
    SItem* shown = ShownWeapon();
    // A basic status of 0 or below (-1: the table has no such column) is none.
    const bool looks =
        shown != nullptr &&
        ((shown->GetResType() >= 0 && shown->GetRes(body->GetProfession(), body->GetSex()) > 0) ||
         shown->GetBasicStatusID(0) > 0);
    if (!looks) {
        body->ChgFigure(kWeaponFigurePart, 1, 1);
        return;
    }
    // Switching off and on again re-applies the look; an item switched on by the change that
    // asks has just applied it, with the same florid arms and hide mask.
    if (shown != enabled) {
        shown->Enable(0);
        shown->Enable(1);
    }
    m_WeaponRefreshPending = 1;
}

void SPlayerItemList::DlyRefreshWeapon() {
    SNpc* body = LightBody();
    const SItem* shown = ShownWeapon();
    if (body == nullptr || m_WeaponRefreshPending == 0 || shown == nullptr) return;
    if (const int32_t status = shown->GetBasicStatusID(0); status > 0) {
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
