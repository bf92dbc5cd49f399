/*
 * Turns profession and sex into a section number, adds it to the first section of a group and
 * reads the value there, with fixed defaults instead of errors for arguments out of range.
 */
#include "login/zor_loginscencecfg.h"

SLoginScenceCfgCreator SLoginScenceCfg::m_Creator("./settings/map/loginscence.ini");

namespace {

// The section of a profession and sex among ten; -1 outside them.
int Slot(int profession, int sex) {
    // Two sections per profession, sex 0 first: profession 2 with sex 1 gives 5.
    const int slot = 2 * profession + sex;
    return profession >= 0 && sex >= 0 && sex <= 1 && slot < kLoginScenceIntroSections ? slot : -1;
}

}  // namespace

SLoginScenceCfg::~SLoginScenceCfg() = default;

int SLoginScenceCfg::GetNewRoleFigure(int profession, int index, int sex) const {
    const int slot = Slot(profession, sex);
    if (slot < 0 || index < 0 || index >= kLoginScenceFigures) return 1;
    const int value = GetInt(kLoginScenceNewRole0 + slot, index);
    // Zero is kept as a figure value; only negatives become 1.
    return value < 0 ? 1 : value;
}

const char* SLoginScenceCfg::GetProfIntro(int profession, int var, int sex) const {
    const int slot = Slot(profession, sex);
    // Profession 4 passes Slot as 8 or 9 but has no introduction.
    if (slot < 0 || slot > 7) return "";
    const char* text = GetStr(kLoginScenceProfIntro0 + slot, var);
    return text != nullptr ? text : "";
}

int SLoginScenceCfg::GetProfIntroInt(int profession, int var, int sex) const {
    const int slot = Slot(profession, sex);
    return slot < 0 || slot > 7 ? -1 : GetInt(kLoginScenceProfIntro0 + slot, var);
}
