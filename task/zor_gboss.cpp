/*
 * Runs one boss fight shared by all cores: the center sets it up, ranks and ends it, while the
 * worlds report hits and read results. The order is Prestart, PushStartParam for each participant,
 * Start, repeated ActiveCenter calls and End. A participant is an index into m_Records, and the
 * same number in the player's shared center slot leads a world back to the record. Rerank sorts
 * into the hidden one of two billboards, SwapRank publishes it, and RrefreshBillboard copies it
 * out when the version has changed. Life, damage and killer are atomics, so hits take no lock.
 */
#include "task/zor_gboss.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "actor/zor_npc.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_map.h"
#include "map/zor_maptemplate.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"
#include "task/zor_activitytables.h"
#include "task/zor_taskmgr.h"

namespace {

SGBoss g_GBoss;

// Without the player configuration every figure reads as 0, which the callers treat as no life, no
// map or no reward.
int32_t BossKey(int32_t key) {
    SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerGBoss, key) : 0;
}

int32_t Sign(int32_t v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

SGBoss* SGetGBoss() {
    return &g_GBoss;
}

uint32_t SGBoss::LifeClassOf(int32_t level) {
    // Without this return, a level far enough below the first one would give a negative quotient,
    // which turns huge as uint32_t and lands in the top class.
    if (level < kLifeClassFirstLevel) return 0;
    return std::min(uint32_t((level - kLifeClassFirstLevel) / kLifeClassStep), kLifeClasses - 1);
}

// -1 stands for no participant; ClearRecords writes the same value back into the slot.
int32_t SGBoss::ParticipantOf(const SPlayer* player) {
    const SCWPlayerShrData* shr = player != nullptr ? player->GetShrData() : nullptr;
    return shr != nullptr ? shr->GetCenterShrIData(player_shrc_gboss_slot) : -1;
}

void SGBoss::ClearRecords() {
    // A number given in an earlier fight is taken back, so it never counts for whoever holds
    // it in the next one.
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    const int32_t count = m_Count.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < count && players != nullptr; ++i) {
        SCPlayer* p = players->FindPlayer(m_Records[i].playerId);
        // The slot is reset only while it still holds this index, so a number set since then is
        // left alone.
        if (p != nullptr && p->GetShrData()->GetCenterShrIData(player_shrc_gboss_slot) == i)
            p->GetShrData()->ChgCenterShrIData(player_shrc_gboss_slot, -1);
    }
    for (SRecord& r : m_Records) {
        std::memset(r.name, 0, sizeof r.name);
        r.prof = 0;
        r.damage.store(0, std::memory_order_relaxed);
        r.level = 0;
        r.trend.store(0, std::memory_order_relaxed);
        r.rank.store(0, std::memory_order_relaxed);
        r.playerId = 0;
        r.toSend = 0;
    }
    // Zeroed last, because the loop over the players above still needs the old count.
    m_Count.store(0, std::memory_order_release);
}

void SGBoss::Prestart() {
    {
        // The exclusive lock keeps a world from copying a billboard while it is being wiped.
        std::unique_lock<std::shared_mutex> lock(m_Lock);
        std::memset(m_Billboards, 0, sizeof m_Billboards);
        m_SwapPending.store(0, std::memory_order_relaxed);
        m_Version.store(0, std::memory_order_relaxed);
        m_Published.store(0, std::memory_order_relaxed);
    }
    ClearRecords();
    m_Life.store(0, std::memory_order_relaxed);
    m_Killer.store(-1, std::memory_order_relaxed);
    m_StateTime.store(SUnixTimeStamp(), std::memory_order_relaxed);
    // Stored after the reset. The life is still 0 here, so ModLife refuses hits until Start sets
    // it; Start must also come before the next ActiveCenter, which ends a running fight whose life
    // is 0.
    m_State.store(kRunning, std::memory_order_release);
}

