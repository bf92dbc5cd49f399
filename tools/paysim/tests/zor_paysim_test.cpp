// The payment client and the stand-in platform over loopback: the bind, authentication, the
// recharge link with its peer check, the link's time rules on a stepped clock, and faults.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "login/zor_payment_platform.h"
#include "runtime/tests/zor_nettest.h"
#include "tools/paysim/zor_paysimthread.h"

namespace {

// Both numbers reach the platform in the join text, which the authentication test compares as
// "<GWID>3<GameID>519".
constexpr uint32_t kGate = 3;
constexpr uint32_t kGame = 519;

// Stands still until a test adds to it, so the link's time rules fire at chosen steps and not by
// real waiting.
std::atomic<uint32_t> g_Now{1000000};
uint32_t SteppedClock() {
    return g_Now.load();
}

// Records what the client calls; a recharge is answered with a fixed balance.
class SRecorder : public IPaymentCallBack {
public:
    // The fixture holds the recorder by value, so the reference calls count nothing and delete
    // nothing.
    uint32_t AddRef() override { return 0; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 0; }
    // Keeps the codes in order of arrival; the bad-frame test searches them for kPayTooLong.
    int32_t EventNotify(_ZOR_PaymentInfo* info) override {
        codes.push_back(info->requestCode);
        return 1;
    }
    int32_t UserAuthenticationResult(uint32_t, const char*, int32_t, uint32_t, int32_t, uint32_t, uint32_t,
                                     uint32_t) override {
        return 1;
    }
    int32_t JoinUserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                         uint32_t accountId, uint32_t exemption) override {
        auths.push_back({seq, account, result, accountId, exemption});
        return 1;
    }
    int32_t NSRoleCreateResult(uint32_t, const char*, int32_t, uint32_t) override { return 1; }
    int32_t NSRoleRenameResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t NSRoleDeleteResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t NSGroupCreateResult(uint32_t, const char*, int32_t, uint32_t) override { return 1; }
    int32_t NSGroupDeleteResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t NSGroupTransferResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t RoleEnterGameResult(uint32_t seq, const char*, int32_t result, uint32_t,
                                uint32_t allowance) override {
        enters.push_back({seq, "", result, allowance, 0});
        return 1;
    }
    int32_t RoleLeaveGameResult(uint32_t, const char*, int32_t, uint32_t, uint32_t) override { return 1; }
    int32_t GetActivityListResult(uint32_t, const char*, int32_t, _ZOR_PaymentActivityItem*,
                                  uint32_t) override {
        return 1;
    }
    int32_t DrawActivityResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t CashExchangeResult(uint32_t, const char*, int32_t, uint64_t, int32_t) override { return 1; }
    int32_t UserIBUseResult(uint32_t, const char*, int32_t, uint64_t) override { return 1; }
    int32_t UserIBPayResult(uint32_t, const char*, int32_t result, uint64_t detailId, uint32_t,
                            int32_t bound) override {
        ibPays.push_back({result, detailId, bound});
        return 1;
    }
    // Answers from inside the notification, handing back the detail id, game id, kind and sequence
    // it was given. The balance is 500 whatever the kind, so a 0 at the platform shows that the
    // client left it out.
    int32_t UserChargeNotify(uint32_t accountId, uint64_t detailId, uint32_t amount, uint32_t a4, uint32_t a5,
                             uint32_t gameId, uint16_t kind, uint32_t seq) override {
        charges.push_back({accountId, detailId, amount, a4, a5, gameId, kind});
        if (payment != nullptr) payment->UserChargeResult(1, accountId, detailId, gameId, 500, kind, seq);
        return 1;
    }
    int32_t UserChargeAuditNotify(uint32_t, uint32_t, uint64_t, uint64_t, uint32_t, uint32_t) override {
        return 1;
    }
    int32_t CreateOrUpdateUserNotify(uint32_t, uint32_t, const char*, const char*, uint32_t) override {
        return 1;
    }
    int32_t RolePurchaseRankResult(uint32_t, const char*, int32_t, const char*, uint32_t,
                                   _ZOR_PaymentRoleRankData*, uint32_t) override {
        return 1;
    }
    int32_t RoleUseItemResult(uint32_t, const char*, int32_t) override { return 1; }

