/*
 * Keeps the finals matches in a fixed grid of rounds and matches and converts it, with the
 * tournament state, to and from one fixed-size byte block. Every access goes through the range
 * check of GetAgainstData, and the position methods map a round's eight places onto its four
 * matches. SBRSaveToBuff and SBRLoadFromBuff must keep the same field order and widths, since the
 * block has no field tags.
 */
#include "center/zor_battleracedata.h"

#include <cstring>

#include "runtime/zor_bytecodec.h"

namespace {

// Copies at most 49 bytes into a zeroed field, so the text always ends in a NUL; null empties it.
// The source must not lie in the same field, which is wiped first.
void CopyRole(char (&out)[kBRRoleIdSize], const char* roleId) {
    std::memset(out, 0, sizeof out);
    if (roleId != nullptr) std::memcpy(out, roleId, strnlen(roleId, sizeof out - 1));
}

}  // namespace

SBattleRaceAgainstData* SBattleRaceAgainstTable::GetAgainstData(int32_t round, int32_t against) {
    if (round < 0 || round >= kBRRoundNum || against < 0 || against >= kBRAgainstNum) return nullptr;
    return &m_Data[round][against];
}

const SBattleRaceAgainstData* SBattleRaceAgainstTable::GetAgainstData(int32_t round, int32_t against) const {
    return const_cast<SBattleRaceAgainstTable*>(this)->GetAgainstData(round, against);
}

int32_t SBattleRaceAgainstTable::GetAgainstWinGrpID(int32_t round, int32_t against) const {
    const SBattleRaceAgainstData* d = GetAgainstData(round, against);
    return d != nullptr ? d->winGroup : 0;
}

// The pointer leads into the table itself, so a later SetPositionRole or clear changes the text
// behind it.
const char* SBattleRaceAgainstTable::GetAgainstRoleUUID(int32_t round, int32_t against, int32_t group) const {
    const SBattleRaceAgainstData* d = GetAgainstData(round, against);
    if (d == nullptr) return "";
    return group == 1 ? d->roleId1 : group == 2 ? d->roleId2 : "";
}

// An undecided match has group 0, which gives the empty text.
const char* SBattleRaceAgainstTable::GetAgainstWinRoleUUID(int32_t round, int32_t against) const {
    return GetAgainstRoleUUID(round, against, GetAgainstWinGrpID(round, against));
}

int32_t SBattleRaceAgainstTable::GetAgainstMapInstID(int32_t round, int32_t against) const {
    const SBattleRaceAgainstData* d = GetAgainstData(round, against);
    return d != nullptr ? d->mapInstId : 0;
}

const char* SBattleRaceAgainstTable::GetPositionRole(int32_t round, int32_t position) const {
    if (position < 0 || position >= kBRPositionNum) return "";
    // Position 5 is match 2, group 2.
    return GetAgainstRoleUUID(round, position / 2, position % 2 + 1);
}

void SBattleRaceAgainstTable::SetPositionRole(int32_t round, int32_t position, const char* roleId) {
    // The lower bound is needed because -1 / 2 is 0 in C++: position -1 would otherwise overwrite
    // the second role of match 0.
    SBattleRaceAgainstData* d =
        position >= 0 && position < kBRPositionNum ? GetAgainstData(round, position / 2) : nullptr;
    if (d != nullptr) CopyRole(position % 2 == 0 ? d->roleId1 : d->roleId2, roleId);
}

void SBattleRaceAgainstTable::ClearAllAgainstData() {
    std::memset(m_Data, 0, sizeof m_Data);
}

uint32_t SBRSaveToBuff(const SBattleRaceSavedState& state, const SBattleRaceAgainstTable& table, uint8_t* buf,
                       uint32_t capacity) {
    if (buf == nullptr || capacity < kBRSavedBlockSize) return 0;
    // The head takes 19 bytes and each of the 12 matches 101 (two 50-byte ids and the winner),
    // which makes 19 + 1212 = 1231.
    SByteWriter out(buf, kBRSavedBlockSize);
    out.U16(0)
        .U8(uint8_t(state.state))
        .U8(uint8_t(state.subState))
        .U8(uint8_t(state.week))
        .U32(state.weekAnchor)
        .I8(int8_t(state.round))
        .I8(int8_t(state.windowIdx))
        .U32(state.gmOpenTime)
        .U32(state.gmCloseTime);
    for (int32_t r = 0; r < kBRRoundNum; ++r) {
        for (int32_t a = 0; a < kBRAgainstNum; ++a) {
            const SBattleRaceAgainstData* d = table.GetAgainstData(r, a);
            out.Text(d->roleId1, kBRRoleIdSize).Text(d->roleId2, kBRRoleIdSize).U8(uint8_t(d->winGroup));
        }
    }
    return kBRSavedBlockSize;
}

uint32_t SBRLoadFromBuff(const uint8_t* block, uint32_t length, SBattleRaceSavedState& state,
                         SBattleRaceAgainstTable& table) {
    // Checked before anything is written, so a refused block leaves state and table as they were.
    // A longer block is accepted and its tail ignored.
    if (block == nullptr || length < kBRSavedBlockSize) return 0;
    SByteReader in(block, kBRSavedBlockSize);
    in.U16();
    state.state = in.U8();
    state.subState = in.U8();
    state.week = in.U8();
    state.weekAnchor = in.U32();
    state.round = in.I8();
    state.windowIdx = in.I8();
    state.gmOpenTime = in.U32();
    state.gmCloseTime = in.U32();
    table.ClearAllAgainstData();
    char role[kBRRoleIdSize];
    for (int32_t r = 0; r < kBRRoundNum; ++r) {
        for (int32_t a = 0; a < kBRAgainstNum; ++a) {
            for (int32_t group = 0; group < 2; ++group) {
                const std::string_view text = in.TextView(kBRRoleIdSize);
                // The view's text need not end in a NUL and may fill all 50 bytes, so it is cut to
                // 49 and ended here.
                const size_t n = text.size() < kBRRoleIdSize - 1 ? text.size() : kBRRoleIdSize - 1;
                std::memcpy(role, text.data(), n);
                role[n] = 0;
                // Match 2 with group index 1 gives position 5, which SetPositionRole maps back to
                // roleId2 of match 2.
                table.SetPositionRole(r, a * 2 + group, role);
            }
            table.GetAgainstData(r, a)->winGroup = in.U8();
        }
    }
    return kBRSavedBlockSize;
}
