// The play-time limiter: its states and reminders in the normal variant, the countdown's banners
// and its kick, the gains it filters, and the players and settings it leaves alone.
#include <gtest/gtest.h>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"

namespace {

using A = SWPlayerAntienthral;

class AntienthralTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime.load();
        // The player entered at its Init, at this time.
        m_Entered = g_SysTime.load() - Player().GetOnlineTime();
        // Reminder intervals of the three states, banner string ids 100 + key.
        for (int s = 0; s < 3; ++s) {
            Key(1 + 3 * s, 600);
            Key(2 + 3 * s, 102 + 3 * s);
            Key(3 + 3 * s, 103 + 3 * s);
        }
        Key(0, 0);
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        OnePlayer::TearDown();
    }
    static void Key(int key, int value) { SGetPlayerCfg()->SetInt(kPlayerAntienthral, key, value); }
    // The session has lasted this long.
    void Session(uint32_t seconds) const { g_SysTime.store(m_Entered + seconds); }
    SWPlayerAntienthral& Limiter() { return Player().GetAntienthral(); }

    uint32_t m_SavedTime = 0;
    uint32_t m_Entered = 0;
};

TEST(AntienthralRules, StatesRemindersAndCountdownBanners) {
    struct State {
        int32_t total, state;
    } states[] = {{0, 0}, {10799, 0}, {10800, 1}, {17999, 1}, {18000, 2}, {-5, 0}};
    for (const State& c : states) EXPECT_EQ(A::NormalState(c.total), c.state) << c.total;

    struct Report {
        int32_t state, total, key, reportAt;
    } reports[] = {
        {0, 3599, -1, 0},     {0, 3600, 2, 3600},   {0, 7300, 3, 7200},
        {0, 10799, 3, 7200},  {1, 10800, 5, 10800}, {1, 12700, 6, 12600},
        {2, 18000, 8, 18000}, {2, 19000, 8, 18900}, {-1, 5000, -1, 0},
    };
    for (const Report& c : reports) {
        const SAntienthralReport r = A::NormalReport(c.state, c.total);
        EXPECT_EQ(r.key, c.key) << c.state << " " << c.total;
        if (c.key >= 0) {
            EXPECT_EQ(r.reportAt, c.reportAt) << c.state << " " << c.total;
        }
    }

    struct Banner {
        int32_t left;
        uint32_t interval;
        bool shown;
    } banners[] = {
        {1800, 600, true}, {1500, 600, false}, {1200, 600, true}, {600, 600, true},
        {300, 600, true},  {150, 600, false},  {100, 600, false}, {1801, 1, false},
        {0, 600, false},   {300, 0, false},    {100, 200, true},  {60, 0xFFFFFFFF, false},
    };
    for (const Banner& c : banners)
        EXPECT_EQ(A::CountdownBanner(c.left, c.interval), c.shown) << c.left << " / " << c.interval;
}

TEST_F(AntienthralTest, NormalVariantTiresAndStopsGains) {
    m_Shr.ChgCenterShrIData(player_shrc_enthral_left, 18000);  // nothing played before
    struct Case {
        uint32_t session;
        int32_t state;
        uint32_t lastReport;
        int64_t exp;
        int32_t money;
    } cases[] = {
        {10, 0, 10, -7, 101},       // healthy: the clock starts, nothing to report before an hour
        {3600, 0, 3600, -7, 101},   // the one-hour reminder, measured from the hour itself
        {3700, 0, 3600, -7, 101},   // within the interval: nothing more
        {10800, 1, 10800, -3, 50},  // tired: the change reports at once
        {18000, 2, 18000, 0, 0},    // exhausted
    };
    for (const Case& c : cases) {
        Session(c.session);
        Limiter().Active();
        EXPECT_EQ(Limiter().GetState(), c.state) << c.session;
        EXPECT_EQ(Limiter().GetLastReportTime(), m_Entered + c.lastReport) << c.session;
        EXPECT_EQ(Limiter().FilterExpGain(-7), c.exp) << c.session;
        EXPECT_EQ(Limiter().FilterMoneyGain(101), c.money) << c.session;
    }
}

TEST_F(AntienthralTest, CountdownKicksAtZeroAndOthersAreLeftAlone) {
    Key(0, 1);
    m_Shr.ChgCenterShrIData(player_shrc_enthral_left, 1800);
    Session(1200);
    Limiter().Active();
    EXPECT_EQ(Limiter().GetState(), 0);
    EXPECT_NE(Player().GetState(), kPlayerStateLogout);
    Session(1800);
    Limiter().Active();
    EXPECT_EQ(Limiter().GetState(), kAntienthralRefuse);
    EXPECT_EQ(Player().GetState(), kPlayerStateLogout);

    // An exempt player, and a variant that is neither: the state stays -1, gains stay whole.
    struct Case {
        int32_t exempt, type;
    } cases[] = {{1, 0}, {1, 1}, {0, 7}};
    for (const Case& c : cases) {
        Limiter().Init(Player().GetIndex());
        m_Shr.ChgCenterShrIData(player_shrc_enthral_exempt, c.exempt);
        Key(0, c.type);
        Session(20000);
        Limiter().Active();
        EXPECT_EQ(Limiter().GetState(), kAntienthralNone) << c.exempt << " " << c.type;
        EXPECT_EQ(Limiter().FilterMoneyGain(101), 101);
    }
}

}  // namespace
