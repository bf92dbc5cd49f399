// One mount: its life, attributes, rolls and computed values, its effect on the owner's body,
// the messages it sends, its records, ranking scores, figure and passenger seat.
#include "pet/zor_ride.h"

#include <algorithm>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemenhancecfg.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_rideevolutioncfg.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_rideproto.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcore.h"
#include "task/zor_taskmgr.h"

namespace {

constexpr int32_t kScorePointFirst = 50;  // ranking point of score 0
constexpr int32_t kScorePointSum = 58;    // ranking point of score 6, the sum
// Compared with DistanceSquareTo, so it is a square: 16384 * 16384 = 268435456. An actor at
// exactly that distance is still accepted.
constexpr int64_t kPassengerRangeSq = 268435456;

// Gives null both for an index without a player and for a slot whose player is not valid, so
// callers need a single null test.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

// ---- life

bool SRide::Init(uint32_t id, uint32_t templateId, int32_t level, int32_t owner) {
    const SRideCfg* cfg = SGetRideCfg();
    // Checked before the first write, so a refused template leaves the mount as it was. The UUID
    // step further down can also fail, but by then the fields above it are already reset.
    if (cfg == nullptr || !cfg->IsValid(templateId)) return false;
    m_Id = id;
    std::memset(m_Name, 0, sizeof m_Name);
    m_Exp = 0;
    m_Level = level;
    m_Owner = owner;
    // Rolls, colour and feed level all start at 0. The mount attributes are not computed here;
    // that happens in Gen for a new mount or in SetRideTransfersData for a stored one.
    std::fill(std::begin(m_Unary), std::end(m_Unary), 0);
    for (SCompoundVar& v : m_Compound) v = SCompoundVar{};
    m_Unary[ride_ua_template] = int32_t(templateId);
    // RefreshEvolSeries writes the series only when it finds a match, so -1 has to be in place
    // before it runs.
    m_Series = -1;
    m_Skills.clear();
    std::memset(m_UUID, 0, sizeof m_UUID);
    SUUID uuid;
    if (SUUID::Generate(uuid) == 0) return false;
    uuid.ToString(m_UUID, kUUIDTextSize);
    m_UnaryChanged = m_CompoundChanged = 0;
    std::fill(std::begin(unaryDirty), std::end(unaryDirty), 0);
    std::fill(std::begin(compoundDirty), std::end(compoundDirty), 0);
    for (SCompoundVar& v : m_Applied) v = SCompoundVar{};
    m_Passenger.Clear();
    passengerMisses = 0;
    std::fill(std::begin(m_Score), std::end(m_Score), 0);
    std::fill(std::begin(scoreDirty), std::end(scoreDirty), 0);
    scoreCursor = 0;
    // The random part spreads the saves of mounts created together. With now = 100000 and a draw
    // of 25000 this holds 125000, and Active makes its first save once the clock is past 185000.
    scoreSaveTime = SGetCoarseMilliSecondes() + uint32_t(SLogicRand(int32_t(kRideScoreIntervalMs)));
    // The template's values.
    SetName(SRideStr(templateId, kRideName));
    if (m_Level == -1) m_Level = SRideInt(templateId, kRideLv);
    // Written directly and not through SetCompoundAttr, so no change flag is raised and Active
    // will not send it. The life below is read from this limit, so the limit must be set first.
    m_Compound[ride_ca_lifelimit].Set(compound_base_idx, SPlayerCommonVar(kPlayerRideMaxStrength));
    m_Unary[ride_ua_life] = m_Compound[ride_ca_lifelimit].Current();
    RefreshEvolSeries();
    return true;
}

// Forgets the passenger without releasing the actor. UnSeetAll does the release and finds the body
// through m_Owner, so it has to run before this.
void SRide::Unit() {
    m_Skills.clear();
    m_Passenger.Clear();
    m_Id = 0;
    m_Owner = -1;
}

void SRide::Active() {
    if (m_UnaryChanged != 0) SyncUnaryAttr();
    if (m_CompoundChanged != 0) SyncCompoundAttr();
    SeetChkValid();
    const uint32_t now = SGetCoarseMilliSecondes();
    // The difference is taken unsigned and then read as signed, so the test still works when the
    // 32-bit millisecond clock wraps. A save is due when more than the interval has passed, not at
    // exactly 60000.
    if (int32_t(now - (scoreSaveTime + kRideScoreIntervalMs)) > 0) {
        SaveScore();
        scoreSaveTime = now;
    }
}

// Keeps at most 31 bytes, and the zero fill supplies the terminator. The buffer is cleared before
// the copy, so the argument must not point into m_Name. Null gives an empty name.
void SRide::SetName(const char* name) {
    std::memset(m_Name, 0, sizeof m_Name);
    if (name != nullptr) std::memcpy(m_Name, name, strnlen(name, kRideNameSize - 1));
}

// The member is one byte longer than kUUIDTextSize, so a terminator remains even after a
// full-length copy. As with SetName, the argument must not be the mount's own text.
void SRide::SetUUID(const char* uuid) {
    std::memset(m_UUID, 0, sizeof m_UUID);
    if (uuid != nullptr) std::memcpy(m_UUID, uuid, strnlen(uuid, kUUIDTextSize));
}

void SRide::SetLv(int32_t level, int32_t sync) {
    m_Level = level;
    if (sync != 0) SyncExpLv();
}

// Looked up afresh on each call because the mount stores an index, not a pointer. Callers must
// handle null, which is the normal answer once the owner has gone.
SPlayer* SRide::Owner() const {
    return LivePlayer(m_Owner);
}

SNpc* SRide::OwnerBody() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetNpc() : nullptr;
}

