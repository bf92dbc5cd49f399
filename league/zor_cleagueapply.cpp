// A league's stored applications (to join, for a house land, for the leadership) as it holds
// them, lists them and takes their answers; joining through a founding's support or an
// invitation; the completion of a founding; and the leader election that replaces a leader who
// has been away too long.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cleaguesettings.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// Each stored operation carries one of these type codes, and it decides both which map an
// operation goes to and how its bytes are read. The same codes go to SDBDeleteOfflineOp and
// SendOflResult, so changing one would orphan rows already stored under it.
constexpr uint8_t kOpApply = 2, kOpLand = 3, kOpAward = 5, kOpLeader = 6;
constexpr uint32_t kPowerReplyApply = 2;
constexpr int32_t kMainDb = -1;
constexpr int32_t kMemberPos = 4;
constexpr uint32_t kReasonSize = 25;
// Society codes and strings.
constexpr int32_t kCodeFull = 11, kCodeApplied = 29, kCodeCreated = 55;
constexpr int32_t kEvApplied = 6, kEvLandApplied = 14;
constexpr int32_t kLogCreated = 205, kLogElection = 316;
// Answer messages and their records.
constexpr uint32_t kApplyInRecord = 53, kApplyLandRecord = 38, kLeaderRecord = 34, kLandNamesMax = 240;
// Contexts.
constexpr uint32_t kJoinCtxLen = 56, kFoundCtxLen = 123, kReplyCtxLen = 124, kElectionCtxLen = 127;
// Offsets into the block ChgStateToCreated writes: 2 head bytes and a 50-byte league id put the
// player id at 52, its 4 bytes put the leader id at 56, and another 50 bytes put the name at 106.
// The 17-byte name ends at 123, which is kFoundCtxLen. Writer and offsets have to change together.
constexpr uint32_t kFoundPlayerAt = 52, kFoundRoleAt = 56, kFoundNameAt = 106;
// The type byte at 2 is followed by a 50-byte applicant id at 3 and a 17-byte name at 53, so the
// values that differ by type start at 70.
constexpr uint32_t kAddOpTypeAt = 2, kAddOpRoleAt = 3, kAddOpNameAt = 53, kAddOpValuesAt = 70;
// The election's evening check: 20:00:00..20:00:05 local time.
constexpr int32_t kElectionHour = 20, kElectionSecondsMax = 5;
constexpr uint32_t kDay = 86400;

SCPlayer* PlayerById(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

// A missing or empty id gives null without a search, so callers treat it just like an applicant
// who is not found.
SCPlayer* PlayerByUuid(const char* uuid) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && uuid != nullptr && uuid[0] != '\0' ? players->FindPlayerByUUID(uuid)
                                                                    : nullptr;
}

std::string LinkOf(const char* name) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    return chat != nullptr ? chat->GetPlayerLinkStr(name) : std::string(name);
}

// A text field of a byte block, cut at its terminator and to size - 1 characters.
void FieldText(SByteReader& r, uint32_t at, char* out, uint32_t size) {
    r.Seek(at).Text(out, size);
    out[size - 1] = '\0';
}

// Writes the six bytes these player messages share (module, sub code, four-byte player id) and
// returns the writer placed after them, so the caller goes on from offset 6. The writer works in
// the caller's buffer, which must outlive it.
SByteWriter PlayerMsg(uint8_t* msg, uint32_t size, uint8_t sub, uint32_t playerId) {
    SByteWriter w(msg, size);
    w.U8(kWorldModule).U8(sub).U32(playerId);
    return w;
}

void Log(int32_t event, const char* league, const char* role, const char* text) {
    SCommonLog(event, league != nullptr ? league : "", role, nullptr, 0, 0, text, 0, kMainDb);
}

// An online applicant learns that the replier refused him.
void TellRefused(const char* applicant, int32_t stringId, SCPlayer* replier) {
    // Nothing is queued here for an applicant who is not found online: the refusal is then silent
    // on this path.
    SCPlayer* online = PlayerByUuid(applicant);
    SStringRes* res = SGetStringRes();
    if (online == nullptr || res == nullptr) return;
    const std::string text =
        SFillResText(SIdToString(res->SocietyStringID(stringId)), {replier->GetRoleName()}, 256);
    online->GetChater().SysMsg(text.c_str(), uint32_t(stringId), 11, 0, 0);
}

