// A test fixture that installs a build log of its own for each test and reads it back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navbuild/zor_navrclog.h"

namespace navbuildtest {

class SLoggedTest : public ::testing::Test {
protected:
    void SetUp() override { SRCSetLog(&m_Log); }
    void TearDown() override { SRCSetLog(nullptr); }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (int i = 0; i < m_Log.GetMessageCount(); ++i) out.push_back(m_Log.GetMessageText(i));
        return out;
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& m : Messages()) n += m == text;
        return n;
    }
    SRCLog m_Log;
};

}  // namespace navbuildtest
