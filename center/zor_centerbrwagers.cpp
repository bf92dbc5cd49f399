// The battle race's wagers, flowers and eggs, and spectators on the center: the check of a
// world's request, the cost order back to the player's world, the booking once the world has
// taken the money, the wager awards and the flower and egg ranking with its award. On a child
// server of a cross-server group the requests go to the war server, which decides and answers
// the child for the player's world.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "center/zor_battleracecfg.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_battleracetime.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "center/zor_centergmcmd.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "social/zor_centerchatmgr.h"

using brsend::Online;
using brsend::OnlineByUUID;

namespace {

constexpr int32_t kEventWager = 300;
constexpr int32_t kEventWagerAward = 301;
constexpr int32_t kEventOpAward = 302;
constexpr int32_t kOpRankRows = 10;
// Two kinds with one own row and ten ranked rows: 2 * (1 + 10) = 22.
constexpr uint32_t kOpAwardRows = 22;
using brproto::kOpAwardText1;
using brproto::kOpAwardText2;
// The least lengths accepted from a result. Module id, kind, server id and role take 56 bytes, the
// length of a context without integers, and four bytes follow for an integer: 56 + 5 * 4 = 76 for
// a wager, 56 + 2 * 4 = 64 for an award, 56 + 3 * 4 = 68 for a settled charge.
constexpr uint32_t kWagerContext = 76;
constexpr uint32_t kContextRoom = 128;
constexpr uint32_t kAwardContext = 64;
constexpr uint32_t kOpRankContext = 56;
constexpr uint32_t kSettleContext = 68;
constexpr uint32_t kAddPaidContext = 56;
// The war server's flower and egg ranking page (cross-server message kind 6, sub 2).
constexpr uint16_t kWarMsgKind = 6;
constexpr uint8_t kWarSubOpRank = 2;
// The bytes before the first row: message kind, sub kind, role and a two-byte row count. The count
// is the last of them, so it sits at 55 - 2 = 53.
constexpr uint32_t kWarOpRankHead = 55;
constexpr uint32_t kOpRankPerKind = 11;

bool Empty(const char* text) {
    return text == nullptr || text[0] == 0;
}

// The upper bound is inclusive: Out(2, 2) is false and Out(3, 2) is true. Rounds are thus 0 to 2,
// pairings 0 to 3 and groups 0 or 1.
bool Out(int32_t v, int32_t most) {
    return v < 0 || v > most;
}

int32_t Slot(int32_t slot) {
    return SGetCenterComShrData(slot);
}

// A game event of a role with a text.
void TextLog(int32_t event, const char* roleId, const char* text) {
    SCommonLog(event, roleId, nullptr, nullptr, 0, 0, text, uint32_t(std::strlen(text)), -1);
}

void LogRole(const char* form, const char* role) {
    char text[256];
    std::snprintf(text, sizeof text, form, role != nullptr ? role : "");
    brsend::DebugLog(text);
}

// A context: the module's id, the kind, the server id and the role, then integers and, when
// given, the role's name.
struct SContext {
    uint8_t bytes[kContextRoom] = {};
    uint32_t length = 0;
    // ReadArgs reads the fields back in this same order, so both change together. The role has a
    // fixed width, which keeps the integers at the same offset whatever the role's length, and the
    // name must come last because it is optional.
    SContext(uint8_t kind, uint32_t svrId, const char* roleId, std::initializer_list<int32_t> values,
             const char* name = nullptr) {
        SByteWriter w(bytes, sizeof bytes);
        w.U8(uint8_t(SCenterBattleRaceMgr::kIds.dbId)).U8(kind).U32(svrId).Text(roleId, kBRRoleIdSize);
        for (int32_t v : values) w.I32(v);
        if (name != nullptr) w.Text(name, SCRoleBRFinals::kNameSize);
        length = uint32_t(w.Pos());
    }
};

// What a wager or award context carries.
struct SWagerArgs {
    uint32_t svrId = 0;
    char roleId[kBRRoleIdSize] = {};
    // round, against, group, currency, amount; of a placing also what the world took and the
    // child's ticket of the kept charge
    int32_t v[8] = {};
    char name[SCRoleBRFinals::kNameSize] = {};
};

// The count must be the number of integers the writer put in and at most 8, the size of v. The
// name is read if a whole name field is left; otherwise it stays empty.
SWagerArgs ReadArgs(const unsigned char* ctx, uint32_t length, int32_t count) {
    SWagerArgs a;
    SByteReader r(ctx, length);
    r.Skip(2);
    a.svrId = r.U32();
    r.Text(a.roleId, kBRRoleIdSize);
    for (int32_t i = 0; i < count; ++i) a.v[i] = r.I32();
    if (r.Pos() + SCRoleBRFinals::kNameSize <= length) r.Text(a.name, SCRoleBRFinals::kNameSize);
    return a;
}

// The money a wager in a currency was paid with.
int32_t WagerPayKind(int32_t currency) {
    return currency == 1 ? brproto::kPayBindMoney : brproto::kPayPremium;
}

// The arguments of a result's context of at least least bytes; false for a shorter one.
bool ReadContext(IProcResult* result, uint32_t least, int32_t count, SWagerArgs& out) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (ctx == nullptr || length < least) return false;
    out = ReadArgs(ctx, length, count);
    return true;
}

// A cell that cannot be read counts as 0, so callers cannot tell it from a stored 0.
int32_t Cell(IProcResult* result, uint32_t row, uint32_t col) {
    int value = 0;
    return result->GetData(row, col, value) != 0 ? value : 0;
}

// The command stored for a role that gives back what its world took (run by its world's center
// at the role's next login, or at once for a role online).
std::string PayBackCommand(const char* roleId, const char* name, int32_t kind, int32_t amount,
                           int32_t bound) {
    return "CBRMgr:ProcWarPayBack(" + SScriptLiteral(roleId) + "," + SScriptLiteral(name) + "," +
           std::to_string(kind) + "," + std::to_string(amount) + "," + std::to_string(bound) + ")";
}

}  // namespace

// ---- routing

namespace {

// The world's request of an online player decided here, or forwarded on a child server.
template <class Do, class... V>
void FromWorld(uint32_t playerId, const char* remote, Do decide, V... values) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    if (SCenterBattleRaceMgr::IsChild()) {
        // A child decides nothing here. The war server's answer comes back later as a call of its
        // own, so the player hears from this step only when the request could not be sent.
        if (!brsend::ToParent(remote, SGetSvrId(), p->GetUUID(), values...))
            SCenterSendSocietyMsg(p, SCenterBattleRaceMgr::kMsgFailed, 0);
        return;
    }
    // Code 0 sends nothing, because it means that a database read was queued; the handler of its
    // result answers the player.
    const int32_t code = decide(SGetSvrId(), p->GetUUID(), values...);
    if (code != 0) SCenterSendSocietyMsg(p, code, 0);
}

// A child's answer relayed to the online player's world.
template <class... V>
void ToWorldOf(const char* roleId, const char* name, V... values) {
    // A player who went offline in the meantime gets nothing, and the caller is not told.
    if (SCPlayer* p = OnlineByUUID(roleId)) p->CallPlayerWorld(name, p->GetID(), values...);
}

}  // namespace

// Keeps a role from starting the same step twice while the first is under way. For round 1,
// pairing 2 and role abc the key is the kind followed by ":1:2:abc". Group and currency are not
// part of it, so a second wager on the same pairing waits even when it backs the other side.
bool SCenterBattleRaceMgr::BeginInFlight(uint8_t kind, const char* roleId, int32_t round, int32_t against) {
    const uint32_t now = SSvrUnixTimeStamp();
    std::string key =
        std::to_string(kind) + ":" + std::to_string(round) + ":" + std::to_string(against) + ":";
    key += roleId;
    const auto it = m_InFlight.find(key);
    // A mark older than kInFlightSeconds is taken over, so a step whose end never arrives blocks
    // the role for that time and not for good.
    if (it != m_InFlight.end() && now - it->second < kInFlightSeconds) return false;
    m_InFlight[key] = now;
    return true;
}