    // One record for two kinds of answer: value is the account id in auths and the allowance in
    // enters.
    struct SAnswer {
        uint32_t seq;
        std::string account;
        int32_t result;
        uint32_t value;
        uint32_t exemption;
    };
    struct SCharge {
        uint32_t accountId;
        uint64_t detailId;
        uint32_t amount, a4, a5, gameId;
        uint16_t kind;
    };
    struct SIBPay {
        int32_t result;
        uint64_t detailId;
        int32_t bound;
    };
    // Set by the fixture and not owned; while it is null, charges are recorded but not answered.
    IPayment* payment = nullptr;
    std::vector<int32_t> codes;
    std::vector<SIBPay> ibPays;
    std::vector<SAnswer> auths, enters;
    std::vector<SCharge> charges;
};

// Starts a platform with one account for each test and leaves starting the client to the test,
// which can first set a fault, a clock or a wrong password. The client's passes are driven by
// calling Process, mostly through PassUntil, while the platform is reached through With.
class PaySimLink : public ::testing::Test {
protected:
    void SetUp() override {
        // The two links run in opposite directions, so each needs a port of its own: the platform
        // listens on the first for requests, and connects to the second for recharges.
        m_Config.port = zortest::PickFreePort();
        m_Config.centerPort = zortest::PickFreePort();
        m_Config.gatewayAcc = "gate";
        m_Config.gatewayPwd = "gatepass";
        m_Config.gateId = kGate;
        m_Config.gameId = kGame;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // platform.
        ASSERT_TRUE(m_Sim.Start(m_Config));
        // AddAccount returns nothing; the comma and 0 give the lambda a value to return through
        // With. The other setters below use the same form.
        m_Sim.With([](SPaySim& s) { return s.AddAccount("alice", "wonder"), 0; });
        m_Recorder.payment = &m_Payment;
        m_Payment.SetRechargeBindIp("127.0.0.1");
    }

    // The defaults give a bind that succeeds. A test changes the password to have the bind
    // refused, or the recharge host to have the platform's own link turned away.
    int32_t StartClient(const char* password = "gatepass", const char* rechargeHost = "127.0.0.1") {
        return m_Payment.Start("127.0.0.1", m_Config.port, rechargeHost, m_Config.centerPort, "gate",
                               password, kGate, kGame, &m_Recorder, 1);
    }

    // Runs the client's passes until done holds or five seconds pass.
    bool PassUntil(const std::function<bool()>& done) {
        // The limit runs on the real steady clock, so adding to g_Now neither shortens nor
        // lengthens the wait.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            // The pass comes before the check, so done sees what this pass delivered.
            m_Payment.Process(100);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Members are destroyed in reverse order: the client goes first, while the recorder it calls
    // and the platform it talks to still exist.
    SPaySimConfig m_Config;
    SPaySimThread m_Sim;
    SRecorder m_Recorder;
    SPlatformPayment m_Payment;
};

}  // namespace

// The first platform keeps the port for the whole test, so the second one's failure to listen is
// certain.
TEST(PaySimStart, SaysWhyItCannotStart) {
    SPaySimConfig config;
    config.port = zortest::PickFreePort();
    SPaySim first, second;
    ASSERT_TRUE(first.Start(config));
    EXPECT_FALSE(second.Start(config));
    EXPECT_EQ(second.StartError(),
              "cannot listen on 127.0.0.1:" + std::to_string(config.port) + ": Address already in use");
    // The accounts file is read before the server is made, so the error names the file although
    // the port is still taken.
    config.accountsFile = "/nonexistent/accounts.txt";
    EXPECT_FALSE(second.Start(config));
    EXPECT_EQ(second.StartError(),
              "cannot read the accounts file /nonexistent/accounts.txt: No such file or directory");
}

