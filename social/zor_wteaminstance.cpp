// SWorldTeamRegestry's team instances: the team trap, the team's instance choice window kept in
// step with the captain's choice, the entry through the center's Enter message, and the vote on
// replaying a finished instance.
#include <algorithm>

#include "actor/zor_npc.h"
#include "map/zor_instancechoice.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_playerinstancechoicer.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercominvite.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_time.h"
#include "server/zor_stringres.h"
#include "social/zor_teamproto.h"
#include "social/zor_teamtext.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

// A living member farther than this (squared) from the trap's trigger keeps the team back.
constexpr int64_t kTrapReachSq = 1000000;
constexpr uint32_t kEnterAllChecks = 1023;
using teamproto::kTeamMsgEntryFails;
using teamproto::kTeamMsgNotReady;
using teamproto::kTeamMsgVoteRefused;
using teamproto::kTeamMsgVoteRunning;
using teamproto::kTeamMsgVoteStarted;
using teamproto::kTeamMsgVoteTimeout;
// Sent with kTeamMsgEntryFails, while the other messages in this file pass their own index as the
// code.
constexpr int32_t kEntryFailCode = 4;
// Added to the millisecond clock by StartVote, so a vote stays open for 10 seconds.
constexpr uint32_t kVoteMs = 10000;
// Vote answers.
constexpr uint32_t kVoteNone = 0;
constexpr uint32_t kVoteYes = 1;
constexpr uint32_t kVoteNo = 2;

// Tells one player and not the team. The index picks the text, and the code travels beside it
// because the two can differ, as they do for kTeamMsgEntryFails.
void TeamMsgTo(SPlayer& player, uint32_t index, int32_t code) {
    player.GetChater().SysMsgID(SStringResTeamID(index), code, kTeamMsgType, "", "", "", "", 0,
                                kTeamMsgShowMs, 1, 0);
}

// Both tests are needed: the choice window must be the player's current one, and a group must be
// set in it, 0 counting as none.
bool WaitsInChoice(SPlayer& player) {
    return player.GetSvrUIState().GetCurUIType() == player_svr_ui_instancechoicer &&
           player.GetInstanceChoicer().GetGroup() != 0;
}

}  // namespace

// Moves the team through a trap in one of two ways. If the trigger already stands on a map of the
// target template, the members on his map are moved within that instance. Otherwise the members
// are checked first and DoEnterInstance takes them in. Without a trigger the gathering test and
// the short move are both skipped. False means that nobody was moved.
bool SWorldTeamRegestry::TrapTo(uint32_t mapId, int32_t point, SPlayer* trigger, int32_t value4,
                                int32_t level, uint32_t statusId) {
    if (!SMapTemplateQueryer(mapId).IsValid()) return false;
    // Stays null without a trigger, and the entry check below then takes in members on whatever
    // map they are.
    SMap* triggerMap = nullptr;
    if (trigger != nullptr) {
        SNpc* body = trigger->GetNpc();
        if (uint32_t(trigger->GetTeamId()) != m_TeamId || body == nullptr) return false;
        triggerMap = trigger->GetMap();
        bool ready = true;
        // The walk cannot be broken off, so the flag turns the remaining calls into no-ops.
        // Members on other maps don't hold the team back, and neither does a dead one at any
        // distance, but a member on this map without a body does.
        EachMember([&](SPlayer& member) {
            if (!ready || member.GetMap() != triggerMap) return;
            SNpc* other = member.GetNpc();
            // Both sides are squared: a distance of 1000 gives 1000000 and still passes, 1001
            // gives 1002001 and does not.
            if (other == nullptr || (other->IsAlive() && other->DistanceSquareTo(body) > kTrapReachSq))
                ready = false;
        });
        if (!ready) {
            TeamMsgTo(*trigger, kTeamMsgNotReady, int32_t(kTeamMsgNotReady));
            if (SCWPlayerShrData* shared = trigger->GetShrData())
                shared->ChgWorldShrIData(player_shrw_team_trap, 1);
            return false;
        }
        // The current instance id is handed on, so the members stay together in the instance they
        // are in. This path returns before the entry checks, so level and statusId play no part in
        // it.
        if (triggerMap != nullptr && triggerMap->GetTemplateId() == mapId) {
            const uint32_t instance = triggerMap->GetInstanceId();
            EachMember([&](SPlayer& member) {
                if (member.GetMap() == triggerMap) member.ChangeMapToPos(mapId, point, instance, value4);
            });
            return true;
        }
    }
    // Without a trigger the members are checked against level 0, though DoEnterInstance below
    // still gets the level passed in.
    const int32_t checkLevel = trigger != nullptr ? level : 0;
    const SMapSet* maps = SGetMapSet();
    bool allowed = maps != nullptr;
    EachMember([&](SPlayer& member) {
        if (!allowed || (triggerMap != nullptr && member.GetMap() != triggerMap)) return;
        // A result of 0 means the member may enter. The status is asked for after that, and not at
        // all when statusId is 0 or the member has no body.
        if (maps->BasicChkCanEnter(mapId, member.GetIndex(), checkLevel, kEnterAllChecks) != 0)
            allowed = false;
        else if (statusId != 0 && member.GetNpc() != nullptr && !member.IsHaveStatus(statusId))
            allowed = false;
    });
    if (!allowed) return false;
    // The new instance takes over the mode of the one the trigger stands in, or 0 if there is no
    // such map.
    const int32_t mode = triggerMap != nullptr ? triggerMap->GetInstanceMode() : 0;
    DoEnterInstance(mapId, level, mode, uint32_t(point), 0, 0, 0, 0, 0, triggerMap);
    return true;
}

