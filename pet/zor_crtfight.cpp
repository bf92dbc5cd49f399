/*
 * Plays out a whole pet fight at once and stores it as a record that can be shown later.
 * SCrtImitateFight turns two snapshots into final values, then calls DoImitateFight until a life
 * reaches 0 or the rounds run out. Each side has an SCrtDamageHelper that lives through the fight
 * and holds its life, its modifiers and the rounds they still last. Within a round the hit state
 * comes first, then the skill, then damage and effect, and the lives change last. Records and
 * snapshots are saved as fixed-size blobs behind a two-byte version.
 */
#include "pet/zor_crtfight.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_crtfightcfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "skill/zor_skillmgr.h"

namespace {

constexpr int32_t kCrtAttrKinds = 6;  // attribute skill kinds read; 2, 3 and 5 change nothing used

// Signed 32-bit products wrap as the fight's 32-bit arithmetic does.
int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// Values from 2^31 upwards become INT32_MAX instead of turning negative in the cast.
int32_t Cap32(int64_t v) { return v >= int64_t(INT32_MAX) + 1 ? INT32_MAX : int32_t(v); }

bool IsFightSkill(uint32_t id) { return id != 0 && SIsCrtSkillId(id); }

// A missing table reads as -1, which RandCrtFightSkill takes in a rounds column as leaving the
// modifier alone.
int32_t DamageCol(const SCrtSkillDamageCfg* table, uint32_t skillId, int col) {
    return table != nullptr ? table->GetIntBySkillID(skillId, col) : -1;
}

// Reads the damage row and categories of each leading fight skill of a list.
void ResolveRows(const uint32_t (&skills)[kCrtFightSkillNum], SCrtFightFinalCrtInfo& out) {
    // The table lookups are done once per fight for each side, so the draws of every round work on
    // the rows alone.
    const SCrtSkillDamageCfg* table = SGetCrtSkillDamageCfg();
    out.rowNum = 0;
    for (uint32_t id : skills) {
        // The first id that is no fight skill ends the list, so skills must be packed to the
        // front; one behind a gap is not seen.
        if (!IsFightSkill(id)) break;
        SCrtFightSkillRow& row = out.rows[out.rowNum++];
        row.id = id;
        const bool fight = SSkillMgr::IsCate(id, kCrtSkillCateFight);
        // A skill takes part in a draw only if it is also in the fight category, so the self or
        // other category alone leaves both flags false.
        row.self = fight && SSkillMgr::IsCate(id, kCrtSkillCateSelf);
        row.other = fight && SSkillMgr::IsCate(id, kCrtSkillCateOther);
        row.weight = DamageCol(table, id, kCrtSkillDamageWeight);
        row.bestCharacter = DamageCol(table, id, kCrtSkillDamageBestCharacter);
        for (int32_t j = 0; j < kCrtFightVarNum; ++j) {
            row.value[j] = DamageCol(table, id, kCrtSkillDamageVariable0 + j);
            row.rounds[j] = DamageCol(table, id, kCrtSkillDamageRound0 + j);
        }
    }
}

// Walks one resolved skill list for the draw: the first skill that brings the running sum above x.
const SCrtFightSkillRow* DrawFrom(const SCrtFightFinalCrtInfo& list, bool SCrtFightSkillRow::*cate,
                                  uint8_t ownCharacter, int32_t weightFactor, int64_t& sum, int32_t x) {
    // The sum belongs to the caller and runs on from one list to the next. With x = 2500, a factor
    // of 1 and weights of 1000 and 2000, the sums are 1000 and 3000, so the second skill is drawn.
    for (int32_t i = 0; i < list.rowNum; ++i) {
        const SCrtFightSkillRow& row = list.rows[i];
        if (!(row.*cate)) continue;
        int64_t weight = row.weight;
        // A skill whose best character equals that of the drawing pet counts double, also when the
        // skill comes from the opponent's list.
        if (row.bestCharacter == int32_t(ownCharacter)) weight *= 2;
        sum += weight * weightFactor;
        if (sum > x) return &row;
    }
    return nullptr;
}

// Subtracts from a life, floored at 0; true when it reached 0.
bool Hit(int32_t& life, int32_t amount) {
    // The difference is taken in 64 bits so it cannot overflow. A life of 50 hit for 80 ends at 0,
    // and a negative amount adds life.
    life = int32_t(std::clamp<int64_t>(int64_t(life) - amount, 0, INT32_MAX));
    return life == 0;
}

}  // namespace

