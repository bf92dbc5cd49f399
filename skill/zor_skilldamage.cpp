// The damage of one hit on one target: the damage entries fed to the actor's attribute algebra,
// criticals, the pvp balance, heals and protection honors, the mini-stun lines and the hurt
// reaction (normal hurt, hurt-back, pause) with its movement; applying a record's numbers and
// statuses to the target; and the one-shot hit of a missile.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "actor/zor_damagewrapper.h"
#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "npc/zor_motiondata.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_logicrand.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missle.h"
#include "skill/zor_missletemplate.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillhitkey.h"

namespace {

using namespace skillhit;

// Attack type bit that lets a hit go on against a dead target; without it CalcDamage, ApplyDamage
// and the last part of CalcReaction stop there.
constexpr uint32_t kAttackDead = 32;
// Slot layout of a damage array: the five elements follow from slot 3, so slots 0 to 7 are in use
// and kDamageRecordNum has to cover them.
constexpr int kSlotPhy = 0, kSlotMag = 1, kSlotIgnore = 2, kSlotElem = 3;
// These counts also shape statusBits: elements take bits 0 to 4 and debuffs bits 5 to 10.
// ApplyDamage decodes the same layout, so both sides must change together.
constexpr int kElemNum = 5, kDebuffNum = 6;
// Blocks the hurt-back and also the small push of a normal mini-stun.
constexpr int32_t kSpecialNoHurtBack = 4;
constexpr int32_t kSpecialNoHurtAway = 8;
constexpr int32_t kSpecialDieOnKnock = 0x4000;
constexpr int32_t kFuncNoForceCtrl = 256;
constexpr int kElemStatusCol = 551;  // actor template columns 551..555
// A missile template's collision flag that forces control on its hits.
constexpr int32_t kMissleForceCtrl = 32;
// The fly style of a knock-away that ignores the target's no-knock-away flag.
constexpr int kFlyStyleAlways = 2;
// Hurt-away flags of a hit key and the pursue modes of the flight direction.
constexpr int32_t kHurtAwayPursue = 1, kHurtAwayPitch = 2, kHurtAwayLandAtCast = 4;
// The catch effect of a hit that throws the actor the caster holds.
constexpr int32_t kCatchThrow = 2;
// Fly distances and gravities of the tables are kept divided by these (skill_attr_flydist,
// skill_attr_flyg); the landing rise is worked out in the tables' own units.
constexpr int32_t kFlyUnitScale = 20, kFlyGravityScale = 400;
constexpr int kPursueToward = 0, kPursueLimited = 1, kPursueKeep = 2;
// A caster nearer than 200 to the target keeps the hit's direction for the flight.
constexpr int64_t kHurtAwayNear2 = 40000;
// A normal mini-stun pushes an overlapping target this far beyond the two bodies' reach.
constexpr int kMinistunPushGap = 64;
// Mode 14 of a flight: take the reached x, y and z.
constexpr uint32_t kFitPos = 14;

int CfgInt(int key) {
    const SNpcCfg* cfg = SGetNpcCfg();
    return cfg != nullptr ? cfg->GetInt(kNpcCommonVar, key) : 0;
}

// The range is symmetric, so a saturated value can still be negated in 32 bits.
int32_t Sat32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, -2147483647, 2147483647));
}

// The 3-D distance between two points.
int Dist3(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    // Widened before subtracting, so coordinates of opposite sign can't overflow 32 bits.
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y, dz = int64_t(a.z) - b.z;
    return int(g_MathUtility.Sqrt(dx * dx + dy * dy + dz * dz));
}

// Half a turn away, kept within 0..65535.
int32_t Opposite(int32_t dir) {
    return dir > 32768 ? dir - 32768 : dir + 32768;
}

}  // namespace

// True when the percentage or some kind's base or per-level column is above 0. The callers use it
// to tell a harmful skill from a pure heal, which gets no defence-ignoring slot, debuff roll or
// keep honor.
bool SSkill::ChkPositiveDmg() const {
    if (!Row().IsValid()) return false;
    if (Int(skill_attr_npcdamage_percent) > 0) return true;
    for (int k = 0; k < kSkillDamageKinds; ++k)
        if (Int(skill_attr_damage_val_0 + 2 * k) > 0 || Int(skill_attr_damage_lvp_0 + 2 * k) > 0) return true;
    return false;
}

void SSkill::CalcHurtawayParam(int direction, int distance, int height, int& x, int& y, int& z) {
    // Sine and cosine are scaled by 65536, hence the shift: a cosine of 32768 with distance 100
    // gives x = 50. The product is taken in 64 bits so that it can't overflow.
    x = int(int64_t(g_MathUtility.AngleCos(direction)) * distance >> 16);
    y = int(int64_t(g_MathUtility.AngleSin(direction)) * distance >> 16);
    z = height;
}

