// The mirror's rules computed from the league's data and the league tables: usable skill levels,
// upkeep, building limits and costs, award and prayer items, the arms-goods stock in the shared
// block and the server-opening statuses of the league's growth. The arms-goods counters are
// rewritten by compare-and-swap loops and their change bits set by atomic OR, so the changes of
// two worlds (and the center's clears) on one league never overwrite each other.
#include <algorithm>
#include <cstdio>

#include "actor/zor_npc.h"
#include "item/zor_itemmgr.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leagueobj.h"
#include "league/zor_leaguetables.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_centercall.h"
#include "skill/zor_skilltemplate.h"
#include "task/zor_firstgiftmgr.h"

namespace {

// The server-opening task row whose window enables the growth statuses.
constexpr uint32_t kSOTLeagueRow = 5;
// Counts building 0, the league level itself, along with buildings 1..5, the unary attributes
// 3..7.
constexpr int32_t kLeagueBuildings = 6;

const SLeagueCfg* Cfg() {
    return SGetLeagueCfg();
}

// Gives -1 without settings. The weekly limit then comes out negative, and ModArmsGoodsCnt turns
// that into a stock of 0.
int CfgArms(int key) {
    const SLeagueCfg* cfg = Cfg();
    return cfg != nullptr ? cfg->GetArms(key) : -1;
}

// One key of 1 where the settings give 0.
int32_t AtLeastOne(int32_t value) {
    return value == 0 ? 1 : value;
}

}  // namespace

// The level as the center sent it, 0 for a skill the league lacks. GetSkillLv is the one that
// applies upkeep and the league level.
int32_t SLeagueObj::GetRealySkillLv(uint32_t skill) const {
    const auto found = m_Skills.find(skill);
    return found != m_Skills.end() ? found->second : 0;
}

// The level that counts in play. A skill without upkeep cost keeps its stored level; the others
// are bound by the league's state.
int32_t SLeagueObj::GetSkillLv(uint32_t skill) const {
    const int32_t level = m_Unary[league_unary_level];
    const auto found = m_Skills.find(skill);
    if (found == m_Skills.end()) return 0;
    int32_t v = found->second;
    const SLeagueCfg* cfg = Cfg();
    if (cfg == nullptr || !cfg->IsSkillUpNeedCost(skill)) return v;
    // A skill stored at 5 in a league of level 3 works at 3 until the league level rises again.
    v = std::min(v, level);
    // Only a league of level 1 can lose these skills entirely: with no popularity left, or with
    // gold below the base upkeep, they count as 0 though their stored level remains.
    if (level != 1) return v;
    if (m_Unary[league_unary_popularity] <= 0) return 0;
    if (m_Unary[league_unary_gold] < GetBaseMaintainGold()) return 0;
    return v;
}

// Skills with upkeep may rise to the league level; the others have the fixed maximum of their
// template. Skill ids start at 1 and template rows at 0, hence the minus 1.
int32_t SLeagueObj::GetSkillLvLmt(uint32_t skill) const {
    if (m_Skills.count(skill) == 0) return 0;
    const SLeagueCfg* cfg = Cfg();
    if (cfg != nullptr && cfg->IsSkillUpNeedCost(skill)) return m_Unary[league_unary_level];
    const SSkillTemplateSet* skills = SGetSkillTemplateSet();
    return skills != nullptr ? skills->GetInt(int(skill) - 1, skill_attr_original_lv_max) : -1;
}

// League level times one setting plus another. The unsigned arithmetic makes an overflow wrap
// instead of being undefined.
int32_t SLeagueObj::GetBaseMaintainGold() const {
    const SLeagueCfg* cfg = Cfg();
    if (cfg == nullptr) return 0;
    return int32_t(uint32_t(m_Unary[league_unary_level]) * uint32_t(cfg->Get(kLgScaleCfg0)) +
                   uint32_t(cfg->Get(kLgScaleCfg1)));
}