bool HasReplyPower(const SCPlayer* replier) {
    return replier != nullptr && const_cast<SCPlayer*>(replier)->GetLeague().HavePower(kPowerReplyApply);
}

}  // namespace

// Bytes 6 to 55 are skipped by the seek, so the caller has to pass a zeroed block of kReplyCtxLen
// bytes. From 56 come the kind (1 byte), the name (17) and the id (50): 56 + 1 + 17 + 50 = 124.
// Join answers, land answers and the founder's first land share this form, and the kind byte tells
// joins from land.
void SCLeagueObj::ReplyContext(uint8_t* ctx, uint32_t replierId, uint8_t kind, const char* name,
                               const char* uuid) {
    SByteWriter w(ctx, kReplyCtxLen);
    w.U8(kDbModule)
        .U8(kDbApplyReply)
        .U32(replierId)
        .Seek(56)
        .U8(kind)
        .Text(name, kNameSize)
        .Field(uuid, kIdSize);
}

// ---- loading and adding

void SCLeagueObj::OnLoadOflOp(IProcResult* result) {
    if (result->GetRetCode() <= 0) return;
    // Columns are operation, applicant, type, record and time, in that order. The record is
    // fetched last because its length decides whether the row is used at all; a row without one is
    // skipped and the rest still load.
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        int operation = 0, type = 0;
        unsigned int time = 0;
        char applicant[kIdSize + 1] = {};
        result->GetData(row, 0, operation);
        result->GetData(row, 1, applicant, kIdSize);
        result->GetData(row, 2, type);
        result->GetData(row, 4, time);
        unsigned char* record = nullptr;
        const uint32_t length = result->GetData(row, 3, record);
        if (record == nullptr || length == 0) continue;
        SByteReader r(record, length);
        const uint32_t version = r.At<uint32_t>(0);
        // The cap holds back new operations only. With kApplyHeld entries in the map, a row whose
        // operation is already held still refreshes its entry, while an unknown one matches no
        // branch and is dropped from memory. Land applications follow the same rule.
        if (type == kOpApply && (applyIns.size() < kApplyHeld || applyIns.count(operation) != 0)) {
            SLeagueApplyInInfo& in = applyIns[operation];
            in = {};
            in.operation = operation;
            std::memcpy(in.applicant, applicant, kIdSize);
            // The record opens with a 4-byte version, so the 17-byte name runs from 4 to 20, level
            // sits at 21, profession at 23, the 25-byte reason from 24 to 48, and the two
            // contributions at 49 and 53.
            FieldText(r, 4, in.name, sizeof in.name);
            in.level = r.At<uint16_t>(21);
            in.profession = r.At<uint8_t>(23);
            in.time = time;
            FieldText(r, 24, in.reason, sizeof in.reason);
            in.curContribute = r.At<uint32_t>(49);
            in.allContribute = r.At<uint32_t>(53);
        } else if (type == kOpLand &&
                   (applyLands.size() < kApplyHeld || applyLands.count(operation) != 0)) {
            SLeagueApplyLandInfo& land = applyLands[operation];
            land = {};
            land.operation = operation;
            std::memcpy(land.applicant, applicant, kIdSize);
            FieldText(r, 4, land.name, sizeof land.name);
            land.wantedLand = r.At<uint16_t>(21);
            land.currentLand = r.At<uint16_t>(23);
            // The areas came with record version 3.
            land.wantedArea = version == 3 ? r.At<uint8_t>(25) : 0;
            // Both areas hang on the same exact version test; for any other version they are 0,
            // and the two land numbers before them are read regardless.
            land.currentArea = version == 3 ? r.At<uint8_t>(26) : 0;
        } else if (type == kOpAward) {
            // An award is no application and enters no map: its four bytes, at 4 to 7 of the
            // record, overwrite m_WarAward, and the flag marks them as waiting. If several award
            // rows load, the last one stands.
            for (uint32_t i = 0; i < 4; ++i) m_WarAward[i] = r.At<uint8_t>(4 + i);
            SetLeagueFlag(flag_war_award_pending, 1);
        } else if (type == kOpLeader) {
            SLeagueApplyLeaderInfo& leader = applyLeaders[operation];
            leader = {};
            leader.operation = operation;
            std::memcpy(leader.applicant, applicant, kIdSize);
            FieldText(r, 4, leader.name, sizeof leader.name);
        }
    }
}

