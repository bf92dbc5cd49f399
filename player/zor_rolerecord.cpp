/*
 * Moves a player's named role-data record between the keeper's byte vector and the player's
 * database. Saving queues the vector as it stands; loading queues a query whose answer comes back
 * later through OnLoadRet, where LoadFromResult checks it and LoadFromBuff replaces the vector.
 * The counted-head helpers stand apart and work on bytes the caller owns.
 */
#include "player/zor_rolerecord.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"

bool SProcResultOk(IProcResult* result) {
    return result != nullptr && result->GetRetCode() != 0 && result->GetExeCode() == 0;
}

bool SQueueSetRoleData(int32_t playerIndex, const char* name, const uint8_t* data, uint32_t bytes,
                       unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    return SDBSetRoleData(player->GetName(), name, SBinary{data, bytes}, context, contextLength,
                          player->GetDataSvr()) != 0;
}

bool SQueueGetRoleData(int32_t playerIndex, const char* name, unsigned char* context,
                       uint32_t contextLength) {
    const SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    char copy[32];
    std::snprintf(copy, sizeof copy, "%s", name);
    return SDBGetRoleData(player->GetName(), copy, context, contextLength, player->GetDataSvr()) != 0;
}

bool SReadCountedHead(const uint8_t* data, int32_t length, SCountedHead& head) {
    if (data == nullptr || length < 3) return false;
    SByteReader in(data, size_t(length));
    if (in.U16() != 2) {
        // A format number other than 2 takes the one-byte count: bytes 1, 0, 5 give count 5 and
        // size 3, while 2, 0, 5, 0 give count 5 and size 4.
        head = {in.U8(), 3};
        return true;
    }
    if (length < kCountedHeadSize) return false;
    head = {in.U16(), kCountedHeadSize};
    return true;
}

void SWriteCountedHead(uint8_t* out, uint16_t count) {
    SByteWriter(out, kCountedHeadSize).U16(2).U16(count);
}

int32_t SRoleRecordKeeper::Save(uint8_t* buffer, int32_t capacity) const {
    // The sign test comes before the cast, because a negative capacity would turn into a huge
    // size_t. An empty record saves as 0, which callers must tell from -1.
    if (buffer == nullptr || capacity < 0 || m_Data.size() > size_t(capacity)) return -1;
    SByteWriter(buffer, size_t(capacity)).Bytes(m_Data.data(), m_Data.size());
    return int32_t(m_Data.size());
}

bool SRoleRecordKeeper::LoadFromBuff(const uint8_t* data, int32_t length) {
    // A refusal here leaves the earlier record in place.
    if (length < 0 || (length > 0 && data == nullptr)) return false;
    m_Data.assign(data, data + length);
    return true;
}

bool SRoleDataKeeper::Load(unsigned char* context, uint32_t contextLength) {
    return SQueueGetRoleData(m_PlayerIndex, m_RecordName, context, contextLength);
}

bool SRoleDataKeeper::Save(unsigned char* context, uint32_t contextLength) {
    return SQueueSetRoleData(m_PlayerIndex, m_RecordName, m_Data.data(), uint32_t(m_Data.size()), context,
                             contextLength);
}

bool SRoleDataKeeper::OnLoadRet(IProcResult* result) {
    return LoadFromResult(result, 0);
}

bool SRoleDataKeeper::LoadFromResult(IProcResult* result, uint32_t col) {
    if (!SProcResultOk(result)) return false;
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, col, blob);
    // A null blob counts as length 0, so it empties the record just as a missing row does; a
    // failed procedure leaves the old bytes.
    return LoadFromBuff(blob, blob != nullptr ? int32_t(length) : 0);
}
