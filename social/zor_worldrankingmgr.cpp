#include "social/zor_worldrankingmgr.h"

#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "task/zor_playerrechargerank.h"

namespace {

constexpr uint32_t kCtxHead = 6;
constexpr uint8_t kCenterCostRank = 4;

SPlayer* Here(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

}  // namespace

// The one out-of-line member keeps the class's virtual table in this file.
SWorldRankingMgr::~SWorldRankingMgr() = default;

void SWorldRankingMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < kCtxHead) return;
    if (ctx[1] < SPlayerRechargeRank::kSubSelf || ctx[1] > SPlayerRechargeRank::kSubAward) return;
    if (SPlayer* player = Here(SByteReader(ctx, length).At<uint32_t>(2))) player->GetRechargeRank().ProcessDbRet(result);
}

void SWorldRankingMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kCtxHead) || data[1] != kCenterCostRank) return;
    if (SPlayer* player = Here(SByteReader(data, size_t(length)).At<uint32_t>(2)))
        player->GetRechargeRank().ProcessC2WSrhCostResult(data, length);
}
