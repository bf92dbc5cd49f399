// Synchronisation and broadcast of an actor: the walk over its zone and the eight around
// it with the receiver quota, the periodic strategy that sends pending changes, and the
// byte layouts of the position, figure, detail, base, title, direction, type, level and
// run messages. Little-endian; texts NUL-terminated.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npcpkrelation.h"
#include "actor/zor_npcresset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"

namespace {

// Stands in for a maxCount of 0xFFFFFFFF. The walk stops at quota + 4, so 56 allows up to 60
// counted receivers.
constexpr uint32_t kDefaultQuota = 56;
constexpr uint32_t kDirQuota = 24;
constexpr uint32_t kIdleSeconds = 19;
// PackDetail lists slots 0 to 18 only. Slot numbers must fit the five bits that FigureEntry gives
// them.
constexpr uint32_t kFigureDetailSlots = 19;

// Works in doubles so that the squares of large coordinate differences can't overflow an integer.
// The result is cut to a whole number: (3, 4, 12) gives 13, and 100.9 counts as 100.
int64_t Dist3(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
    return int64_t(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Packs the low four bits of four figure slots into 16 bits, slot 19 highest and slot 16 lowest.
// Slots 19, 20, 21 and 16 holding 1, 2, 3 and 20 give 0x1234, since 20 & 15 is 4.
uint32_t Looks(const uint32_t* f) {
    return (f[19] & 15) << 12 | (f[20] & 15) << 8 | (f[21] & 15) << 4 | (f[16] & 15);
}

}  // namespace

// ---- broadcast

namespace {

// One zone of a broadcast: the shared receiver counter c, the quota q.
struct SZoneWalk {
    const SNpc& sender;
    bool senderLive;           // receivers are sent to only then; the walk's clean-up runs either way
    const SOutRecord& record;  // the message, framed once for every receiver's batch
    // 0 sends to every matching player of the zones and leaves count alone; any other value turns
    // on the quota, idle and distance checks.
    int limited;
    uint32_t quota;
    int type;
    SPlayer* own;
    // One SZoneWalk serves all zones of a broadcast, so the count carries over from zone to zone
    // and the quota holds for the whole area.
    uint32_t count = 0;

    // A receiver without an actor fails the camp test, because there is no camp to compare. Types
    // other than 0 and 2 match nobody.
    bool PassesType(SPlayer* player) const {
        if (type == 0) return true;
        if (type == 2) {
            const SNpc* body = player->GetNpc();
            return body != nullptr &&
                   body->GetUnaryAttr(npc_unary_camp) == sender.GetUnaryAttr(npc_unary_camp);
        }
        return false;  // league members: the world player carries no league facet
    }

    // False once the quota is reached.
    bool Walk(SZone& zone, uint32_t mapTemplate) {
        const std::vector<int32_t>& players = zone.GetPlayers();
        // The loop header has no increment: i moves on only past a valid player. After a removal
        // the same position is read again against the new size, so the entry that takes the freed
        // place isn't skipped.
        for (size_t i = 0; i < players.size();) {
            // Tested before each receiver, so a zone begun with the quota used up ends at once.
            // Players late in the list may get nothing.
            if (limited != 0 && count >= quota + 4) return false;
            SPlayer* player = g_Players.Get(players[i]);
            if (player == nullptr || !player->IsValid()) {
                char text[64];
                snprintf(text, sizeof(text), "Map %u InvalidPlayerLs", mapTemplate);
                SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
                zone.RemovePlayer(players[i]);
                continue;
            }
            ++i;
            // The sender's own client is skipped whatever excludeSelf says, since Broadcast has
            // already dealt with it. For a sender without a player, own is null and matches nobody
            // here.
            if (player == own || !PassesType(player)) continue;
            // Both ends are checked (the sender once per broadcast, the receiver above): the
            // sync manager's actor send would only check them again.
            if (limited == 0) {
                if (senderLive) player->SendRecordToClient(record);
                continue;
            }
            // The checks below need a position and an idle time, so a limited message passes over
            // players that have no actor.
            const SNpc* body = player->GetNpc();
            if (body == nullptr) continue;
            // The first receivers are taken as they come; after that only moving, near ones are.
            // With quota 56 the limit is 56 / 3 = 18, so the filter starts once 19 have been sent.
            // Skipped players don't use up quota.
            if (count > quota / 3 && (body->GetNoneMoveTime() > kIdleSeconds ||
                                      Dist3(body->GetPos(), sender.GetPos()) > kNpcBroadcastRadius)) {
                continue;
            }
            // Only a successful send uses quota. With a sender that isn't live the count stays 0,
            // so the walk covers all zones and still drops invalid players from their lists.
            if (senderLive && player->SendRecordToClient(record)) ++count;
        }
        return true;
    }
};

}  // namespace

// Sends to the sender's own client first, then walks its zone and the connected ones. affinity
// reaches only the own client's send; the walk passes just the framed record.
void SNpc::Broadcast(const void* msg, uint32_t len, int excludeSelf, int affinity, int limited,
                     uint32_t maxCount, int type) {
    SPlayer* own = GetPlayer();
    // Comes before the map check, so an actor that is on no map still reaches its own client.
    if (own != nullptr && excludeSelf == 0) own->SendNpcPackToClient(m_Index, msg, len, affinity);
    SMap* map = GetMap();
    SZone* zone = GetZone();
    if (map == nullptr || zone == nullptr) return;
    // Camp 0 means no camp. Without this return the equality test in PassesType would match every
    // receiver whose camp is 0 as well.
    if (type == npc_broadcast_camp && m_Unary[npc_unary_camp] == 0) return;
    if (type == npc_broadcast_league) return;  // needs the league facet of the sender's player
    // Receivers take an actor's message only while the pool's actor of its index is live.
    const SNpc* pooled = g_NpcStore.GetNpc(m_Index);
    // Looked up through the pool rather than taken from this object, and only once, as the answer
    // is the same for all receivers.
    const bool live = pooled != nullptr && pooled->IsValid();
    const SOutRecord record(msg, len);
    SZoneWalk walk{*this, live, record, limited, maxCount == 0xFFFFFFFFu ? kDefaultQuota : maxCount,
                   type,  own};
    // The sender's own zone goes first, so its players have first claim on the quota. A false
    // result ends the whole broadcast, not just this zone.
    if (!walk.Walk(*zone, map->GetTemplateId())) return;
    for (SZoneDir dir = 0; dir < kZoneDirNum; ++dir) {
        SZone* around = map->GetConnectedZone(m_ZoneIdx, dir);
        if (around != nullptr && !walk.Walk(*around, map->GetTemplateId())) return;
    }
}

void SNpc::SwitchSyncMode(SNpcSyncMode mode) {
    // The period is used as a divisor in SyncStrategy, so it must never become 0. The fast mode
    // syncs every third step, any other mode every fifth.
    m_SyncPeriod = mode == npc_sync_fast ? 3 : 5;
}

void SNpc::SyncStrategy() {
    // The actor's id shifts its turn, so that actors don't all sync in the same step. Id 7 with
    // period 5 has its turn at steps 2, 7, 12 and so on.
    if (m_StepCount % m_SyncPeriod == m_Id % m_SyncPeriod) {
        SyncUnaryAttr();
        SyncCompoundAttr();
        SyncRangeAttr();
        // Other types send figure changes only through OnFigureChged, when the whole-figure slot
        // changes.
        if (m_Type == npc_type_player) SyncBodyFigure();
        SyncManaLifeMinistunL();
        SyncSpecialMinistunL();
        if (m_Type == npc_type_player) SyncBodyTitle();
    }
    // Attribute changes gather under one flag, so the combat value is worked out at most once in
    // 60 steps, however many changes came in between.
    if (m_StepCount % 60 == m_Id % 60 && m_Type == npc_type_player && m_AttrChanged != 0) {
        if (SPlayer* player = GetPlayer()) player->OnCombatValChged(m_Numeric.CalcCombatVal());
        m_AttrChanged = 0;
    }
}

void SNpc::SetDir(uint32_t dir) {
    // Directions are kept in 16 bits, the width the messages carry: 65636 becomes 100. Masking
    // before the comparison keeps equal directions from counting as a change.
    dir &= 0xFFFF;
    if (dir == m_Dir) return;
    // Taken before m_Dir is overwritten. Both values are 16-bit, so the signed difference lies
    // between -65535 and 65535.
    const int32_t delta = int32_t(dir) - int32_t(m_Dir);
    m_Dir = dir;
    m_DirChanged = 1;
    MoveBarrier();
    if (!m_Binds.empty()) UpdateBindedWhenTurn(delta);
}

// Shares m_DirChanged with SetDir, but moves no barrier and turns no bound actors, as the actor
// itself hasn't turned yet.
void SNpc::SetWantedDir(uint32_t dir) {
    dir &= 0xFFFF;
    if (dir == m_WantedDir) return;
    m_WantedDir = dir;
    m_DirChanged = 1;
}

// Limits how often direction messages go out. A change inside the interval isn't lost: the flag
// stays set, and a later call sends the direction that is current then.
void SNpc::SyncDirStrategy(uint32_t nowMs) {
    if (m_DirChanged == 0) return;
    const uint32_t interval = ChkFunctionType(0x100) ? 300 : (m_Type == npc_type_dialoger ? 1000 : 800);
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to 0x100
    // gives 512. Only the wanted direction is sent from here.
    if (nowMs - m_LastDirMsgMs >= interval) SyncDir(0, 1, nowMs);
}

// Chooses one of three layouts: both directions in 9 bytes, or either one alone in 7. If sendDir
// is 0 the wanted direction goes out whatever sendWanted says.
void SNpc::SyncDir(int sendDir, int sendWanted, uint32_t nowMs) {
    if (m_DirChanged == 0) return;
    uint8_t buf[16];
    SByteWriter p(buf);
    if (sendDir != 0 && sendWanted != 0) {
        p.U8(kNpcMsgDirAndWanted).U32(m_Id).U16(m_Dir).U16(m_WantedDir);
    } else if (sendDir != 0) {
        p.U8(kNpcMsgDir).U32(m_Id).U16(m_Dir);
    } else {
        p.U8(kNpcMsgWantedDir).U32(m_Id).U16(m_WantedDir);
    }
    // The own client is left out. Ordinary actors get quota 24, so at most 28 receivers, with the
    // idle and distance filter starting after 9; the special function type gets the default quota.
    Broadcast(buf, p.Pos(), 1, 0, 1, ChkFunctionType(0x100) ? 0xFFFFFFFFu : kDirQuota, 0);
    m_DirChanged = 0;
    m_LastDirMsgMs = nowMs;
}

// ---- figures and titles

void SNpc::ChgFigure(uint32_t slot, uint32_t value, int notify) {
    if (slot >= kNpcFigureSlots || m_Figures[slot] == value) return;
    // Must be read before the store, because GetCurActGroup works from m_Figures; read afterwards,
    // the two groups would always be equal.
    const int32_t group = notify != 0 ? GetCurActGroup() : 0;
    m_Figures[slot] = value;
    // Mark bit 1 means the value changed, bit 2 that the hidden state changed. They add up until
    // PackBodyFigure clears them.
    m_FigureMark[slot] |= 1;
    m_FiguresChanged = 1;
    if (notify != 0) OnFigureChged(slot, GetCurActGroup() != group);
}

void SNpc::OnFigureChged(uint32_t slot, bool groupChanged) {
    // A whole-figure change goes out at once, along with all other marked slots. The rest of the
    // slots wait for SyncStrategy.
    if (slot == kNpcFigureWholeSlot) SyncBodyFigure();
    // Another act group (the figure's stance): a run goes on in the new acts, a free actor stands.
    if (groupChanged) {
        m_Action.SetPosCorrect();
        m_Action.OnActGroupChged();
    }
}

// m_UnValueBuff[0] holds one hide bit per slot. The cast to unsigned keeps the shift from dragging
// in the sign bit. Only players can have hidden slots.
bool SNpc::ChkHideFigure(uint32_t slot) const {
    return m_Type == npc_type_player && slot < kNpcFigureSlots &&
           (uint32_t(m_UnValueBuff[0]) >> slot & 1) != 0;
}

void SNpc::ChgHideFigure(uint32_t slot, bool hide) {
    if (m_Type != npc_type_player || slot >= kNpcFigureSlots) return;
    // A slot holding 1 keeps its hide bit as it is. 1 is also what GetFigure reports for a hidden
    // slot, so switching the bit would make no visible difference.
    if (ChkHideFigure(slot) == hide || m_Figures[slot] == 1) return;
    const uint32_t bit = 1u << slot;
    m_UnValueBuff[0] = int32_t(hide ? uint32_t(m_UnValueBuff[0]) | bit : uint32_t(m_UnValueBuff[0]) & ~bit);
    m_FigureMark[slot] |= 2;
    m_FiguresChanged = 1;
    m_HideChanged = 1;
    // Passes false because hiding leaves m_Figures alone, and the act group is worked out from
    // m_Figures.
    OnFigureChged(slot, false);
}

// Returns 1 for a slot that is out of range or hidden. With ignoreHide the stored value comes
// through even if the slot is hidden.
uint32_t SNpc::GetFigure(uint32_t slot, bool ignoreHide) const {
    if (slot >= kNpcFigureSlots || (!ignoreHide && ChkHideFigure(slot))) return 1;
    return m_Figures[slot];
}

void SNpc::LoadHideFigureMask(uint32_t mask) {
    for (uint32_t s = 0; s < kNpcFigureSlots; ++s) {
        // Only slots that the mask hides are marked here. Marks that are already pending stay.
        if ((mask >> s & 1) != 0) m_FigureMark[s] |= 2;
    }
    m_FiguresChanged = 1;
    m_HideChanged = 1;
    // Replaces the whole mask, unlike ChgHideFigure, which changes one bit and checks the actor's
    // type and the slot's value.
    m_UnValueBuff[0] = int32_t(mask);
}

void SNpc::ChgTitle(uint32_t slot, uint32_t value) {
    if (slot >= kNpcTitleSlots || m_Titles[slot] == value) return;
    m_Titles[slot] = value;
    m_TitleMark[slot] = 1;
    m_TitlesChanged = 1;
    // The title sync doesn't clear this flag, so once any title has changed, PackPlayerDetail
    // includes the titles.
    m_TitleEverChanged = 1;
}

namespace {

// byte 0: bit 0 changed, bit 1 hidden changed, bits 2..6 slot, bit 7 hidden; byte 1 value.
void FigureEntry(SByteWriter& p, bool changed, bool hideChanged, uint32_t slot, bool hidden, uint32_t value) {
    // A changed, hidden slot 3 with value 7 and no change of its hidden state gives 1 + 12 + 128 =
    // 141, then 7.
    p.U8(uint32_t(changed) | uint32_t(hideChanged) << 1 | (slot & 31) << 2 | uint32_t(hidden) << 7).U8(value);
}

}  // namespace

// Packing uses up the marks: a second call finds nothing, so the caller has to send what it gets.
// Returns the number of entries, two bytes each, not the byte length.
uint32_t SNpc::PackBodyFigure(std::span<uint8_t> buf) {
    SByteWriter p(buf);
    uint32_t n = 0;
    for (uint32_t s = 0; s < kNpcFigureSlots; ++s) {
        if (m_FigureMark[s] == 0) continue;
        // The stored figure is sent even for a hidden slot; the hidden bit travels beside it.
        FigureEntry(p, (m_FigureMark[s] & 1) != 0, (m_FigureMark[s] & 2) != 0, s, ChkHideFigure(s),
                    m_Figures[s]);
        m_FigureMark[s] = 0;
        ++n;
    }
    return n;
}

void SNpc::SyncBodyFigure() {
    if (m_FiguresChanged == 0) return;
    // Room for the id byte, the four-byte actor id and two bytes for every slot, the most that
    // PackBodyFigure can write.
    uint8_t buf[5 + 2 * kNpcFigureSlots];
    SByteWriter p(buf);
    p.U8(kNpcMsgBodyFigure).U32(m_Id);
    const uint32_t n = PackBodyFigure(std::span(p.Cur(), p.Left()));
    // Goes to the own client and, without a quota, to everybody around. After
    // LoadHideFigureMask(0) with no older marks n is 0, and just the five header bytes are sent.
    Broadcast(buf, 5 + 2 * n, 0, 0, 0, 0xFFFFFFFFu, 0);
    m_FiguresChanged = 0;
    m_HideChanged = 0;
}

// Has two uses. With changedOnly it takes the marked slots and clears their marks; otherwise it
// takes all non-zero titles and leaves the marks, so a snapshot for one player doesn't swallow a
// pending broadcast.
uint32_t SNpc::PackBodyTitle(std::span<uint8_t> buf, bool changedOnly) {
    SByteWriter p(buf);
    uint32_t n = 0;
    for (uint32_t s = 0; s < kNpcTitleSlots; ++s) {
        const bool take = changedOnly ? m_TitleMark[s] != 0 : m_Titles[s] != 0;
        if (changedOnly) m_TitleMark[s] = 0;
        if (!take) continue;
        // A changed title of 0 is sent too, which tells clients that the slot was emptied. In a
        // full snapshot a missing slot means 0.
        p.U8(s).U16(m_Titles[s]);
        ++n;
    }
    return n;
}

void SNpc::SyncBodyTitle() {
    if (m_Type != npc_type_player || m_TitlesChanged == 0) return;
    uint8_t buf[5 + 3 * kNpcTitleSlots];
    SByteWriter p(buf);
    p.U8(kNpcMsgBodyTitle).U32(m_Id);
    const uint32_t n = PackBodyTitle(std::span(p.Cur(), p.Left()), true);
    m_TitlesChanged = 0;
    if (n != 0) Broadcast(buf, 5 + 3 * n, 0, 0, 0, 0xFFFFFFFFu, 0);
}

// A full snapshot for one viewer, three bytes per non-zero title. An actor without titles sends no
// message.
void SNpc::SyncBodyTitleTo(SPlayer* player) {
    if (m_Type != npc_type_player || player == nullptr) return;
    uint8_t buf[5 + 3 * kNpcTitleSlots];
    SByteWriter p(buf);
    p.U8(kNpcMsgBodyTitle).U32(m_Id);
    const uint32_t n = PackBodyTitle(std::span(p.Cur(), p.Left()), false);
    if (n != 0) player->SendNpcPackToClient(m_Index, buf, 5 + 3 * n, 0);
}

// ---- type, resource, names, level

void SNpc::SyncType() {
    uint8_t buf[9];
    SByteWriter p(buf);
    p.U8(kNpcMsgType).U32(m_Id).U32(m_Type);
    Broadcast(buf, p.Pos(), 1, 0, 1, 0xFFFFFFFFu, 0);
}

void SNpc::OnResChged(int /*created*/, int /*notify*/) {
    if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr) player->GetRideList().OnRideStateChg();
    // Marked here as well, for callers that don't come through ChgRes. The sync then runs before
    // the action restarts its acts in the new figure.
    m_UnaryMark[npc_unary_figureres] = 1;
    SyncUnaryAttr();
    // The acts of the new figure: a dead actor plays its death again, a living one stands.
    m_Action.OnChgRes();
}

void SNpc::ChgRes(int32_t res) {
    // An unchanged resource must return here, otherwise OnResChged would restart the current act
    // for nothing.
    if (m_Unary[npc_unary_figureres] == res) return;
    SetUnaryAttr(npc_unary_figureres, res);
    OnResChged(0, 1);
}

void SNpc::ChgDefFigureRes() {
    ChgRes(SNpcTemplateQueryer(m_TemplateId).GetInt(kNpcTaRes));
}

void SNpc::ChgDefWeaponRes() {
    if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr) {
        player->GetItemList().RrefreshWeapon();
        return;
    }
    // An actor that is no player's body has no item list to rebuild the weapon from, so its weapon
    // slot is set to 1, the value GetFigure also gives for a hidden slot.
    ChgFigure(kNpcFigureWeaponSlot, 1, 1);
}

