#include "center/zor_centerrankingmgr.h"

#include <cstring>

#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_payment.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"

namespace {

// The two values of the recharge ranking query, passed to the platform as they are.
constexpr uint32_t kRankAround = 4;

}  // namespace

SCenterRankingMgr::~SCenterRankingMgr() = default;

bool SCenterRankingMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterRankingMgr"}) &&
           env->SetGlobal("CRankMgr");
}

void SCenterRankingMgr::SetChargeRankSwitch(uint32_t on) {
    SChgCenterUComShrData(int32_t(kChargeRankSlot), on);
}

void SCenterRankingMgr::RspSrhCostRank(uint32_t playerId) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    if (player != nullptr && login != nullptr)
        login->ReqSrhRolePurchaseRank(player, kRankAround, kRankAround);
}

void SCenterRankingMgr::OnSrhCostRankResult(uint32_t playerId, uint32_t value,
                                            const _ZOR_PaymentRoleRankData* records, uint32_t count) {
    if (count != 0 && records == nullptr) return;
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player == nullptr) return;
    uint8_t msg[kCostRankMsgLen] = {};
    const uint32_t n = count < kMaxCostRank ? count : kMaxCostRank;
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldRankModule).U8(kCostRankAnswer).U32(playerId).U32(value).U8(static_cast<uint8_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        // 16 characters and the zero of the field.
        out.U32(records[i].value)
            .Text(records[i].name, 17)
            .U32(records[i].values[0])
            .U32(records[i].values[1]);
    }
    player->SendMsgToPlayerWorld(msg, sizeof msg);
}
