// Mount evolution: the step state and its previews, evolving with a material, the kept copy,
// super attributes, special skills and the chosen appearance.
#include "pet/zor_rideevolution.h"

#include <algorithm>
#include <cstdio>

#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_ride.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_rideevolutioncfg.h"
#include "pet/zor_ridelist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_runnerloger.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

constexpr int32_t kLogEventEvolution = 322;
// The labels of the log text take 34 characters, which leaves 15 for its five values; snprintf
// cuts whatever goes beyond.
constexpr size_t kEvolutionLogText = 50;
constexpr int32_t kLogReasonMaterial = 323;
constexpr int32_t kMaterialCostReason = 36;
constexpr int32_t kMaterialDestroyReason = 319;
constexpr int32_t kSpSkillCostReason = 37;
constexpr int32_t kSpSkillDestroyReason = 320;
// Appearance stages run from 0 to 3.
constexpr int32_t kStageNum = 4;

// Zero and negative ids end here as null, before the unsigned conversion could turn them into
// large ids.
SSkill* DescSkill(int32_t id) {
    SSkillMgr* mgr = SGetSkillMgr();
    return mgr != nullptr && id > 0 ? mgr->GetDescSkill(uint32_t(id)) : nullptr;
}

SItem* DescItem(const char* text) {
    SItemMgr* items = SGetItemMgr();
    return items != nullptr ? items->GetDescItemByItemIdStr(text) : nullptr;
}

// The colour is clamped to 0..5 because it is used as an offset into consecutive player variables.
// The previews use the result as a percentage.
int32_t ColorParamOf(const SRide& ride) {
    return SPlayerCommonVar(kPlayerRideColorAttrP0 + std::clamp(ride.GetColor(), 0, kRideColorNum - 1));
}

// The mount stores its super attribute as row + 1, with 0 for none, hence the - 1. Callers test
// HasSuperAttr first.
int32_t SuperTrim(const SRide& ride, int32_t col) {
    return SRideSuperAttrInt(ride.GetUnaryAttr(ride_ua_superattr) - 1, col);
}

}  // namespace

// ---- the step state

void SRideEvolution::Reset(int32_t step, SRide* mount) {
    // Step 1 without a target is the state left by a step out of range; a target of 0 tells
    // callers there is nothing to become. The series picks the template column, so series 2 reads
    // the third one, and a negative series counts as 0.
    m_Step = 1;
    m_Target = 0;
    if (step < 1 || step >= SRideEvolRowNum()) return;
    m_Step = uint32_t(step);
    m_Mount = mount;
    const int32_t series = mount != nullptr ? std::max(0, mount->GetSeries()) : 0;
    m_Target = uint32_t(std::max(0, SRideEvolInt(step, kRideEvolChangeTemplate0 + series)));
}

// Conditions and costs of a step are in the row being left, its results in the row being entered.
// For the step from 2 to 3 the levels and the material come from row 2, the new template and the
// talent from row 3.
int32_t SRideEvolution::Prev(int32_t k) const {
    return SRideEvolInt(int32_t(m_Step) - 1, kRideEvolRequireLv + k);
}

SItem* SRideEvolution::GetLoseRideItem() const {
    return DescItem(SRideEvolStr(int32_t(m_Step) - 1, kRideEvolLoseRideShowItem));
}

const char* SRideEvolution::GetNeedMaterialItemStr() const {
    return SRideEvolStr(int32_t(m_Step) - 1, kRideEvolLoseRideItem);
}

SItem* SRideEvolution::GetNeedMaterialItem() const {
    return DescItem(GetNeedMaterialItemStr());
}

int32_t SRideEvolution::GetNeedMaterialItemCnt() const {
    return SRideEvolInt(int32_t(m_Step) - 1, kRideEvolLoseRideItemNum);
}

// Read from the row being entered, so without the - 1 of the material getters.
int32_t SRideEvolution::GetEvolTalent() const {
    return SRideEvolInt(int32_t(m_Step), kRideEvolGainTalent);
}

const char* SRideEvolution::GetRideName() const {
    return m_Target != 0 ? SRideStr(m_Target, kRideName) : "";
}

const char* SRideEvolution::GetSpAttrName() const {
    return m_Mount != nullptr ? m_Mount->GetSpAttrName() : "";
}

