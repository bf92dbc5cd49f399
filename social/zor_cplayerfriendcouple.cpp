// The couple, intimacy-action, divorce and summon parts of the center friend facet.
#include <cstring>

#include "league/zor_cleagueobj.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"
#include "social/zor_cplayerfriends.h"

using namespace frdproto;

namespace {

SCPlayer* OnlineById(uint32_t id) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(id) : nullptr;
}

SCPlayer* OnlineByName(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && !SFrdEmpty(name) ? mgr->FindPlayerByName(name) : nullptr;
}

// Upper bound on the entries one ActiveFrdOp call looks at, so a long summon map is swept over
// several calls.
constexpr size_t kSummonChecksPerSecond = 3;

// Couple states of shared center integer 7 by appellation and who asked for a divorce.
int32_t CoupleState(uint32_t appellation, int32_t requester) {
    // Requester runs from 0 to 2, so an engaged couple gives 1 to 3 and a married one 4 to 6.
    // Engaged and asked by the partner is 1 + 2 = 3.
    const int32_t base = appellation == kAppEngaged ? 1 : 4;
    return base + requester;
}

}  // namespace

void SCPlayerFriends::OnAppellationChg(uint32_t appellation, uint32_t divorceTime, const char* requester) {
    m_DivorceTime = divorceTime;
    if (m_Owner == nullptr) return;
    // Stays -1 for an appellation other than engaged, married or related, and the shared integer
    // then keeps its old value.
    int32_t state = -1;
    if (appellation == kAppEngaged || appellation == kAppMarried) {
        // 0 means nobody asked for a divorce, 1 that the owner did, 2 that the name belongs to
        // someone else.
        const int32_t who = SFrdEmpty(requester)                                  ? 0
                            : std::strcmp(requester, m_Owner->GetRoleName()) == 0 ? 1
                                                                                  : 2;
        state = CoupleState(appellation, who);
    } else if (appellation == kAppRelated) {
        state = 0;
    }
    if (state >= 0) m_Owner->GetShrData()->ChgCenterShrIData(player_shrc_marriage, state);
}

int32_t SCPlayerFriends::ReqImtAction(const char* name) {
    if (m_Owner == nullptr || SFrdEmpty(name) || std::strcmp(name, m_Owner->GetRoleName()) == 0)
        return kFrdFailed;
    if (CanDoImtAction(name) != kFrdOk) return kFrdNotAdded;
    // GetAppellation answers a stranger with a value of its own, so that value is refused
    // separately from the ones below kAppScript.
    const uint32_t app = GetAppellation(name);
    if (app < kAppScript || app == kAppNotFriend) return kFrdFailed;
    SCPlayer* target = OnlineByName(name);
    if (target == nullptr) return kFrdOffline;
    target->CallPlayerWorld("FrdMgr:OnReqImtAction", target->GetID(), m_Owner->GetRoleName(),
                            m_Owner->GetID());
    return kFrdOk;
}

int32_t SCPlayerFriends::RecvReqImtAction(uint32_t /*accept*/, const char* replier, uint32_t replierId) {
    if (m_Owner == nullptr || replierId == m_Owner->GetID()) return kFrdFailed;
    if (OnlineById(replierId) == nullptr) return kFrdOffline;
    const SFriendInfo* info = FindFriend(replier);
    SFrdIntimityInfo* record = info != nullptr ? info->record : nullptr;
    if (record == nullptr || record->appellation < kAppScript || record->appellation > kAppMarried)
        return kFrdFailed;
    const uint32_t now = SUnixTimeStamp();
    const uint32_t buff = uint32_t(SPlayerCommonVar(kPlayerIntimityActBuffTime));
    // A lastAction of 0 means no action yet and skips the wait. With a wait of 60, a last action
    // at 1000 refuses 1059 and lets 1060 through.
    if (record->lastAction != 0 && now - record->lastAction < buff) return kFrdFailed;
    record->lastAction = now;
    // The world gets the action as an offset from kAppScript, so kAppScript itself is sent as 0.
    m_Owner->CallPlayerWorld("FrdMgr:DoImtAction", m_Owner->GetID(), replierId,
                             int(record->appellation - kAppScript));
    return kFrdOk;
}

void SCPlayerFriends::ForceDivorce() {
    // Zero means no divorce is pending. Clearing it first keeps DivorceStep from firing again on
    // the next pass.
    m_DivorceTime = 0;
    if (m_Owner != nullptr) m_Owner->CallPlayerWorld("FrdMgr:DoDivorce", m_Owner->GetID());
}

void SCPlayerFriends::DivorceStep() {
    if (m_DivorceTime == 0 || SUnixTimeStamp() - m_DivorceTime < kDivorceWait) return;
    ForceDivorce();
}

int32_t SCPlayerFriends::ReqSummon(SCPlayer* target, uint32_t sameLeagueOnly) {
    if (m_Owner == nullptr || target == nullptr) return kFrdFailed;
    if (CanSummonFrd(target->GetRoleName()) != kFrdOk) return kFrdNotAdded;
    if (GetAppellation(target->GetRoleName()) != kAppMarried) return kFrdNotMarried;
    // With erase 0 this only looks. An earlier summon to the same target blocks a new one until
    // its entry is taken out.
    if (IsReqSummonExist(target->GetID(), 0)) return kFrdFailed;
    if (sameLeagueOnly != 0) {
        const SCLeagueObj* league = target->GetLeague().GetLeagueObj();
        // Both players must be in the very same league object, and that league's state must be 1.
        if (league == nullptr || league->GetUnaryAttr(league_unary_state) != 1 ||
            league != m_Owner->GetLeague().GetLeagueObj())
            return kFrdNotLeague;
    }
    const int32_t wait = SPlayerCommonVar(kPlayerFriendInviteExpireTime);
    // A negative wait counts as 0. Adding to a std::map leaves m_SummonIt valid, so the sweep goes
    // on undisturbed.
    m_Summons[target->GetID()].expiry = SUnixTimeStamp() + uint32_t(wait > 0 ? wait : 0);
    target->CallPlayerWorld("FrdMgr:OnReqSummon", target->GetID(), m_Owner->GetRoleName(), m_Owner->GetID());
    return kFrdOk;
}

bool SCPlayerFriends::IsReqSummonExist(uint32_t targetId, uint32_t erase) {
    auto it = m_Summons.find(targetId);
    if (it == m_Summons.end()) return false;
    if (erase != 0) {
        // Erasing invalidates iterators to that entry, so the sweep cursor steps past it first.
        if (m_SummonIt == it) ++m_SummonIt;
        m_Summons.erase(it);
    }
    return true;
}

void SCPlayerFriends::ActiveFrdOp() {
    // The count is fixed before the loop, so a map of two entries gets two checks and is not gone
    // round twice in one call.
    const size_t checks =
        m_Summons.size() < kSummonChecksPerSecond ? m_Summons.size() : kSummonChecksPerSecond;
    const uint32_t now = SUnixTimeStamp();
    for (size_t i = 0; i < checks && !m_Summons.empty(); ++i) {
        if (m_SummonIt == m_Summons.end()) m_SummonIt = m_Summons.begin();
        // The cursor moves on before the entry may be erased, which keeps it valid for the next
        // call.
        auto it = m_SummonIt++;
        // An entry goes when its target is offline or its time has passed. In the second equal to
        // expiry it still stands.
        if (OnlineById(it->first) == nullptr || now > it->second.expiry) m_Summons.erase(it);
    }
}
