/*
 * Moves a player into an instance copy in two steps: a request to the center, then a map change
 * once the center answers with an instance id. EnterInstance checks the player and sends the
 * request, and keeps in the m_Enter fields what the answer does not carry. ProcessCenterInstanceID
 * uses those fields up and DoEnterIntanceByID checks again before the move. One pending flag links
 * the steps, so an answer that comes after the flag has dropped does nothing. The remaining
 * methods tell the center to keep or forget a copy and schedule the player's removal when he stops
 * meeting the entry conditions.
 */
#include "map/zor_wplayerinstance.h"

#include <cstdio>
#include <string>

#include "map/zor_centerinstshrdata.h"
#include "map/zor_instanceproto.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "player/zor_player.h"
#include "player/zor_wplayeractiondelayer.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"

namespace {

// The reason follows the template id without a separator: template 12 refused with code 3 reads
// "To:12Result:3".
void EnterLog(const SPlayer& player, uint32_t templateId, const std::string& reason) {
    const std::string text =
        std::string(player.GetName()) + " ChgMap failed! To:" + std::to_string(templateId) + reason;
    SSysDbgLog(text.c_str(), kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

void SWPlayerInstance::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    ClearData();
    ClearGift();
    // ClearData leaves the bonus percentages alone, so they need their own reset below, or a new
    // owner of the slot would inherit them.
    m_GiftTime = 0;
    m_InstExpP[0] = m_InstExpP[1] = 0;
    m_EnterPending = 0;
    m_EnterTime = 0;
    m_EnterRevive = 0;
    m_EnterLv = 0;
    m_EnterMode = 0;
    m_EnterTransParam = 0;
}

void SWPlayerInstance::TimeTrigger10FPS() {
    ExpirePending();
    if (m_PercentDirty != 0) SyncScorePercent();
    ChkGiftTimeout(SGetMilliSecondes());
}

void SWPlayerInstance::ExpirePending() {
    // A request sent at second 1000 still blocks others at 1029 and is dropped from 1030 on.
    if (m_EnterPending != 0 && SUnixTimeStamp() - m_EnterTime >= kEnterPendingSeconds) m_EnterPending = 0;
}

int32_t SWPlayerInstance::EnterInstance(uint32_t templateId, int32_t lv, int32_t mode, uint32_t create,
                                        uint32_t reviveId, uint32_t transParam, uint32_t ownValues,
                                        int32_t val0, int32_t val1, int32_t val2, int32_t val3) {
    // Expiring here as well keeps a stale request from refusing this one when the timer step has
    // not run yet.
    ExpirePending();
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SMapSet* maps = SGetMapSet();
    if (m_EnterPending != 0 || player == nullptr || maps == nullptr) return 0;
    // The level can select another template, so the check and the request both use the translated
    // id, not the caller's.
    const uint32_t target = maps->TransInstanceMapId(templateId, lv);
    if (maps->BasicChkCanEnter(target, m_PlayerIndex, lv, 1023) != 0) return 0;
    const SMap* map = player->GetMap();
    if (!ReqInstanceId(target, lv, mode, create, map != nullptr ? map->GetIndex() : -1, ownValues, val0, val1,
                       val2, val3))
        return 0;
    // Stored only after the request was queued, so a failed send leaves nothing pending and the
    // player can try again at once.
    m_EnterRevive = reviveId;
    m_EnterLv = lv;
    m_EnterMode = mode;
    m_EnterTransParam = transParam;
    m_EnterTime = SUnixTimeStamp();
    m_EnterPending = 1;
    return 1;
}

bool SWPlayerInstance::ReqInstanceId(uint32_t templateId, int32_t lv, int32_t mode, uint32_t create,
                                     int32_t curMapIdx, uint32_t ownValues, int32_t val0, int32_t val1,
                                     int32_t val2, int32_t val3) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    SInstReqIDMsg req;
    req.playerId = player->GetID();
    req.templateId = templateId;
    req.level = lv;
    req.mode = uint8_t(mode);
    req.create = uint8_t(create);
    req.sendTime = SUnixTimeStamp();
    const int32_t own[kInstValueNum] = {val0, val1, val2, val3};
    const SMap* map = g_Maps.Get(curMapIdx);
    // Without ownValues and without a valid current map, each creation value is sent as 0.
    for (int32_t i = 0; i < kInstValueNum; ++i)
        req.values[i] = ownValues != 0 ? own[i] : map != nullptr && map->IsValid() ? map->GetData(i) : 0;
    uint8_t msg[kInstReqIDMsgLen];
    return SSendMsgToCenter(msg, uint32_t(req.Write(msg)));
}

void SWPlayerInstance::ProcessCenterInstanceID(uint32_t templateId, uint32_t instanceId) {
    if (m_EnterPending == 0) return;
    // Cleared before the move, so a refused entry does not block the next request and a repeated
    // answer is ignored.
    m_EnterPending = 0;
    DoEnterIntanceByID(templateId, instanceId, m_EnterLv, m_EnterMode, m_EnterRevive, m_EnterTransParam);
}

int32_t SWPlayerInstance::DoEnterIntanceByID(uint32_t templateId, uint32_t instanceId, int32_t lv,
                                             int32_t mode, uint32_t reviveId, uint32_t transParam) {
    static const int32_t kEnterPosCol = SMapTplCol("map_def_enterpos");
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SMapSet* maps = SGetMapSet();
    if (instanceId == 0 || player == nullptr || player->GetNpc() == nullptr || maps == nullptr) return 0;
    // The copy must already be registered in this map set; an id the center names but this lookup
    // does not find ends the entry without a log line.
    const SGloablInstanceReg* reg = maps->FindGlobalInstanceReg(templateId, instanceId);
    const SMapTemplateQueryer row(templateId);
    const SMapReviveCfg* revives = SGetMapReviveCfg(templateId);
    if (reg == nullptr || !row.IsValid() || revives == nullptr) return 0;
    const uint32_t point = reviveId != 0 ? reviveId : uint32_t(row.GetInt(kEnterPosCol));
    SLogicVectorBase pos;
    if (!revives->GetPos(point, pos)) return 0;
    // Conditions may have changed while the center was answering, so they are checked again, this
    // time with the mask in mode instead of 1023.
    if (const int32_t result = maps->BasicChkCanEnter(templateId, m_PlayerIndex, lv, uint32_t(mode));
        result != 0) {
        EnterLog(*player, templateId, "Result:" + std::to_string(result));
        return 0;
    }
    // A copy is full only under a limit of 1 or more that its players already reach.
    const int32_t limit = row.GetInt(kMapTplMaxPlayerCount);
    // With a limit of 10, a count of 9 lets the player in and 10 refuses him. A limit of 0 or
    // less, or a copy without shared data, skips the count.
    if (row.GetInt(kMapTplIsInstance) != 0 && limit >= 1 && reg->shrData != nullptr &&
        reg->shrData->GetComData(kInstShrPlayerCnt) >= limit) {
        EnterLog(*player, templateId, "PlayerCntFailed");
        return 0;
    }
    player->ChangeMap(templateId, pos, instanceId, int32_t(transParam));
    return 1;
}

void SWPlayerInstance::ReqRecordInstance(uint32_t templateId, uint32_t instanceId) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    uint8_t msg[kInstRecordMsgLen];
    SSendMsgToCenter(
        msg, uint32_t(SInstTicketMsg{kInstW2CReqRecord, player->GetID(), templateId, instanceId}.Write(msg)));
}

