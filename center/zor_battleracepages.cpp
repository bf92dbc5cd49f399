// The world battle race module's rankings and finals pages: the center's pages of module message
// 17 and the database's ranking results become the player's client messages of family 143. Rows
// beyond the client message's capacity or beyond the bytes the center's page holds are cut.
#include <algorithm>
#include <cstring>

#include "center/zor_battleracemgr.h"
#include "center/zor_battleraceproto.h"
#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldcore.h"

using namespace brproto;

namespace {

SPlayer* FindPlayer(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

// The length test covers bytes 2 to 5, where the player id stands. A page too short for its head
// and a player not here both come back as null.
SPlayer* PlayerOf(const uint8_t* data, size_t length) {
    return length >= kCenterHead ? FindPlayer(SByteReader(data, length).At<uint32_t>(2)) : nullptr;
}

// An unknown server id yields an empty name, so the row is still sent, with a blank server column.
const char* SvrName(uint32_t svrId) {
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    const char* name = cfg != nullptr ? cfg->Id2Name(svrId) : nullptr;
    return name != nullptr ? name : "";
}

// The rows a page of length bytes holds from offset at, at most announced and most.
uint32_t RowsHeld(size_t length, size_t at, size_t row, uint32_t announced, uint32_t most) {
    // The division drops a partial last row: a page of 100 bytes with rows of 37 from offset 10
    // holds 90 / 37 = 2 rows, even when 5 are announced. The comparison first keeps the unsigned
    // subtraction from wrapping.
    const size_t held = length > at ? (length - at) / row : 0;
    return uint32_t(std::min<size_t>({held, announced, most}));
}

void Send(const SPlayer* player, const uint8_t* buf, size_t length) {
    SSendMsgToPlayer(player->GetIndex(), buf, uint32_t(length), 0);
}

// A text column of a result row into a field of n bytes; empty when missing.
void Column(IProcResult* result, uint32_t row, uint32_t col, char* out, uint32_t n) {
    // Clearing the whole field first ends the text at the last byte and keeps old stack bytes out
    // of the message. A name field of 17 takes 16 characters.
    std::memset(out, 0, n);
    const char* text = nullptr;
    if (result->GetData(row, col, text) != 0 && text != nullptr) std::strncpy(out, text, n - 1);
}

// A failed read gives 0 and cannot be told apart from a stored 0.
int32_t IntColumn(IProcResult* result, uint32_t row, uint32_t col) {
    int value = 0;
    return result->GetData(row, col, value) != 0 ? value : 0;
}

}  // namespace

// Indexed directly by the sub id, so the order must follow the kSub constants, and a new handler
// needs both the array size and kSubNum raised.
const SBattleRaceMgr::SCenterHandler SBattleRaceMgr::m_CenterProtocolProcess[4] = {
    &SBattleRaceMgr::ProcessCenterSrhBattleRank,
    &SBattleRaceMgr::ProcessCenterSrhOpRank,
    &SBattleRaceMgr::ProcessCenterSrhFinalsAgainst,
    &SBattleRaceMgr::ProcessCenterSrhFinalsRaceInfo,
};

void SBattleRaceMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // The length is compared as a signed number, so a negative one fails here, before the cast to
    // size_t would make it huge. The sub id is bounded before it indexes the table.
    if (data == nullptr || length < int32_t(kCenterHead) || data[1] >= kSubNum) return;
    (this->*m_CenterProtocolProcess[data[1]])(data, size_t(length));
}

