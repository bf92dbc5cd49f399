/*
 * Keeps the statuses of one actor, named by its index m_Owner, and passes the actor's events
 * through them. AddStatus lets the statuses of both actors refuse or replace the template, applies
 * the group rule and then appends the new status. Removal normally has two steps: RmvStatus kills
 * an entry but leaves it in the list, and the next Active1FPS pass erases it through EraseAt.
 * Searches and events therefore skip killed entries. The event methods walk the list in the order
 * of adding and pass a value from one status to the next. Changes that concern saving set the
 * dirty flag of the owner's player.
 */
#include "actor/zor_npcstatuslist.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "actor/zor_statustemplateset.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kSaveMarkSeconds = 120;

// Without a status manager the status still has to go back to the store, so it is released there
// directly.
void Destroy(SStatus* s) {
    if (SStatusMgr* mgr = SGetStatusMgr()) {
        mgr->DestroyStatus(s);
    } else {
        g_StatusStore.Release(s);
    }
}

}  // namespace

// ---- life

void SNpcStatusList::Init(int owner) {
    m_Owner = owner;
    // The cursor has to hold an iterator of this list before EraseAt or NextIterator compares with
    // it.
    m_Cursor = m_Statuses.end();
    for (uint32_t& c : m_Counters) c = 0;
    m_LastSaveMark = uint32_t(SGetTime());
}

// Drops the entries without killing them first and without touching the dirty flag, unlike
// DirectRmvAll. The counters are set to zero in one go instead of being lowered mask by mask.
void SNpcStatusList::Unit() {
    for (SStatus* s : m_Statuses) Destroy(s);
    m_Statuses.clear();
    m_Cursor = m_Statuses.end();
    for (uint32_t& c : m_Counters) c = 0;
}

// Counts, for each event bit, the entries of the list that carry it: mask 5 raises counters 0 and
// 2. Each call needs its RmvMask with the same mask when the entry leaves.
void SNpcStatusList::AddMask(uint32_t mask) {
    for (int i = 0; i < kStatusCounterNum; ++i) {
        if ((mask >> i & 1u) != 0) ++m_Counters[i];
    }
}

void SNpcStatusList::RmvMask(uint32_t mask) {
    for (int i = 0; i < kStatusCounterNum; ++i) {
        // The test for zero keeps the unsigned counter from wrapping round to its maximum.
        if ((mask >> i & 1u) != 0 && m_Counters[i] != 0) --m_Counters[i];
    }
}

// Takes an entry out for good and returns the one after it, so a loop can go on from there. A
// killed entry stays counted in m_Counters until this runs.
SNpcStatusList::Iterator SNpcStatusList::EraseAt(Iterator it) {
    // A cursor resting on the entry would be left dangling, so it moves on first.
    if (m_Cursor == it) ++m_Cursor;
    // The mask has to be read before Destroy, after which the status may no longer be touched.
    RmvMask((*it)->GetEventMask());
    Destroy(*it);
    return m_Statuses.erase(it);
}

SPlayer* SNpcStatusList::OwnPlayer() const {
    return SStatusOwnPlayer(m_Owner);
}

// Calls f for the live entries until f returns false. f may kill entries, its own included,
// because killing leaves them in the list; it must not erase the entry it is called for, since the
// loop still has to step on from it.
template <class F>
void SNpcStatusList::ForLive(F f) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        if (!(*it)->IsKilled() && !f(**it)) return;
    }
}

template <class F>
void SNpcStatusList::Fan(int ev, F f) {
    // Saves the walk when no status cares about the event. Once one does, f runs for every live
    // status, not just for the listening one.
    if (!Listened(ev)) return;
    ForLive([&](SStatus& s) {
        f(s);
        return true;
    });
}

// ---- adding and removing