// Takes in an operation the database has just stored. The row gives the new operation number and
// time; type, applicant, name and values come from the context block returned with the result.
// Join and land applications over kApplyHeld are not taken into memory and cause no messages.
void SCLeagueObj::OnAddOflOp(IProcResult* result) {
    if (result->GetRetCode() != 1 || result->GetRowCount() == 0) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < kAddOpValuesAt) return;
    int operation = 0;
    unsigned int time = 0;
    result->GetData(0, 0, operation);
    result->GetData(0, 1, time);
    SByteReader r(ctx, length);
    const uint8_t type = r.At<uint8_t>(kAddOpTypeAt);
    char applicant[kIdSize + 1] = {}, name[kNameSize] = {};
    FieldText(r, kAddOpRoleAt, applicant, kIdSize);
    FieldText(r, kAddOpNameAt, name, sizeof name);
    SCPlayer* online = PlayerByUuid(applicant);
    if (type == kOpLand && applyLands.size() < kApplyHeld) {
        SLeagueApplyLandInfo& land = applyLands[operation];
        // Land values start at 70 with two 16-bit land numbers, wanted then current, followed by
        // one byte for each area at 74 and 75. For a join application the same offsets mean level,
        // profession and reason, so the type must be known before reading them.
        land = {operation,        {}, {}, r.At<uint16_t>(70), r.At<uint16_t>(72), r.At<uint8_t>(74),
                r.At<uint8_t>(75)};
        std::memcpy(land.applicant, applicant, kIdSize);
        std::memcpy(land.name, name, sizeof land.name);
        if (online != nullptr) SCenterSendSocietyMsg(online, kCodeApplied, 1);
        BroadcastPower(kEvLandApplied, kPowerReplyApply, online != nullptr ? online->GetID() : 0, 0);
    } else if (type == kOpLeader) {
        SLeagueApplyLeaderInfo& leader = applyLeaders[operation];
        leader = {operation, {}, {}};
        std::memcpy(leader.applicant, applicant, kIdSize);
        std::memcpy(leader.name, name, sizeof leader.name);
        if (online != nullptr) {
            SCenterSendSocietyMsg(online, kCodeApplied, 1);
            // Sent after the new entry is in the map, so the list the candidate gets includes him
            // and its applied byte is 1.
            SendSrhApplyLeaderInfo(online, 9, 0);
        }
    } else if (type == kOpApply && applyIns.size() < kApplyHeld) {
        SLeagueApplyInInfo& in = applyIns[operation];
        in = {};
        in.operation = operation;
        std::memcpy(in.applicant, applicant, kIdSize);
        std::memcpy(in.name, name, sizeof in.name);
        in.level = r.At<uint16_t>(70);
        in.profession = r.At<uint8_t>(72);
        // Join applications are the one kind here that keeps the database's time; it is sent to
        // clients as part of each list record.
        in.time = time;
        FieldText(r, 73, in.reason, sizeof in.reason);
        if (online != nullptr) {
            online->GetLeague().NotifyBaseEvent(kEvApplied, 0);
            const std::string args[1] = {LinkOf(name)};
            LeagueMsg(kStrApplied, args, 1);
        }
    }
}

// ---- lists

void SCLeagueObj::QueryApplyIn(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey,
                               int32_t direction) {
    // The query carries an id rather than a pointer, so the player is looked up anew and a request
    // from someone no longer found ends quietly. The land and leader queries work the same way.
    if (SCPlayer* player = PlayerById(playerId)) SendSrhApplyInInfo(player, count, begin, sortKey, direction);
}

void SCLeagueObj::SendSrhApplyInInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey,
                                     int32_t direction) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    // The page holds pointers rather than copies, so applyIns must not change until the loop below
    // has written the records.
    const auto& page = leagues->GetApplyInSortResult(applyIns, count, begin, sortKey, direction);
    // The 9 is the six head bytes plus total, begin and page size. A page of 9 takes 9 + 53 * 9 =
    // 486 bytes. A page that would pass kMsgMax sends nothing at all rather than a shortened list.
    if (9 + kApplyInRecord * page.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhApplyIn, player->GetID());
    // The first count is of all held applications, the last of those in this message, so a client
    // can page through. A negative begin is reported as 0.
    w.U8(uint8_t(applyIns.size())).U8(uint8_t(begin > 0 ? begin : 0)).U8(uint8_t(page.size()));
    for (const SLeagueApplyInInfo* in : page) {
        w.I32(in->operation).Text(in->name, kNameSize).U16(in->level).U8(in->profession).U32(in->time);
        w.Text(in->reason, kReasonSize);
    }
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

