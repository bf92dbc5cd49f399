// SLoginScenceCfg: the ini table "LoginScence" (./settings/map/loginscence.ini) describing the
// client's login and role-creation scenes. The center uses it for the 24 figure values of a
// newly created role by profession and sex. Built on the loading thread, then read-only.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "login/zor_loginscencecfgcols.h"

class SLoginScenceCfg;
using SLoginScenceCfgCreator = SIniTableCreator<SLoginScenceCfg, &kLoginScenceSections>;

class SLoginScenceCfg : public SIniConfigHelper {
public:
    static SLoginScenceCfgCreator m_Creator;

    SLoginScenceCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SLoginScenceCfg() override;

    // Figure value index (0..23) of a new role; a negative or missing value gives 1.
    int GetNewRoleFigure(int profession, int index, int sex) const;
    // Key var of the introduction of professions 0..3; "" or -1 for others.
    const char* GetProfIntro(int profession, int var, int sex) const;
    int GetProfIntroInt(int profession, int var, int sex) const;
    int GetScenceNewRolePosX(int, int) const { return 0; }
    int GetScenceNewRolePosY(int, int) const { return 0; }
    int GetScenceNewRolePosZ(int, int) const { return 0; }
    int GetScenceNewRoleDir(int, int) const { return 0; }
};

// The center's current table; null off the center thread.
SLoginScenceCfg* SGetLoginScenceCfg();
