// The arena strength of a pet: its attack and defence with the equipment bonus, the fight value
// that ranks the player's pets and the snapshot the arena registers.
#include <cstring>

#include "item/zor_item.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_crtfight.h"
#include "runtime/zor_bytecodec.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

// Numbers the weights from the first fight value key, so those keys must stay consecutive.
int32_t FightValCfg(int32_t n) {
    return SCreatureCfgInt(kCrtFightVal, kCrtFightVal0 + n);
}

}  // namespace

// All worn items write into the same array, so callers hand in one that starts at zero.
void SCreature::GetEquipAttr(int32_t* out) const {
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        if (const SItem* item = GetEquipItem(slot)) item->GetEquipAttr(out);
    }
}

// Physical plus magic attack, with an equipment bonus when an attribute array is given; null
// leaves the bonus out.
int32_t SCreature::CalcFinalAtk(const int32_t* e) const {
    int32_t bonus = 0;
    if (e != nullptr) {
        int32_t a = (e[16] + e[22]) * FightValCfg(0) + e[30] * FightValCfg(1);
        // Five attribute groups lie ten apart, so the last pass reads up to index 85.
        for (int32_t k = 0; k < 5; ++k) {
            a += FightValCfg(2) * e[40 + 10 * k] + FightValCfg(3) * e[41 + 10 * k] +
                 FightValCfg(4) * e[44 + 10 * k] + FightValCfg(5) * e[45 + 10 * k];
        }
        // The final weight is in ten-thousandths: a sum of 5000 with a weight of 2000 adds 1000.
        bonus = FightValCfg(6) * a / 10000;
    }
    return GetPhyAtk() + bonus + GetMagAtk();
}

int32_t SCreature::CalcFinalDef(const int32_t* e) const {
    int32_t bonus = 0;
    if (e != nullptr) {
        // Weight 1 is shared with the attack formula, so changing it moves both values.
        int32_t d = (e[20] + e[26]) * FightValCfg(7) + e[32] * FightValCfg(1);
        for (int32_t k = 0; k < 5; ++k)
            d += FightValCfg(8) * e[42 + 10 * k] + FightValCfg(9) * e[43 + 10 * k];
        bonus = FightValCfg(10) * d / 10000;
    }
    return GetPhyDefense() + bonus + GetMagDefense();
}

int32_t SCreature::CalcFightVal() const {
    int32_t e[kCrtEquipAttrNum] = {};
    GetEquipAttr(e);
    // A percentage that each skill raises: attributes of 1200 with skills worth 15 and 10 give
    // 1200 * 125 / 100 = 1500.
    int32_t p = 100;
    for (int32_t i = 0; i < GetDescSkillCnt(); ++i) {
        if (const SSkill* skill = GetDescSkillByIdx(i)) p += skill->GetCombatVal();
    }
    return (CalcFinalAtk(e) + CalcFinalDef(e) + GetExplode() + GetExplodeDefense()) * p / 100;
}

void SCreature::FillFightSnapshot(SCrtFightCrtInfo& out) const {
    // Clears old contents first, so skill places the pet doesn't fill keep their defaults.
    out = SCrtFightCrtInfo();
    SByteWriter(out.head.uuid, kCrtFightUUIDLen).Text(m_UUID, kCrtFightUUIDLen);
    SByteWriter(out.head.name, kCrtFightNameLen).Text(m_Name, kCrtFightNameLen);
    out.head.templateId = GetTemplateID();
    out.head.level = uint16_t(GetLv());
    out.head.variation = uint8_t(IsVariation());
    out.head.character = uint8_t(m_Character);
    int32_t e[kCrtEquipAttrNum] = {};
    GetEquipAttr(e);
    out.attack = CalcFinalAtk(e);
    out.defence = CalcFinalDef(e);
    out.fatal = GetExplode();
    out.fatalResist = GetExplodeDefense();
    out.fightVal = CalcFightVal();
    // Copies at most kCrtFightSkillNum skills, while the fight value above counts all of the pet's
    // skills.
    for (int32_t i = 0; i < kCrtFightSkillNum && i < GetDescSkillCnt(); ++i)
        out.skills[i] = m_DescSkills[size_t(i)];
}
