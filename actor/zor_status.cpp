/*
 * Runs one status effect on an actor: its setup from a template row, its countdown and piles, its
 * script events and the messages that show it to clients. Init copies the duration, event mask and
 * trigger parameter out of the row; most other template values are read from the table again when
 * asked. Active drives time, raising OnTime and ending in Kill when the duration runs out. The
 * On... methods go through Raise, which calls the StatusEnv script of the same event and falls
 * back to a default result. Changes of duration or pile are sent to the owning player, while
 * adding and removing may also be broadcast.
 */
#include "actor/zor_status.h"

#include <ctime>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_statustemplateset.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_servercore.h"

namespace {

// The script argument kinds of the events: numbers as they are, actors by pool index.
struct SNpcArg {
    // A type of its own, so that overload resolution turns a pool index into an actor object
    // instead of pushing it as a plain number.
    int index;
};

bool PushArg(IScriptEnv* env, int v) {
    return env->PushVal(v);
}
bool PushArg(IScriptEnv* env, unsigned int v) {
    return env->PushVal(uint32_t(v));
}
// A typed object, or nil when it is null or its type is not bound in the state.
bool PushArg(IScriptEnv* env, const SSCRIPTOBJARG& obj) {
    lua_State* L = env->GetState();
    if (L == nullptr) return false;
    // The lookup leaves one value on the Lua stack, the metatable or nil. It has to be popped
    // before the argument is pushed, or the script would see its arguments shifted.
    luaL_getmetatable(L, obj.type);
    const bool bound = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return bound ? env->PushVal(obj) : env->PushVal();
}
bool PushArg(IScriptEnv* env, SNpcArg npc) {
    // The index is resolved at the time of the call, so -1 or a stale actor reaches the script as
    // nil.
    return PushArg(env, SSCRIPTOBJARG{SStatusValidNpc(npc.index), "SNpc"});
}

bool ReadResult(IScriptEnv* env, int idx, unsigned int& out) {
    // Reads into a local, so a failed conversion leaves out at the default the caller put there.
    uint32_t v = 0;
    if (!env->ToVal(idx, v)) return false;
    out = v;
    return true;
}
bool ReadResult(IScriptEnv* env, int idx, int& out) {
    return env->ToVal(idx, out);
}

// Both hours as local date-times: the same hour of the same day.
bool SameLocalHour(uint32_t a, uint32_t b) {
    // Compares calendar fields, not a distance in seconds: 10:59 and 11:01 differ, and so do 10:30
    // today and 10:30 yesterday.
    _ZOR_DATETIME x{}, y{};
    SToDataTime(time_t(a), x);
    SToDataTime(time_t(b), y);
    return x.year == y.year && x.month == y.month && x.day == y.day && x.hour == y.hour;
}

}  // namespace

// ---- creation and end

bool SStatus::Init(unsigned int id, unsigned int templateId) {
    // Rejects template id 0 and ids above 2147483647, which turn negative here, before a field is
    // touched. After a successful Init the status still has no owner and no launcher; both must be
    // set separately.
    if (int(templateId) < 1) return false;
    m_Id = id;
    m_TemplateId = templateId;
    m_Persist = m_Pile = 0;
    m_Killed = m_IntervalTime = m_LastHourTrigger = m_EventMask = m_EventGuard = 0;
    for (int32_t& p : m_Params) p = 0;
    m_Owner = -1;
    m_Launcher.Clear();
    m_StartTime = SGetMilliSecondes();
    m_SuspendTime = 0;
    return LoadFromeTemplate();
}

bool SStatus::LoadFromeTemplate() {
    // Without a row the event mask and pile stay at the 0 that Init gave them, so Raise calls no
    // script for this status.
    SStatusAttrQueryer t(m_TemplateId);
    if (!t.IsValid()) return false;
    // Milliseconds left, counted down by Active; a negative value means the status does not expire
    // by time.
    m_Persist = t.GetInt(kStatusPersist);
    m_EventMask = uint32_t(t.GetInt(kStatusEventMask));
    m_Pile = 1;
    m_TriggerParam = t.GetInt(kStatusTimeTriggerParam);
    return true;
}

void SStatus::Unit() {
    // Clears just the identity and the owner. The remaining fields keep their old values until the
    // next Init resets them.
    m_Id = 0;
    m_TemplateId = 0;
    m_Owner = -1;
}

