// The actor's relations to other actors and players: owner, master, followers, its pet,
// binders, and the dialog hooks the NPC scripts answer.
#include <cstddef>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "item/zor_itemtemplateid.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "runtime/zor_logicmath.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"

namespace {

constexpr int32_t kDialogReach = 300;  // beyond the template's dialog radius
constexpr int32_t kBindSpecialAct = 151;
constexpr int32_t kDlgStyleLeaveFight = 0x10;
constexpr int32_t kSpyActionDialog = 14;
constexpr size_t kSpyTextMax = 64;
// One more than the largest 32-bit id, so the end mark cannot be mistaken for a follower's id.
constexpr uint64_t kFollowerCursorEnd = uint64_t(1) << 32;

// An actor already waiting to be destroyed counts as gone here, so no new relation is made with
// it.
SNpc* LiveNpc(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() && !npc->IsDestroyPending() ? npc : nullptr;
}

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Calls "NpcEnv".name(npc as "SNpc", player as "SPlayer"): false when the call failed;
// result is its first result as a number (0 without one).
bool CallDialogHook(const char* name, SNpc* npc, SPlayer* player, int32_t& result) {
    result = 0;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    SScriptCallHelper call(env, SSDataPath("NpcEnv", name), 0);
    if (!call.IsValid() || !env->PushVal(SSCRIPTOBJARG{npc, "SNpc"}) ||
        !env->PushVal(SSCRIPTOBJARG{player, "SPlayer"}) || !call.DoCall())
        return false;
    // A script that returns nothing, or something that is not a number, still counts as a
    // successful call with result 0.
    if (call.GetResultNum() > 0 && !env->ToVal(call.ResultIdx2StackIdx(0), result)) result = 0;
    return true;
}

// The text with its first "%s" replaced by name, cut to kSpyTextMax - 1 bytes.
std::string FormatWithName(const char* text, const char* name) {
    std::string out = text != nullptr ? text : "";
    const size_t at = out.find("%s");
    // This is plain text replacement, not formatting, so a percent sign inside the name is kept as
    // it is.
    if (at != std::string::npos) out.replace(at, 2, name);
    if (out.size() >= kSpyTextMax) out.resize(kSpyTextMax - 1);
    return out;
}

}  // namespace

// ---- owner and master

SNpc* SNpc::GetOwner() const {
    SNpc* owner = m_Owner.Get();
    // An owner on another map reads as none, but m_Owner is kept, so the relation shows again once
    // both are on the same map.
    return owner != nullptr && owner->GetMapIdx() == m_MapIdx ? owner : nullptr;
}

SPlayer* SNpc::GetOwnerPlayer() const {
    const SNpc* owner = GetOwner();
    return owner != nullptr ? owner->GetPlayer() : nullptr;
}

bool SNpc::SetOwner(int32_t index) {
    const SNpc* owner = LiveNpc(index);
    // An owner that GetOwner still finds is not replaced. One on another map does not count, so it
    // can be.
    if (owner == nullptr || owner->GetMapIdx() != m_MapIdx || GetOwner() != nullptr) return false;
    m_Owner = SNpcValidater(owner->GetId(), index);
    return true;
}

bool SNpc::SetOwner(SPlayer* player) {
    return player != nullptr && SetOwner(player->GetNpc());
}

bool SNpc::IsMaster(const SNpc* npc) const {
    const SPlayer* player = npc != nullptr ? npc->GetPlayer() : nullptr;
    // The master is recognised by the player's UUID and not by an actor index, so the test does
    // not depend on which actor slot the player has.
    return player != nullptr && strncmp(player->GetUUIDStr(), m_MasterUUID, sizeof(m_MasterUUID)) == 0;
}

void SNpc::SetMaster(const SNpc* npc) {
    const SPlayer* player = npc != nullptr ? npc->GetPlayer() : nullptr;
    // An actor without a player leaves the earlier master in place.
    if (player == nullptr) return;
    SetMasterUUID(player->GetUUIDStr());
    SetMasterName(player->GetRoleName());
}

SPlayer* SNpc::GetMasterPlayer() const {
    return LivePlayer(m_MasterPlayerIdx);
}

// ---- followers

