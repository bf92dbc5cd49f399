// The power list's family 23 requests: the handler table, the error message, moving and
// swapping with the group rule, devouring one at a time and in a batch, and opening slots.
#include <algorithm>

#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powermgr.h"
#include "pet/zor_powerproto.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

using namespace Powerdef;

// Takes a client's power requests from raw bytes to changes in the list. ProcessClientMsg checks
// the length and picks a handler, which decodes the body and calls a Req method. For moving,
// single devouring and slot opening, that method runs a check returning 0 or an error code for the
// client, and only then a Do or Move method that changes state. A power's place is kept twice, as
// an id in m_Rooms and as room and position on the power itself, and both must be updated
// together.
void SPowerLogEvent(int32_t playerIndex, int32_t event, uint32_t templateId, int32_t value);
int32_t SPowerQuality(uint32_t templateId);

namespace {

// These two values tell Remove why a power goes: dropped on the client's request, or eaten by
// another power.
constexpr int32_t kRemoveByClient = 3;
constexpr int32_t kRemoveDevoured = 2;
constexpr int32_t kLogEventDevour = 293;
constexpr int32_t kQualityLogged = 3;  // a food above it is logged

// The checks return these codes, with 0 meaning that the action may go on. SendErrorMsg passes the
// number on unchanged, so renumbering an entry changes what the player is told.
enum SPowerErr : int32_t {
    kErrArgs = 1,
    kErrFull = 2,
    kErrNoPower = 3,
    kErrPay = 7,
    kErrOpened = 8,
    kErrExp = 9,
    kErrNoDevour = 10,
    kErrSameGroup = 13,
    kErrNoOpenSlot = 14,
    kErrNoEquip = 15,
    kErrMaxLevel = 17,
};

// An unknown template reads as a cell outside the table: -1, every bit set.
uint32_t FunctionFlag(const SPowerTables& tables, uint32_t templateId) {
    // With every bit set, a mask test on an unknown template succeeds, so such a power is not
    // refused for lacking a flag.
    const SPowerTemplateInfo* info = tables.Info(templateId);
    return info != nullptr ? info->functionFlag : ~0u;
}

}  // namespace

void SPlayerPowerList::SendErrorMsg(int32_t code) const {
    if (Owner() != nullptr) SPowerMgr::SendWorldMsg(m_Player, code);
}

// Lengths count the two header bytes: a move is 6 because four single-byte fields follow. Since
// the table fixes the length here, the small handlers below read their fields without checking
// again. Anything malformed is dropped without an answer.
void SPlayerPowerList::ProcessClientMsg(const uint8_t* data, int32_t length) {
    if (Owner() == nullptr || data == nullptr || length < 2 || data[1] >= power_req_num) return;
    const uint8_t sub = data[1];
    // This request has no fixed length in the table and its handler parses the raw message, so it
    // leaves before the length test.
    if (sub == power_req_equip_view) return ProcessEquipView(data, length);
    const int32_t want = kPowerReqLength[sub];
    // An add request carries no fixed body: any length reaches its handler.
    if (sub != power_req_add && (sub == power_req_all_devour ? length < want : length != want)) return;
    SByteReader in(data, size_t(length));
    in.Skip(2);
    switch (sub) {
        case power_req_add:
            return ProcessAddPower();
        case power_req_rmv:
            return ProcessRmvPower(in);
        case power_req_move:
            return ProcessMovePower(in);
        case power_req_offer:
            return ProcessOfferNpc(in);
        case power_req_rouse:
            return ProcessRouseNpc(in);
        case power_req_pickup:
            return ProcessPickUpPower(in);
        case power_req_sell:
            return ProcessSellPower(in);
        case power_req_devour:
            return ProcessDevourPower(in);
        case power_req_buy:
            return ProcessBuyPower(in);
        case power_req_unlock:
            return ProcessUnlockPostion(in);
        case power_req_all_devour:
            return ProcessAllDevour(in);
        case power_req_all_offer:
            return ProcessAllOffer(data, length);
        case power_req_all_pickup:
            return ProcessAllPickUp(in);
        case power_req_all_sell:
            return ProcessAllSell(in);
        case power_req_visible:
            return ProcessChangeVisible(in);
        default:
            break;
    }
}

