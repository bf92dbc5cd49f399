// SNpcTemplateSet: the NPC template table "./settings/npc/npctemplate.txt" (registered as
// "NpcTemplate"), one row per actor template: kind, name, appearance, dialog settings, the
// level formula blocks of the attributes, skills, AI, death behaviour and drop strategies.
// Template id N is data row N; the id column is informational. SNpcTemplateQueryer reads one
// row. Built on the loading thread (with its fix-up), then read-only for every world core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_tabconfig.h"

// Declared column numbers of the template table that the server reads.
enum SNpcTemplateCol : int {
    kNpcTaId = 0,
    kNpcTaMapId = 1,
    kNpcTaName = 2,
    kNpcTaType = 3,
    kNpcTaCate0 = 4,
    kNpcTaPKMode = 7,
    kNpcTaHeadImage = 8,
    kNpcTaRes = 9,
    kNpcTaRadius = 10,
    kNpcTaBuffOnRevive = 11,
    kNpcTaBuffOnDeath = 12,
    kNpcTaDrop = 13,
    kNpcTaInstanceDrop0 = 14,
    kNpcTaDlgTime = 17,
    kNpcTaDlgStyle = 18,
    kNpcTaDlgId = 19,
    kNpcTaRelaxDlgIntv = 20,
    kNpcTaFunction = 29,
    kNpcTaRunSpeed = 30,
    kNpcTaAttackSpeed = 31,
    kNpcTaSpecialFlag = 32,
    kNpcTaMinistunDmgP = 33,
    kNpcTaMinistunRecType = 34,
    kNpcTaMinistunRecParam = 35,
    kNpcTaSummonCount = 36,
    kNpcTaReviveFrame = 37,
    kNpcTaDeathLieFrame = 38,
    kNpcTaDeathMovieId = 39,
    kNpcTaAIType = 40,
    kNpcTaServerAIFlags = 41,
    kNpcTaAIAtkAttr = 42,
    kNpcTaAIParam0 = 43,
    kNpcTaKillExp = 95,
    kNpcTaLife = 111,
    kNpcTaMana = 127,
    kNpcTaMinistun = 143,
    kNpcTaMinistunResist = 159,
    kNpcTaExplode = 175,
    kNpcTaExplodeResist = 191,
    kNpcTaDotDamageLow = 207,   // dot k at 207 + 16k
    kNpcTaDotDamageHigh = 239,  // dot k at 239 + 16k
    kNpcTaDotDefense = 271,     // dot k at 271 + 8k
    kNpcTaSaveUUID = 287,
    kNpcTaCanSave = 288,
    kNpcTaAutoPath = 289,
    kNpcTaSkill0 = 290,
    kNpcTaSkillPassive = 320,
    kNpcTaBarrier = 321,
    kNpcTaBarrierAutoFlag = 322,
    kNpcTaStrengthLmt = 323,
    kNpcTaStrengthRecov = 327,
    kNpcTaAngerLmt = 331,
    kNpcTaAngerDecay = 347,
    kNpcTaThreatDecay = 363,
    kNpcTaPhyMinistunResist = 379,
    kNpcTaMagMinistunResist = 395,
    kNpcTaIgnoreResist = 435,
    kNpcTaDecDmg = 447,
    kNpcTaPhyVal = 459,
    kNpcTaMagVal = 471,
    kNpcTaElemVal = 483,
    kNpcTaAppendAttr = 495,  // group k at 495 + 14k: type, subtype, 12 values
    kNpcTaPhyMinistunRecovery = 556,
    kNpcTaMagMinistunRecovery = 557,
    kNpcTaPhyFixMinistunTime = 558,
    kNpcTaMagFixMinistunTime = 559,
    kNpcTaForceUseFigureFlag = 560,
    kNpcTaFigureFlag = 561,
    kNpcTaDeltaHeatedPause = 563,
    kNpcTaForceMinistunType = 564,
    kNpcTaForceMinistunParam = 565,
    kNpcTaHurtStateBloodPerc = 570,
    kNpcTaDlgMovieStyle = 571,
    kNpcTaDropStrategy = 578,
    kNpcTaSpawnFlag = 658,
    kNpcTaAutoPathFix = 662,
    kNpcTaColNum = 668
};

constexpr int kNpcAppendAttrGroups = 4;
constexpr int kNpcAppendAttrGroupCols = 14;
constexpr int kNpcSkillCols = 30;
constexpr int kNpcMaxTemplateSkill = 4000;

// Attributes of one drop strategy.
enum SNpcTemplateDropAttr : int {
    kDropRollLow = 0,   // lower bound of the roll window (exclusive), in 1/10000
    kDropRollHigh = 1,  // upper bound (inclusive)
    kDropMoneyRule = 2,
    kDropItemRule = 3,
    kDropMoneyMin = 4,
    kDropMoneyMax = 5,
    kDropItemMin = 6,
    kDropItemMax = 7,
    kDropMoney2Rule = 8,
    kDropAttrNum = 9
};

class SNpcTemplateSetCreator : public STabConfigCreator {
public:
    SNpcTemplateSetCreator();
    ILogicCfg* Create() override;
};

class SNpcTemplateSet : public STabConfigHelper {
public:
    static SNpcTemplateSetCreator m_Creator;

    SNpcTemplateSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Varify; false only when the tab load fails.
    bool Reload(const ILogicCfg* old) override;
    // Revive frames above 0 become value / 50, and the special flags are kept apart. Always
    // true.
    bool Varify();
    // Column "npcta_special_flag" of template templateId (row templateId - 1), 0 without that
    // row: every move of an actor asks it, so Varify keeps the column in an array of its own.
    int32_t GetSpecialFlags(uint32_t templateId) const {
        const uint32_t row = templateId - 1;
        if (templateId == 0 || row >= uint32_t(GetRowNum())) return 0;
        return row < m_SpecialFlags.size() ? m_SpecialFlags[row] : GetInt(int(row), kNpcTaSpecialFlag);
    }

private:
    std::vector<int32_t> m_SpecialFlags;  // by row, filled by Varify
};

// Binds row templateId - 1 of a table (the calling world core's by default); unbound when
// the row does not exist, and then every cell reads -1 or "".
class SNpcTemplateQueryer : public STabRowQueryer {
public:
    explicit SNpcTemplateQueryer(unsigned int templateId);
    SNpcTemplateQueryer(const SNpcTemplateSet* set, unsigned int templateId);

    // Column 578 + (difficulty + 1) * 18 + strategy * 9 + attr; -1 for a difficulty outside
    // -1..2, a strategy outside 0..1 or an attr outside 0..8.
    int GetDropAttr(int difficulty, int strategy, SNpcTemplateDropAttr attr) const;
    // The strategy 0 or 1 whose window lower < roll <= upper holds (bounds as unsigned),
    // the first one winning; -1 for none.
    int ChooseDropStrategy(int difficulty, int roll) const;
};

// The roll count of a strategy: min when min >= max, else min + 1 + draw(max - min), with
// draw the per-core generator (SLogicRand).
int SNpcRollDropCount(int min, int max);

// The calling world core's current table; null off the world threads.
SNpcTemplateSet* SGetNpcTemplateSet();