const char* SRideEvolution::GetSpAttrIcon() const {
    return m_Mount != nullptr ? m_Mount->GetSpAttrIcon() : "";
}

const char* SRideEvolution::GetSpGrowAttrIcon() const {
    return m_Mount != nullptr ? m_Mount->GetSpGrowAttrIcon() : "";
}

// The row counts from 0 here, while the value stored on a mount counts from 1.
SSkill* SRideEvolution::GetSpAttrRandSkill(int32_t row) {
    return DescSkill(SRideSuperAttrInt(row, kRideSuperAttrShowSkill));
}

SSkill* SRideEvolution::GetSpecialSkill(int32_t row) {
    const SRideSpecialSkillCfg* cfg = SGetRideSpecialSkillCfg();
    return cfg != nullptr ? DescSkill(cfg->GetInt(row, kRideSpSkillId)) : nullptr;
}

SSkill* SRideEvolution::GetSpEnhanceSkill(int32_t row) {
    const SRideSpecialSkillCfg* cfg = SGetRideSpecialSkillCfg();
    return cfg != nullptr ? DescSkill(cfg->GetInt(row, kRideSpSkillEvolutionId)) : nullptr;
}

int32_t SRideEvolution::GetEvolWelfare(int32_t i) const {
    return m_Mount != nullptr ? m_Mount->GetEvolWelfare(i) : 0;
}

// ---- previews

int32_t SRideEvolution::GetSrcAttrGrowVal(int32_t i) const {
    return m_Mount != nullptr ? m_Mount->GetAtkAttrGrowVal(i) : 0;
}

// Growth after the evolution, using the target's template with the mount's own colour and growth
// roll. A template value of 20, colour 150 and roll 80 give 20 * 150 * 80 / 10000 = 24. Index 6 is
// the super attribute, which is scaled once more by its trim in percent and is 0 on a mount
// without one.
int32_t SRideEvolution::GetDstAttrGrowVal(int32_t i) const {
    if (m_Mount == nullptr || i < 0 || i > kRideAttrNum) return 0;
    const int32_t c = ColorParamOf(*m_Mount);
    const int32_t grow = m_Mount->GetUnaryAttr(ride_ua_grow0 + i);
    if (i < kRideAttrNum) return SRideInt(m_Target, kRideAppendAttr0 + i) * c * grow / 10000;
    if (!m_Mount->HasSuperAttr()) return 0;
    return SRideInt(m_Target, kRideEvolExtraAttrUp) * c * grow / 10000 *
           SuperTrim(*m_Mount, kRideSuperAttrGrowTrim) / 100;
}

// Leaves out the mount's growth roll, as if it were 100: 20 at colour 150 gives 30. For index 6 a
// mount without a super attribute gets the untrimmed value here instead of 0.
int32_t SRideEvolution::GetAttrGrowVal(int32_t i) const {
    if (m_Mount == nullptr || i < 0 || i > kRideAttrNum) return 0;
    const int32_t c = ColorParamOf(*m_Mount);
    if (i < kRideAttrNum) return SRideInt(m_Target, kRideAppendAttr0 + i) * c / 100;
    const int32_t value = SRideInt(m_Target, kRideEvolExtraAttrUp) * c / 100;
    return m_Mount->HasSuperAttr() ? value * SuperTrim(*m_Mount, kRideSuperAttrGrowTrim) / 100 : value;
}

// The value before the evolution, from the mount's present template. The bonus of earlier
// evolutions is added after the scaling, so colour and roll don't affect it: 200 * 150 * 90 /
// 10000 + 15 = 285.
int32_t SRideEvolution::GetSrcAttrVal(int32_t i) const {
    if (m_Mount == nullptr || i < 0 || i > kRideAttrNum) return 0;
    const uint32_t own = m_Mount->GetTemplateId();
    const int32_t c = ColorParamOf(*m_Mount);
    const int32_t base = m_Mount->GetUnaryAttr(ride_ua_base0 + i);
    const int32_t bonus = m_Mount->GetUnaryAttr(ride_ua_evolbonus0 + i);
    if (i < kRideAttrNum) return SRideInt(own, kRideBaseProb0 + i) * c * base / 10000 + bonus;
    if (!m_Mount->HasSuperAttr()) return 0;
    return SRideInt(own, kRideEvolExtraAttrBase) * c * base / 10000 *
               SuperTrim(*m_Mount, kRideSuperAttrBaseTrim) / 100 +
           bonus;
}

