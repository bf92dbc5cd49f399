// The center league module's script requests of the member lists, the land trips, the member
// values handed to a player's facet, and the league values by league id. Each finds the online
// player by id (and drops a request of a player not online, but for a store the world already
// took, which goes to the league by id) or the league by id or by name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cplayerleague.h"
#include "league/zor_leaguecodes.h"
#include "league/zor_leaguefunds.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// Null stands for two cases, no player manager and no such player online, so callers need a single
// test before they drop a request.
SCPlayer* OnlinePlayer(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

// Treats a null string and an empty one alike. The null test has to come first because the second
// test reads the first character.
bool Named(const char* name) {
    return name != nullptr && name[0] != '\0';
}

}  // namespace

// A league found by name answers at once from memory. Otherwise the query is packed into a small
// buffer and goes with a load request, so that it can be answered once the league is there. The
// player is not looked up here: only the id travels on.
void SCLeagueMgr::RspSrhMem(uint32_t playerId, const char* leagueName, uint32_t listKind, uint32_t coreOnly,
                            int32_t count, int32_t begin, int32_t sortKey, int32_t direction) {
    if (!Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        league->QueryMem(playerId, listKind, coreOnly, count, begin, sortKey, direction);
        return;
    }
    // The buffer holds 1 + 1 + 4 + 4 + 1 + 1 = 12 bytes in the order written below, and whoever
    // unpacks it must read the same order and widths. The kind and the core flag keep only their
    // low 8 bits.
    uint8_t extra[kSrhMemExtraLen] = {};
    SByteWriter w(extra, sizeof extra);
    w.U8(uint8_t(listKind)).U8(uint8_t(coreOnly)).U32(uint32_t(count)).U32(uint32_t(begin));
    // Both values go through int8_t, so a sort key or direction of -1 is stored as 0xFF and must
    // be read back as a signed byte. Values outside -128 to 127 do not survive the trip.
    w.U8(uint8_t(int8_t(sortKey))).U8(uint8_t(int8_t(direction)));
    // The id is left empty because the request knows the league by name only. The kDbLoadToSrhMem
    // code tells this load apart from the one RspToLgMap asks for.
    RequireLeague("", leagueName, 0, kDbLoadToSrhMem, playerId, extra, sizeof extra);
}

void SCLeagueMgr::RspSrhQuitMem(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                                int32_t sortKey, int32_t direction) {
    // Unlike RspSrhMem, a league that is not found ends the request here: no load is started.
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryQuitMem(playerId, count, begin, sortKey, direction);
}

void SCLeagueMgr::RspSrhStatistic(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                                  int32_t sortKey, int32_t direction, int32_t timeType) {
    // A negative time type is dropped before the cast, since uint32_t(-1) would reach the league
    // as 4294967295.
    if (SCLeagueObj* league = FindLeague(leagueUuid); league != nullptr && timeType >= 0)
        league->QueryStatistic(playerId, count, begin, sortKey, direction, uint32_t(timeType));
}

void SCLeagueMgr::RspSrhCourse(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryCourse(playerId, count, begin);
}

void SCLeagueMgr::RspToLgMap(uint32_t playerId, const char* leagueName, int32_t area, uint32_t spot) {
    // The player is checked before the league, so that no league is loaded from the database for
    // somebody who is no longer online to travel.
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || !Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        league->TransPlayerToMap(player, area, spot);
        return;
    }
    RequireLeague("", leagueName, 0, kDbLoadToMap, playerId, nullptr, 0);
}

void SCLeagueMgr::RspToSelfHouse(uint32_t playerId, const char* leagueUuid, uint32_t spot) {
    SCPlayer* player = OnlinePlayer(playerId);
    SCLeagueObj* league = FindLeague(leagueUuid);
    // Both must be found. A league that is not in memory is not loaded for this trip, in contrast
    // to RspToLgMap.
    if (player != nullptr && league != nullptr) league->TransPlayerToHouse(player, spot);
}

void SCLeagueMgr::ModStatistic(uint32_t playerId, int32_t kind, int32_t delta) {
    // The change goes through the online player's facet, so for an offline player it is dropped
    // and not kept for later.
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().ModStatisticAllTimeVal(kind, delta);
}

