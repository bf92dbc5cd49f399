// The battle race's records from the database, read by the center: the input is read as the saved
// block of global data slot 3 (what was read writes and reads back to the same bytes), as a
// finalist's blob (the same), and, split into rows at '\n' and cells at '\t', as the rows of the
// finalists' load (at most eight finalists, each with a role id and a name, and every bracket
// position empty or a finalist's), and as the war server's battle race message after its kind
// (a push, a ranking page, an unknown sub) on a child's mirror (every pushed finalist with a role
// id and a name). Input: the bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "center/zor_battleracedata.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_crolebrfinals.h"
#include "fuzz/zor_fuzzoracle.h"
#include "tests/support/zor_fakeresult.h"

namespace {

void Block(const uint8_t* data, size_t size) {
    SBattleRaceSavedState state;
    SBattleRaceAgainstTable table;
    if (SBRLoadFromBuff(data, uint32_t(size), state, table) == 0) return;
    uint8_t once[kBRSavedBlockSize], twice[kBRSavedBlockSize];
    SBRSaveToBuff(state, table, once, sizeof once);
    SBattleRaceSavedState back;
    SBattleRaceAgainstTable backTable;
    SBRLoadFromBuff(once, sizeof once, back, backTable);
    SBRSaveToBuff(back, backTable, twice, sizeof twice);
    zorfuzz::Require(std::memcmp(once, twice, sizeof once) == 0 ? "" : "the saved block read back differs");
}

void Blob(const uint8_t* data, size_t size) {
    SCRoleBRFinals first, second;
    first.Init(SCRoleBRFinals::kFinalist, "fz", "fz", 0, 0, 0, 0, 0);
    second.Init(SCRoleBRFinals::kFinalist, "fz", "fz", 0, 0, 0, 0, 0);
    first.OnLoadFinalsData(data, uint32_t(size));
    uint8_t once[SCRoleBRFinals::kBlobSize], twice[SCRoleBRFinals::kBlobSize];
    first.BuildFinalsData(once);
    second.OnLoadFinalsData(once, sizeof once);
    second.BuildFinalsData(twice);
    zorfuzz::Require(std::memcmp(once, twice, sizeof once) == 0 ? "" : "the finalist blob read back differs");
}

void Rows(const uint8_t* data, size_t size) {
    playertest::SFakeResult rows;
    rows.context = std::string{char(14), char(6), char(size & 1), 0, 0, 0};
    rows.rows.emplace_back();
    rows.rows.back().emplace_back();
    for (size_t i = 0; i < size && rows.rows.size() <= 12; ++i) {
        const char c = char(data[i]);
        if (c == '\n') {
            rows.rows.emplace_back(1);
        } else if (c == '\t') {
            rows.rows.back().emplace_back();
        } else {
            rows.rows.back().back().push_back(c);
        }
    }
    rows.retCode = int32_t(rows.rows.size());
    SCenterBattleRaceMgr mgr;
    mgr.ProcessDbRet(&rows);
    zorfuzz::Require(mgr.GetFinalists().size() <= 8 ? "" : "more than eight finalists");
    for (const auto& [id, r] : mgr.GetFinalists())
        zorfuzz::Require(
            !id.empty() && r.GetName()[0] != 0 && r.IsFinalist() ? "" : "a finalist without id or name");
    for (int32_t p = 0; p < 8; ++p) {
        const char* role = mgr.GetAgainstTable().GetPositionRole(0, p);
        zorfuzz::Require(role[0] == 0 || mgr.FindRoleByUUID(role) != nullptr ? ""
                                                                             : "a drawn role is no finalist");
    }
    mgr.Unit();
}

void WarMsg(const uint8_t* data, size_t size) {
    std::vector<uint8_t> msg = {uint8_t(SCenterBattleRaceMgr::kWarRankKind), 0};
    msg.insert(msg.end(), data, data + size);
    SCenterBattleRaceMgr mgr;
    mgr.ProcessWarSvrMsg(msg.data(), uint32_t(msg.size()));
    for (const auto& [id, r] : mgr.GetFinalists())
        zorfuzz::Require(!id.empty() && r.GetName()[0] != 0 ? "" : "a pushed finalist without id or name");
    mgr.Unit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Block(data, size);
    Blob(data, size);
    Rows(data, size);
    WarMsg(data, size);
    return 0;
}
