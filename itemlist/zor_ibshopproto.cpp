/*
 * Packs one result row into the fixed-width catalogue record. Fields are written back to back and
 * their offsets are not consulted, so kRecordFields must stay in order and without gaps.
 */
#include "itemlist/zor_ibshopproto.h"

#include <cstring>
#include <string_view>

#include "db/zor_dbservice.h"
#include "runtime/zor_bytecodec.h"

namespace ibshop {

void SWriteCatalogueRecord(IProcResult* result, uint32_t row, uint32_t now, SByteWriter& out) {
    for (const SRecordField& f : kRecordFields) {
        if (f.width > 4) {
            // The text in place: its bytes up to a NUL, at most the field's width.
            const char* cell = nullptr;
            const uint32_t length = result->GetData(row, f.column, cell);
            const size_t most = cell != nullptr ? (length < f.width ? length : f.width) : 0;
            out.Field(std::string_view(cell, most != 0 ? strnlen(cell, most) : 0), f.width);
            continue;
        }
        long long value = 0;
        result->GetData(row, f.column, value);
        // With now at 1000, 0 becomes -1, 1500 stays and 900 becomes 0.
        if (f.column == kRecordSaleEndColumn) value = value == 0 ? -1 : (value > (long long)now ? value : 0);
        const char* cell = nullptr;
        // The text length tells an empty cell from a stored 0.
        if (f.column == kRecordEmptyIsOneColumn && result->GetData(row, f.column, cell) == 0) value = 1;
        out.PutUintN(uint64_t(value), f.width);
    }
}

}  // namespace ibshop
