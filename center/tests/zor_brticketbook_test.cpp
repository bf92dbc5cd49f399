// The war server's record of its children's tickets: each sequence of bookings, their ends and
// the children's cancels leaves a ticket booked or given back, never both; records are the
// child's own and are forgotten a day after they were last touched.
#include "center/zor_brticketbook.h"

#include <gtest/gtest.h>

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

}  // namespace