// The same sum on the target's template, with the bonus this evolution would bring added to the
// stored one. DoEvolution stores exactly that sum, so the two must change together.
int32_t SRideEvolution::GetDstAttrVal(int32_t i) const {
    if (m_Mount == nullptr || i < 0 || i > kRideAttrNum) return 0;
    const int32_t c = ColorParamOf(*m_Mount);
    const int32_t base = m_Mount->GetUnaryAttr(ride_ua_base0 + i);
    const int32_t bonus = m_Mount->GetUnaryAttr(ride_ua_evolbonus0 + i) + m_Mount->GetEvolWelfare(i);
    if (i < kRideAttrNum) return SRideInt(m_Target, kRideBaseProb0 + i) * c * base / 10000 + bonus;
    if (!m_Mount->HasSuperAttr()) return 0;
    return SRideInt(m_Target, kRideEvolExtraAttrBase) * c * base / 10000 *
               SuperTrim(*m_Mount, kRideSuperAttrBaseTrim) / 100 +
           bonus;
}

// ---- the mount's evolution values

int32_t SRide::GetEvolWelfare(int32_t i) const {
    // The bonus an attribute takes through an evolution, as a reward for going past the required
    // levels. It adds a part for surplus feed levels and a part for surplus mount levels, and
    // depends on the present level, feed level and evolution number, so it has to be read before
    // any of them changes. Index 6 counts only with a super attribute.
    if (i < 0 || i > kRideAttrNum || (i == kRideAttrNum && !HasSuperAttr())) return 0;
    const int32_t e = GetEvolNum();
    const int32_t f = m_Unary[ride_ua_feedlv];
    const int64_t a = SRideWelfareInt(f - 1, kRideWelfareFeedLvParam);
    // Levels start at 1 and rows at 0, so the required level is turned into a row in the same way
    // as the mount's own.
    const int64_t b = SRideWelfareInt(SRideEvolInt(e, kRideEvolRequireFeedLv) - 1, kRideWelfareFeedLvParam);
    const int32_t p = SRideFeedInt(f - 1, kRideFeedEnhanceP);
    const int64_t c = SRideWelfareInt(m_Level - 1, kRideWelfareLvParam);
    const int64_t d = SRideWelfareInt(SRideEvolInt(e, kRideEvolRequireLv) - 1, kRideWelfareLvParam);
    const int32_t v = GetCompoundAttr(ride_ca_attr0 + i);
    const int32_t x = m_Unary[ride_ua_evolbonus0 + i];
    const int64_t g = GetAtkAttrGrowVal(i);
    // A mount below the required level gets 0, not a deduction. A parameter of 500, growth 40 and
    // a surplus of 100 give 500 * 40 * 100 / 1000000 = 2.
    const int64_t levelPart =
        int64_t(SRideEvolInt(e, kRideEvolGainLvParam)) * g * std::max<int64_t>(c - d, 0) / 1000000;
    // At -100 the feed percentage would make the divisor zero, so only the level part remains.
    if (p == -100) return int32_t(levelPart);
    // The earlier bonus x is taken off first, so that bonuses don't grow on themselves. The
    // unsigned arithmetic wraps instead of overflowing a signed value.
    const int32_t scaled = int32_t(uint32_t(v - x) * 100u);
    // This is (100 + p) * 1000000: dividing by it takes the feed enhancement back out of the
    // value. With v - x = 240, p = 20, a surplus of 500 and a parameter of 1000 the feed part is
    // 24000 * 500 * 1000 / 120000000 = 100.
    const int32_t divisor = int32_t(uint32_t(p) * 1000000u + 100000000u);
    // The product wraps at 32 bits, so it is also zero when p + 100 is another multiple of
    // 67108864; the test above does not catch those.
    if (divisor == 0) return int32_t(levelPart);
    const int64_t feedPart =
        int64_t(scaled) * std::max<int64_t>(a - b, 0) * SRideEvolInt(e, kRideEvolGainFeedLvParam) / divisor;
    return int32_t(feedPart + levelPart);
}

