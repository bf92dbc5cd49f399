// SNpcStatusList: the statuses one actor carries, a member of SNpc. It applies the stacking
// rules of the templates (group and level, piles, replace, share), keeps a counter per
// script event so that events nobody listens to cost one comparison, hands the actor's
// events to its statuses, ticks them once a second, destroys ended ones, sends the snapshot
// message 99 and saves and restores the "StatusList" blob. The list owns its statuses while
// they live; the status module makes and destroys them. Killed statuses stay in the list
// until the next tick, so removals inside script handlers never disturb a walk. Used on the
// thread of the world core whose actor owns the list only.
#pragma once

#include <cstdint>
#include <list>

class SStatus;
class SStatusAttrQueryer;
class SSkill;
class SDamageWrapper;
class SPlayer;
class IProcResult;

constexpr int kStatusCounterNum = 32;
constexpr int kStatusSnapshotMax = 50;
constexpr int kStatusSaveHeader = 6;
constexpr int kStatusSaveRecord = 44;
constexpr int kStatusSaveBuffer = 10240;
constexpr int kStatusPersistKeep = -2;  // AddStatus: keep the template's duration

class SNpcStatusList {
public:
    using Iterator = std::list<SStatus*>::iterator;

    // ---- life
    void Init(int owner);
    // Destroys every status silently (no event, no message).
    void Unit();

    // ---- adding and removing
    // The id of the new status, 0 when nothing new was added; out (may be null) names the new
    // status or the one that took a pile, and is null when the status was refused or has
    // already ended.
    unsigned int AddStatus(int launcher, unsigned int templateId, unsigned int firstValue,
                           unsigned int secondValue, unsigned int p0, unsigned int p1, SStatus** out,
                           unsigned int p2, unsigned int u0, int persist);
    void RmvStatus(Iterator it);
    void RmvStatusByID(unsigned int id);
    void RmvStatusByTemplateID(unsigned int templateId, unsigned int all);
    void RmvStatusByCate(int category);
    // A removal asked by the owner's client: only a manual status whose "OnReqRmv" allows
    // it; true when it was removed.
    bool RmvStatusByClient(unsigned int id);
    // Removes and destroys every status at once.
    void DirectRmvAll();
    void DecPileByTemplateID(unsigned int templateId);

    // ---- finding and counting (live statuses)
    Iterator FindStatusByID(unsigned int id);
    Iterator FindStatusByTemplateID(unsigned int templateId);
    Iterator End() { return m_Statuses.end(); }
    SStatus* FindStatusInstanceByID(unsigned int id);
    SStatus* FindStatusByTpltID(unsigned int templateId);
    bool IsHaveStatusByTemplateID(unsigned int templateId);
    bool IsHaveStatusByCate(int category);
    bool IsHaveStatusByGroupID(unsigned int group);
    int CalcStatusNumByTpltID(unsigned int templateId);
    int GetStatusPileCount(unsigned int templateId);
    bool FilterStatusByTemplateId(unsigned int templateId, int value, int index);
    bool FilterStatusyByTemplateIDUInt(unsigned int templateId, unsigned int value);
    void ChgStatusIntValByTmpId(unsigned int templateId, int matchIndex, int matchValue, int setIndex,
                                int setValue);
    void BeginInterator() { m_Cursor = m_Statuses.begin(); }
    // The status under the cursor (killed ones included), then the cursor moves; null at the end.
    SStatus* NextIterator();
    // Every status in the list, killed ones included.
    int GetSize() const { return int(m_Statuses.size()); }
    uint32_t GetCounter(int ev) const { return ev >= 0 && ev < kStatusCounterNum ? m_Counters[ev] : 0; }

    // ---- events handed to the statuses
    unsigned int OnStatusIn(int launcher, unsigned int templateId);
    unsigned int OnStatusOut(int actor, unsigned int templateId);
    unsigned int OnSkillIn(int caster, SSkill* skill);
    unsigned int OnSkillOut(int target, unsigned int skillId);
    void OnDotIn(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind, unsigned int skillId);
    void OnDotOut(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind, unsigned int skillId);
    int OnBloodDmgIn(int other, int damage, int sourceKind, unsigned int skillId);
    int OnManaDmgIn(int other, int damage, int sourceKind, unsigned int skillId);
    int OnExplodeIn(int other, int value);
    int OnExplodeOut(int other, int value);
    void OnChgMap();
    void OnDeathOut(int victim);
    // Every live status hears it (not gated by the counter); "status_dead" ones are killed.
    void OnDeathIn(int killer);
    void OnJump();
    void OnMoved();
    void OnDodged();
    void OnSkillEnd(unsigned int skillId, unsigned int cur);
    void OnSkillCancel(unsigned int skillId, int notByHurt);
    void OnHurtland();
    void OnSkillDmgTrigger(unsigned int skillId, int frame);
    void OnSkillDoneTrigger(unsigned int skillId);
    unsigned int OnPlayerVisibleIn(SPlayer* viewer);
    void OnHurtTrigger(int value);
    void OnChgMapDone();
    void OnLvChg();
    void OnFightChged();
    void OnCommonEvent(int kind, int value, int extra);
    int OnCommonFilter(int kind, int value, unsigned int parameter);

    // ---- ticking and saving
    // Destroys the killed statuses, advances the others by a second, and marks the saved
    // statuses dirty at least every 121 seconds.
    void Active1FPS();
    void Active1FPS(uint32_t unixNow);
    // Marks a player body's saved statuses (part 5) dirty in its player's persistence facet.
    void SetDirtyFlag();

    // ---- client messages
    // Message 99 for the player of pool index viewer about the owner (at most 50 records).
    void SyncAllMin(int viewer);

    // ---- saved statuses (the "StatusList" blob)
    // length: in the capacity, out the length written (6 + 44 n). Always true.
    bool SaveToBuff(unsigned char* data, int& length);
    // Restores what lies wholly within the blob; always true.
    bool LoadFromBuff(const unsigned char* data, int length);
    bool LoadFromBuff(const unsigned char* data, int length, uint32_t unixNow);
    // Queue SetRoleData / GetRoleData for a player body; false otherwise or when not queued.
    bool Save(unsigned char* context, unsigned int contextLen);
    bool Load(unsigned char* context, unsigned int contextLen);
    // The answer of Load: false for a failed procedure, else the blob is restored.
    bool OnLoadRet(IProcResult* result);

private:
    // The group and level rule for a new status of templateId (persistent: its duration is not
    // 0): ends the statuses it replaces and answers true when the new one joins the list; false
    // when it piled onto a live status of its template (named in out) or lost to a higher level.
    bool JoinsGroup(unsigned int templateId, const SStatusAttrQueryer& q, bool persistent, int launcher,
                    unsigned int firstValue, unsigned int secondValue, SStatus** out);
    void AddMask(uint32_t mask);
    void RmvMask(uint32_t mask);
    // Drops an entry (the cursor moves past it) and destroys its status.
    Iterator EraseAt(Iterator it);
    // The owner's player for a body with a player, else null.
    SPlayer* OwnPlayer() const;
    bool Listened(int ev) const { return m_Counters[ev] != 0; }
    // f(status) on every live status in list order until it answers false.
    template <class F>
    void ForLive(F f);
    // f(status) on every live status when event ev has a listener.
    template <class F>
    void Fan(int ev, F f);

    int32_t m_Owner = -1;
    std::list<SStatus*> m_Statuses;
    Iterator m_Cursor = m_Statuses.end();
    uint32_t m_Counters[kStatusCounterNum] = {};
    uint32_t m_LastSaveMark = 0;
};