void SGBoss::PushStartParam(SCPlayer* player) {
    const int32_t i = m_Count.load(std::memory_order_relaxed);
    // Once the records are full, further players are left out and get no number.
    if (player == nullptr || i >= kMaxParticipants) return;
    SRecord& r = m_Records[i];
    std::snprintf(r.name, sizeof r.name, "%s", player->GetRoleName());
    r.prof = uint32_t(player->GetShrData()->GetWorldShrIData(player_shrw_job));
    r.level = uint32_t(player->GetLevel());
    r.damage.store(0, std::memory_order_relaxed);
    r.playerId = player->GetID();
    r.toSend = 1;
    // The count is raised only after the record is filled, and the player gets his number last, so
    // neither leads to a half-written record.
    m_Count.store(i + 1, std::memory_order_release);
    player->GetShrData()->ChgCenterShrIData(player_shrc_gboss_slot, i);
}

void SGBoss::Start(uint32_t task) {
    m_StartParam.store(task, std::memory_order_relaxed);
    const int32_t count = m_Count.load(std::memory_order_relaxed);
    int32_t perClass[kLifeClasses] = {};
    for (int32_t i = 0; i < count; ++i) ++perClass[LifeClassOf(int32_t(m_Records[i].level))];
    int64_t life = 0;
    // Each class adds its head count times its life per head: 10 participants at 1000 and 5 at
    // 2000 give 20000. The sum is taken in 64 bits and clamped, as the life is an int32.
    for (uint32_t c = 0; c < kLifeClasses; ++c)
        life += int64_t(perClass[c]) * BossKey(kGBossLifeP0 + int32_t(c));
    const int32_t clamped = int32_t(std::clamp<int64_t>(life, INT32_MIN, INT32_MAX));
    m_Life.store(clamped, std::memory_order_relaxed);
    // Keeps the starting life, which the billboard shows and Award takes its one percent from.
    m_LifeLimit.store(clamped, std::memory_order_relaxed);

    const int32_t map = BossKey(kGBossMapId0 + SLogicRand(2));
    if (map <= 0) return;
    const int32_t room = SMapTemplateQueryer(uint32_t(map)).GetInt(kMapTplEfPlayerCount);
    SCenterMapMgr* maps = SGetCenterMapMgr();
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (room < 1 || count < 1 || maps == nullptr || players == nullptr) return;
    uint32_t instance = 0;
    int32_t placed = room;  // the current instance is full: the first participant opens one
    for (int32_t i = 0; i < count; ++i) {
        SRecord& r = m_Records[i];
        // Whoever was already sent is passed over, so a participant is sent in at most once.
        if (r.toSend == 0) continue;
        // A new instance is opened only when someone needs it: with room for 50, 120 participants
        // take three instances holding 50, 50 and 20.
        if (placed >= room) {
            instance = maps->CreateInstance(uint32_t(map), 0, 0);
            if (instance == 0) return;
            placed = 0;
        }
        // Cleared before the lookup, so a participant who is gone is not tried again; he also
        // takes no place in the instance.
        r.toSend = 0;
        SCPlayer* p = players->FindPlayer(r.playerId);
        if (p == nullptr) continue;
        char command[96];
        // Entry points are handed out in turn by participant index, which spreads neighbours over
        // the kEnterPoints positions.
        std::snprintf(command, sizeof command, "TaskEnv[%u]:PlyEnter(%u,%u,%d)", task, uint32_t(map),
                      instance, BossKey(kGBossEnterPos0 + i % kEnterPoints));
        p->WorldExcScript(command);
        ++placed;
    }
}

void SGBoss::End() {
    // Going idle first makes ModLife refuse new hits before the records are wiped.
    m_State.store(kIdle, std::memory_order_release);
    m_Life.store(0, std::memory_order_relaxed);
    ClearRecords();
}

