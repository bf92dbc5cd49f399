// Test fixtures of the navigation tests: the process-wide math tables built once, and a
// private scratch directory per test for written navigation files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/zor_dir.h"
#include "runtime/zor_logicmath.h"
#include "zor_navfilewriter.h"

inline void SNavTestMath() {
    static const bool built = g_MathUtility.Init(65535, 65536, 65536) != 0;
    ASSERT_TRUE(built);
}

class NavScratch : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        char tmpl[] = "/tmp/zor_nav_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Root = tmpl;
    }
    void TearDown() override { SDirDelete(m_Root.c_str()); }

    std::string Put(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const std::string path = m_Root + "/" + rel;
        EXPECT_TRUE(SWriteBytes(path, bytes));
        return path;
    }
    std::string Path(const std::string& rel) const { return m_Root + "/" + rel; }

    std::string m_Root;
};
