/*
 * Carries friend traffic between the center, this world's players and their clients. Center
 * messages arrive in ProcessCenterMsg, which picks a handler by the sub id in byte 1; the handler
 * checks the length, finds the player by the id at offset 2 and sends the client a message without
 * that id. Most script calls find the player the same way and pass the work to one facet, doing
 * nothing when the player is not here. The two summon calls instead answer the center with a
 * cancel. DBRdy and ProcessSyncAll form a pair around one player counter.
 */
#include "social/zor_worldfriendagentmgr.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercall.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "task/zor_playertreasurebowl.h"

using namespace frdproto;

namespace {

// The friend list shares the player's loading counter. DBRdy raises it and ProcessSyncAll lowers
// it, so both must keep using this one constant.
constexpr uint32_t kCounterFriends = kCounterLoading;
constexpr uint32_t kCompressed = 1;
constexpr int32_t kFriendEventKind = 2;
constexpr uint32_t kCancelRefused = 0;
constexpr uint32_t kCancelFailed = 3;
constexpr int32_t kImtActions = 4;

// Gives null both when there is no player set and when the player is not in it, so callers need a
// single test.
SPlayer* Here(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

// Keeps the name arguments of the center calls real strings when a script hands in null.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The couple mirror from a friend's name and appellation as the full list gives them.
void MirrorCouple(SWPlayerFriendAgent& agent, const char* name, uint8_t appellation) {
    // An engaged or married entry sets the couple, with 1 for married and 0 for engaged. Any other
    // appellation clears it only if the name is the stored one: with "A" stored, a plain entry for
    // "B" changes nothing, while a plain entry for "A" empties the mirror.
    if (appellation == kAppEngaged || appellation == kAppMarried)
        agent.SetCouple(name, appellation == kAppMarried ? 1 : 0);
    else if (std::strcmp(name, agent.GetCoupleName()) == 0)
        agent.SetCouple("", 0);
}

}  // namespace

// The position in this table is the sub id, so the order must follow the protocol's sub ids. A
// slot left out would be a null member pointer, which the range check in ProcessCenterMsg does not
// catch.
const SWorldFriendAgentMgr::CenterProcess SWorldFriendAgentMgr::m_CenterProtocolProcess[kCenterSubNum] = {
    &SWorldFriendAgentMgr::ProcessSyncAll,
    &SWorldFriendAgentMgr::ProcessAddFriend,
    &SWorldFriendAgentMgr::ProcessUpdateFriend,
};

SWorldFriendAgentMgr::~SWorldFriendAgentMgr() = default;

bool SWorldFriendAgentMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The tests run left to right: the global is set only from a value that was pushed
    // successfully.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldFriendAgentMgr"}) ||
        !env->SetGlobal("FrdMgr")) {
        SSysDbgLog("SWorldFriendAgentMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

// Results arriving here go to the treasure bowl, not to the friend agent. The player id sits at
// offset 2 of the context; a context shorter than kDbHead, or a player no longer here, drops the
// result.
void SWorldFriendAgentMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < kDbHead) return;
    if (SPlayer* player = Here(SByteReader(ctx, length).At<uint32_t>(2)))
        player->GetTreasureBowl().ProcessDbRet(result);
}

void SWorldFriendAgentMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Two bytes are enough to read the sub id; the rest of the length is each handler's own check.
    // The byte is unsigned, so one upper bound covers the whole range.
    if (data == nullptr || length < 2 || data[1] >= kCenterSubNum) return;
    (this->*m_CenterProtocolProcess[data[1]])(data, length);
}

void SWorldFriendAgentMgr::ProcessSyncAll(const uint8_t* data, int32_t length) {
    // The signed comparison comes first, so a negative length is gone before the cast to size_t
    // could turn it into a huge one.
    if (length < int32_t(kSyncAllHead) || size_t(length) > kSyncAllMax) return;
    SByteReader in(data, size_t(length));
    SPlayer* player = Here(in.At<uint32_t>(2));
    if (player == nullptr) return;
    const uint8_t groups = in.At<uint8_t>(kSyncAllCountsAt);
    const uint8_t friends = in.At<uint8_t>(kSyncAllCountsAt + 1);
    // The counts come from the message itself, so the length must match them exactly: 2 groups and
    // 3 friends need the head plus 2 group entries plus 3 friend entries, and one byte more or
    // less drops the message. The copy and the loop below rely on this to stay inside the data.
    if (size_t(length) != kSyncAllHead + kGroupEntry * groups + kFriendEntry * friends) return;
    uint8_t out[kSyncAllMax];
    SByteWriter w(out, sizeof out);
    // The mood is copied one byte short and closed with a zero, so the client gets a terminated
    // text even when the center's field is full.
    w.U8(kClientFamily)
        .U8(kCenterSyncAll)
        .U8(groups)
        .U8(friends)
        .Bytes(data + kSyncAllMoodAt, kMoodField - 1)
        .U8(0);
    // Group and friend entries go out byte for byte, so their layout must stay the same in the
    // center's and the client's message.
    w.Bytes(data + kSyncAllHead, size_t(length) - kSyncAllHead);
    SWPlayerFriendAgent& agent = player->GetFriendAgent();
    // Friend entries begin after all group entries, with the name at the start of each and the
    // appellation at byte 27. Unlike ProcessUpdateFriend, this path sets the mirror without
    // calling OnChgNpcCoupleName.
    for (uint8_t i = 0; i < friends; ++i) {
        const uint8_t* entry = data + kSyncAllHead + kGroupEntry * groups + kFriendEntry * i;
        char name[kNameField];
        SByteReader(entry, kFriendEntry).Text(name, sizeof name);
        MirrorCouple(agent, name, entry[27]);
    }
    SSendMsgToPlayer(player->GetIndex(), out, uint32_t(w.Pos()), kCompressed);
    // Takes back the count that DBRdy added, once the list has been handed to the client.
    player->DecCounter(kCounterFriends, 1);
}

