#include "task/zor_playertask.h"

#include <algorithm>

#include "db/zor_dbprocs.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"

namespace {

constexpr const char* kTaskRecord = "TaskList";
constexpr int32_t kTaskPart = 4;

}  // namespace

void SPlayerTask::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    std::fill(m_Vals.begin(), m_Vals.end(), 0);
}

bool SPlayerTask::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    char name[16];
    std::snprintf(name, sizeof name, "%s", kTaskRecord);
    return SDBGetRoleData(player->GetName(), name, context, contextLength, player->GetDataSvr()) != 0;
}

bool SPlayerTask::Save(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    uint8_t buf[kTaskValNum * 4];
    for (uint32_t i = 0; i < kTaskValNum; ++i) {
        const uint32_t v = uint32_t(m_Vals[i]);
        for (int b = 0; b < 4; ++b) buf[i * 4 + uint32_t(b)] = uint8_t(v >> (8 * b));
    }
    return SDBSetRoleData(player->GetName(), kTaskRecord, SBinary{buf, sizeof buf}, context, contextLength,
                          player->GetDataSvr()) != 0;
}

bool SPlayerTask::OnLoadRet(IProcResult* result) {
    if (!SProcResultOk(result)) return false;
    std::fill(m_Vals.begin(), m_Vals.end(), 0);
    if (result->GetRowCount() == 0) return true;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, 0, blob);
    if (blob == nullptr || length == 0) return true;
    if (length % 4 != 0 || length > kTaskValNum * 4) return false;
    for (uint32_t i = 0; i < length / 4; ++i)
        m_Vals[i] = int32_t(uint32_t(blob[i * 4]) | uint32_t(blob[i * 4 + 1]) << 8 |
                            uint32_t(blob[i * 4 + 2]) << 16 | uint32_t(blob[i * 4 + 3]) << 24);
    return true;
}

void SPlayerTask::ChgTaskVal(uint32_t id, int32_t value) {
    if (id >= kTaskValNum || m_Vals[id] == value) return;
    m_Vals[id] = value;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kTaskPart, 1);
}

void SPlayerTask::ChgTaskValBit(uint32_t id, uint32_t bit, int32_t on) {
    if (bit >= 32) return;
    const uint32_t v = uint32_t(GetTaskVal(id));
    ChgTaskVal(id, int32_t(on != 0 ? v | 1u << bit : v & ~(1u << bit)));
}