bool SNpcStatusList::JoinsGroup(unsigned int templateId, const SStatusAttrQueryer& q, bool persistent,
                                int launcher, unsigned int firstValue, unsigned int secondValue,
                                SStatus** out) {
    const int group = q.GetInt(kStatusGroup);
    // A template that is its own group and does not persist joins without looking at the others:
    // AddStatus ends it right after its OnAdd.
    if (group == int(templateId) && !persistent) return true;
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        SStatus* x = *it;
        // A status of the same template is of the same group without reading its row.
        if (x->IsKilled() || (x->GetTempID() != templateId && x->GetGroup() != group)) continue;
        if (x->GetTempID() == templateId) {
            // Replacing kills the old entries of the template and goes on, so the new status takes
            // the place of all of them.
            if (q.GetInt(kStatusReplace) != 0) {
                RmvStatus(it);
                continue;
            }
            // Shared statuses of one template live side by side, each with its own entry.
            if (q.GetInt(kStatusShare) != 0) continue;
            // The live status absorbs the new one. The false result makes AddStatus return 0,
            // while out names the status that was piled up.
            x->IncPile(launcher, firstValue, secondValue, q);
            if (out != nullptr) *out = x;
            return false;
        }
        // Another template of the same group: the stronger level stays. A new level 3 is refused
        // by a live level 4, while a new level 4 replaces it, because equal levels go to the
        // newcomer.
        if (q.GetInt(kStatusLevel) < x->GetLevel()) return false;
        RmvStatus(it);
    }
    return true;
}

// Returns the id only for a persistent status that is still in the list after its OnAdd. A 0 is
// therefore not always a failure: a pile onto a live status and a status that acts once and ends
// return 0 too. The owner's statuses are asked first, then the launcher's, and the second sees the
// template the first left.
unsigned int SNpcStatusList::AddStatus(int launcher, unsigned int templateId, unsigned int firstValue,
                                       unsigned int secondValue, unsigned int p0, unsigned int p1,
                                       SStatus** out, unsigned int p2, unsigned int u0, int persist) {
    if (out != nullptr) *out = nullptr;
    SNpc* from = SStatusValidNpc(launcher);
    if (from == nullptr) return 0;
    unsigned int t = OnStatusIn(launcher, templateId);
    // Compared as a signed number, so an id with the top bit set counts as refused just like 0.
    if (int(t) <= 0) return 0;
    // Out-events are asked of the acting actor's list, as for damage and criticals dealt.
    t = from->GetStatusList().OnStatusOut(m_Owner, t);
    if (int(t) <= 0) return 0;
    SStatusAttrQueryer q(t);
    SStatusMgr* mgr = SGetStatusMgr();
    if (!q.IsValid() || mgr == nullptr) return 0;
    const auto fill = [&](SStatus* s) {
        s->SetOwner(m_Owner);
        s->SetLauncher(launcher);
        s->SetIntVal(0, int(p0));
        s->SetIntVal(1, int(p1));
        s->SetIntVal(2, int(p2));
        if (persist != kStatusPersistKeep) s->ChgPersist(persist);
        if (u0 != 0) s->SetUIntVal(0, u0);
    };
    // A status of the template's own duration without a precondition shows nothing before the
    // group rule has decided: its block and id are taken as always, but it is made only when it
    // joins the list (a pile onto a live status, as each equipped power gives, makes none).
    const bool deferred = persist == kStatusPersistKeep && q.GetInt(kStatusPrecond) == 0;
    unsigned int reservedId = 0;
    SStatus* s = deferred ? mgr->ReserveStatus(reservedId) : mgr->CreateStatus(t, 0);
    if (s == nullptr) return 0;
    if (!deferred) {
        // Owner, launcher and values are set before the precondition is checked, so that the check
        // sees a complete status.
        fill(s);
        if (q.GetInt(kStatusPrecond) != 0 && s->VarifyPrecond(launcher, firstValue, secondValue) == 0) {
            mgr->DestroyStatus(s);
            return 0;
        }
    }
    // A reserved status is not made yet, so the template's row answers for it; this is right
    // because deferred implies that the caller did not override the persistence.
    const bool persistent = deferred ? q.GetInt(kStatusPersist) != 0 : s->GetPersist() != 0;
    if (!JoinsGroup(t, q, persistent, launcher, firstValue, secondValue, out)) {
        if (deferred)
            mgr->DropReserved(s);
        else
            mgr->DestroyStatus(s);
        return 0;
    }
    if (deferred) {
        if (!mgr->MakeReserved(s, t, reservedId)) return 0;
        fill(s);
    }
    // Read now because OnAdd may end the status, after which s may not be used. For the same
    // reason s is afterwards searched by its address before it is touched again.
    const unsigned int id = s->GetID();
    // The status is in the list and counted before SyncAdd and OnAdd run, so whatever they trigger
    // already finds it there.
    m_Statuses.push_back(s);
    AddMask(s->GetEventMask());
    if (q.GetInt(kStatusSave) != 0) SetDirtyFlag();
    s->SyncAdd();
    s->OnAdd(launcher, firstValue, secondValue, 0);
    if (out != nullptr) *out = s;
    // The handler may have ended the status; the out argument then names nothing.
    Iterator it = m_Statuses.begin();
    while (it != m_Statuses.end() && *it != s) ++it;
    if (it == m_Statuses.end()) {
        if (out != nullptr) *out = nullptr;
        return 0;
    }
    // From here on only statuses that do not persist are left: their whole effect was OnAdd. Out
    // is cleared because the status it named is about to go.
    if (s->GetPersist() != 0) return id;
    if (out != nullptr) *out = nullptr;
    // If OnAdd already killed it, the entry waits for the next Active1FPS like any other killed
    // one.
    if (!s->IsKilled()) {
        RmvStatus(it);
        EraseAt(it);
    }
    return 0;
}