void SCLeagueObj::QueryApplyLand(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey,
                                 int32_t direction) {
    if (SCPlayer* player = PlayerById(playerId)) SendSrhApplyLandInfo(player, count, begin, sortKey, direction);
}

void SCLeagueObj::SendSrhApplyLandInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey,
                                       int32_t direction) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    const auto& page = leagues->GetApplyLandSortResult(applyLands, count, begin, sortKey, direction);
    if (9 + kApplyLandRecord * page.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhApplyLand, player->GetID());
    w.U8(uint8_t(applyLands.size())).U8(uint8_t(begin > 0 ? begin : 0)).U8(uint8_t(page.size()));
    for (const SLeagueApplyLandInfo* land : page) {
        // Land applicants are looked up by name in the league's member cache, so level, position
        // and contributions are those at sending time and not those at application time. A join
        // applicant's level and profession come from the stored application instead.
        const int32_t position = GetCacheMemPosition(land->name);
        w.I32(land->operation).Text(land->name, kNameSize).U16(uint16_t(GetCacheMemLevel(land->name)));
        w.U8(uint8_t(position)).U32(uint32_t(GetCacheCurContribute(land->name)));
        w.U32(uint32_t(GetCacheAllContribute(land->name))).U16(land->wantedLand).U16(land->currentLand);
        w.U8(land->wantedArea).U8(land->currentArea);
    }
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

void SCLeagueObj::QueryApplyLeader(uint32_t playerId, int32_t count, int32_t begin) {
    if (SCPlayer* player = PlayerById(playerId)) SendSrhApplyLeaderInfo(player, count, begin);
}

// Builds its own list instead of paging over the map, because candidates are ranked by position
// and contribution, which live in the member cache and not in the application. The applied byte
// tells the receiving player whether he stands himself; it is matched by role name over all
// candidates, so it is right even when his record is on another page.
void SCLeagueObj::SendSrhApplyLeaderInfo(SCPlayer* player, int32_t count, int32_t begin) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    std::vector<SLeagueApplyLeaderHelpInfo> list;
    uint8_t applied = 0;
    for (const auto& [operation, leader] : applyLeaders) {
        SLeagueApplyLeaderHelpInfo& help = list.emplace_back();
        help.operation = operation;
        std::memcpy(help.name, leader.name, sizeof help.name);
        help.position = uint8_t(GetCacheMemPosition(leader.name));
        help.allContribute = GetCacheAllContribute(leader.name);
        if (std::strcmp(leader.name, player->GetRoleName()) == 0) applied = 1;
    }
    // Taken before the sort, which works on the list in place and is given the page bounds;
    // afterwards the size is that of the page.
    const size_t total = list.size();
    SCLeagueMgr::GetApplyLeaderSortResult(list, count, begin);
    // One byte more of head than the other lists, for the applied flag: 6 + 4 = 10.
    if (10 + kLeaderRecord * list.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhApplyLeader, player->GetID());
    w.U8(uint8_t(total)).U8(uint8_t(begin > 0 ? begin : 0)).U8(applied).U8(uint8_t(list.size()));
    for (const SLeagueApplyLeaderHelpInfo& help : list) {
        w.I32(help.operation).Text(help.name, kNameSize).U8(help.position);
        w.U32(uint32_t(GetCacheCurContribute(help.name))).U32(uint32_t(help.allContribute));
        w.U32(GetCacheOffLineTime(help.name));
    }
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

void SCLeagueObj::QueryLandApplyPly(uint32_t playerId, int32_t landId, int32_t area) {
    if (SCPlayer* player = PlayerById(playerId)) SendSrhLandApplyPly(player, landId, area);
}