// ---- records

void SCrtFightCrtHead::Write(SByteWriter& w) const {
    // The order of the fields is the stored format. Read must take them in the same order and
    // widths, or blobs already saved turn into wrong values.
    w.Text(uuid, kCrtFightUUIDLen).Text(name, kCrtFightNameLen).U32(templateId).U16(level).U8(variation);
    w.U8(character);
}

void SCrtFightCrtHead::Read(SByteReader& r) {
    r.Text(uuid, kCrtFightUUIDLen).Text(name, kCrtFightNameLen);
    templateId = r.U32();
    level = r.U16();
    variation = r.U8();
    character = r.U8();
}

void SCrtFightCrtInfo::Write(SByteWriter& w) const {
    head.Write(w);
    w.I32(attack).I32(defence).I32(fatal).I32(fatalResist).I32(fightVal);
    for (uint32_t id : skills) w.U32(id);
}

void SCrtFightCrtInfo::Read(SByteReader& r) {
    head.Read(r);
    attack = r.I32();
    defence = r.I32();
    fatal = r.I32();
    fatalResist = r.I32();
    fightVal = r.I32();
    for (uint32_t& id : skills) id = r.U32();
}

void SCrtFightInfo::Write(SByteWriter& w) const {
    w.U8(rounds).U8(selfIdx);
    for (int side = 0; side < 2; ++side) w.Text(masterName[side], kCrtFightNameLen).U8(masterProf[side]);
    for (const SCrtFightCrtHead& c : crt) c.Write(w);
    w.I32(maxLife[0]).I32(maxLife[1]);
    // All rounds are written, played or not, so the record has the same size for every fight. The
    // rounds field tells how many of them count.
    for (const auto& side : round) {
        for (const SCrtFightRoundData& d : side) w.U8(d.state).U32(d.skillId).I32(d.damage).I32(d.effect);
    }
}

void SCrtFightInfo::Read(SByteReader& r) {
    rounds = r.U8();
    selfIdx = r.U8();
    for (int side = 0; side < 2; ++side) {
        r.Text(masterName[side], kCrtFightNameLen);
        masterProf[side] = r.U8();
    }
    for (SCrtFightCrtHead& c : crt) c.Read(r);
    maxLife[0] = r.I32();
    maxLife[1] = r.I32();
    for (auto& side : round) {
        for (SCrtFightRoundData& d : side) {
            d.state = r.U8();
            d.skillId = r.U32();
            d.damage = r.I32();
            d.effect = r.I32();
        }
    }
}

// The version goes in front of the record. The result is the length written, or 0 when the buffer
// is too small, in which case its content is of no use.
size_t SCrtWriteFightBlob(const SCrtFightInfo& record, uint8_t* out, size_t cap) {
    SByteWriter w(out, cap);
    w.U16(kCrtFightBlobVersion);
    record.Write(w);
    return w.Ok() ? w.Pos() : 0;
}

size_t SCrtWriteCrtBlob(const SCrtFightCrtInfo& snapshot, uint8_t* out, size_t cap) {
    SByteWriter w(out, cap);
    w.U16(kCrtFightBlobVersion);
    snapshot.Write(w);
    return w.Ok() ? w.Pos() : 0;
}

void GetSaveFightInfo(const uint8_t* blob, size_t length, SCrtFightInfo& out) {
    // A blob that is too short leaves the output as it was, so the caller should pass a record
    // with defaults. Longer blobs are accepted and their tail is ignored.
    if (blob == nullptr || length < 2 + kCrtFightInfoSize) return;
    SByteReader r(blob + 2, kCrtFightInfoSize);
    out.Read(r);
}

