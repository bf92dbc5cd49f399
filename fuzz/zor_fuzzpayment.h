// The payment client of the payframe fuzz target and its seed writer: a client bound to two
// stream links of its own, with the center's login manager as its callback, that has sent
// one request of every kind waiting for an answer, in a fixed order (their sequence numbers
// 1, 2, ... in that order), and the reading of the request frames it sent. Called on the fuzz
// center's thread.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "login/tests/zor_streamconn.h"
#include "login/zor_payment_platform.h"

namespace zorfuzz {

constexpr uint32_t kPayGateId = 3, kPayGameId = 519;
// The seconds clock of the client: fixed, so that a kept input meets the same cache.
constexpr uint32_t kPayClock = 1700000000;

struct SPayLinks {
    logintest::SStreamConn request, recharge;
};

// Binds the client to the links and sends the requests.
void StartOnLinks(SPlatformPayment& payment, SPayLinks& links, IPaymentCallBack* callback);
// The command and sequence number of every whole frame in what was sent on a link.
std::vector<std::pair<uint32_t, uint32_t>> SentFrames(const logintest::SStreamConn& link);

}  // namespace zorfuzz
