/*
 * Turns an actor's death into experience, dropped objects or equipment wear, and tracks which
 * player's body holds the claim to the reward. Hits reach RefreshBelong, Active runs the claim
 * down, and DoPulish acts at death: a player body only has its equipment worn, and only in a
 * gaming instance, while other actors go to DoNpcInstPulish, which pays experience first and then
 * rolls money and items. Drops are placed through FindPlaceToPlaceObj, whose counter spreads
 * successive ones over different sectors. Init has to come first, since Own finds the actor
 * through the index it stores.
 */
#include "actor/zor_deathpunisher.h"

#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "config/zor_tabconfig.h"
#include "item/zor_dropitemtemplate.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "map/zor_map.h"
#include "map/zor_mapgeometry.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

// A third of a full turn: 3 * 21845 = kTurn.
constexpr int32_t kDefaultSpan = 21845;
constexpr int32_t kDefaultRadius = 360;
constexpr int32_t kMinDropDistance = 200;
constexpr int32_t kTurn = 65535;  // the placement's unit of a full turn
constexpr int32_t kMoneyKind = 1;
constexpr int32_t kMoney2Kind = 2;
// The equipment slots a body's death in a gaming instance wears, first and one past the last.
constexpr int32_t kWornPartFirst = 17;
constexpr int32_t kWornPartEnd = 28;
// Play-time limiter states: rolls halved, and no reward at all.
constexpr int32_t kEnthralHalved = 1;
constexpr int32_t kEnthralNothing = 2;
// Map special flag: kill experience is worked out at the killer's level.
constexpr uint32_t kMapRecalcExp = 4096;
// Game events of the drop log and the placement's queries.
constexpr int32_t kLogItemDrop = 0;
constexpr int32_t kLogMoneyDrop = 1;
constexpr int32_t kLogMoney2Drop = 131;
constexpr uint32_t kFlySetPos = 14;
constexpr int32_t kFlyMask = 7;
constexpr int32_t kBarrierMask = 3;
constexpr int32_t kBarrierCheckRise = 100;

int32_t EnthralState(SPlayer* player) {
    return player != nullptr ? player->GetAntienthral().GetState() : 0;
}

// A drop game event of the dead actor's template: event 0 with the item template, 1 and 131
// with the money amount.
void LogDrop(uint32_t npcTemplate, int32_t event, int64_t amount, const SItemTemplateId* item) {
    char id[16], text[64];
    snprintf(id, sizeof id, "%d", int32_t(npcTemplate));
    if (item != nullptr)
        snprintf(text, sizeof text, "%d,%d,%d,%d", item->genre, item->detailType, item->particular,
                 item->level);
    SCommonLog(event, id, nullptr, nullptr, amount, 0, item != nullptr ? text : nullptr, 0, -1);
}

int32_t NpcCfgInt(int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, key) : 0;
}

// At least 1, so a claim set by RefreshBelong starts positive. A countdown starting at 0 would
// fail the first test in Active and the claim would not run out.
int32_t DropPersistTime() {
    const int32_t t = NpcCfgInt(kNpcDropPersistTime);
    return t < 1 ? 1 : t;
}

// The attacking player of a hit: a body's player, a pet's owner's player.
SPlayer* AttackingPlayer(SNpc* attacker) {
    if (attacker->IsPlayerBody()) return attacker->GetPlayer();
    if (attacker->IsCreature()) {
        SNpc* owner = attacker->GetOwner();
        return owner != nullptr ? owner->GetPlayer() : nullptr;
    }
    return nullptr;
}

int32_t TeamId(SPlayer* player) {
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return body != nullptr ? body->GetUnaryAttr(npc_unary_teamid) : 0;
}

}  // namespace

void SDeathPunisher::Init(int32_t ownIndex) {
    *this = SDeathPunisher();
    m_OwnIdx = ownIndex;
    m_Span = kDefaultSpan;
    m_Radius = kDefaultRadius;
}

