// A league row as the database returns it to the center: the input is every binary column of
// the row (bulletin, declaration, position names and powers, the data blob, war limits) of a
// league loaded with no core; a row that loads leaves a blob whose reading and writing again
// gives the same bytes. Input: the column bytes.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/zor_fuzzoracle.h"
#include "league/zor_cleagueobj.h"
#include "tests/support/zor_fakeresult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SCLeagueObj::kBlobMax) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    playertest::SFakeResult row;
    row.context = std::string{char(10), char(0)} + "fz";
    row.context.resize(52, '\0');
    row.rows.emplace_back(35, "1");
    row.rows[0][0] = "fz";
    for (int c : {8, 9, 10, 11, 18, 32}) row.rows[0][size_t(c)] = bytes;
    SCLeagueObj first;
    first.Init("fz", "", 1, -1, 0, nullptr, 0);
    first.ProcessDbRet(&row);
    zorfuzz::Require(first.IsLoaded() == 1 ? "" : "a row with a league id did not load");
    uint8_t once[SCLeagueObj::kBlobMax], twice[SCLeagueObj::kBlobMax];
    const uint32_t n = first.PackData(once);
    SCLeagueObj second;
    second.Init("fz", "", 1, -1, 0, nullptr, 0);
    second.OnLoadData(once, int32_t(n));
    const bool same = second.PackData(twice) == n && std::memcmp(once, twice, n) == 0;
    zorfuzz::Require(same ? "" : "the blob read and written again differs");
    first.Unit();
    second.Unit();
    return 0;
}
