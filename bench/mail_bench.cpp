// Mail rounds per second through the center's mail module and its procedure channel: a letter
// with one attachment is sent, the receiver's first page listed, the letter opened, its
// attachment taken and the letter deleted, each request a world's message to the module whose
// next step waits for the module's answer to reach the world (the list answer gives the
// letter's id). The module serves pairs of players (a sender and a receiver each), with the
// rounds of one pair or of 16 pairs in flight; the baseline is a plain client loop making the
// same five procedure calls with the same arguments on one connection and reading their
// results. 1,000 rounds per figure; the rounds alternate. Needs the private database:
// ZOR_TEST_DB_SOCKET (`make bench` starts one); without it the benchmark says so and fails.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_centercore.h"
#include "bench_dbsocket.h"
#include "bench_plainsql.h"
#include "bench_ratio.h"
#include "db/zor_dbservice.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcenter.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_mailproto.h"

using namespace mailproto;

namespace {

constexpr int64_t kRounds = 1000;
constexpr int kPairs = 16;
constexpr uint32_t kFirstSender = 100, kFirstReceiver = 200;
constexpr const char* kTitle = "A sword for you";
constexpr const char* kContent = "Take it to the smith before the war.";

std::string Sender(int pair) {
    return "bmail_from" + std::to_string(pair);
}
std::string Receiver(int pair) {
    return "bmail_to" + std::to_string(pair);
}

// The steps of a round, each answered by the message of the module to the world.
enum SStep { kSend, kList, kOpen, kTake, kDelete, kDone };

// A center core of one world on this thread over a copy of the sample settings, the mail
// module on the private game database, the pairs' players online on world 1, and the plain
// client of the baseline.
class SMailCenter {
public:
    ~SMailCenter() {
        if (SCenterMailMgr* mail = SGetCenterMailMgr()) mail->Unit();
        if (plain != nullptr) mysql_close(plain);
    }
    bool Init() {
        m_Proc = SCreateDBService(ZOR_DB_MYSQL)
                     ->AllocateProcedure("localhost", "zorath", "zorath", "zorath", 0, 1 << 18, 256, 0,
                                         nullptr, nullptr, nullptr, nullptr, nullptr);
        plain = SBenchConnect("mail_bench", false);
        if (m_Proc == nullptr || plain == nullptr || !m_Center.Init(2 * kPairs, m_Proc) ||
            SGetCenterMailMgr() == nullptr || !SGetCenterMailMgr()->Init())
            return false;
        for (int pair = 0; pair < kPairs; ++pair) {
            for (const auto& [id, name] : {std::pair{kFirstSender + uint32_t(pair), Sender(pair)},
                                           std::pair{kFirstReceiver + uint32_t(pair), Receiver(pair)}}) {
                const std::string role = SBenchQuote(plain, name);
                if (!SBenchExec(plain,
                                "DELETE FROM mail WHERE receiver = " + role + " OR sender = " + role) ||
                    !SBenchExec(
                        plain,
                        "REPLACE INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES (" +
                            role + ", " + std::to_string(900000 + id) + ", 'bench', 1, 1)"))
                    return false;
                SCPlayer* p = m_Center.AddPlayer(id, name, 900000 + id);
                if (p == nullptr) return false;
                m_Level = p->GetLevel();
            }
        }
        m_Attach.assign(kRecordLen, '\0');
        m_Attach[0] = 3;
        for (size_t i = 2; i < m_Attach.size(); ++i) m_Attach[i] = char('a' + i % 26);
        m_Rounds.assign(kPairs, SRound{});
        return true;
    }

    // Rounds through the module with the rounds of pairs pairs in flight; one iteration per
    // completed round. False when a letter was not listed.
    bool Run(benchmark::State& state, int pairs) {
        for (int pair = 0; pair < pairs; ++pair) Start(pair);
        int64_t completed = 0;
        for (auto _ : state) {
            while (completed == 0) {
                IProcResult* result = m_Proc->GetResult();
                if (result == nullptr) continue;
                SGetCenterMailMgr()->ProcessDbRet(result);
                result->Release();
                if (!Deliver(completed)) return false;
            }
            --completed;
        }
        // The rounds still in flight end after the timed loop, so that the next run starts clean.
        for (int busy = pairs; busy > 0;) {
            busy = 0;
            for (int pair = 0; pair < pairs; ++pair) busy += m_Rounds[size_t(pair)].step != kDone ? 1 : 0;
            if (busy == 0) break;
            IProcResult* result = m_Proc->GetResult();
            if (result == nullptr) continue;
            SGetCenterMailMgr()->ProcessDbRet(result);
            result->Release();
            m_Draining = true;
            if (!Deliver(completed)) return false;
        }
        m_Draining = false;
        return true;
    }

    // The same round by the plain client for pair 0.
    bool PlainRound() {
        const std::string from = SBenchQuote(plain, Sender(0)), to = SBenchQuote(plain, Receiver(0));
        const std::string content = SBenchQuote(plain, std::string(kContent) + '\0');
        std::string id;
        if (!SBenchExec(plain, "CALL SendMail (" + from + "," + to + "," + SBenchQuote(plain, kTitle) +
                                   ",0,0,0," + content + "," + SBenchQuote(plain, m_Attach) +
                                   ",0,0,30,500,100);SELECT @result") ||
            !SBenchExec(
                plain,
                "CALL GetMailList (" + to + ",'','',-1,6," + std::to_string(m_Level) + ",0);SELECT @result",
                &id) ||
            id.empty())
            return false;
        return SBenchExec(plain, "CALL GetMail (" + id + ");SELECT @result") &&
               SBenchExec(plain, "CALL FetchMailPlus (" + id + ",'');SELECT @result") &&
               SBenchExec(plain, "CALL DeleteMail (" + id + ");SELECT @result");
    }

