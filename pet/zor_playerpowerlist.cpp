// The power list's life, its powers and rooms, the attribute effect of equipped powers, the
// wing (stamina, level, model) and the score, and the messages to its own client and a viewer.
#include "pet/zor_playerpowerlist.h"

#include <algorithm>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powermgr.h"
#include "pet/zor_powerproto.h"
#include "pet/zor_ridelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_worldcore.h"

using namespace Powerdef;

namespace {

constexpr uint32_t kWingFigureSlot = 12;
constexpr uint32_t kFlyFigureSlot = 6;
constexpr int32_t kPowerFuncSwitch = 9;
constexpr int32_t kFilterRestorePhysical = 4;
constexpr int32_t kLogEventRmvPower = 292;
constexpr int32_t kQualityLogged = 4;

}  // namespace

int32_t SPowerQuality(uint32_t templateId) {
    return SPowerTemplateRow(templateId).GetInt(kPowerTplQuality);
}

// Powers below quality 4 leave no log entry, so callers need not test the quality themselves.
void SPowerLogEvent(int32_t playerIndex, int32_t event, uint32_t templateId, int32_t value) {
    if (SPowerQuality(templateId) >= kQualityLogged)
        SLogicLogHelper::LogPlayerComEvent(playerIndex, event, int32_t(templateId), uint32_t(value), 0,
                                           nullptr);
}

// Creates the rooms at full capacity once; Init gives each room its starting size every time the
// list is taken into use.
SPlayerPowerList::SPlayerPowerList() {
    m_Rooms[kPowerRoomStore].Create(kPowerStoreCapacity);
    for (uint32_t r = powerroom_equip_begin; r <= powerroom_equip_end; ++r)
        m_Rooms[r].Create(kPowerEquipCapacity);
}

SPlayerPowerList::~SPlayerPowerList() {
    Clear();
    for (SPowerInventory& room : m_Rooms) room.Destroy();
}

// Looks the player up by index on every call instead of keeping a pointer. An invalid player
// record counts as none, so callers test only for null.
SPlayer* SPlayerPowerList::Owner() const {
    SPlayer* player = g_Players.Get(m_Player);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// A body implies a valid owner, so code that has tested the body may use the player too.
SNpc* SPlayerPowerList::OwnerBody() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetNpc() : nullptr;
}

// ---- life

void SPlayerPowerList::Init(int32_t playerIndex) {
    m_Player = playerIndex;
    m_Cursor = m_Powers.end();
    m_Rooms[kPowerRoomStore].Init(5);
    // Only the first equip room starts with open slots. Rooms 2 and 3 start at size 0 and get
    // theirs in OnScoreChange when the wing reaches the level of the same number.
    m_Rooms[1].Init(SPowerCommon(1, kPowerDefaultUnlockedNum));
    m_Rooms[2].Init(0);
    m_Rooms[3].Init(0);
    std::fill(std::begin(m_Attr), std::end(m_Attr), 0u);
    // The list starts at wing level 1, so the model and the full stamina below come from entry 1
    // of the common table.
    m_Attr[powerlist_wingerlv] = 1;
    m_Attr[powerlist_modeltype] = uint32_t(SPowerCommon(1, kPowerWingModel));
    m_Attr[powerlist_winger_physical] = uint32_t(SPowerCommon(1, kPowerMaxPhysical));
    m_ExStore.clear();
    NpcInit();
    // While this is 0, SetDirtyFlag, OnScoreChange, Active and ClearDataByDay do nothing, so the
    // defaults set above are not marked for saving.
    m_Loaded = 0;
}

void SPlayerPowerList::Unit() {
    Clear();
    m_Player = -1;
}

// The map owns the powers and the rooms hold only their ids, so both must be emptied together. The
// cursor is reset because clearing the map ends the life of the element it may point to. Nothing
// is sent or marked for saving.
void SPlayerPowerList::Clear() {
    for (auto& [id, power] : m_Powers) SPowerMgr::DestoryPower(power);
    m_Powers.clear();
    m_Cursor = m_Powers.end();
    for (SPowerInventory& room : m_Rooms) room.Clear();
}

void SPlayerPowerList::Active() {
    if (SIsEnableGlobalFuncSwitch(kPowerFuncSwitch) && m_Loaded != 0 && m_Attr[powerlist_systemenble] != 0)
        WingerPhysicalRestore();
}

// ---- powers

SPower* SPlayerPowerList::SearchID(uint32_t id) const {
    // Id 0 stands for an empty slot and is answered with null without a look-up.
    const auto at = id != 0 ? m_Powers.find(id) : m_Powers.end();
    return at != m_Powers.end() ? at->second : nullptr;
}