void SCLeagueObj::SendSrhLandApplyPly(SCPlayer* player, int32_t landId, int32_t area) {
    // The buffer is sized for the cap on names: 9 + 17 * 240 = 4089 bytes. The cap also keeps the
    // count within its single byte.
    uint8_t msg[9 + kNameSize * kLandNamesMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhLandApplyPly, player->GetID());
    w.U8(uint8_t(landId)).U8(uint8_t(area));
    // Names are gathered first because their count goes ahead of them in the message. The pointers
    // lead into applyLands, which stays unchanged until they are written.
    std::vector<const char*> names;
    for (const auto& [operation, land] : applyLands)
        if (land.wantedLand == landId && land.wantedArea == area && names.size() < kLandNamesMax)
            names.push_back(land.name);
    w.U8(uint8_t(names.size()));
    for (const char* name : names) w.Text(name, kNameSize);
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

// ---- answers

bool SCLeagueObj::DeleteApplyInOflOp(int32_t operation, SLeagueApplyInInfo& out) {
    // An operation of -1 empties the map and reports success with out untouched, so a caller
    // passing it must not read out. The reply methods turn away negative numbers before they get
    // here.
    if (operation == -1) {
        applyIns.clear();
        return true;
    }
    auto it = applyIns.find(operation);
    if (it == applyIns.end()) return false;
    // Copied before the erase, since the answer still needs the applicant's id and values after
    // the entry is gone.
    out = it->second;
    applyIns.erase(it);
    return true;
}

bool SCLeagueObj::DeleteApplyLandOflOp(int32_t operation, SLeagueApplyLandInfo& out) {
    if (operation == -1) {
        applyLands.clear();
        return true;
    }
    auto it = applyLands.find(operation);
    if (it == applyLands.end()) return false;
    out = it->second;
    applyLands.erase(it);
    return true;
}

// The pointer leads into the held entry and is good until that entry is erased or the map cleared.
// An unknown operation gives an empty string, never null.
const char* SCLeagueObj::GetApplyInOflOpPlyUUID(int32_t operation) const {
    auto it = applyIns.find(operation);
    return it != applyIns.end() ? it->second.applicant : "";
}

const char* SCLeagueObj::GetApplyLandOflOpPlyUUID(int32_t operation) const {
    auto it = applyLands.find(operation);
    return it != applyLands.end() ? it->second.applicant : "";
}

// The stored operation is deleted with this league's id, so an operation of another league is
// never touched; the answer goes on only for one this league holds.
void SCLeagueObj::RspReplyApplyIn(SCPlayer* replier, uint32_t accept, int32_t operation,
                                  const char* applicantName) {
    // Negative numbers must stop here: -1 means every operation to both the database delete and
    // DeleteApplyInOflOp, so one reply would otherwise wipe the whole list.
    if (SIsCurSvrDataLimit() || !HasReplyPower(replier) || operation < 0) return;
    SDBDeleteOfflineOp(operation, nullptr, m_LeagueId, kOpApply, nullptr, 0, kMainDb);
    SLeagueApplyInInfo in;
    // Removal from memory also decides who answers. A second reply to the same operation finds
    // nothing and returns here, so it cannot add the member or send a refusal twice.
    if (!DeleteApplyInOflOp(operation, in)) return;
    SendOflResult(operation, -1, kOpApply);
    SendSrhApplyInInfo(replier, 9, 0, -1, 0);
    // The name given by the caller goes into the context only; the member to add is chosen by the
    // applicant id held with the application.
    const char* name = applicantName != nullptr && applicantName[0] != '\0' ? applicantName : in.name;
    if (accept != 0) {
        // The limit is tested at the moment of the answer, as the league may have filled up since
        // the application came in. The replier gets the code, and no member is requested from the
        // database.
        if (m_Unary[league_unary_memcnt] >= GetMemCntLmt()) {
            SCenterSendSocietyMsg(replier, kCodeFull, 0);
            return;
        }
        uint8_t ctx[kReplyCtxLen] = {};
        ReplyContext(ctx, replier->GetID(), kOpApply, name, in.applicant);
        // This asks the database to add the member and does not touch the league's own member
        // list. The context travels with the request so that its answer can be tied to the replier
        // and applicant.
        SDBAddSocietyMem(in.applicant, m_LeagueName, kMemberPos, int32_t(in.curContribute), in.allContribute,
                         SCLeagueSettingsOf().GetExchangeCnt(GetBuildLevel(league_build_shop)),
                         int32_t(SUnixTimeStamp()), ctx, sizeof ctx, kMainDb);
        return;
    }
    TellRefused(in.applicant, kStrRefusedIn, replier);
}

void SCLeagueObj::RspReplyApplyLand(SCPlayer* replier, uint32_t accept, int32_t operation,
                                    const char* applicantName) {
    if (SIsCurSvrDataLimit() || !HasReplyPower(replier) || operation < 0) return;
    SDBDeleteOfflineOp(operation, nullptr, m_LeagueId, kOpLand, nullptr, 0, kMainDb);
    SLeagueApplyLandInfo land;
    if (!DeleteApplyLandOflOp(operation, land)) return;
    SendOflResult(operation, -1, kOpLand);
    SendSrhApplyLandInfo(replier, 9, 0, -1, 0);
    const char* name = applicantName != nullptr && applicantName[0] != '\0' ? applicantName : land.name;
    if (accept != 0) {
        uint8_t ctx[kReplyCtxLen] = {};
        ReplyContext(ctx, replier->GetID(), kOpLand, name, land.applicant);
        // Land and area come from the stored application, so the replier can accept or refuse but
        // not redirect. No member limit is tested, because assigning land adds nobody.
        SDBAssignLand(land.applicant, m_LeagueId, land.wantedLand, land.wantedArea, ctx, sizeof ctx, kMainDb);
        return;
    }
    TellRefused(land.applicant, kStrRefusedLand, replier);
}

void SCLeagueObj::RspCleanAppIn(SCPlayer* replier) {
    if (!HasReplyPower(replier)) return;
    // Here -1 is meant: it deletes every operation of this type for this league. The type code
    // keeps land and leader applications out of it.
    SDBDeleteOfflineOp(-1, nullptr, m_LeagueId, kOpApply, nullptr, 0, kMainDb);
    applyIns.clear();
    SendOflResult(-1, -1, kOpApply);
}

void SCLeagueObj::RspCleanAppLand(SCPlayer* replier) {
    if (!HasReplyPower(replier)) return;
    SDBDeleteOfflineOp(-1, nullptr, m_LeagueId, kOpLand, nullptr, 0, kMainDb);
    applyLands.clear();
    SendOflResult(-1, -1, kOpLand);
}

// ---- joining

void SCLeagueObj::RspRespond(SCPlayer* player) {
    if (SIsCurSvrDataLimit() || player == nullptr || !player->GetLeague().CanRespondLeague()) return;
    // Support counts while the league is still being founded; once OnCrtSucess has set the created
    // state, this way in is closed.
    if (m_Unary[league_unary_state] != league_state_applying) return;
    // Supporters are let in while the member count is at most respondNum. With respondNum 10, a
    // league of 10 members still takes one and a league of 11 takes none.
    if (m_Unary[league_unary_memcnt] >= SCLeagueSettingsOf().respondNum + 1) return;
    uint8_t ctx[kJoinCtxLen] = {};
    SByteWriter(ctx, sizeof ctx).U8(kDbModule).U8(kDbRespond).U32(player->GetID()).Field(m_LeagueId, kIdSize);
    const SCPlayerLeague& facet = player->GetLeague();
    // There is no stored application on this path, so the contributions are read from the player's
    // own league data.
    SDBAddSocietyMem(player->GetUUID(), m_LeagueName, kMemberPos,
                     facet.GetUnaryAttr(league_memunary_cur_contribute),
                     uint32_t(facet.GetUnaryAttr(league_memunary_all_contribute)),
                     SCLeagueSettingsOf().GetExchangeCnt(GetBuildLevel(league_build_shop)),
                     int32_t(SUnixTimeStamp()), ctx, sizeof ctx, kMainDb);
}

void SCLeagueObj::RspReplyInvite(SCPlayer* player) {
    // A player who already has a usable league cannot take up an invitation. The limit tested next
    // is the regular member limit, not the founding number used by RspRespond.
    if (SIsCurSvrDataLimit() || player == nullptr || player->GetLeague().GetUsableLeague() != nullptr) return;
    if (m_Unary[league_unary_memcnt] >= GetMemCntLmt()) {
        SCenterSendSocietyMsg(player, kCodeFull, 0);
        return;
    }
    uint8_t ctx[kJoinCtxLen] = {};
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbModule)
        .U8(kDbInviteReply)
        .U32(player->GetID())
        .Field(m_LeagueId, kIdSize);
    const SCPlayerLeague& facet = player->GetLeague();
    SDBAddSocietyMem(player->GetUUID(), m_LeagueName, kMemberPos,
                     facet.GetUnaryAttr(league_memunary_cur_contribute),
                     uint32_t(facet.GetUnaryAttr(league_memunary_all_contribute)),
                     SCLeagueSettingsOf().GetExchangeCnt(GetBuildLevel(league_build_shop)),
                     int32_t(SUnixTimeStamp()), ctx, sizeof ctx, kMainDb);
}

