// The intimacy, appellation, marriage and intimacy-action rules of the center friend manager.
#include <cstdio>
#include <cstring>

#include "center/zor_centergmcmd.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerfriendmgr.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_cplayerfriends.h"
#include "social/zor_friendproto.h"

using namespace frdproto;

namespace {

constexpr int32_t kStatusBreakUp = 4305;
constexpr int32_t kStatusEngaged = 4306;
constexpr int32_t kStatusMarried = 4307;
constexpr int32_t kStatusEngageChecked = 4332;
constexpr int32_t kMailBreakUpTitle = 20;
constexpr int32_t kSocietyFailed = 1;
constexpr int32_t kSocietyNotFriends = 127;

SCPlayer* OnlineByName(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && !SFrdEmpty(name) ? mgr->FindPlayerByName(name) : nullptr;
}

SCPlayer* OnlineById(uint32_t id) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(id) : nullptr;
}

int32_t Sex(SCPlayer* player) {
    return player->GetShrData()->GetWorldShrIData(player_shrw_sex);
}

// The call runs on the player's own world. SFrdLuaLiteral turns the name into a script literal
// first, because the format adds no quotes and a bare name would be read as script text.
void CoupleName(SCPlayer* player, const char* partner) {
    char command[96];
    std::snprintf(command, sizeof command, "Me:GetFriends():OnChgNpcCoupleName(%s,%d)",
                  SFrdLuaLiteral(partner).c_str(), 1);
    player->WorldExcScript(command);
}

void BreakUpMail(const char* name) {
    SCenterMailMgr* mail = SGetCenterMailMgr();
    const SStringRes* res = SGetStringRes();
    if (mail == nullptr || res == nullptr) return;
    mail->SendMailToPlayer(name, res->MailResString(kMailBreakUpTitle), res->Id2String(kStrBreakUpText), 0, 0,
                           0, 0, 0, 0, 0, 1, 1, -1, -1, -1);
}

bool InDefaultGroupOf(SCPlayer* owner, const char* name) {
    const SFriendInfo* info = owner->GetFriends().FindFriend(name);
    return info != nullptr && info->group == kGroupDefault;
}

}  // namespace

// Tries the first player's friend entry, then the second's, so one online player whose entry has
// the record is enough. On success, other points at one of the caller's two strings and lives no
// longer than they do. The order can swap: if only second is online, self is second's player and
// other is first. When neither entry has a record, the result, self and other are all null.
SFrdIntimityInfo* SCenterFriendMgr::FindPair(const char* first, const char* second, SCPlayer*& self,
                                             const char*& other) {
    self = nullptr;
    other = nullptr;
    const char* id = nullptr;
    SFrdIntimityInfo* record = nullptr;
    if (SCPlayer* a = OnlineByName(first)) {
        a->GetFriends().GetIntimityInfo(second, id, record);
        if (record != nullptr) {
            self = a;
            other = second;
            return record;
        }
    }
    if (SCPlayer* b = OnlineByName(second)) {
        b->GetFriends().GetIntimityInfo(first, id, record);
        if (record != nullptr) {
            self = b;
            other = first;
        }
    }
    return record;
}

void SCenterFriendMgr::GiveStatus(SCPlayer* player, const char* name, int32_t status) {
    char command[96];
    if (player != nullptr) {
        std::snprintf(command, sizeof command, "Me:AddStatus(%d)", status);
        player->WorldExcScript(command);
        return;
    }
    std::snprintf(command, sizeof command, "GM:AddStatusToPlayer(%s,%d)", SFrdLuaLiteral(name).c_str(),
                  status);
    if (SCenterGMCmd* gm = SGetCenterGMCmd()) gm->Save(name, command);
}