void SCLeagueMgr::ChgSyncAttr(uint32_t playerId, int32_t index, uint32_t value, uint32_t sendToWorld) {
    // The value arrives unsigned but is kept signed: 4294967295 is handed on as -1.
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().SetSyncAttr(index, int32_t(value), sendToWorld);
}

void SCLeagueMgr::AddPray(uint32_t playerId, uint32_t group, uint32_t id) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().AddPrayable(group, id);
}

void SCLeagueMgr::RmvPray(uint32_t playerId, uint32_t group, uint32_t id) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().RmvPrayable(group, id);
}

void SCLeagueMgr::SetLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t value) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->SetUnaryAttr(attr, value);
}

void SCLeagueMgr::ModLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t delta) {
    // The sum is made in 64 bits before it is cut to range. With 2147483000 held and a delta of
    // 1000, SSaturate32 receives 2147484000, where a 32-bit sum would already have overflowed.
    if (SCLeagueObj* league = FindLeague(leagueUuid))
        league->SetUnaryAttr(attr, SSaturate32(int64_t(league->GetUnaryAttr(attr)) + delta));
}

// The new name comes before the old one. Both are plain strings, so a swapped pair would still
// compile.
void SCLeagueMgr::ResetCacheMemName(const char* newName, const char* oldName, const char* leagueUuid) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->ResetCacheMemName(newName, oldName);
}

void SCLeagueMgr::GMDoMaintain(const char* leagueName) {
    if (!Named(leagueName)) return;
    // Runs the upkeep only for a league already in memory. An unknown name does nothing and starts
    // no load.
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) league->DoMaintain();
}

void SCLeagueMgr::AddStatus(const char* leagueUuid, uint32_t templateId, int32_t persist) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->GetStatusList().AddStatus(templateId, persist);
}

void SCLeagueMgr::RmvStatus(const char* leagueUuid, uint32_t templateId) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->GetStatusList().RmvStatusByTemplateID(templateId);
}

// ---- requests handed to the player's facet

namespace {

// Looks up the online player and calls the given facet method on him, or does nothing. Args come
// from the method's signature and Values from the call, deduced apart, so an argument may convert
// to the parameter's type when the method is called. Strings travel as bare pointers and must stay
// valid until the call returns. It tests only that the player is online: whether he has a league,
// and whether the arguments make sense, is left to the facet method.
template <class... Args, class... Values>
void ToFacet(uint32_t playerId, void (SCPlayerLeague::*method)(Args...), Values... values) {
    if (SCPlayer* player = OnlinePlayer(playerId)) (player->GetLeague().*method)(values...);
}

// The player's league when he is online and has one.
SCLeagueObj* LeagueOf(uint32_t playerId, SCPlayer*& player) {
    // The player is handed out through the reference, even when he has no league. A league that is
    // not null implies a player that is not null, which is why the callers use the player without
    // testing him again.
    player = OnlinePlayer(playerId);
    return player != nullptr ? player->GetLeague().GetLeagueObj() : nullptr;
}

// The player's usable league when he is online.
SCLeagueObj* UsableLeagueOf(uint32_t playerId, SCPlayer*& player) {
    // Keeps the same promise as LeagueOf about the player, but asks the facet for GetUsableLeague,
    // so the task requests below can find no league where LeagueOf would find one.
    player = OnlinePlayer(playerId);
    return player != nullptr ? player->GetLeague().GetUsableLeague() : nullptr;
}

}  // namespace