void SBattleRaceMgr::ProcessCenterSrhBattleRank(const uint8_t* data, size_t length) {
    // The bytes up to 9 are read below without further checks, so the page must reach the start of
    // its rows.
    if (length < kQrCenterRows) return;
    SPlayer* player = PlayerOf(data, length);
    if (player == nullptr) return;
    // A battle ranking page is handed over whole and unparsed; only the qualifying list is rebuilt
    // here.
    if (data[7] == kListBattleRank) {
        player->GetBattleMan().ProcessSrhBattleRank(data, int32_t(length));
        return;
    }
    if (data[7] != kListQualify) return;
    const uint32_t n = RowsHeld(length, kQrCenterRows, kQrCenterRow, data[9], kQrMax);
    // Sized for the full 13 rows: 5 + 13 x 70 = 915 bytes. Only the part written, up to w.Pos(),
    // is sent.
    uint8_t out[kQrClientRows + kQrMax * kQrClientRow] = {};
    SByteWriter w(out, sizeof out);
    // The count written is n, not the announced byte 9, so that it matches the rows left after the
    // cut.
    w.U8(kFamily).U8(kSubQualifyRank).U8(data[6]).U8(data[8]).U8(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        SByteReader r(data + kQrCenterRows + i * kQrCenterRow, kQrCenterRow);
        char name[kNameField];
        // Each read stands in its own declaration, which fixes the order in which the reader
        // advances. The fields add up to 2 + 17 + 4 + 1 + 1 + 12 = 37 bytes, and the 33-byte
        // server name makes the client row 70.
        const uint16_t rank = r.U16();
        r.Text(name, kNameField);
        const uint32_t svrId = r.U32();
        const uint8_t a = r.U8(), b = r.U8();
        const uint32_t c = r.U32(), d = r.U32(), e = r.U32();
        w.U16(rank).Text(name, kNameField).Text(SvrName(svrId), kSvrNameField).U32(svrId).U8(a).U8(b);
        w.U32(c).U32(d).U32(e);
    }
    Send(player, out, w.Pos());
}

void SBattleRaceMgr::ProcessCenterSrhOpRank(const uint8_t* data, size_t length) {
    // The row start at 8 is tested first because the 16-bit count at offset 6 is read before any
    // row.
    SPlayer* player = length >= kOprCenterRows ? PlayerOf(data, length) : nullptr;
    if (player == nullptr) return;
    const uint32_t n =
        RowsHeld(length, kOprCenterRows, kOprCenterRow, SByteReader(data, length).At<uint16_t>(6), kOprMax);
    uint8_t out[kOprClientRows + kOprMax * kOprClientRow] = {};
    SByteWriter w(out, sizeof out);
    w.U8(kFamily).U8(kSubOpRank).U16(uint16_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        SByteReader r(data + kOprCenterRows + i * kOprCenterRow, kOprCenterRow);
        char name[kNameField];
        const uint8_t rank = r.U8();
        r.Text(name, kNameField);
        const uint32_t svrId = r.U32();
        const uint8_t type = r.U8();
        const uint32_t count = r.U32();
        // The server id is replaced by its name and not sent along, unlike in the qualifying rows:
        // 1 + 17 + 33 + 1 + 4 = 56 bytes.
        w.U8(rank).Text(name, kNameField).Text(SvrName(svrId), kSvrNameField).U8(type).U32(count);
    }
    Send(player, out, w.Pos());
}

void SBattleRaceMgr::ProcessCenterSrhFinalsAgainst(const uint8_t* data, size_t length) {
    SPlayer* player = length >= kFaCenterRecs ? PlayerOf(data, length) : nullptr;
    if (player == nullptr) return;
    const uint32_t n = RowsHeld(length, kFaCenterRecs, kFaCenterRec, data[6], kFaMax);
    uint8_t out[kFaClientRecs + kFaMax * kFaClientRec] = {};
    SByteWriter w(out, sizeof out);
    w.U8(kFamily).U8(kSubFinalsAgainst).U8(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        SByteReader r(data + kFaCenterRecs + i * kFaCenterRec, kFaCenterRec);
        // A record is two groups of 17 + 4 + 3 = 24 bytes and one closing byte, 49 in all. With
        // the server name added, each group grows to 57 and the record to 115. The three bytes
        // after the server id pass through unread.
        for (int32_t g = 0; g < 2; ++g) {
            char name[kNameField];
            r.Text(name, kNameField);
            const uint32_t svrId = r.U32();
            uint8_t three[3];
            r.Bytes(three, sizeof three);
            w.Text(name, kNameField)
                .Text(SvrName(svrId), kSvrNameField)
                .U32(svrId)
                .Bytes(three, sizeof three);
        }
        w.U8(r.U8());
    }
    Send(player, out, w.Pos());
}

