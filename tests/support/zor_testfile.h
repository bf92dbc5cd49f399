// Test support: whole-file reading and writing for checking what code wrote and for
// fixtures, and the paths of the repository, which the build passes in (ZOR_SOURCE_DIR)
// so that a build folder anywhere finds it. The repository is only read, never written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zortest {

// A path in the repository ("sample/settings" -> "<repository>/sample/settings").
std::string SourcePath(const std::string& rel);

// The bytes of a file; "" when it is missing or unreadable.
std::string ReadFile(const std::string& path);

// Replaces a file with bytes, making its folders; false (and a test failure) when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

// A tab table file as rows of cells (rows end with CR LF), and the rows written back.
using STabRows = std::vector<std::vector<std::string>>;
STabRows ReadTab(const std::string& path);
bool WriteTab(const std::string& path, const STabRows& rows);

// The index of the named column in a tab table's name row; the row's size (and a test failure)
// when it has none.
size_t TabColumn(const std::vector<std::string>& names, const std::string& name);

// Sets the named columns' cells in every row of a tab file whose first cell is key (the row's
// id), keeping the rest of the file; false (and a test failure) when a column is missing.
bool SetTabCells(const std::string& path, const std::string& key,
                 const std::vector<std::pair<std::string, std::string>>& cells);

// Makes the row of id `last` in a table whose template ids are its row numbers (after two
// heading rows) a copy of the cells of row `model`, growing the table with such copies up to it;
// false (and a test failure) without that row.
bool GrowIdTable(const std::string& path, const std::string& model, unsigned last);

// Makes the row of id `id` in such a table the given line (its cells with the line end; the
// first cell is replaced by the id), growing the table with copies of it up to it; false (and a
// test failure) for a line without cells.
bool PutIdRow(const std::string& path, unsigned id, const std::string& line);

// Cuts such a table after the row of id `last`, so that later ids are unknown.
bool CutIdTable(const std::string& path, unsigned last);

}  // namespace zortest
