// SLeagueStatus and SLeagueStatusList: the timed league-wide statuses that the center's scripts
// give a league and take away. A status tells "LeagueStatusEnv" when it starts ("OnAdd") and
// once when it ends ("OnRmv"), so that the scripts apply the effect to the members; an ended
// status stays in its list, unseen by the lookups, until the list's next second frees it. The
// records come from the center league module's status pool. Center core thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SCLeagueObj;

class SLeagueStatus {
public:
    // False for no league, a negative time or 0x7FFFFFFF ms.
    bool Init(uint32_t id, uint32_t templateId, SCLeagueObj* league, int32_t persist);
    void Unit() { m_Id = 0; }
    void OnAdd();
    void OnRmv();
    // Ends a live status (its "OnRmv" runs once).
    void Kill();
    // elapsedMs pass; a status whose time runs out (or was 0) ends. A negative time never ends.
    void Active(int32_t elapsedMs);

    uint32_t GetID() const { return m_Id; }
    uint32_t GetTempID() const { return m_TemplateId; }
    int32_t GetPersist() const { return m_Persist; }
    void ChgPersist(int32_t persist) { m_Persist = persist; }
    bool IsDead() const { return m_Dead != 0; }

private:
    // Calls "LeagueStatusEnv".name(template id, status, league).
    void Raise(const char* name);

    uint32_t m_Id = 0;
    uint32_t m_TemplateId = 0;
    int32_t m_Persist = 0;
    uint32_t m_Dead = 0;
    SCLeagueObj* m_League = nullptr;
};

class SLeagueStatusList {
public:
    static constexpr int32_t kRecordLen = 8;  // u32 template id, i32 remaining ms

    void Init(SCLeagueObj* league) { m_League = league; }
    // Frees every status without telling the scripts.
    void Unit();
    // The new status's id, appended with its "OnAdd"; 0 when the pool has no record or the time
    // is refused.
    uint32_t AddStatus(uint32_t templateId, int32_t persist);
    void RmvStatus(size_t position);
    void RmvStatusByTemplateID(uint32_t templateId);
    // Positions of the first live status of that template or id; size() when there is none.
    size_t FindStatusByTemplateID(uint32_t templateId) const;
    size_t FindStatusByID(uint32_t id) const;
    // Frees ended statuses and runs a second of the live ones.
    void Active1FPS();
    // Writes the live statuses while 8 bytes of room are left; always true.
    bool SaveToBuff(uint8_t* buffer, int32_t& room, int16_t& count) const;
    // Restores count records; one that cannot be made is skipped. Always true.
    bool LoadFromBuff(const uint8_t* buffer, int32_t count);

    size_t size() const { return m_Statuses.size(); }
    bool empty() const { return m_Statuses.empty(); }
    const SLeagueStatus* at(size_t position) const { return m_Statuses[position]; }

private:
    SCLeagueObj* m_League = nullptr;
    std::vector<SLeagueStatus*> m_Statuses;  // in the order they were added
};