// Only marks the status, so iterators and running walks stay valid. A second call on the same
// entry does nothing, which also keeps the dirty flag from being set twice.
void SNpcStatusList::RmvStatus(Iterator it) {
    SStatus* s = *it;
    if (s->IsKilled()) return;
    s->Kill();
    if (s->IsSave() != 0) SetDirtyFlag();
}

void SNpcStatusList::RmvStatusByID(unsigned int id) {
    Iterator it = FindStatusByID(id);
    if (it != m_Statuses.end()) RmvStatus(it);
}

// With all at 0 only the oldest live status of the template goes, otherwise each of them.
void SNpcStatusList::RmvStatusByTemplateID(unsigned int templateId, unsigned int all) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        if ((*it)->IsKilled() || (*it)->GetTempID() != templateId) continue;
        RmvStatus(it);
        if (all == 0) return;
    }
}

void SNpcStatusList::RmvStatusByCate(int category) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        if (!(*it)->IsKilled() && (*it)->IsCate(category)) RmvStatus(it);
    }
}

// The status itself has the last word: OnReqRmv is asked only when the status is alive and of the
// manual kind, and a 0 from it keeps the status.
bool SNpcStatusList::RmvStatusByClient(unsigned int id) {
    Iterator it = FindStatusByID(id);
    if (it == m_Statuses.end() || !(*it)->IsManual() || (*it)->OnReqRmv() == 0) return false;
    RmvStatus(it);
    return true;
}

// Kills and erases in one step instead of waiting for the tick. It must not run inside a walk of
// this list, whose current entry it would destroy.
void SNpcStatusList::DirectRmvAll() {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end();) {
        RmvStatus(it);
        it = EraseAt(it);
    }
}

void SNpcStatusList::DecPileByTemplateID(unsigned int templateId) {
    ForLive([&](SStatus& s) {
        if (s.GetTempID() == templateId) s.DecPile();
        return true;
    });
}

// ---- finding and counting

SNpcStatusList::Iterator SNpcStatusList::FindStatusByID(unsigned int id) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        if (!(*it)->IsKilled() && (*it)->GetID() == id) return it;
    }
    return m_Statuses.end();
}

SNpcStatusList::Iterator SNpcStatusList::FindStatusByTemplateID(unsigned int templateId) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        if (!(*it)->IsKilled() && (*it)->GetTempID() == templateId) return it;
    }
    return m_Statuses.end();
}

// The pointer belongs to the list and is good only until the entry is erased, so keep the id
// rather than the pointer across ticks.
SStatus* SNpcStatusList::FindStatusInstanceByID(unsigned int id) {
    Iterator it = FindStatusByID(id);
    return it != m_Statuses.end() ? *it : nullptr;
}

SStatus* SNpcStatusList::FindStatusByTpltID(unsigned int templateId) {
    Iterator it = FindStatusByTemplateID(templateId);
    return it != m_Statuses.end() ? *it : nullptr;
}

bool SNpcStatusList::IsHaveStatusByTemplateID(unsigned int templateId) {
    return FindStatusByTemplateID(templateId) != m_Statuses.end();
}

bool SNpcStatusList::IsHaveStatusByCate(int category) {
    bool found = false;
    // The assignment inside the return stops the walk at the first match, with found still true.
    ForLive([&](SStatus& s) { return !(found = s.IsCate(category)); });
    return found;
}

