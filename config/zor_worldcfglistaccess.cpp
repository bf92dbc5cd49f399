/*
 * Gives game code typed access to the tables and managers behind the world config list, so that a
 * caller needs to know neither a slot nor a cast. Most getters go through Table, which fetches the
 * list, reads the slot's current table and casts it to the class the getter names. Tables picked
 * by a map, profession or series number come from reader families or from the level manager, and
 * the getters at the end hand out managers that live inside the list. Nothing is cached here: each
 * call sees the table that is current at that moment, and since readers are switched between two
 * passes of the core's loop, a result is meant for the running pass and is fetched again in the
 * next. Callers have to be ready for null.
 */
#include "config/zor_worldcfglistaccess.h"

#include "actor/zor_npccfg.h"
#include "actor/zor_npcdropset.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcpkrelationset.h"
#include "actor/zor_npcresset.h"
#include "actor/zor_npctemplateset.h"
#include "actor/zor_statustemplateset.h"
#include "item/zor_armormappingcfg.h"
#include "item/zor_armorsetcfgs.h"
#include "item/zor_attrgroupcfg.h"
#include "item/zor_decomposeequipcfg.h"
#include "item/zor_fosterequipcfg.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemcompoundflagcfg.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_itemcostrewardcfg.h"
#include "item/zor_iteminlayarrange.h"
#include "item/zor_iteminlayeffectarrange.h"
#include "item/zor_itemupgradecostbasecfg.h"
#include "item/zor_itemupgradelvweightcfg.h"
#include "item/zor_lotteryareacfg.h"
#include "item/zor_lotterycfg.h"
#include "item/zor_pricefixcfg.h"
#include "item/zor_purchasefostercntcfg.h"
#include "item/zor_randomitemcfg.h"
#include "item/zor_stonemoneycostset.h"
#include "item/zor_stoneruleset.h"
#include "item/zor_suitupgradecfg.h"
#include "item/zor_treasureareacfg.h"
#include "item/zor_treasurecfg.h"
#include "itemlist/zor_smeltgoldcfg.h"
#include "itemlist/zor_whcommoncfg.h"
#include "itemlist/zor_whdiamondrandcfg.h"
#include "itemlist/zor_whitemamendrandcfg.h"
#include "itemlist/zor_whitembaserandcfg.h"
#include "itemlist/zor_whreceiveitemcfg.h"
#include "map/zor_insrankcfg.h"
#include "map/zor_instancecleancfg.h"
#include "map/zor_mappathset.h"
#include "npc/zor_npcanicfgset.h"
#include "npc/zor_npcmotionset.h"
#include "pet/zor_creaturelvupset.h"
#include "pet/zor_creaturetemplateset.h"
#include "pet/zor_crtfightawardcfg.h"
#include "pet/zor_crtfightcostcfg.h"
#include "pet/zor_crtskilldamagecfg.h"
#include "pet/zor_crtskilleffectcfg.h"
#include "pet/zor_powercommoncfg.h"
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
#include "player/zor_playerbattlepredefscore.h"
#include "player/zor_playertitleset.h"
#include "skill/zor_missletemplateset.h"
#include "skill/zor_profskillmainseriesrelationset.h"
#include "skill/zor_skillefgrpcfg.h"
#include "skill/zor_skillenhanceset.h"
#include "skill/zor_skilllvinfoset.h"
#include "skill/zor_talentcfg.h"
#include "skill/zor_talentgroupset.h"
#include "social/zor_constellationset.h"
#include "social/zor_constellbuffset.h"
#include "social/zor_constellcfg.h"
#include "social/zor_constellstarset.h"
#include "social/zor_liferesset.h"
#include "social/zor_marriagecfg.h"
#include "social/zor_plantset.h"
#include "social/zor_playerhouselv.h"
#include "task/zor_app.h"
#include "task/zor_circletaskcfg.h"
#include "task/zor_cooldowncfg.h"
#include "task/zor_firstgiftcfg.h"
#include "task/zor_funcswitchcfg.h"
#include "task/zor_gbosscfg.h"
#include "task/zor_lgift.h"
#include "task/zor_questionrewardcfg.h"
#include "task/zor_randomtasktcfg.h"
#include "task/zor_randtaskset.h"
#include "task/zor_rctaskset.h"
#include "task/zor_scheduletaskcfg.h"
#include "task/zor_scheduletaskrwd.h"
#include "task/zor_signupruleset.h"
#include "task/zor_taskrandrangecfg.h"
#include "task/zor_taskrewardweightset.h"
#include "task/zor_taskseriescfg.h"
#include "task/zor_taskval.h"
#include "task/zor_towerraidcfg.h"
#include "task/zor_vcardcfg.h"
#include "task/zor_vipcfg.h"

