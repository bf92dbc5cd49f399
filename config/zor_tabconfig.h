// The tab table helper: STabConfigCreator holds a tab file's path and the declared columns;
// STabConfigHelper is the table it makes, one fixed-size record per data row (file rows 3 on;
// row 1 names the columns, every declared one, else the load fails; row 2 holds each column's
// updatable flag); STabRowQueryer reads the cells of one row. On a reload a column whose flag
// is not 1 keeps the replaced table's values for the rows that table had.
// A creator is declared once before it is registered. A table is built on one thread and
// then read-only for every core (SetInt only by its owner while no other core reads).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/zor_cfgcolumns.h"
#include "config/zor_iniconfig.h"
#include "config/zor_logiccfg.h"
#include "runtime/zor_framealloc.h"

struct STabConfigCol {
    std::string name;
    uint32_t size;    // cell bytes: 5 for int and float, 9 for string
    uint32_t type;    // SCfgValueType
    uint32_t offset;  // within the row record
};

struct STabConfigDecleration {
    uint32_t rowSize = 0;
    std::vector<STabConfigCol> cols;
};

// Unaligned reads of the cells of a row record; -1, 0.0 or "" on a mismatch.
namespace stabcell {
const STabConfigCol* Col(const STabConfigDecleration* dec, int col, uint32_t type);
int GetInt(const STabConfigDecleration* dec, const unsigned char* row, int col);
float GetFloat(const STabConfigDecleration* dec, const unsigned char* row, int col);
const char* GetStr(const STabConfigDecleration* dec, const unsigned char* row, int col);
}  // namespace stabcell

class STabRowQueryer {
public:
    bool IsValid() const { return m_Dec != nullptr && m_Row != nullptr; }
    void Reinit(const STabConfigDecleration* dec, const unsigned char* row) {
        m_Dec = dec;
        m_Row = row;
    }
    int GetInt(int col) const { return IsValid() ? stabcell::GetInt(m_Dec, m_Row, col) : -1; }
    float GetFloat(int col) const { return IsValid() ? stabcell::GetFloat(m_Dec, m_Row, col) : 0.0f; }
    const char* GetStr(int col) const { return IsValid() ? stabcell::GetStr(m_Dec, m_Row, col) : ""; }

private:
    const STabConfigDecleration* m_Dec = nullptr;
    const unsigned char* m_Row = nullptr;
};

class STabConfigHelper : public SLogicCfgRefCounted {
public:
    STabConfigHelper(const char* path, const STabConfigDecleration* dec);
    ~STabConfigHelper() override;

    bool Reload(const ILogicCfg* previous) override;
    void Preload() override;
    uint32_t GetMemUsed() const override;

    int GetRowNum() const { return int(m_RowNum); }
    // By row (0-based data row) and declaration index; -1, 0.0 or "" on any mismatch.
    int GetInt(int row, int col) const { return stabcell::GetInt(m_Dec, Row(row), col); }
    float GetFloat(int row, int col) const { return stabcell::GetFloat(m_Dec, Row(row), col); }
    const char* GetStr(int row, int col) const { return stabcell::GetStr(m_Dec, Row(row), col); }
    void SetInt(int row, int col, int value);
    // False (q untouched) for a row outside the table.
    bool GetRowQueryer(STabRowQueryer& q, int row) const;
    // True when the cell took the replaced table's value on the last reload (its column's
    // updatable flag is not 1 and that table had the row): a table that converts cells
    // after loading leaves such a cell as it is, already converted.
    bool IsCellKept(int row, int col) const {
        return row >= 0 && uint32_t(row) < m_KeptRows && col >= 0 && size_t(col) < m_Kept.size() &&
               m_Kept[size_t(col)] != 0;
    }
    // The row of a table whose row is id - 1; invalid for id 0 or an id past the last row.
    STabRowQueryer GetIdRow(uint32_t id) const {
        STabRowQueryer q;
        if (id >= 1 && id <= m_RowNum) GetRowQueryer(q, int(id - 1));
        return q;
    }
    void Unload();

private:
    // The row record, or null outside the table.
    unsigned char* Row(int row) const;
    // A copy of text in the string store; a text longer than a frame is kept apart whole.
    char* StoreText(const char* text);

    std::unique_ptr<unsigned char[]> m_Rows;
    uint32_t m_RowNum = 0;
    SMiniFrameAlloc m_Strings;
    std::vector<std::unique_ptr<char[]>> m_LongStrings;
    std::vector<uint8_t> m_Kept;  // per column: 1 when its updatable flag is not 1
    uint32_t m_KeptRows = 0;      // rows of the replaced table, 0 on a first load
    std::string m_Text;           // the file read by Preload until Reload parses it
    uint32_t m_Preloaded = 0;
    std::string m_Path;
    const STabConfigDecleration* m_Dec;  // the creator's, not owned
};

class STabConfigCreator : public ILogicCfgCreator {
public:
    explicit STabConfigCreator(const char* path) : m_Path(path != nullptr ? path : "") {}
    virtual ~STabConfigCreator() = default;

    void DecColInt(const char* name) { DecCol(name, kCfgInt, 5); }
    void DecColFloat(const char* name) { DecCol(name, kCfgFloat, 5); }
    // Strings take whatever length the file gives; len is not used.
    void DecColStr(const char* name, int /*len*/) { DecCol(name, kCfgStr, 9); }
    // Every column of a generated list, in its order.
    void DecCols(const SCfgColumnList& cols);

    ILogicCfg* Create() override { return new STabConfigHelper(m_Path.c_str(), &m_Dec); }
    // Writes a template file: the declared names, then 1 under every column. 1 when saved.
    int GenCfg();

    // Numbered families set the path of each member's creator before registering it.
    void SetPath(const char* path) { m_Path = path != nullptr ? path : ""; }
    const std::string& GetPath() const { return m_Path; }
    const STabConfigDecleration& GetDecleration() const { return m_Dec; }

private:
    void DecCol(const char* name, uint32_t type, uint32_t size);

    STabConfigDecleration m_Dec;
    std::string m_Path;
};
