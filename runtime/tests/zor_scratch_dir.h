// Test fixture: a fresh private directory per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/zor_dir.h"

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zor_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_Root = tmpl;
    }
    void TearDown() override { SDirDelete(m_Root.c_str()); }

    std::string Path(const std::string& rel) const { return m_Root + "/" + rel; }

    void WriteFile(const std::string& rel, const std::string& body) const {
        FILE* f = fopen(Path(rel).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(body.data(), 1, body.size(), f);
        fclose(f);
    }

    std::string ReadFile(const std::string& rel) const {
        std::string body;
        FILE* f = fopen(Path(rel).c_str(), "rb");
        if (f == nullptr) return "<missing>";
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0) body.append(chunk, n);
        fclose(f);
        return body;
    }

    std::string m_Root;
};