void SWPlayerInstance::ReqResetInstance(uint32_t templateId) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    uint8_t msg[kInstRecordMsgLen];
    // A reset names just the template; the instance id is sent as 0.
    SSendMsgToCenter(msg, uint32_t(SInstTicketMsg{kInstW2CReset, player->GetID(), templateId, 0}.Write(msg)));
}

void SWPlayerInstance::NotifyInstanceCondChged() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    // A result of 0 means the conditions in the mask still hold, so the player stays.
    if (map == nullptr || !map->IsInstance() || map->ChkEnterCondition(player, kCondMask) == 0) return;
    const SWorldPos revive = player->GetRevivePos();
    if (!revive.IsUsable()) return;
    // The destination is copied into the action now, so a revive position that changes during the
    // delay does not redirect this transfer.
    SPlayerDelayedAction action(m_PlayerIndex, kDelayedTransfer, kCondLeaveDelayMs, kDelayedShowTransfer);
    action.SetParam(2, 1);
    action.SetParam(3, int32_t(revive.mapTemplateId));
    action.SetParam(4, int32_t(revive.instanceId));
    action.SetParam(5, revive.x);
    action.SetParam(6, revive.y);
    action.SetParam(7, revive.z);
    player->GetActionDelayer().NewAction(action, 1);
}