void SRide::MarkOwnerDirty() const {
    if (SPlayer* player = Owner()) player->GetRideList().SetDirtyFlag();
}

// Drops the message silently when there is no valid owner.
void SRide::SendToOwner(const void* data, uint32_t length) const {
    if (Owner() != nullptr) SSendMsgToPlayer(m_Owner, data, length, 0);
}

// ---- attributes

void SRide::SetUnaryAttr(int32_t attr, int32_t value, int32_t sync) {
    // An unchanged value returns here, before the flags, so setting the same value again sends
    // nothing.
    if (attr < 0 || attr >= ride_ua_num || m_Unary[attr] == value) return;
    m_Unary[attr] = value;
    // With sync 0 the value is stored but not flagged. The client then learns it from a
    // whole-mount message, or with the attribute's next flagged change.
    if (sync == 0) return;
    unaryDirty[attr] = 1;
    m_UnaryChanged = 1;
}

void SRide::SetCompoundAttr(int32_t attr, int32_t member, int32_t value) {
    if (attr < 0 || attr >= ride_ca_num || member < 0 || member >= int32_t(compound_memnum)) return;
    // Compares the one member being set, not the combined value. SyncCompoundAttr later sends the
    // combined value from Current().
    if (m_Compound[attr].Get(SCompoundVarMemIdx(member)) == value) return;
    m_Compound[attr].Set(SCompoundVarMemIdx(member), value);
    compoundDirty[attr] = 1;
    m_CompoundChanged = 1;
}

// ---- template values

int32_t SRide::GetEvolNum() const {
    return SRideInt(GetTemplateId(), kRideEvolutionNum);
}
const char* SRide::GetTemplateName() const {
    return SRideStr(GetTemplateId(), kRideName);
}
int32_t SRide::GetFoodType() const {
    return SRideInt(GetTemplateId(), kRideFood);
}
int32_t SRide::GetUseLv() const {
    return SRideInt(GetTemplateId(), kRideUseLv);
}
int32_t SRide::GetBagExtend() const {
    return SRideInt(GetTemplateId(), kRideBagNum);
}
int32_t SRide::GetBaseSpeed() const {
    return SRideInt(GetTemplateId(), kRideBaseSpeed);
}
// True when at least one of the given bits is set; passing two bits does not ask for both.
bool SRide::ChkFalg(int32_t bits) const {
    return (SRideInt(GetTemplateId(), kRideFlag) & bits) != 0;
}
// Index 6, the super attribute, also gives -1: it has no single type, and its modifier ids come
// from an attribute group row, as Apply shows.
int32_t SRide::GetAttrType(int32_t i) const {
    return i >= 0 && i < kRideAttrNum ? SRideInt(GetTemplateId(), kRideBaseAttr0 + i) : -1;
}

const char* SRide::GetAtkAttrName(int32_t i) const {
    const int32_t type = GetAttrType(i);
    const SStringRes* res = SGetStringRes();
    return type != -1 && res != nullptr ? res->GetAppendAttrDesc(type) : "";
}

// The percentage for the mount's colour, used as a factor in base and growth values. The clamp
// keeps an out-of-range colour from reading a neighbouring variable.
int32_t SRide::ColorParam() const {
    return SPlayerCommonVar(kPlayerRideColorAttrP0 + std::clamp(GetColor(), 0, kRideColorNum - 1));
}

// Growth per level at the current roll. Colour and roll are both percentages, hence the 10000:
// column 20, colour 150 and roll 80 give 20 * 150 * 80 / 10000 = 24. Index 6 is scaled once more
// by the super attribute's own percentage.
int32_t SRide::GetAtkAttrGrowVal(int32_t i) const {
    const int32_t c = ColorParam();
    if (i >= 0 && i < kRideAttrNum)
        return SRideInt(GetTemplateId(), kRideAppendAttr0 + i) * c * m_Unary[ride_ua_grow0 + i] / 10000;
    if (i != kRideAttrNum || !HasSuperAttr()) return 0;
    // The stored super attribute is one more than its table row, because 0 means the mount has
    // none. HasSuperAttr must be checked before subtracting.
    const int32_t trim = SRideSuperAttrInt(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrGrowTrim);
    return SRideInt(GetTemplateId(), kRideEvolExtraAttrUp) * c * m_Unary[ride_ua_grow0 + i] / 10000 * trim /
           100;
}

// The same growth with the roll at its top of 100, so one division by 100 cancels out: column 20
// and colour 150 give 30, against 24 at roll 80.
int32_t SRide::GetAtkAttrGrowMaxVal(int32_t i) const {
    const int32_t c = ColorParam();
    if (i >= 0 && i < kRideAttrNum) return SRideInt(GetTemplateId(), kRideAppendAttr0 + i) * c / 100;
    if (i != kRideAttrNum || !HasSuperAttr()) return 0;
    const int32_t trim = SRideSuperAttrInt(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrGrowTrim);
    return SRideInt(GetTemplateId(), kRideEvolExtraAttrUp) * c / 100 * trim / 100;
}