void SBattleRaceMgr::ProcessCenterSrhFinalsRaceInfo(const uint8_t* data, size_t length) {
    SPlayer* player = length >= kFriCenterLen ? PlayerOf(data, length) : nullptr;
    if (player == nullptr) return;
    // The message has a fixed size and no count. Dropping the module id and the player id shortens
    // the head from 8 bytes to 4, and the 44 bytes of groups are copied as they are, so the center
    // and the client must agree on their layout.
    uint8_t out[kFriClientLen] = {};
    SByteWriter(out, sizeof out)
        .U8(kFamily)
        .U8(kSubFinalsRaceInfo)
        .U8(data[6])
        .U8(data[7])
        .Bytes(data + 8, kFriGroups);
    Send(player, out, sizeof out);
}

void SBattleRaceMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRetCode() == -1) return;
    uint32_t length = 0;
    // The context sent with the query comes back with the result and is the only link to the
    // player. The id is looked up now, because the player may have left while the query ran.
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length < kDbContext) return;
    SPlayer* player = FindPlayer(SByteReader(context, length).At<uint32_t>(2));
    if (player == nullptr) return;
    switch (context[1]) {
        case kDbSrhQR:
            ProcessDbSrhQR(result, player);
            break;
        case kDbSrhOPR:
            ProcessDbSrhOPR(result, player);
            break;
        case kDbSrhBattleRank:
            player->GetBattleMan().ProcDbSrhBattleRank(result);
            break;
        default:
            break;
    }
}

void SBattleRaceMgr::ProcessDbSrhQR(IProcResult* result, SPlayer* player) {
    const uint32_t n = std::min(result->GetRowCount(), kQrMax);
    uint8_t out[kQrClientRows + kQrMax * kQrClientRow] = {};
    SByteWriter w(out, sizeof out);
    w.U8(kFamily)
        .U8(kSubQualifyRank)
        .U8(uint8_t(SGetCenterComShrData(kSlotQualifyTotal)))
        .U8(0)
        .U8(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        char name[kNameField], svr[kSvrNameField];
        Column(result, i, 1, name, kNameField);
        Column(result, i, 4, svr, kSvrNameField);
        // The database gives the server as text, so the name is copied and the id field, which the
        // client row still needs for its width, is 0. The columns are picked in the client's
        // order, not the table's: 8 is written first, then 1 and 4.
        w.U16(uint16_t(IntColumn(result, i, 8))).Text(name, kNameField).Text(svr, kSvrNameField).U32(0);
        w.U8(uint8_t(IntColumn(result, i, 2))).U8(uint8_t(IntColumn(result, i, 3)));
        w.U32(uint32_t(IntColumn(result, i, 5))).U32(uint32_t(IntColumn(result, i, 6)));
        w.U32(uint32_t(IntColumn(result, i, 7)));
    }
    Send(player, out, w.Pos());
}

void SBattleRaceMgr::ProcessDbSrhOPR(IProcResult* result, SPlayer* player) {
    uint8_t out[kOprClientRows + kOprMax * kOprClientRow] = {};
    SByteWriter w(out, sizeof out);
    // The count is only a placeholder here, since rows may be skipped below.
    w.U8(kFamily).U8(kSubOpRank).U16(0);
    // Each type has its own quota of 11, and both together fill the 22 rows. With 15 rows of type
    // 0 followed by 3 of type 1, 11 + 3 = 14 are sent, so a long list of one type does not crowd
    // out the other.
    uint32_t taken[2] = {}, n = 0;
    for (uint32_t i = 0; i < result->GetRowCount() && n < kOprMax; ++i) {
        const int32_t type = IntColumn(result, i, 5);
        // The range test must come before taken[type], which has two entries only.
        if (type < 0 || type > 1 || taken[type] >= kOprPerKind) continue;
        ++taken[type];
        ++n;
        char name[kNameField], svr[kSvrNameField];
        Column(result, i, 1, name, kNameField);
        Column(result, i, 4, svr, kSvrNameField);
        w.U8(uint8_t(IntColumn(result, i, 7))).Text(name, kNameField).Text(svr, kSvrNameField);
        w.U8(uint8_t(type)).U32(uint32_t(IntColumn(result, i, 6)));
    }
    // Offset 2 is right behind the family and the sub id, where the placeholder was written.
    w.PutAt<uint16_t>(2, uint16_t(n));
    Send(player, out, w.Pos());
}
