/*
 * Registers the game's config tables with the global manager and then loads them all at startup.
 * SInitGlobalCfg creates g_CfgMgr, runs the group functions in a fixed order, and only when all of
 * them succeed calls LoadAll and builds the log items. Each group lists its tables as name,
 * creator and load pass, and hands them to RegCfgs; families with their own registration function
 * are called between the lists. Success is 1 and failure 0 throughout, and the first failure stops
 * the rest.
 */
#include "config/zor_cfgcatalogue.h"

#include "actor/zor_npcatktool.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcdropset.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcpkrelationset.h"
#include "actor/zor_npcresset.h"
#include "actor/zor_npctemplateset.h"
#include "actor/zor_statustemplateset.h"
#include "center/zor_battleracecfg.h"
#include "item/zor_armormappingcfg.h"
#include "item/zor_armorsetcfgs.h"
#include "item/zor_attrgroupcfg.h"
#include "item/zor_decomposeequipcfg.h"
#include "item/zor_fosterequipcfg.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemcfgfamilies.h"
#include "item/zor_itemcompoundflagcfg.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_itemcostrewardcfg.h"
#include "item/zor_itemexcfg.h"
#include "item/zor_iteminlayarrange.h"
#include "item/zor_iteminlayeffectarrange.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemupgradecostbasecfg.h"
#include "item/zor_itemupgradelvweightcfg.h"
#include "item/zor_itemupgraderulecfg.h"
#include "item/zor_lotteryareacfg.h"
#include "item/zor_lotterycfg.h"
#include "item/zor_objtemplateset.h"
#include "item/zor_pricefixcfg.h"
#include "item/zor_purchasefostercntcfg.h"
#include "item/zor_randomitemcfg.h"
#include "item/zor_stonemoneycostset.h"
#include "item/zor_stoneruleset.h"
#include "item/zor_suitupgradecfg.h"
#include "item/zor_treasureareacfg.h"
#include "item/zor_treasurecfg.h"
#include "itemlist/zor_buysellshopmgr.h"
#include "itemlist/zor_smeltgoldcfg.h"
#include "itemlist/zor_whcommoncfg.h"
#include "itemlist/zor_whdiamondrandcfg.h"
#include "itemlist/zor_whitemamendrandcfg.h"
#include "itemlist/zor_whitembaserandcfg.h"
#include "itemlist/zor_whreceiveitemcfg.h"
#include "league/zor_leaguebuildset.h"
#include "league/zor_leaguebuildupgradeset.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leagueshopsellset.h"
#include "league/zor_leagueskillupset.h"
#include "league/zor_leaguetaskset.h"
#include "league/zor_leaguewarawardcfg.h"
#include "login/zor_loginscencecfg.h"
#include "map/zor_insrankcfg.h"
#include "map/zor_instancechoice.h"
#include "map/zor_instancecleancfg.h"
#include "map/zor_maparrange.h"
#include "map/zor_mapcfgfamilies.h"
#include "map/zor_mappathset.h"
#include "map/zor_maptemplateset.h"
#include "npc/zor_npcanicfgset.h"
#include "npc/zor_npcmotionset.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelvupset.h"
#include "pet/zor_creaturetemplateset.h"
#include "pet/zor_crtawardcfg.h"
#include "pet/zor_crtfightawardcfg.h"
#include "pet/zor_crtfightcostcfg.h"
#include "pet/zor_crtskilldamagecfg.h"
#include "pet/zor_crtskilleffectcfg.h"
#include "pet/zor_powercommoncfg.h"
#include "pet/zor_powerdropmgr.h"
#include "pet/zor_powergroupcfg.h"
#include "pet/zor_powermodelcfg.h"
#include "pet/zor_powernpccfg.h"
#include "pet/zor_powershopcfg.h"
#include "pet/zor_powertemplatecfg.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_ridecommoncfg.h"
#include "pet/zor_rideevolutioncfg.h"
#include "pet/zor_rideevolwelfarecfg.h"
#include "pet/zor_ridefeedcfg.h"
#include "pet/zor_rideskillcfg.h"
#include "pet/zor_rideskillgrpcfg.h"
#include "pet/zor_ridespecialskillcfg.h"
#include "pet/zor_ridesuperattrcfg.h"
#include "player/zor_audiocfg.h"
#include "player/zor_fatigueset.h"
#include "player/zor_moviecfg.h"
#include "player/zor_playerachievecfg.h"
#include "player/zor_playerbattleawardcfg.h"
#include "player/zor_playerbattlepredefscore.h"
#include "player/zor_playercfg.h"
#include "player/zor_playercfg2.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playertitleset.h"
#include "server/zor_startuplog.h"
#include "server/zor_stringres.h"
#include "server/zor_textfilter.h"
#include "server/zor_tooltxt.h"
#include "skill/zor_mainseriesrelationset.h"
#include "skill/zor_missletemplateset.h"
#include "skill/zor_profskillmainseriesrelationset.h"
#include "skill/zor_skillefgrpcfg.h"
#include "skill/zor_skillenhanceset.h"
#include "skill/zor_skilllvinfoset.h"
#include "skill/zor_skilllvrtcfg.h"
#include "skill/zor_skilltemplateset.h"
#include "skill/zor_talentcfg.h"
#include "skill/zor_talentgroupset.h"
#include "social/zor_actranklistcfg.h"
#include "social/zor_constellationset.h"
#include "social/zor_constellbuffset.h"
#include "social/zor_constellcfg.h"
#include "social/zor_constellstarset.h"
#include "social/zor_liferesset.h"
#include "social/zor_marriagecfg.h"
#include "social/zor_plantset.h"
#include "social/zor_playerhouselv.h"
#include "social/zor_ranklistset.h"
#include "social/zor_rankwrdset.h"
#include "social/zor_scoreset.h"
#include "social/zor_scoretypeset.h"
#include "task/zor_answercommoncfg.h"
#include "task/zor_answerquestcfg.h"
#include "task/zor_app.h"
#include "task/zor_circletaskcfg.h"
#include "task/zor_cooldowncfg.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_firstgiftcfg.h"
#include "task/zor_funcswitchcfg.h"
#include "task/zor_gbosscfg.h"
#include "task/zor_instanlistcfg.h"
#include "task/zor_lgift.h"
#include "task/zor_questionrewardcfg.h"
#include "task/zor_randomtasktcfg.h"
#include "task/zor_randtaskset.h"
#include "task/zor_rctaskset.h"
#include "task/zor_scheduletaskcfg.h"
#include "task/zor_scheduletaskrwd.h"
#include "task/zor_signupruleset.h"
#include "task/zor_svropentaskcfg.h"
#include "task/zor_taskcfgfamilies.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskrandrangecfg.h"
#include "task/zor_taskrewardweightset.h"
#include "task/zor_taskseriescfg.h"
#include "task/zor_taskval.h"
#include "task/zor_towerraidcfg.h"
#include "task/zor_vcardcfg.h"
#include "task/zor_verifytextcfg.h"
#include "task/zor_vipcfg.h"

