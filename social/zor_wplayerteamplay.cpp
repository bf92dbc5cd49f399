// SWPlayerTeamAgent's team play: the player's loot, money and kill experience shared through
// the team's registry, the team trap and instance choice steps, the instance results, the
// team-wide effects and the member queries. Each does nothing (or gives the documented value)
// without a registry, a body or a map.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_playerinstancechoicer.h"
#include "map/zor_worldpos.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "player/zor_playercominvite.h"
#include "player/zor_playergodviewer.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

// Five minutes in milliseconds, passed as the lifetime of the invitation that ReqRevive adds.
constexpr uint32_t kReviveInviteMs = 300000;
constexpr uint32_t kRecreateInviteMs = 10000;
constexpr uint32_t kVoteUnanswered = 0;
// The code of a recreate request while members are elsewhere.
constexpr int32_t kTeamCodeMembersApart = 20;

// The body's position on its map, or an unusable one.
SWorldPos BodyPos(const SPlayer& player) {
    // Without a map or a body the default-constructed position goes back untouched, so callers get
    // it as a value and no error is raised.
    SWorldPos pos;
    const SMap* map = player.GetMap();
    const SNpc* body = player.GetNpc();
    if (map == nullptr || body == nullptr) return pos;
    pos.mapTemplateId = map->GetTemplateId();
    pos.instanceId = map->GetInstanceId();
    pos.x = body->GetPos().x;
    pos.y = body->GetPos().y;
    pos.z = body->GetPos().z;
    return pos;
}

// The squared distance between two bodies is below range squared (32-bit product).
bool Within(const SNpc* a, const SNpc* b, int32_t range) {
    // The range is squared as unsigned because signed overflow is undefined in C++. Ranges up to
    // 46340 (square 2147395600) fit; 65536 wraps to 0, and nothing is nearer than that. The
    // comparison is strict: at range 10 a squared distance of 99 passes and 100 does not.
    return a->DistanceSquareTo(b) < int64_t(int32_t(uint32_t(range) * uint32_t(range)));
}

}  // namespace

// ---- loot, money and kill experience

bool SWPlayerTeamAgent::ShareItem(int32_t itemIndex, int32_t pickupParameter) {
    return m_Registry != nullptr && m_Registry->ShareItem(itemIndex, pickupParameter, m_PlayerIndex);
}

// The two paths report differently. With a registry the result is true whatever the split did;
// without one it is the result of the picker's own earn call.
bool SWPlayerTeamAgent::SharePickupMoney(int32_t amount, int32_t bindFlag) {
    if (m_Registry != nullptr) {
        m_Registry->SharePickupMoney(amount, m_PlayerIndex, bindFlag);
        return true;
    }
    // A team this world holds no registry of has no members here: the picker takes it all.
    SPlayer* player = Owner();
    // Any nonzero bindFlag selects the bound-money call. A player that is no longer valid earns
    // nothing and the result is false.
    return player != nullptr && (bindFlag != 0 ? player->DropBindEarn(amount) : player->DropEarn(amount));
}

void SWPlayerTeamAgent::ReqGamble(uint32_t itemId, uint32_t choice) {
    if (TeamId() == 0) return SendOPResult(kTeamOpFailed);
    // The team id is tested apart from the registry, since a player can have a team id while no
    // registry is held. Such a request is dropped without a code.
    if (m_Registry != nullptr) m_Registry->RplyGamble(m_PlayerIndex, itemId, choice);
}

void SWPlayerTeamAgent::ReqAssign(uint32_t itemId, uint32_t targetId) {
    if (TeamId() == 0) return SendOPResult(kTeamOpFailed);
    // Order matters for the code the client sees: a player without a team gets the failure code,
    // and only a team member who isn't captain gets the privilege code.
    if (!IsCaptain()) return SendOPResult(kTeamOpPrivilege);
    if (m_Registry != nullptr) m_Registry->RplyAssign(m_PlayerIndex, itemId, targetId);
}

void SWPlayerTeamAgent::ShareKillExp(int32_t baseExp, SNpc* killed, int32_t killedLevel) {
    if (m_Registry != nullptr) m_Registry->ShareKillExp(baseExp, killed, killedLevel);
}

void SWPlayerTeamAgent::ShareInstKill(SNpc* killed) {
    if (m_Registry == nullptr || killed == nullptr) return;
    // BeginIter and NextIter share one cursor kept by the registry, so nothing called inside this
    // loop may start another walk of the same registry. The same holds for the other member loops
    // here.
    m_Registry->BeginIter();
    while (SPlayer* member = m_Registry->NextIter()) member->GetInstanceAgent().OnSpecialNpcKilling(killed);
}

// ---- team trap and instance choice

int32_t SWPlayerTeamAgent::TrapTo(uint32_t mapId, int32_t point, int32_t value4, int32_t level,
                                  uint32_t statusId) {
    // The owner is passed along with the status id, unlike in TransAll, which uses the same
    // registry call with a null player and status 0. The registry's bool becomes 1 or 0, and no
    // registry also gives 0.
    return m_Registry != nullptr && m_Registry->TrapTo(mapId, point, Owner(), value4, level, statusId) ? 1
                                                                                                       : 0;
}