namespace {

// Pairs a slot with the class of its table. The static_cast checks nothing at run time: a slot
// matched with the wrong table class still compiles, and the caller then reads one table through
// the layout of another. The pairing in each getter below is therefore the only statement of which
// class a slot holds, and it has to change together with the list. T must be a complete type
// derived from ILogicCfg for the cast to compile, which is why each table's own header is included
// above; a forward declaration is not enough.
template <class T>
T* Table(SWorldCfgList::SSlot slot) {
    // Asked for anew on each call rather than kept in a static, so the result follows whichever
    // list is current for the caller.
    const SWorldCfgList* list = SGetWorldCfgList();
    // Null has two sources that the caller can't tell apart: there is no list, or the slot has no
    // table, as before Init or after Unit. A null table stays null through the cast.
    return list != nullptr ? static_cast<T*>(list->GetCfg(slot)) : nullptr;
}

// The current table of member id of a family of tab tables; null without one.
STabConfigHelper* FamilyTable(const SCfgFamilyReaders* family, int id) {
    // Accepts a null family so that callers can pass on a missing list without a branch of their
    // own. The id goes to the family as it is; any clamping is done by the caller beforehand. As
    // in Table, the cast is unchecked, so the families passed in must hold tab tables only.
    return family != nullptr ? static_cast<STabConfigHelper*>(family->GetCfg(id)) : nullptr;
}

// A const view of the list, for getters that only read from it.
const SWorldCfgList* List() {
    return SGetWorldCfgList();
}

// Level tables are chosen by two keys, profession and series, so they come from the list's level
// manager and not from a slot. Both level getters below go through here, which keeps the maximum
// level and the level rows on the same table for the same pair of keys.
STabConfigHelper* PlayerLvTable(int profession, int series) {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? list->GetPlayerLvCfgMgr().GetLvCfg(profession, series) : nullptr;
}

}  // namespace

SFatigueSet* SGetFatigueSet() {
    return Table<SFatigueSet>(SWorldCfgList::kFatigueCfg);
}

SNpcTemplateSet* SGetNpcTemplateSet() {
    return Table<SNpcTemplateSet>(SWorldCfgList::kNpcTemplate);
}

SNpcPKRelationSet* SGetPKRelationSet() {
    return Table<SNpcPKRelationSet>(SWorldCfgList::kNpcPKRelation);
}

SNpcCfg* SGetNpcCfg() {
    return Table<SNpcCfg>(SWorldCfgList::kNpcCfg);
}

SMissleTemplateSet* SGetMissleTemplateSet() {
    return Table<SMissleTemplateSet>(SWorldCfgList::kMissleTemplate);
}

SProfSkillMainSeriesRelationSet* SGetProfSkillMainSeriesRelationSet() {
    return Table<SProfSkillMainSeriesRelationSet>(SWorldCfgList::kProfSeriesSkill);
}

SSkillLvInfoSet* SGetSkillLvInfoSet() {
    return Table<SSkillLvInfoSet>(SWorldCfgList::kSkillLevel);
}

SStatusTemplateSet* SGetStatusTemplateSet() {
    return Table<SStatusTemplateSet>(SWorldCfgList::kNpcStatus);
}

// From here on a getter's name and its slot's name often differ, so a search for one may miss the
// other; the slot in the body decides which table is read.
SItemAbradeCfg* SGetItemAbradeCfg() {
    return Table<SItemAbradeCfg>(SWorldCfgList::kAbrade);
}

SMapPathSet* SGetMapPathSet() {
    return Table<SMapPathSet>(SWorldCfgList::kPathSet);
}

SNpcDropSet* SGetNpcDropSet() {
    return Table<SNpcDropSet>(SWorldCfgList::kNpcDrop);
}