// Fills the slots in a fixed order: raw values with their status rolls, then the critical, the pvp
// balance and the status list hooks, and last the clearing of kinds the caster doesn't deal. Each
// stage works on the values left by the one before, so moving one changes the result.
void SSkill::CalcDamageSlots(SDamageRecord& record, SNpc& caster, SNpc& target, int damageRate,
                             int explodeRate, SDamageHelper* helper, SOutputDamageInfo* slots,
                             SOutputDamageInfo* back) {
    const bool positive = ChkPositiveDmg();
    const int kinds = caster.GetAttackDmgType();
    const int type = Int(skill_attr_damage_type);
    SNpcNumeric& numeric = caster.GetNumeric();
    for (int k = 0; k < 2; ++k) {
        if ((kinds & (1 << k)) == 0) continue;
        // The value kinds are numbered 0 and 1 for physical and magic, 2 to 6 for the elements, 7
        // to 11 for the element statuses and 12 to 17 for the debuffs.
        int64_t v = CalcCurDamageVal(&caster, k), p = CalcCurNpcDmgP(k);
        if (v == 0 && p == 0) continue;
        int harm = 1;
        // One negative number makes the pair a heal: both signs flip and harm becomes 0, so v =
        // -50 and p = 0 go in as 50 and 0.
        if (v < 0 || p < 0) v = -v, p = -p, harm = 0;
        slots[kSlotPhy + k] = {type, numeric.GetPhyMagDamageTo(k, &target, harm, v, p, damageRate)};
    }
    // Filled whatever kinds the caster deals, and for that reason not among the slots cleared at
    // the end.
    if (positive)
        slots[kSlotIgnore] = {type,
                              numeric.GetIgnoreDefenseDamageTo(&target, 0, GetDamagePercent(), damageRate)};
    const int elemKinds = caster.GetAttackElemDmgType();
    // Bit 4 of the attack kinds opens the elements as a whole; elemKinds then picks them one by
    // one.
    if ((kinds & 4) != 0 && elemKinds != 0) {
        for (int e = 0; e < kElemNum; ++e) {
            if ((elemKinds & (1 << e)) == 0) continue;
            const int64_t v = CalcCurDamageVal(&caster, e + 2), p = CalcCurNpcDmgP(e + 2);
            if (v >= 0 && p >= 0) {
                slots[kSlotElem + e] = {type, numeric.GetElemDamageTo(&target, 1, e, v, p, damageRate)};
                const int tv = CalcCurDamageVal(&caster, e + 7), tp = CalcCurNpcDmgP(e + 7);
                // An element's status is rolled only on its harmful branch and only with a
                // positive status value; a healing element sets no bit.
                if ((tv > 0 || tp > 0) && SLogicRandPercent(int32_t(numeric.GetElemDmgTrigProb(&target, e))))
                    record.statusBits |= 1u << e;
            } else {
                slots[kSlotElem + e] = {type, numeric.GetElemDamageTo(&target, 0, e, -v, -p, damageRate)};
            }
        }
    }
    if (positive) {
        for (int j = 0; j < kDebuffNum; ++j) {
            const int v = CalcCurDamageVal(&caster, 12 + j), p = CalcCurNpcDmgP(12 + j);
            const int base = Int(skill_attr_debuffbaseprob_0 + j);
            if ((v > 0 || p > 0) &&
                SLogicRandPercent(int32_t(numeric.GetDebuffDmgTrigProb(&target, j, base))))
                record.statusBits |= 1u << (5 + j);
        }
    }
    // The critical chance: the caster's explode value against the target's resistance.
    const int64_t e = caster.GetExplode(3), r = target.GetExplodeRist(3);
    // Example: e = 300, r = 200, first parameter 500, second 10 at level 50 give s = 1500; a third
    // parameter of 100 then makes c = 100 * 300 / 1500 = 20. A sum of 0 skips the division and
    // uses e itself.
    const int64_t s =
        r + e + CfgInt(kNpcExplodeParamA) + int64_t(CfgInt(kNpcExplodeParamA + 1)) * caster.GetCalcLevel();
    const int64_t c = s != 0 ? int64_t(CfgInt(kNpcExplodeParamA + 2)) * e / s : e;
    // The extra chance is held in tenths of a percent and its fraction is dropped: 25 adds 2.
    int chance = Sat32(Int(skill_attr_explode_prob) + m_ExtraExplodeProb / 10 + c);
    chance = caster.GetStatusList().OnExplodeOut(target.GetIndex(), chance);
    // The key's rate scales what the caster's statuses have made of the chance; the target's
    // statuses come after it, so their change is not scaled.
    chance = Sat32(int64_t(chance) * explodeRate / 100);
    chance = target.GetStatusList().OnExplodeIn(caster.GetIndex(), chance);
    bool exploded = false;
    if (chance > 0 && SLogicRandPercent(chance)) {
        exploded = true;
        // A percentage of the whole value, not a bonus on top: 150 turns 1000 into 1500. It
        // reaches every slot, heals included.
        const int64_t times = Int(skill_attr_explode_damage) + m_ExtraExplodeDamage / 10;
        for (int i = 0; i < kDamageRecordNum; ++i)
            slots[i].value = SClampDamage(slots[i].value * times / 100);
        OnHonorExplode(caster.GetIndex(), helper, positive);
    }
    const SMap* map = caster.GetMap();
    if (map != nullptr && map->NeedPvpBalance() != 0) {
        // A percentage as well, applied after the critical, so a slot of 1000 with a critical of
        // 150 and a balance of 60 ends at 900.
        const int64_t b = CfgInt(kNpcDmgCalParamB);
        for (int i = 0; i < kDamageRecordNum; ++i)
            if (slots[i].value != 0) slots[i].value = SClampDamage(slots[i].value * b / 100);
    }
    SDamageWrapper main(slots, kDamageRecordNum, Int(skill_attr_hurtpercent));
    // Nothing else in this method touches back, so damage returned to the caster can come only
    // from the two hooks below.
    SDamageWrapper attacker(back, kDamageRecordNum, 0);
    caster.GetStatusList().OnDotOut(target.GetIndex(), main, attacker, 0, m_Id);
    target.GetStatusList().OnDotIn(caster.GetIndex(), main, attacker, 0, m_Id);
    // Done after the hooks, so a value left in the slot of a kind the caster doesn't deal is
    // dropped.
    for (int el = 0; el < kElemNum; ++el)
        if ((elemKinds & (1 << el)) == 0 || (kinds & 4) == 0) slots[kSlotElem + el].value = 0;
    if ((kinds & 1) == 0) slots[kSlotPhy].value = 0;
    if ((kinds & 2) == 0) slots[kSlotMag].value = 0;
    record.hitMarks = exploded ? 1 : 0;
}

