/*
 * Serves pet work that is not tied to one player's list: it makes and destroys pet blocks, answers
 * questions about templates and settings, and passes database results and fight notices on to the
 * list of the player they name. Template questions go through a queryer built for each call, so no
 * template data is kept here. The one pet held here is a description pet, which Init prepares and
 * GetDescCreature refills. Init also publishes the object to the scripts.
 */
#include "pet/zor_creaturemgr.h"

#include "db/zor_dbservice.h"
#include "item/zor_itemmgr.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturestore.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "skill/zor_skillmgr.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kCreatureMsgDomain = 14;
// The two kinds GetExtractSkillItem knows; it answers null for others.
constexpr int32_t kExtractLow = 16;
constexpr int32_t kExtractHigh = 17;

// A column of a known template, else the default.
int32_t Column(uint32_t t, int column, int32_t missing) {
    // The caller picks the default, so an unknown template can be told from a real value where
    // that matters, such as -1 against a type of 0.
    const SCreatureTemplateQueryer q(t);
    return q.IsValid() ? q.GetInt(column) : missing;
}

}  // namespace

SCreatureMgr::SCreatureMgr() = default;
SCreatureMgr::~SCreatureMgr() = default;

bool SCreatureMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return false;
    // The scripts get a pointer to this very object, not a copy, under the global name
    // "CreatureMgr".
    if (!env->PushVal(SSCRIPTOBJARG{this, "SCreatureMgr"}) || !env->SetGlobal("CreatureMgr")) return false;
    m_DescCreature.Init(0, 1, nullptr);
    return true;
}

void SCreatureMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    // The length is checked before the reader touches the context, so a short or absent one is
    // dropped whole.
    if (context == nullptr || length < kCrtDbContextSize) return;
    SByteReader in(context, length);
    // The player id is the four bytes at offset 2; the list gets the full result and not this
    // reader, so it parses from the start again.
    in.Skip(2);
    const uint32_t playerId = in.U32();
    const SPlayerSet* players = SGetPlayerSet();
    // Looked up by id when the result arrives: if the player is no longer in the set, the result
    // is dropped.
    if (SPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr)
        player->GetCreatureList().ProcessDbRet(result);
}

void SCreatureMgr::NotifyFight(uint32_t playerId, const char* key, int32_t rank) {
    const SPlayerSet* players = SGetPlayerSet();
    if (SPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr)
        player->GetCreatureList().GetActivity().NotifyFight(key, rank);
}

// ---- making and destroying pets

SCreature* SCreatureMgr::CreateCreature(uint32_t templateId, int32_t /*extra*/) {
    // Tested before a block is taken, so an unknown template costs the store nothing.
    if (!SCreatureTemplateQueryer(templateId).IsValid()) return nullptr;
    uint32_t id = 0;
    SCreature* pet = g_CreatureStore.Require(id);
    if (pet == nullptr) return nullptr;
    if (!pet->Init(id, templateId, nullptr)) {
        // A pet that fails to initialise gives its block back here, so the caller gets either a
        // ready pet or null. A ready pet must later be added to a list or passed to
        // DestoryCreature, or its block stays taken.
        g_CreatureStore.Abandon(pet);
        return nullptr;
    }
    return pet;
}

void SCreatureMgr::DestoryCreature(SCreature* pet) {
    if (pet == nullptr) return;
    // The pet is shut down while the block is still its own; after Abandon the pointer must not be
    // used.
    pet->Unit(1);
    g_CreatureStore.Abandon(pet);
}

// ---- template questions