// ---- template readers

const char* SStatus::GetName() const {
    return SStatusAttrQueryer(m_TemplateId).GetStr(kStatusName);
}
int SStatus::GetTotalPersist() const {
    // The configured duration, as opposed to m_Persist, which holds what is left of it.
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusPersist);
}
int SStatus::HasPrecond() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusPrecond);
}
int SStatus::GetGroup() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusGroup);
}
int SStatus::GetLevel() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusLevel);
}
bool SStatus::IsCate(int category) const {
    SStatusAttrQueryer t(m_TemplateId);
    if (!t.IsValid()) return false;
    // One matching category column is enough, so a status can belong to several categories at
    // once.
    for (int i = 0; i < kStatusCategoryNum; ++i) {
        if (t.GetInt(kStatusCategory + i) == category) return true;
    }
    return false;
}
int SStatus::GetStatusManualType() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusManual);
}
int SStatus::IsOffline() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusOffline);
}
int SStatus::IsDeadDel() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusDead);
}
int SStatus::GetSyncType() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusSync);
}
int SStatus::IsSave() const {
    return SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusSave);
}
int SStatus::GetParam(int i) const {
    // Reads the template's fixed parameters; the per-status m_Params are separate storage.
    return i >= 0 && i < kStatusExtraParamNum
               ? SStatusAttrQueryer(m_TemplateId).GetIntOr0(kStatusExtraParam + i)
               : 0;
}

// ---- actors

void SStatus::SetLauncher(int actorIndex) {
    // An invalid index keeps the previous launcher. The id is stored with the index so that a new
    // actor in the same pool slot is not taken for the launcher.
    if (SNpc* npc = SStatusValidNpc(actorIndex)) m_Launcher = SNpcValidater(npc->GetId(), actorIndex);
}

SNpc* SStatus::GetLauncher() const {
    // Null as well when the owner is gone or the launcher is on another map, so callers must
    // expect the launcher to vanish and come back during the status.
    return m_Launcher.IsValidToNpc(m_Owner) ? m_Launcher.Get() : nullptr;
}

SNpc* SStatus::GetTarget() const {
    return SStatusValidNpc(m_Owner);
}

SNpc* SStatusValidNpc(int index) {
    // A slot can hold an actor that is not valid or is waiting for destruction; both count as no
    // actor here.
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() && !npc->IsDestroyPending() ? npc : nullptr;
}

SPlayer* SStatusOwnPlayer(int index) {
    const SNpc* owner = SStatusValidNpc(index);
    return owner != nullptr && owner->IsPlayerBody() ? owner->GetPlayer() : nullptr;
}

// ---- time

unsigned int SStatus::GetLife() const {
    // Reads a frozen clock while suspended. Resuming does not shift m_StartTime, so with start
    // 1000, suspend at 4000 and resume at 9000 the life is 3000 during the pause and 8000 right
    // after it, although m_Persist did not run down meanwhile.
    return (m_SuspendTime != 0 ? m_SuspendTime : SGetMilliSecondes()) - m_StartTime;
}

void SStatus::SuspendResume() {
    // One call suspends and the next resumes, so calls must come in pairs.
    if (m_SuspendTime != 0) {
        m_SuspendTime = 0;
        return;
    }
    m_SuspendTime = SGetMilliSecondes();
    if (m_SuspendTime == 0) m_SuspendTime = 1;  // 0 means running
}

void SStatus::Active(int elapsedMs) {
    Active(elapsedMs, uint32_t(SGetTime()));
}

