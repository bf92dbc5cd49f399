/*
 * Brings a payment client to the point where its requests are waiting, and recovers from a link's
 * output which requests those were. StartOnLinks sets the clock and binds the links before it
 * sends anything. SentFrames then yields the command and sequence pairs from which matching
 * answers can be built.
 */
#include "fuzz/zor_fuzzpayment.h"

#include "login/zor_payframe.h"
#include "runtime/zor_bytecodec.h"

namespace zorfuzz {

namespace {

uint32_t Clock() {
    return kPayClock;
}

}  // namespace

// The links are bound by address, so they must outlive the client's use of them. Sequence numbers
// follow the call order: UserAuthentication is 1, JoinUserAuthentication 2, NSRoleCreate 3.
// Inserting or moving a call renumbers the later ones, and kept inputs would then answer other
// requests.
void StartOnLinks(SPlatformPayment& payment, SPayLinks& links, IPaymentCallBack* callback) {
    payment.SetClock(Clock);
    payment.UseLinks(&links.request, &links.recharge, kPayGateId, kPayGameId, callback);
    const uint32_t game = kPayGameId, session = 1;
    const char* acc = "fuzzer";
    payment.UserAuthentication(acc, "pw", "127.0.0.1", 4000, "AABBCCDDEEFF", "client", game, session, "", "",
                               "", "");
    payment.JoinUserAuthentication(acc, "127.0.0.1", 4000, "AABBCCDDEEFF", game, 1, "digest", 0, session);
    payment.NSRoleCreate(acc, 7, "hero", 1, "127.0.0.1", 4000, game, session);
    payment.NSRoleRename(acc, 7, 99, "hero2", game, session);
    payment.NSRoleDelete(acc, 7, 99, game, session);
    payment.NSGroupCreate(acc, 99, "league", game, session);
    payment.NSGroupDelete(acc, 1, 2, game, session);
    payment.NSGroupTransfer(acc, 99, 3, 4, game, session);
    payment.EnterGame(acc, 7, 99, 30, 1, 0, "127.0.0.1", 4000, "AABBCCDDEEFF", "client", 1, game, session);
    payment.LeaveGame(acc, 7, 99, 30, 1, 1000, 200, 5000, game, session);
    payment.GetActivityList(acc, 7, 99, 1, 30, game, session);
    payment.DrawActivity(acc, 7, 99, 5, "gift", 1, game, session);
    payment.CashExchange(acc, 7, 99, 100, 10, game, 1, 42, 1, session);
    payment.UserIBPay(acc, 7, 99, 43, 30, 1, "127.0.0.1", "item", 4000, 5, 6, game, 7, session);
    payment.UserIBUse(acc, 7, 99, 44, 30, 1, game, session);
    payment.RolePurchaseRank(acc, game, "hero", 1, 10, session);
    payment.UserUseItem(acc, 7, 99, game, "1,2,3,4", 1, 1, 30, session);
}

std::vector<std::pair<uint32_t, uint32_t>> SentFrames(const logintest::SStreamConn& link) {
    std::vector<std::pair<uint32_t, uint32_t>> frames;
    for (size_t at = 0; at + kPayHeaderLen <= link.out.size();) {
        SNetByteReader head(&link.out[at], kPayHeaderLen);
        const uint32_t length = head.At<uint16_t>(kPayLengthAt);
        // The length covers the header too, so a smaller value is malformed, and 0 would keep the
        // loop in place forever. A cut frame ends the walk: with 100 bytes sent and lengths of 60
        // and 50, only the first is returned.
        if (length < kPayHeaderLen || at + length > link.out.size()) break;
        frames.emplace_back(head.At<uint32_t>(kPayCommandAt), head.At<uint32_t>(kPaySequenceAt));
        at += length;
    }
    return frames;
}

}  // namespace zorfuzz