// Looked up on every call instead of held as a pointer, so an actor that is gone or no longer
// valid shows as null. Callers have to test for that.
SNpc* SDeathPunisher::Own() const {
    SNpc* npc = g_NpcStore.GetNpc(m_OwnIdx);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

void SDeathPunisher::ClearBelong() {
    m_Countdown = 0;
    m_OwnerIdx = -1;
    m_OwnerId = 0;
}

void SDeathPunisher::ChkBelong() {
    if (SNpcValidater(m_OwnerId, m_OwnerIdx).IsValidToNpc(m_OwnIdx)) return;
    m_OwnerIdx = -1;
    m_OwnerId = 0;
}

// The first player to hit becomes the owner, and his later hits restart the countdown. Another
// player takes over only when he shares a non-zero team with the present owner; otherwise his hit
// is ignored until the claim lapses or the owner fails ChkBelong. A pet's hit claims for its
// owner's body.
void SDeathPunisher::RefreshBelong(int32_t attackerIndex) {
    SNpc* attacker = g_NpcStore.GetNpc(attackerIndex);
    SNpc* own = Own();
    if (attacker == nullptr || !attacker->IsValid() || own == nullptr) return;
    if (own->GetType() != npc_type_normal && own->GetType() != npc_type_sceneobj) return;
    // Bit 0 of the death mode switches off claims here, the countdown in Active and the whole of
    // DoPulish.
    if ((own->GetDeathMode() & 1) != 0) return;
    SPlayer* player = AttackingPlayer(attacker);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    // Has to run before the owner test: a stale id finds no owner body there and would turn every
    // other player away.
    ChkBelong();
    if (m_OwnerId != 0 && m_OwnerId != body->GetId()) {
        SNpc* ownerBody = g_NpcStore.GetNpc(m_OwnerIdx, m_OwnerId);
        SPlayer* owner = ownerBody != nullptr ? ownerBody->GetPlayer() : nullptr;
        const int32_t team = TeamId(player);
        if (team == 0 || owner == nullptr || TeamId(owner) != team) return;
    }
    m_OwnerIdx = body->GetIndex();
    m_OwnerId = body->GetId();
    m_Countdown = DropPersistTime();
}

// Takes one step off the countdown per call: from 3, the third call without an accepted hit clears
// the owner. Scene objects can be claimed but are not counted down here.
void SDeathPunisher::Active() {
    SNpc* own = Own();
    if (own == nullptr || own->GetType() != npc_type_normal || (own->GetDeathMode() & 1) != 0) return;
    if (m_Countdown > 0 && --m_Countdown == 0) {
        m_OwnerIdx = -1;
        m_OwnerId = 0;
    }
}

// From here on FindPlaceToPlaceObj measures its angle from the dead actor's facing plus baseAngle,
// no longer from the side of the anchor. Angles count 65535 to the full turn.
void SDeathPunisher::SetDropObjPosRange(int32_t baseAngle, int32_t span, int32_t radius) {
    m_Mode = 1;
    m_BaseAngle = baseAngle;
    m_Span = span;
    m_Radius = radius;
}

// Stores the drop that replaces the template's random rule when HasScriptedDrop holds. Counts and
// rate are rolled only at death, in DoNpcInstPulish.
void SDeathPunisher::ResetDropHit(uint32_t itemRule, int32_t itemMin, int32_t itemMax, uint32_t moneyRule,
                                  uint32_t money2Rule, int32_t moneyMin, int32_t moneyMax, int32_t rateMin,
                                  int32_t rateMax) {
    m_ItemRule = itemRule;
    m_ItemMin = itemMin;
    m_ItemMax = itemMax;
    m_MoneyRule = moneyRule;
    m_Money2Rule = money2Rule;
    m_MoneyMin = moneyMin;
    m_MoneyMax = moneyMax;
    m_RateMin = rateMin;
    m_RateMax = rateMax;
}

void SDeathPunisher::DoPulish() {
    SNpc* own = Own();
    if (own == nullptr || (own->GetDeathMode() & 1) != 0 || own->GetMap() == nullptr) return;
    if (!own->IsPlayerBody()) {
        DoNpcInstPulish();
    } else if (own->GetMap()->IsGamingInstance()) {
        DoPlayerPulish();
    }
}

void SDeathPunisher::DoPlayerPulish() {
    SNpc* own = Own();
    SPlayer* player = own != nullptr ? own->GetPlayer() : nullptr;
    if (player == nullptr) return;
    // The setting is in thousandths: 250 becomes a wear of 0.25 for each item in slots 17 to 27.
    const float wear = float(SPlayerCommonVar(kPlayerCommonDeathAbrade)) * 0.001f;
    for (int32_t part = kWornPartFirst; part < kWornPartEnd; ++part) {
        if (SItem* item = player->GetItemList().GetEquipment(part)) item->Abrade(wear);
    }
}

void SDeathPunisher::DoNpcInstPulish() {
    SNpc* own = Own();
    SMap* map = own != nullptr ? own->GetMap() : nullptr;
    if (map == nullptr) return;
    // Clears a stale owner first, so that the killer below is the holder of a valid claim, who
    // need not be the actor that struck the last blow.
    ChkBelong();
    SNpc* ownerBody = g_NpcStore.GetNpc(m_OwnerIdx, m_OwnerId);
    SPlayer* killer = ownerBody != nullptr ? ownerBody->GetPlayer() : nullptr;
    SNpc* anchor = own->GetKillerNpc();
    if (anchor == nullptr && killer != nullptr) anchor = killer->GetNpc();
    // Leaves before experience as well as drops, and for the killer's whole team.
    if (EnthralState(killer) == kEnthralNothing) return;
    int32_t killExp = own->GetKillExp(), npcLevel = own->GetLevel();
    if (killer != nullptr && (map->GetSpecialFlags() & kMapRecalcExp) != 0) {
        npcLevel = killer->GetLevel();
        killExp = own->LoadLevelAttrCircle(npcLevel, map->GetInstanceLv(), kNpcTaKillExp, false);
    }
    // Paid before the drop rules are looked at, so a failed drop roll or a template without a rule
    // still yields experience.
    ContributeExp(killer, killExp, npcLevel);
    if (!SNpcTemplateQueryer(own->GetTemplateId()).IsValid()) return;
    uint32_t moneyRule, itemRule, money2Rule;
    int32_t moneyCount, itemCount, money2Count;
    if (!HasScriptedDrop()) {
        if (!SNpcSet::RandomDropRule(own->GetTemplateId(), map->GetInstanceLv(), moneyRule, itemRule,
                                     money2Rule, moneyCount, itemCount, money2Count))
            return;
    } else {
        moneyRule = m_MoneyRule;
        itemRule = m_ItemRule;
        money2Rule = m_Money2Rule;
        moneyCount = SNpcRollDropCount(m_MoneyMin, m_MoneyMax);
        itemCount = SNpcRollDropCount(m_ItemMin, m_ItemMax);
        money2Count = SNpcRollDropCount(m_MoneyMin, m_MoneyMax);
        // One roll of 0..9999 decides over the whole scripted drop: bounds 0 and 2499 let 2500 of
        // 10000 values through.
        const int32_t r = SLogicRand(10000);
        if (r < m_RateMin || r > m_RateMax) return;
    }
    if ((moneyRule == 0 && itemRule == 0 && money2Rule == 0) || killer == nullptr) return;
    if (TeamId(killer) == 0)
        return DoNpcInstPulishTo(killer, anchor, moneyCount, itemCount, money2Count, moneyRule, itemRule,
                                 money2Rule);
    // Each member of the killer's team on the dead actor's map rolls his own drop.
    SWorldTeamRegestry* registry = killer->GetTeamAgent().GetRegistry();
    if (registry == nullptr) return;
    // The counts were rolled once above and are the same for each member, while rows and amounts
    // are drawn anew. Only the map is compared; the distance to the dead actor does not matter.
    registry->BeginIter();
    while (SPlayer* member = registry->NextIter())
        if (member->GetMap() == own->GetMap())
            DoNpcInstPulishTo(member, anchor, moneyCount, itemCount, money2Count, moneyRule, itemRule,
                              money2Rule);
}

void SDeathPunisher::DoNpcInstPulishTo(SPlayer* player, SNpc* anchor, int32_t moneyCount, int32_t itemCount,
                                       int32_t money2Count, uint32_t moneyRule, uint32_t itemRule,
                                       uint32_t money2Rule) {
    SNpc* own = Own();
    if (player == nullptr || own == nullptr || own->GetMap() == nullptr) return;
    const bool halved = EnthralState(player) == kEnthralHalved;
    DropMoney(moneyRule, moneyCount, halved, anchor, kMoneyKind);
    DropItems(itemRule, itemCount, halved);
    DropMoney(money2Rule, money2Count, halved, anchor, kMoney2Kind);
}

// Each of the count draws yields at most one item. A row takes r above its low weight and up to
// its high weight: low 2000 and high 3000 fit r = 2001 to 3000. An r outside every band drops
// nothing.
void SDeathPunisher::DropItems(uint32_t rule, int32_t count, bool halved) {
    SDropRulesMgr* rules = SGetDropRulesMgr();
    const SDropItemRule* table = rules != nullptr && rule != 0 ? rules->GetDropItemRule(rule) : nullptr;
    if (table == nullptr) return;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t r = SLogicRand(10000);
        for (int row = 0; row < table->GetRowNum(); ++row) {
            if (!(table->GetInt(row, kDropItemWeightLow) < r && r <= table->GetInt(row, kDropItemWeightHigh)))
                continue;
            // A lost halving roll or an unknown template moves on with the same r, so a later row
            // gets the drop only if its band holds r too.
            if (halved && !SLogicRandPercent(50)) continue;
            const SItemTemplateId* id = table->GetTemplateId(row);
            if (id == nullptr || !SGetItemTemplate(*id).IsValid()) continue;
            NpcDrop(*id, 1, nullptr, -1);
            break;
        }
    }
}