void SPlayerPowerList::ProcessEquipView(const uint8_t* data, int32_t length) {
    Owner()->GetPowerViewer().ProcessEquipViewReq(data, length);
}

void SPlayerPowerList::ProcessRmvPower(SByteReader& in) {
    Remove(in.U32(), kRemoveByClient);
}

void SPlayerPowerList::ProcessMovePower(SByteReader& in) {
    const uint32_t fromRoom = in.U8();
    const int32_t fromPos = in.U8();
    const uint32_t toRoom = in.U8();
    // The target position is read as signed, so a byte of 0xFF becomes -1, which asks for a free
    // position. The other fields are read in statements of their own because C++ does not fix the
    // order in which arguments are evaluated.
    ReqMovePower(fromRoom, fromPos, toRoom, in.I8());
}

void SPlayerPowerList::ProcessOfferNpc(SByteReader& in) {
    ReqOfferNpc(in.U8());
}

void SPlayerPowerList::ProcessRouseNpc(SByteReader& in) {
    ReqRouseNpc(in.U8());
}

void SPlayerPowerList::ProcessPickUpPower(SByteReader& in) {
    ReqPickUpPower(in.U8(), 0);
}

void SPlayerPowerList::ProcessSellPower(SByteReader& in) {
    ReqSellPower(in.U8(), 0);
}

void SPlayerPowerList::ProcessDevourPower(SByteReader& in) {
    // The first id needs its own statement: two reads inside one call could run in either order
    // and swap the ids.
    const uint32_t a = in.U32();
    ReqDevour(a, in.U32());
}

void SPlayerPowerList::ProcessBuyPower(SByteReader& in) {
    ReqBuyPower(in.I32());
}

void SPlayerPowerList::ProcessUnlockPostion(SByteReader& in) {
    const uint32_t room = in.U8();
    ReqUnlockPosition(room, in.U8());
}

void SPlayerPowerList::ProcessAllDevour(SByteReader& in) {
    const uint32_t flag = in.U8();
    const uint32_t quality = in.U8();
    const uint32_t n = in.U8();
    // The count is bounded by the bytes that arrived.
    if (in.Left() < size_t{kPowerAllDevourEntry} * n) return;
    // The count is one byte, so at most 255 entries are allocated. With n = 3, twelve bytes must
    // follow the count, which makes a message of 17 bytes.
    std::vector<int32_t> leaveOut(n);
    for (int32_t& pos : leaveOut) pos = in.I32();
    ReqAllDevour(flag, quality, leaveOut);
}

void SPlayerPowerList::ProcessAllPickUp(SByteReader& in) {
    ReqAllPickUp(in.U8());
}

void SPlayerPowerList::ProcessAllSell(SByteReader& in) {
    ReqAllSell(in.U8());
}

void SPlayerPowerList::ProcessChangeVisible(SByteReader& in) {
    ReqChangeWingVisible(in.U8());
}

// ---- moving

bool SPlayerPowerList::CheckIfEquipSameGroup(const SPowerTables& tables, uint32_t room, int32_t pos,
                                             uint32_t templateId) const {
    // True means no clash. Only equipment rooms have the group rule, so a move into the store
    // passes at once, as does one whose template is unknown.
    if (templateId == 0 || room < powerroom_equip_begin || room > powerroom_equip_end ||
        m_Rooms[room].GetSize() < 1)
        return true;
    const SPowerTemplateInfo* mine = tables.Info(templateId);
    if (mine == nullptr) return true;
    const int32_t* groups = mine->groups;
    // Values of zero or less are empty group slots and never match. Groups 5 and 0 against 7 and 0
    // therefore do not clash, while 5 against 5 does.
    const auto inGroups = [&](int32_t g) {
        return g > 0 && std::find(groups, groups + kPowerTplGroupNum, g) != groups + kPowerTplGroupNum;
    };
    for (int32_t at = 0; at < m_Rooms[room].GetSize(); ++at) {
        // The occupant of pos is left out because the swap takes it away. With pos = -1 nothing is
        // left out.
        const SPower* other = at != pos ? FindPowerByPos(room, at) : nullptr;
        const SPowerTemplateInfo* theirs = other != nullptr ? tables.Info(other->GetTemplateID()) : nullptr;
        if (theirs == nullptr) continue;
        for (int32_t g : theirs->groups) {
            if (inGroups(g)) return false;
        }
    }
    return true;
}