void SNpc::ChgSex(int32_t sex) {
    if ((sex != 0 && sex != 1) || m_Unary[npc_unary_sex] == sex) return;
    if (m_Type == npc_type_player) {
        // Player templates come in pairs per profession, starting at id 1. Profession 3 gives 7
        // for sex 0 and 8 for sex 1.
        const uint32_t templateId = uint32_t(sex + m_Profession * 2 + 1);
        SNpcTemplateQueryer t(templateId);
        // Checked before anything is written, so a missing template leaves the sex, template and
        // resource as they were.
        if (!t.IsValid()) return;
        m_TemplateId = templateId;
        ++g_NpcPlaceEpoch;
        SetUnaryAttr(npc_unary_sex, sex);
        // Reads the resource from the new template. If both sexes share one resource id, ChgRes
        // does nothing and only the sex attribute changes.
        ChgRes(t.GetInt(kNpcTaRes));
        return;
    }
    SetUnaryAttr(npc_unary_sex, sex);
}

// Writes the call header, then the actor id and the text as script values. Returns 0 if a part
// can't be packed, and callers then send nothing. A null text is packed as an empty one.
uint32_t SNpc::PackNameMsg(uint8_t* buf, uint32_t cap, const char* name, const char* text) const {
    const int32_t head = SS2CRPCPackHeader(name, buf, int32_t(cap));
    if (head < 0) return 0;
    SScriptValPacker values(buf + head, int32_t(cap) - head);
    if (!values.PushVal(m_Id) || !values.PushVal(text != nullptr ? text : "")) return 0;
    return uint32_t(head + values.GetPackedSize());
}

