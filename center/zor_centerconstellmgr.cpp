/*
 * Serves a request for up to three constellations by drawing one player id for each from m_Pools
 * and sending the outcome to the requester's world. ReqSM resolves the requester, and DoSpeedMatch
 * draws from the pools first. Only if a draw fails are the online players walked, once, to refill
 * the failed pools before a second draw. The pools are shared by all requests, so a drawn id is
 * gone for later ones until a refill.
 */
#include "center/zor_centerconstellmgr.h"

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kWanted = 3;

SCPlayer* Find(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

}  // namespace

SCenterConstellMgr::~SCenterConstellMgr() = default;

bool SCenterConstellMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterConstellMgr"}) &&
           env->SetGlobal("ConstellaMgr");
}

SCPlayer* SCenterConstellMgr::DoSpeedMatchOne(uint32_t constellation) {
    SPool& pool = m_Pools[constellation];
    if (pool.cursor == pool.ids.end()) pool.cursor = pool.ids.begin();
    while (pool.cursor != pool.ids.end()) {
        // The lookup comes before erase, which invalidates the cursor's element and returns the
        // next position. Ids whose player is no longer found are dropped too, so one call may use
        // up several.
        SCPlayer* p = Find(*pool.cursor);
        pool.cursor = pool.ids.erase(pool.cursor);
        if (p != nullptr) return p;
    }
    return nullptr;
}

void SCenterConstellMgr::RefreshSpeedMatch(uint32_t requester, const uint32_t* wanted, const bool* rebuild) {
    // DoSpeedMatch sets rebuild[k] only for values below kConstellations, which keeps wanted[k] a
    // valid pool index here.
    for (uint32_t k = 0; k < kWanted; ++k)
        if (rebuild[k]) m_Pools[wanted[k]].ids.clear();
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players == nullptr) return;
    players->RestartIterPlayer();
    while (SCPlayer* p = players->NextIterPlayer()) {
        // The cast turns a negative value into a huge one, so the one check against
        // kConstellations rejects both ends.
        const uint32_t own = uint32_t(p->GetShrData()->GetWorldShrIData(player_shrw_constell));
        if (p->GetID() == requester || own >= kConstellations || p->GetOnlineTime() <= kMinOnline ||
            SMapTemplateQueryer(p->GetWorldPos().mapTemplateId).GetInt(kMapTplType) != 0)
            continue;
        // If a constellation is asked for twice, one insert is enough, as both slots draw from the
        // same pool.
        for (uint32_t k = 0; k < kWanted; ++k) {
            if (!rebuild[k] || wanted[k] != own) continue;
            m_Pools[own].ids.insert(p->GetID());
            break;
        }
    }
    for (uint32_t k = 0; k < kWanted; ++k)
        if (rebuild[k]) m_Pools[wanted[k]].cursor = m_Pools[wanted[k]].ids.begin();
}

int32_t SCenterConstellMgr::ReqSM(uint32_t playerId, uint32_t constellation1, uint32_t constellation2,
                                  uint32_t constellation3) {
    SCPlayer* requester = Find(playerId);
    if (requester == nullptr) return 0;
    DoSpeedMatch(requester, constellation1, constellation2, constellation3);
    return 1;
}

void SCenterConstellMgr::DoSpeedMatch(SCPlayer* requester, uint32_t constellation1, uint32_t constellation2,
                                      uint32_t constellation3) {
    const uint32_t wanted[kWanted] = {constellation1, constellation2, constellation3};
    SCPlayer* found[kWanted] = {};
    bool missing[kWanted] = {};
    bool any = false;
    for (uint32_t k = 0; k < kWanted; ++k) {
        // A slot for no constellation keeps found null and missing false, so it triggers no refill
        // and is sent as zeros.
        if (wanted[k] >= kConstellations) continue;
        found[k] = DoSpeedMatchOne(wanted[k]);
        missing[k] = found[k] == nullptr;
        any = any || missing[k];
    }
    if (any) {
        RefreshSpeedMatch(requester->GetID(), wanted, missing);
        for (uint32_t k = 0; k < kWanted; ++k)
            if (missing[k]) found[k] = DoSpeedMatchOne(wanted[k]);
    }
    SendSpeedMatchResult(requester, found);
}

void SCenterConstellMgr::SendSpeedMatchResult(SCPlayer* requester, SCPlayer* const* found) {
    // The header takes 1 + 1 + 4 = 6 bytes and each entry 4 + 4 + 17 + 3 = 28, so 6 + 3 * 28 = 90.
    uint8_t msg[kMsgLen] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kSubMatch).U32(requester->GetID());
    for (uint32_t k = 0; k < kWanted; ++k) {
        if (found[k] == nullptr) {
            out.Zero(kEntryLen);
            continue;
        }
        out.U32(uint32_t(found[k]->GetShrData()->GetWorldShrIData(player_shrw_job)))
            .U32(uint32_t(found[k]->GetLevel()))
            .Text(found[k]->GetRoleName(), 17)
            .Zero(3);
    }
    requester->SendMsgToPlayerWorld(msg, sizeof msg);
}