int32_t SWPlayerTeamAgent::TransAll(uint32_t mapId, int32_t point, int32_t value4, int32_t level) {
    return m_Registry != nullptr && m_Registry->TrapTo(mapId, point, nullptr, value4, level, 0) ? 1 : 0;
}

void SWPlayerTeamAgent::ReqChooseInstance(uint32_t group) {
    if (m_Registry != nullptr) m_Registry->ReqChooseInstance(Owner(), group);
}

void SWPlayerTeamAgent::ReqSelInstance(int32_t index) {
    // Anyone but the captain is ignored silently here, with no code sent, as in the mode, level,
    // close and enter requests.
    if (m_Registry == nullptr || !IsCaptain()) return;
    m_Registry->BeginIter();
    while (SPlayer* member = m_Registry->NextIter()) member->GetInstanceChoicer().SelInstance(index);
}

void SWPlayerTeamAgent::ReqSelInstanceMode(uint32_t mode) {
    if (m_Registry != nullptr && IsCaptain()) m_Registry->ReqSelInstanceMode(mode);
}

void SWPlayerTeamAgent::ReqSelInstanceLv(int32_t level) {
    if (m_Registry != nullptr && IsCaptain()) m_Registry->ReqSelInstanceLv(level);
}

void SWPlayerTeamAgent::ReqSelInstanceClose() {
    if (IsCaptain()) OnSelInstanceClose();
}

// Has no captain check of its own because OnMemberLeave also comes through here, whatever the
// player's role. ReqSelInstanceClose adds the check for the client's request.
void SWPlayerTeamAgent::OnSelInstanceClose() {
    if (m_Registry == nullptr) return;
    m_Registry->BeginIter();
    while (SPlayer* member = m_Registry->NextIter()) member->GetInstanceChoicer().Close(0);
}

void SWPlayerTeamAgent::ReqEnterInstance() {
    if (m_Registry != nullptr && IsCaptain()) m_Registry->ReqEnterInstance();
}

void SWPlayerTeamAgent::ReqInstanceCanEnter() {
    if (m_Registry != nullptr) m_Registry->ReqInstanceCanEnter(m_PlayerIndex);
}

void SWPlayerTeamAgent::ReqReCreateInst() {
    SPlayer* player = Owner();
    if (m_Registry == nullptr || player == nullptr) return;
    if (!IsCaptain()) return SendOPResult(kTeamOpPrivilege);
    const SNpc* body = player->GetNpc();
    SMap* map = body != nullptr ? body->GetMap() : nullptr;
    if (map == nullptr || !map->IsGamingInstance()) return;
    // The registry's count must equal the size of its member list before maps are compared. With 5
    // entries and a count of 4, together is already false, and the request ends with code 20 even
    // if those four share this map.
    bool together = size_t(m_Registry->GetMemberCount()) == m_Registry->GetMembers().size();
    m_Registry->BeginIter();
    while (SPlayer* member = m_Registry->NextIter()) together = together && member->GetMap() == map;
    if (!together) return SendOPResult(kTeamCodeMembersApart);
    m_Registry->ReqReCreateInst();
}

void SWPlayerTeamAgent::SendInsResult(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5,
                                      int32_t v6, int32_t v7, int32_t v8, int32_t v9) {
    // The first three values are converted to unsigned for SendGameResult, so a negative one would
    // arrive wrapped: -1 becomes 4294967295.
    if (m_Registry == nullptr) return;
    m_Registry->BeginIter();
    while (SPlayer* member = m_Registry->NextIter())
        member->GetInstanceAgent().SendGameResult(uint32_t(v0), uint32_t(v1), uint32_t(v2), v3, v4, v5, v6,
                                                  v7, v8, v9);
}

// ---- team-wide effects

void SWPlayerTeamAgent::AddStatusByTplId(uint32_t statusId, int32_t range, uint32_t p1, uint32_t p2,
                                         int32_t p3, uint32_t p4) {
    SPlayer* player = Owner();
    // Only the body is checked here. With a body but no map, BodyPos still hands the registry its
    // unset position. The registry takes the range before the status id, the reverse of this
    // method's order.
    if (m_Registry != nullptr && player != nullptr && player->GetNpc() != nullptr)
        m_Registry->AddStatusByTplId(BodyPos(*player), range, statusId, p1, p2, p3, p4);
}

void SWPlayerTeamAgent::RmvStatusByTplId(uint32_t statusId, int32_t range) {
    SPlayer* player = Owner();
    if (m_Registry != nullptr && player != nullptr && player->GetNpc() != nullptr)
        m_Registry->RmvStatusByTplId(BodyPos(*player), range, statusId);
}

void SWPlayerTeamAgent::RmvStatusByCate(int32_t category, int32_t range) {
    SPlayer* player = Owner();
    if (m_Registry != nullptr && player != nullptr && player->GetNpc() != nullptr)
        m_Registry->RmvStatusByCate(BodyPos(*player), range, category);
}

