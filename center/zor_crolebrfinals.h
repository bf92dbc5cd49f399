// SCRoleBRFinals: one role's battle race record on the center: its base values (name, level,
// profession, sex, server, combat value), its kind (1 a finalist, 0 a qualifier), its qualifying
// counts, its place in the finals bracket and, per finals round, the flowers, eggs and wagers it
// received and its wins. Finals fields change only for a finalist; each real change marks the
// record for saving (SetBattleRaceFinalsData, at most once a second through Active) and for the
// children's synchronisation. Owned by the center battle race module; center core thread only.
#pragma once

#include <cstdint>

#include "center/zor_battleracedata.h"

class SCRoleBRFinals {
public:
    static constexpr int32_t kFinalist = 1;
    static constexpr int32_t kQualifier = 0;
    static constexpr uint32_t kNameSize = 17;
    static constexpr uint32_t kBlobSize = 56;
    static constexpr uint8_t kNoAgainst = 255;  // the blob's against index of none

    SCRoleBRFinals() { m_RoleUUID[0] = 0; }
    ~SCRoleBRFinals() {}
    void Unit() {}

    // False for a null or empty role id or name; otherwise every value set, the against index -1.
    bool Init(int32_t kind, const char* roleUUID, const char* name, int32_t prof, int32_t sex, int32_t level,
              uint32_t svrId, int32_t combat);
    void SetName(const char* name);
    void SetLevel(int32_t level) { m_Level = level; }
    void SetSvrID(uint32_t svrId) { m_SvrId = svrId; }
    void SetCombatVal(int32_t combat) { m_Combat = combat; }

    // Round values: 0 for a record that is not a finalist or a round above 2.
    int32_t GetFlowerNum(int32_t round) const { return Round(round, kFlower); }
    int32_t GetEggNum(int32_t round) const { return Round(round, kEgg); }
    int32_t GetWagerIB(int32_t round) const { return Round(round, kWagerIB); }
    int32_t GetWagerBindMoney(int32_t round) const { return Round(round, kWagerBindMoney); }
    int32_t GetSubWinTimes(int32_t round) const { return Round(round, kSubWin); }
    // Ignored for a record that is not a finalist, a round above 2, a negative or unchanged value.
    void SetFlowerNum(int32_t round, int32_t value) { SetRound(round, kFlower, value); }
    void SetEggNum(int32_t round, int32_t value) { SetRound(round, kEgg, value); }
    void SetWagerIB(int32_t round, int32_t value) { SetRound(round, kWagerIB, value); }
    void SetWagerBindMoney(int32_t round, int32_t value) { SetRound(round, kWagerBindMoney, value); }
    void SetSubWinTimes(int32_t round, int32_t value) { SetRound(round, kSubWin, value); }

    void SetCurAgainstIdx(int32_t index);
    void SetCurAgainstGrpID(int32_t group);
    void SetDrawLotsEnable(uint32_t flag);
    // Stored and synchronised, not saved by the record (the finalists' rows carry it).
    void SetFinalsRank(int32_t place);
    void SetEnterFinalsEnable(uint32_t flag);
    void SetQWinTimes(int32_t count);
    void SetQLoseTimes(int32_t count);

    void MakeSaveDirtyFlag(uint32_t type);
    void MarkSyncDataFlag();
    void SaveStrategy();
    // The once-a-second step: saves the record when it changed.
    void Active() { SaveStrategy(); }
    // Queues the blob for the role; with cross-server play a game server writes nothing (0).
    int32_t SaveFinalsData();
    // Writes the 56-byte blob.
    void BuildFinalsData(uint8_t (&blob)[kBlobSize]) const;
    // Takes a blob of 56 bytes or more (a shorter one is ignored); nothing on a game server of a
    // cross-server group.
    void OnLoadFinalsData(const uint8_t* blob, uint32_t length);

    const char* GetRoleUUID() const { return m_RoleUUID; }
    const char* GetName() const { return m_Name; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetProf() const { return m_Prof; }
    int32_t GetSex() const { return m_Sex; }
    uint32_t GetSvrID() const { return m_SvrId; }
    int32_t GetCombatVal() const { return m_Combat; }
    bool IsFinalist() const { return m_Kind == kFinalist; }
    int32_t GetQWinTimes() const { return m_QWins; }
    int32_t GetQLoseTimes() const { return m_QLosses; }
    uint32_t GetSaveDirty() const { return m_SaveDirty; }
    uint32_t GetSyncDirty() const { return m_SyncDirty; }
    void ClearSyncDirty() { m_SyncDirty = 0; }
    // -1 (or a loaded 255) when none.
    int32_t GetCurAgainstIdx() const { return m_AgainstIdx; }
    int32_t GetCurAgainstGrpID() const { return m_Group; }
    uint32_t GetDrawLotsEnable() const { return m_DrawLots; }
    uint32_t GetEnterFinalsEnable() const { return m_EnterFinals; }
    int32_t GetFinalsRank() const { return m_Place; }

private:
    enum SRoundValue { kFlower = 0, kEgg, kWagerIB, kWagerBindMoney, kSubWin, kRoundValueNum };

    int32_t Round(int32_t round, SRoundValue v) const {
        return IsFinalist() && round >= 0 && round < kBRRoundNum ? m_Rounds[round][v] : 0;
    }
    void SetRound(int32_t round, SRoundValue v, int32_t value);
    void Changed();

    int32_t (SCRoleBRFinals::*m_SaveStrategy)() = nullptr;
    uint32_t m_SaveDirty = 0;
    char m_RoleUUID[kBRRoleIdSize];
    char m_Name[kNameSize] = {};
    int32_t m_Level = 0;
    int32_t m_Prof = 0;
    int32_t m_Sex = 0;
    uint32_t m_SvrId = 0;
    int32_t m_Combat = 0;
    int32_t m_Kind = kQualifier;
    int32_t m_QWins = 0;
    int32_t m_QLosses = 0;
    uint32_t m_SyncDirty = 0;
    int32_t m_AgainstIdx = -1;
    int32_t m_Group = 0;
    uint32_t m_DrawLots = 0;
    uint32_t m_EnterFinals = 0;
    int32_t m_Place = 0;
    int32_t m_Rounds[kBRRoundNum][kRoundValueNum] = {};
};