int32_t SPlayerPowerList::CheckMoveExc(const SPowerTables& tables, uint32_t fromRoom, int32_t fromPos,
                                       uint32_t toRoom, int32_t toPos, SMovePair& pair) const {
    if (fromRoom >= kPowerRoomNum || toRoom >= kPowerRoomNum || !m_Rooms[fromRoom].IsValidPos(fromPos))
        return kErrArgs;
    const SPowerInventory& to = m_Rooms[toRoom];
    if (to.GetSize() < 1) return kErrNoOpenSlot;
    if (to.IsFull()) return kErrFull;
    // A target of -1 is let through here and replaced by a real position in MovePower.
    if (toPos != -1 && !to.IsValidPos(toPos)) return kErrArgs;
    SPower* a = FindPowerByPos(fromRoom, fromPos);
    if (a == nullptr) return kErrNoPower;
    SPower* b = toPos != -1 ? FindPowerByPos(toRoom, toPos) : nullptr;
    // A swap is tested both ways: a against the target room without b, and b against the source
    // room without a.
    if (!CheckIfEquipSameGroup(tables, toRoom, toPos, a->GetTemplateID()) ||
        (b != nullptr && !CheckIfEquipSameGroup(tables, fromRoom, fromPos, b->GetTemplateID())))
        return kErrSameGroup;
    if (toRoom >= powerroom_equip_begin &&
        (FunctionFlag(tables, a->GetTemplateID()) & kPowerFuncCanEquip) == 0)
        return kErrNoEquip;
    // The power swapped back into an equipment room must be one that may be equipped too.
    if (b != nullptr && fromRoom >= powerroom_equip_begin &&
        (FunctionFlag(tables, b->GetTemplateID()) & kPowerFuncCanEquip) == 0)
        return kErrNoEquip;
    // The pair is filled only on success; b stays null when the target position is empty or was
    // left open.
    pair = {a, b};
    return 0;
}

void SPlayerPowerList::ReqMovePower(uint32_t fromRoom, int32_t fromPos, uint32_t toRoom, int32_t toPos) {
    // One move reads the tables many times: they are taken once.
    const SPowerTables tables = SPowerTables::Current();
    SMovePair pair;
    if (const int32_t code = CheckMoveExc(tables, fromRoom, fromPos, toRoom, toPos, pair); code != 0) {
        SendErrorMsg(code);
        return;
    }
    MovePower(tables, pair, fromRoom, fromPos, toRoom, toPos);
}

void SPlayerPowerList::MovePower(const SPowerTables& tables, SMovePair pair, uint32_t fromRoom,
                                 int32_t fromPos, uint32_t toRoom, int32_t toPos) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // The free position is settled before anything moves, so DoMovePower, the saved position and
    // the client message all use the same real number and never -1.
    if (toPos == -1) toPos = m_Rooms[toRoom].FindFreePos();
    if (toPos == -1) return;
    SPower* a = pair.a;
    SPower* b = pair.b;
    const int32_t rateFrom = tables.RoomRate(fromRoom);
    const int32_t rateTo = tables.RoomRate(toRoom);
    // Rooms change first and effects after, so a failed move leaves both powers enabled or
    // disabled as they were.
    if (!DoMovePower(pair, fromRoom, fromPos, toRoom, toPos)) return;
    const bool fromEquip = fromRoom >= powerroom_equip_begin;
    const bool toEquip = toRoom >= powerroom_equip_begin;
    const SPowerTemplateInfo* infoA = tables.Info(a->GetTemplateID());
    const SPowerTemplateInfo* infoB = b != nullptr ? tables.Info(b->GetTemplateID()) : nullptr;
    if (!fromEquip && toEquip) {
        // Both calls use the target room's rate: a starts to count there, while b had counted
        // there until now. The IsEnabled tests keep a power from being switched twice.
        if (!a->IsEnabled()) a->Enable(1, rateTo, infoA);
        if (b != nullptr && b->IsEnabled()) b->Enable(0, rateTo, infoB);
        OnScoreChange(tables);
        AddStatusToBody(player->GetNpc(), tables.Common(0, kPowerEquipBuff));
    } else if (fromEquip && !toEquip) {
        if (a->IsEnabled()) a->Enable(0, rateFrom, infoA);
        if (b != nullptr && !b->IsEnabled()) b->Enable(1, rateFrom, infoB);
        OnScoreChange(tables);
    } else if (fromEquip && toEquip && fromRoom != toRoom) {
        // Both rooms count as equipment but may have different rates, so each power is switched
        // off at its old room's rate and on again at its new one. Moves inside one room, or within
        // the store, reach none of these branches.
        a->Enable(0, rateFrom, infoA);
        a->Enable(1, rateTo, infoA);
        if (b != nullptr) {
            b->Enable(0, rateTo, infoB);
            b->Enable(1, rateFrom, infoB);
        }
    }
}

