// The player league facet's messages: the center's player entries 24..39 turned into client
// packets of family 134, and the league list search with its database answer.
#include <cstring>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "league/zor_leagueobj.h"
#include "league/zor_playerleague.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "social/zor_worldchatmgr.h"

using namespace leagueproto;

namespace {

constexpr int32_t kCodeBusy = 2;

}  // namespace

void SPlayerLeague::ProcessC2WSyncPlayerInfo(const uint8_t* data, int32_t length) {
    // The length is tested before any byte is read. The position is stored first, then told to the
    // client and handed to AttachLeague with the key.
    if (data == nullptr || length < int32_t(kPlayerInfoLen)) return;
    m_Position = data[kPlayerPosAt];
    const uint8_t msg[3] = {kClientFamily, kS2CPlayerInfo, data[kPlayerPosAt]};
    SendToClient(msg, sizeof msg);
    // One byte longer than the id and zeroed, so the copied key ends with a terminator even when
    // it fills all kIdSize bytes.
    char key[kIdSize + 1] = {};
    std::memcpy(key, data + kPlayerKeyAt, kIdSize);
    AttachLeague(key, m_Position);
}

void SPlayerLeague::ProcessC2WSyncPlayerLeave(const uint8_t* data, int32_t length) {
    // The entries from here to the war opponents differ only in the constant that picks their
    // layout; the checks and the copying are done in Repack.
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerLeave));
}

void SPlayerLeague::ProcessC2WSyncPlayerApplyInOflOp(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerApplyInOflOp));
}

void SPlayerLeague::ProcessC2WSyncPlayerApplyLandOflOp(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerApplyLandOflOp));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhMem(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhMem));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhCoreMem(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhCoreMem));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhQuitMem(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhQuitMem));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhStatistic(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhStatistic));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhCourse(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhCourse));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhApplyIn(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhApplyIn));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhApplyLand(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhApplyLand));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhApplyLeader(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhApplyLeader));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhLandAppPly(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhLandAppPly));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhWarSign(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhWarSign));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhWarRank(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhWarRank));
}

void SPlayerLeague::ProcessC2WSyncPlayerSrhWarAgainst(const uint8_t* data, int32_t length) {
    Repack(data, length, PlayerReplyLayout(kC2WSyncPlayerSrhWarAgainst));
}

void SPlayerLeague::Repack(const uint8_t* data, int32_t length, const SPlayerReplyLayout& layout) {
    // Sized by the limit of entry 1 of kPlayerReplies. The test further down compares with the
    // layout's own limit, so no layout may have a larger limit than entry 1.
    uint8_t msg[kPlayerReplies[1].limit];
    msg[0] = kClientFamily;
    msg[1] = layout.clientSub;
    // A layout without a head carries no data: the client gets just the two bytes of family and
    // sub-number, and the input is not read.
    if (layout.head == 0) return SendToClient(msg, 2);
    if (data == nullptr || size_t(length) < kPlayerReplyAt + layout.head) return;
    // The record count is the header's last byte.
    const size_t body = layout.head + size_t(data[kPlayerReplyAt + layout.head - 1u]) * layout.record;
    // The count comes from the message, so it is held against both the bytes received and the
    // packet's limit. A message that fails either is dropped whole, never cut short.
    if (kPlayerReplyAt + body > size_t(length) || 2 + body > layout.limit) return;
    std::memcpy(msg + 2, data + kPlayerReplyAt, body);
    SendToClient(msg, uint32_t(2 + body));
}

void SPlayerLeague::RspSrhLgLs(int32_t start, const char* filterA, const char* filterB, int32_t sortByte,
                               int32_t p5, int32_t p6, int32_t p7, int32_t p8) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkSrhOpTime()) return Refuse(kCodeBusy);
    uint8_t ctx[kDbSrhCtxLen];
    // The context travels with the query and comes back with its result, which is how the answer
    // knows its kind, start and sorting. The kind must stay the second byte, since ProcessDbRet
    // tests ctx[1], and the other fields must match the offsets ProcDBSrhLgLs reads.
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbSrhLgLs).U32(player->GetID()).U32(uint32_t(start)).U8(uint8_t(sortByte));
    SDBSearchSociety(filterA != nullptr ? filterA : "", filterB != nullptr ? filterB : "", p5, p6, int8_t(sortByte),
                     kSrhLgRows, start, p7, p8, ctx, sizeof ctx, player->GetDataSvr());
}

void SPlayerLeague::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The length is tested before ctx[1] is read, and ProcDBSrhLgLs relies on this test for its
    // own reads from the context.
    if (ctx != nullptr && length >= kDbSrhCtxLen && ctx[1] == kDbSrhLgLs) ProcDBSrhLgLs(result);
}

void SPlayerLeague::ProcDBSrhLgLs(IProcResult* result) {
    // A return code of -1 ends the search without a packet to the client.
    if (result->GetRetCode() == -1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const uint32_t rows = result->GetRowCount();
    // The size is worked out from the row count before anything is written. A result that would
    // not fit in one packet is not sent at all.
    if (kSrhLgHead + size_t(rows) * kSrhLgRecord > kClientMax) return;
    uint8_t msg[kClientMax] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CSrhLgLs).U8(uint8_t(result->GetRetCode())).U8(ctx[kDbSrhStartAt]);
    out.U8(ctx[kDbSrhSortAt]).U8(uint8_t(rows));
    for (uint32_t row = 0; row < rows; ++row) {
        // Declared inside the loop so that they start zeroed for each row. The full width is sent,
        // so a short name is padded with zeros and carries nothing over from the row before.
        char name[kNameField] = {}, leader[kNameField] = {}, text[kSrhLgDescField] = {};
        short level = 0, members = 0;
        int value = 0;
        // Columns are picked by number and column 3 is not read. The record's order is set by the
        // writes below: name, leader, level, members, value, text.
        result->GetData(row, 0, name, sizeof name);
        result->GetData(row, 1, leader, sizeof leader);
        result->GetData(row, 2, level);
        result->GetData(row, 4, members);
        result->GetData(row, 6, value);
        result->GetData(row, 5, text, sizeof text);
        out.Bytes(name, sizeof name).Bytes(leader, sizeof leader).I16(level).I16(members).I32(value);
        out.Bytes(text, sizeof text);
    }
    // Only the bytes written are sent, and nothing is sent if a write did not fit.
    if (out.Ok()) SendToClient(msg, uint32_t(out.Pos()));
}