SArmorsetCfgs* SGetArmorsetCfgs() {
    return Table<SArmorsetCfgs>(SWorldCfgList::kArmorset);
}

SArmorMappingCfg* SGetArmorMappingCfg() {
    return Table<SArmorMappingCfg>(SWorldCfgList::kArmormapping);
}

SItemInlayArrange* SGetItemInlayArrange() {
    return Table<SItemInlayArrange>(SWorldCfgList::kItemInlay);
}

// Not to be confused with SGetItemInlayEffectMgr further down: this one returns the table of a
// single slot, that one a manager owned by the list.
SItemInlayEffectArrange* SGetItemInlayEffectArrange() {
    return Table<SItemInlayEffectArrange>(SWorldCfgList::kInlayEffect);
}

SItemCompoundRule* SGetItemCompoundRules() {
    return Table<SItemCompoundRule>(SWorldCfgList::kItemCompund);
}

SNpcFigureSet* SGetNpcFigureSet() {
    return Table<SNpcFigureSet>(SWorldCfgList::kNpcFigure);
}

SNpcMotionSet* GetNpcMotionSet() {
    return Table<SNpcMotionSet>(SWorldCfgList::kMotionCfg);
}

STaskSeriesCfg* SGetTaskSeriesCfg() {
    return Table<STaskSeriesCfg>(SWorldCfgList::kTaskSeries);
}

SRcTaskSet* SGetRcTaskSet() {
    return Table<SRcTaskSet>(SWorldCfgList::kTaskRecommend);
}

// Three getters have similar names but separate slots and classes: this one reads kTaskRand,
// SGetTaskRandRangeCfg reads kTaskrandrange and SGetRandomTaskCfg reads kRandomtask.
SRandTaskSet* SGetRandTaskSet() {
    return Table<SRandTaskSet>(SWorldCfgList::kTaskRand);
}

SNpcAniCfgSet* SGetAniCfgSet() {
    return Table<SNpcAniCfgSet>(SWorldCfgList::kAnicfgs);
}

SNpcResSet* SGetNpcResSet() {
    return Table<SNpcResSet>(SWorldCfgList::kNpcRes);
}

SAudioCfg* SGetAudioCfg() {
    return Table<SAudioCfg>(SWorldCfgList::kAudioCfg);
}

SItemCompoundFlagCfg* SGetItemCompoundFlagCfg() {
    return Table<SItemCompoundFlagCfg>(SWorldCfgList::kCompoundFlag);
}

SSkillEnhanceSet* SGetSkillEnhanceSet() {
    return Table<SSkillEnhanceSet>(SWorldCfgList::kSkillEnhance);
}

SPlayerBattlePredefScore* SGetBattlePredefScore() {
    return Table<SPlayerBattlePredefScore>(SWorldCfgList::kBattlePredefScoreCfg);
}

SStoneMoneyCostSet* SGetStoneMoneyCostSet() {
    return Table<SStoneMoneyCostSet>(SWorldCfgList::kStonelvpay);
}

SStoneRuleSet* SGetStoneRuleSet() {
    return Table<SStoneRuleSet>(SWorldCfgList::kStonerule);
}

// The item upgrade classes sit in the slots named after enhancing: the base costs in kEnhanceBase
// and the level weights of the next getter in kEnhanceWeight.
SItemUpgradeCostBaseCfg* SGetItemUpgradeCostBaseCfg() {
    return Table<SItemUpgradeCostBaseCfg>(SWorldCfgList::kEnhanceBase);
}

SItemUpgradeLvWeightCfg* SGetItemUpgradeLvWeightCfg() {
    return Table<SItemUpgradeLvWeightCfg>(SWorldCfgList::kEnhanceWeight);
}

SPlayerHouseLv* SGetPlayerHouseLv() {
    return Table<SPlayerHouseLv>(SWorldCfgList::kHouselv);
}

SPlantSet* SGetPlantSet() {
    return Table<SPlantSet>(SWorldCfgList::kPlantTemplate);
}

SMarriageCfg* SGetMarriageCfg() {
    return Table<SMarriageCfg>(SWorldCfgList::kMarrageCfg);
}

SPlayerAchieveCfg* SGetPlayerAchieveCfg() {
    return Table<SPlayerAchieveCfg>(SWorldCfgList::kAchievement);
}