bool SPlayerPowerList::DoMovePower(SMovePair pair, uint32_t fromRoom, int32_t fromPos, uint32_t toRoom,
                                   int32_t toPos) {
    SPower* a = pair.a;
    SPower* b = pair.b;
    SPowerInventory& from = m_Rooms[fromRoom];
    SPowerInventory& to = m_Rooms[toRoom];
    // Both powers are lifted out before either is placed, because each needs the position the
    // other holds. Every failure below puts back what was already lifted, so a false return is
    // meant to leave the rooms as they were.
    if (!from.PickUpPower(fromPos, a->GetID())) return false;
    if (b != nullptr && !to.PickUpPower(toPos, b->GetID())) {
        from.PlacePower(fromPos, a->GetID(), m_Player);
        return false;
    }
    if (!to.PlacePower(toPos, a->GetID(), m_Player)) {
        if (b != nullptr) to.PlacePower(toPos, b->GetID(), m_Player);
        from.PlacePower(fromPos, a->GetID(), m_Player);
        return false;
    }
    if (b != nullptr && !from.PlacePower(fromPos, b->GetID(), m_Player)) {
        // By now a sits in b's old position and must be lifted out before b can return there.
        to.PickUpPower(toPos, a->GetID());
        to.PlacePower(toPos, b->GetID(), m_Player);
        from.PlacePower(fromPos, a->GetID(), m_Player);
        return false;
    }
    // A placed power changes room or position, so these mark the list dirty.
    a->ChgAutoSyncAttr(power_sync_room, toRoom);
    a->ChgAutoSyncAttr(power_sync_pos, uint32_t(toPos));
    if (b != nullptr) {
        b->ChgAutoSyncAttr(power_sync_room, fromRoom);
        b->ChgAutoSyncAttr(power_sync_pos, uint32_t(fromPos));
    }
    // Only the two places are sent, in the same form for a plain move and a swap. It goes out
    // last, when rooms and powers already agree.
    uint8_t msg[kPowerMsgMoveSize];
    SByteWriter(msg, sizeof msg)
        .U8(kPowerMsgType)
        .U8(power_msg_move)
        .U8(uint8_t(fromRoom))
        .U8(uint8_t(fromPos))
        .U8(uint8_t(toRoom))
        .U8(uint8_t(toPos));
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
    return true;
}

// ---- devouring

int32_t SPlayerPowerList::CheckDevourExc(uint32_t idA, uint32_t idB) const {
    if (Owner() == nullptr) return kErrArgs;
    // A power never eats itself.
    if (idA == idB) return kErrArgs;
    const SPower* pa = SearchID(idA);
    const SPower* pb = SearchID(idB);
    // Both template rows must exist, since ReqDevour goes on to compare qualities and DoDevour
    // reads the food's row.
    if (pa == nullptr || pb == nullptr || !SPowerTemplateRow(pa->GetTemplateID()).IsValid() ||
        !SPowerTemplateRow(pb->GetTemplateID()).IsValid())
        return kErrNoPower;
    if ((FunctionFlag(SPowerTables::Current(), pb->GetTemplateID()) & powerfunc_candevour) == 0)
        return kErrNoDevour;
    return 0;
}

void SPlayerPowerList::ReqDevour(uint32_t idA, uint32_t idB) {
    if (const int32_t code = CheckDevourExc(idA, idB); code != 0) {
        SendErrorMsg(code);
        return;
    }
    SPower* pa = SearchID(idA);
    SPower* pb = SearchID(idB);
    const int32_t qa = SPowerQuality(pa->GetTemplateID());
    const int32_t qb = SPowerQuality(pb->GetTemplateID());
    // The order of the ids does not settle who eats. Higher quality wins, then higher level, and
    // on a full tie the first power eats. With equal quality and levels 5 and 7, the second eats
    // the first.
    const bool aEats = qa == qb ? pb->GetLevel() <= pa->GetLevel() : qa > qb;
    if (aEats)
        DoDevour(pa, pb);
    else
        DoDevour(pb, pa);
}

