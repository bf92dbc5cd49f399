// SWorldTeamRegestry's loot: a picked-up item shared by the team's pick mode (free, roll, in
// turn, the captain's choice), picked-up money split among the members on the picker's map,
// and kill experience for every member near the kill; and the tick that decides rolls and
// assignments whose time has run out.
#include <cstdio>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"
#include "server/zor_stringres.h"
#include "social/zor_teamproto.h"
#include "social/zor_teamtext.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

using namespace teamproto;

namespace {

constexpr uint32_t kTeamEventAssigned = 6;
// Counted in bytes and applied by Cut to player and item links before they go into a team text.
constexpr size_t kLinkMax = 255;
constexpr int32_t kRollSides = 100;

SPlayer* Live(int32_t slot) {
    return SWorldTeamRegestry::LiveMember(slot);
}

// Gives -1 for a player on no map. The loot records keep this index to test later whether a
// receiver is still on the map of the pickup.
int32_t MapIndex(const SPlayer& player) {
    const SMap* map = player.GetMap();
    return map != nullptr ? map->GetIndex() : -1;
}

// A null text becomes an empty string, since building a std::string from null is undefined.
std::string Cut(const char* text) {
    return std::string(text != nullptr ? text : "").substr(0, kLinkMax);
}

std::string PlayerLink(const SPlayer& player) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    return chat != nullptr ? Cut(chat->GetPlayerLinkStr(player.GetRoleName())) : "";
}

std::string ItemLink(SPlayer* player, SItem* item) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    return chat != nullptr ? Cut(chat->GetItemLinkStr(player, item)) : "";
}

// A packet of the item id and the item's transfer record.
size_t PackItemOffer(uint8_t* out, size_t room, uint8_t sub, SItem& item) {
    // The record is sent as raw bytes, so it is zeroed first and whatever the item leaves unfilled
    // goes out as zero.
    SItemTransferDataV3 record{};
    item.GetItemtransfersData(record);
    SByteWriter w(out, room);
    w.U8(kFamily).U8(sub).U32(item.GetID()).Bytes(&record, sizeof record);
    // A length of 0 means that the packet did not fit, and both callers then send nothing.
    return w.Ok() ? w.Pos() : 0;
}

int32_t ItemVar(int key) {
    return SItemCfgInt(kItemCommonVar, key);
}

}  // namespace

// Items still waiting for a roll or an assignment are held by these records, so they are destroyed
// with the registry. A decided item must have its record erased, or it would be destroyed here
// after being handed out.
SWorldTeamRegestry::~SWorldTeamRegestry() {
    for (auto& [id, roll] : m_Gambles) SItemMgr::DestoryItem(roll.item);
    for (auto& [id, record] : m_Assigns) SItemMgr::DestoryItem(record.item);
}

void SWorldTeamRegestry::BroadcastTeamMsg(uint32_t index, const char* text) {
    BroadcastSysMsg(text, index, kTeamMsgType);
}

// Routes a pickup by the team's pick mode. In the free and in-turn modes true means that the item
// was taken. In roll mode it means an offer was opened, and in assign mode that the captain was
// offered the item or the picker took it himself.
bool SWorldTeamRegestry::ShareItem(int32_t itemIndex, int32_t pickupParam, int32_t pickerSlot) {
    SPlayer* picker = Live(pickerSlot);
    if (picker == nullptr || SGetLiveItem(itemIndex) == nullptr) return false;
    switch (m_PickMode) {
        case player_team_pick_free:
            return picker->DoPickupItem(itemIndex, nullptr, pickupParam);
        case player_team_pick_roll:
            return GambleItem(pickerSlot, itemIndex, pickupParam);
        case player_team_pick_circle: {
            // The taker is the next in turn and need not be the one who picked the item up. The
            // turn has moved on even if he then cannot take it.
            SPlayer* taker = NextPicker();
            return taker != nullptr && taker->DoPickupItem(itemIndex, nullptr, pickupParam);
        }
        case player_team_pick_assign:
            return AssignItem(pickerSlot, itemIndex, pickupParam);
        default:
            return false;
    }
}

