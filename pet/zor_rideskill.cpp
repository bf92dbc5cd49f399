// Mount skills: the rolled normal skills, learning them on the body, studying skill books and
// the replacement the player confirms.
#include <algorithm>
#include <string>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_ride.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_rideproto.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_stringres.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

// The slot read from the center's shared data by SkillsOn, at each call, so a new value counts
// from the next request on. Zero stops rolling and studying; adding, removing and replacing skills
// do not ask it.
constexpr int32_t kRideSkillSwitchSlot = 6666;
constexpr int32_t kBookCostReason = 23;
constexpr int kLearnStatus = 2;

bool SkillsOn() {
    return SGetCenterComShrData(kRideSkillSwitchSlot) != 0;
}

// Id 0 stands for no skill and gives null, as a missing skill manager does, so the result of
// GetSkillIdByIdx can be passed in without a check of its own.
SSkill* DescSkill(uint32_t id) {
    SSkillMgr* mgr = SGetSkillMgr();
    return mgr != nullptr && id != 0 ? mgr->GetDescSkill(id) : nullptr;
}

// An NPC string that holds one "%d", its number put in place as text: the string is never
// used as a format.
std::string NpcStringWithNumber(int32_t index, int32_t number) {
    // Only the first "%d" is replaced. A string without one comes back as it is, and with no
    // string table the text is empty.
    const SStringRes* res = SGetStringRes();
    std::string text = res != nullptr ? res->Id2String(res->NpcResStringID(index)) : "";
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

}  // namespace

// Rolls a new set of normal skills. It changes only m_Skills: neither the body nor the client
// hears of it here, so for a mount whose skills are on the body they have to come off before the
// roll.
void SRide::RandomSkill(int32_t profession) {
    if (!SkillsOn() || profession >= kRideProfNum) return;
    // Cleared before the tables are asked, so a roll that yields nothing leaves an empty list, not
    // the old skills. A switched-off system or a profession out of range has returned before this
    // and keeps them.
    m_Skills.clear();
    const int32_t group = SRideInt(GetTemplateId(), kRideSkillGroupId);
    const SRideSkillGrpCfg* groups = SGetRideSkillGrpCfg();
    const SRideSkillCfg* skills = SGetRideSkillCfg();
    const int32_t n = groups != nullptr ? groups->RandomSkillCnt(group) : 0;
    if (n < 1 || skills == nullptr) return;
    uint32_t drawn[kRideSkillMax] = {};
    const int32_t got = skills->RandomRideSkill(profession, group, drawn, kRideSkillMax, n);
    // A count outside 1 to kRideSkillMax discards the draw, which also keeps the copy inside the
    // array.
    if (got >= 1 && got <= kRideSkillMax) m_Skills.assign(drawn, drawn + got);
}

void SRide::AddSkillToPlayer() const {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    for (uint32_t id : m_Skills) body->GetSkillList().AddSkill(id, kLearnStatus);
    if (SIsRideSkillId(m_Unary[ride_ua_spskill]))
        body->GetSkillList().AddSkill(uint32_t(m_Unary[ride_ua_spskill]), kLearnStatus);
}

// Walks the present m_Skills, so it must run before the list changes: an id dropped from the list
// first would stay learned on the body.
void SRide::RmvSkillToPlayer() const {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    for (uint32_t id : m_Skills) body->GetSkillList().RemoveSkill(id);
    if (SIsRideSkillId(m_Unary[ride_ua_spskill]))
        body->GetSkillList().RemoveSkill(uint32_t(m_Unary[ride_ua_spskill]));
}

void SRide::ClearSkillList() {
    RmvSkillToPlayer();
    m_Skills.clear();
}

uint32_t SRide::GetSkillIdByIdx(int32_t slot) const {
    return slot >= 0 && slot < GetSkillCnt() ? m_Skills[size_t(slot)] : 0;
}

// A slot outside the list gives id 0 and so null.
SSkill* SRide::GetSkillByIdx(int32_t slot) const {
    return DescSkill(GetSkillIdByIdx(slot));
}