bool SNpcStatusList::IsHaveStatusByGroupID(unsigned int group) {
    bool found = false;
    ForLive([&](SStatus& s) { return !(found = unsigned(s.GetGroup()) == group); });
    return found;
}

// Counts entries, whereas GetStatusPileCount adds up their piles: two live statuses with piles of
// 3 and 2 give 2 here and 5 there.
int SNpcStatusList::CalcStatusNumByTpltID(unsigned int templateId) {
    int n = 0;
    ForLive([&](SStatus& s) {
        n += s.GetTempID() == templateId ? 1 : 0;
        return true;
    });
    return n;
}

int SNpcStatusList::GetStatusPileCount(unsigned int templateId) {
    int n = 0;
    ForLive([&](SStatus& s) {
        n += s.GetTempID() == templateId ? s.GetCurPileCount() : 0;
        return true;
    });
    return n;
}

// A value of -1 matches any parameter, so a stored -1 cannot be searched for on its own. The index
// is checked even then.
bool SNpcStatusList::FilterStatusByTemplateId(unsigned int templateId, int value, int index) {
    if (index < 0 || index >= kStatusParamNum) return false;
    bool found = false;
    ForLive([&](SStatus& s) {
        found = s.GetTempID() == templateId && (value == -1 || s.GetIntVal(index) == value);
        return !found;
    });
    return found;
}

// Here 0 is the value that matches anything.
bool SNpcStatusList::FilterStatusyByTemplateIDUInt(unsigned int templateId, unsigned int value) {
    bool found = false;
    ForLive([&](SStatus& s) {
        found = s.GetTempID() == templateId && (value == 0 || s.GetUIntVal(0) == value);
        return !found;
    });
    return found;
}

void SNpcStatusList::ChgStatusIntValByTmpId(unsigned int templateId, int matchIndex, int matchValue,
                                            int setIndex, int setValue) {
    if (matchIndex < 0 || matchIndex >= kStatusParamNum || setIndex < 0 || setIndex >= kStatusParamNum)
        return;
    ForLive([&](SStatus& s) {
        if (s.GetTempID() == templateId && s.GetIntVal(matchIndex) == matchValue)
            s.SetIntVal(setIndex, setValue);
        return true;
    });
}

// Hands out the entry under the cursor and moves on, null at the end. Killed entries are included,
// so the caller has to check for them; EraseAt keeps the cursor valid between calls.
SStatus* SNpcStatusList::NextIterator() {
    if (m_Cursor == m_Statuses.end()) return nullptr;
    return *m_Cursor++;
}

// ---- events

unsigned int SNpcStatusList::OnStatusIn(int launcher, unsigned int templateId) {
    if (!Listened(kStatusEvStatusIn)) return templateId;
    unsigned int t = templateId;
    // Each status gets the template the one before it left, and the first 0 ends the walk as a
    // refusal.
    ForLive([&](SStatus& s) {
        t = s.OnStatusIn(launcher, t);
        return t != 0;
    });
    return t;
}

unsigned int SNpcStatusList::OnStatusOut(int actor, unsigned int templateId) {
    if (!Listened(kStatusEvStatusOut)) return templateId;
    unsigned int t = templateId;
    // Unlike in OnStatusIn, a 0 does not stop this walk; the later statuses are still called with
    // it.
    ForLive([&](SStatus& s) {
        t = s.OnStatusOut(actor, t);
        return true;
    });
    return t;
}

unsigned int SNpcStatusList::OnSkillIn(int caster, SSkill* skill) {
    if (!Listened(kStatusEvSkillIn)) return 1;
    unsigned int r = 1;
    // One refusal is enough for a result of 0, but the remaining statuses are still told of the
    // skill.
    ForLive([&](SStatus& s) {
        if (s.OnSkillIn(caster, skill) == 0) r = 0;
        return true;
    });
    return r;
}

unsigned int SNpcStatusList::OnSkillOut(int target, unsigned int skillId) {
    if (!Listened(kStatusEvSkillOut)) return skillId;
    ForLive([&](SStatus& s) {
        skillId = s.OnSkillOut(target, skillId);
        return true;
    });
    return skillId;
}

void SNpcStatusList::OnDotIn(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind,
                             unsigned int skillId) {
    if (!Listened(kStatusEvDotIn)) return;
    // Both wrappers are passed by reference, so a status sees the hit as the earlier ones changed
    // it.
    ForLive([&](SStatus& s) {
        s.OnDotIn(other, hit, back, sourceKind, skillId);
        return true;
    });
}