void SNpc::SetName(const char* text) {
    snprintf(m_Name, sizeof(m_Name), "%s", text != nullptr ? text : "");
    uint8_t buf[128];
    // Sends m_Name rather than text, so clients see the same cut name that the server keeps. If
    // packing fails the new name is still stored.
    if (const uint32_t n = PackNameMsg(buf, sizeof(buf), "NC", m_Name))
        Broadcast(buf, n, 0, 1, 0, 0xFFFFFFFFu, 0);
}

void SNpc::SetAppendName(const char* text) {
    snprintf(m_AppendName, sizeof(m_AppendName), "%s", text != nullptr ? text : "");
    uint8_t buf[128];
    if (const uint32_t n = PackNameMsg(buf, sizeof(buf), "ANC", m_AppendName)) {
        Broadcast(buf, n, 0, 1, 0, 0xFFFFFFFFu, 0);
    }
}

// Only passes the text on; the actor doesn't store it. Without broadcast just the own client
// learns of it.
void SNpc::ChgCoupleName(const char* text, bool broadcast) {
    uint8_t buf[128];
    const uint32_t n = PackNameMsg(buf, sizeof(buf), "CC", text);
    if (n == 0) return;
    if (broadcast) {
        Broadcast(buf, n, 0, 1, 0, 0xFFFFFFFFu, 0);
    } else {
        SendToOwnClient(buf, n);
    }
}