// Works out one hit into record: the numbers are only stored, for ApplyDamage to apply later,
// while the reaction moves the target and starts its hurt action at once through CalcReaction. A
// missing actor, map or skill row leaves record as it was.
void SSkill::CalcDamage(SDamageRecord& record, int casterIndex, const SLogicVectorBase& centre, int direction,
                        int targetIndex, int hitIndex, int framesAhead, int* pause,
                        SDamageRecord* pauseRecord, const SSkillCalcEnv& env, int missileIndex,
                        int scaledCastTime, bool noStatus, SDamageHelper* helper) {
    (void)scaledCastTime;
    // Cleared before the early returns, so the caller reads 0 when the hit is dropped.
    if (pause != nullptr) *pause = 0;
    SNpc* caster = SSkillValidNpc(casterIndex);
    SNpc* target = SSkillValidNpc(targetIndex);
    if (caster == nullptr || target == nullptr || caster->GetMap() == nullptr || !Row().IsValid()) return;
    const uint32_t attackType = uint32_t(GetAttackType());
    if (target->IsDead() && (attackType & kAttackDead) == 0) return;
    const SMotionSkillDmgKeyFrame* key = GetDmgData(*caster, hitIndex);
    int32_t lineHits[2] = {};  // the physical and magic slots of life type, for the mini-stun lines
    // A skill without damage still goes through the reaction and the key's statuses; its lineHits
    // stay 0, so it can't lower the physical or magic line.
    if (Int(skill_attr_damage_avalable) != 0) {
        SOutputDamageInfo slots[kDamageRecordNum] = {};
        SOutputDamageInfo back[kDamageRecordNum] = {};
        CalcDamageSlots(record, *caster, *target, Rate(key, kDamageRate), Rate(key, kExplodeRate), helper,
                        slots, back);
        const bool positive = ChkPositiveDmg();
        // Taken after the critical, balance and hooks, but before the target's own CalcDamage and
        // the environment's rate, so the lines fall by a different number than life does.
        for (int k = 0; k < 2; ++k)
            if (slots[kSlotPhy + k].kind == 0) lineHits[k] = Sat32(slots[kSlotPhy + k].value);
        int aLife = 0, aMana = 0;
        caster->CalcDamage(targetIndex, back, 0, aLife, aMana, 0, 0, 0, 1);
        record.attackerLifeDamage = aLife;
        record.attackerManaDamage = aMana;
        int life = 0, mana = 0;
        target->CalcDamage(casterIndex, slots, caster->GetCalcLevel(), life, mana,
                           Int(skill_attr_hurtpercent), 0, positive ? 1 : 0, positive ? 1 : 0);
        // The environment's rate is a percentage and scales heals too: 50 turns 300 into 150.
        // Damage returned to the caster above is not scaled by it.
        life = Sat32(int64_t(env.damageRate) * life / 100);
        mana = Sat32(int64_t(env.damageRate) * mana / 100);
        // While the target's normal line is not 0, a harmful skill deals only the target's own
        // percentage: at 80, 150 becomes 120.
        if (positive && target->GetMinistunLine(npc_ministun_normal) != 0) {
            life = Sat32(int64_t(life) * target->GetMinistunDmgP() / 100);
            mana = Sat32(int64_t(mana) * target->GetMinistunDmgP() / 100);
        }
        record.lifeDamage = life;
        record.manaDamage = mana;
        // Negative numbers are heals. When both life and mana are healed, the mana ratio replaces
        // the life one; a limit of 0 skips the division.
        if (life < 0 || mana < 0) {
            const int32_t lifeMax = target->GetLifeUpLimit(compound_current_idx);
            const int32_t manaMax = target->GetManaUpLimit(compound_current_idx);
            int ratio = life < 0 && lifeMax != 0 ? int(-int64_t(life) / lifeMax) : 0;
            if (mana < 0 && manaMax != 0) ratio = int(-int64_t(mana) / manaMax);
            if (ratio != 0) OnHonorRecover(casterIndex, helper, ratio);
        }
        if (positive && target->IsKeepProtecting()) OnHonorKeep(targetIndex, &record);
    }
    CalcReaction(record, *caster, *target, centre, direction, hitIndex, framesAhead, pause, pauseRecord,
                 lineHits, missileIndex, helper);
    if (!noStatus) ApplyKeyStatus(*caster, *target, key, hitIndex, 2);
}

// A hit key decides alone through its switch. Without one, any nonzero knock-away chance,
// hurt-back chance or hurt percentage is enough.
bool SSkill::HasReaction(const SMotionSkillDmgKeyFrame* key) const {
    if (key != nullptr) return key->GetI32(kHurtSwitch) != 0;
    return GetHurtawayProb() != 0 || GetHurtbackProb() != 0 || Int(skill_attr_hurtpercent) != 0;
}