void SCLeagueMgr::RspApplyLeader(uint32_t playerId) {
    ToFacet(playerId, &SCPlayerLeague::RspApplyLeader);
}
void SCLeagueMgr::RspApplyLand(uint32_t playerId, uint32_t landId, int32_t area) {
    ToFacet(playerId, &SCPlayerLeague::RspApplyLand, landId, area);
}
void SCLeagueMgr::RspCancelResp(uint32_t playerId) {
    ToFacet(playerId, &SCPlayerLeague::RspCancelResp);
}
void SCLeagueMgr::RspQuit(uint32_t playerId, const char* reason) {
    ToFacet(playerId, &SCPlayerLeague::RspQuit, reason);
}
void SCLeagueMgr::RspKick(uint32_t playerId, const char* name, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspKick, name, view);
}
void SCLeagueMgr::RspInvite(uint32_t playerId, const char* name, const char* text) {
    ToFacet(playerId, &SCPlayerLeague::RspInvite, name, text);
}
void SCLeagueMgr::RspInviteRsp(uint32_t playerId, const char* name, const char*) {
    ToFacet(playerId, &SCPlayerLeague::RspInviteRsp, name);
}
void SCLeagueMgr::RspTrfLeader(uint32_t playerId, const char* name, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspTrfLeader, name, view);
}
void SCLeagueMgr::RspResign(uint32_t playerId, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspResign, view);
}
void SCLeagueMgr::RspPromotMem(uint32_t playerId, const char* name, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspPromotMem, name, view);
}
void SCLeagueMgr::RspDemotMem(uint32_t playerId, const char* name, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspDemotMem, name, view);
}
void SCLeagueMgr::RspModPosName(uint32_t playerId, const char* text, const char* name0, const char* name1,
                                const char* name2, const char* name3, const char* name4) {
    ToFacet(playerId, &SCPlayerLeague::RspModPosName, text, name0, name1, name2, name3, name4);
}
void SCLeagueMgr::RspModPosPower(uint32_t playerId, int32_t position, uint32_t mask) {
    ToFacet(playerId, &SCPlayerLeague::RspModPosPower, position, mask);
}
void SCLeagueMgr::RspModBulletin(uint32_t playerId, const char* leagueUuid, const char* text) {
    ToFacet(playerId, &SCPlayerLeague::RspModBulletin, leagueUuid, text);
}
void SCLeagueMgr::RspModDeclaration(uint32_t playerId, const char* leagueUuid, const char* text) {
    ToFacet(playerId, &SCPlayerLeague::RspModDeclaration, leagueUuid, text);
}
void SCLeagueMgr::RspModLgName(uint32_t playerId, const char* leagueUuid, const char* text) {
    ToFacet(playerId, &SCPlayerLeague::RspModLgName, leagueUuid, text);
}
// The rates come in the order 0, 3, 2, and all are int32_t, so the compiler would not notice a
// mistaken swap. Keep this order in step with the facet method.
void SCLeagueMgr::RspSetTax(uint32_t playerId, int32_t rate0, int32_t rate3, int32_t rate2) {
    ToFacet(playerId, &SCPlayerLeague::RspSetTax, rate0, rate3, rate2);
}
void SCLeagueMgr::RspWarLimit(uint32_t playerId, int32_t position, int32_t contribution, int32_t level) {
    ToFacet(playerId, &SCPlayerLeague::RspWarLimit, position, contribution, level);
}
void SCLeagueMgr::RspBuild(uint32_t playerId, int32_t type) {
    ToFacet(playerId, &SCPlayerLeague::RspBuild, type);
}
void SCLeagueMgr::RspCancelBuild(uint32_t playerId) {
    ToFacet(playerId, &SCPlayerLeague::RspCancelBuild);
}
void SCLeagueMgr::RspDisSkill(uint32_t playerId, uint32_t skill) {
    ToFacet(playerId, &SCPlayerLeague::RspDisSkill, skill);
}
void SCLeagueMgr::RspCalDisSkill(uint32_t playerId) {
    ToFacet(playerId, &SCPlayerLeague::RspCalDisSkill);
}
void SCLeagueMgr::RspStoreIB(uint32_t playerId, int32_t amount, const char* leagueUuid, const char* roleName,
                             uint32_t accountId) {
    // An online player's facet takes the whole store, and the league id, role name and account id
    // are not used then. They serve the steps below, when the player has left.
    if (OnlinePlayer(playerId) != nullptr) return ToFacet(playerId, &SCPlayerLeague::RspStoreIB, amount);
    // Must precede the conversions and the give-back, which expect a positive amount.
    if (amount <= 0) return;
    // Premium currency cannot be given back as gold: it is stored whole or goes back to the account.
    SCLeagueObj* league = Named(leagueUuid) ? FindLeague(leagueUuid) : nullptr;
    // A loaded league takes the value into its funds in memory. One that is not loaded, but has an
    // id, takes it through its database row. If a loaded league refuses, the row is not tried and
    // the amount goes back. True from StoreIBToRow only means that the store was accepted for
    // writing: ProcDBStoreIB deals with its outcome later.
    if (league != nullptr ? AddToFunds(*league, IBStoreValue(amount))
                          : Named(leagueUuid) && StoreIBToRow(leagueUuid, amount, accountId, roleName))
        return;
    GiveBackIB(accountId, roleName, amount);
}
void SCLeagueMgr::RspStoreGold(uint32_t playerId, int32_t amount, const char* leagueUuid,
                               const char* roleName) {
    // As in RspStoreIB, the facet handles an online player, and the league id and role name matter
    // only below this line.
    if (OnlinePlayer(playerId) != nullptr) return ToFacet(playerId, &SCPlayerLeague::RspStoreGold, amount);
    if (amount <= 0) return;
    // A league this center has not loaded has funds and coffers it cannot see, which its row
    // would cut the store to: the gold goes back whole rather than past them.
    SCLeagueObj* league = Named(leagueUuid) ? FindLeague(leagueUuid) : nullptr;
    // Zero for a league that is not loaded also protects the next line, which follows the league
    // pointer only when held is above 0.
    const int32_t held = league != nullptr ? GoldStoreHeld(*league, amount) : 0;
    // Splits the amount into what the league takes and what goes back. Of 5000 gold with room for
    // 3000, held is 3000 and back is 2000. If nothing fits, or AddToFunds refuses, back is the
    // full 5000.
    const int32_t back = held > 0 && AddToFunds(*league, GoldStoreValue(held)) ? amount - held : amount;
    if (back == 0) return;
    // The refund travels by mail, which needs a role name. Without one the amount can only be
    // written to the log.
    if (Named(roleName))
        SCPlayerLeague::MailRefund(roleName, back, -1);
    else
        LostStore(leagueUuid, roleName, back);
}