uint32_t SNpc::PackValueBuffMsg(uint8_t* buf, uint32_t cap, uint32_t i, int32_t value) const {
    const int32_t head = SS2CRPCPackHeader("SVBV", buf, int32_t(cap));
    if (head < 0) return 0;
    SScriptValPacker values(buf + head, int32_t(cap) - head);
    if (!values.PushVal(m_Id) || !values.PushVal(int(i)) || !values.PushVal(int(value))) return 0;
    return uint32_t(head + values.GetPackedSize());
}

// Only announces a value; storing it is up to the caller. Without broadcast it goes to the master
// player alone, or to nobody if there is none.
void SNpc::SyncValueBuffVal(uint32_t i, int32_t value, int32_t broadcast) {
    uint8_t buf[64];
    const uint32_t n = PackValueBuffMsg(buf, sizeof(buf), i, value);
    if (n == 0) return;
    if (broadcast != 0) {
        Broadcast(buf, n, 0, 0, 1, 0xFFFFFFFFu, 0);
    } else if (SPlayer* master = g_Players.Get(m_MasterPlayerIdx)) {
        master->SendNpcPackToClient(m_Index, buf, n, 0);
    }
}

uint32_t SNpc::PackPlayerDetail(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgPlayerDetail)
        .U32(m_Id)
        .U32(m_OwnPlayerIdx >= 0 && GetPlayer() != nullptr ? uint32_t(m_OwnPlayerIdx) : 0);
    // The colour is sent only if its top byte is set: 0xFF102030 is, 0x00102030 isn't.
    const bool hair = uint32_t(m_Unary[npc_unary_haircolor]) > 0xFFFFFF;
    const bool titles = m_TitleEverChanged != 0;
    // Tells the reader which optional parts follow: bit 0 the four-byte colour, bit 1 the titles.
    p.U8(uint32_t(hair) | uint32_t(titles) << 1);
    if (hair) p.U32(uint32_t(m_Unary[npc_unary_haircolor]));
    if (titles) {
        // All slots are written, zeros included and without slot numbers, so the position alone
        // tells which slot a title belongs to.
        for (uint32_t t : m_Titles) p.U16(t);
    }
    return p.Pos();
}

