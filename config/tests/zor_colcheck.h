// Checks the column and key constants of a table against the names of the columns and keys
// they index in its creator's declaration, and its count constants against the declaration's
// size: a constant that points at another column, or a declaration that holds its column
// elsewhere, fails. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"

namespace cfgtest {

// A constant and the name of the column, key or section it indexes.
struct SColumnCase {
    int index;
    const char* name;
};

// count: the number of columns, or -1 for a table without a count constant.
inline void ExpectColumns(const STabConfigCreator& creator, int count,
                          std::initializer_list<SColumnCase> cases) {
    const auto& cols = creator.GetDecleration().cols;
    if (count >= 0) {
        EXPECT_EQ(cols.size(), size_t(count)) << creator.GetPath();
    }
    for (const SColumnCase& c : cases) {
        ASSERT_TRUE(c.index >= 0 && size_t(c.index) < cols.size()) << c.name << " at " << c.index;
        EXPECT_EQ(cols[size_t(c.index)].name, c.name) << "column " << c.index << " of " << creator.GetPath();
    }
}

inline void ExpectSections(const SIniConfigCreator& creator, int count,
                           std::initializer_list<SColumnCase> cases) {
    const SIniConfigDecleration& dec = creator.GetDecleration();
    if (count >= 0) {
        EXPECT_EQ(dec.size(), size_t(count)) << creator.GetPath();
    }
    for (const SColumnCase& c : cases) {
        ASSERT_TRUE(c.index >= 0 && size_t(c.index) < dec.size()) << c.name << " at " << c.index;
        EXPECT_EQ(dec[size_t(c.index)].name, c.name) << "section " << c.index << " of " << creator.GetPath();
    }
}

inline void ExpectKeys(const SIniConfigCreator& creator, int section, int count,
                       std::initializer_list<SColumnCase> cases) {
    const SIniConfigDecleration& dec = creator.GetDecleration();
    ASSERT_TRUE(section >= 0 && size_t(section) < dec.size()) << "section " << section;
    const auto& keys = dec[size_t(section)].keys;
    if (count >= 0) {
        EXPECT_EQ(keys.size(), size_t(count)) << dec[size_t(section)].name;
    }
    for (const SColumnCase& c : cases) {
        ASSERT_TRUE(c.index >= 0 && size_t(c.index) < keys.size()) << c.name << " at " << c.index;
        EXPECT_EQ(keys[size_t(c.index)].name, c.name)
            << "key " << c.index << " of " << dec[size_t(section)].name;
    }
}

}  // namespace cfgtest
