// SWorldIBShopMgr: the world's cash shop module (center id 10, database id 4). It routes the shop's
// database answers to the agent of the player whose role id the context names (the secret-shop
// check to every player of the world) and has one player of the world check the secret shop's
// catalogue once a minute. Center messages to it have no handler. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SPlayerSet;

class SWorldIBShopMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldIBShopMgr;

    ~SWorldIBShopMgr() override;
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    // The once-a-second step: the secret-shop check when a minute has passed (OnCheckSecretShop).
    void TimeTrigger1FPS();

private:
    static void TimeTrigger1FPSInvoker(void* module);
    // The answer of the secret-shop check, to the agent of every valid player of the world.
    static void SendCheckSecretShopRst(const SPlayerSet& set, IProcResult* result);

    uint32_t m_SecretCheckAt = 0;  // server Unix seconds of the last secret-shop check
};
