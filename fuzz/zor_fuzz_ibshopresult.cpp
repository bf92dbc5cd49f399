// The cash shop's outside bytes on the stocked world: the shop's client calls through the gate
// (kShopCalls) and every kind of its database answer (context kinds 0..12), handed by the world's
// module manager to the agent of alice or bob. Both players hold premium currency and vouchers
// and the markets and gold smelting are switched on, so the paid roads run. Input: records of a
// head byte (bit 0 the player, bits 1-7 a selector: below the number of calls a call, above it an
// answer of kind (selector - calls) % 13). A call's arguments are its whole numbers (i32 each)
// and then its texts (a length byte and that many bytes). An answer is its return code and its
// execution code (signed bytes), a length byte and that many context bytes after the player id, a row count
// and a column count byte, then each cell as a length byte and its text. Missing bytes read 0.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "itemlist/zor_ibshopproto.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_worldmodulemgr.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 48;
constexpr uint32_t kKinds = ibshop::kDbSecretCheck + 1;

struct SShopCall {
    const char* name;
    int numbers;
    int texts;
};
constexpr SShopCall kShopCalls[] = {
    {"IBSearch", 9, 2},      {"IBExactSearch", 8, 0}, {"IBBuy", 4, 1},       {"IBOpenRealMoneyShop", 1, 0},
    {"IBSearchMoney", 2, 0}, {"IBSellMoney", 2, 0},   {"IBBuyMoney", 1, 0},  {"IBSearchIB", 2, 0},
    {"IBSellIB", 2, 0},      {"IBBuyIB", 1, 0},       {"IBSmeltGold", 0, 0}, {"IBSmeltGain", 1, 0}};

class SIn {
public:
    SIn(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool More() const { return m_At < m_Size; }
    uint8_t U8() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::string Bytes(size_t n) {
        const size_t take = std::min(n, m_Size - std::min(m_At, m_Size));
        std::string out(reinterpret_cast<const char*>(m_Data + m_At), take);
        m_At += take;
        out.resize(n, '\0');
        return out;
    }
    int32_t I32() {
        const std::string b = Bytes(4);
        int32_t v = 0;
        std::memcpy(&v, b.data(), 4);
        return v;
    }
    std::string Text() { return Bytes(U8()); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

void CallShop(zorfuzz::SGameRound& round, int p, const SShopCall& call, SIn& in) {
    uint8_t args[1024];
    SScriptValPacker packer(args, sizeof args);
    for (int a = 0; a < call.numbers; ++a) packer.PushVal(int(in.I32()));
    std::vector<std::string> texts;
    for (int t = 0; t < call.texts; ++t) texts.push_back(in.Text());
    for (const std::string& text : texts) packer.PushVal(text.c_str());
    round.Call(p, call.name, args, packer.GetPackedSize());
}

void Answer(zorfuzz::SGameRound& round, int p, uint8_t kind, SIn& in) {
    playertest::SFakeResult result;
    result.retCode = int8_t(in.U8());
    result.exeCode = int8_t(in.U8());
    const uint32_t id = round.Player(p)->GetID();
    result.context = std::string{char(ibshop::kDbRetId), char(kind)};
    result.context.append(reinterpret_cast<const char*>(&id), 4);
    result.context += in.Text();
    const uint8_t rows = in.U8(), cols = in.U8();
    for (uint8_t r = 0; r < rows && in.More(); ++r) {
        std::vector<std::string> row;
        for (uint8_t c = 0; c < cols; ++c) row.push_back(in.Text());
        result.rows.push_back(std::move(row));
    }
    SGetWorldModuleMgr()->ProcessDbRet(&result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    for (uint32_t sw : {Playerdef::funcswitch_goldauction, Playerdef::funcswitch_smeltgold})
        SChgGlobalFuncSwitchEnable(sw, 1);
    for (SPlayer* player : round.Players()) {
        player->SetSyncAttr(kSyncIB, 100000, 0);
        player->SetSyncAttr(kSyncVoucher, 1000, 0);
    }
    SIn in(data, size);
    for (int n = 0; n < kMaxRecords && in.More(); ++n) {
        const uint8_t head = in.U8();
        const int p = head & 1;
        const uint32_t choice = head >> 1;
        if (choice < std::size(kShopCalls)) {
            CallShop(round, p, kShopCalls[choice], in);
        } else {
            Answer(round, p, uint8_t((choice - std::size(kShopCalls)) % kKinds), in);
        }
        round.CheckWorld();
    }
    return 0;
}
