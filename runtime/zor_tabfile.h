// Tab files: STabCtrl, the in-memory model of a tab-separated text table (rows of text
// cells numbered from 1, row 1 naming the columns) with typed reads and writes; STabFile,
// which loads one through the file loader and saves one to disk.
// An object owns every cell text in its text store. No locking: one object is used by one
// thread at a time.
#pragma once

#include <cstdint>
#include <sstream>
#include <vector>

#include "runtime/zor_framealloc.h"

struct STABLINEDATA {
    char* text;    // NUL-terminated, in the text store; never null
    int32_t size;  // length + 1 as stored; header cells keep the size read before blanks went
};

class STabCtrl {
public:
    // A line holds at most this many bytes; a text with a longer line is refused.
    static constexpr int kMaxLine = 32767;

    STabCtrl();
    virtual ~STabCtrl();
    STabCtrl(const STabCtrl&) = delete;
    STabCtrl& operator=(const STabCtrl&) = delete;

    // Appends the rows of the text to those held; the row that becomes row 1 loses its
    // TABs and spaces. Returns 1, or 0 (adding no row) when a line is longer than
    // kMaxLine or the store runs out.
    int Load(const char* text);
    // Writes every row as exactly width cells joined by TAB and ended by CR LF; returns 1.
    int Save(std::stringstream& out);
    void Clear();

    int GetHeight() const { return static_cast<int>(m_Rows.size()); }
    int GetWidth() const { return m_Rows.empty() ? 0 : static_cast<int>(m_Rows[0].size()); }
    int FindColumn(const char* name) const;
    // The first row from row 1 whose cell 1 equals name; stops with -1 at a row without cells.
    int FindRow(const char* name) const;
    const char* GetColName(int col) const;
    const char* GetRowName(int row) const;

    const char* GetValStr(int row, int col) const;
    int GetValLen(int row, int col) const;
    int GetData(int row, int col, char*& text, int* size) const;
    int GetVal(int row, int col, int def, int& out) const;
    int GetVal(int row, int col, float def, float& out) const;
    int GetVal(int row, int col, const char* def, char* buf, int size) const;
    int GetVal(int row, const char* colName, int def, int& out) const;
    int GetVal(int row, const char* colName, float def, float& out) const;
    int GetVal(int row, const char* colName, const char* def, char* buf, int size) const;
    int GetVal(const char* rowName, const char* colName, int def, int& out) const;
    int GetVal(const char* rowName, const char* colName, float def, float& out) const;
    int GetVal(const char* rowName, const char* colName, const char* def, char* buf, int size) const;

    // The one write primitive: stores the first len bytes of data (zero-filled past its end)
    // in the cell; with create non-zero, missing rows (without cells) and cells (empty) are
    // appended first. 0 for row or col below 1, a missing cell without create, a negative
    // len or a text that does not fit a frame of the text store.
    int SetData(int row, int col, const char* data, int len, unsigned int create);
    int WriteVal(int row, int col, int value);
    int WriteVal(int row, int col, float value);
    int WriteVal(int row, int col, const char* text, int len);  // all of text when len < 0
    int WriteVal(int row, const char* colName, int value);
    int WriteVal(int row, const char* colName, float value);
    int WriteVal(int row, const char* colName, const char* text, int len);
    int WriteVal(const char* rowName, const char* colName, int value);
    int WriteVal(const char* rowName, const char* colName, float value);
    int WriteVal(const char* rowName, const char* colName, const char* text, int len);
    // The column's number, appending name to row 1 when it is not there; -1 for a null or
    // empty name or a failed write.
    int InsertColAtEnd(const char* name);

    int InsertBefore(int row);
    int InsertBefore(const char* name);
    int InsertRowAfter(int row);
    int InsertRowAfter(const char* name);
    int RemoveRow(int row);
    int RemoveRow(const char* name);

private:
    using Row = std::vector<STABLINEDATA>;

    const STABLINEDATA* Cell(int row, int col) const;
    bool HasRow(int row) const;
    int InsertRowAt(int index);  // a row without cells before the 0-based index

    SMiniFrameAlloc m_Store;  // every cell text
    std::vector<Row> m_Rows;
};

class STabFile : public STabCtrl {
public:
    ~STabFile() override = default;

    // 0 for a null path or a file that cannot be read; else STabCtrl::Load of its text
    // (a NUL inside the file ends the text there).
    int Load(const char* path);
    // 1 only when the whole rendered text was written to the disk file.
    int Save(const char* path);

    // STabFile::Load takes a path; STabCtrl::Load(text) still parses text held in memory.
    using STabCtrl::Save;
};