// Summed in 64 bits because seven 32-bit values can exceed the 32-bit range; SetScore saturates
// the result when it is stored.
int64_t SRide::CalcValueScore() const {
    int64_t sum = 0;
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) sum += m_Compound[ride_ca_attr0 + i].Current();
    return sum;
}

// ---- rolls and computed values

int32_t SRide::RollFloor(int32_t floor) const {
    if (floor == 100) return 100;
    // The added 1 puts the result above the floor, and the cap holds it at 100. With floor 60, a
    // draw of 0 gives 61 and a draw of 39 gives 100. A floor above 100 also ends at 100.
    return std::min(floor + SLogicRand(std::max(0, 100 - floor)) + 1, 100);
}

// Works in a fixed order: colour, base rolls, growth rolls, super attribute, then the computed
// values, which depend on all of these. Mode 2 skips the colour step but still rolls the rest
// again.
void SRide::Gen(int32_t mode) {
    const uint32_t tpl = GetTemplateId();
    if (mode != 2) {
        const int32_t fixed = SRideInt(tpl, kRideColor);
        int32_t color = 0;
        // The template's fixed colour counts only in mode 0. A revival in mode 1 draws a colour
        // even when the template names one, and a negative column means no fixed colour.
        if (fixed >= 0 && mode == 0) {
            color = fixed;
        } else {
            // Finds the highest colour whose revival threshold has been reached. With thresholds
            // 0, 0, 3, 5 and three revivals the cap is 2, so colours 0 to 2 take part in the draw.
            int32_t cap = 0;
            for (int32_t c = 0; c < kRideColorNum; ++c) {
                if (SPlayerCommonVar(kPlayerRideColorAttrRev0 + c) <= m_Unary[ride_ua_revive]) cap = c;
            }
            int64_t sum = 0;
            for (int32_t c = 0; c <= cap; ++c) sum += SPlayerCommonVar(kPlayerRideColorRandProb0 + c);
            const int64_t r = SLogicRand(int32_t(sum));
            int64_t at = 0;
            // Weighted pick by running total. With weights 50, 30, 20 a draw of 60 passes 50 but
            // is below 80, which gives colour 1. If no step matches, the colour stays 0.
            for (int32_t c = 0; c <= cap; ++c) {
                at += SPlayerCommonVar(kPlayerRideColorRandProb0 + c);
                if (r < at) {
                    color = c;
                    break;
                }
            }
        }
        SetUnaryAttr(ride_ua_color, color, 1);
    }
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) {
        // The super attribute is the last index, so leaving the loop here skips nothing else.
        if (i == kRideAttrNum && !HasSuperAttr()) break;
        const int32_t floor =
            i < kRideAttrNum ? SRideInt(tpl, kRideBaseRp0 + i) : SRideInt(tpl, kRideEvolExtraRandBase);
        SetUnaryAttr(ride_ua_base0 + i, RollFloor(floor), 1);
    }
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) {
        if (i == kRideAttrNum && !HasSuperAttr()) break;
        const int32_t floor =
            i < kRideAttrNum ? SRideInt(tpl, kRideAppendMinAttr0 + i) : SRideInt(tpl, kRideEvolExtraRandUp);
        SetUnaryAttr(ride_ua_grow0 + i, RollFloor(floor), 1);
    }
    // Replaces the kind of super attribute on a mount that already has one; it never grants a
    // first one. The rolls for index 6 were made above and do not depend on the kind.
    if (HasSuperAttr() && Owner() != nullptr)
        SetUnaryAttr(ride_ua_superattr, SRideList::RandomSuperAttr(), 1);
    RefreshBaseAttr();
}