void GetSaveCreatureInfo(const uint8_t* blob, size_t length, SCrtFightCrtInfo& out) {
    if (blob == nullptr || length < 2 + kCrtFightCrtInfoSize) return;
    SByteReader r(blob + 2, kCrtFightCrtInfoSize);
    out.Read(r);
}

// ---- the fight

SCrtFightRules SCrtFightRules::FromCfg() {
    SCrtFightRules rules;
    rules.lifeCfg = SCreatureCfgInt(kCrtFight, kCrtLiftCfg);
    rules.dodgeBasePro = SCreatureCfgInt(kCrtFight, kCrtDodgeBasePro);
    rules.fatalBasePro = SCreatureCfgInt(kCrtFight, kCrtFatalBasePro);
    rules.defenseCfg = SCreatureCfgInt(kCrtFight, kCrtDefenseCfg);
    rules.fatalCfg = SCreatureCfgInt(kCrtFight, kCrtFatalCfg);
    rules.fatalPro = SCreatureCfgInt(kCrtFight, kCrtFatalPro);
    return rules;
}

void InitFightVal(const SCrtFightRules& rules, const SCrtFightCrtInfo* snapshot, SCrtFightFinalCrtInfo& out) {
    if (snapshot == nullptr) return;
    int32_t e[kCrtAttrKinds] = {};
    const SCrtSkillEffectCfg* table = SGetCrtSkillEfCfg();
    for (uint32_t id : snapshot->skills) {
        if (!IsFightSkill(id)) break;
        if (table == nullptr || !SSkillMgr::IsCate(id, kCrtSkillCateAttr)) continue;
        // As unsigned, a kind of -1 becomes a huge number, so the one comparison below rejects
        // both missing and too large kinds.
        const uint32_t kind = uint32_t(table->GetIntBySkillID(id, kCrtSkillEffectChgAttr));
        if (kind < uint32_t(kCrtAttrKinds)) e[kind] += table->GetIntBySkillID(id, kCrtSkillEffectChgVal);
    }
    // Skill values of one kind add up as percent on top of 100. An attack of 250 with skills worth
    // 20 gives 120 * 250 / 100 = 300.
    out.attack = Mul32(e[0] + 100, snapshot->attack) / 100;
    out.defence = Mul32(e[1] + 100, snapshot->defence) / 100;
    // The sum of the attributes is scaled by the life skills and by a setting in hundredths. A sum
    // of 400 with 25 percent and a setting of 200 gives 400 * 125 * 200 / 10000 = 1000.
    out.life = Mul32(Mul32(snapshot->AttrSum(), e[4] + 100), rules.lifeCfg) / 10000;
    // Resistance can cancel the fatal value but not push the chance below its base. With fatal
    // 300, resistance 100, a factor of 50 and a base of 500 the result is 600 out of 10000.
    out.fatalPro = Mul32(rules.fatalCfg, std::max(0, snapshot->fatal - snapshot->fatalResist)) / 100 +
                   rules.fatalBasePro;
    out.level = snapshot->head.level;
    out.character = snapshot->head.character;
    std::memcpy(out.skills, snapshot->skills, sizeof out.skills);
    ResolveRows(out.skills, out);
}

void RandCrtFightState(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& own, SCrtFightRoundData& round,
                       const SCrtDamageHelper& state) {
    // One draw covers all three outcomes. A base of 500 with var[6] at 200 gives a dodge part of
    // 1000; with a fatal chance of 600, draws 0 to 999 dodge, 1000 to 1599 are fatal and the rest
    // hit. The state describes this side's own blow, so dodge means that its blow does no damage.
    const int32_t dodge = Mul32(rules.dodgeBasePro, state.var[6]) / 100;
    const int32_t x = SLogicRand(10000);
    if (x < dodge) {
        round.state = crt_fight_state_dodge;
    } else if (x < dodge + own.fatalPro) {
        round.state = crt_fight_state_fatal;
    } else {
        round.state = crt_fight_state_hit;
    }
}