SNpc* SDeathPunisher::Anchor(SPlayer* owner) const {
    SNpc* own = Own();
    SNpc* anchor = own != nullptr ? own->GetKillerNpc() : nullptr;
    return anchor == nullptr && owner != nullptr ? owner->GetNpc() : anchor;
}

void SDeathPunisher::GiveTo(int32_t obj, SPlayer* owner) {
    SObj* placed = owner != nullptr ? SGetObj(obj) : nullptr;
    if (placed == nullptr) return;
    placed->SetBelong(owner->GetIndex());
    placed->m_Protection = DropPersistTime();
}

// Makes count separate items of one piece, each with its own object and spot. The first failure
// ends the loop and leaves the objects already placed.
void SDeathPunisher::NpcDrop(const SItemTemplateId& id, int32_t count, SPlayer* owner, int32_t extra) {
    SNpc* own = Own();
    SObjSet* objs = SGetObjSet();
    if (own == nullptr || objs == nullptr) return;
    SNpc* anchor = Anchor(owner);
    for (int32_t n = 0; n < count; ++n) {
        SLogicVectorBase spot;
        // The spot is found before the item is created, so a blocked place leaves no item to clean
        // up.
        if (!FindPlaceToPlaceObj(spot, anchor, 0)) return;
        const int32_t index = SItemMgr::CreateItem(id, 1, 0, "");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return;
        item->DropRandGen();
        if (item->GetLogLevel() >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
            LogDrop(own->GetTemplateId(), kLogItemDrop, 0, &id);
        const int32_t obj =
            objs->CreateItemObj(index, own->GetMapIdx(), spot, own->GetId(), 0, own->IsDead(), extra);
        if (obj < 0) {
            // No object took the item, so it has to be destroyed here or it would stay live
            // without a holder.
            SItemMgr::DestoryItem(index);
            return;
        }
        GiveTo(obj, owner);
    }
}

void SDeathPunisher::NpcDropStatus(uint32_t status, uint32_t objTemplate, int32_t, SPlayer* owner, int32_t) {
    SNpc* own = Own();
    SObjSet* objs = SGetObjSet();
    SLogicVectorBase spot;
    if (own == nullptr || objs == nullptr || !FindPlaceToPlaceObj(spot, Anchor(owner), 0)) return;
    GiveTo(objs->CreateStatusObj(status, objTemplate, own->GetMapIdx(), spot, own->GetId(), 0, own->IsDead()),
           owner);
}

// The whole count goes into one item, unlike NpcDrop. An anchor is required even for a direct
// gain, so with neither a killing actor nor a player body nothing happens.
void SDeathPunisher::TaskPulish(uint32_t taskId, int32_t genre, int32_t detail, int32_t particular,
                                int32_t level, int32_t countMin, int32_t countMax, int32_t percent,
                                SPlayer* player, uint32_t direct, uint32_t taskBound) {
    SNpc* own = Own();
    SNpc* anchor = Anchor(player);
    if (own == nullptr || anchor == nullptr || !SLogicRandPercent(percent)) return;
    const SItemTemplateId id{genre, detail, particular, level};
    const SItemTemplate form = SGetItemTemplate(id);
    if (!form.IsValid() || countMax - countMin < 0) return;
    int32_t count = countMin + SLogicRand(countMax - countMin);
    // A holding limit below 1 is none, as for every other gain of the template.
    const int32_t limit = form.GetInt(kItemAttrRestrictCount);
    if (player != nullptr && limit >= 1) {
        const int32_t held = player->GetItemList().CountItemInAllBox(genre, detail, particular, level, 1);
        // Summed in 64 bits so that a large holding cannot wrap. A limit of 5 with 4 held cuts a
        // count of 3 to 1; with 5 held the count is 0 and the next test ends the drop.
        if (int64_t{held} + count > limit) count = limit - held;
    }
    if (count < 1) return;
    if (form.GetInt(kItemAttrLogLv) >= SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        LogDrop(own->GetTemplateId(), kLogItemDrop, 0, &id);
    if (direct != 0) {
        if (player != nullptr) player->TaskAddItem(genre, detail, particular, level, count, taskId, 1, 0, -1);
        return;
    }
    SObjSet* objs = SGetObjSet();
    SLogicVectorBase spot;
    if (objs == nullptr || !FindPlaceToPlaceObj(spot, anchor, 0)) return;
    const int32_t index = SItemMgr::CreateItem(id, count, 0, "");
    if (SGetLiveItem(index) == nullptr) return;
    const int32_t obj = objs->CreateItemObj(index, own->GetMapIdx(), spot, own->GetId(),
                                            taskBound != 0 ? taskId : 0, own->IsDead(), -1);
    if (obj < 0) {
        SItemMgr::DestoryItem(index);
        return;
    }
    GiveTo(obj, player);
}

// Rows are matched as in DropItems, but a row can also fail on its amount, its place or the
// object's creation. Each such failure tries the remaining rows with the same r.
void SDeathPunisher::DropMoney(uint32_t rule, int32_t count, bool halved, SNpc* anchor, int32_t kind) {
    SDropRulesMgr* rules = SGetDropRulesMgr();
    const SDropMoneyRule* table = rules != nullptr && rule != 0 ? rules->GetDropMoneyRule(rule) : nullptr;
    SObjSet* objs = SGetObjSet();
    SNpc* own = Own();
    if (table == nullptr || objs == nullptr || own == nullptr) return;
    const int32_t level = own->GetCalcLevel();
    for (int32_t n = 0; n < count; ++n) {
        const int32_t r = SLogicRand(10000);
        for (int row = 0; row < table->GetRowNum(); ++row) {
            if (!(table->GetInt(row, kDropMoneyLow) < r && r <= table->GetInt(row, kDropMoneyHigh))) continue;
            if (halved && !SLogicRandPercent(50)) continue;
            const int32_t low = table->GetLowMoney(row, level);
            const int32_t high = table->GetHighMoney(row, level);
            // Low 100 and high 150 give 100 to 149.
            const int32_t amount = low + SLogicRand(high > low ? high - low : low - high);
            SLogicVectorBase spot;
            if (amount <= 0 || !FindPlaceToPlaceObj(spot, anchor, 0)) continue;
            const int32_t obj =
                objs->CreateMoneyObj(amount, own->GetMapIdx(), spot, own->GetId(), own->IsDead(), kind);
            if (obj < 0) continue;
            if (own->GetMap()->IsGamingInstance())
                SGetObj(obj)->SetLifeTime(SItemCfgInt(kItemCommonVar, kItemComInstanceObjLifetime));
            if (amount >= NpcCfgInt(kNpcDropMoneyLogAmount))
                LogDrop(own->GetTemplateId(), kind == kMoneyKind ? kLogMoneyDrop : kLogMoney2Drop, amount,
                        nullptr);
            break;
        }
    }
}

// A team whose registry is not found is treated like mode 0 and shares. A killer without a team
// takes the single path at the end, where the result is worked out from both levels.
void SDeathPunisher::ContributeExp(SPlayer* killer, int32_t killExp, int32_t npcLevel) {
    if (killer == nullptr || killer->GetMap() == nullptr) return;
    if (TeamId(killer) != 0) {
        SWPlayerTeamAgent& agent = killer->GetTeamAgent();
        const SWorldTeamRegestry* registry = agent.GetRegistry();
        // Team mode 1 leaves the experience to the killer; otherwise every near member gains.
        if (registry == nullptr || registry->GetTeamMode() == 0)
            return agent.ShareKillExp(killExp, Own(), npcLevel);
    }
    const int64_t exp = SNpcNumeric::KillExpCalc(npcLevel, killer->GetLevel(), killExp);
    killer->GetExp().AddExp(exp, 0, killer->GetMap()->GetTemplateId(), 1);
}

// Picks a spot around the dead actor and returns false when a barrier stands there. The distance
// is a roll plus the collision radius, at least 200; the direction comes from the mode, the anchor
// and the counter.
bool SDeathPunisher::FindPlaceToPlaceObj(SLogicVectorBase& out, SNpc* anchor, int32_t radius) {
    SNpc* own = Own();
    if (own == nullptr || own->GetMap() == nullptr) return false;
    int32_t distance = SLogicRand(radius < 1 ? kDefaultRadius : radius) + own->GetCollideR();
    if (distance < kMinDropDistance) distance = kMinDropDistance;
    const int32_t dir = int32_t(own->GetDir());
    int32_t angle = 0;
    if (m_Mode == 0 && anchor == nullptr) {
        // With no anchor the spot lies half a turn from the facing, behind the actor.
        angle = (dir + 32768) % kTurn;
    } else if (m_Mode == 0) {
        const SLogicVectorBase& a = anchor->GetPos();
        const SLogicVectorBase& p = own->GetPos();
        const int32_t from = g_MathUtility.RotByZAxis(p.x - a.x, p.y - a.y);
        // Successive drops take a quarter of the span in turn, measured from the direction that
        // leads from the anchor to the dead actor. With span 21845 the offsets start at -2730,
        // 2731, 8192 and 13653, and a roll of 0 to 5460 is added, so four drops in a row fall into
        // neighbouring sectors.
        angle = (m_Span * m_Counter / 4 - m_Span / 8 + from + kTurn + SLogicRand(m_Span / 4)) % kTurn;
    } else if (m_Mode == 1) {
        angle = (m_BaseAngle + dir + m_Span * m_Counter / 4 - m_Span / 8 + kTurn + SLogicRand(m_Span / 4)) %
                kTurn;
    }
    // The remainder keeps the sign of its left side, so a strongly negative base angle is still
    // below 0 here and is lifted by one turn.
    if (angle < 0) angle += kTurn;
    // Advanced before the place is tested, so the next drop moves on from a blocked sector.
    m_Counter = (m_Counter + 1) % 4;
    SLogicVector spot(own->GetPosX(), own->GetPosY(), own->GetPosZ());
    spot.ExtendByAngle(angle, distance);
    SMapGeometry& geo = own->GetMap()->GetGeometry();
    out = spot;
    if (!geo.HasNavigation()) return true;
    SLogicVectorBase reached = spot;
    // Only a result of 0 replaces the spot with the point reached; otherwise the computed spot
    // goes on to the barrier test.
    if (geo.FlyTo(own->GetPos(), spot, kFlySetPos, &reached, nullptr, nullptr, 0, kFlyMask, nullptr,
                  nullptr) == 0)
        out = reached;
    int32_t ground = 0;
    // The test starts 100 above the spot, and the ground height it reports becomes the final z.
    const SLogicVectorBase raised{out.x, out.y, out.z + kBarrierCheckRise};
    if (geo.CheckPosBarrier(raised, &ground, nullptr, 0, nullptr, kBarrierMask, nullptr)) return false;
    out.z = ground;
    return true;
}
