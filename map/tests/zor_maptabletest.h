// Test support of the map's tab tables: a table of class T loaded from text written into the
// test's temporary folder, the two header rows made from the class's declared columns.
#pragma once

#include <memory>
#include <string>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace maptest {

// The two header rows of a table of these columns: their names and an update flag of 1 each.
inline std::string TableHead(const STabConfigDecleration& dec) {
    return zortest::TabText(zortest::ColumnNames(dec), {});
}

// Rows are tab-separated cells, one row per line; null when the table refuses to load.
template <class T, class Creator>
std::unique_ptr<T> LoadTable(Creator& creator, const zortest::STempDir& dir, const std::string& rows) {
    std::string text = TableHead(creator.GetDecleration());
    for (size_t at = 0; at < rows.size();) {
        const size_t end = rows.find('\n', at);
        text += rows.substr(at, end - at) + "\r\n";
        at = end == std::string::npos ? rows.size() : end + 1;
    }
    const std::string path = dir.Path("table.txt");
    zortest::WriteFile(path, text);
    creator.SetPath(path.c_str());
    return std::unique_ptr<T>(zortest::BuildTable<T>(creator));
}

}  // namespace maptest
