#include "script/zor_scriptenv.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstring>
#include <string>

#include "config/zor_pakarchive.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_dir.h"
#include "script/zor_scriptalloc.h"
#include "script/zor_scriptdbghooker.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_capture_printer.h"

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool Contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

TEST_F(ScriptEnvTest, EachEnvironmentHasItsOwnStateOnThePooledAllocator) {
    IScriptEnv* other = SCreateScriptEnv("World2", 0);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->GetState(), env->GetState());
    EXPECT_GT(env->GetCurMemUsed(), 0u);  // flags 0 still use the script allocator
    Run("x = 1");
    EXPECT_EQ(Number("x"), 1);
    EXPECT_TRUE(other->DoString("assert(x == nil)"));
    EXPECT_STREQ(other->GetName(), "World2");
    other->Release();

    uint32_t before = env->GetCurMemUsed();
    Run("Keep = {} for i = 1, 2000 do Keep[i] = { i } end");
    uint32_t grown = env->GetCurMemUsed();
    EXPECT_GT(grown, before);
    Run("assert(Zorath.GetCurMemUsed() == " + std::to_string(grown) + ")");
    EXPECT_EQ(SCreateScriptEnv(nullptr, 1), nullptr);
}

TEST_F(ScriptEnvTest, ScriptsSeeOnlyTheReducedLibraries) {
    Run(R"(
        assert(io == nil and os == nil and debug == nil and package == nil and module == nil)
        assert(type(coroutine.create) == "function" and type(table.insert) == "function")
        assert(type(string.format) == "function" and type(math.floor) == "function")
        assert(print == Zorath.Print and dofile == Zorath.Dofile and loadfile == Zorath.Loadfile)
        assert(require == Zorath.Require)
        assert(Zorath.GetEnvName() == "World1")
        assert(type(Zorath.Debug) == "table" and Zorath.Debug.StackFrame == nil)
    )");
}

TEST_F(ScriptEnvTest, FilesLoadThroughThePakLayerAndRequireRunsThemOnce) {
    zortest::WriteFile(Path("count.lua"), "Runs = (Runs or 0) + 1\n");
    std::string path = Path("count.lua");
    std::string quoted = "'" + path + "'";
    EXPECT_FALSE(env->IsLoaded(path.c_str()));
    Run("require(" + quoted + ") require(" + quoted + ")");
    EXPECT_EQ(Number("Runs"), 1);
    EXPECT_TRUE(env->IsLoaded(path.c_str()));
    Run("assert(Zorath.IsLoaded(" + quoted + ") == 1)");
    env->ClearLoadedHistry();
    Run("require(" + quoted + ")");
    EXPECT_EQ(Number("Runs"), 2);

    Run("local f = loadfile(" + quoted + ") f() f()");
    EXPECT_EQ(Number("Runs"), 4);
    Run("assert(loadfile('" + Path("missing.lua") + "') == nil)");
    EXPECT_FALSE(env->DoFile(Path("missing.lua").c_str()));
    EXPECT_FALSE(env->DoFile(nullptr));
}

TEST_F(ScriptEnvTest, FailedFilesPrintTheirErrorAndAreNotRecorded) {
    zortest::WriteFile(Path("syntax.lua"), "x = = 1\n");
    zortest::WriteFile(Path("boom.lua"), "local function inner()\n  error('boom')\nend\ninner()\n");
    struct Case {
        const char* file;
        std::string wantStart;
    } cases[] = {
        {"syntax.lua", Path("syntax.lua") + ":1:"},  // the compiler's own message
        {"boom.lua", "[World1] Error:\n" + Path("boom.lua") + ":2: boom\nStackTrace:\n"},
    };
    for (const Case& c : cases) {
        printer.pieces.clear();
        std::string path = Path(c.file);
        EXPECT_FALSE(env->DoFile(path.c_str())) << c.file;
        EXPECT_TRUE(StartsWith(printer.All(), c.wantStart)) << printer.All();
        EXPECT_FALSE(env->IsLoaded(path.c_str())) << c.file;
    }
    // One line per level: the base library's error, inner, the main chunk.
    std::string trace = printer.All().substr(cases[1].wantStart.size());
    EXPECT_EQ(trace, "[C] In function error\n" + Path("boom.lua") + " Line:2 In function inner\n" +
                         Path("boom.lua") + " Line:4 in main chunk\n");
}

