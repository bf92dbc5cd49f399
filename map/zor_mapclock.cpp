// The map's clock: the once-a-second pass, the named timers that scripts start and clients
// display, the instance lifetime with its countdown notices, closing when empty, and moving
// the players of a channel that the center recycles to its other channels.
#include <algorithm>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_instanceproto.h"
#include "map/zor_map.h"
#include "map/zor_mapproto.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "player/zor_player.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wteamregistry.h"

namespace {

constexpr int32_t kTimerMsgBuffer = 256;
// A map empties before it may close for being empty during its first seconds.
constexpr uint32_t kEmptyCloseMinLive = 11;
// A channel the center recycles closes after this long empty.
constexpr uint32_t kRecycleEmptySeconds = 120;
// An instance's lifetime starts counting after its first seconds.
constexpr uint32_t kInstanceGraceSeconds = 9;
// InstanceActive compares these with the seconds left by equality, so a notice goes out only on
// the pass that sees exactly that value.
constexpr uint32_t kCloseNoticeSeconds[] = {3600, 1800, 900, 300, 180, 120, 60, 45, 30, 15, 10, 5};
constexpr uint32_t kCloseNoticeLen = 256;
// How a moved player is shown kRecycleMovedText.
constexpr int32_t kRecycleMovedType = 3;
// Must equal the array size in RecyclePlayer's signature. Instance ids 0 to 63 index the room
// array directly.
constexpr int32_t kChannelSlots = 64;
constexpr uint32_t kOwnerPlayer = 1;

int32_t Col(const char* name) {
    return SMapTplCol(name);
}

}  // namespace

// Ids run upwards and wrap from 0xFFFFFFFF to 1, so the wrap skips 0.
uint32_t SMap::GenTimerId() {
    m_TimerIdGen = m_TimerIdGen == 0xFFFFFFFFu ? 1 : m_TimerIdGen + 1;
    return m_TimerIdGen;
}

void SMap::BroadcastTimer(const char* call, const SMapTimer& timer, uint32_t ms) {
    uint8_t buf[kTimerMsgBuffer];
    const int32_t header = SS2CRPCPackHeader(call, buf, kTimerMsgBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kTimerMsgBuffer - header);
    if (!packer.PushVal(timer.m_Id)) return;
    // The first letter of the call name picks the layout: "AddMT" carries id, duration and
    // parameter, "RmvMT" the id alone. A new call name starting with A would get the long form.
    const bool add = call[0] == 'A';
    if (add && (!packer.PushVal(ms) || !packer.PushVal(int(timer.m_Param)))) return;
    MsgBroadCastMap(buf, unsigned(header + packer.GetPackedSize()));
}

// Starts the named timer afresh under a new id, whether or not the name is in use. The name is the
// key on the server, while clients are told of the timer by id.
void SMap::RestartTimer(const char* name, uint32_t intervalMs, uint32_t shown, int32_t param) {
    if (name == nullptr) return;
    const uint32_t id = GenTimerId();
    const uint32_t now = SGetMilliSecondes();
    // The old record must still be in place here, because the removal message needs its id. The
    // assignment below then replaces the whole record, including the stopped mark this call sets.
    if (m_Timers.count(name) != 0) StopTimer(name);
    SMapTimer& timer = m_Timers[name];
    timer = SMapTimer{id, now, intervalMs, shown, 0, param, 0};
    if (shown != 0) BroadcastTimer("AddMT", timer, intervalMs);
}

void SMap::StopTimer(const char* name) {
    if (name == nullptr) return;
    auto it = m_Timers.find(name);
    if (it == m_Timers.end()) return;
    if (it->second.m_Shown != 0) BroadcastTimer("RmvMT", it->second, 0);
    // Marked instead of erased, because a script may stop a timer from inside ProcessTimer's walk,
    // and erasing there could invalidate the walk's iterator.
    it->second.m_Stopped = 1;
}

// Milliseconds until the timer is due, or 0 for a null or unknown name and for a timer already
// due. With an interval of 5000 and 3200 elapsed it gives 1800.
int32_t SMap::GetTimerLeft(const char* name) const {
    if (name == nullptr) return 0;
    auto it = m_Timers.find(name);
    if (it == m_Timers.end()) return 0;
    // Unsigned subtraction keeps the elapsed time right when the millisecond counter wraps between
    // start and now.
    const uint32_t elapsed = SGetMilliSecondes() - it->second.m_StartMs;
    return elapsed >= it->second.m_IntervalMs ? 0 : int32_t(it->second.m_IntervalMs - elapsed);
}

// Erases stopped timers and triggers the due ones. A fired timer keeps its entry, so it does not
// trigger again unless it is restarted.
void SMap::ProcessTimer() {
    const uint32_t now = SGetMilliSecondes();
    for (auto it = m_Timers.begin(); it != m_Timers.end();) {
        SMapTimer& timer = it->second;
        if (timer.m_Stopped != 0) {
            it = m_Timers.erase(it);
            continue;
        }
        // The director's script may start and stop timers; stopped ones are erased only here.
        if (timer.m_Fired == 0 && now - timer.m_StartMs >= timer.m_IntervalMs) {
            // Set before the script runs: if the handler restarts this same name, the new record
            // has its fired mark at 0, and setting the mark afterwards would keep the restarted
            // timer from ever firing.
            timer.m_Fired = 1;
            OnMapTimerTrigger(it->first.c_str());
        }
        ++it;
    }
}

