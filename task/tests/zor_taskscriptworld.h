// Test fixture of the task tests that run the sample's scripts: the two-player world with the
// sample's gate and task scripts in its copy, the world script package, the communication with
// the center and the task module started (its "TaskEnv" loaded). The players join in the derived
// fixture.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <string>

#include "item/tests/zor_twoplayers.h"
#include "task/zor_taskmgr.h"
#include "tests/support/zor_testfile.h"

int tolua_zor_world_all_open(lua_State* L);

namespace tasktest {

class TaskScriptWorld : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        for (const char* script : {"scripts/c2srpc.lua", "scripts/task/preload_s.lua"})
            ASSERT_TRUE(
                zortest::WriteFile(std::string("./") + script,
                                   zortest::ReadFile(zortest::SourcePath(std::string("sample/") + script))));
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(m_Core.GetCommunication().Init());
        ASSERT_NE(SGetTaskMgr(), nullptr);
        ASSERT_TRUE(SGetTaskMgr()->Init());
    }
};

}  // namespace tasktest
