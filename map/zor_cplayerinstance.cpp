/*
 * Settles which map copy a player gets and tells his world. A request searches the tickets and
 * open copies, creates a copy if the caller allows it, keeps a ticket where the map manager wants
 * one, and ends in one reply. Init must run first, as it sets the owner the reply is sent through.
 */
#include "map/zor_cplayerinstance.h"

#include "league/zor_cleagueobj.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_instanceproto.h"
#include "map/zor_maptemplate.h"
#include "social/zor_cteam.h"

void SCPlayerInstance::Init(SCPlayer* owner) {
    Clear();
    m_Owner = owner;
    m_Ready = 1;
}

uint32_t SCPlayerInstance::FindEnterableInstance(uint32_t tmpl) {
    SCenterMapMgr* mgr = SGetCenterMapMgr();
    if (mgr == nullptr || m_Owner == nullptr || !SMapTemplateQueryer(tmpl).IsValid()) return 0;
    SCLeagueObj* league = m_Owner->GetLeague().GetLeagueObj();
    // The league's ticket counts only while this attribute is 1, and then goes before the team's
    // and the player's own.
    if (league != nullptr && league->GetUnaryAttr(league_unary_state) == 1) {
        if (const uint32_t id = league->GetInstTickets().GetInstanceID(tmpl)) return id;
    }
    if (SCTeam* team = m_Owner->GetTeam()) {
        if (const uint32_t id = team->GetInstTickets().GetInstanceID(tmpl)) return id;
    }
    if (const uint32_t id = GetInstanceID(tmpl)) {
        const SCenterInstanceShrData* block = mgr->FindInstShrData(tmpl, id);
        if (block != nullptr && block->GetComData(kInstShrRecycleReq) == 0) {
            if (SMapTemplateQueryer(tmpl).GetInt(kMapTplIsInstance) != 0) return id;
            // For a template that is not an instance map the manager's pick is final; the wider
            // search below is not tried.
            return mgr->FindExchangeInst(tmpl, id);
        }
        // Dropping the ticket keeps later requests from testing the same id again.
        SetInstanceID(tmpl, 0);  // the copy is gone, has no world or is being emptied
    }
    uint32_t id = 0;
    return mgr->FindEnterableInsWorld(tmpl, 0, &id) != 0 ? id : 0;
}

uint32_t SCPlayerInstance::CreateInstance(uint32_t tmpl, int32_t level, int32_t mode, const int32_t* values,
                                          int32_t count) {
    SCenterMapMgr* mgr = SGetCenterMapMgr();
    if (mgr == nullptr || m_Owner == nullptr) return 0;
    // Only a type 1 template gets the player's UUID as owner; for others the copy is requested
    // without one.
    const bool single = SMapTemplateQueryer(tmpl).GetInt(kMapTplType) == 1;
    return mgr->CreateInstance(tmpl, level, mode, single ? m_Owner->GetUUID() : nullptr, 0, nullptr, values,
                               count);
}

void SCPlayerInstance::ReqInstanceId(uint32_t tmpl, int32_t level, int32_t mode, uint32_t create,
                                     const int32_t* values, int32_t count) {
    if (m_Ready == 0) return ResponseInstanceIdReq(tmpl, 0);
    uint32_t id = FindEnterableInstance(tmpl);
    if (id == 0 && create != 0) id = CreateInstance(tmpl, level, mode, values, count);
    if (id != 0) {
        SCenterMapMgr* mgr = SGetCenterMapMgr();
        // This also covers an id that came from a league or team ticket, which then becomes the
        // player's own ticket too.
        if (mgr != nullptr && mgr->IsInstanceNeedAutoReg(tmpl, id)) SetInstanceID(tmpl, id);
    }
    ResponseInstanceIdReq(tmpl, id);
}

void SCPlayerInstance::ResponseInstanceIdReq(uint32_t tmpl, uint32_t id) {
    if (m_Owner == nullptr) return;
    uint8_t msg[kInstIDResponseMsgLen];
    const int32_t len = SInstIDResponseMsg{m_Owner->GetID(), tmpl, id}.Write(msg);
    m_Owner->SendMsgToPlayerWorld(msg, uint32_t(len));
}