TEST_F(ScriptEnvTest, TheStackIsRestoredOnEveryPath) {
    zortest::WriteFile(Path("ok.lua"), "Ok = true\n");
    zortest::WriteFile(Path("bad.lua"), "error('bad')\n");
    zortest::WriteFile(Path("syntax.lua"), "(\n");
    using Step = bool (*)(IScriptEnv*, const std::string&);
    struct Case {
        const char* what;
        Step step;
        bool want;
    } cases[] = {
        {"file", [](IScriptEnv* e, const std::string& d) { return e->DoFile((d + "ok.lua").c_str()); }, true},
        {"error", [](IScriptEnv* e, const std::string& d) { return e->DoFile((d + "bad.lua").c_str()); },
         false},
        {"syntax", [](IScriptEnv* e, const std::string& d) { return e->DoFile((d + "syntax.lua").c_str()); },
         false},
        {"missing", [](IScriptEnv* e, const std::string& d) { return e->DoFile((d + "no.lua").c_str()); },
         false},
        {"text", [](IScriptEnv* e, const std::string&) { return e->DoString("local a = 1"); }, true},
        {"text error", [](IScriptEnv* e, const std::string&) { return e->DoString("error({})"); }, false},
        {"text syntax", [](IScriptEnv* e, const std::string&) { return e->DoString("if"); }, false},
        {"guard", [](IScriptEnv* e, const std::string&) { return e->EnableGlobalDataModify(0); }, true},
        {"unguard", [](IScriptEnv* e, const std::string&) { return e->EnableGlobalDataModify(1); }, true},
    };
    env->PushVal(7);
    env->PushVal("below");
    for (const Case& c : cases) {
        int top = env->GetTopIdx();
        EXPECT_EQ(c.step(env, Path("")), c.want) << c.what;
        EXPECT_EQ(env->GetTopIdx(), top) << c.what;
    }
    EXPECT_EQ(env->GetTopIdx(), 2);
    EXPECT_TRUE(Contains(printer.All(), "UnkownError"));  // error({}) carries no text
}

TEST_F(ScriptEnvTest, TheGuardForbidsNewGlobalsOnly) {
    Run("Existing = 1");
    ASSERT_TRUE(env->EnableGlobalDataModify(0));
    struct Case {
        const char* text;
        bool want;
    } guarded[] = {
        {"Existing = 2", true},         {"local y = Existing", true},
        {"Fresh = 1", false},           {"function NewFunction() end", false},
        {"rawset(_G, 'Raw', 1)", true},
    };
    for (const Case& c : guarded) {
        printer.pieces.clear();
        EXPECT_EQ(env->DoString(c.text), c.want) << c.text;
        if (!c.want) {
            EXPECT_TRUE(Contains(printer.All(), ":1: Can't create global var...\n")) << printer.All();
        }
    }
    EXPECT_EQ(Number("Existing"), 2);
    ASSERT_TRUE(env->EnableGlobalDataModify(1));
    Run("Fresh = 1");
    EXPECT_EQ(Number("Fresh"), 1);
}

TEST_F(ScriptEnvTest, PrintHandsEachPieceToThePrinter) {
    Run("print(1, nil, 'a')");
    EXPECT_EQ(printer.pieces, (std::vector<std::string>{"1", "\t", "nil", "\t", "a", "\n"}));
    printer.pieces.clear();
    EXPECT_FALSE(env->DoString("tostring = function() return {} end print(1)"));
    EXPECT_TRUE(Contains(printer.All(), "'tostring' must return a string to 'print'"));
    env->Print(nullptr);
    EXPECT_EQ(env->ResetCurPrinter(nullptr), &printer);
}