// Value = (base + growth) * feed percentage + evolution bonus. Base column 200, colour 150 and
// roll 80 give 240. At level 11 a growth column of 20 with roll 80 gives 10 * 150 * 20 / 100 =
// 300, then 240. A feed percentage of 110 and a bonus of 12 make 480 * 110 / 100 + 12 = 540.
void SRide::RefreshBaseAttr() {
    const uint32_t tpl = GetTemplateId();
    const int64_t c = ColorParam();
    const int64_t level = m_Level;
    const int32_t feedLv = m_Unary[ride_ua_feedlv];
    // Feed level 1 uses row 0 of the feed table, and level 0 has no row and means a plain 100. A
    // column value of 10 gives 110.
    const int64_t f = feedLv > 0 ? 100 + SRideFeedInt(feedLv - 1, kRideFeedEnhanceP) : 100;
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) {
        int64_t base = 0, growth = 0;
        if (i < kRideAttrNum) {
            base = SRideInt(tpl, kRideBaseProb0 + i) * c * m_Unary[ride_ua_base0 + i] / 10000;
            // Truncates after the levels are multiplied in, so it can exceed GetAtkAttrGrowVal
            // times the levels. With column 3, colour 150 and roll 50 that method gives 2, yet ten
            // levels give 45 * 50 / 100 = 22, not 20. At level 1 the growth is 0.
            growth = ((level - 1) * c * SRideInt(tpl, kRideAppendAttr0 + i) / 100) *
                     m_Unary[ride_ua_grow0 + i] / 100;
        } else {
            if (!HasSuperAttr()) break;
            const int32_t row = m_Unary[ride_ua_superattr] - 1;
            const int64_t baseTrim = SRideSuperAttrInt(row, kRideSuperAttrBaseTrim);
            const int64_t growTrim = SRideSuperAttrInt(row, kRideSuperAttrGrowTrim);
            base = baseTrim *
                   (SRideInt(tpl, kRideEvolExtraAttrBase) * c * m_Unary[ride_ua_base0 + i] / 10000) / 100;
            growth = growTrim *
                     (((level - 1) * c * SRideInt(tpl, kRideEvolExtraAttrUp) / 100) *
                      m_Unary[ride_ua_grow0 + i] / 100) /
                     100;
        }
        // The feed percentage scales the rolled part only; the evolution bonus is added
        // afterwards, unscaled.
        const int64_t value =
            std::min<int64_t>((base + growth) * f / 100 + m_Unary[ride_ua_evolbonus0 + i], INT32_MAX);
        SetCompoundAttr(ride_ca_attr0 + i, compound_base_idx, SSaturate32(value));
        // Reads the value back through Current() so that the score reflects the whole compound
        // value and not just the base member set above.
        SetScore(i, m_Compound[ride_ca_attr0 + i].Current());
    }
    // Must come after the loop. With a super attribute the loop's last pass writes that
    // attribute's value into slot 6, and this call replaces it with the sum.
    SetScore(kRideScoreNum - 1, CalcValueScore());
}

// Needs the owner's body as well as the player, because the level table is chosen by profession.
// Without a body it gives 0, which makes RefreshSpeed compute 0.
int32_t SRide::GetAppendSpeed() const {
    const SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return 0;
    return SGetPlayerLvCfg(body->GetProfession(), player->GetSeries(), m_Level).GetRideSpeed();
}

void SRide::RefreshSpeed() {
    if (Owner() == nullptr) return;
    const SRideCommonCfg* cfg = SGetRideCommonCfg();
    const int64_t a = cfg != nullptr ? cfg->GetSpeedParam(0) : 0;
    const int64_t b = cfg != nullptr ? cfg->GetSpeedParam(1) : 0;
    // The first parameter is the divisor below, so a zero or an absent table leaves the present
    // speed untouched.
    if (a == 0) return;
    // Level 1 gives 0. With base 10, append 20, level 11, a = 2 and b = 3 the steps are 2000,
    // 6000, 3000 and finally 30. The multiplications come first so that truncation costs little.
    const int64_t speed = int64_t(GetBaseSpeed()) * GetAppendSpeed() * (int64_t(m_Level) - 1) * b / a / 100;
    SetCompoundAttr(ride_ca_speed, compound_base_idx, SSaturate32(speed));
}

// The series is the position of this template in its evolution row, and the first match wins.
// Without a match m_Series keeps its previous value.
void SRide::RefreshEvolSeries() {
    const int32_t e = GetEvolNum();
    for (int32_t k = 0; k < kRideSeriesNum; ++k) {
        if (SRideEvolInt(e, kRideEvolChangeTemplate0 + k) == int32_t(GetTemplateId())) {
            m_Series = k;
            return;
        }
    }
}

// Rolls the two super attribute percentages again but does not recompute the value. The caller has
// to run RefreshBaseAttr for the new rolls to show.
void SRide::RandomSuperAttrP() {
    if (!HasSuperAttr()) return;
    const uint32_t tpl = GetTemplateId();
    SetUnaryAttr(ride_ua_base0 + kRideAttrNum, RollFloor(SRideInt(tpl, kRideEvolExtraRandBase)), 1);
    SetUnaryAttr(ride_ua_grow0 + kRideAttrNum, RollFloor(SRideInt(tpl, kRideEvolExtraRandUp)), 1);
}

// Gives -1 without an owner or body, so callers can tell "unknown" from a real limit.
int64_t SRide::GetExpLimit() const {
    const SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return -1;
    return SGetPlayerLvCfg(body->GetProfession(), player->GetSeries(), m_Level).GetRideLvExp();
}

// A mount may go as high as its owner's level; without an owner the answer is 0.
int32_t SRide::GetCurLvMax() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetLevel() : 0;
}

// ---- the body