SPower* SPlayerPowerList::FindPowerByPos(uint32_t room, int32_t pos) const {
    return room < kPowerRoomNum ? SearchID(m_Rooms[room].FindPowerIDbyPos(pos)) : nullptr;
}

// On success the power is in the map but has no room and no owner yet; AddToRoom supplies both.
SPower* SPlayerPowerList::DoAdd(uint32_t templateId, uint32_t id) {
    if (!SPowerTemplateRow(templateId).IsValid()) return nullptr;
    SPower* power = SPowerMgr::CreatePower(templateId, id);
    if (power == nullptr) return nullptr;
    // If the id is already in the map, the power there stays and the new one is destroyed.
    if (!m_Powers.emplace(power->GetID(), power).second) {
        SPowerMgr::DestoryPower(power);
        return nullptr;
    }
    return power;
}

// Returns the id of the new power, or 0 on any failure. Everything that can be tested without a
// power is tested first; a checkGroup of 0 skips the same-group test.
uint32_t SPlayerPowerList::AddToRoom(uint32_t templateId, uint32_t room, int32_t pos, uint32_t id,
                                     int32_t checkGroup) {
    if (Owner() == nullptr || templateId == 0 || room >= kPowerRoomNum || !m_Rooms[room].IsValidPos(pos))
        return 0;
    if (checkGroup != 0 && !CheckIfEquipSameGroup(SPowerTables::Current(), room, pos, templateId)) return 0;
    if (m_Rooms[room].FindPowerIDbyPos(pos) != 0) return 0;
    SPower* power = DoAdd(templateId, id);
    if (power == nullptr) return 0;
    if (!m_Rooms[room].PlacePower(pos, power->GetID(), m_Player)) {
        // Undoes DoAdd. The map entry goes first, because its key is read from the power that is
        // destroyed next.
        m_Powers.erase(power->GetID());
        SPowerMgr::DestoryPower(power);
        return 0;
    }
    // Still unowned, so the slot is not sent apart from the add message.
    power->ChgAutoSyncAttr(power_sync_room, room);
    power->ChgAutoSyncAttr(power_sync_pos, uint32_t(pos));
    power->SetOwner(m_Player);
    // Only equipped powers take effect and count for the score. The power is already in its slot
    // here, so OnScoreChange includes it and may raise the wing level before the add message goes
    // out.
    if (room >= powerroom_equip_begin) {
        if (!power->IsEnabled()) power->Enable(1, SPowerRoomRate(room));
        OnScoreChange();
    }
    // The new power is saved even where nothing else of the list changed.
    SetDirtyFlag();
    SendAddMsg(*power);
    return power->GetID();
}

// Takes the power out of the map and its room and destroys it, so the iterator and any pointer to
// the power are dead afterwards. The client is not told here; Remove does that.
void SPlayerPowerList::DoRemove(SPowerMap::iterator at) {
    SPower* power = at->second;
    // Moved on before the erase, so a walk that uses the cursor goes on with the next power
    // instead of a dead iterator.
    if (m_Cursor == at) ++m_Cursor;
    m_Powers.erase(at);
    const uint32_t room = power->GetRoom();
    const int32_t pos = int32_t(power->GetPos());
    if (room < kPowerRoomNum && m_Rooms[room].IsValidPos(pos)) {
        m_Rooms[room].PickUpPower(pos, power->GetID());
        // Disabled with the same room rate AddToRoom enabled it with. This has to come before the
        // power is destroyed.
        if (power->IsEnabled() && room >= powerroom_equip_begin) power->Enable(0, SPowerRoomRate(room));
    }
    SPowerMgr::DestoryPower(power);
    SetDirtyFlag();
}

bool SPlayerPowerList::Remove(uint32_t id, int32_t reason) {
    const auto at = m_Powers.find(id);
    if (Owner() == nullptr || at == m_Powers.end()) return false;
    // Read now, because DoRemove destroys the power and the log entry below still needs the
    // template.
    const uint32_t templateId = at->second->GetTemplateID();
    DoRemove(at);
    uint8_t msg[kPowerMsgRmvSize];
    SByteWriter(msg, sizeof msg).U8(kPowerMsgType).U8(power_msg_rmv).U32(id).I32(reason);
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
    SPowerLogEvent(m_Player, kLogEventRmvPower, templateId, reason);
    return true;
}

