#include "center/zor_centeraucmgr.h"

#include <cstring>

#include "center/zor_cplayerauction.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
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
    if (msg == nullptr || length < int32_t(kDbCtxShort) || msg[1] >= kWSubNum) return;
    SCPlayer* player = Online(SByteReader(msg, size_t(length)).At<uint32_t>(2));
    if (player != nullptr) (player->GetAuction().*kHandlers[msg[1]])(worldId, msg, length);
}

void SCenterAucMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < 2 || ctx[1] >= kDbKindNum || length < kDbCtxShort) return;
    if (ctx[1] == kDbSell || ctx[1] == kDbReqAdd) return Settle(result);
    if (SCPlayer* player = Online(SByteReader(ctx, length).At<uint32_t>(2))) player->GetAuction().ProcessDBRet(result);
}

uint32_t SCenterAucMgr::Keep(const SAucKept& kept) {
    do {
        ++m_LastKept;
    } while (m_LastKept == 0 || m_Kept.count(m_LastKept) != 0);
    m_Kept[m_LastKept] = kept;
    return m_LastKept;
}

void SCenterAucMgr::Settle(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length != kDbCtxLong) return;
    const auto it = m_Kept.find(SByteReader(ctx, length).At<uint32_t>(6));
    // The answer must be the kind of call the goods were kept for.
    if (it == m_Kept.end() || (ctx[1] == kDbSell) != (it->second.kind == SCPlayerAuction::kOpSell)) return;
    const SAucKept kept = it->second;
    m_Kept.erase(it);
    SCPlayer* owner = Online(kept.playerId);
    if (owner != nullptr && std::strcmp(owner->GetRoleName(), kept.owner) != 0) owner = nullptr;
    SCPlayerAuction::Settle(owner, kept, result);
}

void SCenterSendAucMsg(SCPlayer* player, int32_t index) {
    const SStringRes* res = SGetStringRes();
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->AuctionStringID(index), index, kSysMsgAuction, 0, 0);
}