// Must build the key exactly as BeginInFlight does, or the mark stays until it runs out. Ending a
// mark that is not there does nothing.
void SCenterBattleRaceMgr::EndInFlight(uint8_t kind, const char* roleId, int32_t round, int32_t against) {
    m_InFlight.erase(std::to_string(kind) + ":" + std::to_string(round) + ":" + std::to_string(against) +
                     ":" + roleId);
}

// Slot and server id are meaningful only when this returns true: on the war server, for a call
// that came from a child and names a role.
bool SCenterBattleRaceMgr::FromChildLink(const char* roleId, int32_t& slot, uint32_t& svrId) {
    return IsWarSvr() && CallerChild(slot, svrId) && !Empty(roleId);
}

// Groups are 0 or 1 in the requests, but the pairing table counts them from 1, so group 0 asks for
// 1. Callers must handle null, for a side whose role is not among the finalists.
SCRoleBRFinals* SCenterBattleRaceMgr::BackedRole(int32_t round, int32_t against, int32_t group) {
    return FindRoleByUUID(m_Against.GetAgainstRoleUUID(round, against, group + 1));
}

// ---- wagers

void SCenterBattleRaceMgr::RspChkWager(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                       int32_t currency, int32_t amount) {
    FromWorld(
        playerId, "CBRMgr:RmtRspChkWager",
        [this](uint32_t s, const char* r, auto... v) { return DoChkWager(s, r, v...); }, round, against,
        group, currency, amount);
}

void SCenterBattleRaceMgr::RmtRspChkWager(uint32_t, const char* roleId, int32_t round, int32_t against,
                                          int32_t group, int32_t currency, int32_t amount) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId)) return;
    // The server id of the link is used, so both a refusal here and the later database result find
    // the way back to the asking child.
    const int32_t code = DoChkWager(svrId, roleId, round, against, group, currency, amount);
    if (code != 0) TellPlayer(svrId, roleId, code);
}

// Returns 0 when the read of earlier wagers is queued, which does not yet mean that the wager is
// accepted. The mark set here spans the whole way to the booking: DoWager or its result ends it
// when all goes well.
int32_t SCenterBattleRaceMgr::DoChkWager(uint32_t svrId, const char* roleId, int32_t round, int32_t against,
                                         int32_t group, int32_t currency, int32_t amount) {
    if (Empty(roleId) || Out(round, 2) || Out(against, 3) || Out(group, 1) || Out(currency, 1) || amount < 1)
        return kMsgFailed;
    const int32_t state = Slot(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kFinalsState) return kMsgNotFinals;
    // Wagers are taken for the current round alone, and not while it is in kSubOpen. Both cases
    // give the same message.
    if (Slot(kSlotSubState) == kSubOpen || round != Slot(kSlotRound)) return kMsgOpClosed;
    if (BackedRole(round, against, group) == nullptr) return kMsgFailed;
    if (!BeginInFlight(kDbChkFinalsWager, roleId, round, against)) return kMsgFailed;
    SContext ctx(kDbChkFinalsWager, svrId, roleId, {round, against, group, currency, amount});
    if (SDBGetBattleRaceWager(roleId, uint8_t(round), uint8_t(against), ctx.bytes, ctx.length, -1) != 0)
        return 0;
    // Without a queued call no result will come to end the mark, so it is ended here and the
    // player can ask again at once.
    EndInFlight(kDbChkFinalsWager, roleId, round, against);
    return kMsgFailed;
}

// Rows are the role's wagers on this pairing, with the currency in column 0 and the side in column
// 3. After a wager of currency 0 on group 1, currency 1 on group 1 passes, currency 0 on group 1
// is refused as the same currency, and group 0 is refused as the other side.
void SCenterBattleRaceMgr::ProcessDbChkFinalsWager(IProcResult* result) {
    SWagerArgs a;
    if (!ReadContext(result, kWagerContext, 5, a)) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        int32_t code = 0;
        if (Cell(result, row, 3) != a.v[2])
            code = kMsgOtherSide;
        else if (Cell(result, row, 0) == a.v[3])
            code = kMsgSameCurrency;
        if (code != 0) {
            EndInFlight(kDbChkFinalsWager, a.roleId, a.v[0], a.v[1]);
            TellPlayer(a.svrId, a.roleId, code);
            return;
        }
    }
    // The mark set by DoChkWager is deliberately left standing here, because the world has yet to
    // take the money and the wager is not booked.
    if (IsWarSvr())
        brsend::ToChild(ChildOf(a.svrId), "CBRMgr:ProcWarWagerCost", static_cast<const char*>(a.roleId),
                        a.v[0], a.v[1], a.v[2], a.v[3], a.v[4]);
    else
        ToWorldOf(a.roleId, "BRMgr:ProcWagerCost", a.v[0], a.v[1], a.v[2], a.v[3], a.v[4]);
}

void SCenterBattleRaceMgr::ProcWarWagerCost(const char* roleId, int32_t round, int32_t against, int32_t group,
                                            int32_t currency, int32_t amount) {
    ToWorldOf(roleId, "BRMgr:ProcWagerCost", round, against, group, currency, amount);
}

// The world has taken the money by now, so a refusal must also give it back. What was taken is put
// into back first, which both the forwarding and the local path use.
void SCenterBattleRaceMgr::RspDoWager(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                      int32_t currency, int32_t amount, int32_t paid, int32_t bound,
                                      const char* op) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    const SPaid back{WagerPayKind(currency), paid, bound, 0, op != nullptr ? op : ""};
    if (IsChild()) {
        // ForwardPaid adds the ticket behind these arguments, so RmtRspDoWager must take it as its
        // last parameter. On false it has already told the player and dealt with the money, which
        // leaves only the log line to do here.
        if (!ForwardPaid(p, back, "CBRMgr:RmtRspDoWager", SGetSvrId(), p->GetUUID(), round, against, group,
                         currency, amount, paid, bound, p->GetRoleName()))
            LogRole("Player wager failed, because call remote rpc docall failed, RoleUUID = %s\n",
                    p->GetUUID());
        return;
    }
    const int32_t code =
        DoWager(SGetSvrId(), p->GetUUID(), p->GetRoleName(), round, against, group, currency, amount, back);
    if (code == 0) return;
    LogRole("Player wager failed, because call DoWager failed, RoleUUID = %s\n", p->GetUUID());
    SCenterSendSocietyMsg(p, code, 0);
    PayBack(SGetSvrId(), p->GetUUID(), p->GetRoleName(), back);
}

void SCenterBattleRaceMgr::RmtRspDoWager(uint32_t, const char* roleId, int32_t round, int32_t against,
                                         int32_t group, int32_t currency, int32_t amount, int32_t paid,
                                         int32_t bound, const char* name, uint32_t ticket) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    // The order matters: the ticket is begun under the link's server id before DoWager may queue
    // its booking. When BeginPaid refuses, the mark of the check is left to run out.
    if (!FromChildLink(roleId, slot, svrId) || !BeginPaid(svrId, roleId, ticket)) return;
    // The ticket travels inside back, so PayBack can settle it on a refusal and DoWager can hand
    // it to the database result.
    const SPaid back{WagerPayKind(currency), paid, bound, ticket};
    const int32_t code = DoWager(svrId, roleId, name, round, against, group, currency, amount, back);
    if (code == 0) return;
    LogRole("Player wager failed, because call remote DoWager failed, RoleUUID = %s\n", roleId);
    TellPlayer(svrId, roleId, code);
    PayBack(svrId, roleId, name, back);
}

