#include "db/zor_datatable.h"

#include <climits>
#include <cstring>

#include "runtime/zor_bytecodec.h"

namespace {

constexpr uint32_t kRowsAt = 0;
constexpr uint32_t kColsAt = 4;
constexpr uint32_t kContextLengthAt = 16;
constexpr uint32_t kContextAt = 20;

// ' ', '\t', '\n', '\v', '\f', '\r'.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The cell's first kCellDigitsMax bytes up to a NUL are its text.
constexpr uint32_t kCellDigitsMax = 63;

// Base-10 integer after leading blanks and an optional sign, up to the first non-digit, and the
// length of the cell's text, read in one pass (cells are short: loops, not library calls).
// Signed values saturate at the 64-bit limits; unsigned (no minus sign) at 2^64 - 1.
struct SParsed {
    bool negative = false;
    unsigned long long magnitude = 0;  // saturated at ULLONG_MAX
    uint32_t textLength = 0;
};

inline unsigned DigitOf(char c) {
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

inline SParsed ParseCell(const char* cell, uint32_t length) {
    SParsed p;
    // The common cell: nothing but at most nineteen digits, which cannot pass 2^64.
    if (length <= 19) {
        unsigned long long magnitude = 0;
        uint32_t i = 0;
        for (unsigned digit; i < length && (digit = DigitOf(cell[i])) <= 9; ++i) magnitude = magnitude * 10 + digit;
        if (i == length && i != 0) {
            p.magnitude = magnitude;
            p.textLength = length;
            return p;
        }
    }
    const char* text = cell;
    const char* const end = cell + (length < kCellDigitsMax ? length : kCellDigitsMax);
    while (text != end && IsBlank(*text)) ++text;
    if (text != end && (*text == '+' || *text == '-')) p.negative = (*text++ == '-');
    // Nineteen digits cannot pass 2^64: only the digits after them are checked.
    const char* const unchecked = end - text > 19 ? text + 19 : end;
    unsigned long long magnitude = 0;
    for (unsigned digit; text != unchecked && (digit = DigitOf(*text)) <= 9; ++text) magnitude = magnitude * 10 + digit;
    for (unsigned digit; text != end && (digit = DigitOf(*text)) <= 9; ++text) {
        if (magnitude > (ULLONG_MAX - digit) / 10) {
            magnitude = ULLONG_MAX;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    p.magnitude = magnitude;
    // Blanks, the sign and digits are never NUL: the text runs on from here to its first NUL.
    while (text != end && *text != '\0') ++text;
    p.textLength = static_cast<uint32_t>(text - cell);
    return p;
}

long long ToSigned(const SParsed& p) {
    if (p.negative) {
        return p.magnitude > static_cast<unsigned long long>(LLONG_MAX) + 1
                   ? LLONG_MIN
                   : static_cast<long long>(0 - p.magnitude);
    }
    return p.magnitude > static_cast<unsigned long long>(LLONG_MAX) ? LLONG_MAX
                                                                    : static_cast<long long>(p.magnitude);
}

}  // namespace

bool SDataTable::FromBytes(unsigned char* bytes, uint32_t length) {
    if (bytes == nullptr || length == 0) return false;
    m_record = bytes;
    m_capacity = length;
    m_used = length;
    return true;
}

uint32_t SDataTable::Field(uint32_t offset) const {
    if (m_record == nullptr || m_capacity < kDataTableHeader) return 0;
    return SByteReader(m_record, m_capacity).At<uint32_t>(offset);
}

bool SDataTable::SetField(uint32_t offset, uint32_t value) {
    return m_record != nullptr && SByteWriter(m_record, m_capacity).PutAt(offset, value).Ok();
}

const unsigned char* SDataTable::GetParam(uint32_t& length) {
    length = 0;
    if (m_record == nullptr || m_capacity < kDataTableHeader) return nullptr;
    length = Field(kContextLengthAt);
    if (length > kDBContextMax) length = kDBContextMax;
    return m_record + kContextAt;
}

unsigned char* SDataTable::GetRawData(uint32_t row, uint32_t col, uint32_t& length) {
    length = 0;
    if (m_record == nullptr || m_capacity < kDataTableHeader) return nullptr;
    // Loaded in place: every load below lies within the capacity checked before it.
    using zor_codec::Load;
    constexpr std::endian kLe = std::endian::little;
    const uint32_t rows = Load<kLe, uint32_t>(m_record + kRowsAt),
                   cols = Load<kLe, uint32_t>(m_record + kColsAt);
    if (row >= rows || col >= cols) return nullptr;
    const uint64_t entry = kDataTableHeader + (uint64_t{row} * cols + col) * 8;
    if (entry + 8 > m_capacity) return nullptr;
    const uint32_t offset = Load<kLe, uint32_t>(m_record + entry),
                   size = Load<kLe, uint32_t>(m_record + entry + 4);
    if (size == 0 || uint64_t{offset} + size > m_capacity) return nullptr;
    length = size;
    return m_record + offset;
}

template <typename T>
inline uint32_t SDataTable::ReadSigned(uint32_t row, uint32_t col, T& value) {
    uint32_t length;
    const char* cell = reinterpret_cast<const char*>(GetRawData(row, col, length));
    value = 0;
    if (cell == nullptr) return 0;
    const SParsed p = ParseCell(cell, length);
    value = static_cast<T>(ToSigned(p));
    return p.textLength;
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, const char*& data) {
    uint32_t length;
    data = reinterpret_cast<const char*>(GetRawData(row, col, length));
    return length;
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, unsigned char*& data) {
    uint32_t length;
    data = GetRawData(row, col, length);
    return length;
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, unsigned char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    uint32_t length;
    const unsigned char* cell = GetRawData(row, col, length);
    if (cell == nullptr) return 0;
    uint32_t n = length < size ? length : size;
    std::memcpy(buffer, cell, n);
    return n;
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, char* buffer, uint32_t size) {
    if (buffer == nullptr || size == 0) return 0;
    uint32_t length;
    const unsigned char* cell = GetRawData(row, col, length);
    if (cell == nullptr) return 0;
    uint32_t n = length < size ? length : size - 1;
    std::memcpy(buffer, cell, n);
    buffer[n] = '\0';
    return n;
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, long long& value) {
    return ReadSigned(row, col, value);
}

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, unsigned long long& value) {
    uint32_t length;
    const char* cell = reinterpret_cast<const char*>(GetRawData(row, col, length));
    value = 0;
    if (cell == nullptr) return 0;
    const SParsed p = ParseCell(cell, length);
    value = p.negative ? static_cast<unsigned long long>(ToSigned(p)) : p.magnitude;
    return p.textLength;
}

// The narrower integer cells keep the low bits of the 64-bit value, as a C cast does.
uint32_t SDataTable::GetData(uint32_t row, uint32_t col, int& value) { return ReadSigned(row, col, value); }

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, unsigned int& value) { return ReadSigned(row, col, value); }

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, short& value) { return ReadSigned(row, col, value); }

