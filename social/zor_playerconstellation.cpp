#include "social/zor_playerconstellation.h"

#include "db/zor_dbprocs.h"
#include "player/zor_player.h"

bool SPlayerConstellation::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() &&
           SDBGetStarData(player->GetName(), context, contextLength, player->GetDataSvr()) != 0;
}

bool SPlayerConstellation::Save(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() &&
           SDBSetStarData(player->GetName(), m_Value, SBinary{m_Data.data(), uint32_t(m_Data.size())},
                          context, contextLength, player->GetDataSvr()) != 0;
}

bool SPlayerConstellation::OnLoadRet(IProcResult* result) {
    if (!SProcResultOk(result)) return false;
    m_Value = 0;
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    int value = 0;
    result->GetData(0, 0, value);
    m_Value = value;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, 1, blob);
    return LoadFromBuff(blob, blob != nullptr ? int32_t(length) : 0);
}