// Checks the ranges again, because the values have been to the world and back since DoChkWager. On
// 0 the booking is queued and ProcessDbDoFinalsWager finishes it; on any other code the caller
// gives the money back.
int32_t SCenterBattleRaceMgr::DoWager(uint32_t svrId, const char* roleId, const char* name, int32_t round,
                                      int32_t against, int32_t group, int32_t currency, int32_t amount,
                                      const SPaid& paid) {
    if (Empty(roleId) || Out(round, 2) || Out(against, 3) || Out(group, 1) || Out(currency, 1) ||
        amount < 1 || BackedRole(round, against, group) == nullptr) {
        // A null role is replaced by an empty text because the key is built by adding the role to
        // a string.
        EndInFlight(kDbChkFinalsWager, roleId != nullptr ? roleId : "", round, against);
        return kMsgFailed;
    }
    // The context takes along what was paid and the ticket, since the result handler has no other
    // way to know them. The ticket passes through a signed field and is cast back later:
    // 4000000000 is stored as -294967296 and read as 4000000000 again.
    SContext ctx(kDbDoFinalsWager, svrId, roleId,
                 {round, against, group, currency, amount, paid.amount, paid.bound, int32_t(paid.ticket)},
                 name != nullptr ? name : "");
    if (SDBSetBattleRaceWager(roleId, uint8_t(currency), amount, uint8_t(round), uint8_t(against),
                              uint32_t(group), ctx.bytes, ctx.length, -1) != 0)
        return 0;
    EndInFlight(kDbChkFinalsWager, roleId, round, against);
    return kMsgFailed;
}

void SCenterBattleRaceMgr::ProcessDbDoFinalsWager(IProcResult* result) {
    SWagerArgs a;
    if (!ReadContext(result, kWagerContext, 8, a)) return;
    // The mark ends before the outcome is looked at, so the role may start another wager after a
    // failure as well.
    EndInFlight(kDbChkFinalsWager, a.roleId, a.v[0], a.v[1]);
    // The procedure's success is 0 (a missing role 1); the finalist may have gone meanwhile.
    SCRoleBRFinals* backed = result->GetRetCode() == 0 ? BackedRole(a.v[0], a.v[1], a.v[2]) : nullptr;
    if (backed == nullptr) {
        TellPlayer(a.svrId, a.roleId, kMsgFailed);
        // On the war server this settles the ticket as refused and lets the child pay; elsewhere
        // the money goes back to the player directly.
        return PayBack(a.svrId, a.roleId, a.name, {WagerPayKind(a.v[3]), a.v[5], a.v[6], uint32_t(a.v[7])});
    }
    // The sum is made in 64 bits and then cut to the 32-bit limit: a pool of 2147483000 and a
    // stake of 1000 make 2147484000, which is stored as 2147483647.
    const int64_t pool =
        int64_t(a.v[3] == 0 ? backed->GetWagerIB(a.v[0]) : backed->GetWagerBindMoney(a.v[0])) + a.v[4];
    const int32_t clamped = int32_t(std::min<int64_t>(pool, INT32_MAX));
    if (a.v[3] == 0)
        backed->SetWagerIB(a.v[0], clamped);
    else
        backed->SetWagerBindMoney(a.v[0], clamped);
    // Set after the pool has changed, so the next sync of the finalists carries the new value.
    MarkBRSyncDetailMaskFlag(kSyncFinalists);
    char text[160];
    std::snprintf(text, sizeof text, "Series=%d, AgainstIdx=%d, GroupIdx=%d, WagerType=%d, WagerNum=%d",
                  a.v[0], a.v[1], a.v[2], a.v[3], a.v[4]);
    TextLog(kEventWager, a.roleId, text);
    if (IsWarSvr()) {
        // The child learns that its charge is settled only once the ticket's row is written, while
        // the result for the player below goes out at once. The two messages may therefore arrive
        // in either order.
        ConfirmPaid(a.svrId, a.roleId, uint32_t(a.v[7]));
        brsend::ToChild(ChildOf(a.svrId), "CBRMgr:RspDoWagerResult", static_cast<const char*>(a.roleId),
                        a.v[0], a.v[1], a.v[2], a.v[3], clamped);
    } else
        ToWorldOf(a.roleId, "BRMgr:ProcWagerSuc", a.v[0], a.v[1], a.v[2], a.v[3], clamped);
}

// Runs on the child. The pool is the war server's total after the wager, not the amount the player
// added.
void SCenterBattleRaceMgr::RspDoWagerResult(const char* roleId, int32_t round, int32_t against, int32_t group,
                                            int32_t currency, int32_t pool) {
    ToWorldOf(roleId, "BRMgr:ProcWagerSuc", round, against, group, currency, pool);
}

// ---- wager awards

void SCenterBattleRaceMgr::RspRecWAward(uint32_t playerId, int32_t round, int32_t against) {
    FromWorld(
        playerId, "CBRMgr:RmtRspRecWAward",
        [this](uint32_t s, const char* r, auto... v) { return DoRecWAward(s, r, v...); }, round, against);
}

void SCenterBattleRaceMgr::RmtRspRecWAward(uint32_t, const char* roleId, int32_t round, int32_t against) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId)) return;
    const int32_t code = DoRecWAward(svrId, roleId, round, against);
    if (code != 0) TellPlayer(svrId, roleId, code);
}

// The checks of round and winner apply while the finals run; in another state the request goes
// straight to the database. During the finals a later round has nothing to collect yet, and a
// pairing without a winner is still undecided.
int32_t SCenterBattleRaceMgr::DoRecWAward(uint32_t svrId, const char* roleId, int32_t round,
                                          int32_t against) {
    if (Empty(roleId) || Out(round, 2) || Out(against, 3)) return kMsgFailed;
    if (Slot(kSlotState) == kFinalsState) {
        if (round > Slot(kSlotRound)) return kMsgNothingToCollect;
        if (m_Against.GetAgainstWinGrpID(round, against) == 0) return kMsgUndecided;
    }
    // The mark uses its own kind, so collecting does not collide with a wager check on the same
    // pairing.
    if (!BeginInFlight(kDbReceiveFinalsWager, roleId, round, against)) return kMsgFailed;
    SContext ctx(kDbReceiveFinalsWager, svrId, roleId, {round, against});
    if (SDBGetBattleRaceWager(roleId, uint8_t(round), uint8_t(against), ctx.bytes, ctx.length, -1) != 0)
        return 0;
    EndInFlight(kDbReceiveFinalsWager, roleId, round, against);
    return kMsgFailed;
}

// Returns the stake plus the larger of a share in the losing pool and a guaranteed minimum. With a
// cut of 90, a stake of 100, an own pool of 400 and a losing pool of 1000, the share is 1000 * 100
// * 90 / (400 * 100) = 225 and the award 325. With an empty losing pool and a minimum of 10
// percent it is 110. The own pool must be above 0, as it is the divisor.
int32_t SCenterBattleRaceMgr::WinWagerAward(int64_t stake, int64_t own, int64_t other) {
    const int64_t cut =
        SBRCfgInt(kBRCommonVar, kComAwardWagerCfg0) - SBRCfgInt(kBRCommonVar, kComAwardWagerCfg1);
    // Mend: the product is made in 128 bits; pools and stakes of 32 bits overflow 64.
    const int64_t share = int64_t(std::min<__int128>(__int128(other) * stake * cut / (own * 100), INT32_MAX));
    const int64_t least = int32_t(stake * SBRCfgInt(kBRCommonVar, kComWinWagerMinPro) / 100);
    // Mend: the sum is made in 64 bits and clamped, not wrapped in 32.
    return int32_t(std::clamp<int64_t>(stake + std::max(share, least), 0, INT32_MAX));
}

