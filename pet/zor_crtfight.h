// The simulated pet fight of the pet arena: two pet snapshots (SCrtFightCrtInfo) become final
// fight values, at most 20 rounds are played with the calling core's random numbers (four draws
// a round: challenger state, defender state, challenger skill, defender skill) and each round of
// both sides is written into a fight record (SCrtFightInfo), which the arena stores and clients
// replay. The rules come from section CreatureFight of the pet settings and the two pet fight
// skill tables; skill categories from the skill templates. Called on a world core thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/zor_bytecodecfwd.h"

constexpr size_t kCrtFightUUIDLen = 50;
constexpr size_t kCrtFightNameLen = 17;
constexpr int32_t kCrtFightSkillNum = 9;
constexpr int32_t kCrtFightVarNum = 7;
constexpr int32_t kCrtFightRoundMax = 20;
constexpr size_t kCrtFightHeadSize = 75;        // the pet entry of a fight record
constexpr size_t kCrtFightCrtInfoSize = 131;    // a pet snapshot
constexpr size_t kCrtFightRoundSize = 13;
constexpr size_t kCrtFightInfoSize = 716;       // a fight record
constexpr uint16_t kCrtFightBlobVersion = 2;    // the leading version of every arena blob

// The skill categories the fight reads.
constexpr int kCrtSkillCateAttr = 12;     // attribute skills, read once per fight
constexpr int kCrtSkillCateFight = 13;    // fight skills
constexpr int kCrtSkillCateSelf = 30;     // drawn from the own list
constexpr int kCrtSkillCateOther = 31;    // drawn from the other side's list

enum SCrtFightResult : int32_t { crt_fight_win = 0, crt_fight_lose = 1, crt_fight_draw = 2 };
enum SCrtFightState : uint8_t { crt_fight_state_hit = 0, crt_fight_state_dodge = 1, crt_fight_state_fatal = 2 };

// The pet entry of a fight record: the first 75 bytes of a snapshot.
struct SCrtFightCrtHead {
    char uuid[kCrtFightUUIDLen] = {};
    char name[kCrtFightNameLen] = {};
    uint32_t templateId = 0;
    uint16_t level = 0;
    uint8_t variation = 0;
    uint8_t character = 0;

    void Write(SByteWriter& w) const;
    void Read(SByteReader& r);
};

// The pet snapshot of the arena, 131 bytes.
struct SCrtFightCrtInfo {
    SCrtFightCrtHead head;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t fatal = 0;
    int32_t fatalResist = 0;
    int32_t fightVal = 0;
    uint32_t skills[kCrtFightSkillNum] = {};

    void Write(SByteWriter& w) const;
    void Read(SByteReader& r);
    // The unscaled sum that decides who strikes first.
    int32_t AttrSum() const { return attack + defence + fatal + fatalResist; }
};

// One round of one side, 13 bytes.
struct SCrtFightRoundData {
    uint8_t state = 0;
    uint32_t skillId = 0;
    int32_t damage = 0;
    int32_t effect = 0;
};

// The fight record, 716 bytes; side 0 strikes first.
struct SCrtFightInfo {
    uint8_t rounds = 0;
    uint8_t selfIdx = 0;  // the side of the record's owner
    char masterName[2][kCrtFightNameLen] = {};
    uint8_t masterProf[2] = {};
    SCrtFightCrtHead crt[2];
    int32_t maxLife[2] = {};
    SCrtFightRoundData round[2][kCrtFightRoundMax];

    void Write(SByteWriter& w) const;
    void Read(SByteReader& r);
};

// One skill of a side's list as the rounds read it, taken from the skill tables once per fight.
struct SCrtFightSkillRow {
    uint32_t id = 0;
    bool self = false;   // a fight skill drawn from the own list
    bool other = false;  // a fight skill drawn from the other side's list
    int32_t weight = 0;
    int32_t bestCharacter = 0;
    int32_t value[kCrtFightVarNum] = {};
    int32_t rounds[kCrtFightVarNum] = {};
};

// The final values of one side, built once per fight.
struct SCrtFightFinalCrtInfo {
    uint16_t level = 0;
    uint8_t character = 0;
    int32_t attack = 0;
    int32_t defence = 0;
    int32_t life = 0;
    int32_t fatalPro = 0;  // chance of a fatal hit in 1/10000
    uint32_t skills[kCrtFightSkillNum] = {};
    SCrtFightSkillRow rows[kCrtFightSkillNum];  // the leading fight skills of the list
    int32_t rowNum = 0;
};

// The running state of one side: the fight variables, their remaining rounds and the life.
struct SCrtDamageHelper {
    static constexpr int32_t kDefault[kCrtFightVarNum] = {0, 0, 0, 1, 0, 1, 100};
    int32_t var[kCrtFightVarNum] = {0, 0, 0, 1, 0, 1, 100};
    int32_t rounds[kCrtFightVarNum] = {};
    int32_t life = 0;
};

// The keys of section CreatureFight the rounds read.
struct SCrtFightRules {
    int32_t lifeCfg = 0;
    int32_t dodgeBasePro = 0;
    int32_t fatalBasePro = 0;
    int32_t defenseCfg = 0;
    int32_t fatalCfg = 0;
    int32_t fatalPro = 0;
    // The calling core's pet settings.
    static SCrtFightRules FromCfg();
};

void InitFightVal(const SCrtFightRules& rules, const SCrtFightCrtInfo* snapshot, SCrtFightFinalCrtInfo& out);
void RandCrtFightState(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& own, SCrtFightRoundData& round,
                       const SCrtDamageHelper& state);
void RandCrtFightSkill(const SCrtFightFinalCrtInfo& own, const SCrtFightFinalCrtInfo& other,
                       SCrtFightRoundData& round, SCrtDamageHelper& ownState, const SCrtDamageHelper& otherState);
void CalcCrtDamageVal(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& attacker,
                      const SCrtFightFinalCrtInfo& defender, SCrtFightRoundData& round, const SCrtDamageHelper& state);
void CalcCrtEffectVal(const SCrtFightFinalCrtInfo& own, SCrtFightRoundData& round, const SCrtDamageHelper& state);
// One round; true when it ended the fight.
bool DoImitateFight(const SCrtFightRules& rules, const SCrtFightFinalCrtInfo& challenger,
                    const SCrtFightFinalCrtInfo& defender, SCrtFightRoundData& challengerRound,
                    SCrtFightRoundData& defenderRound, SCrtDamageHelper& challengerState,
                    SCrtDamageHelper& defenderState, bool challengerFirst);

// The whole fight: fills the record (owner side = the challenger's) and returns the result from
// the challenger's view.
SCrtFightResult SCrtImitateFight(const SCrtFightRules& rules, const SCrtFightCrtInfo& challenger,
                                 const char* challengerName, uint8_t challengerProf,
                                 const SCrtFightCrtInfo& defender, const char* defenderName,
                                 uint8_t defenderProf, SCrtFightInfo& record);

// The arena blobs: a 16-bit version 2, then the body. The readers leave the output untouched
// when the blob is shorter than version and body.
size_t SCrtWriteFightBlob(const SCrtFightInfo& record, uint8_t* out, size_t cap);
size_t SCrtWriteCrtBlob(const SCrtFightCrtInfo& snapshot, uint8_t* out, size_t cap);
void GetSaveFightInfo(const uint8_t* blob, size_t length, SCrtFightInfo& out);
void GetSaveCreatureInfo(const uint8_t* blob, size_t length, SCrtFightCrtInfo& out);