// Brings one player up to date with the running timers. The time left is sent as the duration, so
// a 60000 ms timer started 45000 ms ago is announced with 15000.
void SMap::SendTimersTo(int32_t playerIndex) const {
    for (const auto& [name, timer] : m_Timers) {
        if (timer.m_Shown == 0 || timer.m_Stopped != 0 || timer.m_Fired != 0) continue;
        const int32_t left = GetTimerLeft(name.c_str());
        if (left <= 0) continue;
        uint8_t buf[kTimerMsgBuffer];
        const int32_t header = SS2CRPCPackHeader("AddMT", buf, kTimerMsgBuffer);
        if (header < 0) return;
        SScriptValPacker packer(buf + header, kTimerMsgBuffer - header);
        if (packer.PushVal(timer.m_Id) && packer.PushVal(uint32_t(left)) &&
            packer.PushVal(int(timer.m_Param)))
            SSendMsgToPlayer(playerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
    }
}

// The once-a-second pass; the live and empty counters are in seconds only because it runs at that
// rate. Timers and channel recycling come before the empty check, and a map that closes here skips
// spawning, the instance check and the flags.
void SMap::TimeTrigger1FPS() {
    ++m_LiveSeconds;
    ChkValidMap();
    const SMapTemplateQueryer row(m_TemplateId);
    if (!row.IsValid()) return;
    ProcessTimer();
    ProcessChnlRcycle();
    if (m_PlayerCount == 0) {
        ++m_EmptySeconds;
        if (m_LiveSeconds >= kEmptyCloseMinLive) {
            static const int32_t kRecycleTimeCol = Col("map_ef_recycletime");
            const bool recycling = m_ShrData != nullptr && m_ShrData->GetComData(kInstShrRecycleReq) != 0;
            const int32_t limit = row.GetSignedInt(kRecycleTimeCol);
            // A recycled channel uses the fixed limit in place of the template's. Otherwise a
            // negative limit keeps an empty map open, and a limit of 30 closes it on the 31st
            // empty pass in a row. The 64-bit casts keep the signed and unsigned values from being
            // compared in a common unsigned type.
            if (recycling ? m_EmptySeconds > kRecycleEmptySeconds
                          : limit >= 0 && int64_t(m_EmptySeconds) > int64_t(limit)) {
                ToClose();
                return;
            }
        }
    } else {
        // Any player present restarts the count, so only uninterrupted emptiness closes a map.
        m_EmptySeconds = 0;
    }
    m_Spawner.Active();
    if (row.GetInt(kMapTplIsInstance) != 0) InstanceActive();
    ActiveFlags();
}

// Closes an instance when its owning player is no longer on the map or when its lifetime has run
// out. The first pass that checks is the one with 10 live seconds.
void SMap::InstanceActive() {
    if (m_Closing != 0 || m_LiveSeconds <= kInstanceGraceSeconds) return;
    if (InstanceOwnerChk() != 0) {
        static const int32_t kLifetimeCol = Col("map_instance_lifetime");
        const int32_t lifetime = SMapTemplateQueryer(m_TemplateId).GetSignedInt(kLifetimeCol);
        // A negative lifetime means no time limit, but the owner check above still applies on
        // every pass.
        if (lifetime < 0) return;
        if (int64_t(m_LiveSeconds) < int64_t(lifetime)) {
            // With a lifetime of 3600 and 3300 seconds lived, 300 are left, which is in the notice
            // list. At 3600 lived the comparison fails and control falls through to ToClose.
            const uint32_t left = uint32_t(lifetime) - m_LiveSeconds;
            if (std::find(std::begin(kCloseNoticeSeconds), std::end(kCloseNoticeSeconds), left) !=
                std::end(kCloseNoticeSeconds))
                InstanceCloseNotify(left);
            return;
        }
    }
    ToClose();
}

// Returns 1 when the instance may stay open: its owner is not a player, or the owning player is on
// the map. It restarts the map's own player cursor, so it must not be called inside another
// IterPlayer walk.
int SMap::InstanceOwnerChk() {
    if (m_OwnerType != kOwnerPlayer) return 1;
    RestartIterPlayer();
    while (const SPlayer* player = IterPlayer()) {
        if (m_Owner == player->GetUUIDStr()) return 1;
    }
    return 0;
}

void SMap::InstanceCloseNotify(uint32_t seconds) {
    const SStringRes* strings = SGetStringRes();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (strings == nullptr || chat == nullptr) return;
    const std::string text =
        SFillResText(strings->MapResString(0), {std::to_string(seconds)}, kCloseNoticeLen);
    chat->SysMsgToMap(m_Index, text.c_str(), 0, 4);
}

// Adjusts the count of reasons to keep this channel. While the result is at least 1 a pending
// recycle request is cancelled, and bringing the count back to 0 does not restore that request.
void SMap::ModNoRecycleCnt(int32_t delta) {
    if (m_ShrData == nullptr) return;
    const int32_t count = m_ShrData->GetComData(kInstShrNoRecycleCnt) + delta;
    m_ShrData->ChgComData(kInstShrNoRecycleCnt, count);
    if (count >= 1) m_ShrData->ChgComData(kInstShrRecycleReq, 0);
}

void SMap::ChgActivityData(int32_t /*ignored*/, int32_t value) {
    if (m_ShrData != nullptr) m_ShrData->ChgComData(kInstShrActivity, value);
}

void SMap::InstanceRecycleNotify(uint32_t value) {
    uint8_t msg[kInstRecycleMsgLen];
    SSendMsgToCenter(msg, uint32_t(SInstRecycleMsg{m_TemplateId, m_InstanceId, value}.Write(msg)));
}

// Runs only for a non-instance map with a recycle request. It measures the room in the sibling
// channels, then moves players until a team has gone, the list ends or no room is left.
void SMap::ProcessChnlRcycle() {
    const SMapTemplateQueryer row(m_TemplateId);
    if (!row.IsValid() || row.GetInt(kMapTplIsInstance) != 0 || m_ShrData == nullptr ||
        m_ShrData->GetComData(kInstShrRecycleReq) == 0)
        return;
    const SMapSet* maps = SGetMapSet();
    const SMapSet::SInstRegList* regs = maps != nullptr ? maps->FindInstReg(m_TemplateId) : nullptr;
    // At least one other channel must be registered to receive the players.
    if (regs == nullptr || regs->size() <= 1 || regs->size() >= size_t(kChannelSlots)) return;
    static const int32_t kCapacityCol = Col("map_ef_playercount");
    const int32_t capacity = row.GetInt(kCapacityCol);
    int32_t room[kChannelSlots];
    // -1 marks ids that are not registered, and this channel's own id, as no destination.
    std::fill(std::begin(room), std::end(room), -1);
    for (const auto& [id, reg] : *regs) {
        if (id == m_InstanceId || id >= uint32_t(kChannelSlots)) continue;
        // With a capacity of 50 and 48 players the room is 2. A channel without shared data gets
        // 0, which RecyclePlayer does not choose either.
        room[id] = reg.shrData != nullptr ? capacity - reg.shrData->GetComData(kInstShrPlayerCnt) : 0;
    }
    // The walk moves players off the map; the ones to send are taken first.
    std::vector<SPlayer*> players;
    RestartIterPlayer();
    while (SPlayer* player = IterPlayer()) players.push_back(player);
    for (SPlayer* player : players) {
        // Members moved with an earlier player are still in this list.
        if (player->IsLeavingWorld()) continue;
        const int32_t moved = RecyclePlayer(player, room);
        if (moved < 0) {
            // With no room anywhere the request is withdrawn, so the remaining players stay and
            // later passes do not retry until it is set again.
            m_ShrData->ChgComData(kInstShrRecycleReq, 0);
            return;
        }
        // One team a second.
        if (moved >= 2) return;
    }
}

// Sends the player, or the player's team, to the channel with the most room. Returns how many were
// moved, which can be 0, or -1 when no channel has room.
int32_t SMap::RecyclePlayer(SPlayer* player, int32_t (&room)[64]) {
    int32_t best = -1;
    for (int32_t id = 0; id < kChannelSlots; ++id) {
        // The strict comparison gives ties to the lowest id: with room 5, 9 and 9 in channels 1, 2
        // and 3, channel 2 is chosen.
        if (room[id] > 0 && (best < 0 || room[id] > room[best])) best = id;
    }
    if (best < 0) return -1;
    // A team of two or more moves together: its members on this map, as this world lists them.
    std::vector<SPlayer*> moving;
    const SWorldTeamRegestry* team = player->GetTeamAgent().GetRegistry();
    if (team != nullptr && team->GetMemberCount() >= 2) {
        for (const auto& [id, slot] : team->GetMembers()) {
            SPlayer* member = g_Players.Get(slot);
            if (member != nullptr && member->IsValid() && !member->IsLeavingWorld() &&
                member->GetMap() == this && member->GetNpc() != nullptr)
                moving.push_back(member);
        }
    } else if (player->GetNpc() != nullptr) {
        moving.push_back(player);
    }
    for (SPlayer* member : moving) {
        const SLogicVectorBase& at = member->GetNpc()->GetPos();
        // Template and position stay the same; only the instance id changes.
        member->ToExchangeWorld(SWorldPos{m_TemplateId, uint32_t(best), at.x, at.y, at.z});
        // The room array is filled once per pass, so this keeps it current for the players handled
        // next.
        --room[best];
        if (SWorldChatMgr* chat = SGetWorldChatMgr())
            chat->SysMsgIdTo(member->GetIndex(), kRecycleMovedText, 0, kRecycleMovedType, 0);
    }
    return int32_t(moving.size());
}