// Lowers one of the physical or magic lines by the slot's value; true when it reached 0, which
// the target's AI hears with the caster and the line.
static bool DropLine(SNpc& caster, SNpc& target, int line, int value) {
    // A line already at 0 returns false, so the AI hears of a break once, on the hit that empties
    // the line.
    if (value <= 0 || target.GetMinistunLine(line) <= 0) return false;
    if (line == npc_ministun_physical)
        target.ModPhyMinistunLV(-value);
    else
        target.ModMagMinistunLV(-value);
    if (target.GetMinistunLine(line) != 0) return false;
    target.GetAICtrl().OnMinistunHurt(&caster, line);
    return true;
}

// Lowers the target's mini-stun lines, settles whether the hit stuns, and fills record with a stun
// or a no-stun result before ApplyReaction carries it out. The checks that grant a stun come first
// and those that cancel one after them, so a forced stun can still be cancelled.
void SSkill::CalcReaction(SDamageRecord& record, SNpc& caster, SNpc& target, const SLogicVectorBase& centre,
                          int direction, int hitIndex, int framesAhead, int* pause,
                          SDamageRecord* pauseRecord, const int32_t* lineHits, int missileIndex,
                          SDamageHelper* helper) {
    const SMotionSkillDmgKeyFrame* key = GetDmgData(caster, hitIndex);
    if (!HasReaction(key)) return;
    bool stunned = false;
    int type = npc_ministun_normal;
    if (target.IsMinistunTypeEnabled(npc_ministun_physical)) {
        stunned = DropLine(caster, target, npc_ministun_physical, lineHits[0]) || stunned;
        // The type follows the line's state, not this hit: a physical line that was already 0 sets
        // the type without making the hit a stun.
        type =
            target.GetMinistunLine(npc_ministun_physical) == 0 ? npc_ministun_physical : npc_ministun_normal;
    }
    if (target.IsMinistunTypeEnabled(npc_ministun_magic)) {
        // DropLine stands left of the || so that it runs even when the physical line has just
        // broken; swapped, the magic line would keep its value on such a hit. When both lines are
        // empty the type ends as magic.
        stunned = DropLine(caster, target, npc_ministun_magic, lineHits[1]) || stunned;
        if (target.GetMinistunLine(npc_ministun_magic) == 0) type = npc_ministun_magic;
    }
    if (target.IsMinistunTypeEnabled(npc_ministun_normal)) {
        const int64_t m = caster.GetMiniStun(compound_current_idx);
        const int64_t a = int64_t(GetMinistun() + m_ExtraMinistun) * Rate(key, kMinistunRate) / 100;
        // Example: a skill mini-stun of 50 at a key rate of 80 gives a = 40, and with m = 200 the
        // amount is 140 * 200 / 100 = 280. The clamp keeps a strongly negative a from feeding the
        // line a negative amount.
        const int64_t amount = std::clamp<int64_t>((100 + a) * m / 100, 0, 2147483647);
        target.RecvMinistun(caster.GetIndex(), int32_t(amount));
        // Unlike the other two lines, this one stuns whenever it stands at 0 after the hit, even
        // if it was 0 before. The type is left alone, so an empty physical or magic line keeps its
        // name on the stun.
        if (target.GetMinistunLine(npc_ministun_normal) == 0) {
            stunned = true;
            target.GetAICtrl().OnMinistunHurt(&caster, npc_ministun_normal);
        }
    }
    const SMissle* missile = SSkillLiveMissle(missileIndex);
    // The missile's flag forces control on its own; otherwise the key's flag decides, and the
    // skill's ForceCtrl counts only without a key.
    const bool forced =
        (missile != nullptr && (SMissleAttrQueryer(missile->GetTemplateId()).GetInt(missle_mcolide_flag) &
                                kMissleForceCtrl) != 0) ||
        (key != nullptr ? skillhit::HasFlag(*key, kFlagForceCtrl) : ForceCtrl());
    // Resetting the type to normal matters for the next check, which lets a target under
    // no-control shrug off a forced stun.
    if (forced && !target.ChkFunctionType(kFuncNoForceCtrl) && !stunned) {
        stunned = true;
        type = npc_ministun_normal;
    }
    const int time = GetMinistunTime();
    // Cancels only stuns of the normal type; one from a broken physical or magic line goes
    // through.
    if (target.IsNoCtrling() && type == npc_ministun_normal) stunned = false;
    // A key of reaction kind 0 never stuns, whichever line broke.
    if (key != nullptr && key->GetI32(kReactKind) == 0) stunned = false;
    // -1 means no pause at all, while 0 goes on, because the target's own extra pause may still
    // make up a step.
    int pauseTime = -1;
    if (key != nullptr && skillhit::HasFlag(*key, kFlagAlwaysPause))
        pauseTime = key->GetU16(kAttackPause);
    else if (IsFadeMinistunAllowed() != 0 && !stunned)
        pauseTime = key != nullptr ? key->GetU16(kAttackPause) : 0;
    if (pauseTime >= 0) {
        // One step is 50 units and the rest is dropped: 100 from the target plus 149 from the key
        // give 4 steps. With *pause at 0 on entry, less than one full step writes nothing.
        const int steps = (target.GetDeltaAtkPauseTime() + pauseTime) / 50;
        if (pause != nullptr && steps > *pause) {
            *pause = steps;
            if (pauseRecord != nullptr) {
                pauseRecord->victim = SNpcValidater(target.GetId(), target.GetIndex());
                pauseRecord->hurtType = damage_hurt_pause;
                pauseRecord->hurtParam[0] = steps;
                pauseRecord->hurtParam[1] = int32_t(caster.GetDir());
            }
        }
    }
    if (stunned) {
        record.ministunType = uint8_t(type);
        // Example: no extra frames, a time of 10 and a key rate of 150 give 12 * 150 / 100 = 18
        // frames.
        const int frames = (GetExtraAtkMinistunFrames() + time + 2) * Rate(key, kMinistunTimeRate) / 100;
        CalcMiniStun(record, frames, caster, target, centre, direction, hitIndex, framesAhead);
    } else {
        record.ministunType = 0;
        record.hurtType = damage_hurt_nostun;
        record.noStun = 1;
    }
    if (target.IsAlive() && SNpcMotionActor(target.GetIndex()).GetPosType() == 0) target.OnSkyAtked();
    // Record is complete by now, but a dead target is not moved or put into a hurt action unless
    // the attack type allows it.
    if (target.IsDead() && (uint32_t(GetAttackType()) & kAttackDead) == 0) return;
    const int catchEffect = key != nullptr ? int(key->GetI32(kCatchEffect)) : GetCatchEF();
    // Comes after CalcMiniStun, because CalcHurtaway compares the target's catcher with the caster
    // to choose where a throw starts.
    if (catchEffect == 2) caster.ForceThrow(key != nullptr && key->GetI32(kReactKind) == 2 ? 0 : 1);
    // A no-stun hit passes too: ApplyReaction then does nothing but report honors.
    if (record.hurtType != damage_hurt_none)
        ApplyReaction(record, caster, target, hitIndex, framesAhead, helper);
}

