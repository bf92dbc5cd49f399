#include "config/zor_worldcfglist.h"

#include "server/zor_servercore.h"

namespace {

constexpr const char* kSlotNames[SWorldCfgList::kSlotNum] = {
    "StringRes",
    "scriptres",
    "PlayerCfg",
    "PlayerCfg2",
    "FatigueCfg",
    "MapArrange",
    "LeagueSkillUpCost",
    "MapTemplate",
    "NpcTemplate",
    "NpcPKRelation",
    "NpcCfg",
    "SkillTemplate",
    "MissleTemplate",
    "MainSkill",
    "ProfSeriesSkill",
    "SkillLevel",
    "NpcStatus",
    "Abrade",
    "obj",
    "PathSet",
    "NpcDrop",
    "TextFilter",
    "ItemCfg",
    "ItemExCfg",
    "armorset",
    "armormapping",
    "ItemInlay",
    "InlayEffect",
    "ItemCompund",
    "NpcFigure",
    "InstanceChoice",
    "MotionCfg",
    "task",
    "TaskSeries",
    "TaskRecommend",
    "TaskRand",
    "Anicfgs",
    "NpcRes",
    "AudioCfg",
    "CompoundFlag",
    "SkillEnhance",
    "BattlePredefScoreCfg",
    "RankList",
    "Score",
    "stonelvpay",
    "stonerule",
    "enhance_base",
    "enhance_weight",
    "houselv",
    "PlantTemplate",
    "MarrageCfg",
    "achievement",
    "PlayerTitle",
    "Movie",
    "taskrewardweight",
    "taskvaldesc",
    "instrankrwd",
    "Talent",
    "TalentGroup",
    "SkillRtCfg",
    "TowerRaid",
    "creature",
    "CreatureCfg",
    "lifeskillsource",
    "taskrandrange",
    "circletaskseries",
    "creaturelv",
    "ride",
    "ridefeed",
    "enhance_rule",
    "sign_in_rule",
    "pointrank",
    "constellation",
    "constellbuff",
    "constellstar",
    "LeagueCfg",
    "scheduletasks",
    "scheduletasksrwd",
    "LeagueBuild",
    "LeagueBuildUpgrade",
    "LeagueShopSell",
    "app",
    "lvgift",
    "vipcfg",
    "firstgift",
    "instanlist",
    "randomtask",
    "answerquestion",
    "AnswerCommonCfg",
    "VCard",
    "questionreward",
    "GBoss",
    "Rankwrd",
    "SvrOpenTask",
    "FestivalTask",
    "rideskill",
    "rideskillgroup",
    "ridecfg",
    "rideevolution",
    "ridesuperattr",
    "ridespecialskill",
    "rideevolutionwelfare",
    "random_item",
    "SkillEffectGroup",
    "CreatureSkillEffect",
    "CreatureDamage",
    "CreatureFightAward",
    "CreatureFightCost",
    "CreatureAward",
    "constellcfg",
    "CoolDownCfg",
    "TreasureCfg",
    "TreasureAreaCfg",
    "LotteryAreaCfg",
    "LotteryCfg",
    "SmeltGoldCfg",
    "FuncSwitch",
    "PriceFix",
    "ItemCostReward",
    "InstanceClean",
    "WelfareHouseReceiveItemCfg",
    "WelfareHouseItemBaseRandCfg",
    "WelfareHouseItemAmendRandCfg",
    "WelfareHouseDiamondBaseRandCfg",
    "WelfareHouseCfg",
    "PowerCommonCfg",
    "PowerTemplateCfg",
    "PowerNpcCfg",
    "PowerModelCfg",
    "PowerShopCfg",
    "PowerGroupCfg",
    "BattleRaceCfg",
    "AttrGroupCfg",
    "SuitUpgradeCfg",
    "VerifyTextCfg",
    "ActRankList",
    "FosterEquiptCfg",
    "DecomposeEquiptCfg",
    "PurchaseFosterCntCfg",
    "BattleAwardCfg",
};

}  // namespace

int SWorldCfgList::Init() {
    if (m_Slots.Aquire(kSlotNames) == 0) return 0;
    m_PlayerLvCfgMgr.RegSelf(m_Slots.Readers());
    m_MapSpawnCfgMgr.RegSelf(m_Slots.Readers());
    m_MapTrapCfgMgr.RegSelf(m_Slots.Readers());
    m_ItemTemplateMgr.RegSelf(m_Slots.Readers());
    m_BuySellShopMgr.RegSelf(m_Slots.Readers());
    m_MapReviveCfgMgr.RegSelf(m_Slots.Readers());
    m_MapAreaCfgMgr.RegSelf(m_Slots.Readers());
    m_CompoundShopCfgMgr.RegSelf(m_Slots.Readers());
    m_ItemUpgradeMainMgr.RegSelf(m_Slots.Readers());
    m_DropRulesMgr.RegSelf(m_Slots.Readers());
    m_CompoundRandomTabMgr.RegSelf(m_Slots.Readers());
    m_InstRwdMgr.RegSelf(m_Slots.Readers());
    m_ItemInlayEffectTabMgr.RegSelf(m_Slots.Readers());
    m_TaskRwdItemMgr.RegSelf(m_Slots.Readers());
    m_RechargeRankCfgMgr.RegSelf(m_Slots.Readers());
    m_PowerDropMgr.RegSelf(m_Slots.Readers());
    return 1;
}

const char* SWorldCfgList::SlotName(SSlot slot) {
    return kSlotNames[slot];
}

SWorldCfgList* SGetWorldCfgList() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetCfgList() : nullptr;
}