// Only asks the database for the change. The state in memory stays as it is until OnCrtSucess
// handles the answer, and the ids and name needed there travel in the context. The return value
// tells whether the request was taken, not whether the league is founded.
bool SCLeagueObj::ChgStateToCreated(uint32_t playerId) {
    uint8_t ctx[kFoundCtxLen] = {};
    SByteWriter w(ctx, sizeof ctx);
    w.U8(kDbModule).U8(kDbCreateDone).Field(m_LeagueId, kIdSize).U32(playerId).Field(m_LeaderId, kIdSize);
    w.Text(leaderName, kNameSize);
    return SDBSetSocietyState(m_LeagueId, char(league_state_created), ctx, sizeof ctx, kMainDb) != 0;
}

// Finishes what ChgStateToCreated began. Founder id and name are read from the returned context,
// so they are those of the time of the request. State and deletion time are set before members are
// notified, so anything reacting to the join event already sees a created league.
void SCLeagueObj::OnCrtSucess(IProcResult* result) {
    if (SIsCurSvrDataLimit() || result->GetRetCode() != 1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < kFoundCtxLen) return;
    SByteReader r(ctx, length);
    const uint32_t playerId = r.At<uint32_t>(kFoundPlayerAt);
    char founder[kIdSize + 1] = {}, founderName[kNameSize] = {};
    FieldText(r, kFoundRoleAt, founder, kIdSize);
    FieldText(r, kFoundNameAt, founderName, sizeof founderName);
    SetUnaryAttr(league_unary_state, league_state_created);
    SetDeleteTime(kNever);
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr())
        for (const auto& [name, member] : m_Members) leagues->NotifyJoinLeagueEvent(name.c_str());
    uint8_t reply[kReplyCtxLen] = {};
    ReplyContext(reply, playerId, kOpLand, founderName, founder);
    // The founder gets land 1, area 0, through the same database call and context form as an
    // accepted land application, so no application has to exist for it.
    SDBAssignLand(founder, m_LeagueId, 1, 0, reply, sizeof reply, kMainDb);
    PushCacheCourseData(leaderName, 0, "", 0);
    if (SCPlayer* online = PlayerByUuid(founder)) {
        SCenterSendSocietyMsg(online, kCodeCreated, 1);
        Log(kLogCreated, m_LeagueId, founder, nullptr);
    }
    SCenterChatMgr* chat = SGetCenterChatMgr();
    SStringRes* res = SGetStringRes();
    if (chat != nullptr && res != nullptr)
        chat->LeagueMsg(m_LeagueId, res->SocietyStringID(kStrCreated), 2000, 1, m_LeagueName, "", "", "", "",
                        "", "");
}