// Writes the mildest reaction first and lets stronger ones overwrite it: normal hurt, then
// knock-away, then hurt-back. A stage that is barred or fails its roll leaves the earlier result
// standing. The target's forced type can pin the outcome: 1 and 2 stay at normal hurt, 3 goes
// straight to hurt-back.
void SSkill::CalcMiniStun(SDamageRecord& record, int time, SNpc& caster, SNpc& target,
                          const SLogicVectorBase& centre, int direction, int hitIndex, int framesAhead) {
    SLogicVectorBase point = target.GetPos();
    target.GetAction().GetHuntingPos(framesAhead, point);
    int32_t h = direction;
    if (&caster == &target) {
        // Caster and target are the same actor, so there is no line between them; the push goes
        // against its own facing.
        h = Opposite(int32_t(caster.GetDir()));
    } else {
        const int32_t a = g_MathUtility.RotByZAxis(point.x - centre.x, point.y - centre.y);
        int32_t diff = std::abs(direction - a);
        // A full turn is 65536, so a difference above half a turn is measured the other way round.
        if (diff > 32768) diff = 65536 - diff;
        if (a != direction) {
            // Example: direction 1000 and a = 65000 differ by 1536, so half is 768; the remainder
            // 1536 is within half a turn, so h = 65768, which wraps to 232, midway across zero.
            const int32_t half = diff / 2;
            // Halfway along the shorter way from a toward the cast direction.
            const int32_t towards = ((direction - a + 65536) % 65536) <= 32768 ? half : -half;
            h = a + towards;
            if (h < 0) h += 65536;
            if (h >= 65536) h -= 65536;
        }
    }
    SLogicVectorBase pushed = point;
    const int push = CalcNormalMinistunPos(centre, h, caster, target, point, pushed);
    const SMotionSkillDmgKeyFrame* key = GetDmgData(caster, hitIndex);
    const int f = target.GetForceMinistunType();
    const int q = target.GetForceMinistunParam();
    // Flag 64 bars the normal hurt unless it is forced by type 1 or 2. When barred, the hurt type
    // keeps its old value and only the later stages can set one.
    if ((target.GetSpecialFlags() & 64) == 0 || f == 1 || f == 2) {
        record.hurtType = damage_hurt_normal;
        record.hurtParam[0] = time;
        // Normal hurt stores the reverse of the push direction, whereas hurt-back below stores h
        // itself.
        record.hurtParam[1] = Opposite(h);
        record.hurtParam[2] = pushed.x;
        record.hurtParam[3] = pushed.y;
        record.hurtParam[4] = pushed.z;
        record.hurtParam[5] = key != nullptr && key->GetI32(kReactKind) == 1 ? key->GetU8(kReactValue0)
                                                                             : GetHurtnormalActType();
        if (f != 0) {
            record.hurtParam[5] = f == 1 ? 0 : 1;
            // The forced time is given in units of which 50 make one frame: 500 becomes 10. A
            // value of -1 is passed on unchanged.
            record.hurtParam[0] = q != -1 ? q / 50 : -1;
        }
    }
    if (f != 0 && f != 3) return;
    if (f == 0 && CalcHurtaway(record, time, caster, target, centre, direction, hitIndex, point)) return;
    if ((target.GetSpecialFlags() & kSpecialNoHurtBack) != 0) return;
    int base = 0;
    if (f != 3) {
        if (key != nullptr) {
            // On a key of kind 3 the first value is the distance and the second the chance.
            if (key->GetI32(kReactKind) != 3 || !SLogicRandPercent(key->GetI32(kReactValue1))) return;
            base = key->GetI32(kReactValue0);
        } else {
            if (GetHurtbackProb() < 1) return;
            base = HurtbackDist();
        }
    } else {
        // A forced hurt-back takes its distance without any chance roll.
        base = key != nullptr ? key->GetI32(kReactValue0) : HurtbackDist();
    }
    // The random part is drawn before the roll below, so a hit that fails the roll has used a draw
    // as well. The push already found is the least a positive distance can give.
    const int back = CalcHurtBackDist(base + m_ExtraHurtDist, SLogicRand(8, int32_t(target.GetId())), push,
                                      centre, target.GetPos());
    if (f != 3 && key == nullptr && !ExcHurtBack(caster.GetIndex(), target.GetIndex(), GetHurtbackProb()))
        return;
    record.hurtType = damage_hurt_back;
    // This is a distance, where normal hurt keeps its time, and ApplyReaction treats the two
    // differently. The sixth parameter is not written here and keeps its earlier value.
    record.hurtParam[0] = f == 3 ? q : back;
    record.hurtParam[1] = h;
    record.hurtParam[2] = point.x;
    record.hurtParam[3] = point.y;
    record.hurtParam[4] = point.z;
}