const char* SRide::GetSpAttrName() const {
    if (!HasSuperAttr()) return "";
    // The super attribute row holds only a group id; the text comes from that attribute group, and
    // an unknown group gives "".
    const STabRowQueryer group = SAttrGroupQueryer(uint32_t(SuperTrim(*this, kRideSuperAttrGroupId)));
    return group.IsValid() ? group.GetStr(kAttrGroupUserStr) : "";
}

const char* SRide::GetSpAttrIcon() const {
    return HasSuperAttr() ? SRideSuperAttrStr(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrIcon) : "";
}

const char* SRide::GetSpGrowAttrIcon() const {
    return HasSuperAttr() ? SRideSuperAttrStr(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrGrowIcon) : "";
}

// A skill counts as enhanced when it stands in the evolution column of some row; being in the
// basic column does not matter.
bool SRide::ChkSpSkillIsEnhance() const {
    const int32_t skill = m_Unary[ride_ua_spskill];
    const SRideSpecialSkillCfg* cfg = SGetRideSpecialSkillCfg();
    if (!SIsRideSkillId(skill) || cfg == nullptr) return false;
    for (int row = 0; row < cfg->GetRowNum(); ++row) {
        if (cfg->GetInt(row, kRideSpSkillEvolutionId) == skill) return true;
    }
    return false;
}

SSkill* SRide::GetSpecialSkill() const {
    return DescSkill(m_Unary[ride_ua_spskill]);
}

// ---- evolution requests

int32_t SRideList::ChkEvolMaterialByRide(int32_t evolNum, const SRide* material) {
    // The row is that of the current evolution number, not the next. The material has to reach
    // both the minimum colour and the minimum evolution number.
    if (material == nullptr || evolNum < 0 || evolNum >= SRideEvolRowNum()) return 0;
    return material->GetColor() >= SRideEvolInt(evolNum, kRideEvolLoseRideMinQuality) &&
                   material->GetEvolNum() >= SRideEvolInt(evolNum, kRideEvolLoseRideMinNum)
               ? 1
               : 0;
}

int32_t SRideList::ChkEvolMaterial(int32_t evolNum, uint32_t materialId, int32_t genre, int32_t detail,
                                   int32_t particular, int32_t level) const {
    // An id that names an owned mount decides the result alone, and the item arguments are then
    // ignored. The active mount cannot be its own material. Any other id falls through to the item
    // check.
    if (const SRide* material = FindRideByID(materialId))
        return material != m_Active ? ChkEvolMaterialByRide(evolNum, material) : 0;
    SPlayer* player = Owner();
    SItemTemplateId need;
    if (player == nullptr || !SItemTemplateStr2Id(SRideEvolStr(evolNum, kRideEvolLoseRideItem), need))
        return 0;
    // All four parts have to match the configured item, so the client's choice cannot replace it
    // with another one.
    if (need != SItemTemplateId{genre, detail, particular, level}) return 0;
    return player->GetItemList().CountItemInBox(genre, detail, particular, level) >=
                   SRideEvolInt(evolNum, kRideEvolLoseRideItemNum)
               ? 1
               : 0;
}

// Besides checking, this points the step state at the next step, so the previews read afterwards
// describe that step even when the answer is 0.
int32_t SRideList::CanEvolution(uint32_t materialId, int32_t genre, int32_t detail, int32_t particular,
                                int32_t level) {
    if (m_Active == nullptr) return 0;
    const int32_t e = m_Active->GetEvolNum();
    // The last row has no successor: with 5 rows, evolution numbers 0 to 3 can go on.
    if (e < 0 || e >= SRideEvolRowNum() - 1) return 0;
    if (materialId == 0 && genre == 0 && detail == 0 && particular == 0 && level == 0) return 0;
    m_Evolution.Reset(e + 1, m_Active);
    // A step that names no template for the mount's series would take the material and leave
    // the mount unchanged: it is refused here.
    if (m_Evolution.GetTarget() == 0) return 0;
    // These limits come from the step state, so Reset has to run before them.
    if (m_Active->GetColor() < m_Evolution.GetRequireQuality() ||
        m_Active->GetLv() < m_Evolution.GetRequireLv() ||
        m_Active->GetUnaryAttr(ride_ua_feedlv) < m_Evolution.GetRequireFeedLv())
        return 0;
    // A first copy kept beside a list its record already fills could never be saved.
    if (preEvolution == nullptr && FindRideByID(materialId) == nullptr &&
        GetRideCnt() >= int32_t(kRideBlobMounts))
        return 0;
    return ChkEvolMaterial(e, materialId, genre, detail, particular, level);
}

