/*
 * Passes auction messages of the worlds and answers of the database to the auction object of the
 * online player, and itself looks after what must not depend on that player being online: goods
 * kept during a database call, and give-backs. Both are held in maps under a number that travels
 * in the context of the call and comes back with its answer. An answer lost with the link marks
 * the goods unsure, and a finding call then settles them. Retry sends again what could not be
 * queued or has failed, and ShutdownLoop holds the stop until both maps are empty.
 */
#include "center/zor_centeraucmgr.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "center/zor_cplayerauction.h"
#include "db/zor_dbservice.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "social/zor_aucproto.h"

using namespace aucproto;

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr uint32_t kSysMsgAuction = 8;

void OnTick(void* self) {
    static_cast<SCenterAucMgr*>(self)->ChkOverdate();
}

SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(playerId) : nullptr;
}

using SHandler = void (SCPlayerAuction::*)(uint32_t, const uint8_t*, int32_t);
// Indexed by the second byte of a world message, so the order must match the sub ids in aucproto.
// A new id needs its handler at the same place, as an entry left out would be a null pointer.
constexpr SHandler kHandlers[kWSubNum] = {
    &SCPlayerAuction::ProcessSearch,      &SCPlayerAuction::ProcessSell,      &SCPlayerAuction::ProcessBuy,
    &SCPlayerAuction::ProcessCompete,     &SCPlayerAuction::ProcessMoneyDecRet,
    &SCPlayerAuction::ProcessCancel,      &SCPlayerAuction::ProcessReqSearch, &SCPlayerAuction::ProcessReqAdd,
    &SCPlayerAuction::ProcessReqSell,     &SCPlayerAuction::ProcessItemDecRet,
    &SCPlayerAuction::ProcessReqLock,     &SCPlayerAuction::ProcessReqUnlock, &SCPlayerAuction::ProcessReqCancel,
};

}  // namespace

SCenterAucMgr::~SCenterAucMgr() = default;

bool SCenterAucMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterAucMgr"}) && env->SetGlobal("CAucMgr") &&
           SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SCenterAucMgr::ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t length) {
    // The null and length tests have to stand before msg[1] is read; the bound on it keeps the
    // index inside kHandlers.
    if (msg == nullptr || length < int32_t(kDbCtxShort) || msg[1] >= kWSubNum) return;
    SCPlayer* player = Online(SByteReader(msg, size_t(length)).At<uint32_t>(2));
    if (player != nullptr) (player->GetAuction().*kHandlers[msg[1]])(worldId, msg, length);
}

void SCenterAucMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < 2 || ctx[1] >= kDbKindNum || length < kDbCtxShort) return;
    // The kinds handled in the switch settle entries of the two maps and work without the player;
    // the others go to the player's auction and are dropped when he is offline.
    switch (ctx[1]) {
    case kDbSell: return ProcessDBSellRet(result);
    case kDbReqAdd: return ProcessDBReqAddRet(result);
    case kDbFindSale:
    case kDbFindReq:
    case kDbFindBid: return SettleFound(result);
    case kDbGiveBack: return GiveBackRet(result);
    default: break;
    }
    if (SCPlayer* player = Online(SByteReader(ctx, length).At<uint32_t>(2))) player->GetAuction().ProcessDBRet(result);
}

// Meant to be called repeatedly: each call gives Retry a chance to send, and the waiting line is
// logged only the first time.
bool SCenterAucMgr::ShutdownLoop() {
    Retry();
    const bool done = m_Kept.empty() && m_GiveBacks.empty();
    if (!done && !m_StopWaitLogged) {
        char line[96];
        std::snprintf(line, sizeof line, "Auction stop waits for %zu kept goods and %zu give-backs", m_Kept.size(),
                      m_GiveBacks.size());
        SCPlayerAuction::Log(line);
        m_StopWaitLogged = true;
    }
    return done;
}

uint32_t SCenterAucMgr::Keep(const SAucKept& kept) {
    do {
        // 0 is never handed out because KeptNumber uses it for an answer without a number.
        ++m_LastKept;
    } while (m_LastKept == 0 || m_Kept.count(m_LastKept) != 0);
    m_Kept[m_LastKept] = kept;
    return m_LastKept;
}

void SCenterAucMgr::KeepLost(const SAucKept& kept) {
    // The goods are treated as if their answer were already lost, so the finding call decides
    // about them.
    Lost(m_Kept.find(Keep(kept)));
}

uint64_t SCenterAucMgr::NewToken() {
    // The first token starts from a random 64-bit value, so two runs are unlikely to share a
    // range; later ones count up. 0 marks the unseeded state and is skipped when the counter
    // wraps.
    if (m_NextToken == 0) {
        std::random_device random;
        m_NextToken = (uint64_t(random()) << 32) | random();
    }
    if (++m_NextToken == 0) ++m_NextToken;
    return m_NextToken;
}

namespace {

// The number the goods of an answer are kept under; 0 when its context is not a long one.
uint32_t KeptNumber(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    return length == kDbCtxLong ? SByteReader(ctx, length).At<uint32_t>(6) : 0;
}

}  // namespace