// Counts the occupied slots, while GetRoomValidSize gives the room's size. Both answer -1 for an
// unknown room, which makes a loop over the positions run zero times.
int32_t SPlayerPowerList::GetRoomUsedSize(int32_t room) const {
    return room >= 0 && room < kPowerRoomNum ? m_Rooms[room].GetCount() : -1;
}

int32_t SPlayerPowerList::GetRoomValidSize(int32_t room) const {
    return room >= 0 && room < kPowerRoomNum ? m_Rooms[room].GetSize() : -1;
}

// ---- list attributes and the wing

void SPlayerPowerList::ChgPowerListSyncAttr(uint32_t index, uint32_t value) {
    // An unchanged value causes neither a save nor a message, so callers may set attributes
    // without comparing first.
    if (index >= powerlist_sync_attr_num || m_Attr[index] == value) return;
    m_Attr[index] = value;
    SetDirtyFlag();
    if (Owner() == nullptr) return;
    uint8_t msg[kPowerMsgListAttrSize];
    SByteWriter(msg, sizeof msg).U8(kPowerMsgType).U8(power_msg_list_attr).U8(uint8_t(index)).U32(value);
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
}

void SPlayerPowerList::SetDirtyFlag() const {
    if (m_Loaded == 0) return;
    if (SPlayer* player = Owner()) player->GetDBMgr().SetDirtyFlag(kDBPower, 1);
}

// Reads as 0 while the wing system is off, though the stored value is kept. ModWingerPhysical
// works on the stored value.
int32_t SPlayerPowerList::GetCurWingerPhysical() const {
    return m_Attr[powerlist_systemenble] != 0 ? int32_t(m_Attr[powerlist_winger_physical]) : 0;
}

int32_t SPlayerPowerList::GetMaxWingerPhysical() const {
    return SPowerCommon(int32_t(m_Attr[powerlist_wingerlv]), kPowerMaxPhysical) +
           int32_t(m_Attr[powerlist_maxphysical_addex]);
}

int32_t SPlayerPowerList::GetWingerPhysicalRestroe() const {
    return std::max(SPowerCommon(int32_t(m_Attr[powerlist_wingerlv]), kPowerPhysicalRestore) +
                        int32_t(m_Attr[powerlist_restore_physical_addex]),
                    0);
}

int32_t SPlayerPowerList::GetPowerSoarPhase() const {
    return std::max(SPowerCommon(int32_t(m_Attr[powerlist_wingerlv]), kPowerSoarPhase) +
                        int32_t(m_Attr[powerlist_soarphase_addex]),
                    0);
}

// Adds in 64 bits so that a large delta cannot overflow, then caps at the maximum and last at 0.
// With 90 stored and a maximum of 100, +20 gives 100 and -120 gives 0.
void SPlayerPowerList::ModWingerPhysical(int32_t delta) {
    const int64_t value = std::min<int64_t>(int64_t(int32_t(m_Attr[powerlist_winger_physical])) + delta,
                                            GetMaxWingerPhysical());
    ChgPowerListSyncAttr(powerlist_winger_physical, uint32_t(std::max<int64_t>(value, 0)));
}

void SPlayerPowerList::ModWingerLimitPhysical(int32_t delta) {
    const int64_t bonus = int64_t(int32_t(m_Attr[powerlist_maxphysical_addex])) + delta;
    // Stored before the maximum is read, since GetMaxWingerPhysical includes this bonus. The bonus
    // stops at 0: 20 changed by -30 leaves 0.
    ChgPowerListSyncAttr(powerlist_maxphysical_addex, uint32_t(std::max<int64_t>(bonus, 0)));
    const int32_t max = GetMaxWingerPhysical();
    // A lower maximum cuts the current stamina down to it; a higher one does not refill it.
    if (m_Attr[powerlist_systemenble] != 0 && int32_t(m_Attr[powerlist_winger_physical]) > max)
        ChgPowerListSyncAttr(powerlist_winger_physical, uint32_t(max));
}

// The bonus may become negative and is kept in its unsigned form: 10 changed by -15 is stored as
// 4294967291 and read back as -5. GetWingerPhysicalRestroe adds it to the table value and stops
// the sum at 0.
void SPlayerPowerList::ModWingerRestoreValue(int32_t delta) {
    ChgPowerListSyncAttr(powerlist_restore_physical_addex,
                         m_Attr[powerlist_restore_physical_addex] + uint32_t(delta));
}

// Negative bonuses are stored as in ModWingerRestoreValue; GetPowerSoarPhase keeps the result from
// going below 0.
void SPlayerPowerList::ModWingerSoarPhase(int32_t delta) {
    ChgPowerListSyncAttr(powerlist_soarphase_addex, m_Attr[powerlist_soarphase_addex] + uint32_t(delta));
}