void SRide::Apply() {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    // Takes a snapshot of what is about to be added. DeApply subtracts these copies, so attributes
    // recomputed in between do not leave a remainder on the body. A second Apply without a DeApply
    // would add twice but remember only the last snapshot.
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) m_Applied[i] = m_Compound[ride_ca_attr0 + i];
    for (int32_t i = 0; i < kRideAttrNum; ++i) {
        const int32_t id = GetAttrType(i);
        const int32_t value = m_Applied[i].Current();
        // The type is used as an index into the modifier table, so it must be range-checked first;
        // GetAttrType can return -1.
        if (id >= 0 && id < item_append_attr_num && value != 0)
            SNpcNumeric::m_Modifiers[size_t(id)](*body, value);
    }
    if (HasSuperAttr()) {
        const STabRowQueryer group = SAttrGroupQueryer(
            uint32_t(SRideSuperAttrInt(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrGroupId)));
        const int32_t value = m_Applied[kRideAttrNum].Current();
        // One super attribute value is applied in full to each valid id in the group, not divided
        // among them.
        for (int32_t k = 0; group.IsValid() && k < kAttrGroupAttrs; ++k) {
            const int32_t id = group.GetInt(kAttrGroupAttr0 + k);
            if (id >= 0 && id < item_append_attr_num && value != 0)
                SNpcNumeric::m_Modifiers[size_t(id)](*body, value);
        }
    }
    AddSkillToPlayer();
}

// Mirrors Apply with negated values. It needs the same template, super attribute and owner body
// that Apply used, so call it before changing those. Without a body it returns early and keeps the
// snapshot.
void SRide::DeApply() {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    for (int32_t i = 0; i < kRideAttrNum; ++i) {
        const int32_t id = GetAttrType(i);
        const int32_t value = m_Applied[i].Current();
        if (id >= 0 && id < item_append_attr_num && value != 0)
            SNpcNumeric::m_Modifiers[size_t(id)](*body, -value);
    }
    if (HasSuperAttr()) {
        const STabRowQueryer group = SAttrGroupQueryer(
            uint32_t(SRideSuperAttrInt(m_Unary[ride_ua_superattr] - 1, kRideSuperAttrGroupId)));
        const int32_t value = m_Applied[kRideAttrNum].Current();
        for (int32_t k = 0; group.IsValid() && k < kAttrGroupAttrs; ++k) {
            const int32_t id = group.GetInt(kAttrGroupAttr0 + k);
            if (id >= 0 && id < item_append_attr_num && value != 0)
                SNpcNumeric::m_Modifiers[size_t(id)](*body, -value);
        }
    }
    // Cleared once subtracted, so the snapshot does not describe values that are no longer on the
    // body.
    for (SCompoundVar& v : m_Applied) v = SCompoundVar{};
    UnSeetAll();
    RmvSkillToPlayer();
}

// ---- messages

void SRide::SyncUnaryAttr() {
    // Sized for every attribute being dirty at once; each one is written at most once, so the
    // entries fit.
    uint8_t msg[kRideMsgHeadSize + kRideMsgUnaryEntry * ride_ua_num];
    SByteWriter out(msg, sizeof msg);
    out.U8(ride_msg_unary).U32(m_Id);
    int32_t n = 0;
    for (int32_t attr = 0; attr < ride_ua_num; ++attr) {
        if (unaryDirty[attr] == 0) continue;
        unaryDirty[attr] = 0;
        out.U8(uint8_t(attr)).I32(m_Unary[attr]);
        ++n;
    }
    // The flags are cleared whether or not the owner can be reached, so these changes are not sent
    // again later.
    m_UnaryChanged = 0;
    if (n != 0) SendToOwner(msg, uint32_t(out.Pos()));
}

void SRide::SyncCompoundAttr() {
    uint8_t msg[kRideMsgHeadSize + kRideMsgCompoundEntry * ride_ca_num];
    SByteWriter out(msg, sizeof msg);
    out.U8(ride_msg_compound).U32(m_Id);
    int32_t n = 0;
    for (int32_t attr = 0; attr < ride_ca_num; ++attr) {
        if (compoundDirty[attr] == 0) continue;
        compoundDirty[attr] = 0;
        out.U8(uint8_t(attr)).U8(kRideMsgCurrentMask).I32(m_Compound[attr].Current());
        ++n;
    }
    m_CompoundChanged = 0;
    if (n != 0) SendToOwner(msg, uint32_t(out.Pos()));
}

// The caller's buffer must hold the full size for the letter. The fields add up to 163 bytes: 51
// through the name, 66 through the growth rolls, 102 through the compound values, 122 through the
// skills, and 41 for the rest.
uint32_t SRide::PackWhole(uint8_t letter, uint32_t viewer, uint8_t* out) const {
    const uint32_t size = letter == ride_msg_view ? kRideMsgViewSize : kRideMsgWholeSize;
    std::memset(out, 0, size);
    SByteWriter w(out, size);
    w.U8(letter).U32(m_Id).U16(uint16_t(GetTemplateId())).I64(m_Exp).I32(m_Level);
    w.Bytes(m_Name, kRideNameSize);
    w.U16(uint16_t(m_Unary[ride_ua_life]))
        .U8(uint8_t(m_Unary[ride_ua_color]))
        .U8(uint8_t(m_Unary[ride_ua_feedlv]));
    w.U8(uint8_t(m_Unary[ride_ua_revive])).U16(uint16_t(m_Unary[ride_ua_feedfail]));
    w.U8(uint8_t(m_Unary[ride_ua_traded]));
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) w.U8(uint8_t(m_Unary[ride_ua_grow0 + i]));
    for (const SCompoundVar& v : m_Compound) w.I32(v.Current());
    for (int32_t k = 0; k < kRideSkillMax; ++k) w.U16(uint16_t(GetSkillIdByIdx(k)));
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) w.U8(uint8_t(m_Unary[ride_ua_base0 + i]));
    w.U8(uint8_t(m_Unary[ride_ua_superattr])).U16(uint16_t(m_Unary[ride_ua_spskill]));
    // Packs two values into 16 bits: template 5 at stage 2 becomes 82. The stage must stay below
    // 16 and the template below 4096 to come back unchanged.
    w.U16(uint16_t(m_Unary[ride_ua_restemplate] * 16 + m_Unary[ride_ua_resstage]));
    w.U8(uint8_t(m_Unary[ride_ua_maxfeedlv]));
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) w.I32(m_Unary[ride_ua_evolbonus0 + i]);
    if (letter == ride_msg_view) w.U32(viewer);
    return size;
}