int32_t SNpc::SummonFollower(uint32_t templateId, int32_t level, const SLogicVectorBase& pos, int32_t managed,
                             uint32_t lifeSeconds, uint32_t creatureFlags, uint32_t followerId, int32_t flags,
                             int32_t dir) {
    SNpcSet* set = SGetNpcSet();
    // A managed follower is refused while the actor has a creature; an unmanaged one is not held
    // to that rule.
    if (set == nullptr || (managed != 0 && HasCreature()) || GetMap() == nullptr || m_Pos.x < 0 ||
        m_Pos.y < 0 || m_Pos.z < 0)
        return -1;
    // Room is made before the new actor exists, so the newcomer cannot be the one picked for
    // removal. If the creation then fails, the old follower is gone all the same.
    if (managed != 0) ChkReserveFollower();
    const int32_t index = set->Create(templateId, level, m_MapIdx, pos, 0, 0, 0, 1, nullptr, -1, 0, this, "",
                                      0, flags, dir, -1);
    SNpc* npc = LiveNpc(index);
    if (npc == nullptr) return -1;
    // A dialog actor keeps the type it was created with and gets no lifetime, creature flags or
    // master.
    if (!npc->IsDialoger()) {
        npc->SetType(npc_type_creature);
        npc->m_LifeCountdown = lifeSeconds;
        npc->m_CreatureFlags = creatureFlags;
        npc->SetMasterUUID(m_MasterUUID);
        // The flag is inverted: with bit 0 of flags set, how is 0 and the revive action runs at
        // once; with it clear, ForceRevive is used.
        npc->ExcRevive(1 - (flags & 1));
    }
    if (managed != 0) {
        // Id 0 asks for a generated one. A given id that is already in use has its entry replaced,
        // without the earlier follower being dismissed.
        const uint32_t id = followerId != 0 ? followerId : GenFollowerID();
        m_Followers[id] = SNpcValidater(npc->GetId(), index);
    }
    return index;
}

SNpc* SNpc::SummonFollower(uint32_t templateId, int32_t level, int32_t dx, int32_t dy, int32_t catchIt,
                           int32_t catchParam, int32_t managed, uint32_t lifeSeconds, int32_t flagBit0,
                           int32_t flagBit1, uint32_t followerId, int32_t dz, int32_t dirOffset,
                           int32_t flags) {
    if (lifeSeconds == 0 || GetMap() == nullptr) return nullptr;
    // Attribute 59 stretches the offsets as a percentage: at 150, a dx of 200 becomes 300.
    const int64_t scale = m_Compound[59].Get(compound_current_idx);
    const int64_t x = dx * scale / 100;
    const int64_t y = dy * scale / 100;
    const int64_t z = dz * scale / 100;
    const int32_t face = int32_t(m_Dir);
    const int64_t cos = g_MathUtility.AngleCos(face);
    const int64_t sin = g_MathUtility.AngleSin(face);
    // Rotates the offset into the actor's facing, so dx points forward and dy sideways. The sine
    // and cosine carry 16 fraction bits, which the shift removes after the sum. The products are
    // 64-bit to leave room for this.
    const SLogicVectorBase pos{m_Pos.x + int32_t((x * cos - y * sin) >> 16),
                               m_Pos.y + int32_t((x * sin + y * cos) >> 16), m_Pos.z + int32_t(z)};
    // The remainder of a negative number is negative in C++, so the unit is added and the
    // remainder taken again. Direction 10 with offset -30 gives kNpcDirUnit - 20.
    const int32_t dir = int32_t((int64_t(m_Dir) + dirOffset) % kNpcDirUnit + kNpcDirUnit) % kNpcDirUnit;
    // Packs the two flags into bits 0 and 1, so 1 and 1 give 3.
    const uint32_t creature = uint32_t(flagBit0 & 1) | uint32_t(flagBit1 & 1) << 1;
    SNpc* npc = LiveNpc(
        SummonFollower(templateId, level, pos, managed, lifeSeconds, creature, followerId, flags, dir));
    if (npc != nullptr && catchIt != 0) npc->ForceCatched(this, catchParam, 0);
    return npc;
}

