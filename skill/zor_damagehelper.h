// SDamageHelper: the results of one skill action before they are applied and shown: up to 10
// closed groups (one per hit) of up to 64 SDamageRecord each, filled by target selection and
// damage, applied by the skill one group at a time, and shown to the clients as 'H' messages:
// the hit summary to the attacker's player, the detail to each victim's player, the hurt
// reaction around the victim and the honor marks. A plain value object that owns no other
// object and allocates nothing; used on the thread of the world core that owns the actors.
#pragma once

#include <cstdint>

#include "actor/zor_npcvalidater.h"

class SNpc;
class SSkill;

// One damage result of one hit on one actor, cleared to zero and then filled victim first.
struct SDamageRecord {
    SNpcValidater victim;
    uint16_t hitDir = 0;
    int32_t lifeDamage = 0;  // life the victim loses (negative: gains)
    int32_t manaDamage = 0;
    uint8_t miss = 0;
    uint8_t hitMarks = 0;  // 1 critical, 2 break, 4 keep
    uint8_t extraMark = 0;
    uint8_t ministunType = 0;
    uint8_t hurtType = 0;  // SDamageHurtType
    int32_t hurtParam[9] = {};
    uint32_t statusBits = 0;
    int32_t attackerLifeDamage = 0;
    int32_t attackerManaDamage = 0;
    uint8_t noStun = 0;
};

enum SDamageHurtType : uint8_t {
    damage_hurt_none = 0,
    damage_hurt_normal = 1,
    damage_hurt_away = 2,
    damage_hurt_back = 3,
    damage_hurt_pause = 4,
    damage_hurt_nostun = 5
};

// Source kinds of the 'H' messages.
constexpr uint8_t kDamageSourceSkill = 0;
constexpr uint8_t kDamageSourceMissle = 2;

class SDamageHelper {
public:
    static constexpr int kGroupNum = 10;
    static constexpr int kRecordNum = 64;
    // The 'H' messages are built in this much room.
    static constexpr int kMsgRoom = 2048;

    struct SDamageRecGroup {
        int32_t hitIdx = -1;
        SDamageRecord records[kRecordNum];
        int32_t count = 0;
        uint32_t apply = 1;
        uint32_t honor = 0;

        void Clear() {
            hitIdx = -1;
            count = 0;
            apply = 1;
            honor = 0;
        }
        void Push(const SDamageRecord& r) {
            if (count < kRecordNum) records[count++] = r;
        }
    };

    SDamageHelper() { Clear(); }
    void Clear();

    // ---- filling: BeginDamageGroup, PushDamageRecord..., EndDamageGroup
    // False, changing nothing, while 10 closed groups wait.
    bool BeginDamageGroup(int hitIdx);
    void PushDamageRecord(const SDamageRecord& r);
    void EnableGroupApply(uint32_t flag);
    void MarkCurGroupHonor(int bits);
    int GetCurGroupHonor() const;
    int GetCurGroupRecordNum() const { return IsFilling() ? m_Groups[m_CurGroup].count : 0; }
    // The honor marks of the group at the apply index: the kill honors of a hit land there, so
    // the honor message sent after applying carries them.
    int GetApplyGroupHonor() const;
    void MarkApplyGroupHonor(int bits);
    void EndDamageGroup() {
        ++m_CurGroup;
        ++m_HitCounter;
    }

    // ---- reading closed groups (0 or null out of range)
    int GetGroupRecordNum(int g) const { return IsClosed(g) ? m_Groups[g].count : 0; }
    const SDamageRecord* GetRecord(int g, int i) const;
    int GetGroupHitIdx(int g) const { return IsClosed(g) ? m_Groups[g].hitIdx : 0; }
    int GetLastGroupHonor() const;
    void ClearLastGroupHonor();
    bool IsCurGroupNeedApply() const;
    int GetCurGroup() const { return m_CurGroup; }
    int GetHitCounter() const { return m_HitCounter; }
    int GetApplyIdx() const { return m_ApplyIdx; }

    // ---- applying: once per closed group; the last clears them (the hit counter stays)
    void Apply();

    // ---- client messages
    // One damage entry into buf (the caller guarantees 18 bytes); its length, 0 when room < 6.
    static int PackDmg(uint8_t* buf, int room, uint32_t victimId, int life, int mana, int miss, int hitMarks,
                       int attackerLife, int attackerMana, int extraMark);
    // The last closed group to the clients: summary, details, hurt reactions; then its honor
    // marks are consumed. Nothing without a skill.
    void SyncCurHit(int attackerIndex, const SSkill* skill, int missleIndex);
    static void SyncDetail(int playerIndex, int attackerIndex, int victimIndex, int sourceKind,
                           uint32_t sourceId, int life, int mana, int miss, int hitMarks, int attackerLife,
                           int attackerMana, int hitSeq, int split, int extraMark);
    static void SyncHurt(uint32_t sourceKind, uint32_t sourceId, int attackerIndex, int victimIndex,
                         int hitSeq, int ministunType, int hurtType, int p1, int p2, int p3, int hitDir,
                         int p4, int p5, int p6, int p7, int p8, int p9, int split);
    void SyncHonor(int actorIndex, uint32_t sourceKind, uint32_t sourceId) const;
    static void SyncSingle(int attackerIndex, int victimIndex, int sourceKind, uint32_t sourceId, int life,
                           int mana, int miss, int hitMarks, int attackerLife, int attackerMana, int spare);

    // The bytes of the hurt reaction ('H' 2) into buf (kMsgRoom); its length, 0 for hurt types
    // 0 and above 5.
    static int PackHurt(uint8_t* buf, uint32_t sourceKind, uint32_t sourceId, uint32_t attackerId,
                        uint32_t victimId, int hitSeq, int ministunType, int hurtType, const int32_t* p,
                        int hitDir, int split);

private:
    bool IsClosed(int g) const { return g >= 0 && g < m_CurGroup; }
    bool IsFilling() const { return m_CurGroup >= 0 && m_CurGroup < kGroupNum; }
    // The split count of a group of the skill's act, else the skill's own.
    static int SplitCount(const SNpc& attacker, const SSkill& skill, int hitIdx);

    SDamageRecGroup m_Groups[kGroupNum];
    int32_t m_CurGroup = 0;
    int32_t m_HitCounter = 0;
    int32_t m_ApplyIdx = 0;
};