void SStatus::Active(int elapsedMs, uint32_t unixNow) {
    // A suspended status neither collects interval time nor loses duration.
    if (IsSuspended()) return;
    if (Listens(kStatusEvTime)) {
        SStatusAttrQueryer t(m_TemplateId);
        if (!t.IsValid()) return;
        const int kind = t.GetInt(kStatusTimeTriggerTime);
        if (kind == 0) {
            m_IntervalTime += uint32_t(elapsedMs);
            // A parameter of 0 or less never triggers, which also keeps the division below from
            // dividing by zero.
            if (m_TriggerParam > 0) {
                const uint32_t p = uint32_t(m_TriggerParam);
                // Catches up on missed intervals: with a period of 1000, 900 already collected and
                // 1200 elapsed, the sum 2100 raises OnTime twice and leaves 100. The count and the
                // period are fixed before the first script call.
                for (uint32_t n = m_IntervalTime / p; n > 0; --n) OnTime();
                m_IntervalTime %= p;
            }
        } else if (kind == 1) {
            // Once in the matching hour: a trigger earlier in the same hour blocks the rest of it.
            _ZOR_DATETIME now{};
            SToDataTime(time_t(unixNow), now);
            // 0 stands for no trigger yet. With parameter 12 the first Active from 12:00 to 12:59
            // fires, and the next chance is 12:00 on the following day.
            const bool fired = m_LastHourTrigger != 0 && SameLocalHour(unixNow, m_LastHourTrigger);
            if (!fired && now.hour == m_TriggerParam) {
                // Stamped before the call, so the hour counts as used whatever the script does.
                m_LastHourTrigger = unixNow;
                OnTime();
            }
        }
    }
    // Checked after the time event because the script may have killed the status. A trigger due in
    // the same call as the expiry is therefore still raised first.
    if (IsKilled() || m_Persist < 0) return;
    if (m_Persist != 0) m_Persist -= elapsedMs;
    // A duration already at 0 also ends here, for instance after ModPersist took away all that was
    // left.
    if (m_Persist <= 0) {
        m_Persist = 0;
        Kill();
    }
}

// ---- duration and piles

void SStatus::SetPersistSynced(int v) {
    // An unchanged value sends no message.
    if (v == m_Persist) return;
    m_Persist = v;
    SyncInfoRefresh(kStatusSyncPersist);
}

void SStatus::ModPersist(int delta) {
    if (IsKilled()) return;
    // Added as unsigned because signed overflow is undefined. A negative sum is cut to 0, and the
    // status then ends in its next running Active, not here.
    const int v = int(unsigned(m_Persist) + unsigned(delta));
    SetPersistSynced(v < 0 ? 0 : v);
}

void SStatus::ChgPersist(int v) {
    // Sets the value without the killed check or the clamp of ModPersist, and sends it even when
    // unchanged. A negative value stops the countdown.
    m_Persist = v;
    SyncInfoRefresh(kStatusSyncPersist);
}

void SStatus::ModPersistLimit(int delta) {
    if (IsKilled()) return;
    SStatusAttrQueryer t(m_TemplateId);
    const int limit = t.GetInt(kStatusPersist);
    // A template without a time limit has no upper bound to clamp to, so its statuses are left
    // alone.
    if (!t.IsValid() || limit < 0) return;
    int v = int(unsigned(m_Persist) + unsigned(delta));
    if (v < 0) v = 0;
    // With a limit of 10000 and 8000 left, adding 5000 gives 10000.
    if (v > limit) v = limit;
    SetPersistSynced(v);
}

void SStatus::IncPile(int launcherIndex, unsigned int firstValue, unsigned int secondValue) {
    IncPile(launcherIndex, firstValue, secondValue, SStatusAttrQueryer(m_TemplateId));
}

void SStatus::IncPile(int launcherIndex, unsigned int firstValue, unsigned int secondValue,
                      const SStatusAttrQueryer& row) {
    if (IsKilled() || !row.IsValid()) return;
    const int limit = row.GetInt(kStatusPileCount);
    // With a limit of 3, a pile of 2 grows to 3 and the next call does nothing; a limit of 1 never
    // piles up.
    if (limit < 1 || limit <= m_Pile) return;
    // The script sees a removal at the old pile and an addition at the new one, so it can take
    // back the old strength before applying the new. Flag 1 marks a pile change; Kill passes 0 for
    // the real end.
    OnRmv(1);
    ++m_Pile;
    OnAdd(launcherIndex, firstValue, secondValue, 1);
    SyncInfoRefresh(kStatusSyncPile);
}

void SStatus::DecPile() {
    // Taking the last pile ends the status instead of leaving it at 0.
    if (m_Pile < 2) {
        Kill();
        return;
    }
    OnRmv(1);
    --m_Pile;
    // A decrease has no launcher or values of its own, so the script gets nil and zeros and must
    // work from the status itself.
    OnAdd(-1, 0, 0, 1);
    SyncInfoRefresh(kStatusSyncPile);
}