// Moves the cursor on and wraps at the end: with members A, B and C and the cursor on C, the next
// is A. The cursor lives on between calls, so code that erases the member it points to must move
// it first.
SPlayer* SWorldTeamRegestry::NextPicker() {
    if (m_Members.empty()) return nullptr;
    if (m_PickCursor != m_Members.end()) ++m_PickCursor;
    if (m_PickCursor == m_Members.end()) m_PickCursor = m_Members.begin();
    return Live(m_PickCursor->second);
}

// Opens a roll, filed under the item's id, while the record keeps the live index for reaching the
// item later. The start time is what ProcessLoot measures the time limit from.
bool SWorldTeamRegestry::GambleItem(int32_t pickerSlot, int32_t item, int32_t pickupParam) {
    SPlayer* picker = Live(pickerSlot);
    SItem* entry = SGetLiveItem(item);
    const SMap* map = picker != nullptr ? picker->GetMap() : nullptr;
    if (entry == nullptr || map == nullptr || int64_t(m_Gambles.size()) > ItemVar(kItemTeamGambleMax))
        return false;
    SWTeamGambleData& roll = m_Gambles[entry->GetID()];
    roll.item = item;
    roll.pickupParam = pickupParam;
    roll.picker = picker->GetID();
    // Kept because the winner must be on this map when the roll is decided.
    roll.map = uint32_t(map->GetIndex());
    roll.startTime = SGetMilliSecondes();
    return BroadcastGambleExceptOtherMap(roll, map);
}

// Offers the item to members on a map with the picker's template. The others get a roll of 0 at
// once, so they count as having answered: with four members and one elsewhere, three answers close
// the roll.
bool SWorldTeamRegestry::BroadcastGambleExceptOtherMap(SWTeamGambleData& roll, const SMap* pickerMap) {
    // Two bytes for family and sub-type, four for the item id, then the record, just as
    // PackItemOffer writes them.
    uint8_t packet[2 + 4 + sizeof(SItemTransferDataV3)];
    const size_t len = PackItemOffer(packet, sizeof packet, kPackGamble, *SGetLiveItem(roll.item));
    EachMember([&](SPlayer& member) {
        const SMap* map = member.GetMap();
        if (map != nullptr && map->GetTemplateId() == pickerMap->GetTemplateId()) {
            if (len != 0) member.SendMsgToClient(packet, uint32_t(len), 0);
        } else {
            roll.rolls.push_back(SGambleRec{member.GetID(), 0});
        }
    });
    return true;
}

// Records one member's answer and decides the roll when it was the last one missing. Answers from
// outsiders, for unknown items or from a player already recorded are dropped without a message.
void SWorldTeamRegestry::RplyGamble(int32_t playerSlot, uint32_t itemId, uint32_t choice) {
    SPlayer* player = Live(playerSlot);
    auto it = m_Gambles.find(itemId);
    if (player == nullptr || it == m_Gambles.end() || m_Members.count(player->GetID()) == 0) return;
    SWTeamGambleData& roll = it->second;
    for (const SGambleRec& rec : roll.rolls)
        if (rec.playerId == player->GetID()) return;
    SItem* item = SGetLiveItem(roll.item);
    const std::string who = PlayerLink(*player), what = ItemLink(player, item);
    char text[kTeamTextRoom];
    if (choice == team_roll_reject) {
        roll.rolls.push_back(SGambleRec{player->GetID(), 0});
        FillTeamText(text, sizeof text, kTeamMsgRefuse, {who.c_str(), what.c_str()});
        BroadcastTeamMsg(kTeamMsgRefuse, text);
    } else {
        // The added 1 keeps a real roll between 1 and 100, since 0 stands for a refusal in
        // FindRollMaxMemb.
        const int32_t value = SLogicRand(kRollSides) + 1;
        roll.rolls.push_back(SGambleRec{player->GetID(), value});
        const std::string shown = std::to_string(value);
        FillTeamText(text, sizeof text, kTeamMsgRoll, {who.c_str(), what.c_str(), shown.c_str()});
        BroadcastTeamMsg(kTeamMsgRoll, text);
    }
    // The comparison also closes a roll with more records than members. The decision comes before
    // the erase because roll refers to the entry in m_Gambles.
    if (roll.rolls.size() >= m_Members.size()) {
        DoGambleJurge(roll);
        m_Gambles.erase(itemId);
    }
}