void SRideList::ReqEvolution(uint32_t materialId, int32_t genre, int32_t detail, int32_t particular,
                             int32_t level) {
    SPlayer* player = Owner();
    if (CanEvolution(materialId, genre, detail, particular, level) == 0 || player == nullptr) return;
    const int32_t e = m_Active->GetEvolNum();
    // The copy is taken first: a material is never lost for an evolution that cannot keep
    // the old mount.
    if (CachePreEvolRide() == 0) return;
    // The same lookup order as in ChkEvolMaterial, so what is taken is what was checked. If taking
    // it fails, the evolution does not happen.
    if (FindRideByID(materialId) != nullptr) {
        if (Destroy(materialId, kLogReasonMaterial) == 0) return;
    } else if (!player->GetItemList().RmvInItemBox(genre, detail, particular, level,
                                                   SRideEvolInt(e, kRideEvolLoseRideItemNum), -1,
                                                   kMaterialCostReason, kMaterialDestroyReason, 0)) {
        return;
    }
    DoEvolution();
}

// Keeps a single copy of the active mount as it is now; a further evolution overwrites the
// previous copy. Returns 0 when no copy could be made, and the caller must then stop.
int32_t SRideList::CachePreEvolRide() {
    if (m_Active == nullptr) return 0;
    SRide* copy = preEvolution;
    if (copy != nullptr) {
        // The id is read before Unit and handed back to Init, so a reused copy keeps its identity.
        const uint32_t id = copy->GetId();
        copy->Unit();
        if (!copy->Init(id, m_Active->GetTemplateId(), m_Active->GetLv(), m_Player)) {
            // A copy that failed to initialise is released and the pointer cleared, so nothing can
            // reach it later.
            FreeRide(copy);
            preEvolution = nullptr;
            return 0;
        }
    } else {
        copy = CreateOnly(m_Active->GetTemplateId(), m_Active->GetLv());
        if (copy == nullptr) return 0;
    }
    SPlayerRideDBInfo record;
    // Init sets only the template and the level; the transfer record brings over the mount's other
    // data.
    m_Active->GetRideTransfersData(record);
    copy->SetRideTransfersData(record);
    preEvolution = copy;
    return 1;
}

