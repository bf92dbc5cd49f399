// The war server's record of its children's tickets: each sequence of bookings, their ends and
// the children's cancels leaves a ticket booked or given back, never both; records are the
// child's own and are forgotten a day after they were last touched. Kept in the war server's
// table, the book answers the same after a crash of the war server at any point: the table is
// read before a cancel is answered, and no answer leaves before the write that backs it.
#include "center/zor_brticketbook.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using State = SBRTicketBook::SState;

struct SStep {
    char what;    // 'b' a booking arrives, 'k' it is booked, 'r' refused, 'c' a cancel
    bool begun;   // of 'b': whether the booking goes ahead
    State state;  // of 'c': the state it answers
};

struct SCase {
    const char* name;
    std::vector<SStep> steps;
};

TEST(BRTicketBookTest, ATicketIsBookedOrGivenBackNeverBoth) {
    const std::vector<SCase> cases = {
        {"booked, then the late cancel answers booked",
         {{'b', true, {}},
          {'k', {}, {}},
          {'c', {}, SBRTicketBook::kBooked},
          {'c', {}, SBRTicketBook::kBooked}}},
        {"refused, then the cancel answers not booked",
         {{'b', true, {}}, {'r', {}, {}}, {'c', {}, SBRTicketBook::kNotBooked}}},
        {"cancelled before it came: the late booking is dropped",
         {{'c', {}, SBRTicketBook::kUnknown}, {'b', false, {}}, {'c', {}, SBRTicketBook::kNotBooked}}},
        {"a cancel while the booking is in hand waits for its end",
         {{'b', true, {}},
          {'c', {}, SBRTicketBook::kPending},
          {'k', {}, {}},
          {'c', {}, SBRTicketBook::kBooked}}},
        {"the same booking twice goes ahead once", {{'b', true, {}}, {'k', {}, {}}, {'b', false, {}}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SBRTicketBook book;
        book.Load({}, 100);
        for (const SStep& s : c.steps) {
            if (s.what == 'b') {
                EXPECT_EQ(book.Begin(1, 7, 100), s.begun);
            } else if (s.what == 'c') {
                EXPECT_EQ(book.Cancel(1, 7, 100), s.state);
            } else {
                book.Settle(1, 7, s.what == 'k', 100);
            }
        }
        // Another child's ticket of the same number is its own.
        EXPECT_TRUE(book.Begin(2, 7, 100));
    }
}

TEST(BRTicketBookTest, TicketZeroIsNeverRecordedAndRecordsAreForgottenAfterADay) {
    SBRTicketBook book;
    book.Load({}, 100);
    EXPECT_TRUE(book.Begin(1, 0, 100));
    EXPECT_TRUE(book.Begin(1, 0, 100));
    EXPECT_EQ(book.Cancel(1, 0, 100), SBRTicketBook::kUnknown);
    ASSERT_TRUE(book.Begin(1, 5, 100));
    book.Settle(1, 5, true, 200);
    book.Forget(200 + SBRTicketBook::kKeepSeconds - 1);
    EXPECT_EQ(book.Cancel(1, 5, 300), SBRTicketBook::kBooked) << "kept a day from its last touch";
    book.Forget(300 + SBRTicketBook::kKeepSeconds);
    EXPECT_EQ(book.Cancel(1, 5, 400), SBRTicketBook::kUnknown);
}

using Row = SBRTicketBook::SRow;
constexpr uint32_t kNow = 1000;
constexpr uint32_t kTicket = 7;

// What outlives the war server: its table, and whether the booking's own row (the wager, the
// flower count) was written.
struct SDisk {
    std::map<std::pair<uint32_t, uint32_t>, Row> rows;
    bool stood = false;
};

// The child's view: the answers on its kept charge that reached it.
struct SChild {
    int booked = 0;
    int givenBack = 0;
    bool Settled() const { return booked + givenBack > 0; }
};

// A war server over the book as the battle race manager drives it: its database channel runs
// the queued calls in order, and a crash loses the calls not yet run.
class SWarSvr {
public:
    SWarSvr(SDisk& disk, SChild& child) : m_Disk(disk), m_Child(child) {}
    void Start() {
        Queue([this] {
            std::vector<Row> rows;
            for (const auto& [key, row] : m_Disk.rows) rows.push_back(row);
            m_Book.Load(rows, kNow);
        });
    }
    // A booking arrives: begun and written, then its own row, and its end once that ran.
    void Booking(bool ok) {
        if (!m_Book.Begin(1, kTicket, kNow)) return;
        Save({});
        Queue([this, ok] {
            m_Disk.stood = ok;
            m_Book.Settle(1, kTicket, ok, kNow);
            Save(ok ? Booked() : GiveBack());
        });
    }
    void Cancel() {
        m_Book.AfterLoad([this] {
            const SBRTicketBook::SState was = m_Book.Cancel(1, kTicket, kNow);
            Save(was == SBRTicketBook::kBooked    ? Booked()
                 : was == SBRTicketBook::kPending ? SBRTicketBook::SAnswer()
                                                  : GiveBack());
        });
    }
    // Runs at most most queued calls, with those they queue.
    void Run(size_t most) {
        for (size_t ran = 0; ran < most && !m_Channel.empty(); ++ran) {
            auto call = std::move(m_Channel.front());
            m_Channel.pop_front();
            call();
        }
    }
    bool Idle() const { return m_Channel.empty(); }

private:
    void Queue(std::function<void()> call) { m_Channel.push_back(std::move(call)); }
    void Save(SBRTicketBook::SAnswer answer) {
        const Row row = m_Book.Row(1, kTicket);
        const uint32_t write = m_Book.AwaitWrite(std::move(answer));
        Queue([this, row, write] {
            m_Disk.rows[{row.svrId, row.ticket}] = row;
            m_Book.Written(write, true);
        });
    }
    SBRTicketBook::SAnswer Booked() {
        return [this] { ++m_Child.booked; };
    }
    SBRTicketBook::SAnswer GiveBack() {
        return [this] { ++m_Child.givenBack; };
    }

    SDisk& m_Disk;
    SChild& m_Child;
    SBRTicketBook m_Book;
    std::deque<std::function<void()>> m_Channel;
};

TEST(BRTicketBookTest, ACrashOfTheWarServerAtAnyPointNeverLetsABookingStandBesideAGiveBack) {
    struct SRestartCase {
        const char* name;
        void (*steps)(SWarSvr&);
        bool stood;  // with no crash: whether the booking stands (else the charge comes back)
    };
    const std::vector<SRestartCase> cases = {
        {"booked", [](SWarSvr& w) { w.Booking(true); }, true},
        {"refused", [](SWarSvr& w) { w.Booking(false); }, false},
        {"the child cancels, then the booking arrives",
         [](SWarSvr& w) {
             w.Cancel();
             w.Booking(true);
         },
         false},
        {"the child cancels while the booking is in hand",
         [](SWarSvr& w) {
             w.Booking(true);
             w.Cancel();
         },
         true},
    };
    for (const SRestartCase& c : cases) {
        for (size_t crashAfter = 0;; ++crashAfter) {
            SCOPED_TRACE(std::string(c.name) + ", crash after " + std::to_string(crashAfter) + " calls");
            SDisk disk;
            SChild child;
            bool crashed = false;
            {
                SWarSvr war(disk, child);
                war.Start();
                war.Run(1);
                c.steps(war);
                war.Run(crashAfter);
                crashed = !war.Idle();  // the calls not run are lost with the process
            }
            if (crashed) {
                SWarSvr restarted(disk, child);
                restarted.Start();
                // The unanswered child asks before the table is read; its cancel waits for it.
                if (!child.Settled()) restarted.Cancel();
                restarted.Run(SIZE_MAX);
            }
            EXPECT_FALSE(disk.stood && child.givenBack > 0);
            EXPECT_EQ(child.booked + child.givenBack, 1);
            if (!crashed) {
                EXPECT_EQ(disk.stood, c.stood);
                EXPECT_EQ(child.booked, c.stood ? 1 : 0);
                break;
            }
        }
    }
}

TEST(BRTicketBookTest, TheTableIsReadBeforeAnyBookingOrCancelAndAnswersWaitForTheirWrite) {
    SBRTicketBook book;
    std::vector<int> ran;
    EXPECT_FALSE(book.Begin(1, 8, kNow))
        << "a booking before the table is read could stand beside a give-back";
    book.AfterLoad([&] { ran.push_back(int(book.Cancel(1, 1, kNow))); });
    book.AfterLoad([&] { ran.push_back(int(book.Cancel(1, 2, kNow))); });
    EXPECT_TRUE(ran.empty());
    const std::vector<Row> rows = {
        {1, 1, SBRTicketBook::kNotBooked, kNow - 10},
        {1, 2, SBRTicketBook::kPending, kNow - 10},  // in hand when the war server stopped
        {1, 3, SBRTicketBook::kBooked, kNow - SBRTicketBook::kKeepSeconds + 1},
        {1, 4, SBRTicketBook::kBooked, kNow - SBRTicketBook::kKeepSeconds},  // a day old
        {1, 5, SBRTicketBook::SState(9), kNow},                              // no known state
        {2, 0, SBRTicketBook::kBooked, kNow},
    };
    book.Load(rows, kNow);
    EXPECT_EQ(ran, (std::vector<int>{SBRTicketBook::kNotBooked, SBRTicketBook::kBooked}));
    book.AfterLoad([&] { ran.push_back(0); });
    EXPECT_EQ(ran.size(), 3u) << "runs at once once read";
    EXPECT_EQ(book.Row(1, 3).state, SBRTicketBook::kBooked);
    EXPECT_EQ(book.Row(1, 3).at, kNow - SBRTicketBook::kKeepSeconds + 1);
    EXPECT_EQ(book.Row(1, 4).state, SBRTicketBook::kUnknown);
    EXPECT_EQ(book.Row(1, 5).state, SBRTicketBook::kUnknown);
    EXPECT_FALSE(book.Begin(1, 1, kNow));
    EXPECT_FALSE(book.Begin(1, 2, kNow));
    EXPECT_TRUE(book.Begin(1, 4, kNow));

    // Answers leave when their write is done, in any order; a failed write drops its answer.
    std::vector<char> sent;
    const uint32_t a = book.AwaitWrite([&] { sent.push_back('a'); });
    const uint32_t b = book.AwaitWrite([&] { sent.push_back('b'); });
    const uint32_t none = book.AwaitWrite({});
    const uint32_t c = book.AwaitWrite([&] { sent.push_back('c'); });
    EXPECT_TRUE(sent.empty());
    book.Written(b, true);
    book.Written(none, true);
    book.Written(a, false);
    book.Written(c, true);
    book.Written(b, true);
    EXPECT_EQ(sent, (std::vector<char>{'b', 'c'}));
}

}  // namespace