void SStatus::Kill() {
    if (IsKilled()) return;
    SyncRmv();
    // Set before OnRmv, so a script that kills the status again from that event returns at once
    // and the removal is neither sent nor raised twice.
    m_Killed = 1;
    OnRmv(0);
}

// ---- script events

template <class R, class... A>
R SStatus::Raise(SStatusEvent ev, const char* name, R def, bool resetOnCall, A... args) {
    const uint32_t bit = 1u << ev;
    // The template's mask saves a script call for events it does not list. The guard stops an
    // event from re-entering itself on the same status, while a different event may still nest
    // inside it.
    if ((m_EventMask & bit) == 0 || (m_EventGuard & bit) != 0) return def;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return def;
    m_EventGuard |= bit;
    R result = def;
    {
        SScriptCallHelper call(env, SSDataPath("StatusEnv", name), 1);
        // The script receives the template id, the status and then the event's arguments in order.
        // The first failed push stops the rest, and the call is skipped with the default kept.
        const bool pushed = call.IsValid() && PushArg(env, m_TemplateId) &&
                            PushArg(env, SSCRIPTOBJARG{this, "SStatus"}) && (PushArg(env, args) && ...);
        if (pushed && call.DoCall()) {
            // With resetOnCall, a script that ran but returned nothing yields 0; otherwise the
            // default stands.
            if (resetOnCall) result = R(0);
            if (call.GetResultNum() > 0) ReadResult(env, call.ResultIdx2StackIdx(0), result);
        }
    }
    // Cleared after the block above, so the call helper is already destroyed when the event can be
    // raised again.
    m_EventGuard &= ~bit;
    return result;
}

namespace {
// Events without a result go through Raise with a dummy int.
constexpr int kNoResult = 0;
}  // namespace