// Makes room for one more follower by removing the one with the highest step count. A limit below
// 1 means no limit. Entries whose actor is gone are cleared on the way.
void SNpc::ChkReserveFollower() {
    const int32_t limit = GetSummonMaxCount();
    if (limit < 1 || int32_t(m_Followers.size()) < limit) return;
    auto oldest = m_Followers.end();
    uint32_t steps = 0;
    for (auto it = m_Followers.begin(); it != m_Followers.end();) {
        const SNpc* npc = it->second.Get();
        if (npc == nullptr) {
            it = m_Followers.erase(it);
            continue;
        }
        // On a tie the lower follower id stays chosen. The iterator remains good while other
        // entries are erased, as std::map guarantees.
        if (oldest == m_Followers.end() || npc->GetStepCount() > steps) {
            oldest = it;
            steps = npc->GetStepCount();
        }
        ++it;
    }
    // Clearing stale entries may have been enough: with a limit of 3 and three entries, one of
    // them stale, two are left and nobody has to go.
    if (oldest == m_Followers.end() || int32_t(m_Followers.size()) < limit) return;
    SNpc* npc = oldest->second.Get();
    // The pointer is fetched first because erasing ends the iterator, and the entry is gone before
    // the actor is taken down.
    m_Followers.erase(oldest);
    npc->ForceImeDead();
}

SNpc* SNpc::FindFollower(uint32_t id) const {
    auto it = m_Followers.find(id);
    return it != m_Followers.end() ? it->second.Get() : nullptr;
}

// Walks the followers one per call, remembering the next id to try and no iterator, so the map may
// change between calls. With ids 3 and 7 the cursor goes from 0 to 4, then 8, then to the end
// mark, where further calls give null.
SNpc* SNpc::NextFollower() {
    if (m_FollowerCursor >= kFollowerCursorEnd) return nullptr;
    for (auto it = m_Followers.lower_bound(uint32_t(m_FollowerCursor)); it != m_Followers.end(); ++it) {
        if (SNpc* npc = it->second.Get()) {
            // Widened before the addition, since the largest 32-bit id plus 1 would otherwise wrap
            // to 0 and start the walk again.
            m_FollowerCursor = uint64_t(it->first) + 1;
            return npc;
        }
    }
    m_FollowerCursor = kFollowerCursorEnd;
    return nullptr;
}

void SNpc::ChkFollowers() {
    for (auto it = m_Followers.begin(); it != m_Followers.end();)
        it = it->second.IsValid() ? std::next(it) : m_Followers.erase(it);
}

void SNpc::DissmissAllFollower() {
    std::map<uint32_t, SNpcValidater> followers;
    // The map is emptied before the first death, because ForceDead can run handlers that touch
    // m_Followers; the loop then works on a list that nobody else can change.
    followers.swap(m_Followers);
    for (const auto& [id, ref] : followers) {
        SNpc* npc = ref.Get();
        if (npc != nullptr && !npc->IsDead()) npc->ForceDead(-1, 0, 0, 0, 0, 0);
    }
}

// ---- pet

SNpc* SNpc::GetCreature() const {
    return LiveNpc(m_PetIdx);
}

void SNpc::DismissCreature() {
    SNpc* pet = GetCreature();
    // Cleared before the pet is killed, so a notice that comes back through OnCreatureDistroyed
    // finds no pet and does not dismiss it twice.
    m_PetIdx = -1;
    if (pet != nullptr && !pet->IsDead()) pet->KillSelf(this);
}

void SNpc::OnCreatureDistroyed(int32_t index) {
    // The test for 0 or more keeps an index of -1 from matching the -1 that stands for having no
    // pet.
    if (index >= 0 && index == m_PetIdx) DismissCreature();
}

// ---- binding

bool SNpc::FindBinded(uint32_t type, uint32_t id) const {
    for (const SNpcBindRec& rec : m_Binds) {
        if (rec.type == type && rec.id == id) return true;
    }
    return false;
}

void SNpc::BindNpc(int32_t index) {
    const SNpc* other = LiveNpc(index);
    // Binding the same actor twice, or the actor to itself, does nothing, so an actor has at most
    // one carry record here.
    if (other == nullptr || other == this || FindBinded(npc_bind_carry, other->GetId())) return;
    m_Binds.push_back({npc_bind_carry, index, other->GetId()});
    StartSpecial(kBindSpecialAct, 0, 1, 1, 1, 1, -1, 1, 0, 1);
}