// The length is fixed, and the friend entry right after the player id, at offset 6, is passed on
// unchanged. The couple mirror is not touched here.
void SWorldFriendAgentMgr::ProcessAddFriend(const uint8_t* data, int32_t length) {
    if (length != int32_t(kAddFriendLen)) return;
    SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(2));
    if (player == nullptr) return;
    uint8_t out[kClientAddFriendLen];
    SByteWriter(out, sizeof out).U8(kClientFamily).U8(kCenterAddFriend).Bytes(data + 6, kFriendEntry);
    // Without a body the event and the status are skipped, but the client still gets its message.
    // A configured value of 0 or less means no status is given.
    if (SNpc* body = player->GetNpc()) {
        body->GetStatusList().OnCommonEvent(kFriendEventKind, 0, 0);
        if (const int32_t event = SPlayerCommonVar(kPlayerFriendChgEvent); event > 0)
            body->AddStatusTo(body, uint32_t(event), 0, 0, -2, 0, 0);
    }
    SSendMsgToPlayer(player->GetIndex(), out, sizeof out, kCompressed);
}

void SWorldFriendAgentMgr::ProcessUpdateFriend(const uint8_t* data, int32_t length) {
    if (length != int32_t(kUpdateFriendLen)) return;
    SByteReader in(data, size_t(length));
    SPlayer* player = Here(in.At<uint32_t>(2));
    if (player == nullptr) return;
    char name[kNameField];
    in.Seek(6).Text(name, sizeof name);
    const uint8_t appellation = data[29];
    SWPlayerFriendAgent& agent = player->GetFriendAgent();
    // An engagement fills in the name only when no couple is stored, yet the married flag is
    // cleared in either case.
    if (appellation == kAppEngaged) {
        if (agent.GetCoupleName()[0] == '\0') {
            agent.SetCouple(name, 0);
            agent.OnChgNpcCoupleName(name, 0);
        }
        agent.SetMarried(0);
    } else if (appellation == kAppMarried) {
        // Marriage replaces whatever name is stored, and the body's couple name is passed on even
        // if it was already the same.
        agent.SetCouple(name, 1);
        agent.OnChgNpcCoupleName(name, 0);
    } else if (agent.GetCoupleName()[0] != '\0' && std::strcmp(agent.GetCoupleName(), name) == 0) {
        agent.SetCouple("", 0);
        agent.OnChgNpcCoupleName("", 0);
    }
    // The 14 bytes taken from offset 23 run to offset 36, so they include the appellation read
    // above at 29.
    uint8_t out[kClientUpdateLen];
    SByteWriter(out, sizeof out)
        .U8(kClientFamily)
        .U8(kCenterUpdateFriend)
        .Text(name, kNameField)
        .Bytes(data + 23, 14);
    SSendMsgToPlayer(player->GetIndex(), out, sizeof out, kCompressed);
}

// ---- the center's calls

void SWorldFriendAgentMgr::DBRdy(uint32_t playerId) {
    SPlayer* player = Here(playerId);
    if (player == nullptr) return;
    // The counter goes up before the request leaves, so it is already raised when the list comes
    // in.
    player->IncCounter(kCounterFriends, 1);
    SCallCenterRpc("CFrdMgr:GainDta", playerId);
}

void SWorldFriendAgentMgr::CrtGrp(uint32_t playerId, uint32_t group, const char* name) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().CrtGrp(group, name);
}

void SWorldFriendAgentMgr::RenGrp(uint32_t playerId, uint32_t group, const char* name) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().RenGrp(group, name);
}

void SWorldFriendAgentMgr::ChgGrp(uint32_t playerId, const char* name, uint32_t group) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().ChgGrp(name, group);
}

void SWorldFriendAgentMgr::DelGrp(uint32_t playerId, uint32_t group) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().DelGrp(group);
}

void SWorldFriendAgentMgr::RmvFrd(uint32_t playerId, const char* name) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().RmvFrd(name);
}

void SWorldFriendAgentMgr::SetPreventSuc(uint32_t playerId, uint32_t flag) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().SetPreventSuc(flag);
}

void SWorldFriendAgentMgr::OnReqAddFrd(uint32_t playerId, const char* name) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().OnReqAddFrd(name);
}