void SCenterAucMgr::ProcessDBSellRet(IProcResult* result) {
    Settle(result, SCPlayerAuction::kOpSell);
}

void SCenterAucMgr::ProcessDBReqAddRet(IProcResult* result) {
    Settle(result, SCPlayerAuction::kOpReqAdd);
}

// Goods already unsure are left alone here, so a late answer to the first call cannot settle them
// beside the finding call.
void SCenterAucMgr::Settle(IProcResult* result, uint32_t kind) {
    const auto it = m_Kept.find(KeptNumber(result));
    // The answer must be the kind of call the goods were kept for.
    if (it == m_Kept.end() || it->second.unsure || it->second.kind != kind) return;
    if (SIsDBLinkError(result->GetExeCode())) return Lost(it);
    // Any error other than a lost link counts as not stored, as does a return code of 0.
    Finish(it, result->GetExeCode() == 0 && result->GetRetCode() != 0);
}

void SCenterAucMgr::Lost(std::map<uint32_t, SAucKept>::iterator it) {
    // The call may have committed before the link went: nothing goes back until the call that
    // finds it tells, once the database returns.
    it->second.unsure = true;
    SCPlayerAuction::Log("Auction answer lost with the database link: settled when it returns");
    // A finding call that could not be sent leaves asked false, which is what Retry looks for.
    it->second.asked = SCPlayerAuction::Find(it->second, it->first);
}

void SCenterAucMgr::SettleFound(IProcResult* result) {
    const auto it = m_Kept.find(KeptNumber(result));
    if (it == m_Kept.end() || !it->second.unsure) return;
    it->second.asked = false;
    // A finding call that failed is asked again on a later retry.
    if (result->GetExeCode() != 0 || result->GetRetCode() < 0) return;
    Finish(it, SCPlayerAuction::Found(it->second, result));
}

void SCenterAucMgr::Finish(std::map<uint32_t, SAucKept>::iterator it, bool stored) {
    // Copied because the erase destroys the entry; it is gone before the settling runs, so the
    // same goods cannot be settled twice.
    const SAucKept kept = it->second;
    m_Kept.erase(it);
    SCPlayer* owner = Online(kept.playerId);
    // The id alone is not enough: when the player found under it has another role name, the goods
    // are settled as for an absent owner.
    if (owner != nullptr && std::strcmp(owner->GetRoleName(), kept.owner) != 0) owner = nullptr;
    SCPlayerAuction::Settle(owner, kept, stored);
}

// False means that nothing was taken on, because the role name is empty or kMaxGiveBacks entries
// are waiting already.
bool SCenterAucMgr::GiveBack(const char* role, int32_t money, const uint8_t* record) {
    if (role == nullptr || role[0] == 0 || m_GiveBacks.size() >= kMaxGiveBacks) return false;
    do {
        ++m_LastGiveBack;
    } while (m_LastGiveBack == 0 || m_GiveBacks.count(m_LastGiveBack) != 0);
    SAucGiveBack& back = m_GiveBacks[m_LastGiveBack];
    std::memcpy(back.owner, role, strnlen(role, sizeof back.owner - 1));
    back.money = money > 0 ? money : 0;
    back.hasRecord = record != nullptr;
    if (record != nullptr) std::memcpy(back.record, record, sizeof back.record);
    back.token = NewToken();
    // When the send fails the entry stays with queued false, and Retry sends it again under the
    // same token.
    back.queued = SCPlayerAuction::SendGiveBack(back, m_LastGiveBack);
    return true;
}

void SCenterAucMgr::GiveBackRet(IProcResult* result) {
    const auto it = m_GiveBacks.find(KeptNumber(result));
    if (it == m_GiveBacks.end()) return;
    // Not stored (an error undid it) or its answer lost with the link: written again on a later
    // retry under its token, which stores it once.
    if (result->GetExeCode() != 0) {
        it->second.queued = false;
        return;
    }
    // A refusal ends the entry just as a success does; only the log line tells them apart.
    if (result->GetRetCode() == 0) SCPlayerAuction::Log("Aucfailed , give back refused");
    m_GiveBacks.erase(it);
}

void SCenterAucMgr::Retry() {
    const uint32_t now = SGetMilliSecondes();
    // The signed difference keeps the pause right when the millisecond counter wraps.
    if (int32_t(now - m_RetryAt) < 0) return;
    m_RetryAt = now + kRetryMs;
    // The first send that fails ends the loop, and the rest wait for the next round. Entries with
    // queued set still await their answer and are not sent twice.
    for (auto& [number, back] : m_GiveBacks) {
        if (!back.queued && !(back.queued = SCPlayerAuction::SendGiveBack(back, number))) break;
    }
    // Runs even when the loop above broke off; only unsure goods with no finding call under way
    // are asked about.
    for (auto& [number, kept] : m_Kept) {
        if (kept.unsure && !kept.asked && !(kept.asked = SCPlayerAuction::Find(kept, number))) break;
    }
}

void SCenterSendAucMsg(SCPlayer* player, int32_t index) {
    const SStringRes* res = SGetStringRes();
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->AuctionStringID(index), index, kSysMsgAuction, 0, 0);
}