void SNpc::UnBindNpc(int32_t index) {
    const SNpc* other = LiveNpc(index);
    for (auto it = m_Binds.begin(); it != m_Binds.end(); ++it) {
        // A live actor is matched by id. Once it is gone its id can no longer be read, and the
        // index is what remains to find the record by.
        const bool same = other != nullptr ? it->id == other->GetId() : it->index == index;
        if (it->type == npc_bind_carry && same) {
            m_Binds.erase(it);
            return;
        }
    }
}

// Keeps a binder that is unchanged and still valid, and otherwise lets the old one go first. An
// index of -1 therefore only releases.
void SNpc::RefreshBinder(int32_t index) {
    if (index == m_Binder.GetIndex() && m_Binder.IsValid()) return;
    RmvBinder();
    SNpc* binder = index != -1 ? LiveNpc(index) : nullptr;
    if (binder == nullptr || binder == this || binder->GetMapIdx() != m_MapIdx) return;
    // The link has two sides: the binder lists this actor, and this actor remembers the binder.
    // MoveBinded drops a record whose other side does not match, so both must be set together.
    binder->BindNpc(m_Index);
    m_Binder = SNpcValidater(binder->GetId(), index);
}

void SNpc::RmvBinder() {
    if (SNpc* binder = m_Binder.Get()) binder->UnBindNpc(m_Index);
    m_Binder.Clear();
}

void SNpc::UpdateBindedWhenMove(const SLogicVectorBase& delta) {
    MoveBinded([&](const SNpc&) { return delta; });
}

void SNpc::UpdateBindedWhenTurn(int32_t deltaDir) {
    MoveBinded([&](const SNpc& bound) {
        const SLogicVectorBase offset{bound.m_Pos.x - m_Pos.x, bound.m_Pos.y - m_Pos.y,
                                      bound.m_Pos.z - m_Pos.z};
        SLogicVectorBase turned{};
        g_MathUtility.RotVectorByZAxis(offset, deltaDir, turned);
        // The carried actor moves by the difference between its turned and its present offset. If
        // the turn takes (100, 0) to (0, 100), the step is (-100, 100). Height is not changed.
        return SLogicVectorBase{turned.x - offset.x, turned.y - offset.y, 0};
    });
}

