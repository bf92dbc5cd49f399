// The auction families on the stocked world, with the auction window of both players open and both
// markets open: client family 21 sent by alice or bob through the real message routine, and the
// center's auction messages 9/0..9/4 handed to the world's module, addressed to the sender; then,
// on the fuzz server's center with alice and bob online, the worlds' auction messages (module 8)
// and auction procedure results handed to the center's auction module. Input: records of a head
// byte (bit 0 the player, bits 1-2 the kind: 0 family 21, 1 center module 9, 2 world module 8,
// 3 a procedure result), a u16 length and that many bytes after the family or module byte
// (missing bytes read 0); a result's bytes are its context kind, its return code, its row count
// (0..9) and the cells: ten a row, nine numbers of one byte and, in column 5, an equal share of
// the bytes left. The center's records run after the world's. After every world record the
// world's items are where they are listed, and after a client record the two players together
// gained no item and no money; after every center record the player's pending operation is one
// of the auction's kinds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "center/zor_centeraucmgr.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_centershrdata.h"
#include "social/zor_aucproto.h"
#include "social/zor_worldaucagentmgr.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 64;
constexpr uint8_t kCenterAuction = 9;
constexpr int32_t kShrSaleMarket = 7;
constexpr int32_t kShrReqMarket = 8;
constexpr uint32_t kCenterPlayers[2] = {7001, 7002};

// A procedure result of the auction's database id from a record's bytes.
playertest::SFakeResult Result(const std::vector<uint8_t>& bytes, uint32_t player) {
    playertest::SFakeResult r;
    const auto at = [&](size_t i) { return i < bytes.size() ? bytes[i] : uint8_t(0); };
    r.context.assign(10, '\0');
    r.context[0] = char(aucproto::kDbId);
    r.context[1] = char(at(0));
    std::memcpy(&r.context[2], &player, 4);
    r.retCode = int8_t(at(1));
    const size_t rows = at(2) % 10;
    const size_t left = bytes.size() > 3 + rows * 9 ? bytes.size() - 3 - rows * 9 : 0;
    size_t next = 3;
    for (size_t row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        for (size_t col = 0; col < 10; ++col) {
            if (col == 5) {
                const size_t share = left / rows, from = std::min(bytes.size(), 3 + rows * 9 + row * share);
                cells.emplace_back(bytes.begin() + long(from),
                                   bytes.begin() + long(std::min(bytes.size(), from + share)));
            } else {
                cells.push_back(std::to_string(int8_t(at(next++))));
            }
        }
        r.rows.push_back(std::move(cells));
    }
    return r;
}

// The center's records with alice and bob online on world 1.
void RunCenter(const std::vector<std::pair<int, std::vector<uint8_t>>>& records) {
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCenterAucMgr* auc = SGetCenterAucMgr();
    if (players == nullptr || auc == nullptr) return;
    static logintest::SFakeConn conn;
    for (int i = 0; i < 2; ++i) {
        SAccountData account = {};
        std::snprintf(account.account, sizeof account.account, "fuzzauc%d", i);
        account.dbSelector = -1;
        const char* name = i == 0 ? "alice" : "bob";
        if (SCPlayer* p =
                players->Add(kCenterPlayers[i], account, &conn, name, name, kCenterPlayers[i], SWorldPos{})) {
            p->SetInTrans(0);
            p->SetWorldID(1);
        }
    }
    for (const auto& [head, bytes] : records) {
        const uint32_t id = kCenterPlayers[head & 1];
        if (((head >> 1) & 3) == 2) {
            std::vector<uint8_t> msg = bytes;
            msg.insert(msg.begin(), aucproto::kCenterModule);
            if (msg.size() >= 6) std::memcpy(&msg[2], &id, 4);
            auc->ProcessWorldMsg(1, msg.data(), int32_t(msg.size()));
        } else {
            playertest::SFakeResult r = Result(bytes, id);
            auc->ProcessDbRet(&r);
        }
        if (SCPlayer* p = players->FindPlayer(id))
            zorfuzz::Require(
                p->GetAuction().GetOpKind() <= SCPlayerAuction::kOpReqCancel ? "" : "unknown pending kind");
    }
    for (uint32_t id : kCenterPlayers) players->Remove(id);
    zorfuzz::SFuzzServer::Get().Forget();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::pair<int, std::vector<uint8_t>>> toCenter;
    {
        zorfuzz::SGameRound round;
        for (SPlayer* player : round.Players()) player->GetSvrUIState().OpenAuction();
        SChgCenterComShrData(kShrSaleMarket, 1);
        SChgCenterComShrData(kShrReqMarket, 1);
        zorfuzz::SHoldings held = zorfuzz::TakeHoldings(round.Players());
        size_t at = 0;
        uint8_t head = 0;
        std::vector<uint8_t> bytes;
        for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
            const int sender = head & 1;
            if ((head & 4) != 0) {
                toCenter.emplace_back(head, bytes);
                continue;
            }
            const bool center = (head & 2) != 0;
            bytes.insert(bytes.begin(), center ? kCenterAuction : aucproto::kClientFamily);
            if (!center) {
                round.Send(sender, bytes.data(), int32_t(bytes.size()));
            } else if (SWorldAucAgentMgr* auc = SGetWorldAucAgentMgr()) {
                const uint32_t id = round.Player(sender)->GetID();
                if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
                auc->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
            }
            round.CheckWorld();
            const zorfuzz::SHoldings now = zorfuzz::TakeHoldings(round.Players());
            if (!center) zorfuzz::Require(zorfuzz::CheckNotCreated(held, now));
            held = now;
        }
        SChgCenterComShrData(kShrSaleMarket, 0);
        SChgCenterComShrData(kShrReqMarket, 0);
    }
    if (!toCenter.empty()) RunCenter(toCenter);
    return 0;
}