void SNpcStatusList::OnDotOut(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind,
                              unsigned int skillId) {
    if (!Listened(kStatusEvDotOut)) return;
    ForLive([&](SStatus& s) {
        s.OnDotOut(other, hit, back, sourceKind, skillId);
        return true;
    });
}

int SNpcStatusList::OnBloodDmgIn(int other, int damage, int sourceKind, unsigned int skillId) {
    // No damage means no event. A status that brings the damage down to 0 during the walk does not
    // end it, though.
    if (damage == 0) return 0;
    if (!Listened(kStatusEvBloodDmgIn)) return damage;
    ForLive([&](SStatus& s) {
        damage = s.OnBloodDmgIn(other, damage, sourceKind, skillId);
        return true;
    });
    return damage;
}

int SNpcStatusList::OnManaDmgIn(int other, int damage, int sourceKind, unsigned int skillId) {
    if (damage == 0) return 0;
    if (!Listened(kStatusEvManaDmgIn)) return damage;
    ForLive([&](SStatus& s) {
        damage = s.OnManaDmgIn(other, damage, sourceKind, skillId);
        return true;
    });
    return damage;
}

int SNpcStatusList::OnExplodeIn(int other, int value) {
    if (!Listened(kStatusEvExplodeIn)) return value;
    ForLive([&](SStatus& s) {
        value = s.OnExplodeIn(other, value);
        return true;
    });
    return value;
}

int SNpcStatusList::OnExplodeOut(int other, int value) {
    if (!Listened(kStatusEvExplodeOut)) return value;
    ForLive([&](SStatus& s) {
        value = s.OnExplodeOut(other, value);
        return true;
    });
    return value;
}

void SNpcStatusList::OnChgMap() {
    Fan(kStatusEvChgMap, [](SStatus& s) { s.OnChgMap(); });
}
void SNpcStatusList::OnDeathOut(int victim) {
    Fan(kStatusEvDeathOut, [&](SStatus& s) { s.OnDeathOut(victim); });
}
void SNpcStatusList::OnJump() {
    Fan(kStatusEvJump, [](SStatus& s) { s.OnJump(); });
}
void SNpcStatusList::OnMoved() {
    Fan(kStatusEvMoved, [](SStatus& s) { s.OnMoved(); });
}
void SNpcStatusList::OnDodged() {
    Fan(kStatusEvDodged, [](SStatus& s) { s.OnDodged(); });
}
void SNpcStatusList::OnSkillEnd(unsigned int skillId, unsigned int cur) {
    Fan(kStatusEvSkillEnd, [&](SStatus& s) { s.OnSkillEnd(skillId, cur); });
}
void SNpcStatusList::OnSkillCancel(unsigned int skillId, int notByHurt) {
    Fan(kStatusEvSkillCancel, [&](SStatus& s) { s.OnSkillCancel(skillId, notByHurt); });
}
void SNpcStatusList::OnHurtland() {
    Fan(kStatusEvHurtland, [](SStatus& s) { s.OnHurtland(); });
}
void SNpcStatusList::OnSkillDmgTrigger(unsigned int skillId, int frame) {
    Fan(kStatusEvSkillDmgTrigger, [&](SStatus& s) { s.OnSkillDmgTrigger(skillId, frame); });
}
void SNpcStatusList::OnSkillDoneTrigger(unsigned int skillId) {
    Fan(kStatusEvSkillDone, [&](SStatus& s) { s.OnSkillDoneTrigger(skillId); });
}
void SNpcStatusList::OnHurtTrigger(int value) {
    Fan(kStatusEvHurtTrigger, [&](SStatus& s) { s.OnHurtTrigger(value); });
}
void SNpcStatusList::OnChgMapDone() {
    Fan(kStatusEvChgMapDone, [](SStatus& s) { s.OnChgMapDone(); });
}
void SNpcStatusList::OnLvChg() {
    Fan(kStatusEvLvChg, [](SStatus& s) { s.OnLvChg(); });
}
void SNpcStatusList::OnFightChged() {
    Fan(kStatusEvFightChged, [](SStatus& s) { s.OnFightStateChged(); });
}
void SNpcStatusList::OnCommonEvent(int kind, int value, int extra) {
    Fan(kStatusEvCommonEvent, [&](SStatus& s) { s.OnCommonEvent(kind, value, extra); });
}

