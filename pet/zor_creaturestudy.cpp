// Studying skill books: a pet learns a book's skill into a new slot or over a random unlocked
// one (SCreature), and the owner's requests that pay the locks, take the book and answer an
// offered replacement (SCreatureList).
#include <vector>

#include "actor/zor_npc.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_wplayeribagent.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"

namespace {

constexpr uint32_t kNewSlotStatus = 2675;
constexpr SCommonLogEvent kStudyLog = 202;
constexpr int32_t kBookCostReason = 19;
constexpr int32_t kBookDestroyReason = 191;

// The locked slots: the locks given before the first -1.
int32_t LockCount(int32_t lock1, int32_t lock2, int32_t lock3) {
    // Counting stops at the first -1, so (2, 5, -1) gives 2 and (-1, -1, -1) gives 0. The values
    // are not checked against the pet's slots here.
    if (lock1 == -1) return 0;
    if (lock2 == -1) return 1;
    return lock3 == -1 ? 2 : 3;
}

}  // namespace

// One study either appends the skill as a new slot or picks a random unlocked slot for it.
// Returning early for a missing owner, a wrong skill id or more locks than skills leaves the study
// count untouched. The book is already gone by the time OnStudySkillResult calls this.
void SCreature::StudyDescSkill(uint32_t skillId, uint32_t replaceNow, int32_t lock1, int32_t lock2, int32_t lock3) {
    if (Owner() == nullptr || !SIsCrtSkillId(skillId)) return;
    const int32_t k = LockCount(lock1, lock2, lock3);
    const int32_t n = GetDescSkillCnt();
    if (n < k) return;
    ++m_StudyCnt;
    // The config columns are chosen by the number of unlocked skills, not by all skills: with 5
    // skills and 2 locks u is 3, so each family is read at its first column plus 2. With u at 0
    // nothing is read and a slot opens below.
    const int32_t u = n - k;
    const int32_t pOpen = u >= 1 ? SCreatureCfgInt(kCrtOpenGrid, kCrtSkillCnt1 + u - 1) : -1;
    const int32_t mustOpen = u >= 1 ? SCreatureCfgInt(kCrtOpenGrid, kCrtStudyMustOpen1 + u - 1) : -1;
    const int32_t mustClose = u >= 1 ? SCreatureCfgInt(kCrtOpenGrid, kCrtStudyMustClose1 + u - 1) : -1;
    const int32_t r = SLogicRand(1000);
    // The count already includes this study: with mustClose at 2 the first two studies cannot open
    // a slot by chance, the third can. More than 8 skills also rules chance out, which caps the
    // list at nine.
    const bool noOpen = (mustClose > 0 && m_StudyCnt <= mustClose) || n > 8;
    // Reaching mustOpen wins over mustClose. A pet with no unlocked skill opens a slot whatever
    // the draw; it has at most 3 skills then, so the cap still holds.
    const bool open = (mustOpen > 0 && mustOpen <= m_StudyCnt && n <= 8) || u <= 0 ||
                      (!noOpen && pOpen >= 0 && pOpen >= r);
    if (open) {
        m_DescSkills.push_back(skillId);
        if (CanRecordLog()) {
            const SPlayer* owner = Owner();
            SCommonLog(kStudyLog, owner->GetUUIDStr(), m_UUID, nullptr, GetTemplateID(), int32_t(skillId),
                       GetTemplateStrVal(kCrtAttrName, 0), uint32_t(n + 1), owner->GetDataSvr());
        }
        if (SNpc* body = OwnerNpc()) body->AddStatusTo(body, kNewSlotStatus, 0, 0, 0, 0, 0);
        SyncDescSkills();
        ChgSpecialFlag(creature_sflag_fightdirty, 1);
        // Only a new slot restarts the count; a study that ends in a replacement leaves it raised,
        // which brings mustOpen nearer.
        m_StudyCnt = 0;
        return;
    }
    std::vector<int32_t>& slots = m_SlotCandidates;
    slots.clear();
    for (int32_t i = 0; i < n; ++i) {
        // The locks are slot indexes, so a locked slot never enters the draw.
        if (i != lock1 && i != lock2 && i != lock3) slots.push_back(i);
    }
    if (slots.empty()) return;
    const int32_t slot = slots[size_t(SLogicRand(int32_t(slots.size())))];
    // Without replaceNow the pet is not changed here: the offer is stored in the owner's list and
    // waits for ReqReplaceSkill.
    if (replaceNow != 0) {
        ReplaceDescSkill(skillId, slot);
    } else if (SPlayer* owner = Owner()) {
        owner->GetCreatureList().RefStudySkillInfo(m_Id, skillId, slot);
    }
}

