// The score tables: SScoreSet ("Score", ./settings/task/score.txt, one row per rank score slot 1..47 at row
// slot - 1: whether the slot is shown to its player and its reward table) and SScoreTypeSet ("pointrank",
// ./settings/pointrank.txt, one row per database point ranking, read by the center). Built on the loading
// thread, then read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "social/zor_scorecfgcols.h"

class SScoreSet;
using SScoreSetCreator = STabTableCreator<SScoreSet, &kScoreCols>;

class SScoreSet : public STabConfigHelper {
public:
    static SScoreSetCreator m_Creator;
    SScoreSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() { return true; }
};

// The row of a zero-based score table row; invalid outside the table (reads give -1).
class SScoreQueryer : public STabRowQueryer {
public:
    explicit SScoreQueryer(int row);
};

class SScoreTypeSet;
using SScoreTypeSetCreator = STabTableCreator<SScoreTypeSet, &kScoreTypeCols>;

class SScoreTypeSet : public STabConfigHelper {
public:
    static SScoreTypeSetCreator m_Creator;
    SScoreTypeSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() { return true; }
};

class SScoreTypeQueryer : public STabRowQueryer {
public:
    explicit SScoreTypeQueryer(int row);
};

// The calling core's current tables; null off the runner threads.
SScoreSet* SGetScoreSet();
SScoreTypeSet* SGetScoreTypeSet();
