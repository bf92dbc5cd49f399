/*
 * Routes a sign-in database result by the context that comes with it, to the player if present and
 * otherwise, for a sign-in, to the mail path.
 */
#include "task/zor_signupmgr.h"

#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "task/zor_playersigngup.h"

namespace {

// Byte 1 holds the sub id and bytes 2 to 5 the player id, hence 6.
constexpr uint32_t kCtxHead = 6;

}  // namespace

SSignupMgr::~SSignupMgr() = default;

void SSignupMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < kCtxHead) return;
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(SByteReader(ctx, length).At<uint32_t>(2)) : nullptr;
    // Without a player, results other than a sign-in are dropped.
    if (player != nullptr)
        player->GetDailySignup().ProcessDbRet(result);
    else if (ctx[1] == SPlayerSigngup::kSubSign)
        SPlayerSigngup::ProcessDbBusySignup(result);
}
