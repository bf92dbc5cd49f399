#include "runtime/zor_tabfile.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/zor_fileloader.h"
#include "runtime/zor_textutil.h"

namespace {

constexpr int kStoreFrame = 32768;
constexpr size_t kReserve = 128;  // rows per table and cells per line reserved up front

const char* FindCr(const char* from, const char* end) {
    const void* hit = memchr(from, '\r', static_cast<size_t>(end - from));
    return hit == nullptr ? end : static_cast<const char*>(hit);
}

// Cuts a copied line (len bytes and a NUL) at its TABs, turning each into the NUL that ends
// a cell, and appends the cells. Cells are short, so the TABs of 16 bytes at a time are
// found with one compare and walked through as the bits of a mask.
void CutCells(char* line, int len, std::vector<STABLINEDATA>& cells) {
    char* cell = line;
    auto cutAt = [&](char* tab) {
        *tab = '\0';
        cells.push_back(STABLINEDATA{cell, static_cast<int32_t>(tab - cell) + 1});
        cell = tab + 1;
    };
    const __m128i tabs = _mm_set1_epi8('\t');
    int i = 0;
    for (; i + 16 <= len; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + i));
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, tabs))); mask != 0;
             mask &= mask - 1) {
            cutAt(line + i + __builtin_ctz(mask));
        }
    }
    for (; i < len; ++i) {
        if (line[i] == '\t') cutAt(line + i);
    }
    cutAt(line + len);
}

}  // namespace

STabCtrl::STabCtrl() : m_Store(kStoreFrame) {}

STabCtrl::~STabCtrl() = default;

void STabCtrl::Clear() {
    m_Rows.clear();
    m_Store.FreeAll();
}

int STabCtrl::Load(const char* text) {
    if (text == nullptr) return 1;
    const size_t firstNew = m_Rows.size();
    if (m_Rows.capacity() < kReserve) m_Rows.reserve(kReserve);
    Row cells;  // the cells of the line being parsed
    cells.reserve(kReserve);
    const char* p = text;
    const char* const end = text + strlen(text);
    while (p < end) {
        const char* eol = FindCr(p, end);
        const int len = static_cast<int>(std::min<ptrdiff_t>(eol - p, kMaxLine + 1));
        // A line takes len + 1 bytes, exactly what its cells take with their terminators:
        // it is copied once and each TAB becomes the NUL ending a cell.
        char* line =
            len <= kMaxLine ? static_cast<char*>(m_Store.Alloc(static_cast<size_t>(len) + 1)) : nullptr;
        if (line == nullptr) {
            m_Rows.resize(firstNew);
            return 0;
        }
        memcpy(line, p, static_cast<size_t>(len));
        line[len] = '\0';
        cells.clear();
        CutCells(line, len, cells);
        m_Rows.emplace_back(cells.begin(), cells.end());
        // The byte after a CR is skipped whatever it is, but never the end of the text.
        p = eol;
        if (p < end) ++p;
        if (p < end) ++p;
    }
    if (firstNew == 0 && !m_Rows.empty()) {
        for (STABLINEDATA& cell : m_Rows[0]) FilterChar(cell.text, '\t', ' ');
    }
    return 1;
}

int STabCtrl::Save(std::stringstream& out) {
    const size_t width = static_cast<size_t>(GetWidth());
    if (width == 0) return 1;
    for (const Row& row : m_Rows) {
        for (size_t c = 0; c < width; ++c) {
            if (c > 0) out.put('\t');
            if (c < row.size()) out.write(row[c].text, static_cast<std::streamsize>(strlen(row[c].text)));
        }
        out.write("\r\n", 2);
    }
    return 1;
}

const STABLINEDATA* STabCtrl::Cell(int row, int col) const {
    if (row < 1 || col < 1 || static_cast<size_t>(row) > m_Rows.size()) return nullptr;
    const Row& r = m_Rows[static_cast<size_t>(row) - 1];
    if (static_cast<size_t>(col) > r.size()) return nullptr;
    return &r[static_cast<size_t>(col) - 1];
}