SPlayerTitleSet* SGetPlayerTitleSet() {
    return Table<SPlayerTitleSet>(SWorldCfgList::kPlayerTitle);
}

SMovieCfg* SGetMovieCfg() {
    return Table<SMovieCfg>(SWorldCfgList::kMovie);
}

STaskRewardWeightSet* SGetTaskRewardWtCfgSet() {
    return Table<STaskRewardWeightSet>(SWorldCfgList::kTaskrewardweight);
}

STaskVal* SSTaskValCfgSet() {
    return Table<STaskVal>(SWorldCfgList::kTaskvaldesc);
}

SInsRankCfg* SGetInsRankCfg() {
    return Table<SInsRankCfg>(SWorldCfgList::kInstrankrwd);
}

STalentCfg* SGetTalentCfgSet() {
    return Table<STalentCfg>(SWorldCfgList::kTalent);
}

STalentGroupSet* SGetTalentGroupSet() {
    return Table<STalentGroupSet>(SWorldCfgList::kTalentGroup);
}

STowerRaidCfg* SGetTowerRaid() {
    return Table<STowerRaidCfg>(SWorldCfgList::kTowerRaid);
}

// Reads kCreature, while SGetCreatureLvUpAttr reads kCreaturelv. The two slots hold different
// classes, so they can't be exchanged.
SCreatureTemplateSet* SGetCreatureTemplateSet() {
    return Table<SCreatureTemplateSet>(SWorldCfgList::kCreature);
}

SLifeResSet* SGetLifeResSet() {
    return Table<SLifeResSet>(SWorldCfgList::kLifeskillsource);
}

STaskRandRangeCfg* SGetTaskRandRangeCfg() {
    return Table<STaskRandRangeCfg>(SWorldCfgList::kTaskrandrange);
}

SCircleTaskCfg* SGetCircleTaskCfg() {
    return Table<SCircleTaskCfg>(SWorldCfgList::kCircletaskseries);
}

SCreatureLvUpSet* SGetCreatureLvUpAttr() {
    return Table<SCreatureLvUpSet>(SWorldCfgList::kCreaturelv);
}

// Reads kRide. The slot with the closer name, kRidecfg, belongs to SGetRideCommonCfg and holds
// another class; swapping the two slots would still compile, because Table can't check the
// pairing.
SRideCfg* SGetRideCfg() {
    return Table<SRideCfg>(SWorldCfgList::kRide);
}

SRideFeedCfg* SGetRideFeedCfg() {
    return Table<SRideFeedCfg>(SWorldCfgList::kRidefeed);
}

SSignupRuleSet* SGetSignupRuleSet() {
    return Table<SSignupRuleSet>(SWorldCfgList::kSignInRule);
}

// Reads kConstellation, whereas SGetConstellCfg reads kConstellcfg; the buff and star tables have
// slots of their own as well.
SConstellationSet* SGetConstellationSet() {
    return Table<SConstellationSet>(SWorldCfgList::kConstellation);
}

SConstellBuffSet* SGetConstellBuffSet() {
    return Table<SConstellBuffSet>(SWorldCfgList::kConstellbuff);
}

SConstellStarSet* SGetConstellStarSet() {
    return Table<SConstellStarSet>(SWorldCfgList::kConstellstar);
}

SScheduleTaskCfg* SGetScheduleTaskCfg() {
    return Table<SScheduleTaskCfg>(SWorldCfgList::kScheduletasks);
}

SScheduleTaskRwd* SGetScheduleTaskRwd() {
    return Table<SScheduleTaskRwd>(SWorldCfgList::kScheduletasksrwd);
}

SApp* SGetAppCfg() {
    return Table<SApp>(SWorldCfgList::kApp);
}

SLGift* SGetLvGiftCfg() {
    return Table<SLGift>(SWorldCfgList::kLvgift);
}

SVIPCfg* SGetVipCfg() {
    return Table<SVIPCfg>(SWorldCfgList::kVipcfg);
}

SFirstGiftCfg* SGetFirstGiftCfg() {
    return Table<SFirstGiftCfg>(SWorldCfgList::kFirstgift);
}

