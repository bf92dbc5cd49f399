// Test double: a printer that keeps every piece it is handed, and a fixture with a
// fresh environment named World1 that prints into it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/zor_scriptenv.h"
#include "tests/support/zor_tempdir.h"

class CapturePrinter : public IScriptPrinter {
public:
    void Print(const char* text) override { pieces.emplace_back(text); }
    std::string All() const {
        std::string s;
        for (const std::string& p : pieces) s += p;
        return s;
    }
    std::vector<std::string> pieces;
};

class ScriptEnvTest : public zortest::STempDirTest {
protected:
    void SetUp() override {
        env = SCreateScriptEnv("World1", 0);
        ASSERT_NE(env, nullptr);
        env->ResetCurPrinter(&printer);
    }
    void TearDown() override { env->Release(); }
    // Runs a text that must succeed.
    void Run(const std::string& text) { ASSERT_TRUE(env->DoString(text.c_str())) << printer.All(); }
    // The value at a dotted name as a number (-1 when there is none).
    int Number(const char* name) {
        int top = env->GetTopIdx();
        int v = -1;
        if (env->GetGlobal(name, 0, nullptr)) env->ToVal(-1, v);
        env->SetTopIdx(top);
        return v;
    }

    IScriptEnv* env = nullptr;
    CapturePrinter printer;
};