// Opens the window for the asking player first, because IsAllInstanceReady looks at his window
// too. If he was the last one missing, the window is opened again for the whole team, this time
// with 0 as the second argument.
void SWorldTeamRegestry::ReqChooseInstance(SPlayer* player, uint32_t group) {
    if (player == nullptr) return;
    player->GetSvrUIState().OpenInstanceChoicer(group, 1);
    if (!IsAllInstanceReady()) return;
    EachMember([&](SPlayer& member) { member.GetSvrUIState().OpenInstanceChoicer(group, 0); });
}

// True when the members all wait in the choice window with the same group and on the same map. The
// first member visited sets the group and map that the rest must match: groups 3, 3 and 5 give
// false. An empty team, or one whose m_Members differs in size from m_MemberCount, is not ready.
bool SWorldTeamRegestry::IsAllInstanceReady() const {
    if (m_Members.empty() || m_Members.size() != m_MemberCount) return false;
    bool ready = true, first = true;
    uint32_t group = 0;
    const SMap* map = nullptr;
    EachMember([&](SPlayer& member) {
        if (!ready) return;
        if (!WaitsInChoice(member)) {
            ready = false;
            return;
        }
        if (first) {
            first = false;
            group = member.GetInstanceChoicer().GetGroup();
            map = member.GetMap();
            return;
        }
        ready = member.GetInstanceChoicer().GetGroup() == group && member.GetMap() == map;
    });
    // If the walk visited nobody, ready would still be true, so at least one visited member is
    // required.
    return ready && !first;
}

void SWorldTeamRegestry::BroadcastInstanceChoiceRes(int32_t result, uint32_t playerId) {
    EachMember([&](SPlayer& member) { member.GetInstanceChoicer().SendFaildCond(result, playerId); });
}

// Enters with the captain's map, level, mode and position for everybody. The members are checked
// in one pass and entered in a second, so a single failure stops the entry before anyone's window
// is closed.
void SWorldTeamRegestry::ReqEnterInstance() {
    if (!IsAllInstanceReady()) return;
    SPlayer* captain = FindCaptain();
    if (captain == nullptr) return;
    const SPlayerInstanceChoicer& choice = captain->GetInstanceChoicer();
    const uint32_t map = choice.GetCurSelInstanceEnterMap();
    const int32_t level = choice.GetSelLv(), mode = choice.GetSelMode();
    const uint32_t position = choice.GetCurSelInstanceMapEnterPos();
    int32_t failed = 0;
    // Overwritten for each member checked, so it names the failing one only while failed is not 0.
    uint32_t failer = 0;
    EachMember([&](SPlayer& member) {
        if (failed != 0) return;
        failed = member.GetInstanceChoicer().ChkEnterCond(map, level);
        failer = member.GetID();
    });
    if (failed != 0) return BroadcastInstanceChoiceRes(failed, failer);
    SMap* source = captain->GetMap();
    EachMember([&](SPlayer& member) {
        member.GetInstanceChoicer().OnEnterMap(map, level);
        member.GetSvrUIState().Close();
    });
    DoEnterInstance(map, level, mode, position, 0, 0, 0, 0, 0, source);
}

