/*
 * Binds the four mount evolution tables to their text files and wraps cell reads so that callers
 * need no null test. A read fetches the calling core's current table anew and falls back to -1, an
 * empty string or 0 rows when there is none. The two weighted tables add up their weight column on
 * load, and RandomRow later draws against that sum.
 */
#include "pet/zor_rideevolutioncfg.h"

#include "server/zor_logicrand.h"

SRideEvolutionCfgCreator SRideEvolutionCfg::m_Creator("./settings/npc/rideevolution.txt");
SRideSuperAttrCfgCreator SRideSuperAttrCfg::m_Creator("./settings/npc/ridesuperattr.txt");
SRideSpecialSkillCfgCreator SRideSpecialSkillCfg::m_Creator("./settings/npc/ridespecialskill.txt");
SRideEvolWelfareCfgCreator SRideEvolWelfareCfg::m_Creator("./settings/npc/rideevolutionwelfare.txt");

SRideEvolutionCfg::~SRideEvolutionCfg() = default;
SRideSuperAttrCfg::~SRideSuperAttrCfg() = default;
SRideSpecialSkillCfg::~SRideSpecialSkillCfg() = default;
SRideEvolWelfareCfg::~SRideEvolWelfareCfg() = default;

// The rows must be in place before they are summed; when the base load fails, the old total stays
// untouched.
bool SRideWeightedCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    m_Total = 0;
    for (int row = 0; row < GetRowNum(); ++row) m_Total += GetInt(row, m_WeightCol);
    return true;
}

// Walks the running sum until it passes the draw. With weights 30, 0 and 70 a draw of 29 gives row
// 0 and a draw of 30 gives row 2, so a row of weight 0 is not drawn.
int32_t SRideWeightedCfg::RandomRow() const {
    if (m_Total < 1) return -1;
    const int64_t r = SLogicRand(int32_t(m_Total));
    int64_t sum = 0;
    for (int row = 0; row < GetRowNum(); ++row) {
        sum += GetInt(row, m_WeightCol);
        if (sum > r) return row;
    }
    return -1;
}

int32_t SRideEvolInt(int32_t row, int32_t col) {
    const SRideEvolutionCfg* cfg = SGetRideEvolutionCfg();
    return cfg != nullptr ? cfg->GetInt(row, col) : -1;
}

const char* SRideEvolStr(int32_t row, int32_t col) {
    const SRideEvolutionCfg* cfg = SGetRideEvolutionCfg();
    return cfg != nullptr ? cfg->GetStr(row, col) : "";
}

int32_t SRideEvolRowNum() {
    const SRideEvolutionCfg* cfg = SGetRideEvolutionCfg();
    return cfg != nullptr ? cfg->GetRowNum() : 0;
}

int32_t SRideSuperAttrInt(int32_t row, int32_t col) {
    const SRideSuperAttrCfg* cfg = SGetRideSuperAttrCfg();
    return cfg != nullptr ? cfg->GetInt(row, col) : -1;
}

int32_t SRideSuperAttrRowNum() {
    const SRideSuperAttrCfg* cfg = SGetRideSuperAttrCfg();
    return cfg != nullptr ? cfg->GetRowNum() : 0;
}

const char* SRideSuperAttrStr(int32_t row, int32_t col) {
    const SRideSuperAttrCfg* cfg = SGetRideSuperAttrCfg();
    return cfg != nullptr ? cfg->GetStr(row, col) : "";
}

int32_t SRideWelfareInt(int32_t row, int32_t col) {
    const SRideEvolWelfareCfg* cfg = SGetRideEvolWelfareCfg();
    return cfg != nullptr ? cfg->GetInt(row, col) : -1;
}
