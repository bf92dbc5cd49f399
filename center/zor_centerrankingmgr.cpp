#include "center/zor_centerrankingmgr.h"

#include <cstring>

#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_payment.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

namespace {

// The two values of the recharge ranking query, passed to the platform as they are.
constexpr uint32_t kRankAround = 4;

void PutU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

}  // namespace

SCenterRankingMgr::~SCenterRankingMgr() = default;

bool SCenterRankingMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterRankingMgr"}) &&
           env->SetGlobal("CRankMgr");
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
    uint8_t msg[kCostRankMsgLen] = {kWorldRankModule, kCostRankAnswer};
    PutU32(msg + 2, playerId);
    PutU32(msg + 6, value);
    const uint32_t n = count < kMaxCostRank ? count : kMaxCostRank;
    msg[10] = static_cast<uint8_t>(n);
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t* e = msg + 11 + kCostRankEntryLen * i;
        PutU32(e, records[i].value);
        std::memcpy(e + 4, records[i].name, 16);  // 16 characters and the zero of the field
        PutU32(e + 21, records[i].values[0]);
        PutU32(e + 25, records[i].values[1]);
    }
    player->SendMsgToPlayerWorld(msg, sizeof msg);
}