void SRide::SyncAll() const {
    uint8_t msg[kRideMsgWholeSize];
    SendToOwner(msg, PackWhole(ride_msg_whole, 0, msg));
}

void SRide::SendViewTo(uint32_t viewerPlayerId) const {
    uint8_t msg[kRideMsgViewSize];
    const uint32_t size = PackWhole(ride_msg_view, viewerPlayerId, msg);
    // Goes through the player set by player id, because the viewer is a different player from the
    // owner.
    if (SPlayerSet* set = SGetPlayerSet()) set->SendPackToPlayer(viewerPlayerId, msg, size, 0);
}

// ---- records

void SRide::GetRideTransfersData(SPlayerRideDBInfo& record) const {
    // Fields are written in sequence, while SetRideTransfersData reads them at fixed ride_rec_
    // offsets. Adding, removing or resizing one here shifts those after it, so both sides must
    // change together.
    SByteWriter w(record.bytes, sizeof record.bytes);
    w.U16(uint16_t(GetTemplateId()));
    char name[kRideNameSize] = {};
    // Copied through a zeroed buffer so that the bytes after the terminator are always zero in the
    // record.
    std::memcpy(name, m_Name, strnlen(m_Name, kRideNameSize - 1));
    w.Bytes(name, kRideNameSize);
    w.I64(m_Exp).I32(m_Level);
    for (int32_t i = 0; i < kRideAttrNum; ++i) w.U32(uint32_t(m_Unary[ride_ua_base0 + i]));
    // The zero word after the colour takes up four bytes of the layout; dropping it would move the
    // growth rolls and what follows.
    w.I32(m_Unary[ride_ua_life]).U8(uint8_t(GetColor())).U32(0);
    for (int32_t i = 0; i < kRideAttrNum; ++i) w.U8(uint8_t(m_Unary[ride_ua_grow0 + i]));
    w.U8(uint8_t(m_Unary[ride_ua_feedlv]))
        .I16(int16_t(m_Unary[ride_ua_feedfail]))
        .I16(int16_t(m_Unary[ride_ua_revive]));
    char uuid[kUUIDTextSize] = {};
    std::memcpy(uuid, m_UUID, strnlen(m_UUID, kUUIDTextSize - 1));
    w.Bytes(uuid, kUUIDTextSize);
    w.U8(uint8_t(m_Unary[ride_ua_traded]));
    for (int32_t k = 0; k < kRideSkillMax; ++k) w.U32(GetSkillIdByIdx(k));
    w.U8(uint8_t(m_Unary[ride_ua_superattr])).U32(uint32_t(m_Unary[ride_ua_base0 + kRideAttrNum]));
    w.U8(uint8_t(m_Unary[ride_ua_grow0 + kRideAttrNum])).U16(uint16_t(m_Unary[ride_ua_spskill]));
    w.U16(uint16_t(m_Unary[ride_ua_restemplate] * 16 + m_Unary[ride_ua_resstage]));
    w.U8(uint8_t(m_Unary[ride_ua_maxfeedlv]));
    for (int32_t i = 0; i < kRideMountAttrNum; ++i) w.U32(uint32_t(m_Unary[ride_ua_evolbonus0 + i]));
}

