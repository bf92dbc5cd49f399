// SCLeagueMgr: the league war requests of players and scripts, the war server's remote requests
// from its children, the rewards and signup money of the war, and the war messages of the link.
#include <cstdio>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leaguewarsend.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "social/zor_centerchatmgr.h"

namespace {

constexpr uint32_t kFuncSwitchLeagueWar = 3;
// Result codes of the war requests. Players on this server get them through SCenterSendSocietyMsg,
// players of a child server as text through SocietyText.
constexpr int32_t kCodeOk = 0;
constexpr int32_t kCodeRefused = 1;
constexpr int32_t kCodeNoLeague = 45;
constexpr int32_t kCodeSigned = 99;
constexpr int32_t kCodeTooYoung = 100;
constexpr int32_t kCodeNotInWar = 101;
constexpr int32_t kCodeBye = 102;
constexpr int32_t kCodeSideFull = 103;
constexpr int32_t kCodeJoinedLate = 105;
constexpr int32_t kCodeNotSignupTime = 108;
constexpr int32_t kCodeNotSigned = 109;
constexpr int32_t kCodeSignupFull = 110;
constexpr int32_t kCodeInWar = 132;
constexpr int32_t kCodeNoMap = 133;
constexpr int32_t kCodeWarOff = 134;
constexpr int32_t kPositionLeader = 0;
constexpr int32_t kPositionVice = 1;
constexpr int32_t kOflOpWarAward = 5;
using cleagueproto::kStringReturned;
constexpr uint8_t kLgWarKindState = 0;
constexpr uint8_t kLgWarKindGoods = 1;
constexpr uint32_t kGoodsMsgLen = 24;
constexpr int32_t kFirstPage = 8;

bool WarOn() {
    return SIsEnableGlobalFuncSwitch(kFuncSwitchLeagueWar) != 0;
}

// Gives an empty text when no string resources are loaded, so callers can pass the result on
// unchecked.
const char* SocietyText(int32_t code) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? SIdToString(res->SocietyStringID(code)) : "";
}

// The child slot of the running link call when its configured id is srcSvrId; -1 otherwise.
int32_t CallingChild(uint32_t srcSvrId) {
    // The id named in the call must be the one configured for the child the call came from.
    // Outside a link call the slot is negative and the result is -1.
    const SGCrossSvr* cross = SGetCrossSvr();
    const int32_t child = SGetCrossCallChild();
    return cross != nullptr && child >= 0 && cross->GetChildSvrId(child) == int32_t(srcSvrId) ? child : -1;
}

}  // namespace

// The signup decision itself, shared by the local and the remote request. It takes no gold; that
// is left to the side that has the league.
int32_t SCLeagueMgr::DoSignWar(uint32_t srcSvrId, const char* leagueName, const char* leagueUuid, int32_t money,
                               int32_t score, uint32_t isContinue) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (!WarOn()) return kCodeWarOff;
    if (cfg == nullptr || !cfg->IsSignupWarTime()) return kCodeNotSignupTime;
    // GetLgWarLevel gives a negative level for a league outside the war, so 0 already means taking
    // part.
    if (m_Activity.GetLgWarLevel(leagueName) >= 0) return kCodeInWar;
    // A continued signup adds money to an existing one. It takes no new place, so the limit on
    // signups does not apply to it.
    if (isContinue != 0) {
        if (!m_Activity.HaveSignupWar(leagueName)) return kCodeNotSigned;
        return m_Activity.RspSignupWarEx(leagueName, uint32_t(money)) ? kCodeOk : kCodeRefused;
    }
    // Checked before the duplicate: when the list is full, a league that is already on it also
    // gets the full code here.
    if (m_Activity.GetSignups().size() >= kLgWarSignupMax) return kCodeSignupFull;
    if (m_Activity.HaveSignupWar(leagueName)) return kCodeSigned;
    return m_Activity.RspSignupWar(leagueName, leagueUuid, uint32_t(money), uint32_t(score), srcSvrId,
                                   SUnixTimeStamp())
               ? kCodeOk
               : kCodeRefused;
}