// ---- the leader election

void SCLeagueObj::OnApplyLeaderJudgeLoop() {
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    const uint32_t cd = uint32_t(s.applyLeaderCdTime), duration = uint32_t(s.applyLeaderDuration);
    const uint32_t now = SUnixTimeStamp();
    if (applyLeaderState == 0) {
        const bool cached = FindMem(leaderName) != nullptr;
        // A leader missing from the cache gives 0, which fails the off > cd test below, so the
        // absence rule cannot fire for him; the no-leader rule covers that case.
        const uint32_t off = cached ? GetCacheOffLineTime(leaderName) : 0;
        char line[256];
        // While members are still pending, an unloaded leader would look like a missing one, so
        // the flag must be clear before this rule may start an election. The wait since the last
        // election applies here too.
        if ((m_Flags & flag_members_pending) == 0 && !cached && now > applyLeaderTime + cd) {
            StartApplyLeader();
            std::snprintf(line, sizeof line, "start apply leader, becouse none leader, LeaderName = %s",
                          leaderName);
            Log(kLogElection, m_LeagueId, nullptr, line);
        } else if (off > cd && now > std::max(off, applyLeaderTime) + cd) {
            // The wait runs from the later of the leader's offline time and the last election
            // stamp. With a wait of 1000, an offline time of 5000 and a stamp of 5500, the
            // election starts once now passes 6500. A leader with offline time 0 never gets here.
            StartApplyLeader();
            std::snprintf(
                line, sizeof line,
                "start apply leader, becouse offtime, LeaderName = %s, uLeaderOflTime = %d, nCDTime = %d, "
                "m_LastApplyLeaderTime = %d, curTime = %d",
                leaderName, int32_t(off), int32_t(cd), int32_t(applyLeaderTime), int32_t(now));
            Log(kLogElection, m_LeagueId, nullptr, line);
        }
        return;
    }
    // While an election runs, applyLeaderTime is its start, so this is its age in seconds.
    const uint32_t running = now - applyLeaderTime;
    if (running <= duration) return;
    _ZOR_DATETIME local = {};
    SToDataTime(time_t(now), local);
    // Once the duration is over, the election closes at the next evening check, which needs this
    // loop to run within those few seconds. If it misses them, the election closes a day after the
    // duration ended. For example, a duration that ends on Tuesday at 15:00 closes at 20:00 that
    // day, or after 15:00 on Wednesday at the latest trigger.
    if ((local.hour == kElectionHour && local.minute == 0 && local.second <= kElectionSecondsMax) ||
        running > duration + kDay)
        EndApplyLeader();
}