// Carries out the step without checking conditions or taking a material, which is the caller's
// part. The order matters: the bonus is worked out from the old state, then template, levels and
// talent change, and the derived values are refreshed before the mount is applied again.
void SRideList::DoEvolution() {
    SPlayer* player = Owner();
    SRide* ride = m_Active;
    if (ride == nullptr || player == nullptr) return;
    char text[kEvolutionLogText];
    snprintf(text, sizeof text, "TmpId=%u,Color=%d,Lv=%d,FeedLv=%d,EvolNum=%d", ride->GetTemplateId(),
             ride->GetColor(), ride->GetLv(), ride->GetUnaryAttr(ride_ua_feedlv), ride->GetEvolNum());
    SCommonLog(kLogEventEvolution, player->GetUUIDStr(), ride->GetUUID(), nullptr, 0, 0, text, 0,
               player->GetDataSvr());
    // Kept from before the change: the feed level loss further down belongs to the row being left.
    const int32_t e = ride->GetEvolNum();
    // The mount comes off the player before any of its values change, and goes back on once all
    // are final.
    ride->DeApply();
    int32_t bonus[kRideMountAttrNum];
    // All bonuses are gathered first, because they depend on levels that are lowered below.
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) bonus[i] = ride->GetEvolWelfare(i);
    m_Evolution.Reset(e + 1, ride);
    if (m_Evolution.GetTarget() == 0) {
        // Nothing to become: the mount goes back on the body as it was.
        ride->Apply();
        return;
    }
    ride->SetUnaryAttr(ride_ua_template, int32_t(m_Evolution.GetTarget()), 1);
    ride->RefreshEvolSeries();
    // The level never falls below 1: level 30 with a loss of 40 becomes 1.
    ride->SetLv(std::max(1, ride->GetLv() - m_Evolution.GetLoseLv()), 1);
    // Drops a chosen appearance; it was picked for the old template, and the mount shows its new
    // one.
    DoChgRes(-1, -1);
    const int32_t feedLv =
        std::max(0, ride->GetUnaryAttr(ride_ua_feedlv) - SRideEvolInt(e, kRideEvolLoseFeedLv));
    ride->SetUnaryAttr(ride_ua_feedlv, feedLv, 1);
    // The highest feed level must not lie below the current one, since CanChgRes judges earlier
    // steps by it. It is only ever raised here.
    if (feedLv > ride->GetUnaryAttr(ride_ua_maxfeedlv)) ride->SetUnaryAttr(ride_ua_maxfeedlv, feedLv, 1);
    // Bonuses add up over evolutions: a stored 15 and a new 10 become 25.
    for (int32_t i = 0; i < kRideMountAttrNum; ++i)
        ride->SetUnaryAttr(ride_ua_evolbonus0 + i, ride->GetUnaryAttr(ride_ua_evolbonus0 + i) + bonus[i], 1);
    switch (m_Evolution.GetEvolTalent()) {
        case ride_evoltalent_specialskill:
            ride->SetUnaryAttr(ride_ua_spskill, int32_t(DoRandomSpecialSkill()), 1);
            break;
        case ride_evoltalent_spskillenhance:
            // A mount without a special skill has nothing to enhance and stays as it is.
            if (SIsRideSkillId(ride->GetUnaryAttr(ride_ua_spskill)))
                ride->SetUnaryAttr(
                    ride_ua_spskill,
                    int32_t(CalcEnhanceSpecialSkill(uint32_t(ride->GetUnaryAttr(ride_ua_spskill)))), 1);
            break;
        case ride_evoltalent_superattr:
            ride->SetUnaryAttr(ride_ua_superattr, RandomSuperAttr(), 1);
            ride->RandomSuperAttrP();
            break;
        default:
            break;
    }
    // Speed and base attributes are worked out again only now, when template, levels, bonuses and
    // talent are all in place.
    ride->RefreshSpeed();
    ride->RefreshBaseAttr();
    ride->Apply();
    ride->Active();
    SetDirtyFlag();
    if (const SRideCommonCfg* cfg = SGetRideCommonCfg())
        player->AddStatus(uint32_t(cfg->GetEvolutionComEvent()));
    SSendClientCall(m_Player, "OnRideEvol");
}

void SRideList::ReturnPreEvolRide() {
    if (preEvolution == nullptr || IsFull() != 0) return;
    // The pointer is cleared only after the list has accepted the mount. With a full list or a
    // failed Add the copy stays here for a later attempt.
    if (Add(preEvolution) != 0) preEvolution = nullptr;
}

// Sets colour, level and feed level to exactly what the next step requires, which can also lower
// them. It takes no material and does not evolve the mount.
void SRideList::GMSetEvolutionRide() {
    if (m_Active == nullptr) return;
    const int32_t e = m_Active->GetEvolNum();
    if (e < 0 || e >= SRideEvolRowNum() - 1) return;
    m_Evolution.Reset(e + 1, m_Active);
    m_Active->SetUnaryAttr(ride_ua_color, m_Evolution.GetRequireQuality(), 1);
    m_Active->SetLv(m_Evolution.GetRequireLv(), 1);
    m_Active->SetUnaryAttr(ride_ua_feedlv, m_Evolution.GetRequireFeedLv(), 1);
    m_Active->RefreshSpeed();
    m_Active->RefreshBaseAttr();
}

void SRideList::GMEvolution() {
    if (m_Active == nullptr) return;
    const int32_t e = m_Active->GetEvolNum();
    // GMSetEvolutionRide makes the same test but reports nothing, so it is repeated here to keep
    // DoEvolution from running at the last step. This path keeps no copy of the old mount.
    if (e < 0 || e >= SRideEvolRowNum() - 1) return;
    GMSetEvolutionRide();
    DoEvolution();
}