void SNpc::SyncPlayerDetail(SPlayer* player) {
    if (player == nullptr) return;
    // The part before the titles takes up to 14 bytes. The other 18 hold nine titles of two bytes,
    // so more title slots would need a larger buffer.
    uint8_t buf[32];
    player->SendNpcPackToClient(m_Index, buf, PackPlayerDetail(buf), 0);
}

bool SNpc::ChgPKMode(int32_t mode) {
    const SNpcPKRelationSet* set = SGetPKRelationSet();
    if (set == nullptr || mode < 0 || mode >= kNpcPKModeNum) return false;
    SNpcPKRelationEntryQueryer first(set, mode, 0);
    if (!first.IsValid()) return false;
    // The switch field of the mode's first entry is a bit set: bit value 2 allows the mode for
    // players, 1 for all other types.
    const int32_t bit = m_Type == npc_type_player ? 2 : 1;
    if ((first.GetInt(kNpcPKSwitch) & bit) == 0) return false;
    SetUnaryAttr(npc_unary_pkmode, mode);
    return true;
}

void SNpc::ChgVisible(uint32_t visible) {
    if (visible == m_Visible) return;
    // Stored before the map check, so an actor off the map still remembers its visibility; only
    // the map's own update is left out.
    m_Visible = visible;
    SMap* map = GetMap();
    if (map == nullptr) return;
    if (visible == 0) {
        map->TranparentNpcInMap(m_Index);
    } else {
        map->DistranparentNpcInMap(m_Index);
    }
}

int32_t SNpc::GetCurActRes() const {
    const SNpcResSet* res = SGetNpcResSet();
    if (m_Type == npc_type_player && res != nullptr) {
        const SFigureResRecord* rec =
            res->GetResSet().GetFigureRes(uint32_t(m_Unary[npc_unary_figureres]),
                                          SFigureResSet::kWholeFigurePart, m_Figures[kNpcFigureWholeSlot]);
        // A whole-figure record with its own figure id replaces the actor's resource for acts.
        // With no record, or id 0, the plain resource attribute applies.
        if (rec != nullptr && rec->figureId != 0) return rec->figureId;
    }
    return m_Unary[npc_unary_figureres];
}

int32_t SNpc::GetCurActGroup() const {
    const SNpcResSet* res = SGetNpcResSet();
    if (m_Type != npc_type_player || res == nullptr) return 0;
    const SFigureResRecord* rec =
        res->GetResSet().GetFigureRes(uint32_t(m_Unary[npc_unary_figureres]), SFigureResSet::kAniGroupPart,
                                      m_Figures[SFigureResSet::kAniGroupPart]);
    // A missing record and the value -1 both fall back to group 0, so ChgFigure sees no group
    // change between them.
    return rec != nullptr && rec->aniGroup != -1 ? rec->aniGroup : 0;
}

void SNpc::SetDescribe(const char* text) {
    snprintf(m_Describe, sizeof(m_Describe), "%s", text != nullptr ? text : "");
}

void SNpc::TalkAround(const char* text) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    const SChatPacket msg = chat != nullptr ? chat->PackNpcTalkMsg(m_Id, text) : SChatPacket{};
    // An empty packet covers both a missing chat manager and a text that gave no message.
    if (!msg.empty()) Broadcast(msg.data(), uint32_t(msg.size()), 0, 1, 1, 0xFFFFFFFFu, 0);
}

