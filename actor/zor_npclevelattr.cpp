// Loading an actor's attribute bases from the formula blocks of its template row by level
// and difficulty, and the one-time strengthening of instance monsters.
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npctemplateset.h"
#include "runtime/zor_logicint.h"

namespace {

// The slot of a difficulty: 0 for -1 (and below), d + 1 for 0..2, -1 above.
int SlotOf(int32_t difficulty) {
    // Difficulty -1 gives slot 0 and 2 gives slot 3; 3 gives -1, which the loaders answer with 0
    // instead of reading past their blocks.
    if (difficulty < 0) return 0;
    return difficulty + 1 < kNpcLevelSlots ? difficulty + 1 : -1;
}

int NpcCfg(int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, key) : -1;
}

}  // namespace

// A template row holds one block of columns per slot, laid end to end from col, so slot 2 starts
// two block widths after col. A factor of 0 or less marks an unused block and gives 0. With
// withOffset the configured level offset is added in 64 bits before the formula runs.
int32_t SNpc::LoadLevelAttrCircle(int32_t level, int32_t difficulty, int col, bool withOffset) const {
    const int slot = SlotOf(difficulty);
    if (slot < 0) return 0;
    SNpcTemplateQueryer t(m_TemplateId);
    const int first = col + kNpcLevelCircleCols * slot;
    const int32_t factor = t.GetInt(first + kLevelCircleFactor);
    if (factor <= 0) return 0;
    const int64_t l = withOffset ? int64_t{level} + NpcCfg(kNpcAttrInitLvAppend) : level;
    return SNpcNumeric::LevelComput(l, factor, t.GetInt(first + kLevelCircleSquare),
                                    t.GetInt(first + kLevelCircleLinear),
                                    t.GetInt(first + kLevelCircleConst));
}

int32_t SNpc::LoadLevelAttrLine(int32_t level, int32_t difficulty, int col, bool withOffset) const {
    const int slot = SlotOf(difficulty);
    if (slot < 0) return 0;
    SNpcTemplateQueryer t(m_TemplateId);
    const int first = col + kNpcLevelLineCols * slot;
    const int32_t a = t.GetInt(first + kLevelLineRate);
    const int32_t b = t.GetInt(first + kLevelLineBase);
    // One positive value is enough: rate 0 with base 50 is still computed, while 0 and 0 give 0.
    if (a < 1 && b < 1) return 0;
    const int64_t l = withOffset ? int64_t{level} + NpcCfg(kNpcAttrInitLvAppend) : level;
    return SNpcNumeric::LevelComputLine(l, a, b);
}

// Takes the actor's current life limit in place of the level, and a slot instead of a difficulty.
int32_t SNpc::LoadBloodAttrCircle(int slot, int col) const {
    if (slot < 0 || slot >= kNpcLevelSlots) return 0;
    SNpcTemplateQueryer t(m_TemplateId);
    if (!t.IsValid()) return 0;
    const int first = col + kNpcLevelCircleCols * slot;
    const int64_t m = GetLifeUpLimit(compound_current_idx);
    // With square 0, linear 2, constant 100, factor 5000 and a life limit of 1000 this is (2000 +
    // 100) * 5000 / 10000 = 1050. The first term multiplies four 32-bit values, which can overflow
    // 64 bits, hence the wider type. Dividing last keeps the precision.
    const __int128 v =
        (__int128(t.GetInt(first + kLevelCircleSquare)) * m * m +
         __int128(t.GetInt(first + kLevelCircleLinear)) * m + t.GetInt(first + kLevelCircleConst)) *
        t.GetInt(first + kLevelCircleFactor) / 10000;
    return v < 0 ? 0 : (v > kCompoundMax ? kCompoundMax : int32_t(v));
}

// Works from the actor's own level, without the configured offset, so m_Level must be set before
// the call.
int32_t SNpc::LoadBaseLineAttr(int32_t difficulty, int col) const {
    const int slot = SlotOf(difficulty);
    if (slot < 0) return 0;
    SNpcTemplateQueryer t(m_TemplateId);
    const int first = col + kNpcBaseLineCols * slot;
    const int32_t factor = t.GetInt(first + kBaseLineFactor);
    if (factor < 1) return 0;
    return SNpcNumeric::LevelComputLine2(m_Level, factor, t.GetInt(first + kBaseLineRate),
                                         t.GetInt(first + kBaseLineBase));
}