// Checks the player and the league on the server that has them, then either sends the request to
// the parent or decides it here. Missing data ends it without an answer; a failed rule is answered
// with a code.
void SCLeagueMgr::RspSignWar(uint32_t playerId, const char* leagueName, int32_t money, uint32_t isContinue) {
    SCPlayer* player = brsend::Online(playerId);
    if (SIsCurSvrDataLimit() || player == nullptr || leagueName == nullptr || leagueName[0] == 0) return;
    SCLeagueObj* league = FindLeagueByName(leagueName);
    if (league == nullptr) return SCenterSendSocietyMsg(player, kCodeNoLeague, 0);
    const int32_t needAge = lgwar::CfgInt(kLgSecWarTime, kLgSignupNeedCreateTime);
    // Compared as signed 64-bit values, so a creation time ahead of the clock counts as too young
    // instead of wrapping to a huge age.
    if (int64_t(SUnixTimeStamp()) - int64_t(league->GetCreateTime()) < int64_t(needAge))
        return SCenterSendSocietyMsg(player, kCodeTooYoung, 0);
    // Only the league's leader or vice-leader pays, at least the minimum and at most its gold.
    const int32_t position = player->GetLeague().GetPosition();
    const int32_t least = lgwar::CfgInt(kLgSecCommon, isContinue != 0 ? kLgWarMinContinueSignupMoney
                                                                       : kLgWarMinSignupMoney);
    // The named league must be the player's own, since the name comes with the request.
    if (player->GetLeague().GetLeagueObj() != league ||
        (position != kPositionLeader && position != kPositionVice) || money < least || money <= 0 ||
        money > league->GetUnaryAttr(league_unary_gold))
        return SCenterSendSocietyMsg(player, kCodeRefused, 0);
    const int32_t score = league->GetScoreValue();
    if (SIsCrossSvrEnabled()) {
        if (!brsend::ToParent("CLeagueMgr:RemoteRspSignWar", SGetSvrId(), leagueName, league->GetUUID(), money,
                                score, player->GetRoleName(), isContinue))
            return SCenterSendSocietyMsg(player, kCodeRefused, 0);
        // On a linked server the parent decides, and the gold moves into the signup money as soon
        // as the request is sent, before its result is known here.
        league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) - money);
        league->SetWarSignupMoney(league->GetWarSignupMoney() + money);
        return;
    }
    const int32_t code = DoSignWar(SGetSvrId(), leagueName, league->GetUUID(), money, score, isContinue);
    SCenterSendSocietyMsg(player, code, code == kCodeOk ? 1 : 0);
    if (code != kCodeOk) return;
    // Here the result is known at once, so gold moves only after an accepted signup. The two sums
    // must change together, since the signup money records what the league has paid.
    league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) - money);
    league->SetWarSignupMoney(league->GetWarSignupMoney() + money);
    lgwar::LeagueLog(lgwar::kEventSignup, league->GetUUID(), leagueName, money, 0);
    // Shows the player the signup list from its start, with the new entry in it.
    m_Activity.SendSrhWarSignup(player, kFirstPage, 0);
}

// Runs on the war server for a request sent by RspSignWar on a child. The caller is checked before
// any data is used.
void SCLeagueMgr::RemoteRspSignWar(uint32_t srcSvrId, const char* leagueName, const char* leagueUuid,
                                   int32_t money, int32_t score, const char* roleName, uint32_t isContinue) {
    const int32_t child = CallingChild(srcSvrId);
    if (child < 0) return lgwar::SysLog("RemoteRspSignWar failed, because uSrcSvrId is invalid!");
    if (leagueName == nullptr || leagueUuid == nullptr || roleName == nullptr) return;
    const int32_t code = DoSignWar(srcSvrId, leagueName, leagueUuid, money, score, isContinue);
    // The player is on the child, so the result goes there by role name, as text.
    if (SCenterChatMgr* chat = SGetCenterChatMgr())
        chat->SysMsgToChildSvrPlayer(child, roleName, SocietyText(code), 0, 0, code == kCodeOk ? 1 : 0);
    // Each child hears of the request, accepted or not; the last value, 1 or 0, tells which.
    const int32_t count = lgwar::ChildSvrCnt();
    for (int32_t slot = 0; slot < count; ++slot)
        brsend::ToChild(slot, "CLeagueMgr:ProcRecvWarSignup", leagueUuid, leagueName, money, score, roleName,
                        srcSvrId, isContinue, code == kCodeOk ? 1 : 0);
}