void SCLeagueObj::StartApplyLeader() {
    // The stamp has two meanings: the start while state is 1, and the end once EndApplyLeader has
    // set it again. It is set before the state is synced and marked for saving, so both go out as
    // a pair.
    applyLeaderTime = SUnixTimeStamp();
    applyLeaderState = 1;
    SyncApplyLeaderState();
    MakeSaveDirtyFlag(kSaveData);
    LeagueMsg(kStrElection, nullptr, 0);
}

void SCLeagueObj::EndApplyLeader() {
    // Stamped even when nobody stood, so the wait before the next election counts from the end of
    // this one and the loop does not restart it at once.
    applyLeaderTime = SUnixTimeStamp();
    applyLeaderState = 0;
    SyncApplyLeaderState();
    MakeSaveDirtyFlag(kSaveData);
    if (applyLeaders.empty()) return;
    // The best applicant: a lower position wins, then a strictly greater total contribution;
    // an applicant no longer in the member cache does not stand.
    const SLeagueApplyLeaderInfo* best = nullptr;
    int32_t bestPos = 0, bestContribute = 0;
    for (const auto& [operation, leader] : applyLeaders) {
        const int32_t pos = GetCacheMemPosition(leader.name);
        if (pos < 0) continue;
        const int32_t contribute = GetCacheAllContribute(leader.name);
        // Say A has position 4 and contribution 900, B position 2 and 100, C position 2 and 100. A
        // is taken first, B replaces him on position despite the smaller contribution, and C only
        // ties, so B stays: on a full tie the one met first wins.
        if (best == nullptr || pos < bestPos || (pos == bestPos && contribute > bestContribute)) {
            // This points into applyLeaders, so the map may be cleared only after the winner's
            // name has been used.
            best = &leader;
            bestPos = pos;
            bestContribute = contribute;
        }
    }
    // A new winner is only requested here; the leadership passes through the database, and
    // leaderName is not changed in this method. If the current leader wins his own election there
    // is nothing to transfer, so the league is just told. With no valid candidate neither happens,
    // and the applications are still cleared.
    if (best != nullptr && std::strcmp(best->name, leaderName) != 0) {
        uint8_t ctx[kElectionCtxLen] = {};
        SByteWriter w(ctx, sizeof ctx);
        w.U8(kDbModule).U8(kDbTransferAnswer).Field(m_LeagueId, kIdSize).Field(m_LeaderId, kIdSize);
        w.Text(best->name, kNameSize).U32(kMemberPos).U32(1);
        SDBTransferSocietyLeader(m_LeagueId, m_LeaderId, kMemberPos, best->name, ctx, sizeof ctx, kMainDb);
    } else if (best != nullptr) {
        const std::string args[2] = {LinkOf(leaderName), m_LeagueName};
        LeagueMsg(kStrNewLeader, args, 2);
    }
    SDBDeleteOfflineOp(-1, nullptr, m_LeagueId, kOpLeader, nullptr, 0, kMainDb);
    applyLeaders.clear();
}

void SCLeagueObj::CancelApplyLeader(const char* applicant) {
    if (applicant == nullptr || applicant[0] == '\0') return;
    // The map is keyed by operation number, so a withdrawal, which knows just the applicant, has
    // to search by id.
    auto it = std::find_if(applyLeaders.begin(), applyLeaders.end(), [&](const auto& entry) {
        return std::strncmp(entry.second.applicant, applicant, kIdSize) == 0;
    });
    if (it == applyLeaders.end()) return;
    SDBDeleteOfflineOp(-1, applicant, nullptr, kOpLeader, nullptr, 0, kMainDb);
    // The applicant string is read again after this erase, so it must belong to the caller and not
    // point into the held entry. The list is sent afterwards so that it no longer shows the
    // withdrawn candidate.
    applyLeaders.erase(it);
    if (SCPlayer* online = PlayerByUuid(applicant)) SendSrhApplyLeaderInfo(online, 9, 0);
}