// Rolls for members who gave no answer before the time ran out, and tells the team as if they had
// rolled themselves. It restarts the registry's own iteration, so it must not be called in the
// middle of another BeginIter walk.
void SWorldTeamRegestry::ChkAutoRoll(SWTeamGambleData& roll, SItem* item) {
    BeginIter();
    while (roll.rolls.size() < m_Members.size()) {
        SPlayer* member = NextIter();
        // The walk can end before the counts match, as records may belong to players who are not
        // among those visited.
        if (member == nullptr) return;
        bool has = false;
        for (const SGambleRec& rec : roll.rolls) has = has || rec.playerId == member->GetID();
        if (has) continue;
        const int32_t value = SLogicRand(kRollSides) + 1;
        roll.rolls.push_back(SGambleRec{member->GetID(), value});
        const std::string who = PlayerLink(*member), what = ItemLink(member, item),
                          shown = std::to_string(value);
        char text[kTeamTextRoom];
        FillTeamText(text, sizeof text, kTeamMsgRoll, {who.c_str(), what.c_str(), shown.c_str()});
        BroadcastTeamMsg(kTeamMsgRoll, text);
    }
}

// Returns the id with the highest roll, or 0 if nobody rolled above 0. Ties are drawn by lot: with
// 40, 87, 0 and 87, the two players with 87 go into m_RollWinners and one of them is picked at
// random.
uint32_t SWorldTeamRegestry::FindRollMaxMemb(const SWTeamGambleData& roll) {
    int32_t best = 0;
    for (const SGambleRec& rec : roll.rolls) best = rec.roll > best ? rec.roll : best;
    if (best == 0) return 0;
    m_RollWinners.clear();
    for (const SGambleRec& rec : roll.rolls)
        if (rec.roll == best) m_RollWinners.push_back(rec.playerId);
    return m_RollWinners.size() == 1 ? m_RollWinners[0]
                                     : m_RollWinners[size_t(SLogicRand(int32_t(m_RollWinners.size())))];
}

// Fills in missing rolls, then finds the receiver: the winner if he is in the team and on the
// roll's map, otherwise the picker. If neither can be found the item is destroyed. Erasing the
// record is left to the caller.
void SWorldTeamRegestry::DoGambleJurge(SWTeamGambleData& roll) {
    SItem* item = SGetLiveItem(roll.item);
    ChkAutoRoll(roll, item);
    const uint32_t winner = FindRollMaxMemb(roll);
    SPlayer* chosen = winner != 0 ? FindLocalMemb(winner) : nullptr;
    if (chosen != nullptr && MapIndex(*chosen) != int32_t(roll.map)) chosen = nullptr;
    if (chosen == nullptr) chosen = FindLocalMemb(roll.picker);
    if (chosen == nullptr) return SItemMgr::DestoryItem(roll.item);
    // Nobody wanted the item, so chosen is the picker here and it is dropped around him.
    if (winner == 0) {
        chosen->DropItemAround(roll.item, 0, -1, roll.pickupParam);
        return;
    }
    SItemAddFeedback feedback;
    // The map is tested again because the picker, as the fallback, has not been tested yet.
    if (MapIndex(*chosen) != int32_t(roll.map) ||
        !chosen->DoPickupItem(roll.item, &feedback, roll.pickupParam))
        return SItemMgr::DestoryItem(roll.item);
    // The link is built from the item reported in the feedback, which need not have the index that
    // was handed in.
    const std::string who = PlayerLink(*chosen), what = ItemLink(chosen, SGetLiveItem(feedback.index));
    char text[kTeamTextRoom];
    FillTeamText(text, sizeof text, kTeamMsgGain, {who.c_str(), what.c_str()});
    BroadcastTeamMsg(kTeamMsgGain, text);
}