// Fills the bases from the template row for the current level. Life is set first because the blood
// attributes near the end are computed from the life limit.
void SNpc::LoadLevelAttr(int32_t difficulty) {
    const int32_t lv = m_Level;
    m_Compound[0].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaLife, true));
    m_Compound[1].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaMana, true));
    // Experience takes the plain level, without the offset that the other level attributes here
    // get.
    m_KillExp = LoadLevelAttrCircle(lv, difficulty, kNpcTaKillExp, false);
    m_Compound[7].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaMinistun, true));
    m_Compound[8].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaMinistunResist, true));
    m_Compound[6].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaExplode, true));
    m_Compound[5].Set(compound_base_idx, LoadLevelAttrCircle(lv, difficulty, kNpcTaExplodeResist, true));
    for (int dot = 0; dot < kNpcRangeNum; ++dot) {
        m_Range[dot].end[range_low_idx].Set(
            compound_base_idx,
            LoadLevelAttrCircle(lv, difficulty, kNpcTaDotDamageLow + kNpcDotCircleCols * dot, true));
    }
    for (int dot = 0; dot < kNpcRangeNum; ++dot) {
        m_Range[dot].end[range_high_idx].Set(
            compound_base_idx,
            LoadLevelAttrCircle(lv, difficulty, kNpcTaDotDamageHigh + kNpcDotCircleCols * dot, true));
    }
    for (int dot = 0; dot < kNpcDotDefenses; ++dot) {
        m_Compound[12 + dot].Set(
            compound_base_idx,
            LoadLevelAttrLine(lv, difficulty, kNpcTaDotDefense + kNpcDotLineCols * dot, true));
    }
    // A difficulty above the last slot falls back to slot 0 here, whereas the loaders above give 0
    // for it.
    const int slot = SlotOf(difficulty) < 0 ? 0 : SlotOf(difficulty);
    m_Compound[9].Set(compound_base_idx, LoadBloodAttrCircle(slot, kNpcTaPhyMinistunResist));
    m_Compound[10].Set(compound_base_idx, LoadBloodAttrCircle(slot, kNpcTaMagMinistunResist));
    SNpcTemplateQueryer t(m_TemplateId);
    m_PhyMinistunRecov = t.GetInt(kNpcTaPhyMinistunRecovery);
    m_MagMinistunRecov = t.GetInt(kNpcTaMagMinistunRecovery);
}

void SNpc::LoadBaseCompAttr(int32_t difficulty) {
    // The order matters: these columns fill compounds 15 to 19 one after another.
    const int cols[] = {kNpcTaIgnoreResist, kNpcTaDecDmg, kNpcTaPhyVal, kNpcTaMagVal, kNpcTaElemVal};
    for (int i = 0; i < 5; ++i)
        m_Compound[15 + i].Set(compound_base_idx, LoadBaseLineAttr(difficulty, cols[i]));
    SNpcTemplateQueryer t(m_TemplateId);
    for (int k = 0; k < kNpcAppendAttrGroups; ++k) {
        const int first = kNpcTaAppendAttr + kNpcAppendAttrGroupCols * k;
        const uint32_t type = uint32_t(t.GetInt(first + kNpcAppendAttrType));
        const uint32_t sub = uint32_t(t.GetInt(first + kNpcAppendAttrSubType));
        // The casts to unsigned turn negative values into huge ones, so this one test drops them
        // along with those of 5 and above.
        if (type >= 5 || sub >= 5) continue;
        // Type and subtype form a 5 by 5 grid in compounds 20 to 44: type 2 with subtype 3 is 20 +
        // 10 + 3 = 33. When two groups name the same pair, both write the same compound and the
        // later group comes last.
        m_Compound[20 + 5 * type + sub].Set(compound_base_idx,
                                            LoadBaseLineAttr(difficulty, first + kNpcAppendAttrVal));
    }
}

void SNpc::RecalcAttr(int32_t n) {
    using zor_logicint::Add32;
    using zor_logicint::Mul32;
    // The configured polynomial gives a total percentage, and 100 is taken off to leave the
    // change. With coefficients 1, 10 and 100 and n = 3 the total is 139, so the life limit is
    // modified by 39 percent.
    const int32_t lifeP =
        Add32(Add32(Add32(Mul32(NpcCfg(kNpcRuntimeLA), Mul32(n, n)), Mul32(NpcCfg(kNpcRuntimeLB), n)),
                    NpcCfg(kNpcRuntimeLC)),
              -100);
    ModLifeUpLimit(compound_percent_idx, lifeP);
    // Comes after the limit is changed, so that life is filled to the new limit.
    SetLifePercent(100);
    const int32_t lineP =
        Add32(Add32(Add32(Mul32(NpcCfg(kNpcRuntimeMDefD), Mul32(n, n)), Mul32(NpcCfg(kNpcRuntimeMDefE), n)),
                    NpcCfg(kNpcRuntimeMDefF)),
              -100);
    for (uint32_t id : {8u, 9u, 10u}) ModCompoundAttr(id, compound_percent_idx, lineP);
}
