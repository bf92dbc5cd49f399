// The shop agent's catalogue searches (paged, compressed answers), its exact searches, and the
// opening of the real-money shop behind the protection lock.
#include <cstring>
#include <vector>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"

using namespace ibshop;

namespace {

constexpr uint32_t kTmpValViewer = 21;  // the temporary task value the searches pass

}  // namespace

// Bad shop types, page sizes and pages are dropped without an answer, while a busy agent or a
// query that cannot be queued is reported. The page size limit is the same kPageMax that
// ProcessSearchRet applies to the rows. m_Op is set last, so a refused search leaves the agent
// free.
void SWPlayerIBShopAgent::Search(int32_t p1, int32_t shopType, int32_t p3, int32_t p4, int32_t p5, int32_t page,
                                 int32_t pageSize, const char* name, const char* templateText, int32_t /*p10*/,
                                 int32_t p11) {
    if (shopType < 0 || shopType >= kShopTypeNum || pageSize < 1 || pageSize > int32_t(kPageMax)) return;
    // A page below 1 would ask for a negative offset.
    if (page < 1) return;
    if (m_Op != kOpNone || !ChkSearchOpTime()) return SendOpResult(kResBusy);
    if (!ReqDBSearch(p1, shopType, p3, p4, p5, page, pageSize, name, templateText, p11))
        return SendOpResult(kResFailed);
    m_Op = kOpSearch;
}

bool SWPlayerIBShopAgent::ReqDBSearch(int32_t p1, int32_t shopType, int32_t p3, int32_t p4, int32_t p5,
                                      int32_t page, int32_t pageSize, const char* name, const char* templateText,
                                      int32_t p11) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    SItemTemplateId id{-1, -1, -1, -1};
    // When the text is no template id, all four parts go back to -1, whatever the parse left in
    // them.
    if (!SItemTemplateStr2Id(templateText, id)) id = {-1, -1, -1, -1};
    uint8_t ctx[kCtxSearch];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbSearch), sizeof ctx - kCtxHead)
        .I32(page)
        .I32(shopType)
        .I32(p1)
        .I32(pageSize);
    // Catalogue pages count from 1: page 3 with 20 rows a page skips (3 - 1) * 20 = 40 rows.
    const int32_t offset = (page - 1) * pageSize;
    const uint32_t acc = uint32_t(Shr(player, player_shrc_role_id));
    const int32_t viewer = int32_t(player->GetTask().GetTmpVal(kTmpValViewer));
    const char* text = name != nullptr ? name : "";
    const int32_t asc = p5 == 0 ? 1 : 0;
    const int db = player->GetDataSvr();
    // The shop type picks the procedure, not just a filter. The billboard and selfrelative queries
    // take neither offset nor page size, ib_shop_search passes -1 where the default branch passes
    // the shop type, and p11 reaches only the dress query.
    switch (shopType) {
        case ib_shop_promotion:
            return SDBSearchIBShopGroup(acc, viewer, text, -1, -1, -1, id.genre, id.detailType, id.particular,
                                        id.level, p3, p1, 1, pageSize, offset, p4 - 1, asc, -1, ctx, sizeof ctx,
                                        db) != 0;
        case ib_shop_dress:
            return SDBSearchIBShopGroup(acc, viewer, text, 1, -1, ib_shop_dress, id.genre, id.detailType,
                                        id.particular, id.level, p3, p1, -1, pageSize, offset, p4 - 1, asc, p11,
                                        ctx, sizeof ctx, db) != 0;
        case ib_shop_billboard:
            return SDBQueryIBShopStatRank(acc, viewer, p1, 5, ctx, sizeof ctx, db) != 0;
        case ib_shop_selfrelative:
            return SDBGetRecentIBRec(acc, p1, 5, ctx, sizeof ctx, db) != 0;
        case ib_shop_search:
            return SDBSearchIBShop(acc, viewer, text, 1, -1, -1, p3, p1, -1, pageSize, offset, p4 - 1, asc, ctx,
                                   sizeof ctx, db) != 0;
        default:
            return SDBSearchIBShop(acc, viewer, text, 1, -1, shopType, p3, p1, -1, pageSize, offset, p4 - 1, asc,
                                   ctx, sizeof ctx, db) != 0;
    }
}