// Sets the mode for the members and goes on after a failure. The failures are sent once the walk
// is over, each to the whole team: two failing members in a team of three make two broadcasts to
// three players.
void SWorldTeamRegestry::ReqSelInstanceMode(uint32_t mode) {
    std::vector<std::pair<int32_t, uint32_t>> failures;
    EachMember([&](SPlayer& member) {
        SPlayerInstanceChoicer& choice = member.GetInstanceChoicer();
        choice.SelMode(int32_t(mode));
        if (const int32_t result = choice.ChkEnterCond(0, -1)) failures.emplace_back(result, member.GetID());
    });
    for (const auto& [result, id] : failures) BroadcastInstanceChoiceRes(result, id);
}

// Unlike the mode, this stops at the first member whose check fails, so the team hears of one
// failure at most.
void SWorldTeamRegestry::ReqSelInstanceLv(int32_t level) {
    int32_t failed = 0;
    uint32_t failer = 0;
    EachMember([&](SPlayer& member) {
        if (failed != 0) return;
        SPlayerInstanceChoicer& choice = member.GetInstanceChoicer();
        choice.SelLv(level);
        failed = choice.ChkEnterCond(0, -1);
        failer = member.GetID();
    });
    if (failed != 0) BroadcastInstanceChoiceRes(failed, failer);
}

void SWorldTeamRegestry::ReqInstanceCanEnter(int32_t slotIndex) {
    SPlayer* player = LiveMember(slotIndex);
    if (player == nullptr) return;
    // The callback answers for the team as a whole: the first result that is not 0, or 0 if all
    // pass. Results of 0, 4 and 7 give 4.
    player->GetInstanceChoicer().SendCanEnterList([this](uint32_t map, int32_t lv) {
        int32_t first = 0;
        EachMember([&](SPlayer& member) {
            if (first == 0) first = member.GetInstanceChoicer().ChkEnterCond(map, lv);
        });
        return first;
    });
}

// ---- the recreate vote

void SWorldTeamRegestry::ReqReCreateInst() {
    StartVote(kTeamVoteReCreateInst, kVoteMs);
}

// Counts just the members on the captain's map, himself included. The captain must not be null.
// StartVote and EndVoteSuc share this test.
bool SWorldTeamRegestry::VoteEntryFails(SPlayer* captain, uint32_t parent, int32_t level) const {
    bool fails = false;
    EachMember([&](SPlayer& member) {
        if (!fails && member.GetMap() == captain->GetMap())
            fails = member.GetInstanceChoicer().ChkEnterCond(parent, level) != 0;
    });
    return fails;
}

// All the refusals come before m_VoteType is set, so a vote that cannot start leaves no state
// behind.
void SWorldTeamRegestry::StartVote(uint32_t type, uint32_t duration) {
    SPlayer* captain = FindCaptain();
    if (captain == nullptr) return;
    if (m_VoteType != kTeamVoteNone)
        return TeamMsgTo(*captain, kTeamMsgVoteRunning, int32_t(kTeamMsgVoteRunning));
    SMap* map = captain->GetMap();
    if (map == nullptr || type != kTeamVoteReCreateInst) return;
    const uint32_t parent = map->GetParentTemplateId();
    if (map->IsSameDescent(parent) == 0) return;
    if (VoteEntryFails(captain, parent, map->GetInstanceLv()))
        return TeamMsgTo(*captain, kTeamMsgEntryFails, kEntryFailCode);
    m_VoteType = type;
    // A vote begun at 50000 with 10000 to run has its deadline at 60000, and ProcessVote times it
    // out from 60001 on.
    m_VoteDeadline = uint64_t(SGetMilliSecondes()) + duration;
    // The captain isn't asked in the walk below, so his yes is entered here; without it
    // ProcessVote would wait for his answer.
    captain->GetTeamAgent().SetReInstVote(kVoteYes);
    EachMember([&](SPlayer& member) {
        if (&member == captain || member.GetMap() != map) return;
        member.GetTeamAgent().StartVoteRecreateInst();
    });
    TeamMsgTo(*captain, kTeamMsgVoteStarted, int32_t(kTeamMsgVoteStarted));
}