int STabCtrl::FindColumn(const char* name) const {
    if (name == nullptr || m_Rows.empty()) return -1;
    const Row& header = m_Rows[0];
    for (size_t c = 0; c < header.size(); ++c) {
        if (strcmp(header[c].text, name) == 0) return static_cast<int>(c) + 1;
    }
    return -1;
}

int STabCtrl::FindRow(const char* name) const {
    if (name == nullptr) return -1;
    for (size_t r = 0; r < m_Rows.size(); ++r) {
        if (m_Rows[r].empty()) return -1;
        if (strcmp(m_Rows[r][0].text, name) == 0) return static_cast<int>(r) + 1;
    }
    return -1;
}

const char* STabCtrl::GetColName(int col) const {
    const STABLINEDATA* cell = Cell(1, col);
    return cell == nullptr ? nullptr : cell->text;
}

const char* STabCtrl::GetRowName(int row) const {
    const STABLINEDATA* cell = Cell(row, 1);
    return cell == nullptr ? nullptr : cell->text;
}

const char* STabCtrl::GetValStr(int row, int col) const {
    const STABLINEDATA* cell = Cell(row, col);
    return cell == nullptr ? nullptr : cell->text;
}

int STabCtrl::GetValLen(int row, int col) const {
    const STABLINEDATA* cell = Cell(row, col);
    return cell == nullptr || cell->text[0] == '\0' ? 0 : cell->size - 1;
}

int STabCtrl::GetData(int row, int col, char*& text, int* size) const {
    const STABLINEDATA* cell = Cell(row, col);
    if (cell != nullptr && cell->text[0] != '\0') {
        text = cell->text;
        if (size != nullptr) *size = cell->size;
        return 1;
    }
    if (size != nullptr) *size = 0;
    if (cell != nullptr) text = cell->text;
    return 0;
}

int STabCtrl::GetVal(int row, int col, int def, int& out) const {
    char* text = nullptr;
    if (GetData(row, col, text, nullptr) == 0) {
        out = def;
        return 0;
    }
    out = STextToInt(text);
    return 1;
}

int STabCtrl::GetVal(int row, int col, float def, float& out) const {
    char* text = nullptr;
    if (GetData(row, col, text, nullptr) == 0) {
        out = def;
        return 0;
    }
    out = STextToFloat(text);
    return 1;
}

int STabCtrl::GetVal(int row, int col, const char* def, char* buf, int size) const {
    char* text = nullptr;
    int found = GetData(row, col, text, nullptr);
    SCopyTextCut(buf, size, found != 0 ? text : def);
    return found;
}

int STabCtrl::GetVal(int row, const char* colName, int def, int& out) const {
    return GetVal(row, FindColumn(colName), def, out);
}

int STabCtrl::GetVal(int row, const char* colName, float def, float& out) const {
    return GetVal(row, FindColumn(colName), def, out);
}

int STabCtrl::GetVal(int row, const char* colName, const char* def, char* buf, int size) const {
    return GetVal(row, FindColumn(colName), def, buf, size);
}

int STabCtrl::GetVal(const char* rowName, const char* colName, int def, int& out) const {
    return GetVal(FindRow(rowName), FindColumn(colName), def, out);
}

int STabCtrl::GetVal(const char* rowName, const char* colName, float def, float& out) const {
    return GetVal(FindRow(rowName), FindColumn(colName), def, out);
}

int STabCtrl::GetVal(const char* rowName, const char* colName, const char* def, char* buf, int size) const {
    return GetVal(FindRow(rowName), FindColumn(colName), def, buf, size);
}

