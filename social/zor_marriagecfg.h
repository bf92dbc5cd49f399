// SMarriageCfg: the marriage settings of the world cores ("MarrageCfg", ./settings/player/marriage.ini):
// the costs, films and titles of the engagement request kinds and the costs, discount, outfits and
// instance experience bonus of weddings. Built on the loading thread, then read-only.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "social/zor_marriagecfgcols.h"

class SMarriageCfg;
using SMarriageCfgCreator = SIniTableCreator<SMarriageCfg, &kMarriageCfgSections>;

class SMarriageCfg : public SIniConfigHelper {
public:
    static SMarriageCfgCreator m_Creator;
    SMarriageCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SMarriageCfg() override;
    // A key of section ReqMarrage, resp. Wedding; -1 when missing.
    int Req(int key) const { return GetInt(kReqMarrage, key); }
    int Wedding(int key) const { return GetInt(kWedding, key); }
};

// The calling world core's table; defined by the table list.
SMarriageCfg* SGetMarriageCfg();