void SNpc::MoveBinded(const std::function<SLogicVectorBase(const SNpc&)>& deltaOf) {
    SMap* map = GetMap();
    // By index: a carried actor's move may run scripts that change this list.
    for (size_t i = 0; i < m_Binds.size();) {
        // A copy, because MoveTo may change the list and leave a reference into it dangling.
        const SNpcBindRec rec = m_Binds[i];
        SNpc* bound = LiveNpc(rec.index);
        // The id is compared as well as the index, since the slot may by now hold another actor. A
        // record is also dropped when the actor is on another map or names a different binder.
        if (bound == nullptr || bound->GetId() != rec.id || bound->m_MapIdx != m_MapIdx ||
            bound->m_Binder.GetIndex() != m_Index) {
            m_Binds.erase(m_Binds.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
        if (rec.type != npc_bind_carry || map == nullptr) continue;
        const SLogicVectorBase from = bound->m_Pos;
        const SLogicVectorBase delta = deltaOf(*bound);
        SLogicVectorBase to{from.x + delta.x, from.y + delta.y, from.z + delta.z};
        SMapGeometry& geo = map->GetGeometry();
        // With navigation data the geometry check is given the wanted step and can correct the
        // target; without it the full step is taken.
        if (geo.HasNavigation())
            geo.ChkSpacePos(from.x, from.y, from.z, delta.x, delta.y, delta.z, &to.x, &to.y, &to.z, nullptr,
                            &bound->m_Barrier, bound->GetMoveCollideFilter(), bound->GetCollideChkFlag(),
                            nullptr, nullptr);
        bound->MoveTo(to, 2, 1);
    }
}

// Also forgets a binder that is no longer valid, which is why it is not const.
int32_t SNpc::GetBinder() {
    if (m_Binder.IsValid()) return m_Binder.GetIndex();
    m_Binder.Clear();
    return -1;
}

// ---- dialogs

bool SNpc::ChkDialogDistance(int32_t playerIndex) const {
    const SPlayer* player = LivePlayer(playerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return false;
    const int64_t reach = int64_t(GetDiaRadius()) + kDialogReach;
    // Comparing squares avoids a root, and 64 bits hold the product. A radius of 100 gives a reach
    // of 400, so a squared distance up to and including 160000 passes.
    return DistanceSquareTo(body) <= reach * reach;
}

bool SNpc::ChkDialog(int32_t playerIndex) {
    SPlayer* player = LivePlayer(playerIndex);
    if (player == nullptr || !IsDialoger() || IsDead() || !ChkDialogDistance(playerIndex)) return false;
    int32_t allowed = 0;
    // The script has the last word and is asked only after the plain tests pass. A failed call
    // counts as a refusal.
    return CallDialogHook("DefDialgChk", this, player, allowed) && allowed != 0;
}

// Repeats the life and distance tests of ChkDialog but does not ask DefDialgChk again. The AI is
// told before the script's dialog function runs.
void SNpc::Dialog(int32_t playerIndex) {
    SPlayer* player = LivePlayer(playerIndex);
    if (player == nullptr || IsDead() || !ChkDialogDistance(playerIndex)) return;
    SNpc* body = player->GetNpc();
    // Actors with this style bit take the player out of the fight state before the dialog starts.
    if (body->IsFightState() && (GetDialogActStyle() & kDlgStyleLeaveFight) != 0) body->SetFightState(0, 0);
    m_AI.OnDialgued(playerIndex);
    int32_t ignored = 0;
    CallDialogHook("DefDialgFunc", this, player, ignored);
    SWPlayerSpyer& spy = player->GetSpyer();
    // From here on there is only the record of the action, so a step that must happen in each
    // dialog belongs above this return.
    if (!spy.IsNeedRecordAction(kSpyActionDialog)) return;
    const SStringRes* res = SGetStringRes();
    const char* text = res != nullptr ? res->Id2String(res->PlayerResStringID(kPlayerStrDialog)) : "";
    spy.RecordPlayerAction(kSpyActionDialog, FormatWithName(text, m_Name).c_str());
}

// ---- drops, houses and teams

void SNpc::SetDropObjPosRange(int32_t front, int32_t angle, int32_t r) {
    // Converts degrees to a scale where 65535 is the full circle: 90 becomes 16383. Angles above
    // 360 count as full and negative ones as 0.
    const int32_t span = angle > 360 ? 65535 : angle < 0 ? 0 : int32_t(int64_t(angle) * 65535 / 360);
    // On that scale 32768 is half a turn, so a front of 0 centres the range on the opposite side.
    m_DeathPunisher.SetDropObjPosRange(front != 0 ? 0 : 32768, span, r);
}

bool SNpc::FindDropablePos(SLogicVectorBase& out, int32_t r) {
    return m_DeathPunisher.FindPlaceToPlaceObj(out, nullptr, r);
}

void SNpc::ThrowItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                     SPlayer* player, int32_t extra) {
    m_DeathPunisher.NpcDrop(SItemTemplateId{genre, detail, particular, level}, count, player, extra);
}

void SNpc::ThrowItemStr(const char* text, int32_t count, SPlayer* player, int32_t extra) {
    SItemTemplateId id;
    // Text that is null or does not parse as an item id drops nothing.
    if (text != nullptr && SItemTemplateScanId(text, id) != 0)
        m_DeathPunisher.NpcDrop(id, count, player, extra);
}

void SNpc::ThrowStatus(uint32_t status, uint32_t objTemplate, int32_t, SPlayer* player, int32_t) {
    m_DeathPunisher.NpcDropStatus(status, objTemplate, 0, player, 0);
}

void SNpc::TaskDropItem(uint32_t taskId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                        int32_t countMin, int32_t countMax, int32_t percent, SPlayer* player, uint32_t direct,
                        uint32_t taskBound) {
    m_DeathPunisher.TaskPulish(taskId, genre, detail, particular, level, countMin, countMax, percent, player,
                               direct, taskBound);
}

bool SNpc::IsTeammate(const SNpc* npc) const {
    const int32_t team = m_Unary[npc_unary_teamid];
    // Team id 0 means no team, so two players without one are not team mates.
    return npc != nullptr && IsPlayerBody() && npc->IsPlayerBody() && team != 0 &&
           team == npc->GetUnaryAttr(npc_unary_teamid);
}