SRandomTasktCfg* SGetRandomTaskCfg() {
    return Table<SRandomTasktCfg>(SWorldCfgList::kRandomtask);
}

SVCardCfg* SGetVCardCfg() {
    return Table<SVCardCfg>(SWorldCfgList::kVCard);
}

SQuestionRewardCfg* SGetQuestionRewardCfg() {
    return Table<SQuestionRewardCfg>(SWorldCfgList::kQuestionreward);
}

SGBossCfg* SGetGBossCfg() {
    return Table<SGBossCfg>(SWorldCfgList::kGBoss);
}

SRideSkillCfg* SGetRideSkillCfg() {
    return Table<SRideSkillCfg>(SWorldCfgList::kRideskill);
}

SRideSkillGrpCfg* SGetRideSkillGrpCfg() {
    return Table<SRideSkillGrpCfg>(SWorldCfgList::kRideskillgroup);
}

SRideCommonCfg* SGetRideCommonCfg() {
    return Table<SRideCommonCfg>(SWorldCfgList::kRidecfg);
}

SRideEvolutionCfg* SGetRideEvolutionCfg() {
    return Table<SRideEvolutionCfg>(SWorldCfgList::kRideevolution);
}

SRideSuperAttrCfg* SGetRideSuperAttrCfg() {
    return Table<SRideSuperAttrCfg>(SWorldCfgList::kRidesuperattr);
}

SRideSpecialSkillCfg* SGetRideSpecialSkillCfg() {
    return Table<SRideSpecialSkillCfg>(SWorldCfgList::kRidespecialskill);
}

SRideEvolWelfareCfg* SGetRideEvolWelfareCfg() {
    return Table<SRideEvolWelfareCfg>(SWorldCfgList::kRideevolutionwelfare);
}

SRandomItemCfg* SGetRandomItemCfg() {
    return Table<SRandomItemCfg>(SWorldCfgList::kRandomItem);
}

// This is the effect group table in kSkillEffectGroup; the creature skill effects of the next
// getter are a separate table in kCreatureSkillEffect.
SSkillEfGrpCfg* SGetSkillEfGrpCfgSet() {
    return Table<SSkillEfGrpCfg>(SWorldCfgList::kSkillEffectGroup);
}

SCrtSkillEffectCfg* SGetCrtSkillEfCfg() {
    return Table<SCrtSkillEffectCfg>(SWorldCfgList::kCreatureSkillEffect);
}

SCrtSkillDamageCfg* SGetCrtSkillDamageCfg() {
    return Table<SCrtSkillDamageCfg>(SWorldCfgList::kCreatureDamage);
}

SCrtFightAwardCfg* SGetCrtFightAwardCfg() {
    return Table<SCrtFightAwardCfg>(SWorldCfgList::kCreatureFightAward);
}

SCrtFightCostCfg* SGetCrtFightCostCfg() {
    return Table<SCrtFightCostCfg>(SWorldCfgList::kCreatureFightCost);
}

SConstellCfg* SGetConstellCfg() {
    return Table<SConstellCfg>(SWorldCfgList::kConstellcfg);
}

SCoolDownCfg* SGetCoolDownCfg() {
    return Table<SCoolDownCfg>(SWorldCfgList::kCoolDownCfg);
}

STreasureCfg* SGetTreasureCfg() {
    return Table<STreasureCfg>(SWorldCfgList::kTreasureCfg);
}

STreasureAreaCfg* SGetTreasureAreaCfg() {
    return Table<STreasureAreaCfg>(SWorldCfgList::kTreasureAreaCfg);
}

SLotteryAreaCfg* SGetLotteryAreaCfg() {
    return Table<SLotteryAreaCfg>(SWorldCfgList::kLotteryAreaCfg);
}

SLotteryCfg* SGetLotteryCfg() {
    return Table<SLotteryCfg>(SWorldCfgList::kLotteryCfg);
}

SSmeltGoldCfg* SGetSmeltGoldCfg() {
    return Table<SSmeltGoldCfg>(SWorldCfgList::kSmeltGoldCfg);
}

SFuncSwitchCfg* SGetFuncSwitchCfg() {
    return Table<SFuncSwitchCfg>(SWorldCfgList::kFuncSwitch);
}

