// Test support: configuration tables built from files the test writes, as the configuration
// manager builds them (Preload, then Reload over the table replaced), the text of a tab table
// whose two header rows are its column names and an update flag of 1 each, and a fixture's
// text completed with the declared columns it leaves out.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <type_traits>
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

// A fixture text that names only the columns its test reads, completed for the loader, which
// refuses a file without a declared column: every other column of the declaration is appended
// to the header, flagged 1, its cells left out (read as the column's default).
inline std::string WithEveryColumn(const STabConfigDecleration& dec, const std::string& text) {
    const size_t namesEnd = text.find('\n');
    const size_t flagsEnd = namesEnd == std::string::npos ? namesEnd : text.find('\n', namesEnd + 1);
    if (flagsEnd == std::string::npos) return text;
    const size_t namesStop = namesEnd > 0 && text[namesEnd - 1] == '\r' ? namesEnd - 1 : namesEnd;
    const size_t flagsStop = text[flagsEnd - 1] == '\r' ? flagsEnd - 1 : flagsEnd;
    std::set<std::string> have;
    std::istringstream names(text.substr(0, namesStop));
    for (std::string name; std::getline(names, name, '\t');) have.insert(name);
    std::string added, flags;
    for (const STabConfigCol& col : dec.cols) {
        if (!have.insert(col.name).second) continue;
        added += "\t" + col.name;
        flags += "\t1";
    }
    return text.substr(0, namesStop) + added + text.substr(namesStop, flagsStop - namesStop) + flags +
           text.substr(flagsStop);
}

// The same after writing text to the creator's path; a tab table's text may name only the
// columns the test reads (WithEveryColumn).
template <class T, class Creator>
T* LoadTable(Creator& creator, const std::string& text, const ILogicCfg* previous = nullptr) {
    std::string file = text;
    if constexpr (std::is_base_of_v<STabConfigCreator, Creator>) {
        file = WithEveryColumn(creator.GetDecleration(), text);
    }
    if (!WriteFile(creator.GetPath(), file)) return nullptr;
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