int32_t SCenterFriendMgr::AddIntimity(const char* first, const char* second, int32_t amount) {
    if (SIsCurSvrDataLimit()) return 0;
    // A zero change reports success without looking for the pair, even where no record exists.
    if (amount == 0) return 1;
    SCPlayer* self = nullptr;
    const char* other = nullptr;
    SFrdIntimityInfo* r = FindPair(first, second, self, other);
    if (r == nullptr) return 0;
    // The sum is made in 64 bits so that it can fall below zero or pass the cap before it is
    // clamped. With intimity 5 and amount -8 it is -3, and 0 is stored; in unsigned 32-bit
    // arithmetic it would wrap to 4294967293.
    const int64_t sum = int64_t(r->intimity) + amount;
    r->intimity = uint32_t(sum < 0 ? 0 : sum > kMaxIntimity ? kMaxIntimity : sum);
    // The threshold moves a pair between kAppRelated and kAppClose and leaves other appellations
    // alone. With a threshold of 100, 95 plus 5 reaches 100 and makes the pair close; a later loss
    // of 1 leaves 99 and makes it related again.
    const uint32_t threshold = uint32_t(SPlayerCommonVar(kPlayerFrdAppellationMinVal0 + int(kAppClose)));
    if (r->appellation == kAppRelated && r->intimity >= threshold)
        r->appellation = kAppClose;
    else if (r->appellation == kAppClose && r->intimity < threshold)
        r->appellation = kAppRelated;
    DBSetIntimity(r);
    return 1;
}

// Returns 1 only when the appellation was changed. Engagement and marriage need both players
// online; the other values go through the tail, where the partner may be offline.
int32_t SCenterFriendMgr::ChgAppellation(const char* first, const char* second, uint32_t value) {
    if (SIsCurSvrDataLimit() || value > kAppMarried) return 0;
    SCPlayer* self = nullptr;
    const char* otherName = nullptr;
    SFrdIntimityInfo* r = FindPair(first, second, self, otherName);
    // Without a record, only an engagement between two online players may start one. NewIntimity
    // makes it kAppRelated, so the steps below treat it like a record that was found.
    if (r == nullptr) {
        SCPlayer* a = OnlineByName(first);
        SCPlayer* b = OnlineByName(second);
        if (a == nullptr || b == nullptr || value != kAppEngaged) return 0;
        r = NewIntimity(first, second);
        if (r == nullptr) return 0;
        self = b;
        otherName = a->GetRoleName();
    }
    if (r->appellation == value) return 0;
    SCPlayer* other = OnlineByName(otherName);
    if (value == kAppEngaged || value == kAppMarried) {
        // Both players get script calls and statuses here, so the partner has to be online. self
        // already is, as the record was reached through that player.
        if (other == nullptr) return 0;
        int32_t status = kStatusMarried;
        if (value == kAppEngaged) {
            if (Sex(self) == Sex(other) || self->GetFriends().HasCouple() || other->GetFriends().HasCouple())
                return 0;
            r->appellation = kAppEngaged;
            CoupleName(self, other->GetRoleName());
            CoupleName(other, self->GetRoleName());
            status = kStatusEngaged;
        } else {
            // Marriage is reached only from an engagement, where the sex and couple checks are
            // made.
            if (r->appellation != kAppEngaged) return 0;
            r->appellation = kAppMarried;
            // Time 0 clears the divorce time and requester. The appellation is set first because
            // ChgDivorceTime passes the record's current value to both facets.
            ChgDivorceTime(self->GetRoleName(), other->GetRoleName(), 0);
        }
        for (SCPlayer* p : {self, other}) {
            p->GetFriends().OnAppellationChg(value, 0, "");
            GiveStatus(p, p->GetRoleName(), status);
        }
        DBSetIntimity(r);
        return 1;
    }
    const uint32_t old = r->appellation;
    r->appellation = value;
    if ((old == kAppEngaged || old == kAppMarried) && value == kAppRelated) {
        // Names are copied: the record's fields change below.
        char selfName[kNameField];
        char partner[kNameField];
        std::snprintf(selfName, sizeof selfName, "%s", self->GetRoleName());
        std::snprintf(partner, sizeof partner, "%s", otherName);
        // By now the record holds the new value, so both facets are told kAppRelated, and the
        // divorce fields are cleared.
        ChgDivorceTime(selfName, partner, 0);
        GiveStatus(self, selfName, kStatusBreakUp);
        // other is null when the partner is offline; GiveStatus then saves the status under the
        // copied name.
        GiveStatus(other, partner, kStatusBreakUp);
        BreakUpMail(selfName);
        BreakUpMail(partner);
    }
    DBSetIntimity(r);
    return 1;
}