const char* SCreatureMgr::GetCreatureName(uint32_t t) {
    return SCreatureTemplateQueryer(t).GetStr(kCrtAttrName);
}
const char* SCreatureMgr::GetCreatureIcon(uint32_t t) {
    return SCreatureTemplateQueryer(t).GetStr(kCrtAttrIcon);
}
const char* SCreatureMgr::GetSquareIcon(uint32_t t) {
    return SCreatureTemplateQueryer(t).GetStr(kCrtAttrSquareIcon);
}
int32_t SCreatureMgr::GetCreatureType(uint32_t t) {
    return Column(t, kCrtAttrType, -1);
}
int32_t SCreatureMgr::GetGuardType(uint32_t t) {
    return Column(t, kCrtAttrGuardType, -1);
}
int32_t SCreatureMgr::GetUseLv(uint32_t t) {
    return Column(t, kCrtAttrUseLv, 0);
}
int32_t SCreatureMgr::GetNeedHistory(uint32_t t) {
    return Column(t, kCrtAttrUseLv, -1);
}
int32_t SCreatureMgr::GetCreatureColor(uint32_t t) {
    return Column(t, kCrtAttrColor, -1);
}
int32_t SCreatureMgr::IsShowCollect(uint32_t t) {
    return Column(t, kCrtCollectIsShow, 0);
}
const char* SCreatureMgr::GetGainRoad(uint32_t t, int32_t type) {
    return SCreatureTemplateQueryer(t).GetStr(type == creature_variation ? kCrtVariationGainRoad
                                                                         : kCrtOriginalGainRoad);
}
SSkill* SCreatureMgr::GetPassiveSkill(uint32_t t, int32_t i) {
    return SCrtDescSkill(SCreatureTemplateQueryer(t).GetDescSkillId(i));
}
SSkill* SCreatureMgr::GetMaunalSkill(uint32_t t, int32_t i) {
    return SCrtDescSkill(SCreatureTemplateQueryer(t).GetManunalSkillId(i));
}
SSkill* SCreatureMgr::GetMaunalChgSkill(uint32_t t, int32_t i) {
    return SCrtDescSkill(SCreatureTemplateQueryer(t).GetManunalChgSkillId(i));
}
int32_t SCreatureMgr::GetMaxGrow(uint32_t t) {
    const SCreatureTemplateQueryer q(t);
    // Index 0 of the growth values serves as the maximum; GetOptionGrow reads the same values by
    // index.
    return q.IsValid() ? q.GetRandGrowVal(0) : -1;
}
int32_t SCreatureMgr::GetOptionGrow(uint32_t t, int32_t i) {
    return SCreatureTemplateQueryer(t).GetRandGrowVal(i);
}
int32_t SCreatureMgr::GetOptionRandBaseP(uint32_t t, int32_t i) {
    return SCreatureTemplateQueryer(t).GetRandBaseVal(i);
}
int32_t SCreatureMgr::GetMaxBaseVal(uint32_t t, int32_t i, int32_t type) {
    const SCreatureTemplateQueryer q(t);
    if (!q.IsValid()) return 0;
    // Only the variation type gets the extra: with a base of 100 and an extra of 20 it gives 120,
    // and 100 for other types.
    return q.GetBaseAttrVal(i) + (type == creature_variation ? q.GetInt(kCrtMonsBaseExtra) : 0);
}
int32_t SCreatureMgr::GetBaseExtraVal(uint32_t t) {
    return Column(t, kCrtMonsBaseExtra, 0);
}
int32_t SCreatureMgr::GetBaseExtraFitpP(uint32_t t) {
    return Column(t, kCrtMonsFitExtraP, 0);
}
uint32_t SCreatureMgr::GetCFNormalNpcTmpId(uint32_t t) {
    // An unknown template gives -1 cast to unsigned, that is 4294967295 and not 0.
    return uint32_t(Column(t, kCrtFightNormalNpc, -1));
}
uint32_t SCreatureMgr::GetCFVariationNpcTmpId(uint32_t t) {
    return uint32_t(Column(t, kCrtFightVariationNpc, -1));
}
int32_t SCreatureMgr::GetSealGainExp(uint32_t t) {
    return Column(t, kCrtDiscardGainExp, 0);
}
int32_t SCreatureMgr::GetSealGainEnergy(uint32_t t) {
    return Column(t, kCrtDiscardGainEnergy, 0);
}
int32_t SCreatureMgr::GetCardLvUpNeedExp(uint32_t t, int32_t level, int32_t variation) {
    // Levels count from 1 and the columns from 0, so level 1 reads column 0. Levels outside 1 to
    // kCrtCardLvNum cost 0.
    return level >= 1 && level <= kCrtCardLvNum
               ? SCreatureTemplateQueryer(t).GetCardLvUpExp(level - 1, variation != 0)
               : 0;
}
int32_t SCreatureMgr::GetChangeCostEnergy(uint32_t t) {
    return Column(t, kCrtChangeCostEnergy, 0);
}
int32_t SCreatureMgr::GetChangeTotalTime(uint32_t t) {
    return Column(t, kCrtChangeTime, 0);
}
int32_t SCreatureMgr::GetTotalNum() {
    const SCreatureTemplateSet* set = SGetCreatureTemplateSet();
    return set != nullptr ? set->GetRowNum() : 0;
}