uint32_t SDataTable::GetData(uint32_t row, uint32_t col, unsigned short& value) {
    return ReadSigned(row, col, value);
}

bool SDataTable::Init(unsigned char* buffer, uint32_t capacity) {
    if (buffer == nullptr || capacity < kDataTableHeader) return false;
    m_record = buffer;
    m_capacity = capacity;
    Clear();
    return true;
}

void SDataTable::Clear() {
    if (m_record == nullptr) return;
    std::memset(m_record, 0, kDataTableHeader);
    m_used = kDataTableHeader;
}

void SDataTable::Empty() {
    if (m_record == nullptr) return;
    std::memset(m_record, 0, kContextLengthAt);
    m_used = kDataTableHeader;
}

bool SDataTable::SetArg(const unsigned char* bytes, uint32_t length) {
    if (m_record == nullptr || length > kDBContextMax || (bytes == nullptr && length != 0)) return false;
    SetField(kContextLengthAt, length);
    if (length != 0) std::memcpy(m_record + kContextAt, bytes, length);
    return true;
}

bool SDataTable::SetRowColCount(uint32_t rows, uint32_t cols) {
    if (m_record == nullptr) return false;
    uint64_t index = uint64_t{rows} * cols * 8;
    if (kDataTableHeader + index > m_capacity) return false;
    SetField(kRowsAt, rows);
    SetField(kColsAt, cols);
    m_used = kDataTableHeader + static_cast<uint32_t>(index);
    return true;
}

bool SDataTable::AppendData(uint32_t row, uint32_t col, const void* bytes, uint32_t length) {
    uint32_t rows = GetRowCount(), cols = GetColCount();
    if (m_record == nullptr || row >= rows || col >= cols || (bytes == nullptr && length != 0) ||
        length > m_capacity) {
        return false;
    }
    if (uint64_t{m_used} + length > m_capacity) {
        Empty();
        return false;
    }
    uint64_t entry = kDataTableHeader + (uint64_t{row} * cols + col) * 8;
    SByteWriter out(m_record, m_capacity);
    out.Seek(size_t(entry)).U32(m_used).U32(length).Seek(m_used).Bytes(bytes, length);
    m_used += length;
    return true;
}