void SCenterBattleRaceMgr::ProcessDbReceiveFinalsWager(IProcResult* result) {
    SWagerArgs a;
    if (!ReadContext(result, kAwardContext, 2, a)) return;
    const int32_t round = a.v[0], against = a.v[1];
    EndInFlight(kDbReceiveFinalsWager, a.roleId, round, against);
    int64_t stake[2] = {};
    int32_t received = 0, group = -1;
    // A role can hold one row for each currency. The received flag and the side are taken from the
    // last row read, which is enough because the check lets a role back one side of a pairing
    // only.
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        const int32_t currency = Cell(result, row, 0);
        if (currency != 0 && currency != 1) continue;
        stake[currency] = Cell(result, row, 1);
        received = Cell(result, row, 2);
        group = Cell(result, row, 3);
    }
    // The stake is tested first, so a role without a wager is told that there is nothing to
    // collect, not that it was collected.
    if (stake[0] < 1 && stake[1] < 1) return TellPlayer(a.svrId, a.roleId, kMsgNothingToCollect);
    if (received != 0) return TellPlayer(a.svrId, a.roleId, kMsgCollected);
    if (Out(round, 2) || Out(against, 3)) return;
    int32_t award[2] = {};
    // The winner is counted from 1 and the group from 0: group 0 has won when the winner is 1. A
    // losing stake still earns its configured percentage, so 250 at 30 percent gives 75, and a
    // percentage of 0 gives nothing.
    if (group + 1 != m_Against.GetAgainstWinGrpID(round, against)) {
        const int64_t lose = SBRCfgInt(kBRCommonVar, kComLoseWagerPro);
        for (int32_t c = 0; c < 2; ++c)
            if (lose != 0 && stake[c] > 0)
                award[c] = int32_t(std::min<int64_t>(stake[c] * lose / 100, INT32_MAX));
    } else {
        const SCRoleBRFinals* own = BackedRole(round, against, group);
        // Groups are 0 and 1, so 1 - group is the opponent.
        const SCRoleBRFinals* other = BackedRole(round, against, 1 - group);
        for (int32_t c = 0; c < 2; ++c) {
            const int64_t w = own == nullptr ? 0
                              : c == 0       ? own->GetWagerIB(round)
                                             : own->GetWagerBindMoney(round);
            const int64_t l = other == nullptr ? 0
                              : c == 0         ? other->GetWagerIB(round)
                                               : other->GetWagerBindMoney(round);
            // Keeps the divisor in WinWagerAward above 0. The pool w is 0 when the backed finalist
            // is not found, and the award then stays 0.
            if (stake[c] > 0 && w * 100 > 0) award[c] = WinWagerAward(stake[c], w, l);
        }
    }
    // The draw is queued before the award is sent, and nothing here waits for its result. Because
    // the channel keeps its order, a read started by a new request runs behind it and finds the
    // wager as the draw left it.
    SDBDrawBattleRaceWager(a.roleId, char(round), char(against), nullptr, 0, -1);
    char text[160];
    std::snprintf(text, sizeof text, "Series=%d, AgainstIdx=%d, AwardIB=%d, AwardBindMoney=%d", round,
                  against, award[0], award[1]);
    TextLog(kEventWagerAward, a.roleId, text);
    if (IsWarSvr())
        brsend::ToChild(ChildOf(a.svrId), "CBRMgr:ProcWarRecWAward", static_cast<const char*>(a.roleId),
                        award[0], award[1]);
    else
        ToWorldOf(a.roleId, "BRMgr:ProcRecWAward", award[0], award[1]);
}

// Runs on the child and passes both awards on as the war server worked them out.
void SCenterBattleRaceMgr::ProcWarRecWAward(const char* roleId, int32_t premium, int32_t bindMoney) {
    ToWorldOf(roleId, "BRMgr:ProcRecWAward", premium, bindMoney);
}

// ---- flowers and eggs

int32_t SCenterBattleRaceMgr::DoChkPlyOp(int32_t round, int32_t against, int32_t group, int32_t kind,
                                         int32_t count) {
    if (Out(round, 2) || Out(against, 3) || Out(group, 1) || Out(kind, 1) || count < 1) return kMsgFailed;
    const int32_t state = Slot(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kFinalsState) return kMsgNotFinals;
    if (Slot(kSlotSubState) == kSubOpen || round != Slot(kSlotRound)) return kMsgOpClosed;
    return BackedRole(round, against, group) != nullptr ? 0 : kMsgFailed;
}

void SCenterBattleRaceMgr::RspChkPlyOp(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                       int32_t kind, int32_t count) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    // Unlike a wager, this is checked on the child as well, so a plain refusal needs no call to
    // the war server. A request that passes is still checked again there.
    const int32_t code = DoChkPlyOp(round, against, group, kind, count);
    if (code != 0) return SCenterSendSocietyMsg(p, code, 0);
    if (!IsChild()) {
        p->CallPlayerWorld("BRMgr:ProcPlyOpCost", p->GetID(), round, against, group, kind, count);
    } else if (!brsend::ToParent("CBRMgr:RmtRspChkPlyOp", SGetSvrId(), p->GetUUID(), round, against, group,
                                 kind, count)) {
        SCenterSendSocietyMsg(p, kMsgFailed, 0);
    }
}

void SCenterBattleRaceMgr::RmtRspChkPlyOp(uint32_t, const char* roleId, int32_t round, int32_t against,
                                          int32_t group, int32_t kind, int32_t count) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId)) return;
    const int32_t code = DoChkPlyOp(round, against, group, kind, count);
    if (code != 0) return TellPlayer(svrId, roleId, code);
    // No database call lies between, so the slot of the link is still the right one and need not
    // be looked up by server id.
    brsend::ToChild(slot, "CBRMgr:ProcWarPlyOpCost", roleId, round, against, group, kind, count);
}

void SCenterBattleRaceMgr::ProcWarPlyOpCost(const char* roleId, int32_t round, int32_t against, int32_t group,
                                            int32_t kind, int32_t count) {
    ToWorldOf(roleId, "BRMgr:ProcPlyOpCost", round, against, group, kind, count);
}

// Flowers and eggs cost premium money whatever the kind. Profession and level are read now and
// passed along because the ranking entry written by DoPlyOp needs them.
void SCenterBattleRaceMgr::RspDoPlyOp(uint32_t playerId, int32_t round, int32_t against, int32_t group,
                                      int32_t kind, int32_t count, int32_t paid, int32_t bound,
                                      const char* op) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    const brsend::SBase b = brsend::BaseOf(p);
    const SPaid back{brproto::kPayPremium, paid, bound, 0, op != nullptr ? op : ""};
    if (IsChild()) {
        if (!ForwardPaid(p, back, "CBRMgr:RmtRspDoPlyOp", SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.prof,
                         b.level, round, against, group, kind, count, paid, bound))
            LogRole("Player Op failed, because rpc docall failed, RoleName = %s\n", p->GetRoleName());
        return;
    }
    const int32_t code = DoPlyOp(SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.prof, b.level, round, against,
                                 group, kind, count);
    if (code == 0) return;
    LogRole("Player Op failed, because call DoPlyOp failed, RoleName = %s\n", p->GetRoleName());
    SCenterSendSocietyMsg(p, code, 0);
    PayBack(SGetSvrId(), p->GetUUID(), p->GetRoleName(), back);
}

void SCenterBattleRaceMgr::RmtRspDoPlyOp(uint32_t, const char* roleId, const char* name, int32_t prof,
                                         int32_t level, int32_t round, int32_t against, int32_t group,
                                         int32_t kind, int32_t count, int32_t paid, int32_t bound,
                                         uint32_t ticket) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    // Begins the ticket before DoPlyOp raises the count, so a step that was cancelled or booked
    // before cannot count a second time.
    if (!FromChildLink(roleId, slot, svrId) || !BeginPaid(svrId, roleId, ticket)) return;
    const int32_t code = DoPlyOp(svrId, roleId, name, prof, level, round, against, group, kind, count);
    // DoPlyOp has finished the booking when it returns 0, so the ticket is confirmed here. A wager
    // leaves that to its database result.
    if (code == 0) return ConfirmPaid(svrId, roleId, ticket);
    LogRole("Player Op failed, because call remote DoPlyOp failed, RoleName = %s\n", name);
    TellPlayer(svrId, roleId, code);
    PayBack(svrId, roleId, name, {brproto::kPayPremium, paid, bound, ticket});
}

