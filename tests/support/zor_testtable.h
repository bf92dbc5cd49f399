// Test support: configuration tables built from files the test writes, as the configuration
// manager builds them (Preload, then Reload over the table replaced), and the text of a tab
// table whose two header rows are its column names and an update flag of 1 each.
#pragma once

#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "config/zor_tabconfig.h"
#include "tests/support/zor_testfile.h"

namespace zortest {

// A table of class T made by its creator and built from the creator's file, over previous
// when given; null, with the table released, when the build fails. The caller owns the one
// reference (Release, or a pointer that releases it).
template <class T>
T* BuildTable(ILogicCfgCreator& creator, const ILogicCfg* previous = nullptr) {
    T* table = static_cast<T*>(creator.Create());
    table->Preload();
    if (table->Reload(previous)) return table;
    table->Release();
    return nullptr;
}

// The same after writing text to the creator's path.
template <class T, class Creator>
T* LoadTable(Creator& creator, const std::string& text, const ILogicCfg* previous = nullptr) {
    if (!WriteFile(creator.GetPath(), text)) return nullptr;
    return BuildTable<T>(creator, previous);
}

// The names of a declaration's columns, in order.
inline std::vector<std::string> ColumnNames(const STabConfigDecleration& dec) {
    std::vector<std::string> names;
    for (const STabConfigCol& col : dec.cols) names.push_back(col.name);
    return names;
}

// A tab table's text: the names, an update flag of 1 for each, then the rows of cells.
inline std::string TabText(const std::vector<std::string>& names, const STabRows& rows) {
    STabRows all{names, std::vector<std::string>(names.size(), "1")};
    all.insert(all.end(), rows.begin(), rows.end());
    std::string text;
    for (const auto& row : all) {
        for (size_t c = 0; c < row.size(); ++c) text += (c != 0 ? "\t" : "") + row[c];
        text += "\r\n";
    }
    return text;
}

}  // namespace zortest