SCreature* SCreatureMgr::GetDescCreature(uint32_t t, int32_t type) {
    // One pet is reused for all descriptions, so the pointer stays owned here and its content
    // lasts only until the next call. Callers must neither keep it nor destroy it, and it is never
    // null, even when Init fails.
    m_DescCreature.Unit(0);
    if (m_DescCreature.Init(0, t, nullptr)) {
        m_DescCreature.SetType(type);
        if (type == creature_variation) m_DescCreature.RandomNpcTemplateId(0);
    }
    return &m_DescCreature;
}

// ---- settings questions

int32_t SCreatureMgr::GetLockSkillCostIB(int32_t n) {
    // Relies on the three cost keys being consecutive: n = 3 reads kCrtStudyLockCost0 + 2. Other
    // counts give -1.
    return n >= 1 && n <= 3 ? SCreatureCfgInt(kCrtStudySkill, kCrtStudyLockCost0 + n - 1) : -1;
}
int32_t SCreatureMgr::GetSoulAddAttrPro() {
    return SCreatureCommonVar(kCrtSoulAddAttrPro);
}
int32_t SCreatureMgr::GetEquipEnableLv() {
    return SCreatureCommonVar(kCrtEquipEnableLv);
}
SItem* SCreatureMgr::GetExpandItem() {
    return GetCfgDescItem(kCrtCommonVar, kCrtExpandItem);
}
SItem* SCreatureMgr::GetDefStudySkillItem() {
    return GetCfgDescItem(kCrtCommonVar, kCrtDefStudySkillItem);
}
SItem* SCreatureMgr::GetCfgDescItem(int section, int key) {
    const SCreatureCfg* cfg = SGetCreatureCfg();
    SItemMgr* items = SGetItemMgr();
    if (cfg == nullptr || items == nullptr) return nullptr;
    const char* text = cfg->GetStr(section, key);
    // An empty setting means no item is configured and gives null without asking the item manager.
    return text[0] != '\0' ? items->GetDescItemByItemIdStr(text) : nullptr;
}
SItem* SCreatureMgr::GetExtractSkillItem(int32_t kind) {
    if (kind == kExtractLow) return GetCfgDescItem(kCrtCommonVar, kCrtExtractSkillItem);
    if (kind == kExtractHigh) return GetCfgDescItem(kCrtCommonVar, kCrtExtractHighSkillItem);
    return nullptr;
}
SItem* SCreatureMgr::GetLockSkillItem() {
    return GetCfgDescItem(kCrtReset, kCrtLockSkillItem);
}
SItem* SCreatureMgr::GetChgDeathGuardItem() {
    const SCreatureCfg* cfg = SGetCreatureCfg();
    SItemMgr* items = SGetItemMgr();
    return cfg != nullptr && items != nullptr
               ? items->GetDescItemByItemIdStr(cfg->GetStr(kCrtChange, kCrtDeathGuardItem))
               : nullptr;
}
int32_t SCreatureMgr::GetGainVariationP() {
    return SCreatureCommonVar(kCrtItemGainVar);
}
int32_t SCreatureMgr::GetMixVariationP() {
    return SCreatureCommonVar(kCrtItemMixVar);
}

int32_t SCreatureMgr::GetRandomRangeIdx(int32_t p0, int32_t p1, int32_t p2, int32_t p3) {
    // The arguments are rising, inclusive upper bounds on one draw, not separate weights. With
    // 100, 300, 600 and 900, a draw of 100 gives 0, 101 gives 1 and 950 gives 4. A bound no higher
    // than the one before it makes its index unreachable.
    const int32_t r = SLogicRand(1000);
    if (r <= p0) return 0;
    if (r <= p1) return 1;
    if (r <= p2) return 2;
    return r <= p3 ? 3 : 4;
}

void SWorldSendCreatureMsg(int32_t playerIndex, int32_t index) {
    const SPlayer* player = g_Players.Get(playerIndex);
    SWorldChatMgr* chat = SGetWorldChatMgr();
    const SStringRes* strings = SGetStringRes();
    if (player == nullptr || !player->IsValid() || chat == nullptr) return;
    // Without the string table the message still goes out, with id 0 beside its index and domain.
    const uint32_t id = strings != nullptr ? strings->CreatureResStringID(index) : 0;
    chat->SysMsgIdTo(playerIndex, id, index, kCreatureMsgDomain, 0);
}

void SCreatureSysLog(const char* line) {
    SSysDbgLog(line, kSysLogServer, kSysLevelVerbose, kSysLogNoDb);
}