// Expects a mount already set up by Init: template and level are not taken from the record here,
// yet the floors and computed values below depend on them.
void SRide::SetRideTransfersData(const SPlayerRideDBInfo& record) {
    SByteReader r(record.bytes, sizeof record.bytes);
    char uuid[kUUIDTextSize] = {};
    std::memcpy(uuid, record.bytes + ride_rec_uuid, kUUIDTextSize - 1);
    // A record without a UUID gets a fresh one, while a stored UUID replaces the one Init made, so
    // the mount keeps its identity across loads.
    if (uuid[0] == '\0') {
        SUUID fresh;
        if (SUUID::Generate(fresh) != 0) fresh.ToString(uuid, kUUIDTextSize);
    }
    SetUUID(uuid);
    char name[kRideNameSize] = {};
    std::memcpy(name, record.bytes + ride_rec_name, kRideNameSize - 1);
    SetName(name);
    SetExp(int64_t(r.At<int32_t>(ride_rec_exp)));
    SetUnaryAttr(ride_ua_life, r.At<int32_t>(ride_rec_life), 1);
    SetUnaryAttr(ride_ua_color, r.At<uint8_t>(ride_rec_color), 1);
    SetUnaryAttr(ride_ua_revive, r.At<int16_t>(ride_rec_revive), 1);
    SetUnaryAttr(ride_ua_feedlv, r.At<uint8_t>(ride_rec_feedlv), 1);
    SetUnaryAttr(ride_ua_feedfail, r.At<int16_t>(ride_rec_feedfail), 1);
    SetUnaryAttr(ride_ua_traded, r.At<uint8_t>(ride_rec_traded), 1);
    const uint32_t tpl = GetTemplateId();
    for (int32_t i = 0; i < kRideAttrNum; ++i) {
        const int32_t base = int32_t(r.At<uint32_t>(ride_rec_base + 4 * uint32_t(i)));
        const int32_t grow = r.At<uint8_t>(ride_rec_grow + uint32_t(i));
        // A stored roll below the template's present floor is lifted to it: floor 40 and stored 35
        // load as 40. Higher rolls are kept.
        SetUnaryAttr(ride_ua_base0 + i, std::max(SRideInt(tpl, kRideBaseRp0 + i), base), 1);
        SetUnaryAttr(ride_ua_grow0 + i, std::max(SRideInt(tpl, kRideAppendMinAttr0 + i), grow), 1);
    }
    ClearSkillList();
    for (int32_t k = 0; k < kRideSkillMax; ++k) {
        const uint32_t id = r.At<uint32_t>(ride_rec_skills + 4 * uint32_t(k));
        // Empty slots and ids that are not mount skills are skipped, so the remaining skills close
        // up and may change slot.
        if (SIsRideSkillId(id)) m_Skills.push_back(id);
    }
    SetUnaryAttr(ride_ua_superattr, r.At<uint8_t>(ride_rec_superattr), 1);
    SetUnaryAttr(ride_ua_base0 + kRideAttrNum, int32_t(r.At<uint32_t>(ride_rec_superbase)), 0);
    SetUnaryAttr(ride_ua_grow0 + kRideAttrNum, r.At<uint8_t>(ride_rec_supergrow), 0);
    SetUnaryAttr(ride_ua_spskill, r.At<uint16_t>(ride_rec_spskill), 1);
    const uint16_t look = r.At<uint16_t>(ride_rec_appearance);
    // Undoes the packing done when the record was written: 82 gives template 82 / 16 = 5 and stage
    // 82 % 16 = 2.
    SetUnaryAttr(ride_ua_restemplate, look / 16, 1);
    SetUnaryAttr(ride_ua_resstage, look % 16, 1);
    SetUnaryAttr(ride_ua_maxfeedlv, r.At<uint8_t>(ride_rec_maxfeedlv), 1);
    for (int32_t i = 0; i < kRideMountAttrNum; ++i)
        SetUnaryAttr(ride_ua_evolbonus0 + i, int32_t(r.At<uint32_t>(ride_rec_evolbonus + 4 * uint32_t(i))),
                     0);
    // Speed and mount attributes are not read from the record but computed again, so current table
    // values apply. This has to follow the colour, rolls, feed level and bonuses loaded above.
    RefreshSpeed();
    RefreshBaseAttr();
}

// ---- scores

void SRide::SetScore(int32_t i, int64_t value) {
    if (i < 0 || i >= kRideScoreNum) return;
    const int32_t v = SSaturate32(value);
    // An unchanged score is not marked, so it causes no database write.
    if (m_Score[i] == v) return;
    m_Score[i] = v;
    scoreDirty[i] = 1;
}

// Indexes 0 to 5 map to points 50 to 55. The sum does not follow on but sits at 58, and other
// indexes give -1.
int32_t SRide::GetScoreIdByScoreIdx(int32_t i) {
    if (i >= 0 && i < kRideAttrNum) return kScorePointFirst + i;
    return i == kRideAttrNum ? kScorePointSum : -1;
}

void SRide::SaveScore() {
    const SPlayer* player = Owner();
    // Without an owner the scores stay dirty and wait for a later call.
    if (player == nullptr) return;
    for (int32_t n = 0; n < kRideScoreNum; ++n) {
        const int32_t i = int32_t(scoreCursor);
        // Moves on before the dirty test, so the next call starts after the slot just examined.
        // With the cursor at 5 and slots 1 and 6 dirty, this call saves 6 and the next saves 1; no
        // slot can starve the others.
        scoreCursor = (scoreCursor + 1) % kRideScoreNum;
        if (scoreDirty[i] == 0) continue;
        const SNpc* body = player->GetNpc();
        SDBSetPoint(GetScoreIdByScoreIdx(i), m_UUID, player->GetName(), GetTemplateName(), nullptr,
                    m_Score[i], 0, char(body != nullptr ? body->GetProfession() : 0), player->GetLevel(),
                    nullptr, 0, player->GetDataSvr());
        scoreDirty[i] = 0;
        // One score per call: with Active's interval, seven dirty scores need seven saves.
        return;
    }
}

// Refuses a mount without an owner, one under a trade lock, one already marked as traded, and the
// one its owner has activated.
bool SRide::CanBeTrade() const {
    SPlayer* player = Owner();
    return player != nullptr && m_Unary[ride_ua_tradelock] <= 0 && m_Unary[ride_ua_traded] == 0 &&
           player->GetRideList().GetCurActivatedRide() != this;
}

// ---- figure and seat