void SWPlayerIBShopAgent::ProcessSearchRet(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    m_Op = kOpNone;
    if (length != kCtxSearch) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) return SendOpResult(kResBusy);
    const uint32_t rows = result->GetRowCount();
    if (rows > kPageMax) return;
    SByteReader in(ctx, length);
    in.Seek(kCtxHead);
    const int32_t page = in.I32();
    const int32_t shopType = in.I32();
    const int32_t p1 = in.I32();
    const int32_t pageSize = in.I32();
    if (pageSize < 1) return;
    const int64_t total = result->GetRetCode() > 0 ? result->GetRetCode() : 0;
    std::vector<uint8_t> plain(kSearchHead + kRecordSize * rows);
    SByteWriter out(plain.data(), plain.size());
    // Rounds up: 41 matches at 20 a page give (41 + 19) / 20 = 3 pages. The page size is read back
    // from the context, and the test above keeps the divisor from being zero.
    out.U8(kMsgKind).U8(kSubSearch).U16(uint16_t(page)).U16(uint16_t((total + pageSize - 1) / pageSize));
    out.U8(uint8_t(rows)).U8(uint8_t(p1)).U8(uint8_t(shopType));
    // Read once, so that all records of the page are written against the same time.
    const uint32_t now = g_SysTime.load();
    for (uint32_t row = 0; row < rows; ++row) SWriteCatalogueRecord(result, row, now, out);
    ICompressor* lzo = SGetCompressor();
    uint8_t packed[2 + kCompressedMax];
    // Goes in as the room behind the first two bytes of packed and is then used as the compressed
    // length, hence the + 2 when sending.
    uint32_t packedLength = kCompressedMax;
    if (!out.Ok() || lzo == nullptr || !lzo->Compress(packed + 2, packedLength, plain.data(), uint32_t(out.Pos()), 0))
        return SendOpResult(kResBusy);
    // Kind and sub also stand outside the compressed part, so the message can be recognised before
    // it is unpacked.
    packed[0] = kMsgKind;
    packed[1] = kSubSearch;
    if (SPlayer* player = Player()) player->SendMsgToClient(packed, packedLength + 2, 0);
    // A promotion page is followed by the billboard. The stamp moves back a full spacing because
    // this second search comes at once, and m_Op was already cleared at the top. The billboard's
    // answer carries another shop type, so the step does not repeat itself.
    if (shopType == ib_shop_promotion) {
        m_SearchMs = SGetMilliSecondes() - kSearchSpacingMs;
        Search(p1, ib_shop_billboard, -1, -1, 1, 1, 5, "", "", 0, -1);
    }
}

// Runs beside the paged searches: m_Op is neither tested nor set, and only the spacing applies. p7
// and p8 take no part in the query; they ride in the context and go to the client with the answer.
void SWPlayerIBShopAgent::ExactSearch(int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t p6,
                                      int32_t p7, int32_t p8) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (!ChkSearchOpTime()) return SendOpResult(kResBusy);
    uint8_t ctx[kCtxExact];
    SByteWriter(ctx + Head(ctx, sizeof ctx, kDbExact), sizeof ctx - kCtxHead).I32(p1).I32(p7).I32(p8);
    if (SDBSearchIBShopExact(p2, p3, p4, p5, p6, p1, ctx, sizeof ctx, player->GetDataSvr()) == 0)
        SendOpResult(kResFailed);
}

void SWPlayerIBShopAgent::ProcessExactRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (length != kCtxExact) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) return SendOpResult(kResBusy);
    const uint32_t rows = result->GetRowCount();
    // Also keeps the writer inside msg, which has room for kExactMax records.
    if (rows > kExactMax) return;
    SByteReader in(ctx, length);
    in.Seek(kCtxHead);
    const int32_t p1 = in.I32();
    const int32_t p7 = in.I32();
    const int32_t p8 = in.I32();
    uint8_t msg[kExactHead + kRecordSize * kExactMax];
    SByteWriter out(msg, kExactHead + kRecordSize * rows);
    out.U8(kMsgKind).U8(kSubExact).U8(uint8_t(rows)).U8(uint8_t(p1)).U8(uint8_t(p7)).I32(p8);
    const uint32_t now = g_SysTime.load();
    for (uint32_t row = 0; row < rows; ++row) SWriteCatalogueRecord(result, row, now, out);
    SPlayer* player = Player();
    if (out.Ok() && player != nullptr) player->SendMsgToClient(msg, uint32_t(out.Pos()), 0);
}

// While the trade lock is on, the value is handed to the item list and the client hears nothing
// yet; otherwise the shop opens at once.
void SWPlayerIBShopAgent::RspOpenRealMoneyShop(uint32_t value) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    if (items.IsLocked(SPlayerItemList::kPwdLockIBTrade)) {
        items.SetOpenIBTradeCallBack(value);
        return;
    }
    NotifyOpenRealMoneyShop(value);
}

// Does not look at the lock itself, so the caller has to have settled that first.
void SWPlayerIBShopAgent::NotifyOpenRealMoneyShop(uint32_t value) {
    SSendClientCall(m_PlayerIndex, "NtyOpRMS", value);
}

void SWPlayerIBShopAgent::OnUnlockFailed() {
    SendOpResult(kResUnlockFailed);
}
