// The instance reward tables: the numbered reward tables "instrwd<N>" (N = 1..64, from
// "./settings/map/instrwd/r<N>.txt"), whose rows are the gifts drawn at the end of a game
// instance, the colours of a map's gift lists and the rewards of the world rankings, and the
// rank table "instrankrwd" ("./settings/map/instrwd/rank.txt"), whose rows are the score
// percentages at which the instance score ranks begin. Every user of a reward table draws from
// it with the same twelve-slot weighted draw. Rows are addressed by 0-based index in file
// order. Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "map/zor_instrewardcols.h"
#include "map/zor_maprowtable.h"

// One drawn gift: the table row and the slot (0..11) it was drawn in.
struct SInstRwdDraw {
    int32_t row = -1;
    int32_t slot = -1;
};

class SInstRwdCfg : public STabConfigHelper {
public:
    static constexpr int32_t kDrawSlots = 12;

    SInstRwdCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    // The tab reload, then the running weight sums of every start row.
    bool Reload(const ILogicCfg* previous) override;

    // The draw weight of a row: its weight column, or 1 when that is below 1.
    int32_t GetWeight(int32_t row) const;
    // The candidates are rows (start + i) mod n for slots i = 0..11 (a short table repeats
    // rows, each occurrence counting once); a uniform draw below the weight sum picks the first
    // slot whose running sum exceeds it. False for an empty table or a negative start.
    bool Draw(int32_t start, SInstRwdDraw& out) const;

private:
    // Start row s: the running weight sums of its twelve slots at 12 s .. 12 s + 11, built at load so
    // that a draw reads no cells.
    std::vector<int32_t> m_SlotSums;
};

using SInstRwdCreator = STabTableCreator<SInstRwdCfg, &kInstRwdCols>;

class SInsRankCfg;
using SInsRankCfgCreator = STabTableCreator<SInsRankCfg, &kInsRankCols>;

class SInsRankCfg : public STabConfigHelper {
public:
    static SInsRankCfgCreator m_Creator;
    // Rows 0..4 begin score ranks 1..5.
    static constexpr int32_t kRankRows = 5;
    static constexpr int kScoreCol = kInsRankScore;

    SInsRankCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's rank table; null off the world threads.
SInsRankCfg* SGetInsRankCfg();