SPriceFixCfg* SGetPriceFixCfg() {
    return Table<SPriceFixCfg>(SWorldCfgList::kPriceFix);
}

SItemCostRewardCfg* SGetItemCostRewardCfg() {
    return Table<SItemCostRewardCfg>(SWorldCfgList::kItemCostReward);
}

SInstanceCleanCfg* SGetInstanceCleanCfg() {
    return Table<SInstanceCleanCfg>(SWorldCfgList::kInstanceClean);
}

SWHReceiveItemCfg* SGetWHReceiveItemCfg() {
    return Table<SWHReceiveItemCfg>(SWorldCfgList::kWelfareHouseReceiveItemCfg);
}

// The base and the amend table of the next getter differ in one word of the slot name and one of
// the class name; both words have to be changed together when a getter is copied.
SWHItemBaseRandCfg* SGetWHItemBaseRandCfg() {
    return Table<SWHItemBaseRandCfg>(SWorldCfgList::kWelfareHouseItemBaseRandCfg);
}

SWHItemAmendRandCfg* SGetWHItemAmendRandCfg() {
    return Table<SWHItemAmendRandCfg>(SWorldCfgList::kWelfareHouseItemAmendRandCfg);
}

SWHDiamondRandCfg* SGetWHDiamondRandCfg() {
    return Table<SWHDiamondRandCfg>(SWorldCfgList::kWelfareHouseDiamondBaseRandCfg);
}

SWHCommonCfg* SGetWHCommonCfg() {
    return Table<SWHCommonCfg>(SWorldCfgList::kWelfareHouseCfg);
}

SPowerCommonCfg* SGetPowerCommonCfg() {
    return Table<SPowerCommonCfg>(SWorldCfgList::kPowerCommonCfg);
}

SPowerTemplateCfg* SGetPowerTemplateCfg() {
    return Table<SPowerTemplateCfg>(SWorldCfgList::kPowerTemplateCfg);
}

SPowerNpcCfg* SGetPowerNpcCfg() {
    return Table<SPowerNpcCfg>(SWorldCfgList::kPowerNpcCfg);
}

SPowerModelCfg* SGetPowerModelCfg() {
    return Table<SPowerModelCfg>(SWorldCfgList::kPowerModelCfg);
}

SPowerShopCfg* SGetPowerShopCfg() {
    return Table<SPowerShopCfg>(SWorldCfgList::kPowerShopCfg);
}

SPowerGroupCfg* SGetPowerGroupCfg() {
    return Table<SPowerGroupCfg>(SWorldCfgList::kPowerGroupCfg);
}

SAttrGroupCfg* SGetAttrGroupCfg() {
    return Table<SAttrGroupCfg>(SWorldCfgList::kAttrGroupCfg);
}

SSuitUpgradeCfg* SGetSuitUpgradeCfg() {
    return Table<SSuitUpgradeCfg>(SWorldCfgList::kSuitUpgradeCfg);
}

SFosterEquipCfg* SGetFosterEquipCfg() {
    return Table<SFosterEquipCfg>(SWorldCfgList::kFosterEquiptCfg);
}

SDecomposeEquipCfg* SGetDecomposeEquipCfg() {
    return Table<SDecomposeEquipCfg>(SWorldCfgList::kDecomposeEquiptCfg);
}

SPurchaseFosterCntCfg* SGetPurchaseFosterCntCfg() {
    return Table<SPurchaseFosterCntCfg>(SWorldCfgList::kPurchaseFosterCntCfg);
}

// Object ids count from 1 and rows from 0, so id 1 reads row 0 and id 20 reads row 19. Id 0 yields
// an empty template, as does a missing list. Unlike the table getters, this one returns an object
// by value, built from the slot's reader and the row number rather than from a table pointer.
SObjTemplate SGetObjTemplate(unsigned int id) {
    const SWorldCfgList* list = List();
    // The test for 0 has to come before the subtraction: id is unsigned, so 0 - 1 would wrap to
    // 4294967295 instead of giving a row.
    if (id == 0 || list == nullptr) return SObjTemplate();
    return SObjTemplate(list->GetReader(SWorldCfgList::kObj), int(id - 1));
}

