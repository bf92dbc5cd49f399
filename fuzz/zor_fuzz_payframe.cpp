// The payment platform's two links as the center's client reads them: frames cut from each
// link's byte stream (announced lengths, the CRC), the answers to the requests the client
// sent (matched by sequence number, every kind of answer) and the platform's notices on the
// recharge link (recharges, audits, account notices, keep-alives and binds, which the client
// answers), handed to the center's login manager as its callback, on the fuzz center. Every
// input starts a client on two fresh links that has sent one request of every kind
// (zor_fuzzpayment.h). Input: a u16 split, then the request link's bytes up to it and the
// recharge link's bytes after it.
#include <algorithm>

#include "fuzz/zor_fuzzpayment.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "login/zor_centerloginmgr.h"

namespace {

constexpr uint32_t kPasses = 4, kPacketsPerPass = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    zorfuzz::SPayLinks links;
    {
        SPlatformPayment payment;
        zorfuzz::StartOnLinks(payment, links, SGetCenterLoginMgr());
        const size_t split = std::min<size_t>(data[0] | size_t(data[1]) << 8, size - 2);
        links.request.in.assign(data + 2, data + 2 + split);
        links.recharge.in.assign(data + 2 + split, data + size);
        for (uint32_t pass = 0; pass < kPasses; ++pass) payment.Process(kPacketsPerPass);
        // Gone before the client closes: it would wait for the platform's answer to its unbind.
        links.request.connected = links.recharge.connected = false;
    }
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
