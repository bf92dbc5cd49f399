/*
 * Checks how SScriptCallHelper finds a script function, calls it and tidies the stack. Each test
 * builds a helper from a path, a dotted name or a stack index, pushes the arguments, runs DoCall
 * and reads results through ResultIdx2StackIdx. Results are read while the helper lives, because
 * its end puts the stack back. The fixture records the stack top beforehand, and most tests
 * compare against it after the helper's scope.
 */
#include "script/zor_scriptcallhelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "zor_capture_printer.h"

namespace {

// Gives every test the same script functions and a known stack height in top.
class CallHelperTest : public ScriptEnvTest {
protected:
    void SetUp() override {
        // Must come first: it creates env, which Run and PushVal use.
        ScriptEnvTest::SetUp();
        Run(R"(
            TaskEnv = { Name = "tasks" }
            function TaskEnv:Refresh(a, b) return self.Name, a + b end
            function Three() return 1, "two", 3 end
            function Fail() error("failed here") end
            Obj = { Inner = { Name = "inner" } }
            function Obj.Inner:Who(x) return self.Name .. x end
            function Obj.Plain(x) return x end
            NotFunction = 5
        )");
        // A value below every call, so a helper that removes too much would leave the stack lower
        // than top.
        env->PushVal("keep");
        top = env->GetTopIdx();
    }
    int top = 0;
};

}  // namespace

TEST_F(CallHelperTest, PathWithSelfPassesTheContainerFirst) {
    {
        // The 1 asks for the container as first argument. Refresh then gets self = TaskEnv, a = 2
        // and b = 3, and returns "tasks" and 5. Without it, 2 would land in self.
        SScriptCallHelper call(env, SSDataPath("TaskEnv", "Refresh"), 1);
        ASSERT_TRUE(call.IsValid());
        env->PushVal(2);
        env->PushVal(3);
        ASSERT_TRUE(call.DoCall()) << printer.All();
        ASSERT_EQ(call.GetResultNum(), 2);
        const char* name = nullptr;
        int sum = 0;
        EXPECT_TRUE(env->ToVal(call.ResultIdx2StackIdx(0), name));
        EXPECT_STREQ(name, "tasks");
        EXPECT_TRUE(env->ToVal(call.ResultIdx2StackIdx(1), sum));
        EXPECT_EQ(sum, 5);
    }
    // Checked outside the braces, once the helper's destructor has run.
    EXPECT_EQ(env->GetTopIdx(), top);
}

TEST_F(CallHelperTest, DottedNamesPassSelfOnlyAfterAColon) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"Obj.Inner:Who", "inner!"},
        {"Obj.Plain", "!"},
    };
    // Who joins self.Name and its argument, so "inner!" proves that self was Obj.Inner. Plain
    // returns its first argument, so "!" proves that no table was slipped in ahead of it.
    for (const Case& c : cases) {
        {
            SScriptCallHelper call(env, c.name, 0);
            env->PushVal("!");
            ASSERT_TRUE(call.DoCall()) << c.name << printer.All();
            std::string got;
            EXPECT_TRUE(env->ToVal(call.ResultIdx2StackIdx(0), got));
            EXPECT_EQ(got, c.want) << c.name;
        }
        EXPECT_EQ(env->GetTopIdx(), top) << c.name;
    }
}

TEST_F(CallHelperTest, ResultsAreAddressedByIndex) {
    SScriptCallHelper call(env, "Three", 0);
    ASSERT_TRUE(call.DoCall());
    ASSERT_EQ(call.GetResultNum(), 3);
    int first = call.ResultIdx2StackIdx(0);
    EXPECT_EQ(first, top + 2);  // above the saved top and the error function
    EXPECT_EQ(call.ResultIdx2StackIdx(2), first + 2);
    // Three results have the indices 0 to 2; an index on either side of that range maps to 0.
    EXPECT_EQ(call.ResultIdx2StackIdx(3), 0);
    EXPECT_EQ(call.ResultIdx2StackIdx(-1), 0);
}