namespace {

// One table to register. The name is the key other code asks for, as SCenterCfgList does with its
// slot names, so a changed spelling has to be changed there too. The creator is passed by address
// and not owned here; the entries below point at static members or global objects, which outlive
// the local arrays that list them.
struct SCfgReg {
    const char* name;
    ILogicCfgCreator* creator;
    // Selects the load pass, kCfgLoadFirstPass or kCfgLoadSecondPass; it is handed to RegCfg
    // unchanged.
    uint32_t flags;
};

// Takes the array by reference so that N is deduced from the list; adding a table needs no count
// to be updated. An array that has decayed to a pointer would not compile here.
template <size_t N>
int RegCfgs(const SCfgReg (&regs)[N]) {
    // Registration needs the manager, so a group function called before SInitGlobalCfg has created
    // it reports failure instead of dereferencing null.
    if (g_CfgMgr == nullptr) return 0;
    for (const SCfgReg& r : regs) {
        // Entries are registered in list order and the first refusal ends the loop. Those before
        // it stay registered: if the third of five fails, two are in the manager and the last two
        // were never tried. Nothing is rolled back, so callers must treat 0 as the end of the
        // startup.
        if (g_CfgMgr->RegCfg(r.name, r.creator, r.flags) == 0) return 0;
    }
    return 1;
}

// Registers the tables that belong to no other group, ahead of all of those. It is local to this
// file, unlike the other group functions, so SInitGlobalCfg is its only caller.
int RegGeneralCfgs() {
    // Names and class names often differ, and only the quoted text counts for a lookup:
    // "scriptres" is served by SToolTxt and "MarrageCfg" by SMarriageCfg. Correcting a spelling
    // here alone would cut off whoever asks for the old one.
    const SCfgReg kGeneralCfgs[] = {
        {"StringRes", &SStringRes::m_Creator, kCfgLoadFirstPass},
        {"scriptres", &SToolTxt::m_Creator, kCfgLoadFirstPass},
        {"AudioCfg", &SAudioCfg::m_Creator, kCfgLoadFirstPass},
        {"PlayerCfg", &SPlayerCfg::m_Creator, kCfgLoadFirstPass},
        {"PlayerCfg2", &SPlayerCfg2::m_Creator, kCfgLoadFirstPass},
        {"BattlePredefScoreCfg", &SPlayerBattlePredefScore::m_Creator, kCfgLoadFirstPass},
        {"BattleAwardCfg", &SPlayerBattleAwardCfg::m_Creator, kCfgLoadFirstPass},
        {"FatigueCfg", &SFatigueSet::m_Creator, kCfgLoadFirstPass},
        {"TextFilter", &STextFilter::m_Creator, kCfgLoadFirstPass},
        {"LoginScence", &SLoginScenceCfg::m_Creator, kCfgLoadFirstPass},
        {"Movie", &SMovieCfg::m_Creator, kCfgLoadFirstPass},
        {"Score", &SScoreSet::m_Creator, kCfgLoadFirstPass},
        {"houselv", &SPlayerHouseLv::m_Creator, kCfgLoadFirstPass},
        {"PlantTemplate", &SPlantSet::m_Creator, kCfgLoadFirstPass},
        {"lifeskillsource", &SLifeResSet::m_Creator, kCfgLoadFirstPass},
        {"MarrageCfg", &SMarriageCfg::m_Creator, kCfgLoadFirstPass},
        {"achievement", &SPlayerAchieveCfg::m_Creator, kCfgLoadFirstPass},
        {"PlayerTitle", &SPlayerTitleSet::m_Creator, kCfgLoadFirstPass},
        {"pointrank", &SScoreTypeSet::m_Creator, kCfgLoadFirstPass},
        {"constellation", &SConstellationSet::m_Creator, kCfgLoadFirstPass},
        {"constellbuff", &SConstellBuffSet::m_Creator, kCfgLoadFirstPass},
        {"constellstar", &SConstellStarSet::m_Creator, kCfgLoadFirstPass},
        {"constellcfg", &SConstellCfg::m_Creator, kCfgLoadFirstPass},
        {"firstgift", &SFirstGiftCfg::m_Creator, kCfgLoadFirstPass},
        {"instanlist", &SInstanListCfg::m_Creator, kCfgLoadFirstPass},
        {"randomtask", &SRandomTasktCfg::m_Creator, kCfgLoadFirstPass},
        {"answerquestion", &SAnswerQuestCfg::m_Creator, kCfgLoadFirstPass},
        {"AnswerCommonCfg", &SAnswerCommonCfg::m_Creator, kCfgLoadFirstPass},
        {"questionreward", &SQuestionRewardCfg::m_Creator, kCfgLoadFirstPass},
        {"CoolDownCfg", &SCoolDownCfg::m_Creator, kCfgLoadFirstPass},
        {"FuncSwitch", &SFuncSwitchCfg::m_Creator, kCfgLoadFirstPass},
        {"PriceFix", &SPriceFixCfg::m_Creator, kCfgLoadFirstPass},
        {"ItemCostReward", &SItemCostRewardCfg::m_Creator, kCfgLoadFirstPass},
        {"VerifyTextCfg", &SVerifyTextCfg::m_Creator, kCfgLoadFirstPass},
    };
    return RegCfgs(kGeneralCfgs);
}

}  // namespace