namespace {
constexpr int32_t kGoldPerUnit = 1000;

// A coffers level with no row in the building table reads as a limit of 0, because the settings
// answer such levels with an empty row. The result is 64 bits wide to match the sums it is
// compared with.
int64_t CoffersLimit(const SCLeagueObj& league) {
    return SCLeagueSettingsOf().GetGoldLmt(league.GetBuildLevel(league_build_coffers));
}
}  // namespace

// The division comes first, so only full thousands have a value: 2999 gold counts as 2 units. The
// factor is widened before the multiplication to keep the product from overflowing.
int64_t SCLeagueMgr::GoldStoreValue(int32_t amount) {
    return int64_t(SCLeagueSettingsOf().goldConvertNum) * (amount / kGoldPerUnit);
}

// Has no unit size, so a single coin already counts. At a rate of 10000, an amount of 1000000
// gives 10000000000, which is why the product is made in 64 bits.
int64_t SCLeagueMgr::IBStoreValue(int32_t amount) {
    return int64_t(SCLeagueSettingsOf().ibConvertNum) * amount;
}

// Works out how much of the gold the league's funds can take, in whole units of 1000, without
// changing the league. With a rate of 10, an amount of 5000 and room for 35, perUnit is 10, units
// is 5 and fit is min(5, 35 / 10) = 3, so 3000 is the answer.
int32_t SCLeagueMgr::GoldStoreHeld(const SCLeagueObj& league, int32_t amount) {
    const int64_t perUnit = GoldStoreValue(kGoldPerUnit);
    const int64_t units = amount / kGoldPerUnit;
    const int64_t room = SLeagueFundsRoom(league.GetUnaryAttr(league_unary_gold), CoffersLimit(league));
    // A rate of 0 must not reach the division. Gold that adds nothing to the funds needs no room,
    // so every unit counts as fitting.
    const int64_t fit = perUnit > 0 ? std::min(units, room / perUnit) : units;
    // When every unit fits, the amount itself is returned, which leaves RspStoreGold nothing to
    // send back.
    return fit == units ? amount : int32_t(fit * kGoldPerUnit);
}