// ---- super attributes and special skills

int32_t SRideList::RandomSuperAttr() {
    // Turns the drawn row into the stored form: row 0 becomes 1, while a draw of -1 or a missing
    // table gives 0, meaning none.
    const SRideSuperAttrCfg* cfg = SGetRideSuperAttrCfg();
    return cfg != nullptr ? cfg->RandomRow() + 1 : 0;
}

// Takes the stored form, counted from 1. Unlike RandomCurSuperAttr it does not call
// RandomSuperAttrP.
void SRideList::SetCurSuperAttr(int32_t row) {
    if (m_Active == nullptr || row < 1 || row > SRideSuperAttrRowNum()) return;
    m_Active->SetUnaryAttr(ride_ua_superattr, row, 1);
    m_Active->RefreshBaseAttr();
}

void SRideList::RandomCurSuperAttr() {
    SRide* ride = m_Active;
    if (ride == nullptr) return;
    ride->SetUnaryAttr(ride_ua_superattr, RandomSuperAttr(), 1);
    ride->RandomSuperAttrP();
    ride->RefreshBaseAttr();
    ride->Active();
    // Switching to no mount and back makes the player take up the new values. The local pointer
    // keeps the mount across the first call.
    ExcActiveRide(nullptr);
    ExcActiveRide(ride);
}

// Returns 0 when nothing can be drawn; a negative cell also counts as 0.
uint32_t SRideList::DoRandomSpecialSkill() {
    const SRideSpecialSkillCfg* cfg = SGetRideSpecialSkillCfg();
    const int32_t row = cfg != nullptr ? cfg->RandomRow() : -1;
    return row >= 0 ? uint32_t(std::max(0, cfg->GetInt(row, kRideSpSkillId))) : 0;
}

// Looks up the enhanced form of a basic skill; the first matching row wins. A skill that is not in
// the basic column, such as one already enhanced only, gives 0.
uint32_t SRideList::CalcEnhanceSpecialSkill(uint32_t skill) {
    const SRideSpecialSkillCfg* cfg = SGetRideSpecialSkillCfg();
    if (!SIsRideSkillId(skill) || cfg == nullptr) return 0;
    for (int row = 0; row < cfg->GetRowNum(); ++row) {
        if (cfg->GetInt(row, kRideSpSkillId) == int32_t(skill))
            return uint32_t(std::max(0, cfg->GetInt(row, kRideSpSkillEvolutionId)));
    }
    return 0;
}

void SRideList::RandomCurSpecialSkill(int32_t enhance) {
    if (m_Active == nullptr) return;
    uint32_t skill = DoRandomSpecialSkill();
    if (enhance != 0) skill = CalcEnhanceSpecialSkill(skill);
    // The call takes no skill id, so the old skill has to come off the player before the mount's
    // value is overwritten.
    m_Active->RmvSkillToPlayer();
    m_Active->SetUnaryAttr(ride_ua_spskill, int32_t(skill), 1);
    m_Active->AddSkillToPlayer();
}

// The mount need not be the active one, but it must already have a special skill. The drawn skill
// is only held as pending; a new draw replaces an unanswered one.
void SRideList::ReqChgSpSkill(uint32_t id, int32_t acceptNow) {
    SPlayer* player = Owner();
    SRide* ride = FindRideByID(id);
    if (player == nullptr || ride == nullptr || !SIsRideSkillId(ride->GetUnaryAttr(ride_ua_spskill))) return;
    const SRideCommonCfg* cfg = SGetRideCommonCfg();
    SItemTemplateId cost;
    // The re-roll is paid for: without the cost item nothing is drawn.
    if (cfg == nullptr || !SItemTemplateStr2Id(cfg->GetChgSpSkillCostItem(), cost)) return;
    SPlayerItemList& items = player->GetItemList();
    if (items.CountItemInBox(cost.genre, cost.detailType, cost.particular, cost.level) < 1 ||
        !items.RmvInItemBox(cost.genre, cost.detailType, cost.particular, cost.level, 1, -1,
                            kSpSkillCostReason, kSpSkillDestroyReason, 0))
        return;
    uint32_t skill = DoRandomSpecialSkill();
    // An enhanced skill is re-rolled into another enhanced one, so the mount does not lose that
    // step.
    if (ride->ChkSpSkillIsEnhance()) skill = CalcEnhanceSpecialSkill(skill);
    pendingSpecialSkill = SPending{id, skill, -1};
    if (acceptNow == 0) {
        // The client gets the new and the present skill to compare; the mount stays unchanged
        // until ReqReplaceSpSkill accepts.
        SSendClientCall(m_Player, "RefRideChgSS", id, skill, uint32_t(ride->GetUnaryAttr(ride_ua_spskill)));
        return;
    }
    ReqReplaceSpSkill(1);
}