// Registers the map tables in three stages: the plain tables, the four per-map families, then the
// path and rank tables. It requires g_CfgMgr to exist and loads nothing itself.
int SInitGlobalMapCfgs() {
    // The list is split in two only to keep the family registrations between its halves. A table
    // added to this half is registered before the families, one added to kMapCfgs1 after them.
    const SCfgReg kMapCfgs0[] = {
        {"MapArrange", &SMapArrange::m_Creator, kCfgLoadFirstPass},
        {"MapTemplate", &SMapTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"InstanceChoice", &SInstanceChoice::m_Creator, kCfgLoadFirstPass},
        {"InstanceClean", &SInstanceCleanCfg::m_Creator, kCfgLoadFirstPass},
        {"instrankrwd", &SInsRankCfg::m_Creator, kCfgLoadFirstPass},
    };
    // The two rank tables come from the social headers but are registered with the maps. Groups do
    // not strictly follow the header folders, so search the whole catalogue for a name before
    // adding it.
    const SCfgReg kMapCfgs1[] = {
        {"PathSet", &SMapPathSet::m_Creator, kCfgLoadFirstPass},
        {"RankList", &SRankListSet::m_Creator, kCfgLoadFirstPass},
        {"Rankwrd", &SRankWrdSet::m_Creator, kCfgLoadFirstPass},
    };
    // The && chain fixes the order as well as the result: each call runs only if everything to its
    // left returned nonzero. If the trap family fails, the revive and area families and kMapCfgs1
    // are never registered.
    return RegCfgs(kMapCfgs0) != 0 && SGlobalRegMapSpawnCfg() != 0 && SGlobalRegMapTrapCfg() != 0 &&
                   SGlobalRegMapReviveCfg() != 0 && SGlobalRegMapAreaCfg() != 0 && RegCfgs(kMapCfgs1) != 0
               ? 1
               : 0;
}