// Takes the whole value or none of it: on false the funds are untouched, and the caller still has
// to return the money.
bool SCLeagueMgr::AddToFunds(SCLeagueObj& league, int64_t added) {
    const int64_t funds = league.GetUnaryAttr(league_unary_gold);
    if (added < 0 || added > SLeagueFundsRoom(funds, CoffersLimit(league))) return false;
    // The cast to int32_t depends on the room test above, so the two must stay together and in
    // this order.
    league.SetUnaryAttr(league_unary_gold, int32_t(funds + added));
    return true;
}

// The league id must not be null or empty: RspStoreIB tests it with Named before it calls this.
bool SCLeagueMgr::StoreIBToRow(const char* leagueUuid, int32_t amount, uint32_t accountId,
                               const char* roleName) {
    const int64_t added = IBStoreValue(amount);
    // The limit is tested on the 64-bit value, because the record below holds an int32_t and a
    // larger product would be cut without notice.
    if (added > kLeagueFundsMax) return false;
    return m_IBStores.Store(
        {leagueUuid, roleName != nullptr ? roleName : "", accountId, amount, int32_t(added)});
}

void SCLeagueMgr::ProcDBStoreIB(IProcResult* result) {
    // Only a store the row surely did not take goes back; one whose answer was lost is asked again.
    SCLeagueIBStores::SStore store;
    // Settle fills in the store and says what became of it. The money moves in one case only,
    // kGiveBack.
    switch (m_IBStores.Settle(result, store)) {
        case SCLeagueIBStores::kGiveBack:
            return GiveBackIB(store.accountId, store.roleName.c_str(), store.amount);
        // The account already has its money back here, so the player is only told. Going through
        // GiveBackIB would credit him a second time.
        case SCLeagueIBStores::kGivenBack:
            return TellGivenBackIB(store.accountId, store.amount);
        // Nothing is credited in this case. The loss is written to the log with the league, the
        // role and the amount.
        case SCLeagueIBStores::kLost:
            return LostStore(store.leagueId.c_str(), store.roleName.c_str(), store.amount);
        // These are named rather than left to a default, so a compiler that checks switches can
        // point out a new outcome that nobody handles.
        case SCLeagueIBStores::kUndecided:
        case SCLeagueIBStores::kSettled:
            return;
    }
}

void SCLeagueMgr::GiveBackIB(uint32_t accountId, const char* roleName, int32_t amount) {
    if (amount <= 0) return;
    // Account id 0 means that the account is unknown, so the database is not asked and the amount
    // counts as not credited.
    const bool credited = accountId != 0 && SDBAddAccBalance(accountId, amount, 0, 0, nullptr, 0, -1) != 0;
    // The player hears of the failed store either way. An amount of 0 says that no money came
    // back, which keeps TellGivenBackIB from calling his world.
    TellGivenBackIB(accountId, credited ? amount : 0);
    // An amount that could not be credited leaves a log line behind. The league id is not passed
    // to this method, so it is logged as empty.
    if (!credited) LostStore("", roleName, amount);
}

// Moves no money itself. The player is sought by account, since the store may have been made under
// a player id that is no longer online.
void SCLeagueMgr::TellGivenBackIB(uint32_t accountId, int32_t amount) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr && accountId != 0 ? players->FindPlayerByAccId(accountId) : nullptr;
    if (player == nullptr) return;
    SCenterSendSocietyMsg(player, leaguecode::kCodeBad, 0);
    // The world script is called only when money really went back and the player is settled in a
    // world: he is not quitting and his world id is not 0.
    if (amount > 0 && player->GetQuitTime() == 0 && player->GetWorldID() != 0)
        player->CallPlayerWorld("LeagueMgr:RevertPlyIB", player->GetID(), amount);
}