// Finds where a normal mini-stun puts a target standing too close and returns how far it really
// moves. That can be less than the step asked for when the ground search ends early, and is 0 when
// the search fails.
int SSkill::CalcNormalMinistunPos(const SLogicVectorBase& centre, int direction, SNpc& caster, SNpc& target,
                                  const SLogicVectorBase& targetPoint, SLogicVectorBase& out) {
    out = targetPoint;
    SMap* map = target.GetMap();
    if (map == nullptr || (target.GetSpecialFlags() & kSpecialNoHurtBack) != 0) return 0;
    const int reach = caster.GetCollideR() + target.GetCollideR();
    const int d = Dist3(centre, targetPoint);
    if (d >= reach + kMinistunPushGap) return 0;
    // Example: radii of 30 and 30 give a reach of 60; at a distance of 40 the step is 84, which
    // ends 124 away, 64 past the reach.
    const int step = reach - d + kMinistunPushGap;
    SLogicVector ahead(targetPoint.x, targetPoint.y, targetPoint.z);
    ahead.ExtendByAngle(direction, step);
    SLogicVectorBase end = targetPoint;
    if (map->GetGeometry().DetectGetGroundNextPos(targetPoint, ahead, step * 2, end, &target.GetBarrier(),
                                                  target.GetMoveCollideFilter(), target.GetCollideChkFlag(),
                                                  nullptr, nullptr, 0, 0) != 0)
        out = end;
    return Dist3(targetPoint, out);
}

// Works out a knock-away. Each false return comes before record is touched, so the caller can go
// on to the hurt-back with the normal hurt still in place.
bool SSkill::CalcHurtaway(SDamageRecord& record, int time, SNpc& caster, SNpc& target,
                          const SLogicVectorBase& centre, int direction, int hitIndex,
                          SLogicVectorBase point) {
    const SMotionSkillDmgKeyFrame* key = GetDmgData(caster, hitIndex);
    // Without a key the skill's own chance counts for the first hit only; later hits always pass.
    int chance = key != nullptr ? key->GetI32(kHurtAwayProb) : (hitIndex >= 1 ? 100 : GetHurtawayProb());
    if (HasFlag(skill_extra_ministun)) chance = 100;
    const int style = key != nullptr ? key->GetI32(kFlyStyle) : GetFlyStyle();
    // Tested before any roll, so a protected target uses no random draw here.
    if (style != kFlyStyleAlways && (target.GetSpecialFlags() & kSpecialNoHurtAway) != 0) return false;
    int distance = 0, height = 0, gravity = 0, airRate = 0, mode = 0;
    if (key != nullptr) {
        if (key->GetI32(kReactKind) != damage_hurt_away || !SLogicRandPercent(chance)) return false;
        distance = key->GetI32(kReactValue0);
        height = key->GetI32(kReactValue1);
        gravity = key->GetI32(kReactValue2);
        airRate = key->GetI32(kAirRate);
        const int shape = key->GetI32(kShapeKind);
        // Without the pursue flag the shape decides: kind 3, or kind 1 with its third value above
        // 32768, flies toward; other shapes use the limited mode.
        if ((key->GetI32(kHurtAwayFlags) & kHurtAwayPursue) != 0)
            mode = kPursueKeep;
        else
            mode =
                shape == 3 || (shape == 1 && key->GetI32(kShapeC) > 32768) ? kPursueToward : kPursueLimited;
    } else {
        if (chance < 1 || !ExcHurtAway(caster.GetIndex(), target.GetIndex(), chance)) return false;
        distance = GetFlyDist();
        height = GetFlyH();
        gravity = GetFlyG();
        airRate = Int(skill_attr_flyrate);
        mode = GetHurtawayDirPersuit();
    }
    // A negative distance turns into 1, not into its absolute value; 0 stays 0.
    if (distance < 0) distance = 1;
    // A throw starts the flight at the caster's hand: the key's offset from the caster (the
    // hit's centre already lies that offset away).
    if (key != nullptr && key->GetI32(kCatchEffect) == kCatchThrow && target.GetCatcher() == &caster)
        point = OffsetByCaster(*key, caster, caster.GetPos());
    const bool pitchAffects =
        key != nullptr ? (key->GetI32(kHurtAwayFlags) & kHurtAwayPitch) != 0 : IsHurtawayPitchAffect() != 0;
    if (pitchAffects) {
        const int32_t pitch = caster.GetAction().GetSkillActPitch();
        // Height must be changed first, since the next line shortens the distance it uses. With a
        // sine of 32768 and a distance of 100 the height gains 50.
        height += int(int64_t(g_MathUtility.AngleSin(pitch)) * distance >> 16);
        distance = int(int64_t(g_MathUtility.AngleCos(pitch)) * distance >> 16);
    }
    // Landing at the cast point: the rise that brings the flight down on the point cast at.
    int32_t cast[3] = {};
    // Replaces the table's height and any pitch added to it, but works from the distance the pitch
    // has already shortened. A cast x of 0 or less counts as no point.
    if (key != nullptr && (key->GetI32(kHurtAwayFlags) & kHurtAwayLandAtCast) != 0 &&
        caster.GetCurCastParam(cast[0], cast[1], cast[2]) && cast[0] > 0)
        height = g_MathUtility.CaluLastSpeed(centre, {cast[0], cast[1], cast[2]}, distance * kFlyUnitScale,
                                             gravity * -kFlyGravityScale) /
                 kFlyUnitScale;
    // With the next line the rate ends within 1..255, whatever the extra adds or takes away.
    airRate = std::clamp(airRate + m_ExtraHurtaway[3], 0, 255);
    if (airRate == 0) airRate = 1;
    const int32_t id = int32_t(target.GetId());
    // Two separate draws: the first varies the distance, the second the height.
    const int r1 = SLogicRand(8, id), r2 = SLogicRand(8, id);
    const int fly = std::max(distance + m_ExtraHurtaway[0] + r1, 0);
    const int64_t nx = int64_t(point.x) - caster.GetPosX(), ny = int64_t(point.y) - caster.GetPosY();
    // Starts as the hit's direction, which stands unless CalcHurtawayDir changes it.
    int32_t flight = direction;
    SNpcAction::CalcHurtawayDir(direction, centre, point, flight, mode,
                                nx * nx + ny * ny < kHurtAwayNear2 ? 1 : 0);
    SLogicVectorBase fitted = point;
    SMap* map = target.GetMap();
    // Without navigation data the flight starts from the unfitted point.
    if (map != nullptr && map->GetGeometry().HasNavigation())
        map->GetGeometry().FlyTo(target.GetPos(), point, kFitPos, &fitted, nullptr, nullptr, 0,
                                 map->GetBarrierChkFlag(), nullptr, nullptr);
    record.hurtType = damage_hurt_away;
    int32_t* p = record.hurtParam;
    // ApplyReaction reads these by position: start point, gravity, style, distance, height, air
    // rate and time. ApplyDamage also reads the style, so the order is shared by three methods.
    p[0] = fitted.x, p[1] = fitted.y, p[2] = fitted.z;
    p[3] = gravity;
    p[4] = style;
    p[5] = fly;
    p[6] = height + m_ExtraHurtaway[1] + r2;
    p[7] = airRate;
    p[8] = GetMinistunTime() == 0 ? CfgInt(kNpcHurtAwayLandKeepFrame) : time;
    // The direction travels in hitDir, not in the parameters; both appliers rebuild the flight
    // from it.
    record.hitDir = uint16_t(flight);
    return true;
}