void SNpc::TalkAroundID(uint32_t stringId) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    const SChatPacket msg = chat != nullptr ? chat->PackNpcTalkMsgID(m_Id, stringId) : SChatPacket{};
    if (!msg.empty()) Broadcast(msg.data(), uint32_t(msg.size()), 0, 1, 1, 0xFFFFFFFFu, 0);
}

void SNpc::TalkToPlayer(SPlayer* player, uint32_t stringId) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (player == nullptr || chat == nullptr) return;
    const SChatPacket msg = chat->PackNpcTalkMsgID(m_Id, stringId);
    if (!msg.empty()) player->SendMsgToClient(msg.data(), uint32_t(msg.size()), 0);
}

void SNpc::SyncLevelUp(int32_t arg) {
    uint8_t buf[7];
    SByteWriter p(buf);
    p.U8(kNpcMsgLevelUp).U32(m_Id).U8(uint32_t(m_Level)).U8(uint32_t(arg));
    Broadcast(buf, p.Pos(), 0, 1, 1, 0xFFFFFFFFu, 0);
}

void SNpc::SetLevel(int32_t level, int32_t arg) {
    const int32_t old = m_Level;
    // The level is held between 1 and kNpcMaxLevel, and the comparison below uses the held value.
    // At the top level a further raise sends nothing, and a drop isn't announced either.
    m_Level = level < 1 ? 1 : (level > kNpcMaxLevel ? kNpcMaxLevel : level);
    if (m_Level > old) SyncLevelUp(arg);
}

// ---- positions and runs

void SNpc::BroadcastMotion() {
    uint8_t buf[32];
    Broadcast(buf, m_Action.PackMotion(buf), 0, npc_affinity_motion, 1, 0xFFFFFFFFu, npc_broadcast_all);
}

void SNpc::BroadcastForcePosChg(uint32_t movieId, uint8_t flag) {
    // Exactly the message size: 1 + 4 + 12 + 2 + 1 = 20. The movie id is cut to 16 bits.
    uint8_t buf[20];
    SByteWriter p(buf);
    p.U8(kNpcMsgForcePos).U32(m_Id).I32(m_Pos.x).I32(m_Pos.y).I32(m_Pos.z).U16(movieId).U8(flag);
    Broadcast(buf, p.Pos(), 0, 0, 0, 0xFFFFFFFFu, 0);
}

uint32_t SNpc::PackRun(std::span<uint8_t> buf, const SLogicVectorBase& dest, int runType, int flag) {
    // Every packed run counts, walks included, as this counter decides when the next full message
    // is due.
    ++m_RunMsgCount;
    const bool fight = (m_Unary[npc_unary_stateflag] & kNpcStateFight) != 0;
    // Walks and runs in the fight state are always full; otherwise every third message is. Full
    // messages have 13 bytes, short ones 12, and BroadcastRun tells them apart by that length.
    const bool isLong = runType == 1 || fight || m_RunMsgCount % 3 == 0;
    uint32_t id;
    if (runType == 1) {
        id = kNpcMsgWalk;
    } else if (flag == 0) {
        id = isLong ? kNpcMsgRunFull : kNpcMsgRunShort;
    } else {
        id = isLong ? kNpcMsgRunFlagFull : kNpcMsgRunFlagShort;
    }
    SByteWriter p(buf);
    p.U8(id).U32(m_Id).U16(m_Dir);
    if (isLong) {
        // The full form also carries the length of the way on the ground plane, height left out:
        // 3000 by 4000 gives 5000. The short form has no room for it.
        const double dx = double(dest.x) - m_Pos.x, dy = double(dest.y) - m_Pos.y;
        uint8_t coord[6];
        SMap::PakCoordEx(dest.x, dest.y, uint32_t(std::sqrt(dx * dx + dy * dy)), coord);
        p.Bytes(coord, 6);
    } else {
        uint8_t coord[5];
        SMap::PakCoord(dest.x, dest.y, 0, coord);
        p.Bytes(coord, 5);
    }
    return p.Pos();
}

void SNpc::BroadcastRun(const SLogicVectorBase& dest, int runType, int flag) {
    if (runType > 1 || GetMap() == nullptr) return;
    uint8_t buf[16];
    const uint32_t n = PackRun(buf, dest, runType, flag);
    // The own client runs its body itself, unless the server steers it or the run carries flags.
    const int excludeSelf = m_Type == npc_type_player && flag == 0 && !IsSvrCtrling() ? 1 : 0;
    // A short run, 12 bytes, goes out under the quota; a full one of 13 bytes reaches everybody
    // around. Viewers left out of short messages thus still get the full ones.
    Broadcast(buf, n, excludeSelf, 0, n == 12 ? 1 : 0, 0xFFFFFFFFu, 0);
}

void SNpc::BroadcastStopRun() {
    uint8_t buf[5];
    SByteWriter p(buf);
    p.U8(kNpcMsgStopRun).U32(m_Id);
    // Sent without a quota, so that every viewer who may have been told of the run also hears that
    // it ended.
    Broadcast(buf, p.Pos(), 1, 0, 0, 0xFFFFFFFFu, 0);
}

void SNpc::SyncBodyEF(SPlayer* player, uint8_t a, uint16_t b, bool broadcast) {
    uint8_t buf[8];
    SByteWriter p(buf);
    p.U8(kNpcMsgBodyEF).U32(m_Id).U8(a).U16(b);
    if (broadcast) {
        Broadcast(buf, p.Pos(), 0, 0, 1, 0xFFFFFFFFu, 0);
    } else if (player != nullptr) {
        player->SendNpcPackToClient(m_Index, buf, p.Pos(), 0);
    }
}