// Decides in a fixed order: the deadline first, then a refusal, then whether answers are still
// missing. One no therefore ends the vote while others are undecided. Without a captain on a map,
// nothing is decided in this call.
void SWorldTeamRegestry::ProcessVote() {
    if (m_VoteType == kTeamVoteNone) return;
    SPlayer* captain = FindCaptain();
    SMap* map = captain != nullptr ? captain->GetMap() : nullptr;
    if (map == nullptr) return;
    if (uint64_t(SGetMilliSecondes()) > m_VoteDeadline) {
        BroadcastSysMsgId(SStringResTeamID(kTeamMsgVoteTimeout), kTeamMsgVoteTimeout, kTeamMsgType);
        return EndVoteCommon();
    }
    bool waiting = false;
    SPlayer* refuser = nullptr;
    EachMember([&](SPlayer& member) {
        // Members who are not on the captain's map have no say, and their missing answers don't
        // hold up the vote.
        if (refuser != nullptr || member.GetMap() != map) return;
        const uint32_t answer = member.GetTeamAgent().GetReInstVote();
        if (answer == kVoteNo) refuser = &member;
        waiting = waiting || answer == kVoteNone;
    });
    if (refuser != nullptr) return EndVoteFailed(refuser);
    if (!waiting) EndVoteSuc();
}

// The text is sent before EndVoteCommon, which resets the type tested here.
void SWorldTeamRegestry::EndVoteFailed(SPlayer* refuser) {
    if (m_VoteType == kTeamVoteReCreateInst) {
        char text[kTeamTextRoom];
        FillTeamText(text, sizeof text, kTeamMsgVoteRefused, {refuser->GetRoleName()});
        BroadcastSysMsg(text, kTeamMsgVoteRefused, kTeamMsgType);
    }
    EndVoteCommon();
}

// Checks entry again, since members may have changed since the vote began. Then it readies those
// on the captain's map, looks up the entry position and enters the parent map.
void SWorldTeamRegestry::EndVoteSuc() {
    SPlayer* captain = FindCaptain();
    SMap* map = captain != nullptr ? captain->GetMap() : nullptr;
    if (map == nullptr || m_VoteType != kTeamVoteReCreateInst) return EndVoteCommon();
    const uint32_t parent = map->GetParentTemplateId();
    const int32_t level = map->GetInstanceLv();
    // A failing member keeps the vote running: the check repeats until the deadline.
    if (VoteEntryFails(captain, parent, level))
        return BroadcastSysMsgId(SStringResTeamID(kTeamMsgEntryFails), kEntryFailCode, kTeamMsgType);
    EachMember([&](SPlayer& member) {
        if (member.GetMap() != map) return;
        // The dead are revived before life and mana are filled, so the 100 percent is what they
        // enter with.
        if (member.IsDead()) member.ExcRevive(0, 0);
        if (SNpc* body = member.GetNpc()) {
            body->SetLifePercent(100);
            body->SetManaPercent(100);
        }
        member.GetInstanceChoicer().OnEnterMap(parent, level);
    });
    // The position stays 0 if there is no choice table or the parent isn't found in it. A negative
    // entry is raised to 0 before the cast, as -1 would become 4294967295.
    uint32_t position = 0, group = 0, slot = 0;
    if (const SInstanceChoice* choice = SGetInstanceChoice();
        choice != nullptr && choice->GetChoice(parent, group, slot))
        position = uint32_t(std::max(
            SInstanceChoiceQueryer(group).GetInt(SInstChoiceCol(int32_t(slot), kInstChoiceEnterPos)), 0));
    captain->GetTeamAgent().ReqRstInst(parent);
    // The vote is cleared before the entry, so a later ProcessVote doesn't decide it a second
    // time.
    EndVoteCommon();
    DoEnterInstance(parent, level, 0, position, 0, 0, 0, 0, 0, map);
}

// Tells the members visited, on the captain's map or not, and sets the type back to none, which is
// what lets StartVote accept a new vote.
void SWorldTeamRegestry::EndVoteCommon() {
    EachMember([&](SPlayer& member) { member.GetTeamAgent().EndVote(); });
    m_VoteType = kTeamVoteNone;
    m_VoteDeadline = 0;
}