// Searches the normal skills only. The skill in ride_ua_spskill does not count as the mount's own
// here, so naming it as the protected skill locks nothing.
bool SRide::ChkIsSelfSkill(uint32_t id) const {
    if (!SIsRideSkillId(id)) return false;
    for (uint32_t s : m_Skills) {
        if (s == id) return true;
    }
    return false;
}

void SRide::SyncSkillList() const {
    if (Owner() == nullptr) return;
    // The cap keeps the count byte and the ids written within msg, which has room for the head and
    // kRideSkillMax ids of four bytes.
    const int32_t n = std::min(GetSkillCnt(), kRideSkillMax);
    uint8_t msg[kRideMsgSkillsHead + 4 * kRideSkillMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(ride_msg_skills).U32(m_Id).U8(uint8_t(n));
    for (int32_t k = 0; k < n; ++k) out.U32(m_Skills[size_t(k)]);
    SendToOwner(msg, uint32_t(out.Pos()));
}

// Overwrites a slot that already holds a skill and never lengthens the list: with 3 skills, slots
// 0 to 2 are taken and slot 3 returns 0.
int32_t SRide::ReplaceSkill(uint32_t skill, int32_t slot) {
    if (!SIsRideSkillId(skill) || slot < 0 || slot >= GetSkillCnt()) return 0;
    m_Skills[size_t(slot)] = skill;
    SyncSkillList();
    SSendClientCall(m_Owner, "RSStudy", skill);
    return 1;
}

// The book is already paid for when ReqStudySkill calls this. The skill either opens a new slot by
// chance or competes for an old one by weight; replaceNow decides whether the picked slot is
// overwritten at once or offered to the player first.
void SRide::StudySkill(uint32_t skill, uint32_t protectedSkill, int32_t replaceNow) {
    SPlayer* player = Owner();
    if (!SkillsOn() || player == nullptr || !SIsRideSkillId(skill) || player->GetNpc() == nullptr) return;
    const bool locked = ChkIsSelfSkill(protectedSkill);
    const int32_t n = std::min(GetSkillCnt(), kRideSkillMax);
    const bool active = player->GetRideList().GetCurActivatedRide() == this;
    // The old skills leave the body while m_Skills still names them; the matching AddSkillToPlayer
    // below learns whatever list results, even an unchanged one.
    if (active) RmvSkillToPlayer();
    bool changed = false;
    const SRideCommonCfg* cfg = SGetRideCommonCfg();
    // A protected skill is not counted, so a mount with 3 skills of which one is locked is looked
    // up as if it had 2. Without the config the chance is 0.
    const int32_t open = cfg != nullptr ? cfg->GetOpenGridpPro(locked ? n - 1 : n) : 0;
    if (open > SLogicRand(100) && n <= kRideSkillMax - 1) {
        m_Skills.resize(size_t(n));
        m_Skills.push_back(skill);
        changed = true;
    } else if (n == 0) {
        changed = true;
    } else {
        int32_t weights[kRideSkillMax] = {};
        int64_t sum = 0;
        for (int32_t k = 0; k < n; ++k) {
            // The protected skill keeps weight 0, and the pick below passes over such slots, so it
            // cannot be replaced.
            if (locked && m_Skills[size_t(k)] == protectedSkill) continue;
            const SSkill* desc = DescSkill(m_Skills[size_t(k)]);
            weights[k] = desc != nullptr && cfg != nullptr ? cfg->GetReplaceSkillWeight(desc->GetLevel()) : 0;
            sum += weights[k];
        }
        const int64_t r = SLogicRand(int32_t(sum));
        int64_t at = 0;
        int32_t chosen = -1;
        // Walks the running total until it exceeds r. With weights 30, 0 and 50, r = 29 picks slot
        // 0, while r = 30 is not below the first total of 30 and goes on to slot 2, where the
        // total is 80.
        for (int32_t k = 0; k < n; ++k) {
            if (weights[k] <= 0) continue;
            at += weights[k];
            if (at > r) {
                chosen = k;
                break;
            }
        }
        if (chosen < 0) {
            changed = true;
        } else if (replaceNow != 0) {
            m_Skills[size_t(chosen)] = skill;
            changed = true;
        } else {
            // Nothing is replaced yet: the offer waits in the list for ReqReplaceSkill, and
            // changed stays false so that the client is not told of a finished study.
            player->GetRideList().RefStudySkillInfo(m_Id, skill, chosen);
        }
    }
    if (active) AddSkillToPlayer();
    if (changed) {
        SyncSkillList();
        SSendClientCall(m_Owner, "RSStudy", skill);
    }
}

// The level checks and the search for the lock item come before the first removal, so a request
// they refuse costs the player nothing.
void SRideList::ReqStudySkill(uint32_t id, uint32_t bookItemId, uint32_t protectedSkill, uint32_t lockItemId,
                              int32_t replaceNow) {
    SRide* ride = FindRideByID(id);
    SPlayer* player = Owner();
    if (!SkillsOn() || ride == nullptr || player == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    const SItem* book = items.SearchID(bookItemId);
    if (book == nullptr || !book->IsRideSkillItem()) return;
    const uint32_t skillId = uint32_t(book->GetUserDefinedVal());
    const SSkill* skill = DescSkill(skillId);
    if (skill == nullptr) return;
    const int32_t needLv = skill->GetCurUserDataVal(0);
    const int32_t needFeedLv = skill->GetCurUserDataVal(1);
    // Reaching the needed level is enough: a book for level 10 passes at level 10 and is refused
    // at 9.
    if (needLv > ride->GetUseLv()) {
        player->GetChater().SysMsg(NpcStringWithNumber(kNpcStrBookLevel, needLv).c_str(), 0, 0, 0);
        return;
    }
    if (needFeedLv > ride->GetUnaryAttr(ride_ua_feedlv)) {
        player->GetChater().SysMsg(NpcStringWithNumber(kNpcStrBookFeedLevel, needFeedLv).c_str(), 0, 0, 0);
        return;
    }
    // The lock item is needed and used up only if the protected skill is one of the mount's normal
    // skills; otherwise the study goes on without protection.
    const bool locked = ride->ChkIsSelfSkill(protectedSkill);
    if (locked && items.SearchID(lockItemId) == nullptr) {
        const SStringRes* res = SGetStringRes();
        player->GetChater().SysMsgID(res != nullptr ? res->NpcResStringID(kNpcStrLockItem) : 0, 0, 0, "", "",
                                     "", "", 0, 2000, 1, 0);
        return;
    }
    // Copied before the removal, since the item behind book may be gone once its last piece is
    // taken, and the give-back below still needs these numbers.
    const SItemTemplateId bookTemplate = book->GetTemplateId();
    if (!items.RemoveCount(bookItemId, 1, kBookCostReason, -1, 0)) return;
    if (locked && !items.RemoveCount(lockItemId, 1, kBookCostReason, -1, 0)) {
        // The book taken before goes back.
        player->SysAddItem(bookTemplate.genre, bookTemplate.detailType, bookTemplate.particular,
                           bookTemplate.level, 1, kBookCostReason, kBookCostReason, 0, 0, 0, 0, -1, -1, -1);
        return;
    }
    ride->StudySkill(skillId, protectedSkill, replaceNow);
}

// The list keeps one open offer, so a newer one overwrites it. The client also gets the id of the
// skill that would be lost, or 0 if the mount is not found.
void SRideList::RefStudySkillInfo(uint32_t id, uint32_t skill, int32_t slot) {
    pendingSkill = SPending{id, skill, slot};
    const SRide* ride = FindRideByID(id);
    SSendClientCall(m_Player, "RefRideSSI", id, skill, ride != nullptr ? ride->GetSkillIdByIdx(slot) : 0u);
}

// The answer carries only yes or no; mount, skill and slot come from the stored offer. Clearing it
// after a refusal or a replacement keeps the same offer from being applied again.
void SRideList::ReqReplaceSkill(int32_t accept) {
    if (accept == 0) {
        pendingSkill = SPending{};
        return;
    }
    SRide* ride = FindRideByID(pendingSkill.mount);
    if (!SIsRideSkillId(pendingSkill.skill) || ride == nullptr) return;
    ride->ReplaceSkill(pendingSkill.skill, pendingSkill.slot);
    pendingSkill = SPending{};
}