// Only records the loss and changes no balance. Either string may be null.
void SCLeagueMgr::LostStore(const char* leagueUuid, const char* roleName, int32_t amount) {
    char text[256];
    // A null string given to %s is undefined behaviour, hence the empty replacements. Long names
    // are cut so that the text fits in 255 characters and its end mark.
    std::snprintf(text, sizeof text, "League store lost: league [%s] role [%s] amount [%d]",
                  leagueUuid != nullptr ? leagueUuid : "", roleName != nullptr ? roleName : "", int(amount));
    SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
}
void SCLeagueMgr::RspStoreSilver(uint32_t playerId, int32_t amount) {
    ToFacet(playerId, &SCPlayerLeague::RspStoreSilver, amount);
}
void SCLeagueMgr::RspFetchSilver(uint32_t playerId, int32_t amount) {
    ToFacet(playerId, &SCPlayerLeague::RspFetchSilver, amount);
}
void SCLeagueMgr::RspRecHouse(uint32_t playerId, const char* name, int32_t view) {
    ToFacet(playerId, &SCPlayerLeague::RspRecoverHouse, name, view);
}

// ---- requests handed to the player's league

void SCLeagueMgr::RspCancelApplyLeader(uint32_t playerId) {
    SCPlayer* player = nullptr;
    // The id comes from the online player and not from the request, so a player can withdraw only
    // his own application.
    if (SCLeagueObj* league = LeagueOf(playerId, player)) league->CancelApplyLeader(player->GetUUID());
}
void SCLeagueMgr::RspCleanAppLand(uint32_t playerId) {
    SCPlayer* player = nullptr;
    if (SCLeagueObj* league = LeagueOf(playerId, player)) league->RspCleanAppLand(player);
}
void SCLeagueMgr::RspCleanAppIn(uint32_t playerId) {
    SCPlayer* player = nullptr;
    if (SCLeagueObj* league = LeagueOf(playerId, player)) league->RspCleanAppIn(player);
}
// The league is taken from the player's own membership, so he cannot answer for another league by
// naming it. Any further right to decide is left to the league's method.
void SCLeagueMgr::RspReplyApplyLand(uint32_t playerId, uint32_t accept, int32_t operation,
                                    const char* applicantName) {
    SCPlayer* player = nullptr;
    if (SCLeagueObj* league = LeagueOf(playerId, player))
        league->RspReplyApplyLand(player, accept, operation, applicantName);
}
void SCLeagueMgr::RspReplyApplyIn(uint32_t playerId, uint32_t accept, int32_t operation,
                                  const char* applicantName) {
    SCPlayer* player = nullptr;
    if (SCLeagueObj* league = LeagueOf(playerId, player))
        league->RspReplyApplyIn(player, accept, operation, applicantName);
}

// ---- the application lists by league id

void SCLeagueMgr::RspSrhAppIn(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                              int32_t sortKey, int32_t direction) {
    // The league comes from the request and need not be the player's own. The player id is passed
    // on without a check that he is online.
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryApplyIn(playerId, count, begin, sortKey, direction);
}
void SCLeagueMgr::RspSrhAppLand(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                                int32_t sortKey, int32_t direction) {
    if (SCLeagueObj* league = FindLeague(leagueUuid))
        league->QueryApplyLand(playerId, count, begin, sortKey, direction);
}
void SCLeagueMgr::RspSrhLandAppPly(uint32_t playerId, const char* leagueUuid, int32_t landId, int32_t area) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryLandApplyPly(playerId, landId, area);
}
void SCLeagueMgr::RspSrhAppLeader(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryApplyLeader(playerId, count, begin);
}

// ---- league tasks

void SCLeagueMgr::RspPubTask(uint32_t playerId, uint32_t taskId) {
    SCPlayer* player = nullptr;
    // The player serves only to find the league here. The call passes on the task id alone.
    if (SCLeagueObj* league = UsableLeagueOf(playerId, player)) league->RspPubTask(taskId);
}

void SCLeagueMgr::RspChgTaskPos(uint32_t playerId, uint32_t taskIdA, int32_t taskIdB) {
    SCPlayer* player = nullptr;
    // The second id arrives signed and is handed on unsigned, so -1 would become 4294967295.
    if (SCLeagueObj* league = UsableLeagueOf(playerId, player)) league->RspChgTaskPos(taskIdA, uint32_t(taskIdB));
}

void SCLeagueMgr::RspCompLgTask(uint32_t playerId, uint32_t taskId) {
    SCPlayer* player = nullptr;
    // This request also passes the player, since completing a task concerns him as well as his
    // league.
    if (SCLeagueObj* league = UsableLeagueOf(playerId, player)) league->OnPlyCompleteTask(player, taskId);
}