// Runs the four outcomes of a login through one bound link, then compares the body text the
// platform received for the short and the full form.
TEST_F(PaySimLink, BindsAndAuthenticatesAgainstTheAccounts) {
    ASSERT_EQ(StartClient(), kPayBound);
    _ZOR_PaymentInfo info{};
    ASSERT_TRUE(m_Payment.GetPaymentInfo(info));
    EXPECT_EQ(info.requestBound, 1u);
    struct Case {
        const char* account;
        const char* password;
        int32_t want;
    } cases[] = {
        {"alice", "wonder", 1},
        {"alice", "wrong", -1402},
        {"alice", "", -1402},  // the short form carries no password
        {"nobody", "wonder", -1406},
    };
    // The session number comes back as the answer's sequence; raising it for each case ties an
    // answer to its own request.
    uint32_t session = 77;
    for (const Case& c : cases) {
        ASSERT_TRUE(m_Payment.JoinUserAuthentication(c.account, "10.0.0.1", 4000, m_Payment.GetMac(), kGame,
                                                     1, c.password, 0, session));
        ASSERT_TRUE(PassUntil([&] { return !m_Recorder.auths.empty(); })) << c.account << c.password;
        // A copy, not a reference, because the list is cleared on the next line. Without the
        // clearing, the next case's wait would end at once on this old answer.
        const SRecorder::SAnswer a = m_Recorder.auths.back();
        m_Recorder.auths.clear();
        EXPECT_EQ(a.seq, session) << c.account << c.password;
        EXPECT_EQ(a.account, c.account);
        EXPECT_EQ(a.result, c.want) << c.account << c.password;
        // Only an accepted login carries the account id; the platform sends 0 with a refusal.
        if (c.want == 1) {
            EXPECT_EQ(a.value, m_Sim.With([](SPaySim& s) { return s.FindAccount("alice")->id; }));
        }
        ++session;
    }
    // An answered request leaves the cache, whether it was accepted or refused.
    EXPECT_EQ(m_Payment.GetCacheSize(), 0u);
    // The body's two forms, with the address as one number.
    const std::string mac = m_Payment.GetMac();
    // The short form, with an empty password: the text has no <PWType> or <PW> and ends in "web".
    // The address is 10 * 16777216 + 1 = 167772161.
    ASSERT_TRUE(m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 4000, mac.c_str(), kGame, 1, "", 1, 9));
    ASSERT_TRUE(PassUntil([&] { return !m_Recorder.auths.empty(); }));
    EXPECT_EQ(m_Sim.With([](SPaySim& s) { return s.LastJoinText(); }),
              "<GWID>3<GameID>519<UserIP4>167772161<Port>4000<UN>alice<MAC>" + mac + "<ClientType>web");
    m_Recorder.auths.clear();
    // The full form adds <PWType>1 and <PW> ahead of the MAC and ends in "full".
    ASSERT_TRUE(
        m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 4000, mac.c_str(), kGame, 1, "wonder", 0, 9));
    ASSERT_TRUE(PassUntil([&] { return !m_Recorder.auths.empty(); }));
    EXPECT_EQ(m_Sim.With([](SPaySim& s) { return s.LastJoinText(); }),
              "<GWID>3<GameID>519<UserIP4>167772161<Port>4000<UN>alice<PWType>1<PW>wonder<MAC>" + mac +
                  "<ClientType>full");
}

TEST_F(PaySimLink, RefusedBindFailsTheStart) {
    // The platform answers a wrong gateway password with -1, and Start hands that result on.
    EXPECT_EQ(StartClient("not-the-password"), -1);
    // A request without a link is refused and nothing is cached.
    EXPECT_FALSE(m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 1, "AA", kGame, 1, "wonder", 0, 1));
    EXPECT_EQ(m_Payment.GetCacheSize(), 0u);
}

TEST_F(PaySimLink, PlatformThatNeverAnswersTheBindFailsTheStartInItsTime) {
    // Set before the client starts, so the bind request arrives and is counted but its answer is
    // held back in the platform's Send.
    m_Sim.With([](SPaySim& s) { return s.SetFault(SPaySim::kSilence), 0; });
    EXPECT_EQ(StartClient(), kPayTimeout);  // no bind answer within its 20 seconds
    EXPECT_EQ(m_Payment.GetCacheSize(), 0u);
}