// Returns 1 when the slot was overwritten and 0 when refused. The slot is tested against the
// current skill count because a stored offer can be answered well after it was drawn.
int32_t SCreature::ReplaceDescSkill(uint32_t skillId, int32_t slot) {
    if (!SIsCrtSkillId(skillId) || slot < 0 || slot >= GetDescSkillCnt()) return 0;
    m_DescSkills[size_t(slot)] = skillId;
    if (CanRecordLog()) {
        if (const SPlayer* owner = Owner())
            SCommonLog(kStudyLog, owner->GetUUIDStr(), m_UUID, nullptr, GetTemplateID(), int32_t(skillId),
                       GetTemplateStrVal(kCrtAttrName, 0), uint32_t(GetDescSkillCnt() + 1),
                       owner->GetDataSvr());
    }
    SyncDescSkills();
    ChgSpecialFlag(creature_sflag_fightdirty, 1);
    return 1;
}

void SCreatureList::ReqStudySkill(uint32_t petId, uint32_t itemId, uint32_t replaceNow, int32_t lock1,
                                  int32_t lock2, int32_t lock3) {
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (player == nullptr || pet == nullptr) return;
    if (pet->HasExpiry()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_timelimit);
    const SItem* book = player->GetItemList().SearchID(itemId);
    if (book == nullptr || !book->IsCrtSkillItem()) return;
    // For a skill book the item's level field holds the id of the skill it teaches.
    const uint32_t skillId = uint32_t(book->GetLevel());
    const int32_t k = LockCount(lock1, lock2, lock3);
    // One lock reads the first cost column, three locks the third; without locks the price is 0
    // and no payment is asked for.
    const int32_t price = k >= 1 ? SCreatureCfgInt(kCrtStudySkill, kCrtStudyLockCost0 + k - 1) : 0;
    // Must be set before either path below, since OnStudySkillResult is not handed the book and
    // reads it from here.
    m_StudyBookId = itemId;
    if (price < 1) return OnStudySkillResult(1, petId, skillId, replaceNow, lock1, lock2, lock3);
    // The book stays until the lock price is paid; a price above the balance ends the request.
    if (price > player->GetIB() || player->GetIBAgent().ReqCrtStudySkillLock(price, petId, skillId, replaceNow,
                                                                              lock1, lock2, lock3) == 0)
        m_StudyBookId = 0;
}

// Reached directly when there is nothing to pay, otherwise with the outcome of the lock payment.
// The remembered book id is cleared before any test, so a refused payment leaves none behind. Pet
// and player are looked up afresh, as either may have gone since the request.
void SCreatureList::OnStudySkillResult(uint32_t ok, uint32_t petId, uint32_t skillId, uint32_t replaceNow,
                                       int32_t lock1, int32_t lock2, int32_t lock3) {
    const uint32_t book = m_StudyBookId;
    m_StudyBookId = 0;
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (ok == 0 || player == nullptr || pet == nullptr) return;
    // The book is taken before the pet studies, so a book that can no longer be removed ends the
    // request with the skills unchanged.
    if (!player->GetItemList().RemoveCount(book, 1, kBookCostReason, kBookDestroyReason, 0)) return;
    pet->ChgSpecialFlag(creature_sflag_recordlog, 1);
    // The skill change sits between this pair of calls, as in ReqReplaceSkill; a return added
    // between them would skip the second.
    AutoDeactiveSelCreature();
    pet->StudyDescSkill(skillId, replaceNow, lock1, lock2, lock3);
    AutoActiveSelCreature();
    m_Activity.MarkRefDirtyFlag(1, 0);
}

// Holds a single offer: a newer one overwrites it. The client is shown the new skill beside the
// one now in the slot, or 0 when the pet is not found.
void SCreatureList::RefStudySkillInfo(uint32_t petId, uint32_t skillId, int32_t slot) {
    m_PendingStudy = {petId, skillId, slot};
    const SCreature* pet = SearchID(petId);
    SSendClientCall(m_PlayerIndex, "RefSSI", petId, skillId, pet != nullptr ? pet->GetDescSkillIdByIdx(slot) : 0u);
}

void SCreatureList::ReqReplaceSkill(uint32_t confirm) {
    if (confirm == 0) {
        m_PendingStudy = SPendingStudy();
        return;
    }
    // The answer carries only yes or no; pet, skill and slot all come from the stored offer.
    SCreature* pet = SearchID(m_PendingStudy.crtId);
    if (!SIsCrtSkillId(m_PendingStudy.skillId) || pet == nullptr) return;
    AutoDeactiveSelCreature();
    pet->ReplaceDescSkill(m_PendingStudy.skillId, m_PendingStudy.slot);
    AutoActiveSelCreature();
    m_Activity.MarkRefDirtyFlag(1, 0);
    m_PendingStudy = SPendingStudy();
}