// Books at once: the finalist's count in memory is raised, the gift is queued for the ranking and
// the new total is sent out. It returns before any of that when an argument is wrong, so a refused
// gift changes nothing.
int32_t SCenterBattleRaceMgr::DoPlyOp(uint32_t svrId, const char* roleId, const char* name, int32_t prof,
                                      int32_t level, int32_t round, int32_t against, int32_t group,
                                      int32_t kind, int32_t count) {
    // The ranges are tested before the lookup, so BackedRole is not asked with a round, pairing or
    // group outside the table.
    SCRoleBRFinals* target =
        Out(round, 2) || Out(against, 3) || Out(group, 1) ? nullptr : BackedRole(round, against, group);
    if (Empty(roleId) || Out(kind, 1) || count < 1 || target == nullptr) return kMsgFailed;
    const int64_t now = int64_t(kind == 0 ? target->GetFlowerNum(round) : target->GetEggNum(round)) + count;
    const int32_t value = int32_t(std::min<int64_t>(now, INT32_MAX));
    if (kind == 0)
        target->SetFlowerNum(round, value);
    else
        target->SetEggNum(round, value);
    MarkBRSyncDetailMaskFlag(kSyncFinalists);
    // The ranking is given the number just added, while the players are sent the new total. With
    // 40 flowers before and 5 added, the database gets 5 and the world 45.
    SDBSetBattleRaceOp(roleId, name != nullptr ? name : "", uint8_t(prof), uint32_t(level), svrId,
                       uint8_t(kind), count, nullptr, 0, -1);
    if (IsWarSvr())
        brsend::ToChild(ChildOf(svrId), "CBRMgr:RspDoPlyOpResult", roleId, round, against, group, kind,
                        value);
    else
        ToWorldOf(roleId, "BRMgr:ProcPlyOpSuc", round, against, group, kind, value);
    return 0;
}

void SCenterBattleRaceMgr::RspDoPlyOpResult(const char* roleId, int32_t round, int32_t against, int32_t group,
                                            int32_t kind, int32_t count) {
    ToWorldOf(roleId, "BRMgr:ProcPlyOpSuc", round, against, group, kind, count);
}

// ---- the flower and egg ranking

void SCenterBattleRaceMgr::RspSrhOPR(uint32_t playerId) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr || !IsChild()) return;
    if (!brsend::ToParent("CBRMgr:RmtRspSrhOPR", SGetSvrId(), p->GetUUID()))
        SCenterSendSocietyMsg(p, kMsgFailed, 0);
}

void SCenterBattleRaceMgr::RmtRspSrhOPR(uint32_t, const char* roleId) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId)) return;
    // A context with no integers, which is the 56 bytes ProcessDbSrhOpRank asks for. The role is
    // needed there again, because the page names the player it is for.
    SContext ctx(kDbSrhOpRank, svrId, roleId, {});
    if (SDBQueryBattleRaceOpRank(roleId, 0, kOpRankRows, ctx.bytes, ctx.length, -1) == 0)
        TellPlayer(svrId, roleId, kMsgFailed);
}

// Writes the head with a count of 0, then the rows, and returns the bytes used. The buffer must
// hold kWarOpRankMax bytes, the limit given to the writer.
uint32_t SCenterBattleRaceMgr::BuildOpRankPage(const char* roleId, IProcResult* result, uint8_t* page) {
    SByteWriter w(page, kWarOpRankMax);
    w.U16(kWarMsgKind).U8(kWarSubOpRank).Text(roleId, kBRRoleIdSize).U16(0);
    uint32_t taken[2] = {}, n = 0;
    for (uint32_t row = 0; row < result->GetRowCount() && n < 2 * kOpRankPerKind; ++row) {
        const int32_t kind = Cell(result, row, 5);
        // Each kind has a limit of its own: with 15 rows of flowers the last 4 are passed over,
        // and the rows of eggs still find their places.
        if (Out(kind, 1) || taken[kind] >= kOpRankPerKind) continue;
        ++taken[kind];
        ++n;
        const char* name = nullptr;
        result->GetData(row, 1, name);
        w.U8(uint8_t(Cell(result, row, 7)))
            .Text(name, SCRoleBRFinals::kNameSize)
            .U32(uint32_t(Cell(result, row, 4)));
        w.U8(uint8_t(kind)).U32(uint32_t(Cell(result, row, 6)));
    }
    // The number of rows is known only after the loop, because rows may have been skipped. It
    // replaces the 0 written in the head.
    w.PutAt<uint16_t>(kWarOpRankHead - 2, uint16_t(n));
    return uint32_t(w.Pos());
}

void SCenterBattleRaceMgr::ProcessDbSrhOpRank(IProcResult* result) {
    SWagerArgs a;
    if (!IsWarSvr() || !ReadContext(result, kOpRankContext, 0, a)) return;
    uint8_t page[kWarOpRankMax];
    const uint32_t size = BuildOpRankPage(a.roleId, result, page);
    // The child is looked up by its server id when the result arrives, as links may change while
    // the query runs. Without a link the page is dropped.
    const int32_t slot = ChildOf(a.svrId);
    if (slot >= 0) SSendMsgToChildSvr(uint32_t(slot), page, size);
}

void SCenterBattleRaceMgr::RefreshBattleRaceOpRank() {
    SDBRefreshBattleRaceOpRank(nullptr, 0, -1);
}

// Uses the same query as the page but names no role. The kind byte in the context sends the result
// to the award handler instead of the page handler.
void SCenterBattleRaceMgr::StartOpRankAward() {
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbAwardOpRankPlayer};
    SDBQueryBattleRaceOpRank(nullptr, 0, kOpRankRows, ctx, sizeof ctx, -1);
}

void SCenterBattleRaceMgr::ProcessDbAwardOpRankPlayer(IProcResult* result) {
    bool first[2] = {true, true};
    // Ten winners and one leading row for each of the two kinds; rows beyond that are not looked
    // at.
    const uint32_t rows = std::min(result->GetRowCount(), kOpAwardRows);
    for (uint32_t row = 0; row < rows; ++row) {
        const int32_t kind = Cell(result, row, 5);
        if (Out(kind, 1)) continue;
        // The first row of a kind is the asking role's own, here none.
        if (first[kind]) {
            first[kind] = false;
            continue;
        }
        const char* name = nullptr;
        result->GetData(row, 1, name);
        const int32_t rank = Cell(result, row, 7);
        if (IsWarSvr()) {
            // Column 4 holds the winner's home server. The mail has to be sent there, so the war
            // server sends kind and rank and the child finds the item in its own config.
            brsend::ToChild(ChildOf(uint32_t(Cell(result, row, 4))), "CBRMgr:ProcWarSendOpRankAward",
                            name != nullptr ? name : "", kind, rank);
            brsend::GameLog(kEventOpAward, nullptr, nullptr, kind, rank);
        } else {
            ProcWarSendOpRankAward(name, kind, rank);
        }
    }
}

void SCenterBattleRaceMgr::ProcWarSendOpRankAward(const char* name, int32_t kind, int32_t rank) {
    // Ranks 1 to 10 have an award. The test also protects the config key below, which would
    // otherwise reach into another entry.
    if (Empty(name) || Out(kind, 1) || rank < 1 || rank > 10) return;
    // The awards of a kind lie one after the other, starting with rank 1: kind 0 at rank 1 gives
    // 0, and kind 1 at rank 3 gives kOpAwardStride + 2.
    const int32_t key = kind * kOpAwardStride + rank - 1;
    const char* item = SBRCfgStr(kBRAward, kOpAwardItem00 + key);
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (Empty(item) || gm == nullptr) return;
    // Starts at zero, so numbers missing at the end of the configured text stay 0.
    int32_t v[4] = {};
    std::sscanf(item, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    gm->SendMailToPlayer(name, brsend::Text(kOpAwardText1), brsend::Text(kOpAwardText2), 0, 0, 0, v[0], v[1],
                         v[2], v[3], 1, uint32_t(SBRCfgInt(kBRAward, kOpAwardItemIsBind00 + key)), -1, -1,
                         -1);
    brsend::GameLog(kEventOpAward, nullptr, nullptr, kind, rank);
}

// ---- spectators

void SCenterBattleRaceMgr::RspChkEnterW(uint32_t playerId, int32_t against, int32_t group) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    if (IsChild()) {
        if (!brsend::ToParent("CBRMgr:RmtRspChkEnterW", SGetSvrId(), p->GetUUID(), against, group))
            SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return;
    }
    const int32_t code = DoChkEnterWatch(against, group);
    if (code != 0) return SCenterSendSocietyMsg(p, code, 0);
    p->CallPlayerWorld("BRMgr:ProcEnterWCost", p->GetID(), against, group);
}