// Carries out the engagement as well as checking it. Refusals after the online test are told to
// the first player only; if either player is offline, it returns 0 with no message.
int32_t SCenterFriendMgr::EngagePreChk(const char* first, const char* second) {
    SCPlayer* a = OnlineByName(first);
    SCPlayer* b = OnlineByName(second);
    if (a == nullptr || b == nullptr) return 0;
    if (!InDefaultGroupOf(a, second) || !InDefaultGroupOf(b, first)) {
        SCenterSendSocietyMsg(a, kSocietyNotFriends, 0);
        return 0;
    }
    if (ChgAppellation(first, second, kAppEngaged) == 0) {
        SCenterSendSocietyMsg(a, kSocietyFailed, 0);
        return 0;
    }
    GiveStatus(a, first, kStatusEngageChecked);
    return 1;
}

int32_t SCenterFriendMgr::ChgDivorceTime(const char* name, const char* partner, uint32_t time) {
    if (SIsCurSvrDataLimit()) return 0;
    SCPlayer* player = OnlineByName(name);
    if (player == nullptr) return 0;
    const char* id = nullptr;
    SFrdIntimityInfo* r = nullptr;
    player->GetFriends().GetIntimityInfo(partner, id, r);
    if (r == nullptr) return 0;
    // A time other than 0 names this player as the requester; 0 empties the field, which is how
    // ChgAppellation resets it.
    const char* requester = time != 0 ? player->GetRoleName() : "";
    char who[kNameField];
    std::snprintf(who, sizeof who, "%s", requester);
    player->GetFriends().OnAppellationChg(r->appellation, time, who);
    if (SCPlayer* other = OnlineByName(partner))
        other->GetFriends().OnAppellationChg(r->appellation, time, who);
    r->divorceTime = time;
    // The copy takes as many bytes as divorceRequester holds, so that field must not be larger
    // than the kNameField buffer.
    std::memcpy(r->divorceRequester, who, sizeof r->divorceRequester);
    DBSetIntimity(r);
    return 1;
}

void SCenterFriendMgr::ForceDivorce(uint32_t playerId) {
    if (SCPlayer* player = OnlineById(playerId)) player->GetFriends().ForceDivorce();
}

int32_t SCenterFriendMgr::AddAppendRelation(const char* first, const char* second, uint32_t flag) {
    if (SIsCurSvrDataLimit() || flag >= 2) return 0;
    SCPlayer* self = nullptr;
    const char* other = nullptr;
    SFrdIntimityInfo* r = FindPair(first, second, self, other);
    // Flag 0 passes the range test but ends here, since a value masked with 0 equals 0, so only
    // flag 1 can change the record. A bit that is already set also returns 0 and saves nothing.
    if (r == nullptr || (r->appendRelation & flag) == flag) return 0;
    r->appendRelation |= flag;
    DBSetIntimity(r);
    return 1;
}

int32_t SCenterFriendMgr::RmvAppendRelation(const char* first, const char* second, uint32_t flag) {
    if (SIsCurSvrDataLimit() || flag >= 2) return 0;
    SCPlayer* self = nullptr;
    const char* other = nullptr;
    SFrdIntimityInfo* r = FindPair(first, second, self, other);
    if (r == nullptr || (r->appendRelation & flag) == 0) return 0;
    r->appendRelation &= ~flag;
    DBSetIntimity(r);
    return 1;
}

void SCenterFriendMgr::ReqImtAction(uint32_t playerId, const char* friendName, uint32_t notify) {
    SCPlayer* player = OnlineById(playerId);
    if (player == nullptr) return;
    const int32_t code = player->GetFriends().ReqImtAction(friendName);
    if (code != kFrdOk && notify != 0) SCenterSendFriendMsg(player, code);
}

void SCenterFriendMgr::ReplyReqImtAction(uint32_t replierId, uint32_t accept, const char*,
                                         uint32_t proposerId, uint32_t notify) {
    SCPlayer* replier = OnlineById(replierId);
    SCPlayer* proposer = OnlineById(proposerId);
    if (replier == nullptr || proposer == nullptr || accept == 0) return;
    // The proposer's facet handles the answer, while an error code goes to the replier, whose
    // acceptance failed.
    const int32_t code = proposer->GetFriends().RecvReqImtAction(accept, replier->GetRoleName(), replierId);
    if (code != kFrdOk && notify != 0) SCenterSendFriendMsg(replier, code);
}