// Returns the experience gained, or -1 when nothing was eaten. All refusals come before the first
// change, so the food is still there after a -1.
int32_t SPlayerPowerList::DoDevour(SPower* eater, SPower* food) {
    if (Owner() == nullptr) return -1;
    if (int64_t(eater->GetLevel()) >= SPowerCommon(0, kPowerMaxLv)) {
        SendErrorMsg(kErrMaxLevel);
        return -1;
    }
    const STabRowQueryer foodRow = SPowerTemplateRow(food->GetTemplateID());
    if (!SPowerTemplateRow(eater->GetTemplateID()).IsValid() || !foodRow.IsValid()) return -1;
    // The food passes on its own collected experience plus its template's fixed amount: 200
    // collected and 50 fixed give 250.
    const uint32_t gain = food->GetExp() + uint32_t(foodRow.GetInt(kPowerTplSwallowExp));
    eater->GainExp(gain);
    // A power lying in the store adds nothing to the score, so only an equipped eater calls for a
    // new one.
    if (eater->GetRoom() >= powerroom_equip_begin) OnScoreChange();
    SendAddMsg(*eater);
    if (foodRow.GetInt(kPowerTplQuality) > kQualityLogged)
        SLogicLogHelper::LogPlayerComEvent(m_Player, kLogEventDevour, int32_t(food->GetTemplateID()),
                                           food->GetExp(), 0, nullptr);
    // The food goes last because the gain and the log entry above still read from it.
    Remove(food->GetID(), kRemoveDevoured);
    return int32_t(gain);
}

// Works in two passes over the store: the first picks one eater, the second feeds it the rest
// through ReqDevour, with that method's usual checks. Positions in leaveOut are neither eater nor
// food.
void SPlayerPowerList::ReqAllDevour(uint32_t flag, uint32_t qualityLimit,
                                    const std::vector<int32_t>& leaveOut) {
    const SPowerInventory& store = m_Rooms[kPowerRoomStore];
    const auto left = [&](int32_t pos) {
        return std::find(leaveOut.begin(), leaveOut.end(), pos) != leaveOut.end();
    };
    SPower* eater = nullptr;
    for (int32_t pos = 0; pos < store.GetSize(); ++pos) {
        SPower* power = FindPowerByPos(kPowerRoomStore, pos);
        if (power == nullptr || left(pos)) continue;
        const int32_t q = SPowerQuality(power->GetTemplateID());
        // With a flag set, the limit is exclusive: at limit 4, qualities up to 3 may be the eater.
        // Food may not exceed the eater's quality, so the limit holds for it as well.
        if (flag != 0 && q >= int32_t(qualityLimit)) continue;
        if (eater == nullptr) {
            eater = power;
            continue;
        }
        const int32_t best = SPowerQuality(eater->GetTemplateID());
        // Both comparisons are strict, so among equals the lowest position stays the eater.
        if (q > best || (q == best && power->GetLevel() > eater->GetLevel())) eater = power;
    }
    int32_t gained = 0;
    // The id is kept because the eater can itself be eaten during the second pass; looking it up
    // again shows whether it still exists.
    const uint32_t eaterId = eater != nullptr ? eater->GetID() : 0;
    if (eater != nullptr) {
        const int32_t best = SPowerQuality(eater->GetTemplateID());
        const uint32_t before = eater->GetExp();
        for (int32_t pos = 0; pos < store.GetSize(); ++pos) {
            const SPower* power = FindPowerByPos(kPowerRoomStore, pos);
            if (power == nullptr || power->GetID() == eaterId || left(pos) ||
                SPowerQuality(power->GetTemplateID()) > best)
                continue;
            ReqDevour(eaterId, power->GetID());
            if (SearchID(eaterId) == nullptr) break;  // an equal food of a higher level ate it
        }
        // The gain is measured as the change in the eater's experience, so refused meals add
        // nothing. If the eater is gone, the figure stays 0.
        if (const SPower* still = SearchID(eaterId)) gained = int32_t(still->GetExp() - before);
    }
    if (flag == 0) return;
    const SPower* still = SearchID(eaterId);
    const uint32_t atMax =
        still != nullptr && int64_t(still->GetLevel()) >= SPowerCommon(0, kPowerMaxLv) ? 1 : 0;
    // The client call is made even when no eater was found, with 0 for both the gain and the
    // top-level mark. The function name must match the client's spelling exactly.
    SSendClientCall(m_Player, "ADFinsh", flag, gained, eater != nullptr ? atMax : 0u);
}