// The child's end of the broadcast made by RemoteRspSignWar, passed on to the activity unchanged.
void SCLeagueMgr::ProcRecvWarSignup(const char* leagueUuid, const char* leagueName, int32_t money, int32_t score,
                                    const char* roleName, uint32_t srcSvrId, uint32_t isContinue, uint32_t ok) {
    m_Activity.ProcRecvWarSignup(leagueUuid, leagueName, money, score, roleName, srcSvrId, isContinue, ok);
}

// Finds the map instance and the side for a league in the war. Both outputs are written only with
// kCodeOk, so callers must test the code first.
int32_t SCLeagueMgr::ChkFetchWarData(const char* leagueName, uint32_t& instance, int32_t& group) const {
    if (!WarOn()) return kCodeWarOff;
    if (m_Activity.GetLgWarLevel(leagueName) < 0) return kCodeNotInWar;
    // A league without an opponent in this round has no map to enter.
    if (m_Activity.ChkMatchByeByLgName(leagueName)) return kCodeBye;
    const uint32_t id = m_Activity.GetLgWarMapInstId(leagueName);
    if (id == 0) return kCodeNoMap;
    const int32_t side = m_Activity.GetLgWarGroupId(leagueName);
    if (side == -1) return kCodeNotInWar;
    // Each match has two slots, one per side, and each level has four matches. Level 2, match 1,
    // side 0 gives 6668 + 0 + 2 * (1 + 8) = 6686.
    const int32_t slot = 6668 + side + 2 * (m_Activity.GetLgWarAgainstIdx(leagueName) +
                                            4 * m_Activity.GetLgWarLevel(leagueName));
    // The range is checked before the shared data is read, so an odd level or match index is
    // refused instead of reading a foreign slot.
    if (slot < kLgWarEnterSlot0 || slot > SLeagueActivity::EnterSlot(7, 3, 1)) return kCodeRefused;
    // The slot's value is held against the member limit of one side; a value equal to the limit
    // already closes it.
    if (SGetCenterComShrData(slot) >= lgwar::CfgInt(kLgSecCommon, kLgWarMaxMember)) return kCodeSideFull;
    instance = id;
    group = side;
    return kCodeOk;
}

// The rules on the player are checked here; the war data is looked up here or, on a linked server,
// at the parent, which has it.
void SCLeagueMgr::RspToWarMap(uint32_t playerId) {
    SCPlayer* player = brsend::Online(playerId);
    if (player == nullptr) return;
    const SCLeagueObj* league = player->GetLeague().GetLeagueObj();
    if (league == nullptr) return SCenterSendSocietyMsg(player, kCodeNoLeague, 0);
    const int32_t needJoin = lgwar::CfgInt(kLgSecWarTime, kLgTrapToMapNeedJoinTime);
    // Counts from when the player joined this league, not from the league's creation as for a
    // signup.
    if (int64_t(SUnixTimeStamp()) - int64_t(player->GetLeague().GetJoinTime()) < int64_t(needJoin))
        return SCenterSendSocietyMsg(player, kCodeJoinedLate, 0);
    if (SIsCrossSvrEnabled()) {
        if (!brsend::ToParent("CLeagueMgr:RemoteRspToWarMap", SGetSvrId(), league->GetLeagueName(),
                                player->GetRoleName()))
            SCenterSendSocietyMsg(player, kCodeRefused, 0);
        return;
    }
    uint32_t instance = 0;
    int32_t group = 0;
    const int32_t code = ChkFetchWarData(league->GetLeagueName(), instance, group);
    if (code != kCodeOk) return SCenterSendSocietyMsg(player, code, 0);
    char command[96];
    std::snprintf(command, sizeof command, "ActivityEnv:OnPlyEnterLgWar(Me,%d,%u,%d)", int32_t(kLgWarMapTmpl),
                  instance, group);
    // The entry itself is done by the script on the player's world, which gets the map template,
    // the instance and the side.
    player->WorldExcScript(command);
}