// Keeps the item for the captain to assign. If there is no captain on the picker's map, nobody
// could be offered it there, so the picker takes it at once and no record is made.
bool SWorldTeamRegestry::AssignItem(int32_t pickerSlot, int32_t item, int32_t pickupParam) {
    SPlayer* picker = Live(pickerSlot);
    SItem* entry = SGetLiveItem(item);
    const SMap* map = picker != nullptr ? picker->GetMap() : nullptr;
    if (entry == nullptr || map == nullptr) return false;
    SPlayer* captain = FindCaptain();
    if (captain == nullptr || captain->GetMap() != map) return picker->DoPickupItem(item, nullptr, -1);
    m_Assigns[entry->GetID()] =
        SWTeamAssignData{item, pickupParam, picker->GetID(), SGetMilliSecondes(), uint32_t(map->GetIndex())};
    uint8_t packet[2 + 4 + sizeof(SItemTransferDataV3)];
    if (const size_t len = PackItemOffer(packet, sizeof packet, kPackAssign, *entry))
        captain->SendMsgToClient(packet, uint32_t(len), 0);
    return true;
}

// A target of 0 gives the item to the picker and settles the matter. With another target the
// record is erased only after the item was handed over, so a failed try leaves it open for a new
// choice until ProcessLoot's time limit.
void SWorldTeamRegestry::RplyAssign(int32_t playerSlot, uint32_t itemId, uint32_t targetId) {
    SPlayer* player = Live(playerSlot);
    if (player == nullptr) return;
    auto it = m_Assigns.find(itemId);
    const auto refuse = [&] {
        player->GetChater().SysMsgID(SStringResTeamID(kTeamMsgNoAssign), int32_t(kTeamMsgNoAssign),
                                     kTeamMsgType, "", "", "", "", 0, kTeamMsgShowMs, 1, 0);
    };
    if (it == m_Assigns.end()) return refuse();
    if (targetId == 0) {
        // Copied because the erase destroys the entry that DoAssignJurge still needs.
        const SWTeamAssignData record = it->second;
        m_Assigns.erase(it);
        return DoAssignJurge(record, itemId);
    }
    if (!TryAssignJurge(it->second, targetId)) return refuse();
    m_Assigns.erase(it);
    if (SPlayer* captain = FindCaptain())
        SSendClientCall(captain->GetIndex(), "TeamEvent", kTeamEventAssigned, itemId);
}

// Tries the receiver's bag, then the ground beside him. False means that he is not in the team, is
// off the record's map, or that both tries failed; the caller then decides what becomes of the
// item.
bool SWorldTeamRegestry::TryAssignJurge(const SWTeamAssignData& record, uint32_t playerId) {
    SPlayer* player = FindLocalMemb(playerId);
    if (player == nullptr || MapIndex(*player) != int32_t(record.map)) return false;
    SItemAddFeedback feedback;
    SItem* shown = nullptr;
    if (player->DoPickupItem(record.item, &feedback, record.pickupParam)) {
        shown = SGetLiveItem(feedback.index);
    } else if (player->DropItemAround(record.item, 1, -1, record.pickupParam)) {
        // The receiver's bag had no room: the link shows the item dropped beside him.
        shown = SGetLiveItem(record.item);
    } else {
        return false;
    }
    const std::string who = PlayerLink(*player), what = ItemLink(player, shown);
    char text[kTeamTextRoom];
    FillTeamText(text, sizeof text, kTeamMsgGain, {who.c_str(), what.c_str()});
    BroadcastTeamMsg(kTeamMsgGain, text);
    return true;
}

