#include "task/zor_playertask.h"

#include <algorithm>

#include "config/zor_tabconfig.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_tasktables.h"

void SPlayerTask::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Record.Init(playerIndex);
    std::fill(m_Vals.begin(), m_Vals.end(), 0);
    std::fill(m_TmpVals.begin(), m_TmpVals.end(), 0);
}

void SPlayerTask::Active() {
    const uint32_t now = SUnixTimeStamp();
    ActivePerday(now);
    ActivePerweak(now);
}

bool SPlayerTask::Load(unsigned char* context, uint32_t contextLength) {
    return m_Record.Load(context, contextLength);
}

bool SPlayerTask::Save(unsigned char* context, uint32_t contextLength) {
    uint8_t buf[kTaskValNum * 4];
    SByteWriter out(buf, sizeof buf);
    for (uint32_t i = 0; i < kTaskValNum; ++i) out.I32(m_Vals[i]);
    return m_Record.LoadFromBuff(buf, int32_t(sizeof buf)) && m_Record.Save(context, contextLength);
}

bool SPlayerTask::OnLoadRet(IProcResult* result) {
    std::fill(m_Vals.begin(), m_Vals.end(), 0);
    if (!m_Record.OnLoadRet(result)) return false;
    const std::vector<uint8_t>& data = m_Record.GetData();
    if (data.size() % 4 != 0 || data.size() > kTaskValNum * 4) return false;
    SByteReader in(data.data(), data.size());
    for (size_t i = 0; i < data.size() / 4; ++i) m_Vals[i] = in.I32();
    return true;
}

void SPlayerTask::ChgTaskVal(uint32_t id, int32_t value) {
    if (id >= kTaskValNum || m_Vals[id] == value) return;
    m_Vals[id] = value;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) {
        player->GetDBMgr().SetDirtyFlag(kDBTask, 1);
        player->TriggerMonitorDataChg(SPlayer::kMonitorTaskVal);
    }
}

void SPlayerTask::ChgTmpVal(uint32_t index, uint32_t value) {
    if (index < 1 || index > kTmpValNum || m_TmpVals[index - 1] == value) return;
    m_TmpVals[index - 1] = value;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->TriggerMonitorDataChg(SPlayer::kMonitorTmpVal);
}

void SPlayerTask::ChgTaskValBit(uint32_t id, uint32_t bit, int32_t on) {
    if (bit >= 32) return;
    const uint32_t v = uint32_t(GetTaskVal(id));
    ChgTaskVal(id, int32_t(on != 0 ? v | 1u << bit : v & ~(1u << bit)));
}

void SPlayerTask::CloseDlg() const {
    static constexpr uint8_t kCloseDialogue[2] = {127, 4};
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->SendMsgToClient(kCloseDialogue, sizeof kCloseDialogue, 0);
}

int STaskRow(unsigned int taskId) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    return tasks != nullptr && taskId >= 1 && taskId <= uint32_t(tasks->GetRowNum()) ? int(taskId - 1) : -1;
}

bool SPlayerTask::CanRcv(uint32_t taskId) const {
    return STaskRow(taskId) >= 0;
}
