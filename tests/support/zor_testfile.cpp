/*
 * Reads and writes whole files as bytes, and edits tab tables on top of that. SetTabCells goes
 * through rows of cells, while the id table functions work on the raw text, so untouched lines
 * keep their bytes. In an id table the line index is the id plus one, as two heading lines precede
 * id 1; PutIdRowText and CutIdTable both count on it. Each edit reads the file, changes it in
 * memory and replaces it through WriteFile.
 */
#include "tests/support/zor_testfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zortest {

std::string SourcePath(const std::string& rel) {
    return std::string(ZOR_SOURCE_DIR) + "/" + rel;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also sees a write that fails only
    // then.
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
    return static_cast<bool>(out);
}

STabRows ReadTab(const std::string& path) {
    STabRows rows;
    const std::string text = ReadFile(path);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        // A row starts with one empty cell and each tab adds another, so an empty line still has a
        // cell 0, which SetTabCells reads without a check.
        rows.emplace_back(1);
        for (size_t i = at; i < end; ++i) {
            if (text[i] == '\t')
                rows.back().emplace_back();
            else
                rows.back().back().push_back(text[i]);
        }
        // After a last line without CR LF this lands past the end of the text, which ends the
        // loop.
        at = end + 2;
    }
    return rows;
}

bool WriteTab(const std::string& path, const STabRows& rows) {
    std::string text;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) text += (i == 0 ? "" : "\t") + r[i];
        text += "\r\n";
    }
    return WriteFile(path, text);
}

size_t TabColumn(const std::vector<std::string>& names, const std::string& name) {
    const size_t col = size_t(std::find(names.begin(), names.end(), name) - names.begin());
    if (col == names.size()) ADD_FAILURE() << "no column " << name;
    return col;
}

bool SetTabCells(const std::string& path, const std::string& key,
                 const std::vector<std::pair<std::string, std::string>>& cells) {
    STabRows rows = ReadTab(path);
    if (rows.empty()) {
        ADD_FAILURE() << "no table " << path;
        return false;
    }
    for (const auto& [name, value] : cells) {
        const size_t col = TabColumn(rows[0], name);
        // TabColumn has already reported the failure; nothing is written, so the file stays as it
        // was, even when earlier cells were set in memory.
        if (col == rows[0].size()) return false;
        for (auto& row : rows)
            if (row[0] == key && col < row.size()) row[col] = value;
    }
    return WriteTab(path, rows);
}

namespace {

// The start of each line of a text, and its end.
std::vector<size_t> LineStarts(const std::string& text) {
    // A line feed at the very end opens no further line: "a\nb\n" gives 0 and 2. An empty text
    // still gives one start, 0.
    std::vector<size_t> starts{0};
    for (size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size();
         at = text.find('\n', at + 1))
        starts.push_back(at + 1);
    return starts;
}

// The text of an id table whose row `last` is last + tail (tail: the cells after the id with
// the line end), grown with such rows up to it.
std::string PutIdRowText(std::string text, unsigned last, const std::string& tail) {
    if (!text.empty() && text.back() != '\n') text += "\n";
    const std::vector<size_t> starts = LineStarts(text);
    // The row exists already, so its line is replaced, up to the next start or the end of the
    // text; the loop below then has nothing to add.
    if (starts.size() > last + 1) {
        const size_t at = starts[last + 1], next = last + 2 < starts.size() ? starts[last + 2] : text.size();
        text.replace(at, next - at, std::to_string(last) + tail);
    }
    // The number of lines less one is the next free id: two headings and ids 1 to 3 are five
    // lines, so growing to 5 appends 4 and 5.
    for (size_t id = starts.size() - 1; id <= last; ++id) text += std::to_string(id) + tail;
    return text;
}

}  // namespace

bool GrowIdTable(const std::string& path, const std::string& model, unsigned last) {
    const std::string text = ReadFile(path);
    const std::string key = "\n" + model + "\t";
    // The search starts at the line feed that ends the second heading, so a heading cannot match,
    // but the first row can, as the key begins with that line feed.
    const size_t row = text.find(key, text.find('\n', text.find('\n') + 1));
    if (row == std::string::npos) {
        ADD_FAILURE() << "no row " << model << " in " << path;
        return false;
    }
    const size_t cells = row + 1 + model.size();
    const size_t end = text.find('\n', cells);
    // The tail runs from the tab after the id through the line end; a last line without one gets
    // it here, or the copies would run together.
    const std::string tail =
        end == std::string::npos ? text.substr(cells) + "\n" : text.substr(cells, end + 1 - cells);
    return WriteFile(path, PutIdRowText(text, last, tail));
}

bool PutIdRow(const std::string& path, unsigned id, const std::string& line) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || line.empty() || line.back() != '\n') {
        ADD_FAILURE() << "not a table row: " << line;
        return false;
    }
    return WriteFile(path, PutIdRowText(ReadFile(path), id, line.substr(tab)));
}

bool CutIdTable(const std::string& path, unsigned last) {
    const std::string text = ReadFile(path);
    const std::vector<size_t> starts = LineStarts(text);
    if (starts.size() <= last + 2) return true;
    return WriteFile(path, text.substr(0, starts[last + 2]));
}

}  // namespace zortest
