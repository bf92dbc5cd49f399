#include "player/zor_rolerecord.h"

#include <cstring>

#include "db/zor_dbprocs.h"
#include "player/zor_player.h"

bool SProcResultOk(IProcResult* result) {
    return result != nullptr && result->GetRetCode() != 0 && result->GetExeCode() == 0;
}

int32_t SRoleRecordKeeper::Save(uint8_t* buffer, int32_t capacity) const {
    if (buffer == nullptr || capacity < 0 || m_Data.size() > size_t(capacity)) return -1;
    if (!m_Data.empty()) std::memcpy(buffer, m_Data.data(), m_Data.size());
    return int32_t(m_Data.size());
}

bool SRoleRecordKeeper::LoadFromBuff(const uint8_t* data, int32_t length) {
    if (length < 0 || (length > 0 && data == nullptr)) return false;
    m_Data.assign(data, data + length);
    return true;
}

bool SRoleDataKeeper::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    char name[32];
    std::snprintf(name, sizeof name, "%s", m_RecordName);
    return SDBGetRoleData(player->GetName(), name, context, contextLength, player->GetDataSvr()) != 0;
}

bool SRoleDataKeeper::Save(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    return SDBSetRoleData(player->GetName(), m_RecordName, SBinary{m_Data.data(), uint32_t(m_Data.size())},
                          context, contextLength, player->GetDataSvr()) != 0;
}

bool SRoleDataKeeper::OnLoadRet(IProcResult* result) {
    return LoadFromResult(result, 0);
}

bool SRoleDataKeeper::LoadFromResult(IProcResult* result, uint32_t col) {
    if (!SProcResultOk(result)) return false;
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, col, blob);
    return LoadFromBuff(blob, blob != nullptr ? int32_t(length) : 0);
}