    MYSQL* plain = nullptr;

private:
    struct SRound {
        SStep step = kDone;
        uint32_t mailId = 0;
    };

    // A world request of the mail channel: [7][sub][u32 player], then what fill writes.
    template <class Fill>
    void Request(uint8_t sub, uint32_t player, Fill fill) {
        uint8_t msg[kWSendHead + kContentMax + kRecordLen];
        SByteWriter out(msg, sizeof msg);
        out.U8(kWorldModule).U8(sub).U32(player);
        fill(out);
        SGetCenterMailMgr()->ProcessWorldMsg(1, msg, int32_t(out.Pos()));
    }
    // The request of the pair's next step.
    void Next(int pair) {
        SRound& r = m_Rounds[size_t(pair)];
        const uint32_t receiver = kFirstReceiver + uint32_t(pair);
        switch (r.step) {
            case kSend:
                return Request(kWSend, kFirstSender + uint32_t(pair), [&](SByteWriter& out) {
                    out.Text(Receiver(pair), kNameField).Text(kTitle, kTitleField).U32(0).U32(0);
                    out.U16(uint16_t(std::strlen(kContent) + 1)).U16(uint16_t(m_Attach.size())).U8(0);
                    out.CText(kContent).Bytes(m_Attach.data(), m_Attach.size());
                });
            case kList:
                return Request(kWList, receiver, [](SByteWriter& out) { out.U8(0).U8(0).Zero(kTitleField); });
            case kOpen:
                return Request(kWOpen, receiver, [&](SByteWriter& out) { out.U32(r.mailId); });
            case kTake:
                return Request(kWPlus, receiver, [&](SByteWriter& out) { out.U32(r.mailId).I16(0); });
            case kDelete:
                return Request(kWDelete, receiver, [&](SByteWriter& out) { out.U32(r.mailId); });
            case kDone:
                return;
        }
    }
    void Start(int pair) {
        m_Rounds[size_t(pair)] = SRound{kSend, 0};
        Next(pair);
    }
    // The mail module's messages to the world move the pairs on; a finished round counts and, unless
    // the run is ending, starts the pair's next one. False when a list did not hold the letter.
    bool Deliver(int64_t& completed) {
        m_Center.Core().GetCommunication().GetMessager(1)->FlushMsgToWorld();
        bool ok = true;
        for (const auto& [to, batch] : m_Center.Runners().sent)
            SUnpackBatch<kWorldUnpackRoom>(
                m_Center.Core().GetCompressor(), reinterpret_cast<const uint8_t*>(batch.data()),
                uint32_t(batch.size()), [&](const uint8_t* m, uint32_t n) {
                    if (n < 6 || m[0] != kCenterModule || m[1] == kCNewMail) return;
                    const uint32_t player = SByteReader(m, n).At<uint32_t>(2);
                    const int pair = int(player - (player >= kFirstReceiver ? kFirstReceiver : kFirstSender));
                    if (pair < 0 || pair >= kPairs) return;
                    SRound& r = m_Rounds[size_t(pair)];
                    if (r.step == kList) {
                        r.mailId = n >= kCListHead + 4 ? SByteReader(m, n).At<uint32_t>(kCListHead) : 0;
                        ok = ok && r.mailId != 0;
                    }
                    r.step = SStep(r.step + 1);
                    if (r.step != kDone) return Next(pair);
                    ++completed;
                    if (!m_Draining) Start(pair);
                });
        m_Center.Runners().sent.clear();
        return ok;
    }

    SBenchCenterCore m_Center;
    IProcedure* m_Proc = nullptr;
    std::string m_Attach;
    int32_t m_Level = 0;
    std::vector<SRound> m_Rounds;
    bool m_Draining = false;
};

SMailCenter* g_Center = nullptr;

void BM_MailRoundsByModule(benchmark::State& state) {
    if (!g_Center->Run(state, int(state.range(0)))) return state.SkipWithError("a letter was not listed");
    state.SetItemsProcessed(state.iterations());
}

void BM_MailRoundsPlainClient(benchmark::State& state) {
    for (auto _ : state)
        if (!g_Center->PlainRound()) return state.SkipWithError("a plain call failed");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MailRoundsByModule)
    ->ArgName("in_flight")
    ->Arg(1)
    ->Arg(kPairs)
    ->Iterations(kRounds)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_MailRoundsPlainClient)->Iterations(kRounds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("mail_bench")) return 1;
    SMailCenter center;
    if (!center.Init()) {
        std::fprintf(stderr, "mail_bench: the center or the database did not start\n");
        return 1;
    }
    g_Center = &center;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* figure : {"BM_MailRoundsByModule/in_flight:1", "BM_MailRoundsByModule/in_flight:16"})
        reporter.PrintRatio(figure, "BM_MailRoundsPlainClient");
    return reporter.Failed() ? 1 : 0;
}