void SStatus::OnAdd(int launcher, unsigned int firstValue, unsigned int secondValue, unsigned int pileFlag) {
    Raise(kStatusEvAdd, "OnAdd", kNoResult, false, SNpcArg{launcher}, firstValue, secondValue, pileFlag);
}
void SStatus::OnRmv(unsigned int reason) {
    Raise(kStatusEvRmv, "OnRmv", kNoResult, false, reason);
}
void SStatus::OnTime() {
    Raise(kStatusEvTime, "OnTime", kNoResult, false);
}
unsigned int SStatus::OnStatusIn(int launcher, unsigned int templateId) {
    // The default is the incoming template id, so without a handler or a readable result it comes
    // back unchanged.
    return Raise(kStatusEvStatusIn, "OnStatusIn", templateId, false, SNpcArg{launcher}, templateId);
}
unsigned int SStatus::OnStatusOut(int actor, unsigned int templateId) {
    return Raise(kStatusEvStatusOut, "OnStatusOut", templateId, false, SNpcArg{actor}, templateId);
}
unsigned int SStatus::OnSkillIn(int caster, SSkill* skill) {
    return Raise(kStatusEvSkillIn, "OnSkillIn", 1u, false, SNpcArg{caster}, SSCRIPTOBJARG{skill, "SSkill"});
}
unsigned int SStatus::OnSkillOut(int target, unsigned int skillId) {
    // The one event that resets on call: a handler that returns nothing gives 0, and the skill id
    // is kept just when no call succeeded.
    return Raise(kStatusEvSkillOut, "OnSkillOut", skillId, true, SNpcArg{target}, skillId);
}
void SStatus::OnDotIn(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind,
                      unsigned int skillId) {
    // Both wrappers are passed by address, so the script works on the caller's objects and no
    // result is read back.
    Raise(kStatusEvDotIn, "OnDotIn", kNoResult, false, SNpcArg{other}, SSCRIPTOBJARG{&hit, "SDamageWrapper"},
          SSCRIPTOBJARG{&back, "SDamageWrapper"}, sourceKind, skillId);
}
void SStatus::OnDotOut(int other, SDamageWrapper& hit, SDamageWrapper& back, int sourceKind,
                       unsigned int skillId) {
    Raise(kStatusEvDotOut, "OnDotOut", kNoResult, false, SNpcArg{other},
          SSCRIPTOBJARG{&hit, "SDamageWrapper"}, SSCRIPTOBJARG{&back, "SDamageWrapper"}, sourceKind, skillId);
}
int SStatus::OnBloodDmgIn(int other, int damage, int sourceKind, unsigned int skillId) {
    // The script can replace the damage by returning a number; otherwise it passes through as it
    // came. The mana, explosion and filter events follow the same pattern.
    return Raise(kStatusEvBloodDmgIn, "OnBloodDmgIn", damage, false, SNpcArg{other}, damage, sourceKind,
                 skillId);
}
int SStatus::OnManaDmgIn(int other, int damage, int sourceKind, unsigned int skillId) {
    return Raise(kStatusEvManaDmgIn, "OnManaDmgIn", damage, false, SNpcArg{other}, damage, sourceKind,
                 skillId);
}
int SStatus::OnExplodeIn(int other, int value) {
    return Raise(kStatusEvExplodeIn, "OnExplodeIn", value, false, SNpcArg{other}, value);
}
int SStatus::OnExplodeOut(int other, int value) {
    return Raise(kStatusEvExplodeOut, "OnExplodeOut", value, false, SNpcArg{other}, value);
}
void SStatus::OnChgMap() {
    Raise(kStatusEvChgMap, "OnChgMap", kNoResult, false);
}
void SStatus::OnDeathOut(int victim) {
    Raise(kStatusEvDeathOut, "OnDeathOut", kNoResult, false, SNpcArg{victim});
}
void SStatus::OnDeathIn(int killer) {
    Raise(kStatusEvDeathIn, "OnDeathIn", kNoResult, false, SNpcArg{killer});
}
void SStatus::OnJump() {
    Raise(kStatusEvJump, "OnJump", kNoResult, false);
}
void SStatus::OnMoved() {
    Raise(kStatusEvMoved, "OnMoved", kNoResult, false);
}
void SStatus::OnDodged() {
    Raise(kStatusEvDodged, "OnDodged", kNoResult, false);
}
void SStatus::OnSkillEnd(unsigned int skillId, unsigned int cur) {
    Raise(kStatusEvSkillEnd, "OnSkillEnd", kNoResult, false, skillId, cur);
}
void SStatus::OnSkillCancel(unsigned int skillId, int notByHurt) {
    Raise(kStatusEvSkillCancel, "OnSkillCancel", kNoResult, false, skillId, notByHurt);
}
void SStatus::OnHurtland() {
    Raise(kStatusEvHurtland, "OnHurtland", kNoResult, false);
}
int SStatus::OnReqRmv() {
    // Defaults to 1, so a status without this handler answers a removal request with 1.
    return Raise(kStatusEvReqRmv, "OnReqRmv", 1, false);
}
void SStatus::OnSkillDmgTrigger(unsigned int skillId, int frame) {
    Raise(kStatusEvSkillDmgTrigger, "OnSkillDmgTrigger", kNoResult, false, skillId, frame);
}
void SStatus::OnSkillDoneTrigger(unsigned int skillId) {
    Raise(kStatusEvSkillDone, "OnSkillDone", kNoResult, false, skillId);
}
unsigned int SStatus::OnPlayerVisibleIn(SPlayer* viewer) {
    return Raise(kStatusEvPlayerVisible, "OnPlayerVisible", 1u, false, SSCRIPTOBJARG{viewer, "SPlayer"});
}
void SStatus::OnHurtTrigger(int value) {
    Raise(kStatusEvHurtTrigger, "OnHurtTrigger", kNoResult, false, value);
}
void SStatus::OnChgMapDone() {
    Raise(kStatusEvChgMapDone, "OnChgMapDone", kNoResult, false);
}
void SStatus::OnLvChg() {
    Raise(kStatusEvLvChg, "OnLvChg", kNoResult, false);
}
void SStatus::OnFightStateChged() {
    Raise(kStatusEvFightChged, "OnFightChged", kNoResult, false);
}
void SStatus::OnCommonEvent(int kind, int value, int extra) {
    Raise(kStatusEvCommonEvent, "OnCommonEvent", kNoResult, false, kind, value, extra);
}
int SStatus::OnCommonFilter(int kind, int value, unsigned int parameter) {
    return Raise(kStatusEvFilter, "OnFilter", value, false, kind, value, parameter);
}

