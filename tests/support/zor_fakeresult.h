// A procedure result double: rows of text cells, the result value, the execution code and
// the caller's context, read the way the database's results read (numbers parsed from text,
// texts and binaries as bytes). Used on one thread.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "db/zor_dbservice.h"

namespace playertest {

// The test fills the public fields directly, and the getters read them at call time, so a change
// shows in the next read. All typed reads go through Cell, which does the bounds check.
class SFakeResult : public IProcResult {
public:
    // Pointers handed out by GetData point into these strings, so changing the rows can leave them
    // dangling.
    std::vector<std::vector<std::string>> rows;
    int32_t retCode = 1;
    int32_t exeCode = 0;
    std::string context;

    // Nothing is counted and Release never deletes: the object lives as long as whoever declared
    // it keeps it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    uint32_t GetRowCount() override { return uint32_t(rows.size()); }
    // The width is that of the first row alone; rows may differ in length, and Cell checks each
    // against its own.
    uint32_t GetColCount() override { return rows.empty() ? 0 : uint32_t(rows[0].size()); }
    int32_t GetRetCode() override { return retCode; }
    int32_t GetExeCode() override { return exeCode; }
    const unsigned char* GetParam(uint32_t& length) override {
        length = uint32_t(context.size());
        return reinterpret_cast<const unsigned char*>(context.data());
    }
    uint32_t GetData(uint32_t row, uint32_t col, int& value) override { return Number(row, col, value); }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned int& value) override {
        return Number(row, col, value);
    }
    uint32_t GetData(uint32_t row, uint32_t col, short& value) override { return Number(row, col, value); }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned short& value) override {
        return Number(row, col, value);
    }
    uint32_t GetData(uint32_t row, uint32_t col, long long& value) override {
        return Number(row, col, value);
    }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned long long& value) override {
        return Number(row, col, value);
    }
    uint32_t GetData(uint32_t row, uint32_t col, char* buffer, uint32_t size) override {
        return Copy(row, col, buffer, size);
    }
    // Lends the cell's own text without copying. An empty cell and a missing one both return 0;
    // only the null pointer marks the missing one.
    uint32_t GetData(uint32_t row, uint32_t col, const char*& data) override {
        const std::string* cell = Cell(row, col);
        data = cell != nullptr ? cell->c_str() : nullptr;
        return cell != nullptr ? uint32_t(cell->size()) : 0;
    }
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char* buffer, uint32_t size) override {
        return Copy(row, col, buffer, size);
    }
    // The pointer is writable, so writing through it changes the stored cell for later reads.
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char*& data) override {
        std::string* cell = Cell(row, col);
        data = cell != nullptr ? reinterpret_cast<unsigned char*>(cell->data()) : nullptr;
        return cell != nullptr ? uint32_t(cell->size()) : 0;
    }

private:
    std::string* Cell(uint32_t row, uint32_t col) {
        return row < rows.size() && col < rows[row].size() ? &rows[row][col] : nullptr;
    }
    template <class T>
    uint32_t Number(uint32_t row, uint32_t col, T& value) {
        const std::string* cell = Cell(row, col);
        // Text with no leading number reads as 0 but still returns sizeof(T), unlike a missing
        // cell, which returns 0. The cast narrows: "70000" read as unsigned short gives 4464.
        value = cell != nullptr ? T(std::strtoll(cell->c_str(), nullptr, 10)) : T(0);
        return cell != nullptr ? uint32_t(sizeof(T)) : 0;
    }
    template <class Byte>
    uint32_t Copy(uint32_t row, uint32_t col, Byte* buffer, uint32_t size) {
        const std::string* cell = Cell(row, col);
        if (cell == nullptr || buffer == nullptr || size == 0) return 0;
        // Cuts to the buffer and adds no terminator: "hello" into 3 bytes stores "hel" and returns
        // 3.
        const uint32_t n = uint32_t(std::min<size_t>(cell->size(), size));
        std::memcpy(buffer, cell->data(), n);
        return n;
    }
};

}  // namespace playertest