void SNpc::SyncRPosTo(SPlayer* player) {
    if (player == nullptr) return;
    uint8_t buf[17];
    SByteWriter p(buf);
    p.U8(kNpcMsgPosAnswer).U32(m_Id).I32(m_Pos.x).I32(m_Pos.y).I32(m_Pos.z);
    player->SendNpcPackToClient(m_Index, buf, p.Pos(), 0);
}

// ---- full descriptions for one player

uint32_t SNpc::PackPos(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    uint8_t coord[6];
    // The third argument of PakCoordEx has a different meaning in each message: the template id
    // here, the spawn id in PackSpawnedPos, the distance in a full run.
    SMap::PakCoordEx(m_Pos.x, m_Pos.y, m_TemplateId, coord);
    p.U8(kNpcMsgPos).U32(m_Id).Bytes(coord, 6).U16(uint32_t(m_Pos.z)).U8(uint32_t(m_Compound[2].Current()));
    // Start at 0 so that the four fields hold defined values for actions that set no arguments.
    // The message always has the same 36 bytes.
    int32_t a = 0, b = 0, c = 0, d = 0;
    const SNpcActionType doing = m_Action.GetBroadcastDoing(a, b, c, d);
    p.U8(uint32_t(m_Level)).U16(m_Dir).U8(uint32_t(doing)).I32(a).I32(b).I32(c).I32(d);
    // Bits 0 to 9 take the low part of the spawn id, bit 11 says the actor is reviving. Spawn id 5
    // while reviving gives 0x805.
    p.U16((uint32_t(m_Unary[npc_unary_spawnid]) & 0x3FF) | uint32_t(doing == npc_doing_revive) << 11);
    return p.Pos();
}

uint32_t SNpc::PackSpawnedPos(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    uint8_t coord[6];
    SMap::PakCoordEx(m_Pos.x, m_Pos.y, uint32_t(m_Unary[npc_unary_spawnid]), coord);
    p.U8(kNpcMsgSpawnedPos)
        .U32(m_Id)
        .Bytes(coord, 6)
        .U16(uint32_t(m_Pos.z))
        .U8(m_Action.GetDoing() == npc_doing_revive ? 1 : 0);
    return p.Pos();
}

uint32_t SNpc::PackFigure(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgFigure).U32(m_Id).U16(uint32_t(m_Unary[npc_unary_stateflag])).U8(uint32_t(GetLifePercent()));
    p.U8(uint32_t(GetManaPercent()));
    const int64_t max = m_Compound[8].Current();
    // A whole percentage held within 0 to 100: 30 of 40 gives 75. A maximum below 1 gives 0, which
    // also avoids a division by zero.
    p.U8(max < 1 ? 0 : uint32_t(std::min<int64_t>(100, std::max<int64_t>(0, m_Ministun[0] * 100 / max))));
    p.U8(uint32_t(m_ValueBuff[0])).CText(m_Name).CText(m_AppendName);
    return p.Pos();
}

// Writes a header with an empty mask, then only the parts that differ from their defaults, and
// sets one mask bit for each. The parts carry no tags, so a reader needs the mask and this exact
// order; a new part must keep bit order and write order in step.
uint32_t SNpc::PackDetail(uint8_t* buf, uint32_t capacity) const {
    if (capacity < 7) return 0;
    uint8_t tmp[4096];
    SByteWriter p(tmp, sizeof tmp);
    p.U8(kNpcMsgDetail).U32(m_Id).U16(0);
    uint32_t mask = 0;
    SNpcTemplateQueryer t(m_TemplateId);
    if (const SNpc* owner = m_Owner.Get()) {
        mask |= 0x1;
        p.U32(owner->GetId());
    }
    if (m_Unary[npc_unary_1] != -1) {
        mask |= 0x2;
        p.U32(uint32_t(m_Unary[npc_unary_1]));
    }
    if (m_Compound[4].Current() != 0) {
        mask |= 0x4;
        p.U16(uint32_t(m_Compound[4].Current()));
    }
    if (m_Unary[npc_unary_teamid] != 0) {
        mask |= 0x8;
        p.U32(uint32_t(m_Unary[npc_unary_teamid]));
    }
    if (m_Unary[npc_unary_target] != 0) {
        mask |= 0x10;
        p.U32(uint32_t(m_Unary[npc_unary_target]));
    }
    if (m_Unary[npc_unary_actacc] != 100) {
        mask |= 0x20;
        p.U8(uint32_t(m_Unary[npc_unary_actacc]));
    }
    // Left out when it equals the template's value, and also when the template is unknown and
    // there is nothing to compare with.
    if (t.IsValid() && m_Unary[npc_unary_figureres] != t.GetInt(kNpcTaRes)) {
        mask |= 0x80;
        p.U16(uint32_t(m_Unary[npc_unary_figureres]));
    }
    if (m_Unary[npc_unary_camp] != 0) {
        mask |= 0x100;
        p.U16(uint32_t(m_Unary[npc_unary_camp]));
    }
    if (t.IsValid() && m_Unary[npc_unary_pkmode] != t.GetInt(kNpcTaPKMode)) {
        mask |= 0x200;
        p.U8(uint32_t(m_Unary[npc_unary_pkmode]));
    }
    if (m_Unary[npc_unary_weakness] != 0) {
        mask |= 0x400;
        p.U8(uint32_t(m_Unary[npc_unary_weakness]));
    }
    if (m_Unary[npc_unary_maintalent] != 0) {
        mask |= 0x800;
        p.U16(uint32_t(m_Unary[npc_unary_maintalent]));
    }
    if (m_FiguresChanged != 0) {
        mask |= 0x1000;
        p.U16(Looks(m_Figures));
        // The number of entries isn't known yet, so a zero byte holds its place and is overwritten
        // after the loop.
        const size_t countAt = p.Pos();
        p.U8(0);
        uint32_t n = 0;
        // The value that counts as empty is 1 for players and 0 for other types. Such slots are
        // left out unless they are hidden.
        const uint32_t def = m_Type == npc_type_player ? 1 : 0;
        for (uint32_t s = 0; s < kFigureDetailSlots; ++s) {
            const bool hidden = ChkHideFigure(s);
            if (m_Figures[s] == def && !hidden) continue;
            // In this message bit 0 means that the figure differs from the default, not that it
            // changed lately. A player's visible slot 2 with figure 5 gives 9, then 5.
            FigureEntry(p, m_Figures[s] != def, hidden, s, hidden, m_Figures[s]);
            ++n;
        }
        p.PutAt<uint8_t>(countAt, uint8_t(n));
    }
    if (m_Unary[npc_unary_vip] != 0) {
        mask |= 0x2000;
        p.U8(uint32_t(m_Unary[npc_unary_vip])).U8((m_Unary[npc_unary_stateflag] >> 15) & 1);
    }
    if (IsCate(9)) {
        mask |= 0x4000;
        p.CText(m_MasterName);
    }
    if (m_Type == npc_type_player) {
        mask |= 0x8000;
        p.CText("").CText("");  // the league text and the spouse name come from the world player
    }
    // Offset 5 is the 16-bit place kept behind the id byte and the four-byte actor id.
    p.PutAt<uint16_t>(5, uint16_t(mask));
    // Either all parts fit or nothing is returned. The message is built in tmp, so the caller's
    // buffer is untouched on failure.
    if (!p.Ok() || p.Pos() > capacity) return 0;
    SByteWriter(buf, capacity).Bytes(tmp, p.Pos());
    return uint32_t(p.Pos());
}

