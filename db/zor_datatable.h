// SDataTable: one result record of a stored-procedure call, built by a channel's worker in
// the worker's buffer and read in place by the owning core (the IProcResult of ProcessDbRet).
// Record (native byte order, never leaves the process): row count, column count, return code,
// execution code, context length (u32 each), 256 context bytes, then rows x columns index
// entries (u32 offset from the record start, u32 length) and the cell bytes.
// The table does not own its bytes. A table is used by one thread at a time.
#pragma once

#include <cstdint>

#include "db/zor_dbservice.h"

constexpr uint32_t kDBContextMax = 256;
constexpr uint32_t kDataTableHeader = 276;

class SDataTable final : public IProcResult {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }

    // Reading side.
    bool FromBytes(unsigned char* bytes, uint32_t length);
    uint32_t GetRowCount() override { return Field(0); }
    uint32_t GetColCount() override { return Field(4); }
    int32_t GetRetCode() override { return static_cast<int32_t>(Field(8)); }
    int32_t GetExeCode() override { return static_cast<int32_t>(Field(12)); }
    const unsigned char* GetParam(uint32_t& length) override;
    const unsigned char* GetArg(uint32_t& length) { return GetParam(length); }
    unsigned char* GetRawData(uint32_t row, uint32_t col, uint32_t& length);
    uint32_t GetData(uint32_t row, uint32_t col, int& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, unsigned int& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, short& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, unsigned short& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, long long& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, unsigned long long& value) override;
    uint32_t GetData(uint32_t row, uint32_t col, char* buffer, uint32_t size) override;
    uint32_t GetData(uint32_t row, uint32_t col, const char*& data) override;
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char* buffer, uint32_t size) override;
    uint32_t GetData(uint32_t row, uint32_t col, unsigned char*& data) override;

    // Building side.
    bool Init(unsigned char* buffer, uint32_t capacity);
    // Zeroes the whole header, context included.
    void Clear();
    // Drops rows, columns, codes and cells of a failed table; keeps the context.
    void Empty();
    bool SetArg(const unsigned char* bytes, uint32_t length);
    bool SetRowColCount(uint32_t rows, uint32_t cols);
    bool AppendData(uint32_t row, uint32_t col, const void* bytes, uint32_t length);
    bool SetRetCode(int32_t code) { return SetField(8, static_cast<uint32_t>(code)); }
    bool SetExeCode(int32_t code) { return SetField(12, static_cast<uint32_t>(code)); }
    const unsigned char* GetRecord() const { return m_record; }
    uint32_t GetLength() const { return m_used; }

private:
    // A signed integer cell read as the 64-bit value, then cut to T; the text's length.
    template <typename T>
    uint32_t ReadSigned(uint32_t row, uint32_t col, T& value);
    uint32_t Field(uint32_t offset) const;
    bool SetField(uint32_t offset, uint32_t value);

    unsigned char* m_record = nullptr;
    uint32_t m_capacity = 0;  // building: buffer size; reading: the record's length
    uint32_t m_used = 0;      // building: the record's length so far
};