// ---- opening slots

int32_t SPlayerPowerList::GetUnlockCost(uint32_t room, int32_t pos) const {
    if (room >= kPowerRoomNum) return 0;
    const SPowerInventory& inv = m_Rooms[room];
    // Slots open in order, so a position below the size is already open. It costs 0, as does one
    // beyond the capacity.
    if (pos < inv.GetSize() || pos >= inv.GetCapacity()) return 0;
    // The store charges for every slot up to pos: with 10 open and pos 12, that is 12 + 1 - 10 = 3
    // times the unit price.
    if (room == kPowerRoomStore) return SPowerCommon(0, kPowerBagUnlockCost) * (pos + 1 - inv.GetSize());
    // In an equipment room the position selects the base price from consecutive columns, and the
    // room's own factor scales it. Position 2 reads the column two after kPowerExpCost0.
    return SPowerCommon(0, kPowerExpCost0 + pos) * SPowerCommon(int32_t(room), kPowerUnlockExpcostParam);
}

int32_t SPlayerPowerList::CheckUnlockPosExc(uint32_t room, int32_t pos) const {
    SPlayer* player = Owner();
    if (player == nullptr || room >= kPowerRoomNum) return kErrArgs;
    const SPowerInventory& inv = m_Rooms[room];
    if (pos < inv.GetSize()) return kErrOpened;
    // An equipment room can be extended only once the wing level has reached its number: at level
    // 2, rooms 1 and 2 qualify and room 3 is refused.
    if (pos >= inv.GetCapacity() || (room >= powerroom_equip_begin && room > m_Attr[powerlist_wingerlv]))
        return kErrArgs;
    const int32_t cost = GetUnlockCost(room, pos);
    // Equipment slots are paid for in experience, and having exactly the price is enough. Store
    // slots are checked against the item list instead.
    if (room >= powerroom_equip_begin) return cost > player->GetExp().GetExp() ? kErrExp : 0;
    return player->GetItemList().ChkReplaceCostIB(SPowerCommon(0, kPowerUnlockCost), cost, nullptr) ? 0
                                                                                                    : kErrPay;
}

void SPlayerPowerList::ReqUnlockPosition(uint32_t room, int32_t pos) {
    if (const int32_t code = CheckUnlockPosExc(room, pos); code != 0) {
        SendErrorMsg(code);
        return;
    }
    DoUnlockPos(room, pos);
}

bool SPlayerPowerList::DoUnlockPos(uint32_t room, int32_t pos) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    const int32_t cost = GetUnlockCost(room, pos);
    // The store branch hands room and position along with the payment request and opens nothing
    // itself.
    if (room == kPowerRoomStore)
        return player->GetItemList().ReqReplaceCostIB(kCostFuncUnlockPos, SPowerCommon(0, kPowerUnlockCost),
                                                      cost, int32_t(room), pos, 0, 0);
    // Experience is taken before the slot opens, so a failed payment leaves the room as it was.
    if (!player->GetExp().CostExp(cost)) return false;
    OnCostIBByUnlock(int32_t(room), pos);
    return true;
}

// Grows the room until pos is its last open slot. It tests room and capacity again by itself, so
// it does not rely on the caller having run CheckUnlockPosExc.
void SPlayerPowerList::OnCostIBByUnlock(int32_t room, int32_t pos) {
    if (room < 0 || room >= kPowerRoomNum) return;
    SPowerInventory& inv = m_Rooms[room];
    if (inv.GetSize() > pos + 1 || pos >= inv.GetCapacity()) return;
    // With 10 slots open and pos 12, three are added and the size becomes 13. The list is marked
    // for saving and the client told only if AddSize succeeds.
    if (inv.AddSize(pos + 1 - inv.GetSize())) {
        SetDirtyFlag();
        SendRoomSize(uint32_t(room), pos);
    }
}