// Visible is 1. The first status that hides the owner ends the walk, as a later one could not undo
// it.
unsigned int SNpcStatusList::OnPlayerVisibleIn(SPlayer* viewer) {
    if (!Listened(kStatusEvPlayerVisible)) return 1;
    unsigned int r = 1;
    ForLive([&](SStatus& s) {
        r = s.OnPlayerVisibleIn(viewer) != 0 ? 1 : 0;
        return r != 0;
    });
    return r;
}

int SNpcStatusList::OnCommonFilter(int kind, int value, unsigned int parameter) {
    if (value == 0) return 0;
    if (!Listened(kStatusEvFilter)) return value;
    ForLive([&](SStatus& s) {
        value = s.OnCommonFilter(kind, value, parameter);
        return true;
    });
    return value;
}

// Walks without asking Listened, because statuses that end with their owner's death must be killed
// whether or not any listens to the event.
void SNpcStatusList::OnDeathIn(int killer) {
    ForLive([&](SStatus& s) {
        s.OnDeathIn(killer);
        if (s.IsDeadDel() != 0) s.Kill();
        return true;
    });
}

// ---- ticking

void SNpcStatusList::Active1FPS() {
    Active1FPS(uint32_t(SGetTime()));
}

// The pass that really erases killed entries. A status killed during its own Active call, or one
// already passed, stays in the list until the next pass.
void SNpcStatusList::Active1FPS(uint32_t unixNow) {
    for (auto it = m_Statuses.begin(); it != m_Statuses.end();) {
        if ((*it)->IsKilled()) {
            it = EraseAt(it);
            continue;
        }
        (*it)->Active(1000, unixNow);
        ++it;
    }
    // Marks the statuses for saving even when none came or went. The subtraction is unsigned, so a
    // clock set back gives a huge difference and simply marks at once.
    if (unixNow - m_LastSaveMark > kSaveMarkSeconds) {
        SetDirtyFlag();
        m_LastSaveMark = unixNow;
    }
}

void SNpcStatusList::SetDirtyFlag() {
    // Only the list of a player's body has something to mark; for other actors this does nothing.
    if (SPlayer* player = OwnPlayer()) player->GetDBMgr().SetDirtyFlag(kDBStatus, 1);
}

// ---- client messages

void SNpcStatusList::SyncAllMin(int viewer) {
    SPlayer* player = g_Players.Get(viewer);
    const SNpc* body = player != nullptr && player->IsValid() ? player->GetNpc() : nullptr;
    const SNpc* owner = SStatusValidNpc(m_Owner);
    if (body == nullptr || owner == nullptr) return;
    const int32_t camp = owner->GetUnaryAttr(npc_unary_camp);
    // The header takes 5 bytes, one for the message and four for the owner's id, and each status
    // 6, four for its id and two for its template: three statuses make 23 bytes.
    uint8_t buf[5 + 6 * kStatusSnapshotMax];
    SByteWriter p(buf, sizeof buf);
    p.U8(kStatusMsgSnapshot).U32(owner->GetId());
    int n = 0;
    for (auto it = m_Statuses.begin(); it != m_Statuses.end(); ++it) {
        const SStatus& s = **it;
        if (s.IsKilled()) continue;
        // Type 1 is shown to everyone, type 2 only to the player whose body carries it, type 4 to
        // viewers of the same camp, where camp 0 matches nobody.
        const int sync = s.GetSyncType();
        // League visibility needs the league facet of the owner's player, which the world
        // player does not carry: such statuses are not listed.
        const bool listed = sync == 1 ||
                            (sync == 2 && owner->IsPlayerBody() && owner->GetOwnPlayerIdx() == viewer) ||
                            (sync == 4 && camp != 0 && camp == body->GetUnaryAttr(npc_unary_camp));
        if (!listed) continue;
        // Tested after the visibility check, so hidden statuses use up no room, and before
        // writing, so the buffer cannot overflow.
        if (n == kStatusSnapshotMax) break;
        p.U32(s.GetID()).U16(uint16_t(s.GetTempID()));
        ++n;
    }
    if (n > 0) player->SendMsgToClient(buf, p.Pos(), 0);
}