int STabCtrl::SetData(int row, int col, const char* data, int len, unsigned int create) {
    if (row < 1 || col < 1 || len < 0 || len >= kStoreFrame) return 0;
    const size_t r = static_cast<size_t>(row) - 1;
    const size_t c = static_cast<size_t>(col) - 1;
    if (create == 0 && (r >= m_Rows.size() || c >= m_Rows[r].size())) return 0;
    char* text = static_cast<char*>(m_Store.Alloc(static_cast<size_t>(len) + 1));
    if (text == nullptr) return 0;
    const size_t n = data == nullptr ? 0 : strnlen(data, static_cast<size_t>(len));
    memcpy(text, data == nullptr ? "" : data, n);
    memset(text + n, 0, static_cast<size_t>(len) + 1 - n);
    if (r >= m_Rows.size()) m_Rows.resize(r + 1);
    Row& cells = m_Rows[r];
    while (cells.size() <= c) {
        char* empty = static_cast<char*>(m_Store.Alloc(1));
        if (empty == nullptr) return 0;
        empty[0] = '\0';
        cells.push_back(STABLINEDATA{empty, 1});
    }
    m_Store.Free(cells[c].text);
    cells[c] = STABLINEDATA{text, len + 1};
    return 1;
}

int STabCtrl::WriteVal(int row, int col, int value) {
    char text[16];
    int len = snprintf(text, sizeof(text), "%d", value);
    return SetData(row, col, text, len, 1);
}

int STabCtrl::WriteVal(int row, int col, float value) {
    char text[64];
    int len = snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return SetData(row, col, text, len, 1);
}

int STabCtrl::WriteVal(int row, int col, const char* text, int len) {
    if (text == nullptr) return 0;
    if (len < 0) len = static_cast<int>(strnlen(text, kStoreFrame));
    return SetData(row, col, text, len, 1);
}

int STabCtrl::WriteVal(int row, const char* colName, int value) {
    return WriteVal(row, FindColumn(colName), value);
}

int STabCtrl::WriteVal(int row, const char* colName, float value) {
    return WriteVal(row, FindColumn(colName), value);
}

int STabCtrl::WriteVal(int row, const char* colName, const char* text, int len) {
    return WriteVal(row, FindColumn(colName), text, len);
}

int STabCtrl::WriteVal(const char* rowName, const char* colName, int value) {
    return WriteVal(FindRow(rowName), FindColumn(colName), value);
}

int STabCtrl::WriteVal(const char* rowName, const char* colName, float value) {
    return WriteVal(FindRow(rowName), FindColumn(colName), value);
}

int STabCtrl::WriteVal(const char* rowName, const char* colName, const char* text, int len) {
    return WriteVal(FindRow(rowName), FindColumn(colName), text, len);
}

int STabCtrl::InsertColAtEnd(const char* name) {
    if (name == nullptr || name[0] == '\0') return -1;
    int col = FindColumn(name);
    if (col > 0) return col;
    col = GetWidth() + 1;
    return WriteVal(1, col, name, -1) != 0 ? col : -1;
}

bool STabCtrl::HasRow(int row) const {
    return row >= 1 && static_cast<size_t>(row) <= m_Rows.size();
}

int STabCtrl::InsertRowAt(int index) {
    m_Rows.insert(m_Rows.begin() + index, Row());
    return 1;
}

int STabCtrl::InsertBefore(int row) {
    return HasRow(row) ? InsertRowAt(row - 1) : 0;
}

int STabCtrl::InsertBefore(const char* name) {
    return InsertBefore(FindRow(name));
}

int STabCtrl::InsertRowAfter(int row) {
    return HasRow(row) ? InsertRowAt(row) : 0;
}

int STabCtrl::InsertRowAfter(const char* name) {
    return InsertRowAfter(FindRow(name));
}

int STabCtrl::RemoveRow(int row) {
    if (!HasRow(row)) return 0;
    Row& cells = m_Rows[static_cast<size_t>(row) - 1];
    for (STABLINEDATA& cell : cells) m_Store.Free(cell.text);
    m_Rows.erase(m_Rows.begin() + (row - 1));
    return 1;
}

int STabCtrl::RemoveRow(const char* name) {
    return RemoveRow(FindRow(name));
}

int STabFile::Load(const char* path) {
    std::string text;
    if (!SLoadWholeFile(path, text)) return 0;
    return STabCtrl::Load(text.c_str());
}

int STabFile::Save(const char* path) {
    std::stringstream out;
    STabCtrl::Save(out);
    std::string text = out.str();
    return SSaveWholeFile(path, text.data(), text.size()) ? 1 : 0;
}