void SCenterBattleRaceMgr::RmtRspChkEnterW(uint32_t, const char* roleId, int32_t against, int32_t group) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId)) return;
    const int32_t code = DoChkEnterWatch(against, group);
    if (code != 0) return TellPlayer(svrId, roleId, code);
    // Only the order to take the money goes out here. No ticket exists yet; the child makes one
    // when the paid step is forwarded.
    brsend::ToChild(slot, "CBRMgr:ProcWarEnterWCost", roleId, against, group);
}

void SCenterBattleRaceMgr::ProcWarEnterWCost(const char* roleId, int32_t against, int32_t group) {
    ToWorldOf(roleId, "BRMgr:ProcEnterWCost", against, group);
}

// Goes from the general to the particular: finals running, round valid, time window open, pairing
// undecided, its map alive on this server, and last a free place. The player is told the first
// condition that fails.
int32_t SCenterBattleRaceMgr::DoChkEnterWatch(int32_t against, int32_t group) const {
    if (Out(against, 3) || Out(group, 1)) return kMsgFailed;
    const int32_t state = Slot(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kFinalsState) return kMsgNotFinals;
    const int32_t round = Slot(kSlotRound);
    if (Out(round, 2)) return kMsgFailed;
    SBattleRaceTimeObj window(SBattleRaceTimeObj::kWatch);
    if (!window.Init(round) || !window.NeedOpen()) return kMsgCannotEnter;
    const SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, against);
    if (d == nullptr) return kMsgFailed;
    if (d->winGroup != 0) return kMsgDecided;
    const SCenterMapMgr* maps = SGetCenterMapMgr();
    const uint32_t tmpl = uint32_t(SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId));
    if (d->mapInstId == 0 || maps == nullptr || !maps->IsInstanceExist(tmpl, uint32_t(d->mapInstId)))
        return kMsgCannotEnter;
    // Each group has its own limit, found kFinalsWatchStride apart in the config. The limit itself
    // counts as full: with a limit of 50 the fiftieth spectator enters and the next is refused.
    const int32_t most = SBRCfgInt(kBRFinalsVar, kFinalsWatchMaxNum0 + group * kFinalsWatchStride);
    if (GetCurEnterMemCnt(uint32_t(against), uint32_t(group)) >= most) return kMsgWatchFull;
    return 0;
}

void SCenterBattleRaceMgr::RspDoEnterW(uint32_t playerId, int32_t against, int32_t group, int32_t paid,
                                       int32_t bound, const char* op) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    // The group decides the money: group 0 pays in game money, the other in premium.
    // RmtRspDoEnterW works the kind out again by the same rule, so the two must agree or the wrong
    // money is given back.
    const SPaid back{group == 0 ? brproto::kPayGameMoney : brproto::kPayPremium, paid, bound, 0,
                     op != nullptr ? op : ""};
    if (IsChild()) {
        if (!ForwardPaid(p, back, "CBRMgr:RmtRspDoEnterW", SGetSvrId(), p->GetUUID(), against, group, paid,
                         bound, p->GetRoleName()))
            LogRole("Player enter watch failed, because rpc docall failed, RoleUUID = %s\n", p->GetUUID());
        return;
    }
    const int32_t code = DoEnterWatch(SGetSvrId(), p->GetUUID(), against, group);
    if (code != 0) {
        LogRole("Player enter watch failed, because call DoEnterWatch failed, RoleUUID = %s\n", p->GetUUID());
        PayBack(SGetSvrId(), p->GetUUID(), p->GetRoleName(), back);
    }
    // Here success is reported to the player too, with code 0 and a last argument of 1.
    SCenterSendSocietyMsg(p, code, code == 0 ? 1 : 0);
}

void SCenterBattleRaceMgr::RmtRspDoEnterW(uint32_t, const char* roleId, int32_t against, int32_t group,
                                          int32_t paid, int32_t bound, const char* name, uint32_t ticket) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId) || !BeginPaid(svrId, roleId, ticket)) return;
    // Nothing in this step waits for the database, so the ticket can be confirmed or refused as
    // soon as DoEnterWatch returns.
    const int32_t code = DoEnterWatch(svrId, roleId, against, group);
    if (code != 0) {
        LogRole("Player enter watch failed, because call remote DoEnterWatch failed, RoleUUID = %s\n",
                roleId);
        PayBack(svrId, roleId, name,
                {group == 0 ? brproto::kPayGameMoney : brproto::kPayPremium, paid, bound, ticket});
    } else {
        ConfirmPaid(svrId, roleId, ticket);
    }
    TellPlayer(svrId, roleId, code);
}

// ---- giving back what a failed paid step took

void SCenterBattleRaceMgr::PayBack(uint32_t svrId, const char* roleId, const char* name, const SPaid& paid) {
    if (IsWarSvr()) return RefusePaid(svrId, roleId, name, paid);
    if (paid.amount < 1 || Empty(roleId)) return;
    const char* who = name != nullptr ? name : "";
    SCPlayer* p = OnlineByUUID(roleId);
    // A world that no longer has the player answers RspPayBackFailed.
    if (p != nullptr && p->GetQuitTime() == 0 &&
        p->CallPlayerWorld("BRMgr:ProcPayBack", p->GetID(), paid.kind, paid.amount, paid.bound, p->GetUUID(),
                           p->GetRoleName()))
        return;
    // A player offline (or leaving) gets it at the next login, through the same call.
    StorePayBack(roleId, p != nullptr ? p->GetRoleName() : who, paid);
}

void SCenterBattleRaceMgr::RspPayBackFailed(const char* roleId, const char* name, int32_t kind, int32_t paid,
                                            int32_t bound) {
    if (paid < 1 || Empty(roleId)) return;
    LogRole("Player pay back stored again, because the world did not give it, RoleUUID = %s\n", roleId);
    // Stored, not sent again: the player is gone from that world, and a world asked again at
    // once could answer again at once.
    StorePayBack(roleId, name != nullptr ? name : "", {kind, paid, bound});
}

// The command is stored under the player's name but names the role inside, and runs as
// ProcWarPayBack without a ticket. If it cannot be stored, the log line records the role.
void SCenterBattleRaceMgr::StorePayBack(const char* roleId, const char* name, const SPaid& paid) {
    const std::string command = PayBackCommand(roleId, name, paid.kind, paid.amount, paid.bound);
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (gm == nullptr || !gm->Save(name, command.c_str()))
        LogRole("Player pay back failed, because the command cannot be stored, RoleUUID = %s\n", roleId);
}

// Serves two callers. A stored command has no ticket and is paid by the amounts it names. The war
// server's answer has one, and then the amounts are ignored and the charge kept under the ticket
// is given back.
void SCenterBattleRaceMgr::ProcWarPayBack(const char* roleId, const char* name, int32_t kind, int32_t paid,
                                          int32_t bound, uint32_t ticket) {
    if (IsWarSvr()) return;
    if (ticket == 0) return PayBack(SGetSvrId(), roleId, name, {kind, paid, bound});
    // The charge is taken out on the first answer, so a repeated answer for the same ticket finds
    // nothing and pays nothing.
    if (!GiveBackPaid(ticket, roleId))
        LogRole("Player pay back dropped, because the charge was settled already, RoleUUID = %s\n", roleId);
}

