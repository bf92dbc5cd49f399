// Expected bytes of the league tests, written field by field at their fixed offsets so that the
// layouts are checked against numbers, not against the writer under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cleaguetest {

struct SGold {
    std::vector<uint8_t> b;
    explicit SGold(size_t n) : b(n, 0) {}
    SGold& U8(size_t at, uint32_t v) {
        b.at(at) = uint8_t(v);
        return *this;
    }
    SGold& U16(size_t at, uint32_t v) { return U8(at, v).U8(at + 1, v >> 8); }
    SGold& U32(size_t at, uint32_t v) { return U16(at, v).U16(at + 2, v >> 16); }
    SGold& I32(size_t at, int32_t v) { return U32(at, uint32_t(v)); }
    SGold& U64(size_t at, uint64_t v) { return U32(at, uint32_t(v)).U32(at + 4, uint32_t(v >> 32)); }
    SGold& Text(size_t at, const std::string& s) {
        for (size_t i = 0; i < s.size(); ++i) b.at(at + i) = uint8_t(s[i]);
        return *this;
    }
    // Module 11, the sub and the league id.
    static SGold League(size_t n, uint8_t sub, const std::string& id) {
        SGold g(n);
        g.U8(0, 11).U8(1, sub).Text(2, id);
        return g;
    }
};

}  // namespace cleaguetest