void SWPlayerTeamAgent::AvgBlood(int32_t range, uint32_t effect, int32_t p1, int32_t p2) {
    SPlayer* player = Owner();
    if (m_Registry != nullptr && player != nullptr && player->GetNpc() != nullptr)
        m_Registry->AvgBlood(BodyPos(*player), range, effect, p1, p2);
}

void SWPlayerTeamAgent::StartVoteRecreateInst() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // Clears the answer left by an earlier vote, so that it can't count in this one.
    m_VoteAnswer = kVoteUnanswered;
    m_VoteInviteId = player->GetComInvite().AddTeamRecreateInst(kRecreateInviteMs);
}

void SWPlayerTeamAgent::EndVote() {
    SPlayer* player = Owner();
    // An id of 0 means no invitation is pending, which makes a second EndVote harmless. If the
    // player isn't valid the id is kept.
    if (m_VoteInviteId == 0 || player == nullptr) return;
    player->GetComInvite().RemoveInvite(m_VoteInviteId);
    m_VoteInviteId = 0;
}

void SWPlayerTeamAgent::ReqRevive(uint32_t memberId) {
    SPlayer* player = Owner();
    SPlayer* member = m_Registry != nullptr ? m_Registry->FindLocalMemb(memberId) : nullptr;
    // The null test on the member's map must stay beside the comparison: two players without a map
    // would otherwise compare as being on the same one.
    if (player == nullptr || player->GetNpc() == nullptr || member == nullptr ||
        member->GetMap() == nullptr || member->GetMap() != player->GetMap())
        return;
    player->GetComInvite().AddReviveInvite(member->GetIndex(), kReviveInviteMs);
}

void SWPlayerTeamAgent::ReqView(uint32_t memberId) {
    SPlayer* player = Owner();
    // The request only moves the focus of a viewing already in progress; it doesn't start one.
    if (player == nullptr || player->GetNpc() == nullptr || !player->GetGodViewer().IsViewing()) return;
    SPlayer* member = m_Registry != nullptr ? m_Registry->FindLocalMemb(memberId) : nullptr;
    if (member == nullptr || member->GetNpc() == nullptr || member->GetMap() == nullptr ||
        member->GetMap() != player->GetMap())
        return;
    player->GetGodViewer().Focus(member->GetNpc());
}

// ---- member queries

void SWPlayerTeamAgent::BeginIterMemb() {
    if (m_Registry != nullptr) m_Registry->BeginIter();
}

// Call BeginIterMemb first, then this until it gives null. The range is measured from the player's
// current body at each call, so it follows the player if they move between calls.
SPlayer* SWPlayerTeamAgent::NextIterMemb(int32_t range) {
    SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Registry == nullptr || body == nullptr) return nullptr;
    while (SPlayer* member = m_Registry->NextIter()) {
        // Range 0 means no limit, and the player passes at any range. Both cases skip the body
        // test, so a returned member may have no body and the caller must check.
        if (range == 0 || member == player) return member;
        const SNpc* other = member->GetNpc();
        if (other != nullptr && Within(body, other, range)) return member;
    }
    return nullptr;
}

int32_t SWPlayerTeamAgent::GetNearMembCount(int32_t range) const {
    SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (m_Registry == nullptr || body == nullptr) return 0;
    int32_t count = 0;
    // Walks the member list directly instead of using the shared cursor, so a count can be taken
    // in the middle of a BeginIterMemb walk without disturbing it. Here range 0 isn't unlimited:
    // no squared distance is below 0, so the count is 0.
    for (const auto& [id, slot] : m_Registry->GetMembers()) {
        const SPlayer* member = SWorldTeamRegestry::LiveMember(slot);
        const SNpc* other = member != nullptr ? member->GetNpc() : nullptr;
        count += other != nullptr && Within(body, other, range) ? 1 : 0;
    }
    return count;
}

int32_t SWPlayerTeamAgent::GetAvgLv() const {
    const SPlayer* player = Owner();
    const int32_t own = player != nullptr ? player->GetLevel() : 0;
    // Also keeps the division below from dividing by zero; the player's own level stands in.
    if (m_Registry == nullptr || m_Registry->GetMemberCount() < 1) return own;
    // Integer division drops the fraction: levels 10, 11 and 13 sum to 34, and 34 / 3 gives 11.
    return int32_t(m_Registry->GetLevelSum() / uint32_t(m_Registry->GetMemberCount()));
}

int32_t SWPlayerTeamAgent::GetMinLocalMembLv() const {
    const SPlayer* player = Owner();
    const int32_t own = player != nullptr ? player->GetLevel() : 0;
    // The registry's minimum is used only from two counted members up; below that the player's own
    // level is the answer, or 0 when the player isn't valid.
    return m_Registry != nullptr && m_Registry->GetMemberCount() >= 2 ? m_Registry->GetMinLvInWorld() : own;
}