// Falls back to the picker, and destroys the item if he can't get it either. The caller has
// already erased the record, and the captain's client is told in both cases.
void SWorldTeamRegestry::DoAssignJurge(const SWTeamAssignData& record, uint32_t itemId) {
    if (!TryAssignJurge(record, record.picker)) SItemMgr::DestoryItem(record.item);
    if (SPlayer* captain = FindCaptain())
        SSendClientCall(captain->GetIndex(), "TeamEvent", kTeamEventAssigned, itemId);
}

// Settles rolls that are complete or out of time, and assignments that are out of time. A roll can
// also become complete without a new answer, when the team shrinks.
void SWorldTeamRegestry::ProcessLoot() {
    const uint32_t now = SGetMilliSecondes();
    for (auto it = m_Gambles.begin(); it != m_Gambles.end();) {
        SWTeamGambleData& roll = it->second;
        // The unsigned subtraction bears a wrap of the 32-bit clock: a start of 4294967290 and a
        // now of 10 give 16.
        if (roll.rolls.size() < m_Members.size() &&
            int32_t(now - roll.startTime) <= ItemVar(kItemTeamGambleInterval)) {
            ++it;
            continue;
        }
        DoGambleJurge(roll);
        it = m_Gambles.erase(it);
    }
    for (auto it = m_Assigns.begin(); it != m_Assigns.end();) {
        if (int32_t(now - it->second.startTime) <= ItemVar(kItemTeamAssignInterval)) {
            ++it;
            continue;
        }
        // Taken out by copy before the decision, whereas a roll above is decided in place and
        // erased afterwards. In both loops erase returns the next entry to go on with.
        const SWTeamAssignData record = it->second;
        const uint32_t itemId = it->first;
        it = m_Assigns.erase(it);
        DoAssignJurge(record, itemId);
    }
}

// The sum is divided by the full member count, but paid just to those on the picker's map. 100
// among three is 33 each, and with one member elsewhere 66 is paid in all. The test for 0 guards
// the division.
void SWorldTeamRegestry::SharePickupMoney(int32_t amount, int32_t pickerSlot, int32_t bindFlag) {
    SPlayer* picker = Live(pickerSlot);
    if (picker == nullptr || m_MemberCount == 0) return;
    const int32_t share = amount / int32_t(m_MemberCount);
    const SMap* map = picker->GetMap();
    EachMember([&](SPlayer& member) {
        if (map == nullptr || member.GetMap() != map) return;
        if (bindFlag == 1)
            member.DropBindEarn(share);
        else
            member.DropEarn(share);
    });
}

// The experience isn't split: each living member in range gets an amount worked out from the full
// baseExp and his own level. A member exactly at the range still counts.
void SWorldTeamRegestry::ShareKillExp(int32_t baseExp, SNpc* killed, int32_t killedLevel) {
    if (killed == nullptr) return;
    const int64_t range = SPlayerCommonVar(kPlayerTeamShareRange);
    // Multiplied in 64 bits, as a range of 50000 already gives 2500000000, too much for a signed
    // 32-bit value.
    const int64_t rangeSq = range * range;
    const auto STeamShareExpForeachCallback = [&](SPlayer& member) {
        SNpc* body = member.GetNpc();
        if (body == nullptr || body->IsDead() || body->DistanceSquareTo(killed) > rangeSq) return;
        const int64_t exp = SNpcNumeric::KillExpCalc(killedLevel, member.GetLevel(), baseExp);
        if (exp < 1) return;
        const SMap* map = body->GetMap();
        member.GetExp().AddExp(exp, 0, map != nullptr ? map->GetTemplateId() : 0, 1);
    };
    EachMember(STeamShareExpForeachCallback);
}
