/*
 * Reads board columns and finds the random range for a level, turning the 1-based board id into a
 * row.
 */
#include "task/zor_randomtaskcfg.h"

SRandomTasktCfgCreator SRandomTasktCfg::m_Creator("./settings/task/randomtask.txt");

int32_t SRandomTasktCfg::GetBoardInt(uint32_t board, int col) const {
    return HasBoard(board) ? GetInt(int(board - 1), col) : 0;
}

uint32_t SRandomTasktCfg::GetBandRange(uint32_t board, int32_t level) const {
    if (!HasBoard(board)) return 0;
    for (int b = 0; b < kRandomTaskBands; ++b) {
        const int at = kRandomTaskBand0 + kRandomTaskBandCols * b;
        const int32_t range = GetBoardInt(board, at + kRandomTaskBandRange);
        if (range == 0) return 0;
        // The upper bound is excluded, so adjoining bands do not overlap: with 10 to 20 and 20 to
        // 30, level 20 falls in the second.
        if (GetBoardInt(board, at + kRandomTaskBandMinLv) <= level &&
            level < GetBoardInt(board, at + kRandomTaskBandMaxLv))
            return uint32_t(range);
    }
    return 0;
}