// Follows a charge the whole way round: platform to client, client to callback, and the callback's
// answer back to the platform.
TEST_F(PaySimLink, RechargeReachesTheCallbackAndItsAnswerThePlatform) {
    ASSERT_EQ(StartClient(), kPayBound);
    // StartClient waits for the request link alone. The recharge link is made by the platform and
    // bound during later passes, and SendCharge refuses until then.
    ASSERT_TRUE(PassUntil([&] { return m_Sim.With([](SPaySim& s) { return s.RechargeBound(); }); }));
    // The kind decides what the callback sees: kind 3 sets a4, kind 4 sets a5, and kinds 1 and 2
    // set neither.
    struct Case {
        uint16_t kind;
        uint32_t a4, a5, balance;
    } cases[] = {{1, 0, 0, 500}, {2, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 1, 0}};
    // Above 32 bits, so an id cut to its low half would come back as 1 and fail the comparison.
    uint64_t detail = 0x100000001ull;
    for (const Case& c : cases) {
        m_Recorder.charges.clear();
        ASSERT_TRUE(m_Sim.With([&](SPaySim& s) { return s.SendCharge("alice", 60, c.kind, detail); }));
        // The platform stores the detail id when the answer arrives, so this wait covers the round
        // trip. A new id per case keeps the previous answer from ending it early.
        ASSERT_TRUE(PassUntil([&] {
            return m_Sim.With([&](SPaySim& s) { return s.LastCharge().detailId == detail; });
        })) << c.kind;
        ASSERT_EQ(m_Recorder.charges.size(), 1u);
        const SRecorder::SCharge& got = m_Recorder.charges[0];
        EXPECT_EQ(got.amount, 60u);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.a4, c.a4) << c.kind;
        EXPECT_EQ(got.a5, c.a5) << c.kind;
        EXPECT_EQ(got.gameId, kGame);
        const SPaySim::SChargeAnswer answer = m_Sim.With([](SPaySim& s) { return s.LastCharge(); });
        EXPECT_EQ(answer.code, 1);
        EXPECT_EQ(answer.balance, c.balance) << "the balance travels with kind 1 only";
        ++detail;
    }
}

// The platform takes a reported IB payment (1) or refuses it with the code it was switched to; the
// answer names the payment and whether it was paid from bound IB.
TEST_F(PaySimLink, IBPaymentReportsAreAnsweredWithTheSwitchedCode) {
    ASSERT_EQ(StartClient(), kPayBound);
    struct Case {
        int32_t code;
        uint32_t bound;
    } cases[] = {{1, 0}, {-1402, 0}, {-1402, 1}, {1, 1}};
    uint64_t detail = 0x200000001ull;
    for (const Case& c : cases) {
        // The code is switched before the request goes out, since the platform reads it while
        // answering.
        m_Sim.With([&](SPaySim& s) { return s.SetIBPayResult(c.code), 0; });
        m_Recorder.ibPays.clear();
        ASSERT_TRUE(m_Payment.UserIBPay("alice", 7, 8, detail, 10, 1, "127.0.0.1", "17-12,1,0,0", 0, 10, 10,
                                        kGame, c.bound, 0));
        ASSERT_TRUE(PassUntil([&] { return !m_Recorder.ibPays.empty(); })) << c.code;
        EXPECT_EQ(m_Recorder.ibPays[0].result, c.code);
        EXPECT_EQ(m_Recorder.ibPays[0].detailId, detail);
        // The platform sends back the payment's kind field, 5 for plain and 6 for bound, and the
        // client turns it into 0 or 1.
        EXPECT_EQ(m_Recorder.ibPays[0].bound, int32_t(c.bound));
        ++detail;
    }
}

TEST_F(PaySimLink, RechargeLinkFromAnotherAddressIsClosed) {
    ASSERT_EQ(StartClient("gatepass", "127.0.0.2"), kPayBound);
    // That something does not happen cannot be waited for with PassUntil, so the test makes a
    // fixed 200 passes, at least one second, which leaves the platform time to connect.
    for (int i = 0; i < 200; ++i) {
        m_Payment.Process(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(m_Sim.With([](SPaySim& s) { return s.RechargeBound(); }));
    _ZOR_PaymentInfo info{};
    m_Payment.GetPaymentInfo(info);
    EXPECT_EQ(info.rechargeUp, 0u);
}

TEST_F(PaySimLink, BadFramesAreDroppedOrCloseTheLink) {
    ASSERT_EQ(StartClient(), kPayBound);
    // A bad CRC: the answer is dropped and its request stays cached.
    m_Sim.With([](SPaySim& s) { return s.SetFault(SPaySim::kBadCrc), 0; });
    ASSERT_TRUE(m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 1, "AA", kGame, 1, "wonder", 0, 5));
    // Waits until the platform has counted the request; the passes after it, 100 ms or more, give
    // the damaged answer time to arrive and be dropped.
    PassUntil([&] { return m_Sim.With([](SPaySim& s) { return s.Received(0x10003802u) == 1; }); });
    for (int i = 0; i < 50; ++i)
        m_Payment.Process(100), std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(m_Recorder.auths.empty());
    EXPECT_EQ(m_Payment.GetCacheSize(), 1u);
    // Announced lengths that can never be a packet close the link.
    for (SPaySim::SFault fault : {SPaySim::kOversize, SPaySim::kShortHeader}) {
        // Without this, the kPayTooLong of the first round would satisfy the wait of the second.
        m_Recorder.codes.clear();
        // The oversize round closed the link, so the client has to reconnect and bind before it
        // can send again. The platform drops a length fault after one packet, so that bind is
        // answered whole.
        if (fault == SPaySim::kShortHeader) {
            ASSERT_TRUE(PassUntil([&] {
                _ZOR_PaymentInfo info{};
                m_Payment.GetPaymentInfo(info);
                return info.requestBound == 1;
            }));
        }
        m_Sim.With([&](SPaySim& s) { return s.SetFault(fault), 0; });
        ASSERT_TRUE(m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 1, "AA", kGame, 1, "wonder", 0, 6));
        ASSERT_TRUE(PassUntil([&] {
            for (int32_t code : m_Recorder.codes)
                if (code == kPayTooLong) return true;
            return false;
        })) << fault;
        // Closing the link empties the cache, including the request left over from the bad CRC.
        EXPECT_EQ(m_Payment.GetCacheSize(), 0u);
    }
}