void SWorldFriendAgentMgr::OnReqImtAction(uint32_t playerId, const char* name, uint32_t proposerId) {
    if (SPlayer* player = Here(playerId)) player->GetFriendAgent().OnReqImtAction(name, proposerId);
}

void SWorldFriendAgentMgr::OnReqSummon(uint32_t playerId, const char* name, uint32_t summonerId) {
    SPlayer* player = Here(playerId);
    // The null test must stay first, as CanTrans is asked of the player's agent. An absent player
    // and an unwilling state get the same refusal, addressed by summoner first and summoned player
    // second.
    if (player == nullptr || !player->GetFriendAgent().CanTrans()) {
        SCallCenterRpc("CFrdMgr:CancelSummon", summonerId, playerId, kCancelRefused);
        return;
    }
    player->GetFriendAgent().OnReqSummon(name, summonerId);
}

void SWorldFriendAgentMgr::DoTransTo(uint32_t playerId, uint32_t summonerId, uint32_t map, int32_t x,
                                     int32_t y, int32_t z, int32_t instance) {
    SPlayer* player = Here(playerId);
    // The state is tested again at the moment of the move, since the player may have left, died or
    // started an action after the request was passed on. The center then gets kCancelFailed, not
    // the kCancelRefused of OnReqSummon.
    if (player == nullptr || player->IsDead() || player->GetActionDelayer().HasAction()) {
        SCallCenterRpc("CFrdMgr:CancelSummon", summonerId, playerId, kCancelFailed);
        return;
    }
    player->ChangeMap(map, SLogicVectorBase{x, y, z}, uint32_t(instance), 0);
}

void SWorldFriendAgentMgr::ChgSumSta(uint32_t playerId, uint32_t summoner, uint32_t on) {
    SPlayer* player = Here(playerId);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    // A nonzero summoner flag picks the summon status, zero the transfer status. Switching off
    // must come with the same flag as switching on, or the other status is the one removed.
    const uint32_t status =
        uint32_t(SPlayerCommonVar(summoner != 0 ? kPlayerFrdSummonStatus : kPlayerFrdTransStatus));
    if (on != 0)
        player->AddStatus(status);
    else
        body->GetStatusList().RmvStatusByTemplateID(status, 1);
}

void SWorldFriendAgentMgr::DoImtAction(uint32_t playerA, uint32_t playerB, int32_t action) {
    SPlayer* a = Here(playerA);
    SPlayer* b = Here(playerB);
    // Both players must be on this world, otherwise neither gets the status. Actions 0 to 3 index
    // consecutive settings, so action 2 reads kPlayerIntimityActStatus0 + 2, and the range check
    // keeps the index within those four.
    if (a == nullptr || b == nullptr || action < 0 || action >= kImtActions) return;
    const uint32_t status = uint32_t(SPlayerCommonVar(kPlayerIntimityActStatus0 + action));
    b->AddStatus(status);
    a->AddStatus(status);
}

void SWorldFriendAgentMgr::DoDivorce(uint32_t playerId) {
    if (SPlayer* player = Here(playerId)) player->GetMarriager().Divorce();
}

// This call and the three after it run the other way, from this world to the center. They name
// players by name and look nobody up, so neither player has to be on this world.
void SWorldFriendAgentMgr::AddIntimity(const char* nameA, const char* nameB, int32_t amount) {
    SCallCenterRpc("CFrdMgr:AddIntimity", OrEmpty(nameA), OrEmpty(nameB), int(amount));
}

void SWorldFriendAgentMgr::ChgAppellation(const char* nameA, const char* nameB, uint32_t appellation) {
    SCallCenterRpc("CFrdMgr:ChgAppellation", OrEmpty(nameA), OrEmpty(nameB), appellation);
}

void SWorldFriendAgentMgr::AddAppendRelation(const char* nameA, const char* nameB, uint32_t kind) {
    SCallCenterRpc("CFrdMgr:AddAppendRelation", OrEmpty(nameA), OrEmpty(nameB), kind);
}

void SWorldFriendAgentMgr::RmvAppendRelation(const char* nameA, const char* nameB, uint32_t kind) {
    SCallCenterRpc("CFrdMgr:RmvAppendRelation", OrEmpty(nameA), OrEmpty(nameB), kind);
}

// This call and the two below go to the treasure bowl, the same facet that receives the results in
// ProcessDbRet.
void SWorldFriendAgentMgr::FrdTBowl(uint32_t playerId, const char* helperName, int32_t count) {
    if (SPlayer* player = Here(playerId)) player->GetTreasureBowl().TBowlByFriends(helperName, count);
}

void SWorldFriendAgentMgr::TBowlFrdSuc(uint32_t playerId, const char* friendName) {
    if (SPlayer* player = Here(playerId)) player->GetTreasureBowl().TBowlToFriends(friendName);
}

void SWorldFriendAgentMgr::RefFrdTBowl(uint32_t playerId, const char* friendName, int32_t count) {
    if (SPlayer* player = Here(playerId)) player->GetTreasureBowl().RefFrdTBowl(friendName, count);
}