void RandCrtFightSkill(const SCrtFightFinalCrtInfo& own, const SCrtFightFinalCrtInfo& other,
                       SCrtFightRoundData& round, SCrtDamageHelper& ownState, const SCrtDamageHelper& otherState) {
    round.skillId = 0;
    const int32_t x = SLogicRand(10000);
    int64_t sum = 0;
    const SCrtFightSkillRow* drawn = DrawFrom(own, &SCrtFightSkillRow::self, own.character, ownState.var[5], sum, x);
    // If the pet's own skills do not reach x, the search goes on in the opponent's skills marked
    // for the other side, with the opponent's weight factor. The sum is kept, so these skills take
    // the next part of the range.
    if (drawn == nullptr)
        drawn = DrawFrom(other, &SCrtFightSkillRow::other, own.character, otherState.var[5], sum, x);
    // Without a skill the modifiers from earlier rounds simply go on.
    if (drawn == nullptr) return;
    round.skillId = drawn->id;
    for (int32_t j = 0; j < kCrtFightVarNum; ++j) {
        const int32_t n = drawn->rounds[j];
        if (n == -1) continue;
        // Values add up while the duration is replaced: a skill worth 20 drawn again while active
        // gives 40, and both parts then end together.
        ownState.var[j] += drawn->value[j];
        ownState.rounds[j] = n;
        // A duration of 0 switches the modifier back to its default at once, which also drops what
        // earlier skills added.
        if (n <= 0) {
            ownState.var[j] = SCrtDamageHelper::kDefault[j];
            ownState.rounds[j] = 0;
        }
    }
}

void CalcCrtDamageVal(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& attacker,
                      const SCrtFightFinalCrtInfo& defender, SCrtFightRoundData& round, const SCrtDamageHelper& state) {
    const int32_t* v = state.var;
    // The defence counts less the higher the attacker's level is. The sum is also the divisor
    // below, so a sum of 0 leaves the damage at 0.
    const int64_t d = int64_t(rules.defenseCfg) * attacker.level + defender.defence;
    int64_t damage = 0;
    if (d != 0) {
        // With var[0] to var[3] at 0, attack 300, defence 200 and a level part of 600, d is 800
        // and the defence takes 100 * 200 / 800 = 25 percent, so 225 remain. With var[0] at 50
        // only half the defence counts, 12 percent, and the damage is 264.
        damage = (int64_t(v[1]) + 100 + int64_t(v[3]) * v[2]) * attacker.attack *
                 (100 - ((100 - int64_t(v[0])) * defender.defence) / d) / 10000;
    }
    round.damage = Cap32(damage);
    if (round.state == crt_fight_state_dodge) {
        round.damage = 0;
    } else if (round.state == crt_fight_state_fatal) {
        // The fatal factor is a percentage of the capped damage: 150 turns 225 into 337.
        round.damage = Cap32(int64_t(rules.fatalPro) * round.damage / 100);
    }
}

void CalcCrtEffectVal(const SCrtFightFinalCrtInfo& own, SCrtFightRoundData& round, const SCrtDamageHelper& state) {
    // A percentage of the life at the start of the fight, not of what is left. The pet's own life
    // is reduced by it, so var[4] at -5 with a life of 1000 gives -50 and restores 50.
    round.effect = Mul32(state.var[4], own.life) / 100;
}