unsigned int SStatus::VarifyPrecond(int launcher, unsigned int firstValue, unsigned int secondValue) {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return 0;
    unsigned int result = 0;
    // Calls the script directly, past the event mask and the guard of Raise. A missing
    // environment, a failed push or call, or no result all give 0, the opposite of events that
    // default to 1.
    SScriptCallHelper call(env, SSDataPath("StatusEnv", "PreCond"), 1);
    if (call.IsValid() && PushArg(env, m_TemplateId) && PushArg(env, SSCRIPTOBJARG{this, "SStatus"}) &&
        PushArg(env, SNpcArg{launcher}) && PushArg(env, firstValue) && PushArg(env, secondValue) &&
        call.DoCall() && call.GetResultNum() > 0) {
        ReadResult(env, call.ResultIdx2StackIdx(0), result);
    }
    return result;
}

// ---- client messages

uint32_t SStatus::PackAddAround(std::span<uint8_t> buf) const {
    const SNpc* owner = SStatusValidNpc(m_Owner);
    SByteWriter w(buf);
    // This form for onlookers carries neither remaining time nor pile, and an owner that is gone
    // is written as id 0.
    w.U8(kStatusMsgAddAround)
        .U32(owner != nullptr ? owner->GetId() : 0)
        .U32(m_Id)
        .U16(uint16_t(m_TemplateId));
    return w.Pos();
}

uint32_t SStatus::PackAddOwn(std::span<uint8_t> buf) const {
    SByteWriter w(buf);
    w.U8(kStatusMsgAddOwn).U32(m_Id).U16(uint16_t(m_TemplateId)).I32(m_Persist).U8(uint8_t(m_Pile));
    return w.Pos();
}

uint32_t SStatus::PackRmv(std::span<uint8_t> buf) const {
    const SNpc* owner = SStatusValidNpc(m_Owner);
    SByteWriter w(buf);
    w.U8(kStatusMsgRmv).U32(owner != nullptr ? owner->GetId() : 0).U32(m_Id);
    return w.Pos();
}

uint32_t SStatus::PackInfo(std::span<uint8_t> buf, SStatusSyncOp op) const {
    SByteWriter w(buf);
    // The operation byte tells the client how to read the value after it: remaining time for
    // kStatusSyncPersist, otherwise the pile.
    w.U8(kStatusMsgChg).U32(m_Id).U8(op).I32(op == kStatusSyncPersist ? m_Persist : m_Pile);
    return w.Pos();
}

namespace {
// The broadcast type of a visibility: all, same league, same camp.
int BroadcastType(int sync) {
    return sync == 3 ? 1 : sync == 4 ? 2 : 0;
}
}  // namespace

void SStatus::SyncAdd() {
    SNpc* owner = SStatusValidNpc(m_Owner);
    if (owner == nullptr) return;
    const int sync = GetSyncType();
    if (sync == 0) return;
    // Enough for the longest message, the owner's form with 1 + 4 + 2 + 4 + 1 = 12 bytes. The
    // buffer is then packed again for the broadcast, so the owner's message has to go out first.
    uint8_t buf[16];
    if (SPlayer* own = OwnPlayer()) own->SendMsgToClient(buf, PackAddOwn(buf), 0);
    // Sync type 0 shows the status to nobody and 2 to the owning player alone; other values go on
    // to the broadcast, where 3 and 4 narrow the audience.
    if (sync == 2) return;
    owner->Broadcast(buf, PackAddAround(buf), owner->IsPlayerBody() ? 1 : 0, 0, 1, 0xFFFFFFFFu,
                     BroadcastType(sync));
}

void SStatus::SyncRmv() {
    SNpc* owner = SStatusValidNpc(m_Owner);
    if (owner == nullptr) return;
    const int sync = GetSyncType();
    if (sync == 0) return;
    uint8_t buf[16];
    // Owner and onlookers get the same removal form, so it is packed once for either path.
    const uint32_t n = PackRmv(buf);
    if (sync == 2) {
        if (SPlayer* own = OwnPlayer()) own->SendMsgToClient(buf, n, 0);
        return;
    }
    owner->Broadcast(buf, n, 0, 0, 0, 0xFFFFFFFFu, BroadcastType(sync));
}

void SStatus::SyncInfoRefresh(SStatusSyncOp op) {
    SPlayer* own = OwnPlayer();
    // Sent to the owning player alone, since the onlookers' form never showed a duration or pile
    // that would need updating.
    if (own == nullptr || GetSyncType() == 0) return;
    uint8_t buf[16];
    own->SendMsgToClient(buf, PackInfo(buf, op), 0);
}