TEST_F(CallHelperTest, MissingFunctionsAndFailuresLeaveTheStackAsItWas) {
    struct Case {
        const char* name;
        bool found;
        const char* printed;  // start of what reaches the printer
    } cases[] = {
        {"Nowhere", false, ""},
        {"TaskEnv.Nothing", false, ""},
        {"Fail", true, "[World1] Error:\n[string \""},
        {"NotFunction", true, "[World1] Error:\nattempt to call a number value"},
    };
    // IsValid reports that a value was found, not that it can be called: NotFunction holds 5,
    // passes, and fails in DoCall with a printed error. Names that lead nowhere fail silently.
    for (const Case& c : cases) {
        printer.pieces.clear();
        {
            SScriptCallHelper call(env, c.name, 0);
            EXPECT_EQ(call.IsValid(), c.found) << c.name;
            // Pushed even when nothing was found, to show that the helper's end removes unused
            // arguments too.
            env->PushVal(1);
            EXPECT_FALSE(call.DoCall()) << c.name;
            EXPECT_EQ(call.GetResultNum(), 0) << c.name;
        }
        EXPECT_EQ(env->GetTopIdx(), top) << c.name;
        EXPECT_EQ(printer.All().compare(0, strlen(c.printed), c.printed), 0)
            << c.name << ": " << printer.All();
        // An empty prefix matches any output, so silence needs its own check.
        if (c.printed[0] == 0) {
            EXPECT_TRUE(printer.pieces.empty()) << c.name;
        }
    }
}

// Repeated calls by one name see what the scripts store there now, and a name buffer reused
// for other text finds the other value.
TEST_F(CallHelperTest, RepeatedLookupsSeeRedefinitionsAndReusedNames) {
    // Builds a new helper, and so a new lookup, for each call. -1 stands for a failed call or a
    // result that is no number.
    auto callInt = [&](const SSDataPath& path) {
        SScriptCallHelper call(env, path, 0);
        int v = 0;
        if (!call.DoCall() || !env->ToVal(call.ResultIdx2StackIdx(0), v)) return -1;
        return v;
    };
    // Three ways for the value to change: first definition, a new function in the same table, then
    // a new table under the same name.
    Run("Rules = { Get = function() return 1 end }");
    EXPECT_EQ(callInt(SSDataPath("Rules", "Get")), 1);
    Run("function Rules.Get() return 2 end");
    EXPECT_EQ(callInt(SSDataPath("Rules", "Get")), 2);
    Run("Rules = { Get = function() return 3 end }");
    EXPECT_EQ(callInt(SSDataPath("Rules", "Get")), 3);

    Run("Rules.Got = function() return 4 end Rules.Ge = function() return 5 end");
    // The same buffer address now carries names of equal, shorter and greater length. A lookup
    // remembered by pointer, or by pointer and length, would return 3 for "Got", and one comparing
    // just a prefix could confuse "Ge" or "Gets" with "Get".
    char name[8] = "Get";
    EXPECT_EQ(callInt(SSDataPath("Rules", name)), 3);
    std::strcpy(name, "Got");
    EXPECT_EQ(callInt(SSDataPath("Rules", name)), 4);
    std::strcpy(name, "Ge");
    EXPECT_EQ(callInt(SSDataPath("Rules", name)), 5);
    std::strcpy(name, "Gets");
    EXPECT_EQ(callInt(SSDataPath("Rules", name)), -1);
    char dotted[16] = "Rules.Got";
    // Not enclosed in braces, so its stack slots are still in use at the final check. The
    // container takes one slot more than a plain global such as Three does.
    SScriptCallHelper byName(env, dotted, 0);
    ASSERT_TRUE(byName.DoCall());
    int v = 0;
    EXPECT_TRUE(env->ToVal(byName.ResultIdx2StackIdx(0), v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(env->GetTopIdx(), top + 3);  // the error function, Rules and the result
}

TEST_F(CallHelperTest, ByStackIndex) {
    env->GetGlobal("Obj.Plain", 0, nullptr);
    int withFunction = env->GetTopIdx();
    {
        // -1 means the function on top at construction; the argument pushed afterwards does not
        // change which value is called.
        SScriptCallHelper call(env, -1, 0);
        env->PushVal(4);
        ASSERT_TRUE(call.DoCall());
        int v = 0;
        EXPECT_TRUE(env->ToVal(call.ResultIdx2StackIdx(0), v));
        EXPECT_EQ(v, 4);
    }
    // The function was pushed by the test, so it stays when the helper goes.
    EXPECT_EQ(env->GetTopIdx(), withFunction);
    // Puts a value on top that cannot be called, so the same index now has to fail.
    env->PushVal();
    {
        SScriptCallHelper call(env, -1, 0);
        EXPECT_FALSE(call.DoCall());
    }
    // Without an environment, construction and DoCall must still work, and the call reports
    // failure.
    SScriptCallHelper none(nullptr, "Three", 0);
    EXPECT_FALSE(none.DoCall());
}