// Steps the clock through the keep-alive, the expiry of a cached request, the silence limit and
// the reconnect. The steps build on each other: changing one moves the times of those after it.
TEST_F(PaySimLink, KeepAliveSilenceAndCacheExpiryFollowTheClock) {
    m_Payment.SetClock(SteppedClock);
    ASSERT_EQ(StartClient(), kPayBound);
    const auto keepAlives = [&] { return m_Sim.With([](SPaySim& s) { return s.Received(0x10001001u); }); };
    _ZOR_PaymentInfo info{};
    const auto received = [&] {
        m_Payment.GetPaymentInfo(info);
        return info.requestRecv;
    };
    // The count after the bind is the base for telling that both keep-alive answers have come in.
    const uint32_t afterBind = received();
    m_Payment.Process(100);
    EXPECT_EQ(keepAlives(), 0u);
    // A pass with the clock unmoved sent nothing; eleven seconds later one keep-alive is due, and
    // another after eleven more.
    g_Now += 11;
    ASSERT_TRUE(PassUntil([&] { return keepAlives() == 1; }));
    // The platform answers the keep-alive: the link stays bound past 40 seconds of requests.
    // Its answers are taken before the clock moves on: a late one would count as a fresh packet.
    g_Now += 11;
    ASSERT_TRUE(PassUntil([&] { return keepAlives() == 2; }));
    ASSERT_TRUE(PassUntil([&] { return received() >= afterBind + 2; }));
    // A request unanswered for 21 seconds is dropped at the next keep-alive.
    m_Sim.With([](SPaySim& s) { return s.SetFault(SPaySim::kSilence), 0; });
    ASSERT_TRUE(m_Payment.JoinUserAuthentication("alice", "10.0.0.1", 1, "AA", kGame, 1, "wonder", 0, 5));
    EXPECT_EQ(m_Payment.GetCacheSize(), 1u);
    // The request is 11 seconds old here and stays cached; after the next step it is 22 seconds
    // old and goes.
    g_Now += 11;
    m_Payment.Process(100);
    EXPECT_EQ(m_Payment.GetCacheSize(), 1u);
    g_Now += 11;
    m_Payment.Process(100);
    EXPECT_EQ(m_Payment.GetCacheSize(), 0u);
    // Silence: more than 40 seconds without a valid packet closes the link.
    g_Now += 19;
    // The last valid packet came before the two steps of 11, so the silence is now 11 + 11 + 19 =
    // 41 seconds, just over the limit.
    m_Payment.Process(100);
    m_Payment.GetPaymentInfo(info);
    EXPECT_EQ(info.requestBound, 0u);
    EXPECT_EQ(info.requestCode, kPayTimeout);
    // Reconnected and bound again once the platform speaks.
    m_Sim.With([](SPaySim& s) { return s.SetFault(SPaySim::kNoFault), 0; });
    // The fault had to be lifted first: under silence a new link would connect, but its bind would
    // get no answer.
    ASSERT_TRUE(PassUntil([&] {
        m_Payment.GetPaymentInfo(info);
        return info.requestBound == 1;
    }));
    EXPECT_GE(info.reconnects, 1u);
}