// The step was booked, so the kept charge and its row are dropped and nothing is paid. A charge
// that is already gone is only logged.
void SCenterBattleRaceMgr::ProcWarPaidBooked(const char* roleId, uint32_t ticket) {
    SBRPaidWait::SCharge kept;
    if (IsWarSvr() || TakePaid(ticket, roleId, kept)) return;
    LogRole("Player paid step booked after its charge was settled already, RoleUUID = %s\n", roleId);
}

// Sends a step to the war server. A free one goes at once with ticket 0. A paid one is kept as a
// charge and its row queued first; the finished call waits in m_PaidSends until ProcessDbAddPaid
// sees the row written. True means sent or waiting; on false the player has been told and any
// money taken has been passed on to be given back.
template <class... A>
bool SCenterBattleRaceMgr::ForwardPaid(SCPlayer* p, const SPaid& paid, const char* call, A... args) {
    if (paid.amount < 1) {
        if (brsend::ToParent(call, args..., uint32_t(0))) return true;
        SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return false;
    }
    // Until the charges kept over a restart are read back a new one could take a ticket of
    // theirs: a paid step is refused then.
    if (m_PaidLoaded) {
        SBRPaidWait::SCharge charge;
        charge.roleId = p->GetUUID();
        charge.name = p->GetRoleName();
        charge.kind = paid.kind;
        charge.amount = paid.amount;
        charge.bound = paid.bound;
        // The ticket is needed before the call can be built, because it is the call's last
        // argument.
        const uint32_t ticket = m_PaidWait.Keep(std::move(charge), m_Tick);
        SPaidSend send;
        // The call is built completely now, as the player may be offline by the time the row is
        // written.
        send.call = brsend::ParentCall(call, args..., ticket);
        send.op = paid.op;
        if (!send.call.empty() && WritePaidRow(ticket, send.op)) {
            m_PaidSends[ticket] = std::move(send);
            return true;
        }
        SBRPaidWait::SCharge dropped;
        // Takes the charge out again, so that GiveBackUnkept alone deals with the money and the
        // ticket does not come due later.
        m_PaidWait.Take(ticket, p->GetUUID(), dropped);
    }
    SCenterSendSocietyMsg(p, kMsgFailed, 0);
    GiveBackUnkept(p->GetUUID(), p->GetRoleName(), paid);
    return false;
}

// Writes the row from the kept charge, so the charge must be in m_PaidWait first. The ticket uses
// the context's server id field, where ProcessDbAddPaid reads it back. Used for the first try and
// for the repeats.
bool SCenterBattleRaceMgr::WritePaidRow(uint32_t ticket, const std::string& op) {
    const SBRPaidWait::SCharge* kept = m_PaidWait.Find(ticket);
    if (kept == nullptr) return false;
    SContext ctx(kDbAddPaid, ticket, kept->roleId.c_str(), {});
    return SDBAddBattleRacePaid(ticket, kept->roleId.c_str(), kept->name.c_str(), kept->kind, kept->amount,
                                kept->bound, op.c_str(), ctx.bytes, ctx.length, -1) != 0;
}

// For money without a row under a ticket. With no payment id the ordinary PayBack does it; with
// one, the give-back goes through SettlePaid under ticket 0, so the same database call also gets
// the payment's id.
void SCenterBattleRaceMgr::GiveBackUnkept(const char* roleId, const char* name, const SPaid& paid) {
    if (paid.op == nullptr || paid.op[0] == 0) return PayBack(SGetSvrId(), roleId, name, paid);
    SBRPaidWait::SCharge charge;
    charge.roleId = roleId;
    charge.name = name;
    charge.kind = paid.kind;
    charge.amount = paid.amount;
    charge.bound = paid.bound;
    if (!SettlePaid(0, charge, paid.op))
        LogRole(
            "Player paid step given back at the next start, because its give-back cannot be stored, "
            "RoleUUID = %s\n",
            roleId);
}

void SCenterBattleRaceMgr::ProcessDbAddPaid(IProcResult* result) {
    SWagerArgs a;
    if (!ReadContext(result, kAddPaidContext, 0, a)) return;
    const uint32_t ticket = a.svrId;
    const auto it = m_PaidSends.find(ticket);
    // The waiting call is gone when its charge was settled in the meantime or an earlier result
    // dealt with it, so this result has nothing left to decide.
    if (it == m_PaidSends.end()) return;
    SPaidSend& send = it->second;
    // Lets RewritePaidRows try again, should this answer leave the outcome open.
    send.asking = false;
    const int32_t exe = result->GetExeCode(), ret = result->GetRetCode();
    // The ticket's row stands: written now, or (2, kept already) by a write whose answer was lost.
    const bool written = exe == 0 && (ret == 0 || (send.unsure && ret == 2));
    // Surely not written: the procedure answered otherwise, or stopped before the row; once an
    // answer was lost only an answer of the procedure tells.
    const bool notWritten = exe == 0 ? !written : !send.unsure && SDBCallStopped(exe);
    if (!written && !notWritten) {
        send.unsure = true;
        return;
    }
    // Both are moved out before the erase, because send refers to the entry that is erased.
    const std::vector<uint8_t> call = std::move(send.call);
    const std::string op = std::move(send.op);
    m_PaidSends.erase(it);
    SCPlayer* p = OnlineByUUID(a.roleId);
    if (written) {
        if (m_PaidWait.Find(ticket) == nullptr) return;
        if (SSendMsgToParentSvr(call.data(), uint32_t(call.size()))) {
            // The war server's answer is waited for from now on.
            m_PaidWait.Asked(ticket, m_Tick);
            return;
        }
        if (p != nullptr) SCenterSendSocietyMsg(p, kMsgFailed, 0);
        // The row exists, so the money goes back by its ticket, which settles charge and row
        // together.
        GiveBackPaid(ticket, a.roleId);
        return;
    }
    SBRPaidWait::SCharge kept;
    // Taking the charge first makes sure that the money can be given back from one place only.
    if (!m_PaidWait.Take(ticket, a.roleId, kept)) return;
    if (p != nullptr) SCenterSendSocietyMsg(p, kMsgFailed, 0);
    // The payment's row was gone: kept at a start under a ticket of its own, or given back.
    if (exe == 0 && ret == 3) {
        LogRole("Player paid step dropped, because its payment was settled before, RoleUUID = %s\n",
                a.roleId);
        return;
    }
    LogRole("Player paid step given back, because its charge could not be kept, RoleUUID = %s\n", a.roleId);
    // The ticket is given as 0, since no row was written under it; the payment id takes its place.
    GiveBackUnkept(a.roleId, kept.name.c_str(), {kept.kind, kept.amount, kept.bound, 0, op.c_str()});
}

// Repeats the writes whose outcome is still open and leaves those still waiting for an answer
// alone. If a write cannot be queued, asking stays false and the next run tries again.
void SCenterBattleRaceMgr::RewritePaidRows() {
    for (auto it = m_PaidSends.begin(); it != m_PaidSends.end();) {
        // A charge settled meanwhile (by an answer naming a ticket never sent) has nothing to send.
        if (m_PaidWait.Find(it->first) == nullptr) {
            it = m_PaidSends.erase(it);
            continue;
        }
        if (!it->second.asking) it->second.asking = WritePaidRow(it->first, it->second.op);
        ++it;
    }
}

// The row is deleted only after the charge was found for this ticket and role, so a wrong or
// repeated answer does not touch the table.
bool SCenterBattleRaceMgr::TakePaid(uint32_t ticket, const char* roleId, SBRPaidWait::SCharge& out) {
    if (!m_PaidWait.Take(ticket, roleId, out)) return false;
    SDBDelBattleRacePaid(ticket, nullptr, 0, -1);
    return true;
}

// The charge leaves the wait before the database is asked, so a second answer arriving meanwhile
// finds nothing. If the call cannot be queued, the charge is put back. That still returns true,
// because the ticket was known.
bool SCenterBattleRaceMgr::GiveBackPaid(uint32_t ticket, const char* roleId) {
    SBRPaidWait::SCharge kept;
    if (!m_PaidWait.Take(ticket, roleId, kept)) return false;
    if (!SettlePaid(ticket, kept, "")) m_PaidWait.Restore(ticket, std::move(kept), m_Tick);
    return true;
}