void SGBoss::ActiveCenter() {
    const uint32_t now = SUnixTimeStamp();
    const uint32_t since = now - m_StateTime.load(std::memory_order_relaxed);
    switch (State()) {
        case kRunning:
            // The fight ends when its time has run out or the boss is dead, whichever is noticed
            // first.
            if (int64_t(since) > int64_t(BossKey(kGBossTotalTime)) ||
                m_Life.load(std::memory_order_acquire) <= 0) {
                Rerank();
                // Rerank only tries to publish and gives way to a reader; the final ranking must
                // get out, so this call waits for the lock. If Rerank did publish, nothing is
                // pending and it returns at once.
                SwapRank(1);
                // The clock restarts, so that the ended phase is measured from here.
                m_StateTime.store(now, std::memory_order_relaxed);
                m_State.store(kEnded, std::memory_order_release);
            } else {
                Rerank();
            }
            break;
        case kEnded:
            if (since > kIdleAfterEnd) {
                // The records and the billboard stay readable; the next End or Prestart wipes the
                // records.
                m_State.store(kIdle, std::memory_order_release);
                if (SCenterChatMgr* chat = SGetCenterChatMgr())
                    chat->ShowBannerToAll(kIdleBanner, kIdleBannerSeconds, 0, "", "", "", "", 1, 1);
            }
            break;
        default:
            break;
    }
}

void SGBoss::Rerank() {
    // The unpublished billboard is the center's alone: only SwapRank, on this thread, changes
    // which one that is.
    SGBossRankData* board = m_Billboards[m_Published.load(std::memory_order_relaxed) ^ 1];
    const int32_t count = m_Count.load(std::memory_order_relaxed);
    // The damage is copied first, so the sort compares fixed numbers while hits go on; comparing
    // the live atomics could break the ordering that std::sort relies on. Participants with equal
    // damage come out in no set order.
    for (int32_t i = 0; i < count; ++i)
        board[i] = {uint32_t(i), m_Records[i].damage.load(std::memory_order_relaxed)};
    std::sort(board, board + count,
              [](const SGBossRankData& a, const SGBossRankData& b) { return a.damage > b.damage; });
    for (int32_t r = 0; r < count; ++r) {
        SRecord& rec = m_Records[board[r].participant];
        // The trend must be taken before the old rank is overwritten. It is new minus old, so a
        // move from index 5 to 2 gives -1, a climb.
        rec.trend.store(Sign(r - rec.rank.load(std::memory_order_relaxed)), std::memory_order_relaxed);
        rec.rank.store(r, std::memory_order_relaxed);
    }
    m_SwapPending.store(1, std::memory_order_relaxed);
    SwapRank(0);
}

void SGBoss::SwapRank(uint32_t force) {
    if (m_SwapPending.load(std::memory_order_relaxed) == 0) return;
    std::unique_lock<std::shared_mutex> lock(m_Lock, std::defer_lock);
    if (force != 0)
        lock.lock();
    else if (!lock.try_lock())
        return;
    // Flips the index between 0 and 1. Index and version change under the same lock, so a reader
    // cannot pair one billboard with the other's version.
    m_Published.store(m_Published.load(std::memory_order_relaxed) ^ 1, std::memory_order_relaxed);
    m_Version.fetch_add(1, std::memory_order_release);
    lock.unlock();
    m_SwapPending.store(0, std::memory_order_relaxed);
}

int32_t SGBoss::GetCurLife() const {
    // The life can be below 0 for a moment between the subtraction in ModLife and its reset to 0.
    return std::max(m_Life.load(std::memory_order_relaxed), 0);
}

int32_t SGBoss::GetLeftTime() const {
    const int64_t left = int64_t(BossKey(kGBossTotalTime)) + m_StateTime.load(std::memory_order_relaxed) -
                         int64_t(SUnixTimeStamp());
    return int32_t(std::max<int64_t>(left, 0));
}

// Adds delta to the boss's life, negative for a hit, and returns 1 for the hit that kills. With
// 300 left, a delta of -500 credits the full 500 as damage, sets the life to 0 and names this
// participant the killer.
int32_t SGBoss::ModLife(SNpc* actor, int32_t delta) {
    SPlayer* player = actor != nullptr ? actor->GetRltPlayer() : nullptr;
    // Only a running fight counts: after the time-out the end phase must not name a killer.
    if (player == nullptr || State() != kRunning || m_Life.load(std::memory_order_acquire) < 1) return 0;
    const int32_t i = ParticipantOf(player);
    if (i < 0 || i >= kMaxParticipants) return 0;
    m_Records[i].damage.fetch_add(-delta, std::memory_order_relaxed);
    // fetch_add gives each hit its own old value, so among simultaneous hits just one sees the
    // life go from above 0 to below 1, and there is one killer.
    const int32_t old = m_Life.fetch_add(delta, std::memory_order_acq_rel);
    if (old > 0 && int64_t(old) + delta < 1) {
        m_Life.store(0, std::memory_order_release);
        m_Killer.store(i, std::memory_order_release);
        return 1;
    }
    // Below 0 here means another hit killed the boss between the check and this add.
    if (int64_t(old) + delta < 0) m_Life.store(0, std::memory_order_relaxed);
    return 0;
}

