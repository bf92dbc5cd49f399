// The worlds' item notices (center module 9) on the fuzz server's center: treasure notices
// relayed to every world and secret-shop notices gathered for the next send, which runs after
// the records. Input: records of a head byte (bit 0 the world: 1 or 2), a u16 length and that
// many bytes after the module byte (missing bytes read 0). The gathered notices are never more
// than the messages' bytes hold and their names end within their field; the send empties them.
#include <cstring>
#include <vector>

#include "center/zor_centeritemmgr.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"

namespace {

constexpr int kMaxRecords = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    SCenterItemMgr* items = SGetCenterItemMgr();
    if (items == nullptr) return 0;
    size_t at = 0, held = items->GetCache().size();
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        bytes.insert(bytes.begin(), uint8_t(SCenterItemMgr::kIds.worldId));
        items->ProcessWorldMsg(1 + (head & 1), bytes.data(), int32_t(bytes.size()));
        if (bytes.size() >= SCenterItemMgr::kShopMin && bytes[1] == SCenterItemMgr::kSubSecretShop)
            held += (bytes.size() - SCenterItemMgr::kShopHead) / SCenterItemMgr::kShopRecord;
        if (items->GetCache().size() > held)
            zorfuzz::Require("item notice: more records than the message holds");
    }
    for (const SCenterItemMgr::SPlayerSecretItemInfo& e : items->GetCache()) {
        if (std::memchr(e.name, 0, sizeof e.name) == nullptr)
            zorfuzz::Require("item notice: an unended name");
    }
    items->SendSecretShopInfoToWorld();
    if (!items->GetCache().empty()) zorfuzz::Require("item notice: the send kept notices");
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
