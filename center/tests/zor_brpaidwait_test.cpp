// A child's kept battle race charges: a charge is due once its wait ends and stays kept until
// taken, due again a wait after each asking; charges read back at start-up are due at once and
// the tickets handed out after them are new.
#include "center/zor_brpaidwait.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Due = std::vector<std::pair<uint32_t, std::string>>;

SBRPaidWait::SCharge Charge(const char* role, int32_t amount) {
    SBRPaidWait::SCharge c;
    c.roleId = role;
    c.name = "Name";
    c.kind = 2;
    c.amount = amount;
    return c;
}

TEST(BRPaidWaitTest, AChargeStaysKeptAndDueUntilTakenOnce) {
    SBRPaidWait wait;
    wait.SetWait(10);
    wait.StartTickets(1000);
    const uint32_t ticket = wait.Keep(Charge("r1", 3), 50);
    EXPECT_EQ(ticket, 1001u);
    EXPECT_EQ(wait.Due(59), Due{});
    EXPECT_EQ(wait.Due(60), (Due{{ticket, "r1"}}));
    wait.Asked(ticket, 60);
    EXPECT_EQ(wait.Due(69), Due{}) << "asked again only once another wait ends";
    EXPECT_EQ(wait.Due(70), (Due{{ticket, "r1"}}));
    SBRPaidWait::SCharge out;
    EXPECT_FALSE(wait.Take(ticket, "r2", out)) << "another role's";
    ASSERT_TRUE(wait.Take(ticket, "r1", out));
    EXPECT_EQ(out.amount, 3);
    EXPECT_FALSE(wait.Take(ticket, "r1", out)) << "settled once";
    EXPECT_EQ(wait.Size(), 0u);
}

TEST(BRPaidWaitTest, ChargesReadBackAreDueAtOnceAndNewTicketsFollowThem) {
    SBRPaidWait wait;
    wait.StartTickets(1000);
    EXPECT_TRUE(wait.Restore(5000, Charge("r1", 4), 7));
    EXPECT_FALSE(wait.Restore(5000, Charge("r2", 1), 7)) << "a ticket kept already";
    EXPECT_FALSE(wait.Restore(0, Charge("r2", 1), 7));
    EXPECT_EQ(wait.Due(7), (Due{{5000, "r1"}}));
    EXPECT_EQ(wait.Keep(Charge("r2", 1), 7), 5001u);
}

}  // namespace
