// Test fixture of the skill table tests: a private working directory with a process-wide pak
// manager, tab files written from named columns, and tables built (or rebuilt over a previous
// one) from them by their creators.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace skilltest {

// One data row: column name to cell text.
using SRow = std::map<std::string, std::string>;

// A tab text of the given columns (all updatable unless named in kept) and rows; a column a
// row does not name is an empty cell.
inline std::string TabText(const std::vector<std::string>& cols, const std::vector<SRow>& rows,
                           const std::vector<std::string>& kept = {}) {
    std::vector<std::vector<std::string>> cells{cols, {}};
    for (const std::string& c : cols) {
        bool isKept = false;
        for (const std::string& k : kept) isKept = isKept || k == c;
        cells[1].push_back(isKept ? "0" : "1");
    }
    for (const SRow& row : rows) {
        cells.emplace_back();
        for (const std::string& c : cols) {
            const auto it = row.find(c);
            cells.back().push_back(it != row.end() ? it->second : "");
        }
    }
    return cfgtest::Tab(cells);
}

class TableTest : public ::testing::Test {
protected:
    // A table of class T made by its creator from the file at path (written first from cols
    // and rows), rebuilt over previous when given; empty when the build fails.
    template <class T>
    SSmtPtr<T> Build(ILogicCfgCreator& creator, const std::string& path, const std::string& text,
                     const ILogicCfg* previous = nullptr) {
        const auto* tab = dynamic_cast<const STabConfigCreator*>(&creator);
        EXPECT_TRUE(zortest::WriteFile(
            path, tab != nullptr ? zortest::WithEveryColumn(tab->GetDecleration(), text) : text));
        return SSmtPtr<T>(zortest::BuildTable<T>(creator, previous));
    }

    zortest::SSampleTree m_Dir{{}, zortest::SSampleTree::kOpen};
};

}  // namespace skilltest