// Base upkeep, a fixed building part, a part per building level and the upkeep of each skill that
// costs any. As building 0 is the league level, that level is charged here as well as in the base
// part.
int32_t SLeagueObj::GetNormalMaintainGold() const {
    const SLeagueCfg* cfg = Cfg();
    if (cfg == nullptr) return 0;
    uint32_t levels = 0;
    for (int32_t build = 0; build < kLeagueBuildings; ++build) levels += uint32_t(GetLeagueBuildLv(build));
    uint32_t gold = uint32_t(GetBaseMaintainGold()) + uint32_t(cfg->Get(kLgBuildCfg1)) +
                    levels * uint32_t(cfg->Get(kLgBuildCfg0));
    const SLeagueSkillUpSet* skillUp = SGetLeagueSkillUpSet();
    for (const auto& need : cfg->GetNeedCostSkills()) {
        // The usable level is charged, not the stored one, so a skill that counts as 0 adds
        // nothing. GetSkillLv itself asks only for the base upkeep, which keeps the two from
        // calling each other endlessly.
        const int32_t level = GetSkillLv(need.first);
        if (level >= 1 && skillUp != nullptr) gold += uint32_t(skillUp->GetLevelMaintain(level));
    }
    return int32_t(gold);
}

// Follows the coffers level, which is building 1. This and the next limits give 0 when their table
// is absent.
int32_t SLeagueObj::GetGoldLimit() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetGoldLmt(GetLeagueBuildLv(1)) : 0;
}

int32_t SLeagueObj::GetMedicinalRef() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetMedicineRef(GetLeagueBuildLv(2)) : 0;
}

int32_t SLeagueObj::GetExchangeCntLmt() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetExchangeCnt(GetLeagueBuildLv(2)) : 0;
}

int32_t SLeagueObj::GetMemLimit() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetMemCntLmt(GetLeagueBuildLv(3)) : 0;
}

int32_t SLeagueObj::GetResourceLimit() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetResourceLmt(GetLeagueBuildLv(4)) : 0;
}

int32_t SLeagueObj::GetDiscuss() const {
    const SLeagueBuildSet* set = SGetLeagueBuildSet();
    return set != nullptr ? set->GetDiscuss(GetLeagueBuildLv(5)) : 0;
}

// The cost functions give -1 without their table, so that a caller can tell this from a cost of 0.
int32_t SLeagueObj::CalBuildConsumeMoney(int32_t build, int32_t level) const {
    const SLeagueBuildUpgradeSet* set = SGetLeagueBuildUpgradeSet();
    return set != nullptr ? set->GetLgBuildUpCostGold(build, level) : -1;
}

int32_t SLeagueObj::CalBuildConsumeProsperity(int32_t build, int32_t level) const {
    const SLeagueBuildUpgradeSet* set = SGetLeagueBuildUpgradeSet();
    return set != nullptr ? set->GetLgBuildUpCostProsperity(build, level) : -1;
}

int32_t SLeagueObj::CalBuildConsumePopularity(int32_t build, int32_t level) const {
    const SLeagueBuildUpgradeSet* set = SGetLeagueBuildUpgradeSet();
    return set != nullptr ? set->GetLgBuildUpCostPopularity(build, level) : -1;
}

int32_t SLeagueObj::CalBuildNeedProgress(int32_t build, int32_t level) const {
    const SLeagueBuildUpgradeSet* set = SGetLeagueBuildUpgradeSet();
    return set != nullptr ? set->GetLgBuildUpNeedProgress(build, level) : -1;
}

SItem* SLeagueObj::GetWarAwardItem(int32_t i) const {
    const SLeagueCfg* cfg = Cfg();
    SItemMgr* items = SGetItemMgr();
    if (cfg == nullptr || items == nullptr || i < 0 || i >= kLeagueWarAwardItemNum) return nullptr;
    // The award keys stand in a row from the first one, so the range check above also keeps the
    // lookup within them.
    const char* text = cfg->GetStr(kLgSecWarAwardItem, kLgWarLv0AwardItem0 + i);
    return text[0] != '\0' ? items->GetDescItemByItemIdStr(text) : nullptr;
}