// A positive d pushes: d = 100, push = 84 and r = 3 give 103. A negative d names the distance from
// the centre at which the target should end: d = -50 and r = 0 at 80 away give -30, while a target
// already nearer than 50 gets 0.
int SSkill::CalcHurtBackDist(int d, int r, int push, const SLogicVectorBase& centre,
                             const SLogicVectorBase& at) {
    int back = 0;
    if (d >= 1) {
        back = std::max(d, push) + r;
    } else {
        back = r + d;
        // The random part may weaken a pull but not turn it into a push: d = -5 with r = 7 gives
        // 0.
        if (d < 0 && back > 0) back = 0;
    }
    if (back >= 0) return back;
    const int pull = -back;
    const int dist = Dist3(at, centre);
    return pull <= dist ? pull - dist : 0;
}

bool SSkill::ExcHurtBack(int, int, int probability) {
    return SLogicRandPercent(probability);
}

bool SSkill::ExcHurtAway(int, int, int probability) {
    return SLogicRandPercent(probability);
}

void SSkill::ApplyReaction(SDamageRecord& record, SNpc& caster, SNpc& target, int hitIndex, int framesAhead,
                           SDamageHelper* helper) {
    // Honors are judged by what the target was doing when struck, so this must run before
    // ForceHurt below replaces its action.
    if (target.GetAction().GetDoing() == npc_doing_hurt) {
        if (target.GetAction().GetHurtType() == damage_hurt_away &&
            SNpcMotionActor(target.GetIndex()).GetPosType() == 0)
            OnHonorSky(caster.GetIndex(), helper);
        else if (target.IsLanding())
            OnHonorLand(caster.GetIndex(), helper);
        else
            OnHonorMinistun(caster.GetIndex(), helper);
    } else if (target.GetAction().GetDoing() == npc_doing_cast) {
        OnHonorBreak(caster.GetIndex(), target.GetIndex(), helper, &record);
    }
    const int32_t* p = record.hurtParam;
    const SNpcMinistunType type = SNpcMinistunType(record.ministunType);
    if (record.hurtType == damage_hurt_away) {
        // The target is put at the flight's start before the hurt action begins there.
        target.MoveTo(SLogicVectorBase{p[0], p[1], p[2]}, 1, 1);
        int x = 0, y = 0, z = 0;
        CalcHurtawayParam(record.hitDir, p[5], p[6], x, y, z);
        target.ForceHurt(type, damage_hurt_away, x, y, z, p[3], p[4], p[7], framesAhead + p[8],
                         caster.GetId(), hitIndex, m_Id);
        // The flight meets the caster's barrier like any other.
        target.ResetColExcepter(nullptr);
    }
    if (record.hurtType == damage_hurt_normal || record.hurtType == damage_hurt_back) {
        target.MoveTo(SLogicVectorBase{p[2], p[3], p[4]}, 1, 1);
        // Only a normal hurt has a time here to lengthen by the frames ahead; for a hurt-back the
        // first parameter is a distance and must stay as it is.
        const int t = p[0] + (record.hurtType == damage_hurt_normal ? framesAhead : 0);
        target.ForceHurt(type, record.hurtType, t, p[1], p[5], 0, 0, 102, 0, 0, -1, 0);
    }
}

