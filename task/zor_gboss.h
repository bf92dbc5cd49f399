// SGBoss: the global boss, one process-wide fight of up to 3000 registered players spread over
// instances of a boss map on their worlds, all hitting the same life. It owns the participant
// records, the boss's life and the two billboards (the published ranking and the one being
// written). It does not own the center players it registers (it keeps their ids) nor the
// worlds' billboard copies (each world's task module holds its own).
// Threads: registration, start, ranking, publication and the end run on the center core's
// thread; damage, the readers, the billboard message and the awards on any world core's thread.
// Life and damages change only by atomic adds; the billboards are double-buffered and switched
// under a read-write lock that the worlds only ever try.
#pragma once

#include <atomic>
#include <cstdint>
#include <shared_mutex>

class SCPlayer;
class SMap;
class SNpc;
class SPlayer;

// One billboard entry: who (participant number) and how much damage at the ranking.
struct SGBossRankData {
    uint32_t participant;
    int32_t damage;
};

class SGBoss {
public:
    static constexpr int32_t kMaxParticipants = 3000;
    static constexpr uint32_t kLifeClasses = 18;
    // The least level of life class 0 and the step between two classes (g_GBossLifeCateLv).
    static constexpr int32_t kLifeClassFirstLevel = 15;
    static constexpr int32_t kLifeClassStep = 5;
    static constexpr int32_t kBillboardShown = 11;
    static constexpr uint32_t kIdleAfterEnd = 90;  // seconds from the end to idle
    static constexpr uint32_t kIdleBanner = 2922;
    static constexpr uint32_t kIdleBannerSeconds = 5;
    static constexpr int32_t kEnterPoints = 5;
    // gboss.txt rows: places 0..9, the reward of the rest above 1 % of the life, everybody, the
    // killer.
    static constexpr int32_t kRowPlaced = 10;
    static constexpr int32_t kRowEverybody = 11;
    static constexpr int32_t kRowKiller = 12;
    // Map data slot holding the billboard version last sent to the map.
    static constexpr int kMapVersionSlot = 0;

    enum SState : uint32_t { kIdle = 0, kRunning = 1, kEnded = 2 };

    // ---- center core
    // Clears the billboards and records, and starts a fight with no participants yet: running,
    // life 0, no killer; the numbers given in the previous fight are taken back from their
    // players still online.
    void Prestart();
    // The next participant; nothing for no player or a full table.
    void PushStartParam(SCPlayer* player);
    // Sets the life from the participants' life classes and sends them, in registration order,
    // to instances of a boss map (each instance filled to the map's room) through the task
    // script's TaskEnv[task]:PlyEnter(map, instance, entry point) on their worlds.
    void Start(uint32_t task);
    // Back to idle at once: no life, no participants.
    void End();
    // The center's once-a-second step: while running it reranks, and on time-out or death
    // publishes the last ranking and ends; 90 s after the end it returns to idle with banner
    // 2922 to everyone.
    void ActiveCenter();
    // The ranking into the unpublished billboard, each record's trend and rank, then a try to
    // publish it.
    void Rerank();
    // Publishes a pending ranking; without force only when the lock is free at once.
    void SwapRank(uint32_t force);

    // ---- world cores
    int32_t GetCurLife() const;
    int32_t GetLifeUpLimit() const { return m_LifeLimit.load(std::memory_order_relaxed); }
    int32_t GetLeftTime() const;
    int32_t IsProcess() const { return State() != kIdle ? 1 : 0; }
    int32_t IsEnd() const { return State() == kEnded ? 1 : 0; }
    // A hit of delta (negative for damage) by the player behind actor; 1 when this hit killed
    // the boss. Counted only while the fight runs, for a registered player, on a living boss.
    int32_t ModLife(SNpc* actor, int32_t delta);
    // Position r of the calling world's billboard copy: its participant's name, profession and
    // current damage; "", 0 and 0 outside 0..2999.
    const char* GetGBossRankName(int32_t r) const;
    int32_t GetGBossRankProf(int32_t r) const;
    int32_t GetGBossRankDmg(int32_t r) const;
    // Participant i's damage and rank; 0 and -1 outside 0..2999.
    int32_t GetRuntimeDmg(int32_t i) const;
    int32_t GetRuntimeRank(int32_t i) const;
    // Copies the published billboard into copy when version differs and the read lock is free
    // at once; false when nothing was copied.
    bool RrefreshBillboard(SGBossRankData* copy, uint32_t& version) const;
    // "BossB" to the map's participants when the world's copy changed since the last one sent.
    void Billboard(SMap* map);
    // The rewards of the map's participants: the killer's, the places', the 1 % one and
    // everybody's.
    void Award(SMap* map);

    // The participant number the center gave a world player; -1 for none.
    static int32_t ParticipantOf(const SPlayer* player);
    uint32_t GetState() const { return State(); }
    int32_t GetCount() const { return m_Count.load(std::memory_order_acquire); }
    int32_t GetKiller() const { return m_Killer.load(std::memory_order_acquire); }
    uint32_t GetVersion() const { return m_Version.load(std::memory_order_acquire); }
    uint32_t GetStartParam() const { return m_StartParam.load(std::memory_order_relaxed); }
    // The life class (0..17) of a level.
    static uint32_t LifeClassOf(int32_t level);

private:
    // A record fills a cache line of its own: participants on different worlds add to their
    // damages at once, and neighbours must not share a line.
    struct alignas(64) SRecord {
        char name[20];
        uint32_t prof;
        std::atomic<int32_t> damage;
        uint32_t level;
        std::atomic<int32_t> trend;  // -1 rose, 0 stayed, 1 fell at the last ranking
        std::atomic<int32_t> rank;
        uint32_t playerId;  // the center player, whose shared slot 4 holds the number
        uint32_t toSend;    // 1 from registration until the player is sent to the map
    };

    uint32_t State() const { return m_State.load(std::memory_order_acquire); }
    void ClearRecords();
    // The calling world's billboard copy, null off the world threads.
    static const SGBossRankData* Copy(uint32_t* version);
    // The award of a gboss.txt row to one player.
    void GiveAward(SPlayer* player, int32_t row, bool killed) const;

    SRecord m_Records[kMaxParticipants] = {};
    std::atomic<int32_t> m_Count{0};
    std::atomic<uint32_t> m_StartParam{0};
    std::atomic<uint32_t> m_State{kIdle};
    std::atomic<uint32_t> m_StateTime{0};
    // Every hit adds to the life: it has a cache line of its own, apart from the state and
    // counts that every hit only reads.
    alignas(64) std::atomic<int32_t> m_Life{0};
    std::atomic<int32_t> m_LifeLimit{0};
    std::atomic<uint32_t> m_Published{0};
    std::atomic<int32_t> m_Killer{-1};
    std::atomic<uint32_t> m_Version{0};
    std::atomic<uint32_t> m_SwapPending{0};
    // Held for writing only while the published billboard is switched, for reading while a
    // world copies it.
    mutable std::shared_mutex m_Lock;
    SGBossRankData m_Billboards[2][kMaxParticipants] = {};
};

// The process-wide global boss; any thread.
SGBoss* SGetGBoss();