int32_t SRide::GetFigureId(int32_t feedLevel, int32_t ignoreChosen) const {
    const uint32_t chosen = uint32_t(m_Unary[ride_ua_restemplate]);
    if (chosen != 0 && ignoreChosen == 0) {
        const int32_t stage = m_Unary[ride_ua_resstage];
        if (stage == 0) return SRideInt(chosen, kRideNpcId);
        // Stage 0 is the template's basic figure, so stage 1 maps to the first stage column.
        return SRideInt(chosen, kRideRpChgRp0 + (stage - 1) * kRideStageStride);
    }
    const uint32_t tpl = GetTemplateId();
    const int32_t lv = feedLevel == -1 ? m_Unary[ride_ua_feedlv] : feedLevel;
    int32_t figure = SRideInt(tpl, kRideNpcId);
    // The last stage whose level is reached wins, and stages without a figure are skipped. With
    // stage levels 3, 6 and 9, feed level 7 gives the second stage's figure.
    for (int32_t k = 0; k < kRideStageNum; ++k) {
        const int32_t rp = SRideInt(tpl, kRideRpChgRp0 + k * kRideStageStride);
        if (rp > 0 && lv >= SRideInt(tpl, kRideRpChgLv0 + k * kRideStageStride)) figure = rp;
    }
    return figure;
}

// Follows the same choice as GetFigureId(-1, 0), so that status and figure belong to the same
// stage. A change to one selection must be made in the other.
int32_t SRide::GetFigureBuffId() const {
    const uint32_t chosen = uint32_t(m_Unary[ride_ua_restemplate]);
    if (chosen != 0) {
        const int32_t stage = m_Unary[ride_ua_resstage];
        if (stage == 0) return SRideInt(chosen, kRideStatusId);
        return SRideInt(chosen, kRideRpChgStatus0 + (stage - 1) * kRideStageStride);
    }
    const uint32_t tpl = GetTemplateId();
    const int32_t lv = m_Unary[ride_ua_feedlv];
    int32_t status = SRideInt(tpl, kRideStatusId);
    for (int32_t k = 0; k < kRideStageNum; ++k) {
        const int32_t rp = SRideInt(tpl, kRideRpChgRp0 + k * kRideStageStride);
        // Tests the stage's figure, not its status, to stay in step with GetFigureId; a stage with
        // a figure but status 0 therefore yields 0.
        if (rp > 0 && lv >= SRideInt(tpl, kRideRpChgLv0 + k * kRideStageStride))
            status = SRideInt(tpl, kRideRpChgStatus0 + k * kRideStageStride);
    }
    return status;
}

// Checks run from the seat to the distance to the actor's state, and nothing is changed until all
// have passed. A taken seat and too great a distance are reported; the other refusals are silent.
bool SRide::Seat(SNpc* actor) {
    if (actor == nullptr || actor->IsCatched()) return false;
    if (m_Passenger.GetId() != 0) {
        if (SPlayer* candidate = actor->GetPlayer())
            candidate->GetChater().SysMsgID(kSysMsgSeatTaken, 0, 0, "", "", "", "", 0, 2000, 1, 0);
        return false;
    }
    SNpc* body = OwnerBody();
    if (body == nullptr) return false;
    if (body->DistanceSquareTo(actor) > kPassengerRangeSq) {
        SWorldSendTaskMsg(m_Owner, kTaskMsgNoTarget);
        return false;
    }
    if (actor->IsActionBusy() || actor->IsDead() || actor->GetPlayer() == nullptr) return false;
    actor->ForceCatched(body, 0, 1);
    // Holds id and index rather than a pointer, so an actor that has left can be recognised later.
    m_Passenger = SNpcValidater(actor->GetId(), actor->GetIndex());
    passengerMisses = 0;
    return true;
}

// Ignores an actor other than the seated one, so a stray call cannot free someone else's seat.
void SRide::UnSeet(SNpc* actor) {
    if (actor == nullptr || m_Passenger.GetId() == 0 || actor->GetId() != m_Passenger.GetId()) return;
    actor->CancelCatched(0);
    m_Passenger.Clear();
}

void SRide::UnSeetAll() {
    const SNpc* body = OwnerBody();
    if (body == nullptr) return;
    // The actor is released only while it is still valid on the owner's map; the seat itself is
    // emptied either way.
    if (m_Passenger.IsValidInMap(body->GetMapIdx())) {
        if (SNpc* actor = m_Passenger.Get()) actor->CancelCatched(0);
    }
    m_Passenger.Clear();
}

void SRide::SeetChkValid() {
    if (m_Passenger.GetId() == 0) return;
    const SNpc* body = OwnerBody();
    const SNpc* actor =
        body != nullptr && m_Passenger.IsValidInMap(body->GetMapIdx()) ? m_Passenger.Get() : nullptr;
    if (actor == nullptr || actor->GetCatcher() != body) ++passengerMisses;
    // Up to four misses are tolerated, and the fifth frees the seat. Only the seat record is
    // cleared; CancelCatched is not called, as the actor is gone or is not held by this body.
    if (passengerMisses > kRidePassengerMissMax) {
        m_Passenger.Clear();
        passengerMisses = 0;
    }
}