// The parent's half of RspToWarMap. Only the child that asked gets an answer: a text if entry is
// refused, or the script command for the player to run there.
void SCLeagueMgr::RemoteRspToWarMap(uint32_t srcSvrId, const char* leagueName, const char* roleName) {
    const int32_t child = CallingChild(srcSvrId);
    if (child < 0) return lgwar::SysLog("RemoteRspToWarMap failed, because uSrcSvrId is invalid!");
    if (leagueName == nullptr || roleName == nullptr) return;
    uint32_t instance = 0;
    int32_t group = 0;
    const int32_t code = ChkFetchWarData(leagueName, instance, group);
    if (code != kCodeOk) {
        if (SCenterChatMgr* chat = SGetCenterChatMgr())
            chat->SysMsgToChildSvrPlayer(child, roleName, SocietyText(code), 0, 0, 0);
        return;
    }
    char command[96];
    std::snprintf(command, sizeof command, "ActivityEnv:OnPlyEnterRemoteLgWar(Me,%d,%u,%d)",
                  int32_t(kLgWarMapTmpl), instance, group);
    // Names the player by role name, as the player object exists only on the child.
    brsend::ToChild(child, "CPlayerMgr:PlayerExc", roleName, static_cast<const char*>(command));
}

// The three list requests answer the online player directly from the activity; for a player who is
// not online they do nothing.
void SCLeagueMgr::RspSrhWarSign(uint32_t playerId, int32_t maxCount, int32_t start) {
    if (SCPlayer* player = brsend::Online(playerId)) m_Activity.SendSrhWarSignup(player, maxCount, start);
}

void SCLeagueMgr::RspSrhWarAgainst(uint32_t playerId, int32_t level, int32_t tag) {
    if (SCPlayer* player = brsend::Online(playerId)) m_Activity.SendSrhWarAgainst(player, level, uint32_t(tag));
}

void SCLeagueMgr::RspSrhWarRank(uint32_t playerId, int32_t level) {
    if (SCPlayer* player = brsend::Online(playerId)) m_Activity.SendSrhWarRank(player, level);
}

// Ignored while the war is switched off or without a league name, so a late script call cannot
// change a result then.
void SCLeagueMgr::SetLgWarWinGroup(const char* leagueName, int32_t winnerValue, int32_t loserValue) {
    if (WarOn() && leagueName != nullptr && leagueName[0] != 0)
        m_Activity.SetLgWarWinGroup(leagueName, winnerValue, loserValue);
}

// Rewards a loaded league directly and leaves the others to the database. The score is given in
// both flag settings; the flags govern only the items and the leader's reward.
void SCLeagueMgr::WarRewardLeague(const char* leagueName, int32_t warLevel, int32_t rank, uint32_t giveItems,
                                  uint32_t giveLeader) {
    SCLeagueObj* league = leagueName != nullptr && leagueName[0] != 0 ? FindLeagueByName(leagueName) : nullptr;
    // An empty or null name also leads here, and the other method then drops it.
    if (league == nullptr) return WarRewardOfflineLeague(leagueName, warLevel, rank, giveItems, giveLeader);
    if (giveItems != 0) league->WarAwardItem(warLevel, rank);
    if (giveLeader != 0) league->WarAwardLeader(warLevel, rank);
    league->WarAwardScore(warLevel, rank);
}