void SRideList::ReqReplaceSpSkill(int32_t accept) {
    if (accept == 0) {
        pendingSpecialSkill = SPending{};
        return;
    }
    // The mount is looked up again by id, because it may have left the list since the draw. A
    // pending skill that is not a valid id is refused too, and the old one stays.
    SRide* ride = FindRideByID(pendingSpecialSkill.mount);
    if (!SIsRideSkillId(pendingSpecialSkill.skill) || ride == nullptr) return;
    // Only the active mount has its skill on the player; for another mount just the stored value
    // changes.
    const bool active = ride == m_Active;
    if (active) ride->RmvSkillToPlayer();
    ride->SetUnaryAttr(ride_ua_spskill, int32_t(pendingSpecialSkill.skill), 1);
    if (active) ride->AddSkillToPlayer();
    ride->Active();
    SSendClientCall(m_Player, "RSpSkillChg", pendingSpecialSkill.skill);
    // Cleared so that one paid draw cannot be accepted twice.
    pendingSpecialSkill = SPending{};
}

// ---- appearance

int32_t SRideList::CanChgRes(int32_t step, int32_t stage) const {
    // Only steps the mount has already reached can be chosen as its appearance.
    if (stage < 0 || stage >= kStageNum || step < 0 || step >= SRideEvolRowNum() || m_Active == nullptr ||
        m_Active->GetEvolNum() < step)
        return 0;
    const uint32_t t = uint32_t(
        std::max(0, SRideEvolInt(step, kRideEvolChangeTemplate0 + std::max(0, m_Active->GetSeries()))));
    // Stage 0 is free. The later stages have their feed levels a fixed stride apart, so stage 3
    // reads two strides after stage 1.
    const int32_t need = stage == 0 ? 0 : SRideInt(t, kRideRpChgLv0 + (stage - 1) * kRideStageStride);
    // The current step is judged by the present feed level, earlier steps by the highest ever
    // reached. With evolution number 3, feed level 4, highest 9 and a need of 6, step 3 is refused
    // but step 2 is allowed.
    const int32_t have = step == m_Active->GetEvolNum() ? m_Active->GetUnaryAttr(ride_ua_feedlv)
                                                        : m_Active->GetUnaryAttr(ride_ua_maxfeedlv);
    return need <= have ? 1 : 0;
}

// Stores the choice without checking it; ReqChgRes does that. Step -1 clears the choice and
// ignores the stage.
void SRideList::DoChgRes(int32_t step, int32_t stage) {
    if (m_Active == nullptr) return;
    if (step == -1) {
        m_Active->SetUnaryAttr(ride_ua_restemplate, 0, 1);
        m_Active->SetUnaryAttr(ride_ua_resstage, 0, 1);
    } else {
        const int32_t t = SRideEvolInt(step, kRideEvolChangeTemplate0 + std::max(0, m_Active->GetSeries()));
        m_Active->SetUnaryAttr(ride_ua_restemplate, std::max(0, t), 1);
        m_Active->SetUnaryAttr(ride_ua_resstage, stage, 1);
    }
    // A mount that is out is put away and summoned again, so that it appears with the new look.
    if (summonStatus != 0) {
        SummonRide(0);
        SummonRide(1);
    }
    if (Owner() != nullptr) SetDirtyFlag();
}

void SRideList::ReqChgRes(int32_t step, int32_t stage) {
    if (m_Active == nullptr || CanChgRes(step, stage) == 0) return;
    DoChgRes(step, stage);
    m_Active->Active();
    SSendClientCall(m_Player, "OnRideChgRes");
}