void SPlayerPowerList::WingerPhysicalRestore() {
    SNpc* body = OwnerBody();
    if (GetCurWingerPhysical() >= GetMaxWingerPhysical() || body == nullptr) return;
    // The body's statuses may change the amount before it is added; ModWingerPhysical then keeps
    // the result within 0 and the maximum.
    ModWingerPhysical(
        body->GetStatusList().OnCommonFilter(kFilterRestorePhysical, GetWingerPhysicalRestroe(), 0));
}

namespace {

// The score of the equipped powers. The experience comes from the saved record as it stands:
// summed in 64 bits, the score stops at INT32_MAX rather than wrapping.
int32_t TotalScore(const SPlayerPowerList& list, const SPowerTables& tables) {
    int64_t sum = 0;
    for (uint32_t r = powerroom_equip_begin; r <= powerroom_equip_end; ++r) {
        for (int32_t pos = 0; pos < list.GetRoomValidSize(int32_t(r)); ++pos) {
            if (const SPower* power = list.FindPowerByPos(r, pos)) {
                const SPowerTemplateInfo* info = tables.Info(power->GetTemplateID());
                sum += int64_t(power->GetExp()) + (info != nullptr ? info->swallowExp : -1);
            }
        }
    }
    // The parameter counts in thousandths and the division drops the rest: with 1500, a sum of
    // 2001 gives 3001.
    const int64_t score = int64_t(tables.Common(0, kPowerScoreParam)) * sum / 1000;
    return int32_t(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t SPlayerPowerList::GetPowerTotalScore() const {
    return TotalScore(*this, SPowerTables::Current());
}

void SPlayerPowerList::OnScoreChange() {
    OnScoreChange(SPowerTables::Current());
}

// Raises the wing level as far as the score allows and never lowers it. Starting above the current
// level means each level's status and slots are given once.
void SPlayerPowerList::OnScoreChange(const SPowerTables& tables) {
    SPlayer* player = m_Loaded != 0 ? Owner() : nullptr;
    if (player == nullptr || tables.common == nullptr) return;
    const SPowerCommonCfg* common = tables.common;
    const int32_t score = TotalScore(*this, tables);
    if (score <= 0) return;
    const int32_t entry = int32_t(m_Attr[powerlist_wingerlv]);
    for (int32_t g = entry + 1; g <= int32_t(powerroom_equip_end); ++g) {
        // The score must exceed the limit; equalling it is not enough. Every higher level is
        // tested, so one call can pass several: from level 1, a score of 500 against limits of 300
        // and 450 reaches level 3.
        if (score <= common->Value(g, kPowerActiveScoreLimit)) continue;
        // The model follows the level only while it is still the one of the level held on entry,
        // so another chosen model stays.
        if (int32_t(m_Attr[powerlist_modeltype]) == common->Value(entry, kPowerWingModel))
            ChgPowerListSyncAttr(powerlist_modeltype, uint32_t(common->Value(g, kPowerWingModel)));
        ChgPowerListSyncAttr(powerlist_wingerlv, uint32_t(g));
        AddStatusToBody(player->GetNpc(), common->Value(g, kPowerUplevelBuff));
        const int32_t n = common->Value(g, kPowerDefaultUnlockedNum);
        // The level number is also the room number: reaching level 2 opens slots in room 2.
        m_Rooms[g].AddSize(n);
        // The client gets the last open position, not the count: 3 slots are sent as 2.
        SendRoomSize(uint32_t(g), n - 1);
    }
}

// A template id of 0 or less in the table means the level brings no status.
void SPlayerPowerList::AddStatusToBody(SNpc* body, int32_t templateId) {
    if (body != nullptr && templateId > 0)
        body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(templateId), 0, 0, 0, 0, nullptr, 0, 0,
                                        kStatusPersistKeep);
}

// The model is stored first because RefreshModel reads it from the attributes.
void SPlayerPowerList::ChgWingFigure(int32_t model) {
    ChgPowerListSyncAttr(powerlist_modeltype, uint32_t(model));
    RefreshModel();
}

void SPlayerPowerList::RefreshModel() {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    const bool shown = m_Attr[powerlist_systemenble] != 0 && m_Attr[powerlist_modelvisible] != 0;
    // Figure 0 takes the wing off the body; the stored model is kept for the next time it is
    // shown.
    body->ChgFigure(kWingFigureSlot, shown ? m_Attr[powerlist_modeltype] : 0, 1);
}

// Overrides the visible setting on the body only. The setting itself stays, so the next
// RefreshModel returns to it.
void SPlayerPowerList::FroceWingFigureVisible(int32_t flag) {
    SNpc* body = OwnerBody();
    if (body == nullptr || m_Attr[powerlist_systemenble] == 0) return;
    body->ChgFigure(kWingFigureSlot, flag != 0 ? m_Attr[powerlist_modeltype] : 0, 1);
}

void SPlayerPowerList::ReqChangeWingVisible(int32_t flag) {
    if (uint32_t(flag) == m_Attr[powerlist_modelvisible]) return;
    ChgPowerListSyncAttr(powerlist_modelvisible, uint32_t(flag));
    RefreshModel();
}

// Goes through the sync attributes, so the client hears of each counter that was not already 0.
void SPlayerPowerList::ClearDataByDay() {
    if (m_Loaded == 0) return;
    ChgPowerListSyncAttr(powerlist_rouse_cnt, 0);
    ChgPowerListSyncAttr(powerlist_offer_cnt, 0);
}

void SPlayerPowerList::PlayDeathMove() {
    SPlayer* player = Owner();
    SNpc* body = OwnerBody();
    // The player needs no test of its own, since OwnerBody is null whenever Owner is.
    if (body == nullptr) return;
    if (body->GetFigure(kFlyFigureSlot, true) > 1) player->GetRideList().OnRideStateChg();
    SSendClientCall(m_Player, "PlyFlyDM");
}

// ---- messages

void SPlayerPowerList::SendAddMsg(const SPower& power) const {
    uint8_t msg[kPowerMsgAddSize];
    // Room and position are read from the power itself, so both must be set before this is called,
    // as AddToRoom does.
    SByteWriter(msg, sizeof msg)
        .U8(kPowerMsgType)
        .U8(power_msg_add)
        .U8(0)
        .U8(uint8_t(power.GetRoom()))
        .U8(uint8_t(power.GetPos()))
        .U8(uint8_t(power.GetLevel()))
        .U32(power.GetID())
        .U32(power.GetTemplateID())
        .U32(power.GetExp());
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
}

void SPlayerPowerList::SendRoomSize(uint32_t room, int32_t lastPos) const {
    uint8_t msg[kPowerMsgRoomSize];
    SByteWriter(msg, sizeof msg)
        .U8(kPowerMsgType)
        .U8(power_msg_room_size)
        .U8(uint8_t(room))
        .U8(uint8_t(lastPos));
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
}

void SPlayerPowerList::SendEquipViewTo(uint32_t viewerId) const {
    SPlayerSet* players = SGetPlayerSet();
    // Without a body or a player set on this thread, nothing is sent and the viewer gets no
    // answer.
    if (OwnerBody() == nullptr || players == nullptr) return;
    uint8_t msg[kPowerMsgBuffer] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kPowerMsgType).U8(power_msg_equip_view).I32(m_Player);
    out.U8(uint8_t(GetPowerSoarPhase()))
        .U8(uint8_t(m_Attr[powerlist_wingerlv]))
        .U8(uint8_t(m_Attr[powerlist_modeltype]));
    out.Skip(1);  // the record count, written last
    out.I32(GetCurWingerPhysical()).I32(GetMaxWingerPhysical()).U32(m_Attr[powerlist_fragment_cnt]);
    out.I32(GetPowerTotalScore());
    // The sizes cover every room, the store included, while the records below list only equipped
    // powers.
    for (const SPowerInventory& room : m_Rooms) out.U8(uint8_t(room.GetSize()));
    uint8_t n = 0;
    for (uint32_t r = powerroom_equip_begin; r <= powerroom_equip_end; ++r) {
        for (int32_t pos = 0; pos < m_Rooms[r].GetSize(); ++pos) {
            const SPower* power = FindPowerByPos(r, pos);
            // Empty slots are left out, which is why each record carries its own room and
            // position.
            if (power == nullptr) continue;
            out.U8(uint8_t(r)).U8(uint8_t(pos)).U8(uint8_t(power->GetLevel()));
            out.U32(power->GetID()).U32(power->GetTemplateID()).U32(power->GetExp());
            ++n;
        }
    }
    // The count sits at offset 9, after two type bytes, the 4-byte player index and three single
    // bytes. A field added before it moves this offset.
    msg[9] = n;
    // Only the head and the records written are sent. Each record is three single bytes and three
    // 32-bit values, 15 bytes, and the size constants must match what is written above.
    players->SendPackToPlayer(viewerId, msg, kPowerMsgViewHead + kPowerRecEntry * n, 0);
}