SItem* SLeagueObj::GetExchangeItemByIdx(int32_t i) const {
    const SLeagueCfg* cfg = Cfg();
    SItemMgr* items = SGetItemMgr();
    if (cfg == nullptr || items == nullptr) return nullptr;
    const char* text = cfg->GetStr(kLgSecPray, kLgPrayItem0 + i);
    if (text[0] == '\0') return nullptr;
    // Fields missing from the text stay 0.
    int genre = 0, detail = 0, particular = 0, level = 0;
    std::sscanf(text, "%d,%d,%d,%d", &genre, &detail, &particular, &level);
    return items->GetDescItem(genre, detail, particular, level);
}

// -1 means no shared block, as distinct from an empty stock of 0.
int32_t SLeagueObj::GetArmsGoodsCnt() const {
    return m_Shr != nullptr ? m_Shr->GetCWShrIData(league_shrcw_arms_goods) : -1;
}

// With a usable skill level of 3, a ratio of 100 and a base of 500 the limit is 800. It falls when
// the skill becomes unusable.
int32_t SLeagueObj::GetArmsLimitPreWeek() const {
    return GetSkillLv(kLeagueArmsLimitSkill) * CfgArms(kLgArmsIncLimitRatio) + CfgArms(kLgArmsLimitForWeek);
}

void SLeagueObj::ModArmsGoodsCnt(int32_t n) {
    if (n == 0 || m_Shr == nullptr) return;
    const int32_t limit = GetArmsLimitPreWeek();
    m_Shr->UpdateCWShrIData(league_shrcw_arms_goods, [n, limit](int32_t left) {
        // The sum is taken in 64 bits so that it can't overflow before it is cut. The floor of 0
        // comes last and so wins over a negative limit.
        const int64_t v = std::min<int64_t>(int64_t{left} + n, limit);
        return int32_t(std::max<int64_t>(v, 0));
    });
    m_Shr->SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_goods));
}

// Takes n goods but no more than are left, and adds the amount to today's removals. With 30 left,
// n = 50 and 10 removed today, the day count becomes 40 and the stock loses 30.
void SLeagueObj::ModArmsDecPreDay(int32_t n) {
    if (n == 0 || m_Shr == nullptr) return;
    int32_t d = 0;
    // The goods left bound the removal; the count of today grows by what is removed.
    const SLeagueShrChange removed = m_Shr->UpdateCWShrIData(league_shrcw_arms_dec_day, [&](int32_t today) {
        const int32_t left = m_Shr->GetCWShrIData(league_shrcw_arms_goods);
        // The function may run again when another world changes the counter meanwhile. It sets d
        // afresh each time, so d matches the count finally stored.
        d = left <= 0 ? 0 : (left - n >= 0 ? n : left);
        return today + d;
    });
    // An unchanged day count means nothing was removed, so neither the change bit nor the stock is
    // touched.
    if (removed.after == removed.before) return;
    m_Shr->SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_dec_day));
    ModArmsGoodsCnt(-d);
}

// Adds goods within both the daily cap and the weekly limit. With a cap of 100, 80 added today and
// n = 50, 20 remain; with a limit of 500 and 490 in stock, that shrinks to 10.
void SLeagueObj::ModArmsAddPreDay(int32_t n) {
    if (n == 0 || m_Shr == nullptr) return;
    const int32_t cap = CfgArms(kLgArmsAddLimit), week = GetArmsLimitPreWeek();
    int32_t d = 0;
    const SLeagueShrChange added = m_Shr->UpdateCWShrIData(league_shrcw_arms_add_day, [&](int32_t today) {
        const int32_t left = m_Shr->GetCWShrIData(league_shrcw_arms_goods);
        d = 0;
        if (cap <= today || week <= left) return today;
        d = cap >= n + today ? n : cap - today;
        if (d + left > week) d = std::min(d, week - left);
        return today + d;
    });
    if (added.after == added.before) return;
    m_Shr->SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_add_day));
    // The stock follows the day counter and gets the amount that was counted, not the n asked for.
    ModArmsGoodsCnt(d);
}

