// The global task values as the database returns them to the center: the answer to the
// values load handed to the center's global task module on the fuzz server's center, whose
// load is forgotten before each input so that every input is a first load. Input: byte 0 the
// answer's form (0 a row holding the blob, 1 no row, 2 return code 0, 3 execution code -1),
// then the blob. A loaded blob fills the first values with its whole 4-byte words (at most
// 500) and leaves the rest as they were; a refused answer changes no value.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "center/zor_centerglobaltaskmgr.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "server/zor_centershrdata.h"

namespace {

enum : uint8_t { kFormRow, kFormNoRow, kFormRetZero, kFormExeFailed, kForms };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    SCenterGlobalTaskMgr* tasks = SGetCenterGlobalTaskMgr();
    if (tasks == nullptr) return 0;
    tasks->Unit();
    int32_t before[kCShrGlobalTaskCount];
    for (uint32_t n = 1; n <= kCShrGlobalTaskCount; ++n) before[n - 1] = SGetGlobalTaskShrData(n);

    const uint8_t form = data[0] % kForms;
    const std::string blob(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string context{char(SCenterGlobalTaskMgr::kIds.dbId), char(SCenterGlobalTaskMgr::kDbValues)};
    zorfuzz::SFuzzResult result;
    zorfuzz::SFuzzResult::SRows rows;
    if (form != kFormNoRow) rows.push_back({blob});
    tasks->ProcessDbRet(
        result.Build(context, form == kFormRetZero ? 0 : 1, form == kFormExeFailed ? -1 : 0, rows));

    const bool loaded = form == kFormRow || form == kFormNoRow;
    if (((tasks->GetLoadState() & SCenterGlobalTaskMgr::kLoadedValues) != 0) != loaded)
        zorfuzz::Require("task blob: the load state does not follow the answer");
    const uint32_t words =
        form == kFormRow ? uint32_t(std::min<size_t>(blob.size(), kCShrGlobalTaskBlockSize) / 4) : 0;
    for (uint32_t n = 1; n <= kCShrGlobalTaskCount; ++n) {
        int32_t want = before[n - 1];
        if (n <= words) std::memcpy(&want, blob.data() + 4 * (n - 1), 4);
        if (SGetGlobalTaskShrData(n) != want)
            zorfuzz::Require("task blob: a value is not the blob's or the old one");
    }
    if (loaded && g_CShrData.GetComData(int32_t(kCShrGlobalTaskChanged)) != 0)
        zorfuzz::Require("task blob: a load left the values flagged as changed");
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