// Applies a record worked out earlier, so the actors are looked up and the death check made again.
// Damage comes first, then statuses, the death on a knock, and last what the caster takes back.
void SSkill::ApplyDamage(const SDamageRecord& record, int casterIndex, int targetIndex, int hitIndex) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    SNpc* target = SSkillValidNpc(targetIndex);
    if (caster == nullptr || target == nullptr || !Row().IsValid()) return;
    if (target->IsDead() && (uint32_t(GetAttackType()) & kAttackDead) == 0) return;
    int x = 0, y = 0, z = 0;
    int gravity = target->GetG(-1);
    const SMotionSkillDmgKeyFrame* key = GetDmgData(*caster, hitIndex);
    // The flag leaves the flight vector at 0, though a key of kind 2 still supplies its gravity.
    const bool noAway = (target->GetSpecialFlags() & kSpecialNoHurtAway) != 0;
    if (key != nullptr && key->GetI32(kReactKind) == 2) {
        gravity = key->GetI32(kReactValue2);
        if (!noAway)
            CalcHurtawayParam(record.hitDir, key->GetI32(kReactValue0), key->GetI32(kReactValue1), x, y, z);
    } else if (key == nullptr && GetHurtawayProb() != 0 && !noAway) {
        CalcHurtawayParam(record.hitDir, GetFlyDist(), GetFlyH(), x, y, z);
    }
    if (record.lifeDamage != 0 || record.manaDamage != 0)
        target->RecvDamage(casterIndex, record.lifeDamage, record.manaDamage, x, y, z, gravity, 0, this);
    const SNpcTemplateQueryer tpl(caster->GetTemplateId());
    // The bit number picks the column of the caster's template: bit 2 reads column 553. Without a
    // valid template these statuses are dropped.
    for (int b = 0; b < kElemNum; ++b)
        if ((record.statusBits & (1u << b)) != 0 && tpl.IsValid())
            caster->AddStatusTo(target, uint32_t(tpl.GetInt(kElemStatusCol + b)), 0, 0, -2, 0, 0);
    // Debuffs start at bit 5 and take their status from the skill's own row: bit 7 reads the
    // column for j = 2.
    for (int j = 0; j < kDebuffNum; ++j)
        if ((record.statusBits & (1u << (5 + j))) != 0)
            caster->AddStatusTo(target, uint32_t(Int(skill_attr_debuffbuffid_0 + j)), 0, 0, -2, 0, 0);
    // The fifth parameter is the fly style only for a knock-away; in a hurt-back it is the z of
    // the point, so it is tested in the first case alone. Style 2 doesn't count as a knock.
    const bool knocked = (record.hurtType == damage_hurt_away && record.hurtParam[4] != 2) ||
                         record.hurtType == damage_hurt_back;
    if (target->IsAlive() && (target->GetSpecialFlags() & kSpecialDieOnKnock) != 0 && knocked) {
        target->KillSelf(caster);
        // The caster then takes no returned damage and its AI doesn't hear of the attack.
        return;
    }
    if (record.attackerLifeDamage != 0 || record.attackerManaDamage != 0)
        caster->RecvDamage(targetIndex, record.attackerLifeDamage, record.attackerManaDamage, 0, 0, 0, 0, 0,
                           nullptr);
    caster->GetAICtrl().OnSkillAttack(this);
}

// Runs a whole hit in one call: works it out into a damage group, closes and syncs the group, then
// applies its records and the skill's statuses. Returns 0 only for a missing target or skill row,
// so 1 doesn't mean that damage was dealt.
int SSkill::Damage(int casterIndex, int targetIndex, const SLogicVectorBase& centre, int direction,
                   int missileIndex) {
    if (SSkillValidNpc(targetIndex) == nullptr || !Row().IsValid()) return 0;
    SSkillCalcEnv env;
    // A live missile brings its own damage percentage; otherwise the environment's default stays.
    if (const SMissle* missile = SSkillLiveMissle(missileIndex)) env.damageRate = missile->GetDamagePercent();
    SDamageHelper helper;
    helper.BeginDamageGroup(-1);
    CalcTarget(&helper, casterIndex, targetIndex, centre, direction, 0, nullptr, nullptr, -1, env,
               missileIndex, 0, true);
    helper.EndDamageGroup();
    helper.SyncCurHit(casterIndex, this, missileIndex);
    const SNpc* caster = SSkillValidNpc(casterIndex);
    for (int i = 0; caster != nullptr && i < helper.GetGroupRecordNum(0); ++i) {
        const SDamageRecord* r = helper.GetRecord(0, i);
        // Each victim is checked again, because applying an earlier record can have removed it
        // from the caster's map.
        if (r->victim.IsValidInMap(caster->GetMapIdx()))
            ApplyTarget(*r, casterIndex, r->victim.GetIndex(), -1);
    }
    ApplyStatus(casterIndex, targetIndex, 2);
    return 1;
}