// Ids above 512 fall back to member 0 of the family: 512 is looked up as 512, 513 as 0. The
// comparison is made while id is still unsigned, so a negative number passed by a caller, such as
// -1, arrives as 4294967295 and also ends at member 0 instead of reaching the family as a negative
// index. The revive and trap getters below follow the same rule, and the limit has to stay equal
// in all three for a map to get matching tables.
STabConfigHelper* SGetMapAreaCfg(unsigned int id) {
    SWorldCfgList* list = SGetWorldCfgList();
    return FamilyTable(list != nullptr ? &list->GetMapAreaCfgMgr() : nullptr, int(id > 512 ? 0 : id));
}

STabConfigHelper* SGetMapReviveCfg(unsigned int id) {
    SWorldCfgList* list = SGetWorldCfgList();
    return FamilyTable(list != nullptr ? &list->GetMapReviveCfgMgr() : nullptr, int(id > 512 ? 0 : id));
}

STabConfigHelper* SGetMapTrapCfg(unsigned int id) {
    SWorldCfgList* list = SGetWorldCfgList();
    return FamilyTable(list != nullptr ? &list->GetMapTrapCfgMgr() : nullptr, int(id > 512 ? 0 : id));
}

// The profession is handed to the family without the clamp the map getters use, so there is no
// fallback to member 0 here.
STabConfigHelper* SGetUpgradeMainMgr(int profession) {
    SWorldCfgList* list = SGetWorldCfgList();
    return FamilyTable(list != nullptr ? &list->GetItemUpgradeMainMgr() : nullptr, profession);
}

// The row count serves as the highest level because the table has one row per level from level 1
// on: with 80 rows the answer is 80, and SGetPlayerLvCfg finds that level in row 79. A blank or
// extra row in the table would therefore raise the maximum level. Without a table the result is 0,
// so a loop from level 1 up to it does nothing.
int SGetPlayerMaxLv(int profession, int series) {
    const STabConfigHelper* table = PlayerLvTable(profession, series);
    return table != nullptr ? table->GetRowNum() : 0;
}

// Levels count from 1 and rows from 0, so level 1 is row 0. Callers keep level between 1 and
// SGetPlayerMaxLv for the same profession and series; nothing is clamped here. Without a table the
// queryer comes back as it was constructed, bound to no row.
STabRowQueryer SGetPlayerLvCfg(int profession, int series, int level) {
    STabRowQueryer q;
    const STabConfigHelper* table = PlayerLvTable(profession, series);
    if (table != nullptr) table->GetRowQueryer(q, level - 1);
    return q;
}

// Unlike the getters around it, this call changes state: it has the item template manager reload
// its extra scripts. False means either that there is no list, in which case nothing was tried, or
// that the reload itself reported failure.
bool SReloadWorldItemScripts() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr && list->GetItemTemplateMgr().ReloadItemExtraScripts();
}

// Passes n straight on without looking at the list, so the null rules of the other getters don't
// apply; the range of n is up to SGetTemplateIdByLogList.
const SItemTemplateId* SGetItemLogNeedTemplate(int n) {
    return SGetTemplateIdByLogList(n);
}

// This getter and those below return the address of a manager the list gives out by reference. The
// result is therefore non-null whenever a list exists, and says nothing about whether the
// manager's tables are loaded. The caller doesn't own the manager and must not delete it.
SPowerDropMgr* SGetPowerDropMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetPowerDropMgr() : nullptr;
}

SItemInlayEffectTabMgr* SGetItemInlayEffectMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetItemInlayEffectTabMgr() : nullptr;
}

SCompoundRandomTabMgr* SGetCompoundRandomMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetCompoundRandomTabMgr() : nullptr;
}

SInstRwdMgr* SGetInstRwdMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetInstRwdMgr() : nullptr;
}

SDropRulesMgr* SGetDropRulesMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetDropRulesMgr() : nullptr;
}

SRechargeRankCfgMgr* SGetRechargeRankCfgMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetRechargeRankCfgMgr() : nullptr;
}

STaskRwdItemMgr* SGetTaskRwdItemMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetTaskRwdItemMgr() : nullptr;
}

SCompoundShopCfgMgr* SGetCompoundShopMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetCompoundShopCfgMgr() : nullptr;
}

SBuySellShopMgr* SGetBuySellShopMgr() {
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &list->GetBuySellShopMgr() : nullptr;
}
