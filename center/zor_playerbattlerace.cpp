/*
 * A paid step (flower or egg, wager, watch seat) crosses to the center twice: a Req call sends it
 * after local checks, the center's order comes back through an Exc call that takes the money, and
 * an RspDo call then reports what was taken. Nothing is taken in the request itself, so a refusal
 * up to that point needs no refund. Premium currency is paid through the bill agent and ends in
 * OnIBCostResult; game and bound money go through TakeMoney and, on a child server, wait in m_Take
 * until OnMoneySaved. Checks read the tournament state afresh from the shared slots, and the
 * player is looked up by pool slot on each use.
 */
#include "center/zor_playerbattlerace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "actor/zor_npc.h"
#include "center/zor_battleracecfg.h"
#include "center/zor_battleracemgr.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_battleracetime.h"
#include "center/zor_centerbattleracemgr.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercall.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_svrglobal.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldchatmgr.h"

namespace {

using Mgr = SBattleRaceMgr;

// The two pay reasons also label the refunds in PayBack, so a take and its return are booked under
// the same reason.
constexpr int32_t kReasonWatchPay = 298;
constexpr int32_t kReasonWagerPay = 299;
constexpr int32_t kReasonVoucher = 309;
constexpr int32_t kReasonAwardBindMoney = 310;
// Indexed by SCostKind, so the order must follow that enum: kCostWager (2) gives 296.
// OnIBCostResult leaves before the lookup for a kind outside 0..3.
constexpr int32_t kMoneyEvents[4] = {294, 295, 296, 297};

int32_t Slot(int32_t slot) {
    return SGetCenterComShrData(slot);
}

// A watch type, round, against index, group or kind out of its range.
bool Out(int32_t v, int32_t most) {
    // The upper bound is included: Out(round, 2) accepts 0, 1 and 2, and Out(against, 3) accepts
    // four indexes.
    return v < 0 || v > most;
}

// The window of a kind and index is built and open now.
bool WindowOpen(int32_t kind, int32_t index) {
    SBattleRaceTimeObj window(kind);
    // NeedOpen is asked only after Init has succeeded, so a window that cannot be built counts as
    // closed.
    return window.Init(index) && window.NeedOpen();
}

// Free and bound premium currency together, since a premium price may be paid from both. Each part
// is widened before the addition, so the sum cannot overflow 32 bits.
int64_t Premium(const SPlayer* p) {
    return int64_t(p->GetSyncAttr(kSyncIB)) + int64_t(p->GetSyncAttr(kSyncBindIB));
}

void LogEnterFailed(const char* text) {
    SSysDbgLog(text, kSysLogBattleRace, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

// Null when the slot is empty or its player is no longer valid. The center's answers arrive later
// than the requests, so each entry point has to test the result again instead of relying on an
// earlier check.
SPlayer* SPlayerBattleRace::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Turns a refusal code into a yes or no and tells the player why when show is set. Code 0 sends no
// message.
bool SPlayerBattleRace::Can(int32_t code, int32_t show) const {
    if (code != 0 && show != 0) SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
    return code == 0;
}

bool SPlayerBattleRace::ChkOpTime() {
    const uint32_t now = SSocialClock::Ms();
    // The bound itself is still too early: after a request passed at 1000 ms, one at 1200 is
    // refused and one at 1201 passes. A refused try leaves the stamp alone, so repeated clicking
    // does not prolong the wait. All requests share this one stamp, the searches and the score
    // shop included.
    if (now <= m_LastReqTime + kOpInterval) return false;
    m_LastReqTime = now;
    return true;
}

// ---- checks

int32_t SPlayerBattleRace::ChkSignupQulify() const {
    // The order of the tests decides which refusal the player sees: no tournament, then the wrong
    // stage, then the level, then a stage whose sign-up is not open at the moment.
    const SPlayer* p = Player();
    if (p == nullptr) return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    if (state != Mgr::kQualify) return kResNotSignTime;
    if (p->GetLevel() < SBRCfgInt(kBRCommonVar, kComNeedLevel)) return kResLowLevel;
    if (Slot(Mgr::kSlotSubState) != 1) return kResNotSignTime;
    return 0;
}

int32_t SPlayerBattleRace::ChkPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type,
                                       int32_t count) const {
    const SPlayer* p = Player();
    // A count below 1 has to be refused here, before it is multiplied: a negative count would make
    // the cost negative and pass the money test below.
    if (p == nullptr || count < 1 || Out(type, 1) || Out(round, 2) || Out(against, 3) || Out(group, 1))
        return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    if (state != Mgr::kFinals) return kResNotFinals;
    const Mgr* mgr = SGetBattleRaceMgr();
    // The price is held in 64 bits so that price times count cannot wrap: 3,000,000 times 1,000 is
    // 3,000,000,000, beyond a 32-bit integer. Without a manager the price counts as 0 and the
    // money test passes, but ExcPlyOpCost takes nothing without a manager either.
    const int64_t price = mgr != nullptr ? mgr->GetPlayerOpCostIB(uint32_t(type)) : 0;
    if (price * count > Premium(p)) return kResNoPremium;
    // Sub-state 1 is the one in which ChkEnterMatch admits the fighters, so flowers, eggs and
    // wagers close exactly while entry is open. Outside it they are accepted for the current round
    // alone.
    if (Slot(Mgr::kSlotSubState) == 1 || round != Slot(Mgr::kSlotRound)) return kResOpClosed;
    return 0;
}

int32_t SPlayerBattleRace::ChkWager(int32_t round, int32_t against, int32_t group, int32_t type,
                                    int32_t amount) const {
    const SPlayer* p = Player();
    if (p == nullptr || amount < 1 || Out(type, 1) || Out(round, 2) || Out(against, 3) || Out(group, 1))
        return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    if (state != Mgr::kFinals) return kResNotFinals;
    // Type 0 stakes premium currency and type 1 bound money; ExcWagerCost splits the payment the
    // same way. This is an early test only, since the balance can change before the center's order
    // arrives and the payment itself decides.
    if (type == 0 && amount > Premium(p)) return kResNoPremium;
    if (type == 1 && amount > p->GetBindMoneyInBox()) return kResNoBindMoney;
    if (Slot(Mgr::kSlotSubState) == 1 || round != Slot(Mgr::kSlotRound)) return kResOpClosed;
    return 0;
}

int32_t SPlayerBattleRace::ChkReceiveWAward(int32_t round, int32_t against) const {
    if (Player() == nullptr || Out(round, 2) || Out(against, 3)) return kResBadArg;
    // During the finals a round that has not been reached is refused: with round 1 running, 0 and
    // 1 pass and 2 does not. In other states any round in range passes. Whether the player has an
    // award there is left to the center.
    if (Slot(Mgr::kSlotState) == Mgr::kFinals && round > Slot(Mgr::kSlotRound)) return kResRoundAhead;
    return 0;
}

int32_t SPlayerBattleRace::ChkEnterWatch(int32_t against, int32_t type) const {
    const SPlayer* p = Player();
    if (p == nullptr || Out(against, 3)) return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    if (state != Mgr::kFinals) return kResNotFinals;
    const Mgr* mgr = SGetBattleRaceMgr();
    const int32_t price = mgr != nullptr ? mgr->GetWatchCostIB(uint32_t(type)) : 0;
    // Type 0 pays for the seat with game money and type 1 with premium currency, although both
    // prices come from the same lookup.
    if (type == 0 && price > p->GetMoneyInBox()) return kResNoMoney;
    if (type == 1 && price > Premium(p)) return kResNoPremium;
    // Spectators are admitted by the watch window of the current round, not by the sub-state that
    // lets the fighters in.
    if (!WindowOpen(SBattleRaceTimeObj::kWatch, Slot(Mgr::kSlotRound))) return kResNotEnterTime;
    return 0;
}

int32_t SPlayerBattleRace::ChkEnterMatch() const {
    const SPlayer* p = Player();
    if (p == nullptr) return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    if (state != Mgr::kFinals) return kResNotFinals;
    if (p->GetLevel() < SBRCfgInt(kBRCommonVar, kComNeedLevel)) return kResLowLevel;
    if (Slot(Mgr::kSlotSubState) != 1) return kResNotEnterTime;
    return 0;
}

int32_t SPlayerBattleRace::ChkDrawLots() const {
    if (Player() == nullptr) return kResBadArg;
    const int32_t state = Slot(Mgr::kSlotState);
    if (state == Mgr::kFree) return kResNotOpen;
    const Mgr* mgr = SGetBattleRaceMgr();
    // The null test must stand before CurIsLastWeek. A wrong stage, a week other than the last and
    // a closed window all give the same refusal code.
    if (state != Mgr::kDrawLots || mgr == nullptr || !mgr->CurIsLastWeek() ||
        !WindowOpen(SBattleRaceTimeObj::kPlyDrawLots, 0))
        return kResNotDrawTime;
    return 0;
}

bool SPlayerBattleRace::CanSignupQulify(int32_t show) const {
    return Can(ChkSignupQulify(), show);
}
bool SPlayerBattleRace::CanPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type,
                                    int32_t count, int32_t show) const {
    return Can(ChkPlayerOp(round, against, group, type, count), show);
}
bool SPlayerBattleRace::CanWager(int32_t round, int32_t against, int32_t group, int32_t type, int32_t amount,
                                 int32_t show) const {
    return Can(ChkWager(round, against, group, type, amount), show);
}
bool SPlayerBattleRace::CanReceiveWAward(int32_t round, int32_t against, int32_t show) const {
    return Can(ChkReceiveWAward(round, against), show);
}
bool SPlayerBattleRace::CanEnterWatch(int32_t against, int32_t type, int32_t show) const {
    return Can(ChkEnterWatch(against, type), show);
}
bool SPlayerBattleRace::CanEnterMatch(int32_t show) const {
    return Can(ChkEnterMatch(), show);
}
bool SPlayerBattleRace::CanDrawLots(int32_t show) const {
    return Can(ChkDrawLots(), show);
}

// ---- requests: the check, the rate test, then the call to the center

void SPlayerBattleRace::ReqSignupQulify() {
    SPlayer* p = Player();
    // The check runs before the rate test because a passed ChkOpTime stamps the time. A request
    // refused by its check therefore does not use up the 200 ms, and the player can correct it at
    // once. The other requests keep this order.
    if (p == nullptr || !CanSignupQulify(1) || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspSignQulify", p->GetID());
}

void SPlayerBattleRace::ReqPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type,
                                    int32_t count) {
    SPlayer* p = Player();
    if (p == nullptr || !CanPlayerOp(round, against, group, type, count, 1) ||
        !Can(ChkOpTime() ? 0 : kResTooFast, 1))
        return;
    // The price is not sent. ExcPlyOpCost works it out again when the center orders the payment.
    SCallCenterRpc("CBRMgr:RspChkPlyOp", p->GetID(), round, against, group, type, count);
}

void SPlayerBattleRace::ReqWager(int32_t round, int32_t against, int32_t group, int32_t type,
                                 int32_t amount) {
    SPlayer* p = Player();
    if (p == nullptr || !CanWager(round, against, group, type, amount, 1) ||
        !Can(ChkOpTime() ? 0 : kResTooFast, 1))
        return;
    SCallCenterRpc("CBRMgr:RspChkWager", p->GetID(), round, against, group, type, amount);
}

void SPlayerBattleRace::ReqReceiveWAward(int32_t round, int32_t against) {
    SPlayer* p = Player();
    if (p == nullptr || !CanReceiveWAward(round, against, 1) || !Can(ChkOpTime() ? 0 : kResTooFast, 1))
        return;
    SCallCenterRpc("CBRMgr:RspRecWAward", p->GetID(), round, against);
}

void SPlayerBattleRace::ReqEnterWatch(int32_t against, int32_t type) {
    SPlayer* p = Player();
    if (p == nullptr || !CanEnterWatch(against, type, 1) || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspChkEnterW", p->GetID(), against, type);
}

void SPlayerBattleRace::ReqEnterMatch() {
    SPlayer* p = Player();
    if (p == nullptr || !CanEnterMatch(1) || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspEnterM", p->GetID());
}

void SPlayerBattleRace::ReqDrawLots(uint32_t choice) {
    SPlayer* p = Player();
    if (p == nullptr || !CanDrawLots(1) || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspDrawLots", p->GetID(), choice);
}

void SPlayerBattleRace::ReqSrhQulifyRank(int32_t page) {
    SPlayer* p = Player();
    if (p == nullptr || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    // With cross-server play enabled the ranking is asked of the center; otherwise this world
    // queries the database itself.
    if (SIsCrossSvrEnabled()) {
        SCallCenterRpc("CBRMgr:RspSrhQR", p->GetID(), 0, page);
        return;
    }
    uint8_t context[brproto::kDbContext];
    // The context identifies the answer: the module, the kind of query and the player's id, in
    // this order. The id is stored rather than a pointer, since the player may be gone when the
    // answer arrives.
    SByteWriter(context, sizeof context).U8(brproto::kDbModule).U8(brproto::kDbSrhQR).U32(p->GetID());
    SDBQueryBattleRaceRank(p->GetUUIDStr(), 0, page, brproto::kQrPageRows, context, sizeof context,
                           p->GetDataSvr());
}

void SPlayerBattleRace::ReqSrhPlyOpRank() {
    SPlayer* p = Player();
    if (p == nullptr || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    if (SIsCrossSvrEnabled()) {
        SCallCenterRpc("CBRMgr:RspSrhOPR", p->GetID());
        return;
    }
    uint8_t context[brproto::kDbContext];
    // Same layout as for the qualifying rank; the kind byte is what tells the two answers apart.
    SByteWriter(context, sizeof context).U8(brproto::kDbModule).U8(brproto::kDbSrhOPR).U32(p->GetID());
    SDBQueryBattleRaceOpRank(p->GetUUIDStr(), 0, brproto::kOprRows, context, sizeof context, p->GetDataSvr());
}

void SPlayerBattleRace::ReqSrhFinalsAgainst() {
    SPlayer* p = Player();
    if (p == nullptr || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspSrhFA", p->GetID());
}

void SPlayerBattleRace::ReqSrhFinalsRaceInfo(int32_t round, int32_t against) {
    SPlayer* p = Player();
    if (p == nullptr || !Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    SCallCenterRpc("CBRMgr:RspSrhFRI", p->GetID(), round, against);
}

void SPlayerBattleRace::ReqOpenScoreShop() {
    // The shop needs no call to the center, yet opening it counts against the shared request
    // interval.
    if (!Can(ChkOpTime() ? 0 : kResTooFast, 1)) return;
    if (SPlayer* p = Player()) p->GetSvrUIState().OpenSale(kScoreShop);
}

// ---- the center's calls

void SPlayerBattleRace::ProcSignSuc(int32_t races) {
    if (SPlayer* p = Player()) p->GetTask().ChgTaskVal(kSignedRacesTask, uint32_t(races));
}

// The values a to d travel with the payment and come back in OnIBCostResult, where their meaning
// depends on kind. For flowers, eggs and wagers they are round, against, group and the count or
// stake; for a watch seat they are against and watch type, with the rest 0.
void SPlayerBattleRace::StartCost(int32_t cost, int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d) {
    // A child server's payment writes its charge with it, so that no payment stands uncharged.
    if (SPlayer* p = Player())
        p->GetIBAgent().ReqBattleRaceCost(cost, 1, kind, a, b, c, d,
                                          SCenterBattleRaceMgr::IsChild() ? p->GetUUIDStr() : "");
}

void SPlayerBattleRace::ExcPlyOpCost(int32_t round, int32_t against, int32_t group, int32_t type,
                                     int32_t count) {
    const Mgr* mgr = SGetBattleRaceMgr();
    // The type is passed on as the cost kind, 0 for kCostFlower and 1 for kCostEgg. The range test
    // keeps a larger value from being paid as a wager (2) or a watch seat (3).
    if (Player() == nullptr || mgr == nullptr || Out(type, 1)) return;
    const int64_t total = int64_t(mgr->GetPlayerOpCostIB(uint32_t(type))) * count;
    // The agent takes a 32-bit cost. A product that does not fit is dropped before the cast, with
    // nothing paid and nothing confirmed.
    if (total < 0 || total > INT32_MAX) return;
    StartCost(int32_t(total), type, round, against, group, count);
}

void SPlayerBattleRace::ExcWagerCost(int32_t round, int32_t against, int32_t group, int32_t type,
                                     int32_t amount) {
    SPlayer* p = Player();
    if (p == nullptr || amount <= 0) return;
    // Premium currency goes to the bill agent and is confirmed when its result arrives, while
    // bound money is taken directly.
    if (type == 0)
        ExcWagerCostResult(round, against, group, amount);
    else if (type == 1)
        TakeMoney(brproto::kPayBindMoney, amount, round, against, group);
}

void SPlayerBattleRace::ExcEnterWCost(int32_t against, int32_t type) {
    SPlayer* p = Player();
    const Mgr* mgr = SGetBattleRaceMgr();
    if (p == nullptr || mgr == nullptr) return;
    // The price is read again here, so the charge follows the settings at payment time and not
    // those at the request. A price of 0 or less ends the step with nothing taken.
    const int32_t price = mgr->GetWatchCostIB(uint32_t(type));
    if (price <= 0) return;
    // Round and group are passed as 0 because the confirmation of a watch seat carries only the
    // against index.
    if (type == 0)
        TakeMoney(brproto::kPayGameMoney, price, 0, against, 0);
    else if (type == 1)
        ExcEnterWCostResult(against, price);
}

// Off a child server the money is taken and confirmed in this one call and take.op stays empty. On
// a child server the call ends once the save has been started, and OnMoneySaved confirms later.
void SPlayerBattleRace::TakeMoney(int32_t kind, int32_t amount, int32_t round, int32_t against,
                                  int32_t group) {
    SPlayer* p = Player();
    if (p == nullptr) return;
    STake take;
    take.kind = kind;
    take.amount = amount;
    take.round = round;
    take.against = against;
    take.group = group;
    const bool child = SCenterBattleRaceMgr::IsChild();
    if (child) {
        // One take at a time, and none into a final save, whose writes no longer carry it.
        SUUID id;
        // Both the waiting-take test and the creation of the id come before the payment, so a
        // failure in either leaves the player's money untouched.
        if (!Can(m_Take.op[0] == 0 && p->GetState() != kPlayerStateLogout ? 0 : kResTooFast, 1) ||
            SUUID::Generate(id) == 0)
            return;
        id.ToString(take.op, sizeof take.op);
    }
    const bool paid = kind == brproto::kPayBindMoney ? p->BindPay(amount, kReasonWagerPay, 0)
                                                     : p->Pay(amount, kReasonWatchPay, 0);
    if (!paid) return;
    if (child) {
        // The money is confirmed once its write, which carries the take, has landed.
        m_Take = take;
        // m_Take has to be filled before the save starts, because the write finds the take through
        // GetTake. If the save does not start, the take is cleared first, so that the refund below
        // is not followed by a confirmation from a later save.
        if (p->GetDBMgr().SaveSubTask(kDBCommonData)) return;
        m_Take = STake();
    } else if (ConfirmMoney(take)) {
        return;
    }
    // Mend: the confirmation says what was taken, so that the center can give it back; money
    // that was not written as taken, or cannot reach the center, comes back at once.
    PayBack(kind, amount, 0);
}

// The arguments must match those OnIBCostResult sends to the same center methods. For a wager, 1
// marks bound money; the amount then stands twice, as the stake and as what was paid, followed by
// a bound premium part of 0. Any other kind is confirmed as a watch seat of type 0.
bool SPlayerBattleRace::ConfirmMoney(const STake& take) const {
    const SPlayer* p = Player();
    if (p == nullptr) return false;
    if (take.kind == brproto::kPayBindMoney)
        return SCallCenterRpc("CBRMgr:RspDoWager", p->GetID(), take.round, take.against, take.group, 1,
                              take.amount, take.amount, 0, static_cast<const char*>(take.op));
    return SCallCenterRpc("CBRMgr:RspDoEnterW", p->GetID(), take.against, 0, take.amount, 0,
                          static_cast<const char*>(take.op));
}

void SPlayerBattleRace::OnMoneySaved() {
    if (m_Take.op[0] == 0) return;
    // The take is copied and cleared before it is confirmed. A later landed write then finds
    // nothing to confirm a second time, a new take may begin, and the logout no longer waits for
    // this one.
    const STake take = m_Take;
    m_Take = STake();
    // The take's charge stands in the database with it: one that cannot be confirmed comes back
    // from there, kept at the child's next start, never here as well.
    if (ConfirmMoney(take)) return;
    char text[160];
    std::snprintf(
        text, sizeof text,
        "Player paid step given back at the next start, because its confirmation failed, RoleUUID = "
        "%s\n",
        Player() != nullptr ? Player()->GetUUIDStr() : "");
    SSysDbgLog(text, kSysLogBattleRace, kSysLevelInfo, kSysLogToDb);
}

void SPlayerBattleRace::ExcWagerCostResult(int32_t round, int32_t against, int32_t group, int32_t amount) {
    // The stake is given twice: once as the cost to pay and once as d, which returns as the
    // wager's amount.
    StartCost(amount, kCostWager, round, against, group, amount);
}

void SPlayerBattleRace::ExcEnterWCostResult(int32_t against, int32_t price) {
    // The 1 is the premium watch type; it comes back as b and tells the center which kind of seat
    // was paid for.
    StartCost(price, kCostWatch, against, 1, 0, 0);
}

void SPlayerBattleRace::ExcReceiveWAward(int32_t vouchers, int32_t bindMoney) {
    SPlayer* p = Player();
    if (p == nullptr) return;
    p->GainVocher(vouchers, kReasonVoucher, 0);
    p->BindEarn(bindMoney, kReasonAwardBindMoney, 0, 1);
}

// The result says whether the debt is settled, not whether money moved: nothing paid, or a kind
// without money, is also true. A missing player is tested first and gives false even for an amount
// of 0.
bool SPlayerBattleRace::PayBack(int32_t kind, int32_t paid, int32_t bound) {
    SPlayer* p = Player();
    if (p == nullptr) return false;
    if (paid < 1) return true;
    if (kind == brproto::kPayGameMoney) return p->Earn(paid, kReasonWatchPay, 0, 1);
    if (kind == brproto::kPayBindMoney) return p->BindEarn(paid, kReasonWagerPay, 0, 1);
    if (kind == brproto::kPayPremium) {
        // Clamping keeps both parts within 0 and paid, so they add up to what was taken. With paid
        // 100 and bound 30 the player gets 70 free and 30 bound; a bound of 150 becomes 100 and
        // leaves 0 free.
        const int32_t boundPart = std::clamp(bound, 0, paid);
        return p->GainAccIB(paid - boundPart, boundPart);
    }
    return true;  // no money of that kind: nothing to give
}

void SPlayerBattleRace::ProcPlyOpSuc(int32_t round, int32_t against, int32_t group, int32_t kind,
                                     int32_t count) {
    if (Player() != nullptr) SSendClientCall(m_PlayerIndex, "BRPlyOpSuc", round, against, group, kind, count);
}

void SPlayerBattleRace::ProcWagerSuc(int32_t round, int32_t against, int32_t group, int32_t currency,
                                     int32_t pool) {
    if (Player() != nullptr)
        SSendClientCall(m_PlayerIndex, "BRWagerSuc", round, against, group, currency, pool);
}

void SPlayerBattleRace::NtyFinalsEnter(int32_t seconds) {
    if (Player() != nullptr) SSendClientCall(m_PlayerIndex, "BRNtyEnter", seconds);
}

void SPlayerBattleRace::ProcDLResult(uint32_t value, int32_t result) {
    if (Player() != nullptr) SSendClientCall(m_PlayerIndex, "BRDLResult", value, result);
}

void SPlayerBattleRace::SyncCurState(int32_t state) {
    if (Player() != nullptr) SSendClientCall(m_PlayerIndex, "BRSyncState", state);
}

void SPlayerBattleRace::Online() {
    const int32_t state = Slot(Mgr::kSlotState);
    // A player who enters while no tournament runs is sent nothing, so the client hears of state
    // kFree only when SyncCurState is called for it.
    if (state != Mgr::kFree) SyncCurState(state);
}

void SPlayerBattleRace::OnIBCostResult(uint32_t success, int32_t cost, int32_t kind, int32_t a, int32_t b,
                                       int32_t c, int32_t d, const char* op) {
    SPlayer* p = Player();
    // An unsuccessful payment took nothing, so there is nothing to confirm or to give back.
    if (success == 0 || p == nullptr) return;
    // The payment took bound currency first; the balances shown are still those before it.
    const int32_t bound = SBoundIBPart(cost, p->GetSyncAttr(kSyncBindIB));
    bool sent = false;
    switch (kind) {
        case kCostFlower:
        case kCostEgg:
            // The kind doubles as the operation type here, just as ExcPlyOpCost passed it in; d is
            // the count.
            sent = SCallCenterRpc("CBRMgr:RspDoPlyOp", p->GetID(), a, b, c, kind, d, cost, bound, op);
            break;
        case kCostWager:
            // The 0 marks premium currency, where ConfirmMoney sends 1 for bound money.
            sent = SCallCenterRpc("CBRMgr:RspDoWager", p->GetID(), a, b, c, 0, d, cost, bound, op);
            break;
        case kCostWatch:
            sent = SCallCenterRpc("CBRMgr:RspDoEnterW", p->GetID(), a, b, cost, bound, op);
            break;
        default:
            // A kind that belongs to no step is logged with event -1 and returns here, before it
            // could index kMoneyEvents.
            SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, cost, -1, 0, nullptr);
            return;
    }
    // Mend: premium currency that cannot be confirmed to the center comes back at once; a charge
    // written with the payment comes back from there, kept at the child's next start.
    if (!sent) {
        if (op[0] == 0) PayBack(brproto::kPayPremium, cost, bound);
        return;
    }
    // Reached only when the confirmation was sent, so a payment that was given back leaves no
    // event of its kind.
    SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, cost, kMoneyEvents[kind], 0, nullptr);
}

// ---- spectators

bool SPlayerBattleRace::SpectatorOf(SMap* map, bool quiet, uint32_t& against, uint32_t& type) const {
    // Both outputs count only when the result is true: against is also written for a fighter,
    // while type then keeps the caller's value.
    const SPlayer* p = Player();
    if (map == nullptr) {
        if (!quiet) LogEnterFailed("Enter battlerace map failed, because pMap is SNULL");
        return false;
    }
    // Silent even when quiet is false, because every ordinary map change ends here.
    if (p == nullptr || map->GetTemplateId() != uint32_t(SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId)))
        return false;
    SNpc* director = map->GetDirector();
    if (director == nullptr) {
        if (!quiet) LogEnterFailed("Enter battlerace map failed, because pDirector is SNULL");
        return false;
    }
    // The match is not known from the map itself; its director carries the against index among its
    // AI values.
    const int32_t index = director->GetAICtrl().GetAIIntData(brproto::kAIAgainst);
    if (Out(index, 3)) {
        if (!quiet) LogEnterFailed("Enter battlerace map failed, because nAgainstIdx is error");
        return false;
    }
    // A spectator is recognised by the revive position: it must equal one of the two positions set
    // for a watch type. For type 1 these are the settings at kFinalsWatchRevivePos00 +
    // kFinalsWatchStride and the one after it. Should two types share a position, the later type
    // wins, as the search runs to the end.
    const int32_t pos = int32_t(p->GetTask().GetTaskVal(kRevivePosTask));
    bool found = false;
    for (uint32_t w = 0; w < brproto::kWatchTypes; ++w) {
        for (int32_t r = 0; r < 2; ++r) {
            if (pos ==
                SBRCfgInt(kBRFinalsVar, kFinalsWatchRevivePos00 + int32_t(w) * kFinalsWatchStride + r)) {
                type = w;
                found = true;
            }
        }
    }
    against = uint32_t(index);
    return found;
}

void SPlayerBattleRace::OnEnterMap(SMap* map) {
    uint32_t against = 0, type = 0;
    SBattleRaceMgr* mgr = SGetBattleRaceMgr();
    // Entering logs a bad map or director while leaving stays quiet, so one visit does not report
    // the same trouble twice.
    if (mgr != nullptr && SpectatorOf(map, false, against, type)) mgr->ModCurEnterMemCnt(against, type, 1);
}

void SPlayerBattleRace::OnLeaveMap(SMap* map) {
    uint32_t against = 0, type = 0;
    SBattleRaceMgr* mgr = SGetBattleRaceMgr();
    // The seat is worked out again and not remembered from the entry. For the -1 to reach the
    // counter that got the +1, the revive position and the director's index must still be those of
    // the entry when this runs.
    if (mgr != nullptr && SpectatorOf(map, true, against, type)) mgr->ModCurEnterMemCnt(against, type, -1);
}