TEST_F(ScriptEnvTest, DottedLookupsAndStores) {
    Run("a = { b = { c = function() end } } t = {}");
    int top = env->GetTopIdx();
    uint32_t isMethod = 0;
    ASSERT_TRUE(env->GetGlobal("a.b:c", 0, &isMethod));
    EXPECT_EQ(isMethod, 1u);
    EXPECT_EQ(env->GetTopIdx(), top + 3);  // a, a.b and c
    EXPECT_EQ(lua_type(env->GetState(), -1), LUA_TFUNCTION);
    env->SetTopIdx(top);

    std::string longName = "a." + std::string(256, 'x') + ".c";
    struct Lookup {
        std::string name;
        uint32_t mayCut;
        bool want;
    } lookups[] = {
        {"a.b.c", 0, true},    {"a.x:c", 0, false}, {"a..c", 0, false},   {".a", 1, false},
        {"a.b.c.d", 0, false},  // a function cannot be indexed: failure, no error
        {"nothere", 0, false}, {"a.b", 1, true},    {longName, 0, false}, {"('x').len", 0, false},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(env->GetGlobal(l.name.c_str(), l.mayCut, nullptr), l.want) << l.name;
        env->SetTopIdx(top);
    }

    EXPECT_FALSE(env->SetGlobal("x"));  // nothing to store
    env->PushVal(5);
    EXPECT_FALSE(env->SetGlobal("missing.y"));
    EXPECT_EQ(env->GetTopIdx(), top);  // the value is popped anyway
    env->PushVal(6);
    EXPECT_TRUE(env->SetGlobal("t.y"));
    env->PushVal(7);
    EXPECT_TRUE(env->SetGlobal("g"));
    EXPECT_EQ(env->GetTopIdx(), top);
    EXPECT_EQ(Number("t.y"), 6);
    EXPECT_EQ(Number("g"), 7);

    env->PushVal(8);
    EXPECT_TRUE(env->SetGlobal(SSDataPath("a", "b", "z")));
    EXPECT_EQ(env->GetTopIdx(), top);
    EXPECT_EQ(Number("a.b.z"), 8);
    env->PushVal(9);
    EXPECT_FALSE(env->SetGlobal(SSDataPath("g")));
    EXPECT_FALSE(env->SetGlobal(SSDataPath("none", "y")));
    EXPECT_GT(env->GetTopIdx(), top);  // the value stays when the container is missing
    env->SetTopIdx(top);

    ASSERT_TRUE(env->EnableGlobalDataModify(0));
    env->PushVal(1);
    EXPECT_FALSE(env->SetGlobal("Brand"));  // the guard refuses, without escaping
    EXPECT_EQ(env->GetTopIdx(), top);
}

TEST_F(ScriptEnvTest, MetatablesApplyToLookupsAndTheirErrorsStayInside) {
    Run(R"(
        Proxy = setmetatable({}, { __index = function(t, k) return { f = k } end })
        Broken = setmetatable({}, { __index = function() error("no") end })
    )");
    int top = env->GetTopIdx();
    const char* text = nullptr;
    ASSERT_TRUE(env->GetGlobal("Proxy.any.f", 0, nullptr));
    EXPECT_TRUE(env->ToVal(-1, text));
    EXPECT_STREQ(text, "any");
    env->SetTopIdx(top);
    EXPECT_FALSE(env->GetGlobal("Broken.x", 0, nullptr));
    env->SetTopIdx(top);
}