// Registers the npc tables together with those of creatures, rides and powers. The drop family of
// the powers is not here; SInitGlobalItemCfgs registers it as its last step.
int SInitGlobalNpcCfgs() {
    // "Anicfgs" and "NpcRes" use creators that are global objects rather than static members of
    // their table class. RegCfgs treats both kinds alike, since it sees only an ILogicCfgCreator
    // pointer.
    const SCfgReg kNpcCfgs[] = {
        {"NpcTemplate", &SNpcTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"NpcPKRelation", &SNpcPKRelationSet::m_Creator, kCfgLoadFirstPass},
        {"NpcCfg", &SNpcCfg::m_Creator, kCfgLoadFirstPass},
        {"NpcDrop", &SNpcDropSet::m_Creator, kCfgLoadFirstPass},
        {"NpcFigure", &SNpcFigureSet::m_Creator, kCfgLoadFirstPass},
        {"Anicfgs", &g_AniCfgCreator, kCfgLoadFirstPass},
        {"NpcRes", &g_NpcRepresetSetCreator, kCfgLoadFirstPass},
        {"MotionCfg", &SNpcMotionSet::m_Creator, kCfgLoadFirstPass},
        {"creature", &SCreatureTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"CreatureCfg", &SCreatureCfg::m_Creator, kCfgLoadFirstPass},
        {"creaturelv", &SCreatureLvUpSet::m_Creator, kCfgLoadFirstPass},
        {"ride", &SRideCfg::m_Creator, kCfgLoadFirstPass},
        {"ridefeed", &SRideFeedCfg::m_Creator, kCfgLoadFirstPass},
        {"rideskill", &SRideSkillCfg::m_Creator, kCfgLoadFirstPass},
        {"rideskillgroup", &SRideSkillGrpCfg::m_Creator, kCfgLoadFirstPass},
        {"ridecfg", &SRideCommonCfg::m_Creator, kCfgLoadFirstPass},
        {"rideevolution", &SRideEvolutionCfg::m_Creator, kCfgLoadFirstPass},
        {"ridesuperattr", &SRideSuperAttrCfg::m_Creator, kCfgLoadFirstPass},
        {"ridespecialskill", &SRideSpecialSkillCfg::m_Creator, kCfgLoadFirstPass},
        {"rideevolutionwelfare", &SRideEvolWelfareCfg::m_Creator, kCfgLoadFirstPass},
        {"CreatureSkillEffect", &SCrtSkillEffectCfg::m_Creator, kCfgLoadFirstPass},
        {"CreatureDamage", &SCrtSkillDamageCfg::m_Creator, kCfgLoadFirstPass},
        {"CreatureAward", &SCrtAwardCfg::m_Creator, kCfgLoadFirstPass},
        {"CreatureFightAward", &SCrtFightAwardCfg::m_Creator, kCfgLoadFirstPass},
        {"CreatureFightCost", &SCrtFightCostCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerCommonCfg", &SPowerCommonCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerTemplateCfg", &SPowerTemplateCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerNpcCfg", &SPowerNpcCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerModelCfg", &SPowerModelCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerShopCfg", &SPowerShopCfg::m_Creator, kCfgLoadFirstPass},
        {"PowerGroupCfg", &SPowerGroupCfg::m_Creator, kCfgLoadFirstPass},
    };
    return RegCfgs(kNpcCfgs);
}

// Registers the skill tables, including the status, missile and talent ones. SInitGlobalCfg calls
// it after the player level family and before the items.
int SInitGlobalSkillCfgs() {
    // "NpcStatus" belongs to this group despite its name, and "SkillRtCfg" is served by
    // SSkillLvRtCfg.
    const SCfgReg kSkillCfgs[] = {
        {"SkillTemplate", &SSkillTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"ProfSeriesSkill", &SProfSkillMainSeriesRelationSet::m_Creator, kCfgLoadFirstPass},
        {"MainSkill", &SMainSeriesRelationSet::m_Creator, kCfgLoadFirstPass},
        {"SkillLevel", &SSkillLvInfoSet::m_Creator, kCfgLoadFirstPass},
        {"NpcStatus", &SStatusTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"SkillEnhance", &SSkillEnhanceSet::m_Creator, kCfgLoadFirstPass},
        {"MissleTemplate", &SMissleTemplateSet::m_Creator, kCfgLoadFirstPass},
        {"Talent", &STalentCfg::m_Creator, kCfgLoadFirstPass},
        {"TalentGroup", &STalentGroupSet::m_Creator, kCfgLoadFirstPass},
        {"SkillRtCfg", &SSkillLvRtCfg::m_Creator, kCfgLoadFirstPass},
        {"SkillEffectGroup", &SSkillEfGrpCfg::m_Creator, kCfgLoadFirstPass},
    };
    return RegCfgs(kSkillCfgs);
}

// Registers the item tables in four lists with the shop, compound, drop and reward families called
// between them. The lists are built first, but nothing reaches the manager until the return
// expression runs.
int SInitGlobalItemCfgs() {
    // A list of one, because "Abrade" goes in before the shop family and the remaining tables
    // after it.
    const SCfgReg kItemCfgs0[] = {
        {"Abrade", &SItemAbradeCfg::m_Creator, kCfgLoadFirstPass},
    };
    // "ItemCompund" is the registered spelling and has to be used as it stands by anyone asking
    // for the table.
    const SCfgReg kItemCfgs1[] = {
        {"obj", &g_ObjTemplateCreator, kCfgLoadFirstPass},
        {"ItemCfg", &SItemCfg::m_Creator, kCfgLoadFirstPass},
        {"ItemExCfg", &SItemExCfg::m_Creator, kCfgLoadFirstPass},
        {"armorset", &SArmorsetCfgs::m_Creator, kCfgLoadFirstPass},
        {"armormapping", &SArmorMappingCfg::m_Creator, kCfgLoadFirstPass},
        {"ItemInlay", &SItemInlayArrange::m_Creator, kCfgLoadFirstPass},
        {"InlayEffect", &SItemInlayEffectArrange::m_Creator, kCfgLoadFirstPass},
        {"ItemCompund", &SItemCompoundRule::m_Creator, kCfgLoadFirstPass},
    };
    const SCfgReg kItemCfgs2[] = {
        {"CompoundFlag", &SItemCompoundFlagCfg::m_Creator, kCfgLoadFirstPass},
        {"stonelvpay", &SStoneMoneyCostSet::m_Creator, kCfgLoadFirstPass},
        {"stonerule", &SStoneRuleSet::m_Creator, kCfgLoadFirstPass},
        {"enhance_base", &SItemUpgradeCostBaseCfg::m_Creator, kCfgLoadFirstPass},
        {"enhance_weight", &SItemUpgradeLvWeightCfg::m_Creator, kCfgLoadFirstPass},
    };
    // The last and longest list also holds tables from other areas, such as "sign_in_rule" from
    // the task headers and "ActRankList" from the social ones.
    const SCfgReg kItemCfgs3[] = {
        {"enhance_rule", &SItemUpgradeRuleCfg::m_Creator, kCfgLoadFirstPass},
        {"sign_in_rule", &SSignupRuleSet::m_Creator, kCfgLoadFirstPass},
        {"random_item", &SRandomItemCfg::m_Creator, kCfgLoadFirstPass},
        {"TreasureCfg", &STreasureCfg::m_Creator, kCfgLoadFirstPass},
        {"TreasureAreaCfg", &STreasureAreaCfg::m_Creator, kCfgLoadFirstPass},
        {"LotteryAreaCfg", &SLotteryAreaCfg::m_Creator, kCfgLoadFirstPass},
        {"LotteryCfg", &SLotteryCfg::m_Creator, kCfgLoadFirstPass},
        {"SmeltGoldCfg", &SSmeltGoldCfg::m_Creator, kCfgLoadFirstPass},
        {"WelfareHouseReceiveItemCfg", &SWHReceiveItemCfg::m_Creator, kCfgLoadFirstPass},
        {"WelfareHouseItemBaseRandCfg", &SWHItemBaseRandCfg::m_Creator, kCfgLoadFirstPass},
        {"WelfareHouseItemAmendRandCfg", &SWHItemAmendRandCfg::m_Creator, kCfgLoadFirstPass},
        {"WelfareHouseDiamondBaseRandCfg", &SWHDiamondRandCfg::m_Creator, kCfgLoadFirstPass},
        {"WelfareHouseCfg", &SWHCommonCfg::m_Creator, kCfgLoadFirstPass},
        {"AttrGroupCfg", &SAttrGroupCfg::m_Creator, kCfgLoadFirstPass},
        {"SuitUpgradeCfg", &SSuitUpgradeCfg::m_Creator, kCfgLoadFirstPass},
        {"ActRankList", &SActRankListCfg::m_Creator, kCfgLoadFirstPass},
        {"FosterEquiptCfg", &SFosterEquipCfg::m_Creator, kCfgLoadFirstPass},
        {"DecomposeEquiptCfg", &SDecomposeEquipCfg::m_Creator, kCfgLoadFirstPass},
        {"PurchaseFosterCntCfg", &SPurchaseFosterCntCfg::m_Creator, kCfgLoadFirstPass},
    };
    // SGlobalReqItemTemplates comes first, so if it fails no item table is registered at all.
    // After that lists and families alternate from left to right, ending with the power drop
    // family. A new family has to be placed in this chain, with its result tested, or its failure
    // would go unnoticed.
    return SGlobalReqItemTemplates() != 0 && RegCfgs(kItemCfgs0) != 0 && SGlobalRegShopCfg() != 0 &&
                   RegCfgs(kItemCfgs1) != 0 && SGlobalRegCompoundShopCfg() != 0 && RegCfgs(kItemCfgs2) != 0 &&
                   SGlobalRegUpgradeMainMgr() != 0 && SGlobalRegDropRuleCfg() != 0 &&
                   SGlobalRegCompoundRandomCfg() != 0 && SGlobalRegItemInlayEffectCfg() != 0 &&
                   SGlobalRegTaskRwdCfg() != 0 && RegCfgs(kItemCfgs3) != 0 && SGlobalRegPowerDropCfg() != 0
               ? 1
               : 0;
}

// Registers the task tables along with gifts, cards and events that share the group. All of them
// go through a single RegCfgs call, so its result is the result of the function.
int SInitGlobalTaskCfgs() {
    // "GBoss" is the one table in this catalogue's lists marked kCfgLoadSecondPass. The flag
    // carries that, not its place in the middle of the list, so moving the line would not change
    // its pass, while copying it for a new table would carry the second pass along.
    const SCfgReg kTaskCfgs[] = {
        {"task", &STaskCfgSet::m_Creator, kCfgLoadFirstPass},
        {"TaskSeries", &STaskSeriesCfg::m_Creator, kCfgLoadFirstPass},
        {"TaskRecommend", &SRcTaskSet::m_Creator, kCfgLoadFirstPass},
        {"TaskRand", &SRandTaskSet::m_Creator, kCfgLoadFirstPass},
        {"taskrewardweight", &STaskRewardWeightSet::m_Creator, kCfgLoadFirstPass},
        {"taskvaldesc", &STaskVal::m_Creator, kCfgLoadFirstPass},
        {"TowerRaid", &STowerRaidCfg::m_Creator, kCfgLoadFirstPass},
        {"taskrandrange", &STaskRandRangeCfg::m_Creator, kCfgLoadFirstPass},
        {"circletaskseries", &SCircleTaskCfg::m_Creator, kCfgLoadFirstPass},
        {"GBoss", &SGBossCfg::m_Creator, kCfgLoadSecondPass},
        {"scheduletasks", &SScheduleTaskCfg::m_Creator, kCfgLoadFirstPass},
        {"scheduletasksrwd", &SScheduleTaskRwd::m_Creator, kCfgLoadFirstPass},
        {"lvgift", &SLGift::m_Creator, kCfgLoadFirstPass},
        {"vipcfg", &SVIPCfg::m_Creator, kCfgLoadFirstPass},
        {"app", &SApp::m_Creator, kCfgLoadFirstPass},
        {"VCard", &SVCardCfg::m_Creator, kCfgLoadFirstPass},
        {"SvrOpenTask", &SSvrOpenTaskCfg::m_Creator, kCfgLoadFirstPass},
        {"FestivalTask", &SFestivalTaskCfg::m_Creator, kCfgLoadFirstPass},
        {"BattleRaceCfg", &SBattleRaceCfg::m_Creator, kCfgLoadFirstPass},
    };
    return RegCfgs(kTaskCfgs);
}

// Registers the league tables, the last of the group functions; only the instance reward and
// recharge rank families follow.
int SInitGlobalLeagueCfgs() {
    // SGetLeagueTaskSet and SGetLeagueWarAwardCfg cast what they find under "LeagueTask" and
    // "LeagueWarAward" to the classes paired with those names here. Giving either name another
    // class means changing the getter as well.
    const SCfgReg kLeagueCfgs[] = {
        {"LeagueTask", &SLeagueTaskSet::m_Creator, kCfgLoadFirstPass},
        {"LeagueCfg", &SLeagueCfg::m_Creator, kCfgLoadFirstPass},
        {"LeagueBuild", &SLeagueBuildSet::m_Creator, kCfgLoadFirstPass},
        {"LeagueBuildUpgrade", &SLeagueBuildUpgradeSet::m_Creator, kCfgLoadFirstPass},
        {"LeagueShopSell", &SLeagueShopSellSet::m_Creator, kCfgLoadFirstPass},
        {"LeagueWarAward", &SLeagueWarAwardCfg::m_Creator, kCfgLoadFirstPass},
        {"LeagueSkillUpCost", &SLeagueSkillUpSet::m_Creator, kCfgLoadFirstPass},
    };
    return RegCfgs(kLeagueCfgs);
}

// Brings up the whole config layer once per process: manager, failure log, registration, loading,
// log items. It returns 1 only when every step succeeded. On failure g_CfgMgr stays set with
// whatever was registered, so calling again cannot serve as a retry.
int SInitGlobalCfg() {
    SNpcAtkToolInit();
    // The left test makes a second call fail without replacing the manager in use; the assignment
    // runs only when none exists yet. Both cases, already created and creation returning null,
    // write the same message.
    if (g_CfgMgr != nullptr || (g_CfgMgr = SCreateLogicCfgMgr()) == nullptr) {
        SWriteStartupLog("Logic config manager init failed.");
        return 0;
    }
    // Set before the first registration, so that failures reported by the config layer from here
    // on go to the startup log.
    SSetCfgFailureLog(&SWriteStartupLog);
    // The same short-circuit chain one level up: general, map and npc tables, the player levels,
    // then skills, items, tasks and leagues, and two reward and rank families at the end. One
    // group failing leaves all later ones unregistered.
    const bool registered = RegGeneralCfgs() != 0 && SInitGlobalMapCfgs() != 0 && SInitGlobalNpcCfgs() != 0 &&
                            SGlobalRegPlayerLvCfg() != 0 && SInitGlobalSkillCfgs() != 0 &&
                            SInitGlobalItemCfgs() != 0 && SInitGlobalTaskCfgs() != 0 &&
                            SInitGlobalLeagueCfgs() != 0 && SGlobalRegInstRwdCfg() != 0 &&
                            SGlobalRegRechargeRankCfg() != 0;
    // Leaves before LoadAll, so a partly registered set of tables is never loaded.
    if (!registered) return 0;
    // A single call loads what all the groups registered, which is why every registration has to
    // come before it. A table missing from the lists and families above is not part of this load.
    if (g_CfgMgr->LoadAll() == 0) {
        SWriteStartupLog("Logic config load failed.");
        return 0;
    }
    // Runs last, once LoadAll has succeeded; its failure also fails the startup, although the
    // tables are loaded by then.
    if (SGlobalBuildLogItem() == 0) {
        SWriteStartupLog("Logic config build log item failed.");
        return 0;
    }
    return 1;
}
