// The center's global tasks as the center runs them: the values and the opening moment loaded
// from their procedures (a short record fills the first values, a duplicate changes nothing, a
// refused load is asked again a second later), values saved once a second after a change and
// once at shut-down, never before they were loaded; the scripts' values, temporary values and
// switches with their hooks and world notices; scheduled activities opened by their window or
// by the force-open slot, with their banners.
#include "center/zor_centerglobaltaskmgr.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "center/tests/zor_centerrig.h"
#include "center/zor_centersignupmgr.h"
#include "center/zor_remotecentersignupmgr.h"

namespace {

using centertest::SCall;

constexpr uint32_t kDayStart = 950400;  // Monday 1970-01-12 00:00 UTC
// The sample's scheduled activities: every day all day, every day 01:00..01:30, Saturdays.
constexpr uint32_t kMarketDay = 19, kDawnFishing = 20, kRegatta = 21;

class GlobalTaskTest : public centertest::CenterRig {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        zortest::WriteFile(
            "./scripts/task/preload_center.lua",
            zortest::ReadFile(std::string(ZOR_SOURCE_DIR) + "/sample/scripts/task/preload_center.lua"));
        CenterRig::SetUp();
        if (HasFatalFailure()) return;
        for (uint32_t slot = 11; slot <= 767; ++slot) SChgCenterComShrData(int32_t(slot), 0);
        SChgCenterComShrData(int32_t(SCenterGlobalTaskMgr::kForceOpenSlot), 0);
        g_SysTime = kDayStart + 13 * 3600;
        // The signup modules start before this one, as in the center: the task script makes queues.
        ASSERT_TRUE(SGetCenterSignupMgr()->Init() && SRemoteGetCenterSignupMgr()->Init());
        ASSERT_TRUE(Mgr().Init());
        m_Queued = Db();
    }
    void TearDown() override {
        Mgr().Unit();
        SGetCenterSignupMgr()->Unit();
        SRemoteGetCenterSignupMgr()->Unit();
        for (uint32_t n = 1; n <= SCenterGlobalTaskMgr::kSwitchCount; ++n)
            SChgCenterComShrData(int32_t(SCenterGlobalTaskMgr::kSwitchFirst + n - 1), 0);
        CenterRig::TearDown();
    }
    static SCenterGlobalTaskMgr& Mgr() { return *SGetCenterGlobalTaskMgr(); }
    void Values(const std::string& blob, int32_t ret = 1, int32_t exe = 0) {
        auto r = Answer({8, 1},
                        blob.empty() ? std::vector<std::vector<std::string>>{}
                                     : std::vector<std::vector<std::string>>{{blob}},
                        ret, exe);
        Mgr().ProcessDbRet(&r);
    }
    void OpenTime(const std::string& value, int32_t ret = 1) {
        auto r = Answer({8, 2}, {{value}}, ret);
        Mgr().ProcessDbRet(&r);
    }
    void Loaded() {
        Values("");
        OpenTime("1234");
        ASSERT_TRUE(Mgr().StartupLoop());
        NewLog();
        Db();
    }
    std::vector<std::string> m_Queued;
};

TEST_F(GlobalTaskTest, InitAsksForTheValuesAndTheOpeningMoment) {
    EXPECT_EQ(m_Queued, (std::vector<std::string>{"GetGlobal(0)", "GetSvrOpenDate()"}));
    EXPECT_FALSE(Mgr().StartupLoop());
    OpenTime("1234");
    EXPECT_FALSE(Mgr().StartupLoop()) << "the values are still missing";
    EXPECT_EQ(SGetCenterComShrData(6663), 1234);
    Values("");
    EXPECT_TRUE(Mgr().StartupLoop());
    EXPECT_TRUE(Logged("Svr opentime variable ready"));
}

TEST_F(GlobalTaskTest, AStoredRecordFillsTheValuesAndADuplicateChangesNothing) {
    // Eight bytes: values 1 and 2; the others stay 0.
    Values(std::string("\x07\x00\x00\x00\x09\x00\x00\x00", 8));
    EXPECT_EQ(Script("CGTask:GetTaskVal(1)"), 7);
    EXPECT_EQ(Script("CGTask:GetTaskVal(2)"), 9);
    EXPECT_EQ(Script("CGTask:GetTaskVal(3)"), 0);
    EXPECT_EQ(SGetCenterComShrData(511), 0) << "a load is no change";
    EXPECT_TRUE(Logged("Globaltask load ready"));
    Values(std::string("\x05\x00\x00\x00", 4));
    EXPECT_EQ(Script("CGTask:GetTaskVal(1)"), 7);
    EXPECT_TRUE(Logged("Globaltask loaddumplicate"));
}