// The ranking comes from the calling world's copy in its task manager, so these readers do not
// touch the shared billboards or their lock.
const SGBossRankData* SGBoss::Copy(uint32_t* version) {
    STaskMgr* tasks = SGetTaskMgr();
    if (tasks == nullptr) return nullptr;
    if (version != nullptr) *version = tasks->GetGBossBillboardVersion();
    return tasks->GetGBossBillboard();
}

const char* SGBoss::GetGBossRankName(int32_t r) const {
    const SGBossRankData* copy = Copy(nullptr);
    if (copy == nullptr || r < 0 || r >= kMaxParticipants) return "";
    const uint32_t i = copy[r].participant;
    return i < uint32_t(kMaxParticipants) ? m_Records[i].name : "";
}

int32_t SGBoss::GetGBossRankProf(int32_t r) const {
    const SGBossRankData* copy = Copy(nullptr);
    if (copy == nullptr || r < 0 || r >= kMaxParticipants) return 0;
    const uint32_t i = copy[r].participant;
    return i < uint32_t(kMaxParticipants) ? int32_t(m_Records[i].prof) : 0;
}

int32_t SGBoss::GetGBossRankDmg(int32_t r) const {
    const SGBossRankData* copy = Copy(nullptr);
    if (copy == nullptr || r < 0 || r >= kMaxParticipants) return 0;
    // The order comes from the copy but the damage is the live figure, so it can be ahead of the
    // ranking it is shown in.
    return GetRuntimeDmg(int32_t(copy[r].participant));
}

int32_t SGBoss::GetRuntimeDmg(int32_t i) const {
    return i >= 0 && i < kMaxParticipants ? m_Records[i].damage.load(std::memory_order_relaxed) : 0;
}

int32_t SGBoss::GetRuntimeRank(int32_t i) const {
    return i >= 0 && i < kMaxParticipants ? m_Records[i].rank.load(std::memory_order_relaxed) : -1;
}

bool SGBoss::RrefreshBillboard(SGBossRankData* copy, uint32_t& version) const {
    // Compared before locking, so an unchanged ranking costs no lock.
    if (copy == nullptr || version == m_Version.load(std::memory_order_acquire)) return false;
    // A world does not wait for the center here: on a failed try the old copy and version stand,
    // and a later call tries again.
    std::shared_lock<std::shared_mutex> lock(m_Lock, std::try_to_lock);
    if (!lock.owns_lock()) return false;
    std::memcpy(copy, m_Billboards[m_Published.load(std::memory_order_relaxed)],
                sizeof(SGBossRankData) * kMaxParticipants);
    // Read again under the lock, as a swap may have come after the first comparison; the version
    // then matches the copied data.
    version = m_Version.load(std::memory_order_relaxed);
    return true;
}

