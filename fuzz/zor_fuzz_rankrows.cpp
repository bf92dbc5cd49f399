// The ranking rows as the database returns them to the center's ranking modules: on the fuzz server's
// center, procedure results handed to the instance ranking (11), the point ranking (12) or the
// activity ranking (16). Input: records of a head byte (bits 1-2 the module: 0 instance, 1 point,
// 2 activity), a u16 length and the bytes: the context's length (mod 48) and its bytes after the
// module byte (missing bytes read 0; an activity's map id is cut to 0..3), the return code, the row
// count (mod 40), then per row twelve cells: columns 0, 1, 4 and 5 eight bytes of text each, the
// others one signed byte. After every record every instance list of the keys met holds at most 30
// entries ranked densely by time, every first kill 1 to 5 members, and every activity's published
// list at most 30 entries in ranking order with dense ranks.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "center/zor_actranking.h"
#include "center/zor_centerrankingmgr.h"
#include "center/zor_instanceranking.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr uint8_t kModules[3] = {11, 12, 16};
constexpr size_t kTextCell = 8;
constexpr uint32_t kActivityMaps = 4;

// The result of a record; the keys and maps its context names go to keys and maps.
playertest::SFakeResult Result(int module, const std::vector<uint8_t>& bytes, std::set<uint32_t>& keys,
                               std::set<uint32_t>& maps) {
    size_t next = 0;
    const auto at = [&](size_t i) { return i < bytes.size() ? bytes[i] : uint8_t(0); };
    playertest::SFakeResult r;
    const size_t ctxLen = at(next++) % 48;
    r.context.assign(1, char(kModules[module]));
    for (size_t i = 0; i < ctxLen; ++i) r.context.push_back(char(at(next++)));
    if (module == 2 && r.context.size() >= 6) r.context[2] = char(uint8_t(r.context[2]) % kActivityMaps);
    uint32_t map = 0;
    int32_t level = 0;
    if (r.context.size() >= 6) std::memcpy(&map, &r.context[2], 4);
    if (r.context.size() >= 10) std::memcpy(&level, &r.context[6], 4);
    keys.insert(SInstanceRanking::Key(map, level));
    if (module == 2) maps.insert(map);
    r.retCode = int8_t(at(next++));
    const size_t rows = at(next++) % 40;
    for (size_t row = 0; row < rows; ++row) {
        std::vector<std::string> cells;
        for (size_t col = 0; col < 12; ++col) {
            if (col == 0 || col == 1 || col == 4 || col == 5) {
                std::string text;
                for (size_t i = 0; i < kTextCell; ++i) text.push_back(char(at(next++)));
                cells.push_back(text);
            } else {
                cells.push_back(std::to_string(int8_t(at(next++))));
            }
        }
        r.rows.push_back(std::move(cells));
    }
    return r;
}

void CheckInstance(const SInstanceRanking& rank, const std::set<uint32_t>& keys) {
    for (uint32_t key : keys) {
        if (const SInstanceRkLsData* kill = rank.GetFirstKill(key))
            zorfuzz::Require(kill->count >= 1 && kill->count <= SInstanceRanking::kMaxMembers ? ""
                                                                                              : "first kill count");
        const SInstanceRanking::SKeyInfo* info = rank.GetKey(key);
        if (info == nullptr) continue;
        const auto& list = info->sorted.list;
        zorfuzz::Require(list.size() <= 30 ? "" : "more than 30 best times");
        for (size_t p = 0; p < list.size(); ++p) {
            const uint16_t want = p == 0 ? 1 : list[p].value == list[p - 1].value ? list[p - 1].rank : list[p - 1].rank + 1;
            zorfuzz::Require(list[p].rank == want ? "" : "best times not ranked densely");
        }
    }
}

void CheckActivity(SActRanking& rank, const std::set<uint32_t>& maps) {
    rank.UpdateSyncRkInfo();
    for (uint32_t map : maps) {
        const SActRanking::SActRkSyncInfo* published = rank.GetPublished(map);
        if (published == nullptr) continue;
        const auto& list = published->list;
        zorfuzz::Require(list.size() <= 30 ? "" : "more than 30 published entries");
        for (size_t p = 1; p < list.size(); ++p) {
            zorfuzz::Require(list[p - 1].value <= list[p].value ? "" : "published entries out of order");
            const bool tie = list[p].rank == list[p - 1].rank;
            zorfuzz::Require(tie || list[p].rank == list[p - 1].rank + 1 ? "" : "published ranks not dense");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    SInstanceRanking* inst = SGetInstanceRanking();
    SCenterRankingMgr* point = SGetCenterRankingMgr();
    SActRanking* act = SGetActRanking();
    if (inst == nullptr || point == nullptr || act == nullptr) return 0;
    std::set<uint32_t> keys, maps;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const int module = ((head >> 1) & 3) % 3;
        playertest::SFakeResult r = Result(module, bytes, keys, maps);
        if (module == 0) inst->ProcessDbRet(&r);
        if (module == 1) point->ProcessDbRet(&r);
        if (module == 2) act->ProcessDbRet(&r);
        CheckInstance(*inst, keys);
        CheckActivity(*act, maps);
    }
    inst->GMClearAllInstRank();
    act->Unit();
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