TEST_F(GlobalTaskTest, RefusedLoadsAreAskedAgainASecondLater) {
    Values("", 0, 1);
    OpenTime("0");
    EXPECT_TRUE(Logged("RetCode:0, ExcCode:1"));
    EXPECT_FALSE(Mgr().StartupLoop());
    EXPECT_TRUE(Db().empty()) << "not within the same second";
    ++g_SysTime;
    EXPECT_FALSE(Mgr().StartupLoop());
    EXPECT_EQ(Db(), (std::vector<std::string>{"GetGlobal(0)", "GetSvrOpenDate()"}));
    Values("");
    OpenTime("99");
    EXPECT_TRUE(Mgr().StartupLoop());
}

TEST_F(GlobalTaskTest, ScriptValuesAreTheLow32BitsAndOutOfRangeIsIgnored) {
    Loaded();
    Run("CGTask:ChgTaskVal(3, -1) CGTask:ChgTaskVal(501, 7) CGTask:ChgTaskUVal(4, 4294967297)");
    EXPECT_EQ(Script("CGTask:GetTaskVal(3)"), -1);
    EXPECT_EQ(Script("CGTask:GetTaskUVal(3)"), 4294967295.0);
    EXPECT_EQ(Script("CGTask:GetTaskVal(4)"), 1);
    EXPECT_EQ(Script("CGTask:GetTaskVal(0) + CGTask:GetTaskVal(501)"), 0);
    Run("CGTask:ChgTmpTaskVal(256, -2) CGTask:ChgTmpTaskVal(257, 5)");
    EXPECT_EQ(Script("CGTask:GetTmpTaskVal(256)"), -2);
    EXPECT_EQ(Script("CGTask:GetTmpTaskUVal(256)"), 4294967294.0);
    EXPECT_EQ(Script("CGTask:GetTmpTaskVal(257)"), 0);
}

TEST_F(GlobalTaskTest, AChangeIsSavedOnceTheNextSecondAndTemporaryValuesNever) {
    Mgr().TimeTrigger1FPS();
    Run("CGTask:ChgTaskVal(1, 5)");
    Mgr().TimeTrigger1FPS();
    EXPECT_TRUE(Db().empty()) << "values never loaded are never written";
    Loaded();
    Run("CGTask:ChgTmpTaskVal(1, 5)");
    Mgr().TimeTrigger1FPS();
    EXPECT_TRUE(Db().empty());
    Run("CGTask:ChgTaskVal(2, 258)");
    Mgr().TimeTrigger1FPS();
    const auto calls = Db();
    ASSERT_EQ(calls.size(), 1u);
    std::string blob(2000, '\0');
    blob[0] = 5;
    blob[4] = 2;
    blob[5] = 1;
    EXPECT_EQ(calls[0], "SetGlobal(0,'" + blob + "')");
    EXPECT_EQ(SGetCenterComShrData(511), 0);
    Mgr().TimeTrigger1FPS();
    EXPECT_TRUE(Db().empty()) << "one save a change";
    // A save the database refused is made again.
    auto refused = Answer({8, 0, 0}, {}, 0, 1);
    Mgr().ProcessDbRet(&refused);
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(Db().size(), 1u);
}

TEST_F(GlobalTaskTest, ShutDownSavesOnceAndWaitsForTheAnswerAtMostThirtySeconds) {
    EXPECT_TRUE(Mgr().ShutdownLoop()) << "nothing to wait for";
    Loaded();
    Mgr().NotifyShutdown();
    EXPECT_TRUE(Db().empty()) << "the values are what was loaded";
    EXPECT_TRUE(Mgr().ShutdownLoop());
    Run("CGTask:ChgTaskVal(7, 1)");
    Mgr().NotifyShutdown();
    EXPECT_EQ(Db().size(), 1u);
    EXPECT_FALSE(Mgr().ShutdownLoop());
    g_SysTime += 31;
    EXPECT_TRUE(Mgr().ShutdownLoop());
    auto saved = Answer({8, 0, 1}, {});
    Mgr().ProcessDbRet(&saved);
    g_SysTime -= 31;
    EXPECT_TRUE(Mgr().ShutdownLoop());
}

