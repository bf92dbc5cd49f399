/*
 * Routes auction messages to the auction facet of one player through two tables of member
 * functions indexed by the message's second byte. Clients are found by player index, center
 * messages by the player id they carry. Only the center path answers for an absent player, and
 * only when the center has demanded money or an item.
 */
#include "social/zor_worldaucagentmgr.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "social/zor_aucproto.h"
#include "social/zor_wplayeraucagent.h"

using namespace aucproto;

// The position in the table is the sub-id, so a handler's place must match its protocol constant.
const SWorldAucAgentMgr::Handler SWorldAucAgentMgr::m_ClientProtocolProcess[kCSubNum] = {
    &SWPlayerAucAgent::ProcessSearch,    &SWPlayerAucAgent::ProcessSell,      &SWPlayerAucAgent::ProcessBuy,
    &SWPlayerAucAgent::ProcessCompete,   &SWPlayerAucAgent::ProcessCancel,    &SWPlayerAucAgent::ProcessReqSearch,
    &SWPlayerAucAgent::ProcessReq,       &SWPlayerAucAgent::ProcessReqSell,   &SWPlayerAucAgent::ProcessReqLock,
    &SWPlayerAucAgent::ProcessReqUnlock, &SWPlayerAucAgent::ProcessCancelReq,
};

// Ordered by center sub-id in the same way; the bound check in ProcessCenterMsg relies on the
// table having kCenterSubNum entries.
const SWorldAucAgentMgr::Handler SWorldAucAgentMgr::m_CenterProtocolProcess[kCenterSubNum] = {
    &SWPlayerAucAgent::ProcessCenterOPResult,     &SWPlayerAucAgent::ProcessCenterSearchRet,
    &SWPlayerAucAgent::ProcessCenterReqDecMoney,  &SWPlayerAucAgent::ProcessCenterReqSearchRet,
    &SWPlayerAucAgent::ProcessCenterReqDecItem,
};

SWorldAucAgentMgr::~SWorldAucAgentMgr() = default;

// The manager is pushed first and then named as the global; a failure of either step is logged and
// fails the module's start.
bool SWorldAucAgentMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldAucAgentMgr"}) || !env->SetGlobal("AucMgr")) {
        SSysDbgLog("SWorldAucAgentMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SWorldAucAgentMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    // The length test comes before data[1] is read, and the sub-id test keeps the table index in
    // range. Handlers get the whole message, ids included, and must check any further length
    // themselves.
    if (data == nullptr || length <= 1 || data[1] >= kCSubNum) return;
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    (player->GetAucAgent().*m_ClientProtocolProcess[data[1]])(data, length);
}

void SWorldAucAgentMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    SPlayerSet* set = SGetPlayerSet();
    // Six bytes cover the two id bytes and the 32-bit player id at offset 2, which the refusal
    // below also copies.
    if (data == nullptr || length < 6 || data[1] >= kCenterSubNum || set == nullptr) return;
    SPlayer* player = set->FindPlayer(SByteReader(data, size_t(length)).At<uint32_t>(2));
    if (player != nullptr && player->IsValid()) {
        (player->GetAucAgent().*m_CenterProtocolProcess[data[1]])(data, length);
        return;
    }
    // A demand for a player who is not here is refused, so the center does not wait.
    const uint8_t sub = data[1];
    // Other answers need no reply and are dropped.
    if (sub != kCenterReqDecMoney && sub != kCenterReqDecItem) return;
    // One buffer serves both refusals; the sub-id picks the id and the length sent.
    uint8_t msg[kWItemDecRetLen] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(sub == kCenterReqDecMoney ? kWMoneyDecRet : kWItemDecRet);
    // The player id goes back as the same four raw bytes, followed by 0 as the refusal.
    out.Bytes(data + 2, 4).U8(0);
    SSendMsgToCenter(msg, uint32_t(sub == kCenterReqDecMoney ? kWMoneyDecRetLen : kWItemDecRetLen));
}
