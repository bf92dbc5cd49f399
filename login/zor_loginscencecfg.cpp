#include "login/zor_loginscencecfg.h"

#include <cstdio>

SLoginScenceCfgCreator SLoginScenceCfg::m_Creator;

namespace {

constexpr int kTextLen = 64;
constexpr int kIntroSections = 10;

// The section of a profession and sex among ten; -1 outside them.
int Slot(int profession, int sex) {
    const int slot = 2 * profession + sex;
    return profession >= 0 && sex >= 0 && sex <= 1 && slot < kIntroSections ? slot : -1;
}

}  // namespace

SLoginScenceCfgCreator::SLoginScenceCfgCreator() : SIniConfigCreator("./settings/map/loginscence.ini") {
    BeginDecSection("login_scence_map");
    DecKeyStr("login_scence_mapname", kTextLen);
    DecKeyStr("login_start_scence_map", kTextLen);
    DecKeyStr("login_start_scence_cameraction", kTextLen);
    DecKeyStr("login_newrole_scence_map", kTextLen);
    for (const char* key :
         {"login_start_movie_id", "login_webstart_movie_id", "login_start_frame", "login_webstart_frame",
          "login_newrole_frame", "login_webnewrole_frame", "login_newroleret_frame",
          "login_webnewroleret_frame", "login_newroletosel_frame"}) {
        DecKeyInt(key);
    }
    DecKeyStr("login_sel_sound", kTextLen);
    EndDecSection();
    BeginDecSection("login_scence_role");
    DecKeyStr("login_scene_movierole_predef", kTextLen);
    DecKeyStr("login_scene_newrole_predef", kTextLen);
    EndDecSection();
    char name[64];
    for (int s = 0; s < kIntroSections; ++s) {
        std::snprintf(name, sizeof name, "login_scence_newrole%d", s);
        BeginDecSection(name);
        for (int i = 0; i < kLoginScenceFigures; ++i) {
            std::snprintf(name, sizeof name, "figure_%d", i);
            DecKeyInt(name);
        }
        EndDecSection();
    }
    for (int s = 0; s < kIntroSections; ++s) {
        std::snprintf(name, sizeof name, "login_scence_prof_%d_intro", s);
        BeginDecSection(name);
        DecKeyStr("gamemethord", kTextLen);
        DecKeyStr("histroy", kTextLen);
        DecKeyStr("profname", kTextLen);
        DecKeyInt("focuseframe");
        DecKeyStr("basicintro", 256);
        DecKeyStr("skilldesc", kTextLen);
        DecKeyInt("difficult");
        DecKeyStr("pos", kTextLen);
        EndDecSection();
    }
}

ILogicCfg* SLoginScenceCfgCreator::Create() {
    return new SLoginScenceCfg(GetPath().c_str(), &GetDecleration());
}

SLoginScenceCfg::~SLoginScenceCfg() = default;

int SLoginScenceCfg::GetNewRoleFigure(int profession, int index, int sex) const {
    const int slot = Slot(profession, sex);
    if (slot < 0 || index < 0 || index >= kLoginScenceFigures) return 1;
    const int value = GetInt(kLoginScenceNewRole0 + slot, index);
    return value < 0 ? 1 : value;
}

const char* SLoginScenceCfg::GetProfIntro(int profession, int var, int sex) const {
    const int slot = Slot(profession, sex);
    if (slot < 0 || slot > 7) return "";
    const char* text = GetStr(kLoginScenceProfIntro0 + slot, var);
    return text != nullptr ? text : "";
}

int SLoginScenceCfg::GetProfIntroInt(int profession, int var, int sex) const {
    const int slot = Slot(profession, sex);
    return slot < 0 || slot > 7 ? -1 : GetInt(kLoginScenceProfIntro0 + slot, var);
}