bool DoImitateFight(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& challenger,
                    const SCrtFightFinalCrtInfo& defender, SCrtFightRoundData& challengerRound,
                    SCrtFightRoundData& defenderRound, SCrtDamageHelper& challengerState,
                    SCrtDamageHelper& defenderState, bool challengerFirst) {
    // Durations run down before anything is drawn. A modifier drawn with 2 rounds therefore works
    // in the round of its draw and in the next, and is back at its default in the one after.
    for (SCrtDamageHelper* s : {&challengerState, &defenderState}) {
        for (int32_t j = 0; j < kCrtFightVarNum; ++j) {
            if (s->rounds[j] > 0 && --s->rounds[j] == 0) s->var[j] = SCrtDamageHelper::kDefault[j];
        }
    }
    // The hit states are drawn before the skills, so a change to var[6] from a skill of this round
    // cannot affect this round's dodge. Damage and effect come after the skills and do use their
    // new values.
    RandCrtFightState(rules, challenger, challengerRound, challengerState);
    RandCrtFightState(rules, defender, defenderRound, defenderState);
    RandCrtFightSkill(challenger, defender, challengerRound, challengerState, defenderState);
    RandCrtFightSkill(defender, challenger, defenderRound, defenderState, challengerState);
    CalcCrtDamageVal(rules, challenger, defender, challengerRound, challengerState);
    CalcCrtDamageVal(rules, defender, challenger, defenderRound, defenderState);
    CalcCrtEffectVal(challenger, challengerRound, challengerState);
    CalcCrtEffectVal(defender, defenderRound, defenderState);

    SCrtDamageHelper& a = challengerFirst ? challengerState : defenderState;
    SCrtDamageHelper& b = challengerFirst ? defenderState : challengerState;
    const SCrtFightRoundData& ra = challengerFirst ? challengerRound : defenderRound;
    const SCrtFightRoundData& rb = challengerFirst ? defenderRound : challengerRound;
    // The chain stops at the first life that reaches 0: the first striker's damage, its effect on
    // itself, then the same for the second. Later blows are not applied although the round data
    // shows them, so two pets cannot fall in the same round.
    return Hit(b.life, ra.damage) || Hit(a.life, ra.effect) || Hit(a.life, rb.damage) || Hit(b.life, rb.effect);
}

namespace {

// Trace points of a fight: the challenge, each side's final values, the first striker and each
// round. The traces are kept silent.
void OutputDebugChallengePlayer(const char* /*challenger*/, const char* /*defender*/) {}
void OutputDebugInitFightVal(const SCrtFightFinalCrtInfo& /*side*/) {}
void OutputDebugFirshAttackPlayer(bool /*challengerFirst*/) {}
void OutputDebugImitateFight(const SCrtFightInfo& /*record*/) {}

}  // namespace

SCrtFightResult SCrtImitateFight(const SCrtFightRules& rules, const SCrtFightCrtInfo& challenger,
                                 const char* challengerName, uint8_t challengerProf,
                                 const SCrtFightCrtInfo& defender, const char* defenderName,
                                 uint8_t defenderProf, SCrtFightInfo& record) {
    OutputDebugChallengePlayer(challengerName, defenderName);
    record = SCrtFightInfo();
    SCrtFightFinalCrtInfo own, other;
    InitFightVal(rules, &challenger, own);
    OutputDebugInitFightVal(own);
    InitFightVal(rules, &defender, other);
    OutputDebugInitFightVal(other);
    // Equal sums let the defender strike first, since the challenger needs a strictly higher one.
    const bool challengerFirst = challenger.AttrSum() > defender.AttrSum();
    OutputDebugFirshAttackPlayer(challengerFirst);
    // Side 0 of the record is the first striker. All data of a pet has to go in under the same
    // side index, and selfIdx tells where the challenger ended up.
    const int cs = challengerFirst ? 0 : 1;
    const int ds = 1 - cs;
    SByteWriter(record.masterName[cs], kCrtFightNameLen).Text(challengerName, kCrtFightNameLen);
    SByteWriter(record.masterName[ds], kCrtFightNameLen).Text(defenderName, kCrtFightNameLen);
    record.masterProf[cs] = challengerProf;
    record.masterProf[ds] = defenderProf;
    record.crt[cs] = challenger.head;
    record.crt[ds] = defender.head;
    record.maxLife[cs] = own.life;
    record.maxLife[ds] = other.life;
    record.selfIdx = uint8_t(cs);

    SCrtDamageHelper ownState, otherState;
    ownState.life = own.life;
    otherState.life = other.life;
    for (int32_t r = 0; r < kCrtFightRoundMax; ++r) {
        // Counted before the round is played, so the deciding round is included in the number.
        ++record.rounds;
        const bool over = DoImitateFight(rules, own, other, record.round[cs][r], record.round[ds][r], ownState,
                                         otherState, challengerFirst);
        OutputDebugImitateFight(record);
        if (over) break;
    }
    // The result is seen from the challenger. When both still have life after kCrtFightRoundMax
    // rounds, the fight is a draw, whoever has more left.
    if (ownState.life == 0) return crt_fight_lose;
    return otherState.life == 0 ? crt_fight_win : crt_fight_draw;
}