// Passes the ticket, the payment id and the give-back command in one database call. The context
// repeats the whole charge, because it is no longer in memory and must be rebuilt if the call
// fails.
bool SCenterBattleRaceMgr::SettlePaid(uint32_t ticket, const SBRPaidWait::SCharge& kept,
                                      const std::string& op) {
    const std::string command =
        PayBackCommand(kept.roleId.c_str(), kept.name.c_str(), kept.kind, kept.amount, kept.bound);
    SContext ctx(kDbSettlePaid, ticket, kept.roleId.c_str(), {kept.kind, kept.amount, kept.bound},
                 kept.name.c_str());
    // The length counts the ending zero of the command as well, hence the + 1.
    return SDBSettleBattleRacePaid(ticket, kept.name.c_str(),
                                   SBinary{command.c_str(), uint32_t(command.size() + 1)}, op.c_str(),
                                   ctx.bytes, ctx.length, -1) != 0;
}

void SCenterBattleRaceMgr::ProcessDbSettlePaid(IProcResult* result) {
    SWagerArgs a;
    if (!ReadContext(result, kSettleContext, 3, a)) return;
    // The server id field of the context holds the ticket here, and 0 stands for a payment that
    // had none.
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) {
        // Nothing changed. A payment's row not kept under a ticket stays, kept at the next start.
        if (a.svrId == 0) {
            LogRole(
                "Player paid step given back at the next start, because its give-back cannot be stored, "
                "RoleUUID = %s\n",
                a.roleId);
            return;
        }
        // The charge is kept again and the war server asked about it at once.
        SBRPaidWait::SCharge c;
        c.roleId = a.roleId;
        c.name = a.name;
        c.kind = a.v[0];
        c.amount = a.v[1];
        c.bound = a.v[2];
        m_PaidWait.Restore(a.svrId, std::move(c), m_Tick);
        return;
    }
    // A role online whose data are all in runs its stored give-back at once; one logging in
    // runs it with its login's commands.
    SCPlayer* p = result->GetRetCode() == 1 ? OnlineByUUID(a.roleId) : nullptr;
    if (p != nullptr && p->GetQuitTime() == 0 && p->GetDataReady() == kCPlayerReadyAll) p->LoadOfflineMsg();
}

bool SCenterBattleRaceMgr::ParentLinked() {
    const SGCrossSvr* link = SGetCrossSvr();
    // A connection still connecting has not sent its registration, which must come first.
    return link != nullptr && link->IsParentConnected() && link->GetConnectingSince() == 0;
}

// Asks the war server about charges that waited too long. Time alone gives no money back: the
// charge stays kept until the answer says booked or pay back. Without a link nothing is asked and
// the charges stay due.
void SCenterBattleRaceMgr::ExpirePaidWaits() {
    if (!ParentLinked()) return;
    for (const auto& [ticket, roleId] : m_PaidWait.Due(m_Tick)) {
        // A ticket whose row is not written yet was never sent.
        if (m_PaidSends.count(ticket) != 0) continue;
        // When the question cannot be sent the wait is not started anew, so the ticket is asked
        // about again on the next run.
        if (!brsend::ToParent("CBRMgr:RmtCancelPaid", SGetSvrId(), roleId.c_str(), ticket)) continue;
        m_PaidWait.Asked(ticket, m_Tick);
        LogRole("Player paid step asked back, because the war server did not answer in time, RoleUUID = %s\n",
                roleId.c_str());
    }
}

// Reading back takes two steps: first the ticket mark, then the kept charges. If either fails, the
// work starts again from the mark after kLoadRetrySeconds.
void SCenterBattleRaceMgr::DoLoadPaid() {
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbLoadPaidMark};
    m_PaidLoadAt = SDBLoadBattleRacePaidMark(ctx, sizeof ctx, -1) != 0 ? 0 : m_Tick + kLoadRetrySeconds;
}

void SCenterBattleRaceMgr::ProcessDbLoadPaidMark(IProcResult* result) {
    uint32_t mark = 0;
    // Exactly one row with a readable mark is accepted. Going on without it could hand out tickets
    // that are already in the table.
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1 || result->GetRowCount() != 1 ||
        result->GetData(0, 0, mark) == 0) {
        m_PaidLoadAt = m_Tick + kLoadRetrySeconds;
        return;
    }
    // The run before may have handed out more tickets than seconds passed since its start.
    m_PaidWait.StartTickets(mark);
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbLoadPaid};
    m_PaidLoadAt = SDBLoadBattleRacePaid(ctx, sizeof ctx, -1) != 0 ? 0 : m_Tick + kLoadRetrySeconds;
}

void SCenterBattleRaceMgr::ProcessDbLoadPaid(IProcResult* result) {
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) {
        m_PaidLoadAt = m_Tick + kLoadRetrySeconds;
        return;
    }
    // The text cells are the column's bytes, not terminated.
    const auto text = [result](uint32_t row, uint32_t col) {
        const char* cell = nullptr;
        const uint32_t length = result->GetData(row, col, cell);
        return cell != nullptr ? std::string(cell, length) : std::string();
    };
    // From here on ForwardPaid accepts paid steps. The ticket mark was set before this load was
    // queued, so new tickets start from the right place.
    m_PaidLoaded = true;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SBRPaidWait::SCharge c;
        c.roleId = text(row, 1);
        c.name = text(row, 2);
        // Copied because the charge is moved into the wait below, while the log line still needs
        // the role.
        const std::string roleId = c.roleId;
        c.kind = Cell(result, row, 3);
        c.amount = Cell(result, row, 4);
        c.bound = Cell(result, row, 5);
        uint32_t ticket = 0;
        result->GetData(row, 0, ticket);
        // The charge waits as if freshly kept, and ExpirePaidWaits asks the war server about it
        // when it comes due.
        if (!m_PaidWait.Restore(ticket, std::move(c), m_Tick))
            LogRole("Player kept charge not read back, because its ticket is kept already, RoleUUID = %s\n",
                    roleId.c_str());
    }
}

// Sends the spectator into the pairing's map. The round is read here and not passed along, so it
// is the one running now, and the map is looked for again because it may have closed since the
// check.
int32_t SCenterBattleRaceMgr::DoEnterWatch(uint32_t svrId, const char* roleId, int32_t against,
                                           int32_t group) {
    if (Empty(roleId) || Out(against, 3) || Out(group, 1)) return kMsgFailed;
    const int32_t round = Slot(kSlotRound);
    const SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, against);
    if (d == nullptr || d->mapInstId == 0) return kMsgCannotEnter;
    // The positions of a group lie together in the config, and those of group 1 start
    // kFinalsWatchStride after those of group 0.
    const int32_t pos =
        SBRCfgInt(kBRFinalsVar, kFinalsWatchRevivePos00 + group * kFinalsWatchStride + SLogicRand(2));
    const int32_t tmpl = SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId);
    char text[160];
    std::snprintf(text, sizeof text,
                  IsWarSvr() ? "ActivityEnv:OnPlyEnterRemoteBRMap(Me,%d,%u,%d)"
                             : "ActivityEnv:OnPlyEnterBRMap(Me,%d,%u,%d)",
                  tmpl, uint32_t(d->mapInstId), pos);
    if (IsWarSvr()) {
        // On the war server 0 means that the script was sent to the child, not that the player has
        // arrived. The caller books the ticket on this.
        return brsend::ToChild(ChildOf(svrId), "CPlayerMgr:PlayerExcByUUID", roleId,
                               static_cast<const char*>(text))
                   ? 0
                   : kMsgFailed;
    }
    SCPlayer* p = OnlineByUUID(roleId);
    if (p == nullptr) return kMsgFailed;
    p->WorldExcScript(text);
    return 0;
}