// Goods are earned per full group of grabs. With 10 to a group, going from 8 to 23 completes two
// groups and earns twice the setting.
void SLeagueObj::ModArmsGrabCnt(int32_t n) {
    if (n == 0 || m_Shr == nullptr) return;
    const int32_t per = AtLeastOne(CfgArms(kLgArmsGrabCnt)), add = CfgArms(kLgArmsAddByGrab);
    const SLeagueShrChange grab =
        m_Shr->UpdateCWShrIData(league_shrcw_arms_grab, [n](int32_t old) { return std::max(old + n, 0); });
    m_Shr->SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_grab));
    // Both values come from the same swap, so when two worlds add at once each group is credited
    // by just one of them. Dividing n instead would lose the remainders.
    const int32_t amount = (grab.after / per - grab.before / per) * add;
    if (amount != 0) ModArmsAddPreDay(amount);
}

// The counterpart for thefts: each full group costs dec goods. With 5 to a group and dec = 20,
// going from 4 to 11 costs 40.
void SLeagueObj::ModArmsStolenCnt(int32_t n) {
    if (n == 0 || m_Shr == nullptr) return;
    const int32_t per = AtLeastOne(CfgArms(kLgArmsStolenCnt)), dec = AtLeastOne(CfgArms(kLgArmsDecByStolen));
    const int32_t money = CfgArms(kLgArmsDecMoney);
    const SLeagueShrChange stolen =
        m_Shr->UpdateCWShrIData(league_shrcw_arms_stolen, [n](int32_t old) { return std::max(old + n, 0); });
    m_Shr->SetCWChgBits(SLeagueShrChgBit(league_shrcw_arms_stolen));
    const int32_t before = dec * (stolen.before / per), after = dec * (stolen.after / per);
    if (before == after) return;
    // Any stock pays for the loss alone, up to what is left; gold is charged only when the stock
    // is empty.
    if (GetArmsGoodsCnt() >= 1) {
        ModArmsDecPreDay(after - before);
    } else {
        // Dividing by dec turns goods back into groups: 40 / 20 is 2 groups, so twice the money
        // setting is asked for. The center changes the gold; the mirror's own value stays until
        // the center sends it.
        SCallCenterRpc("CLeagueMgr:ModLgUnaryAttr", m_UUID, int32_t(league_unary_gold),
                       int32_t(-((after - before) / dec * money)));
    }
}

// Does nothing outside the time window of the task row. Members whose player is gone or has no
// body are skipped. The loop leaves the shared member cursor alone, so an IterPlayer walk in
// progress isn't disturbed.
void SLeagueObj::GrantSOTStatus(int key) const {
    const SFirstGiftMgr* gifts = SGetFirstGiftMgr();
    const SPlayerCfg* cfg = SGetPlayerCfg();
    if (gifts == nullptr || cfg == nullptr || gifts->IsInSOTTime(kSOTLeagueRow) == 0) return;
    const uint32_t status = uint32_t(cfg->GetInt(kPlayerCommonVar, key));
    for (int32_t index : m_Members) {
        SPlayer* player = g_Players.Get(index);
        SNpc* body = player != nullptr && player->IsValid() ? player->GetNpc() : nullptr;
        if (body != nullptr) body->AddStatusTo(body, status, 0, 0, -2, 0, 0);
    }
}

void SLeagueObj::SSOTLeagueLvUp() {
    GrantSOTStatus(kPlayerCommonSocialLvUpBuff);
}

void SLeagueObj::SSOTLeagueMemAdd() {
    GrantSOTStatus(kPlayerCommonSocialMembAddBuff);
}

void SLeagueObj::SSOTLeagueSkillLvUp() {
    GrantSOTStatus(kPlayerCommonSocialSkillLvUpBuff);
}
