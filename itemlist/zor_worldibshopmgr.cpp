/*
 * A once-a-second timer step compares the server clock with the last check and, when the interval
 * is over, lets one player's agent query the secret shop. The answer comes back through
 * ProcessDbRet, which reads the kind from context byte 1 and the role id from byte 2 on. A
 * secret-shop answer then goes to the agents of all valid players, any other kind to the named
 * player's agent alone.
 */
#include "itemlist/zor_worldibshopmgr.h"

#include "db/zor_dbservice.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kTimeTaskLevel = 8;  // once a second

}  // namespace

SWorldIBShopMgr::~SWorldIBShopMgr() = default;

bool SWorldIBShopMgr::Init() {
    m_SecretCheckAt = g_SysTime.load();
    return SRegTimeTask(kTimeTaskLevel, &SWorldIBShopMgr::TimeTrigger1FPSInvoker, this);
}

void SWorldIBShopMgr::TimeTrigger1FPSInvoker(void* module) {
    static_cast<SWorldIBShopMgr*>(module)->TimeTrigger1FPS();
}

void SWorldIBShopMgr::TimeTrigger1FPS() {
    const uint32_t now = g_SysTime.load();
    if (now - m_SecretCheckAt < ibshop::kSecretCheckSeconds) return;
    // The mark moves before a player is looked for, so a world without one tries again only after
    // another full interval.
    m_SecretCheckAt = now;
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* first = set != nullptr ? g_Players.Get(set->BeginInterator()) : nullptr;
    if (first != nullptr && first->IsValid()) first->GetIBShopAgent().ReqCheckSecretShop();
}

void SWorldIBShopMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < ibshop::kCtxHead) return;
    SPlayerSet* set = SGetPlayerSet();
    // The player who asked must still be in this world, for a secret-shop answer too; otherwise
    // the answer is dropped.
    SPlayer* player = set != nullptr ? set->FindPlayer(SByteReader(ctx, length).At<uint32_t>(2)) : nullptr;
    if (player == nullptr) return;
    if (ctx[1] != ibshop::kDbSecretCheck) return player->GetIBShopAgent().ProcessDbRet(result);
    SendCheckSecretShopRst(*set, result);
}

void SWorldIBShopMgr::SendCheckSecretShopRst(const SPlayerSet& set, IProcResult* result) {
    for (const int32_t slot : set.Slots()) {
        if (SPlayer* each = g_Players.Get(slot); each != nullptr && each->IsValid())
            each->GetIBShopAgent().ProcessSecretCheckRet(result);
    }
}