// Sends the ranking to a map's participants, once per version: the map remembers the last version
// it handled in one of its data slots.
void SGBoss::Billboard(SMap* map) {
    uint32_t version = 0;
    const SGBossRankData* copy = Copy(&version);
    if (map == nullptr || copy == nullptr || uint32_t(map->GetData(kMapVersionSlot)) == version) return;
    map->SetData(kMapVersionSlot, int32_t(version));
    const int32_t killer = GetKiller();
    const int32_t n = std::min(GetCount(), kBillboardShown);
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("BossB", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    // The chain stops at the first value that does not fit, and then nothing is sent.
    bool packed = packer.PushVal(killer >= 0 && killer < kMaxParticipants ? m_Records[killer].name : "") &&
                  packer.PushVal(int(n)) && packer.PushVal(int(GetLifeUpLimit()));
    for (int32_t r = 0; r < n && packed; ++r) {
        const uint32_t i = copy[r].participant;
        if (i >= uint32_t(kMaxParticipants)) return;
        const SRecord& rec = m_Records[i];
        packed = packer.BeginPushTable() && packer.PushVal("Nm") && packer.PushVal(rec.name) &&
                 packer.PushVal("Prf") && packer.PushVal(rec.prof) && packer.PushVal("Dmg") &&
                 packer.PushVal(int(copy[r].damage)) && packer.PushVal("Dir") &&
                 packer.PushVal(int(rec.trend.load(std::memory_order_relaxed))) && packer.EndPushTable();
    }
    if (!packed) return;
    // The shared part is packed once. Each player's own rank is then written at this same offset
    // over the previous one: a 10-byte header and 300 packed bytes put it at 310.
    const int32_t common = header + packer.GetPackedSize();
    map->RestartIterPlayer();
    while (SPlayer* player = map->IterPlayer()) {
        const int32_t i = ParticipantOf(player);
        // Players on the map who take no part get no billboard.
        if (i < 0) continue;
        SScriptValPacker rank(buf + common, kClientCallBuffer - common);
        if (rank.PushVal(int(GetRuntimeRank(i))))
            SSendMsgToPlayer(player->GetIndex(), buf, uint32_t(common + rank.GetPackedSize()), 0);
    }
}

void SGBoss::GiveAward(SPlayer* player, int32_t row, bool killed) const {
    const SGBossCfg* rates = SGetGBossCfg();
    // A rank without a row in the rates table earns nothing.
    if (rates == nullptr || row >= rates->GetRowNum()) return;
    const int64_t k = rates->GetInt(row, killed ? kGBossSucRate : kGBossFailedRate);
    const int64_t level = player->GetLevel();
    const uint32_t task = GetStartParam();
    // The rate is a percentage of level * A + B. Level 60 with A 100, B 500 and rate 150 gives
    // 6500 * 150 / 100 = 9750. The product is 64-bit; only the money is clamped, for TaskEarn's
    // int32.
    const int64_t exp = (level * BossKey(kGBossMoneyExpA) + BossKey(kGBossMoneyExpB)) * k / 100;
    const int64_t money = (level * BossKey(kGBossMoneyRwdA) + BossKey(kGBossMoneyRwdB)) * k / 100;
    player->GetExp().AddExp(exp, kExpReasonTask, int32_t(task), 1);
    player->TaskEarn(int32_t(std::clamp<int64_t>(money, INT32_MIN, INT32_MAX)), task);
}

void SGBoss::Award(SMap* map) {
    if (map == nullptr) return;
    if (STaskMgr* tasks = SGetTaskMgr()) tasks->RrefreshGBossBillboard();
    const bool killed = m_Life.load(std::memory_order_acquire) < 1;
    const int32_t count = GetCount();
    const int32_t killer = GetKiller();
    // Whole-number division: a limit of 12345 asks for 123 damage, and a limit below 100 asks for
    // none.
    const int64_t onePercent = GetLifeUpLimit() / 100;
    map->RestartIterPlayer();
    while (SPlayer* player = map->IterPlayer()) {
        const int32_t i = ParticipantOf(player);
        if (i < 0 || i >= count) continue;
        // The awards add up: a killer ranked first gets the killer row, row 0 and the row for
        // everybody.
        if (i == killer) GiveAward(player, kRowKiller, killed);
        const int32_t rank = GetRuntimeRank(i);
        // The first ranks serve directly as row numbers. Anyone lower gets the shared kRowPlaced
        // row if his damage reaches one percent of the starting life.
        if (rank >= 0 && rank < kRowPlaced)
            GiveAward(player, rank, killed);
        else if (GetRuntimeDmg(i) >= onePercent)
            GiveAward(player, kRowPlaced, killed);
        GiveAward(player, kRowEverybody, killed);
    }
}
