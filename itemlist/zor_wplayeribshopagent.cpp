// The shop agent's life, its request spacing, its result message and the routing of its
// database answers by request kind.
#include "itemlist/zor_wplayeribshopagent.h"

#include "db/zor_dbservice.h"
#include "itemlist/zor_ibshopproto.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

using namespace ibshop;

void SWPlayerIBShopAgent::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Op = kOpNone;
    m_Phase = kPhaseName;
    m_Receiver[0] = '\0';
    // Both clocks start at now: a search within the first spacing after Init is refused, and the
    // first secret-shop report waits a full period.
    m_SearchMs = SGetMilliSecondes();
    m_SecretCache.clear();
    m_SecretReportAt = g_SysTime.load();
    m_ShownItem = nullptr;
}

void SWPlayerIBShopAgent::Unit() {
    SPlayerFacet::Unit();
    // Purchase counts not yet reported are dropped here; nothing is sent to the center.
    m_SecretCache.clear();
    m_ShownItem = nullptr;
}

void SWPlayerIBShopAgent::Active() {
    SercetShopInfoLoop();
}

// The player is looked up by index on each call and no pointer is kept, so a slot that has become
// empty or invalid gives null and callers must test for it.
SPlayer* SWPlayerIBShopAgent::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

int32_t SWPlayerIBShopAgent::Shr(const SPlayer* player, int32_t slot) {
    const SCWPlayerShrData* shr = player != nullptr ? player->GetShrData() : nullptr;
    return shr != nullptr ? shr->GetCenterShrIData(SPlayerShrCenterWIData(slot)) : 0;
}

// The role id goes in as 0 when there is no valid player. The return value is the offset at which
// a caller appends its own fields, as ReqPrice does with the record id.
uint32_t SWPlayerIBShopAgent::Head(uint8_t* ctx, uint32_t size, uint8_t kind) const {
    const SPlayer* player = Player();
    SByteWriter(ctx, size).U8(kDbRetId).U8(kind).U32(player != nullptr ? player->GetID() : 0);
    return kCtxHead;
}

bool SWPlayerIBShopAgent::ChkSearchOpTime() {
    const uint32_t now = SGetMilliSecondes();
    // A refused request leaves the stamp alone, so repeated tries don't lengthen the wait:
    // accepted at 1000 ms, refused at 1050, accepted again at 1100.
    if (now - m_SearchMs < kSearchSpacingMs) return false;
    m_SearchMs = now;
    return true;
}

void SWPlayerIBShopAgent::SendOpResult(int32_t code) const {
    SSendClientCall(m_PlayerIndex, "IBRes", code);
}

void SWPlayerIBShopAgent::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Only the common head is checked here; a kind with a longer context needs its own length
    // check, as in ProcessPriceRet.
    if (ctx == nullptr || length < kCtxHead) return;
    switch (ctx[1]) {
        case kDbSearch:
            return ProcessSearchRet(result, ctx, length);
        case kDbPrice:
            return ProcessPriceRet(result, length);
        case kDbName:
            return ProcessChkNameRet(result);
        case kDbSellMoney:
            return ProcessSellMoneyRet(result, ctx, length);
        case kDbSearchMoney:
            return ProcessOfferListRet(result, ctx, length, kSubMoneyOffers);
        case kDbBuyMoney:
            return ProcessBuyMoneyRet(result);
        case kDbSearchIB:
            return ProcessOfferListRet(result, ctx, length, kSubIBOffers);
        case kDbSellIB:
            return ProcessSellIBRet(result, ctx, length);
        case kDbLockIB:
            return ProcessLockIBRet(result, ctx, length);
        case kDbWinIB:
            return ProcessWinIBRet(result, ctx, length);
        case kDbExact:
            return ProcessExactRet(result);
        case kDbSecretCheck:
            return ProcessSecretCheckRet(result);
        default:
            return;  // the unlock's answer and unknown kinds
    }
}