uint32_t SNpc::PackBase(std::span<uint8_t> buf) const {
    SByteWriter p(buf);
    p.U8(kNpcMsgBase)
        .U32(m_Id)
        .U16(m_TemplateId)
        .U8(uint32_t(m_Level))
        .U16(uint32_t(m_Life))
        .U16(uint32_t(m_Mana));
    p.U32(uint32_t(m_Compound[0].Current()))
        .U32(uint32_t(m_Compound[1].Current()))
        .U32(uint32_t(m_Ministun[0]));
    // The ranges go out high end first, and as base values, not as the current values used for
    // most other fields.
    p.I32(m_Range[0].end[range_high_idx].m[compound_base_idx])
        .I32(m_Range[0].end[range_low_idx].m[compound_base_idx]);
    p.I32(m_Range[1].end[range_high_idx].m[compound_base_idx])
        .I32(m_Range[1].end[range_low_idx].m[compound_base_idx]);
    p.I32(m_Compound[6].Current()).I32(m_Compound[5].Current()).I32(m_Compound[7].Current());
    p.I32(m_Compound[8].Current()).I32(m_Compound[12].m[compound_base_idx]);
    p.I32(m_Compound[13].m[compound_base_idx]).I32(m_WeaponEnergy).I32(m_Compound[14].m[compound_base_idx]);
    p.U16(Looks(m_Figures)).U32(uint32_t(m_Unary[npc_unary_maintalent])).CText(m_Name).CText(m_AppendName);
    return p.Pos();
}

bool SNpc::SyncPos(SPlayer* player) {
    if (player == nullptr || GetMap() == nullptr) return false;
    uint8_t buf[40];
    const int32_t flag = GetSpawnFlag();
    if (flag == 0) return player->SendNpcPackToClient(m_Index, buf, PackPos(buf), 0);
    if (flag == 1) return player->SendNpcPackToClient(m_Index, buf, PackSpawnedPos(buf), 0);
    // Other spawn flags send nothing but still count as success, so SyncTotal goes on to the
    // titles.
    return true;
}

void SNpc::SyncFigure(SPlayer* player) {
    if (player == nullptr || GetSpawnFlag() != 0) return;
    // The fixed fields take 11 bytes, which leaves 85 for both names and their terminators.
    uint8_t buf[96];
    player->SendNpcPackToClient(m_Index, buf, PackFigure(buf), 0);
}

void SNpc::SyncDetail(SPlayer* player) {
    if (player == nullptr || GetSpawnFlag() != 0) return;
    uint8_t buf[4096];
    if (const uint32_t n = PackDetail(buf, sizeof(buf))) player->SendNpcPackToClient(m_Index, buf, n, 0);
    // Statuses follow the detail message, and are sent even if the detail couldn't be packed.
    m_StatusList.SyncAllMin(player->GetIndex());
}

void SNpc::SyncBase(SPlayer* player) {
    if (player == nullptr) return;
    // The fixed fields take 78 bytes, which leaves 82 for both names and their terminators.
    uint8_t buf[160];
    player->SendNpcPackToClient(m_Index, buf, PackBase(buf), 0);
}

bool SNpc::SyncTotal(SPlayer* player) {
    // The position goes first, and if it can't be sent the rest is dropped, so a viewer isn't
    // given details of an actor it wasn't told about.
    if (!SyncPos(player)) return false;
    SyncFigure(player);
    SyncDetail(player);
    SyncBodyTitleTo(player);
    return true;
}

void SNpc::ForceSyncAround() {
    // Sized for the actor's own zone plus one for each direction, the most an area can have.
    SZone* zones[1 + kZoneDirNum];
    const int32_t count = GetAroundZones(zones);
    for (int32_t z = 0; z < count; ++z) ForceSyncZone(zones[z]);
}

void SNpc::ForceSyncZone(SZone* zone) {
    if (zone == nullptr) return;
    for (int32_t index : zone->GetPlayers()) {
        SPlayer* viewer = SLivePlayer(index);
        // The actor's own player is passed over; only other players are made to sync it again.
        if (viewer != nullptr && viewer->GetNpc() != this) viewer->NpcForceSync(m_Index, 1);
    }
}