TEST_F(GlobalTaskTest, ASwitchChangeCallsItsHookAndTellsTheWorldsOnce) {
    Calls();
    Run("CGTask:ChgTaskEnbaled(9, 1) CGTask:ChgTaskEnbaled(9, 1)");
    auto sent = Named(Calls(), "GTask:ChgTaskEnbaled");
    ASSERT_EQ(sent.size(), 3u) << "one notice to each of three worlds";
    EXPECT_EQ(sent[0].values, (std::vector<std::string>{"9", "1"}));
    EXPECT_EQ(Script("TaskEnv.EnabledTasks[9] and 1 or 0"), 1);
    EXPECT_EQ(Script("CGTask:GetTaskEnbaled(9)"), 1);
    Run("CGTask:ChgTaskEnbaled(9, 5)");
    EXPECT_EQ(Named(Calls(), "GTask:ChgTaskEnbaled").size(), 3u) << "5 is another value";
    Run("CGTask:ChgTaskEnbaled(9, 0) CGTask:ChgTaskEnbaled(0, 1) CGTask:ChgTaskEnbaled(4097, 1)");
    EXPECT_EQ(Named(Calls(), "GTask:ChgTaskEnbaled").size(), 3u);
    EXPECT_EQ(Script("TaskEnv.EnabledTasks[9] and 1 or 0"), 0);
    EXPECT_EQ(Script("CGTask:GetTaskEnbaled(0) + CGTask:GetTaskEnbaled(4097)"), 0);
}

TEST_F(GlobalTaskTest, ScheduledActivitiesOpenInTheirWindowsOrWhileForcedWithTheirBanners) {
    const auto open = [] {
        return std::vector<uint32_t>{Mgr().GetTaskEnbaled(kMarketDay), Mgr().GetTaskEnbaled(kDawnFishing),
                                     Mgr().GetTaskEnbaled(kRegatta)};
    };
    // Three worlds: each banner goes to each of them (the names sorted).
    const auto banners = [this](const char* id) {
        std::vector<std::string> texts;
        for (const SCall& c : Named(Calls(), "ChatMgr:ShowBannerToAll")) {
            EXPECT_EQ(c.values[0], id);
            texts.push_back(c.values[3]);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    using SNames = std::vector<std::string>;
    EXPECT_EQ(open(), (std::vector<uint32_t>{0, 0, 0})) << "scheduled activities start off";
    Loaded();
    Calls();
    // Monday 13:00: the market is in its window and opens with its banner; the others stay off.
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 0, 0}));
    EXPECT_EQ(banners("2126"), (SNames{"Market day", "Market day", "Market day"}));
    // Forced open within the second, announced; never closed while forced.
    SChgCenterComShrData(int32_t(SCenterGlobalTaskMgr::kForceOpenSlot), 1);
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 1, 1}));
    EXPECT_EQ(banners("2126"), (SNames{"Battle race season", "Battle race season", "Battle race season",
                                       "Dawn fishing", "Dawn fishing", "Dawn fishing", "Harbour regatta",
                                       "Harbour regatta", "Harbour regatta"}));
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 1, 1}));
    SChgCenterComShrData(int32_t(SCenterGlobalTaskMgr::kForceOpenSlot), 0);
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 0, 1}))
        << "the fishing closed by its window, without a banner; a weekly window closes at its own end";
    EXPECT_TRUE(banners("").empty());
    // 00:55: "soon" once within the last 360 s, not again within 720 s; 01:00 opens it.
    g_SysTime = kDayStart + 3300;
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(banners("2125"), (SNames{"Dawn fishing", "Dawn fishing", "Dawn fishing"}));
    g_SysTime += 60;
    Mgr().TimeTrigger1FPS();
    EXPECT_TRUE(banners("").empty());
    g_SysTime = kDayStart + 3600;
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 1, 1}));
    // Saturday 16:00 the regatta ends; the next Saturday at 14:00 it opens again.
    g_SysTime = kDayStart + 5 * 86400 + 16 * 3600;
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 0, 0}));
    g_SysTime = kDayStart + 12 * 86400 + 14 * 3600;
    Mgr().TimeTrigger1FPS();
    EXPECT_EQ(open(), (std::vector<uint32_t>{1, 0, 1}));
}

}  // namespace
