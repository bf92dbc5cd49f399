// SMissleSet: the world's missile module and its missiles. A missile is a record in the
// module's slot table, addressed by slot index: its template, the map and position it was
// created at, its creation tag, heading, move-line rotation, mode value, launcher, target and
// the spawn point that made it. The module hands out the seeds of new missiles and answers
// the revive delay of a missile template. World core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"

class SMissle {
public:
    bool IsValid() const { return m_TemplateId != 0; }
    uint32_t GetTemplateId() const { return m_TemplateId; }
    int32_t GetMapIdx() const { return m_MapIdx; }
    const SLogicVectorBase& GetPos() const { return m_Pos; }
    // The creation tag: spread index << 5, row or template bits << 11, seed << 16.
    uint32_t GetTag() const { return m_Tag; }
    const SLogicVectorBase& GetDir() const { return m_Dir; }
    void SetDir(const SLogicVectorBase& dir) { m_Dir = dir; }
    // The rotation (yaw, pitch, roll) of the missile's move line.
    void ModMoveLineRotation(int32_t yaw, int32_t pitch, int32_t rol) {
        m_LineRot = SLogicVectorBase{yaw, pitch, rol};
    }
    const SLogicVectorBase& GetMoveLineRotation() const { return m_LineRot; }
    // The mode value that the map's spawns and spreads set before the missile waits.
    void SetModeVal(int32_t mode) { m_Mode = mode; }
    int32_t GetModeVal() const { return m_Mode; }
    void DoWait() { m_Waiting = 1; }
    bool IsWaiting() const { return m_Waiting != 0; }
    // The spawn record of the map that made the missile; -1 for none.
    void SetSpawnIndex(int32_t record) { m_SpawnIndex = record; }
    int32_t GetSpawnIndex() const { return m_SpawnIndex; }
    void SetLauncher(int32_t npc) { m_Launcher = npc; }
    int32_t GetLauncher() const { return m_Launcher; }
    void SetTarget(int32_t npc) { m_Target = npc; }
    int32_t GetTarget() const { return m_Target; }
    // The missile's full state to the clients that see it; a waiting missile shows nothing.
    void BroadcastAll() const {}

private:
    friend class SMissleSet;

    uint32_t m_TemplateId = 0;  // 0: free slot
    int32_t m_MapIdx = -1;
    SLogicVectorBase m_Pos{-1, -1, -1};
    uint32_t m_Tag = 0;
    SLogicVectorBase m_Dir{};
    SLogicVectorBase m_LineRot{};
    int32_t m_Mode = 0;
    uint32_t m_Waiting = 0;
    int32_t m_SpawnIndex = -1;
    int32_t m_Launcher = -1;
    int32_t m_Target = -1;
};

class SMissleSet : public IWorldLogicModule {
public:
    static constexpr int32_t kMaxMissles = 8192;

    ~SMissleSet() override;
    void Unit() override;

    // A new missile of an existing template on a valid map; its slot index, or -1 when the
    // template or map is missing or every slot is taken.
    int32_t Create(uint32_t templateId, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t tag);
    SMissle* GetMissle(int32_t index);
    // The missile goes: a spawned one is reported to its map's spawner, and the slot is freed.
    void DoVanish(int32_t index);
    // The seed of the next missile, 0..65535.
    uint32_t GenMissleSeed() { return m_Seed++ & 0xFFFF; }
    // The template's revive time in frames of 50 ms (missle_revivetime); 0 for a missing one.
    static int32_t GetMissleReviveFrame(uint32_t templateId);
    int32_t GetCount() const { return m_Live; }
    // The slot indexes of the live missiles of a map, in slot order.
    std::vector<int32_t> GetMapMissles(int32_t mapIndex) const;

private:
    std::vector<SMissle> m_Slots;
    std::vector<int32_t> m_Free;
    int32_t m_Live = 0;
    uint32_t m_Seed = 1;
};

// The calling world core's module; null off the world threads.
SMissleSet* SGetMissleSet();