void SCLeagueMgr::WarRewardOfflineLeague(const char* leagueName, int32_t warLevel, int32_t rank,
                                         uint32_t giveItems, uint32_t giveLeader) {
    // The unsigned comparison rejects negative ranks too: -1 becomes 4294967295. Valid ranks are 0
    // to 7.
    if (SIsCurSvrDataLimit() || leagueName == nullptr || leagueName[0] == 0 || uint32_t(rank) > 7) return;
    uint8_t record[8];
    SByteWriter w(record, sizeof record);
    // Fills the 8 bytes exactly: 4 for the first field, then one each for rank, level and the two
    // flags. Whoever reads the stored record depends on this order.
    w.U32(0).U8(uint8_t(rank)).U8(uint8_t(warLevel)).U8(giveItems != 0 ? 1 : 0).U8(giveLeader != 0 ? 1 : 0);
    SDBAddSocietyOfflineOp("", leagueName, kOflOpWarAward, 1, SBinary{record, sizeof record}, 0, 0, nullptr, 0,
                           -1);
}

// A loaded league is changed through its object, so that a later save cannot bring the old sum
// back; otherwise the database is written directly.
void SCLeagueMgr::ClearWarSignupMoney(const char* leagueUuid) {
    if (SIsCurSvrDataLimit() || leagueUuid == nullptr || leagueUuid[0] == 0) return;
    if (SCLeagueObj* league = FindLeague(leagueUuid))
        league->SetWarSignupMoney(0);
    else
        SDBSetSocietyWarSignMoney(leagueUuid, 0, nullptr, 0, -1);
}

// Pays the given amount back, to the loaded league or straight to the database, and then clears
// the signup money. The amount comes from the caller, not from the league's own record.
void SCLeagueMgr::ReturnWarSignupMoney(const char* leagueUuid, int32_t amount) {
    if (SIsCurSvrDataLimit() || leagueUuid == nullptr || leagueUuid[0] == 0) return;
    SCLeagueObj* league = FindLeague(leagueUuid);
    if (league != nullptr) {
        league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) + amount);
        if (SCenterChatMgr* chat = SGetCenterChatMgr())
            chat->LeagueMsg(leagueUuid, kStringReturned, 2000, 4, "", "", "", "", "", "", "");
    } else {
        SDBModifySocietyGold(leagueUuid, amount, -1, nullptr, 0, -1);
    }
    // Logged with a negative amount under the signup event, so a payment and its return cancel
    // out. The name is known only for a loaded league.
    lgwar::LeagueLog(lgwar::kEventSignup, leagueUuid, league != nullptr ? league->GetLeagueName() : "", 0, -amount);
    // Comes after the gold is returned, so the record of the payment does not outlive it.
    ClearWarSignupMoney(leagueUuid);
}

// Reads war messages of the link, told apart by their third byte. The length is checked first for
// that byte and then for the whole goods message.
void SCLeagueMgr::ProcessLgWarInfo(const uint8_t* data, uint32_t length) {
    if (SGetSvrType() != 0 || data == nullptr || length < 3) return;
    if (data[2] == kLgWarKindState) return m_Activity.ProcessLgWarSaveRsp(data, length);
    if (data[2] != kLgWarKindGoods || length < kGoodsMsgLen) return;
    SByteReader r(data, length);
    char name[kLgWarNameSize] = {};
    r.Skip(3).Bytes(name, kLgWarNameSize);
    // The name field may arrive filled to its last byte, so the end is set here before the name is
    // used as a string.
    name[kLgWarNameSize - 1] = 0;
    // The reader stands right behind the name, where the count follows. Goods for a league that is
    // not loaded are dropped.
    if (SCLeagueObj* league = FindLeagueByName(name)) league->ChgLeagueGoodsLeftCnt(r.I32());
}

// An unchanged id is skipped, as there is nothing to carry over in the activity.
void SCLeagueMgr::OnChangeSeverID(uint32_t oldId, uint32_t newId) {
    if (oldId != newId) m_Activity.OnChangeSeverID(oldId, newId);
}