TEST_F(ScriptEnvTest, ConversionsFromTheStack) {
    Run("V = { 3.9, -3.9, '12', true, 'txt', 4294967295 }");
    ASSERT_TRUE(env->GetGlobal("V", 0, nullptr));
    int table = env->GetTopIdx();
    auto at = [&](int i) {
        env->SetTopIdx(table);
        env->PushVal(i);
        env->GetTableField(table);
        return env->GetTopIdx();
    };
    int i = 0;
    uint32_t u = 0;
    float f = 0;
    const char* text = nullptr;
    std::string s = "x";
    struct IntCase {
        int slot;
        bool ok;
        int want;
    } ints[] = {{1, true, 3}, {2, true, -3}, {3, true, 12}, {5, false, 0}, {6, true, -1}};
    for (const IntCase& c : ints) {
        i = 0;
        EXPECT_EQ(env->ToVal(at(c.slot), i), c.ok) << c.slot;
        if (c.ok) {
            EXPECT_EQ(i, c.want) << c.slot;
        }
    }
    EXPECT_TRUE(env->ToVal(at(4), u));
    EXPECT_EQ(u, 1u);
    EXPECT_TRUE(env->ToVal(at(6), u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(env->ToVal(at(1), f));
    EXPECT_FLOAT_EQ(f, 3.9f);
    EXPECT_TRUE(env->ToVal(at(5), text));
    EXPECT_STREQ(text, "txt");
    EXPECT_FALSE(env->ToVal(at(7), text));  // nil
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(env->ToVal(at(7), s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(env->ToVal(at(4), s));
    env->SetTopIdx(0);
}

TEST_F(ScriptEnvTest, RegisteredFunctionsCarryTheirEnvironment) {
    static const luaL_Reg fns[] = {{"Name",
                                    [](lua_State* L) {
                                        lua_pushstring(L, SScriptStateToEnv(L)->GetName());
                                        return 1;
                                    }},
                                   {nullptr, nullptr}};
    EXPECT_TRUE(env->Register("Native", fns));
    EXPECT_TRUE(env->Register(nullptr, fns));
    Run("assert(Native.Name() == 'World1' and Name() == 'World1')");
    Run("NotTable = 1");
    EXPECT_FALSE(env->Register("NotTable", fns));
}

TEST_F(ScriptEnvTest, FilterDecidesWhichFilesRun) {
    struct OnlyAllowed : IScriptFileter {
        uint32_t Filter(const char* path) override { return Contains(path, "allowed"); }
    } filter;
    zortest::WriteFile(Path("allowed.lua"), "A = 1");
    zortest::WriteFile(Path("other.lua"), "B = 1");
    env->SetFilter(&filter);
    EXPECT_TRUE(env->DoFile(Path("allowed.lua").c_str()));
    EXPECT_FALSE(env->DoFile(Path("other.lua").c_str()));
    EXPECT_EQ(Number("B"), -1);
}

TEST_F(ScriptEnvTest, BoundDebuggerMethodsCheckTheirArguments) {
    SScriptDbgHooker hooker(nullptr, 0, nullptr);
    env->PushVal(SSCRIPTOBJARG{&hooker, "SScriptDbgHooker"});
    ASSERT_TRUE(env->SetGlobal("Hooker"));
    Run("Hooker:AddBreakPoint('./scripts/a.lua', 5.7) Hooker:AddWatchExpression('x')");
    EXPECT_TRUE(hooker.HasBreakPoint("./scripts/a.lua", 5));
    EXPECT_TRUE(hooker.HasWatch("x"));
    Run("Hooker:DoString(nil) Hooker:DoString(5)");  // nil and numbers pass as strings
    struct Case {
        const char* text;
        const char* method;
    } cases[] = {
        {"Hooker:DoString({})", "DoString"},
        {"Hooker:AddBreakPoint('a')", "AddBreakPoint"},
        {"Hooker:Go(1)", "Go"},
        {"Hooker.Pause({})", "Pause"},
    };
    for (const Case& c : cases) {
        printer.pieces.clear();
        EXPECT_FALSE(env->DoString(c.text)) << c.text;
        EXPECT_TRUE(Contains(printer.All(), std::string("error in function '") + c.method + "'."))
            << printer.All();
    }
    Run("Hooker:Pause()");
    EXPECT_EQ(hooker.GetState(), SScriptDbgHooker::kPaused);
    Run("Hooker:StepOver()");
    EXPECT_EQ(hooker.GetState(), SScriptDbgHooker::kStepOver);
}

TEST_F(ScriptEnvTest, DebugFunctionsReadAndWriteTheSelectedFrame) {
    // Select the calling script function's frame, as the debugger does while paused.
    static lua_Debug frame;
    static const luaL_Reg fns[] = {{"SelectCaller",
                                    [](lua_State* L) {
                                        lua_getstack(L, 1, &frame);
                                        lua_getglobal(L, "Zorath");
                                        lua_getfield(L, -1, "Debug");
                                        lua_pushlightuserdata(L, &frame);
                                        lua_setfield(L, -2, "StackFrame");
                                        return 0;
                                    }},
                                   {nullptr, nullptr}};
    ASSERT_TRUE(env->Register("Test", fns));
    Run(R"lua(
        local D = Zorath.Debug
        assert(D.GetLocal("x") == nil and D.SetLocal("x", 1) == 0 and D.GetUpValue("u") == nil)
        local u = 10
        function Probe()
            local x = 3
            local seen = u
            Test.SelectCaller()
            assert(D.GetLocal("x") == 3 and D.GetLocal("(*temporary)") == nil and D.GetLocal("none") == nil)
            assert(D.GetUpValue("u") == 10)
            assert(D.SetLocal("x", 4) == 1 and x == 4 and D.SetLocal("none", 1) == 0)
            assert(D.SetUpValue("u", 11) == 1 and u == 11)
            assert(select("#", D.GetUpValue(1)) == 0 and select("#", D.SetLocal("x")) == 0)
            local kind, text = D:ExpParseToDumpAtLayer("x + u")
            assert(kind == "number" and text == "15", kind .. text)
            kind, text = D:ExpParseToDumpAtLayer("x +")
            assert(kind == "Unkown" and text == "Unkown")
            D:DoStringAtLayer("x = 7")
            assert(x == 7)
            kind, text = D.DumpExp({ 5 })
            assert(kind == "table" and text == "{[1]=5}")
            D.StackFrame = nil
        end
        Probe()
    )lua");
}

TEST(ScriptAlloc, ProfileModeCountsTheHeapAndDumpsItsTable) {
    SScriptAlloc alloc;
    alloc.EnableProfile(1);
    void* a = alloc.Realloc(nullptr, 0, 40);
    void* b = alloc.Realloc(nullptr, 0, 40);
    ASSERT_NE(a, nullptr);
    memset(a, 7, 40);
    a = alloc.Realloc(a, 40, 100);  // keeps the bytes
    EXPECT_EQ(static_cast<unsigned char*>(a)[39], 7);
    EXPECT_EQ(alloc.GetCurUsedMemory(), 140u);
    EXPECT_EQ(alloc.Realloc(b, 40, 0), nullptr);
    EXPECT_EQ(alloc.Realloc(a, 100, 0), nullptr);
    EXPECT_EQ(alloc.GetCurUsedMemory(), 0u);
    alloc.EnableProfile(0);  // nothing is left to move: no dump file at destruction
}

TEST_F(ScriptEnvTest, TableFieldsFromServerCodeNeverEscapeAsErrors) {
    Run(R"(
        Plain = {}
        Strict = setmetatable({}, { __index = function() error("read") end,
                                    __newindex = function() error("write") end })
    )");
    int top = env->GetTopIdx();
    env->GetGlobal("Plain", 0, nullptr);
    env->GetGlobal("Strict", 0, nullptr);
    int plain = top + 1, strict = top + 2;
    struct Case {
        int table;
        bool nilKey;
        bool want;
    } sets[] = {{plain, false, true}, {plain, true, false}, {strict, false, false}};
    for (const Case& c : sets) {
        if (c.nilKey)
            env->PushVal();
        else
            env->PushVal("k");
        env->PushVal(1);
        EXPECT_EQ(env->SetTableField(c.table), c.want) << c.table << c.nilKey;
        EXPECT_EQ(env->GetTopIdx(), strict);
    }
    int v = 0;
    env->PushVal("k");
    EXPECT_TRUE(env->GetTableField(plain));
    EXPECT_TRUE(env->ToVal(-1, v));
    EXPECT_EQ(v, 1);
    env->PushVal("k");
    EXPECT_TRUE(env->GetTableField(strict));  // the failing read gives nil
    EXPECT_FALSE(env->ToVal(-1, v));
    EXPECT_EQ(env->GetTopIdx(), strict + 2);
    env->PushVal("k");
    EXPECT_FALSE(env->GetTableField(-2));  // nil, not a table
    env->SetTopIdx(top);
}

TEST_F(ScriptEnvTest, ScriptsInsidePakArchivesRunOnceThroughRequire) {
    // The pak list names its archives relative to the working directory.
    zortest::STempDir dir(zortest::STempDir::kEnter);
    ASSERT_EQ(SDirCreate("paks", false), true);
    zortest::WriteFile(dir.Path("src.lua"), "PakRuns = (PakRuns or 0) + 1\n");
    void* archive = nullptr;
    ASSERT_EQ(
        SPakCreateArchiveEx("paks/base.zpk", kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes,
                            0, &archive),
        1);
    ASSERT_EQ(SPakAddFile(archive, dir.Path("src.lua").c_str(), "./scripts/inpak.lua", 0), 1);
    ASSERT_EQ(SPakCloseArchive(archive), 1);
    zortest::WriteFile(dir.Path("paklist.txt"),
                       "[PakDir]\npaks\n[PakUpdateNamePerfix]\nupd\n[AutoDownload]\n\n[AutoDownloadDir]\n\n"
                       "[Paks]\nbase.zpk\n\n[Local]\n0\n[OnlyInPak]\nscripts/\n");
    IPakfileMgr* mgr = SCreatePakfileMgr();
    ASSERT_EQ(mgr->Init("paklist.txt", 0, nullptr), 1);
    SSetGlobalPakfileMgr(mgr);

    EXPECT_TRUE(env->DoString("require('./scripts/inpak.lua') require('./scripts/inpak.lua')"))
        << printer.All();
    EXPECT_EQ(Number("PakRuns"), 1);
    EXPECT_TRUE(env->IsLoaded("./scripts/inpak.lua"));
    EXPECT_TRUE(env->IsLoaded("./SCRIPTS/InPak.lua"));  // the pak hash codes ignore letter case

    SSetGlobalPakfileMgr(nullptr);
    mgr->Uninit();
    mgr->Release();
}
