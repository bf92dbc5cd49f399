// The league lists' sorting and paging: one comparison per list, key and direction (each answers
// whether its first record goes first), the selection of a page into the manager's work buffers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleaguesort.h"

namespace {

using SMem = const SLeagueMemInfo*;

// A zero offline time is the mark of an online member, and the normal and offline orders test it
// before any other field.
bool Online(SMem m) {
    return m->offlineTime == 0;
}
// Neither index is checked here. The instantiations listed in SLgMemSortOf limit them to kinds
// 0..4 and periods 0..2.
int32_t Stat(SMem m, int kind, int period) {
    return m->statistic[kind][period];
}

}  // namespace

// Online members form the first block, and inside each block the lower position goes first. An
// online member at position 4 therefore precedes an offline one at position 0.
bool SLgMemNormalAscendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (Online(a) != Online(b)) return Online(a);
    return a->position < b->position;
}
// The exact reverse of the ascending order: the offline block comes first, and the higher position
// number leads inside each block.
bool SLgMemNormalDescendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (Online(a) != Online(b)) return !Online(a);
    return a->position > b->position;
}
// The direction's name does not follow the number: ascending puts the higher level first, so 80
// precedes 60. Contribution and statistics run the same way, while profession and position put the
// smaller value first when ascending.
bool SLgMemLevelAscendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->level > b->level;
}
bool SLgMemLevelDescendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->level < b->level;
}
// The test is strict, so two members of one profession answer false both ways round. std::sort
// requires that; a <= here would break its contract.
bool SLgMemProfAscendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->profession < b->profession;
}
bool SLgMemProfDescendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->profession > b->profession;
}
// Unlike the normal order, this one ignores whether a member is online.
bool SLgMemPositionAscendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->position < b->position;
}
bool SLgMemPositionDescendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->position > b->position;
}
bool SLgMemContributeAscendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->curContribute > b->curContribute;
}
bool SLgMemContributeDescendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && a->curContribute < b->curContribute;
}
// Online members lead. Among the offline ones the larger stored time goes first, so 2000 precedes
// 1000; two online members both hold 0 and tie.
bool SLgMemOfflineAscendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (Online(a) != Online(b)) return Online(a);
    return a->offlineTime > b->offlineTime;
}
bool SLgMemOfflineDescendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (Online(a) != Online(b)) return !Online(a);
    return a->offlineTime < b->offlineTime;
}
// The only comparison for its key. Position decides and the higher level breaks ties: position 1
// level 50 precedes position 1 level 40, and both precede position 2 level 90.
bool SLgMemPosLevelDescendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->position != b->position) return a->position < b->position;
    return a->level > b->level;
}
// The area outranks the land id, so area 0 with id 9 precedes area 1 with id 2.
bool SLgMemLandPosAscendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->landArea != b->landArea) return a->landArea < b->landArea;
    return a->landId < b->landId;
}
// Both fields turn round together, which keeps this the exact reverse of the ascending order.
bool SLgMemLandPosDescendSort(SMem a, SMem b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->landArea != b->landArea) return a->landArea > b->landArea;
    return a->landId > b->landId;
}
template <int kKind, int kPeriod>
bool SLgMemStatAscendSort(SMem a, SMem b) {
    // Kind and period are template arguments so that each pair yields a plain function.
    // SLgMemSortFn is a bare function pointer and could not carry them as captured values.
    return a != nullptr && b != nullptr && Stat(a, kKind, kPeriod) > Stat(b, kKind, kPeriod);
}
template <int kKind, int kPeriod>
bool SLgMemStatDescendSort(SMem a, SMem b) {
    return a != nullptr && b != nullptr && Stat(a, kKind, kPeriod) < Stat(b, kKind, kPeriod);
}

// Former members are compared as records, not pointers, so there is no null case. As with members,
// ascending means the higher level first.
bool SLgQuitMemNormalAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.level > b.level;
}
bool SLgQuitMemNormalDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.level < b.level;
}
bool SLgQuitMemProfAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.profession < b.profession;
}
bool SLgQuitMemProfDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.profession > b.profession;
}
// The smaller quit time goes first, so time runs with the direction's name, unlike level.
bool SLgQuitMemQuitTimeAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.quitTime < b.quitTime;
}
bool SLgQuitMemQuitTimeDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return a.quitTime > b.quitTime;
}
// Reasons are ordered by length, not alphabetically: "abc" precedes "zz". strnlen stops at the
// field's size, so a reason that fills the field without a terminator is not read past its end.
bool SLgQuitMemQuitReasonAscendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return strnlen(a.reason, sizeof a.reason) > strnlen(b.reason, sizeof b.reason);
}
bool SLgQuitMemQuitReasonDescendSort(const SLeagueQuitMemInfo& a, const SLeagueQuitMemInfo& b) {
    return strnlen(a.reason, sizeof a.reason) < strnlen(b.reason, sizeof b.reason);
}

SLgMemSortFn SLgMemSortOf(int32_t key, int32_t direction, int32_t period) {
    // An unknown direction gives null even for a valid key, and GetMemSortResult then skips
    // sorting.
    if (direction != kLgSortAscending && direction != kLgSortDescending) return nullptr;
    const bool up = direction == kLgSortAscending;
    switch (key) {
        case kLgSortNormal:
        case kLgSortName:
            return up ? &SLgMemNormalAscendSort : &SLgMemNormalDescendSort;
        case kLgSortLevel:
            return up ? &SLgMemLevelAscendSort : &SLgMemLevelDescendSort;
        case kLgSortProf:
            return up ? &SLgMemProfAscendSort : &SLgMemProfDescendSort;
        case kLgSortPosition:
            return up ? &SLgMemPositionAscendSort : &SLgMemPositionDescendSort;
        case kLgSortContribute:
            return up ? &SLgMemContributeAscendSort : &SLgMemContributeDescendSort;
        case kLgSortOffline:
            return up ? &SLgMemOfflineAscendSort : &SLgMemOfflineDescendSort;
        // This key has one order only; asking for it ascending leaves the list as collected.
        case kLgSortPosLevel:
            return up ? nullptr : &SLgMemPosLevelDescendSort;
        case kLgSortLandPos:
            return up ? &SLgMemLandPosAscendSort : &SLgMemLandPosDescendSort;
        // Keys 6..10 belong to the other lists and end in the range check below as null; 11..15
        // pass through it to the tables.
        default:
            break;
    }
    // The period is checked only after the switch, because the keys above ignore it: a level sort
    // with period 9 still works. The check also keeps both table indexes in bounds.
    if (key < kLgSortBuildCnt || key > kLgSortRaceCnt || period < 0 || period > 2) return nullptr;
    // The statistic keys 11..15 by kind and period.
    static constexpr SLgMemSortFn kUp[5][3] = {
        {&SLgMemStatAscendSort<0, 0>, &SLgMemStatAscendSort<0, 1>, &SLgMemStatAscendSort<0, 2>},
        {&SLgMemStatAscendSort<1, 0>, &SLgMemStatAscendSort<1, 1>, &SLgMemStatAscendSort<1, 2>},
        {&SLgMemStatAscendSort<2, 0>, &SLgMemStatAscendSort<2, 1>, &SLgMemStatAscendSort<2, 2>},
        {&SLgMemStatAscendSort<3, 0>, &SLgMemStatAscendSort<3, 1>, &SLgMemStatAscendSort<3, 2>},
        {&SLgMemStatAscendSort<4, 0>, &SLgMemStatAscendSort<4, 1>, &SLgMemStatAscendSort<4, 2>}};
    // Must match kUp cell for cell, since one pair of indexes serves both tables.
    static constexpr SLgMemSortFn kDown[5][3] = {
        {&SLgMemStatDescendSort<0, 0>, &SLgMemStatDescendSort<0, 1>, &SLgMemStatDescendSort<0, 2>},
        {&SLgMemStatDescendSort<1, 0>, &SLgMemStatDescendSort<1, 1>, &SLgMemStatDescendSort<1, 2>},
        {&SLgMemStatDescendSort<2, 0>, &SLgMemStatDescendSort<2, 1>, &SLgMemStatDescendSort<2, 2>},
        {&SLgMemStatDescendSort<3, 0>, &SLgMemStatDescendSort<3, 1>, &SLgMemStatDescendSort<3, 2>},
        {&SLgMemStatDescendSort<4, 0>, &SLgMemStatDescendSort<4, 1>, &SLgMemStatDescendSort<4, 2>}};
    // Key 13 with period 1 gives kind 13 - 11 = 2, so the comparison comes from row 2, column 1.
    // This relies on the five statistic keys being consecutive and in the order of the statistic's
    // kinds.
    const int kind = key - kLgSortBuildCnt;
    return up ? kUp[kind][period] : kDown[kind][period];
}


bool SLgAppInNormalAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->level > b->level;
}
bool SLgAppInNormalDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->level < b->level;
}
bool SLgAppInProfAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->profession < b->profession;
}
bool SLgAppInProfDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->profession > b->profession;
}
// The smaller time goes first; equal times tie and keep the order of the operations, as the list
// is sorted stably.
bool SLgAppInApplyTimeAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->time < b->time;
}
bool SLgAppInApplyTimeDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && a->time > b->time;
}
// Compares text lengths, the longer reason first, with the same bound as the former members'
// reasons.
bool SLgAppInApplyReasonAscendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && strnlen(a->reason, sizeof a->reason) > strnlen(b->reason, sizeof b->reason);
}
bool SLgAppInApplyReasonDescendSort(const SLeagueApplyInInfo* a, const SLeagueApplyInInfo* b) {
    return a != nullptr && b != nullptr && strnlen(a->reason, sizeof a->reason) < strnlen(b->reason, sizeof b->reason);
}
// With equal positions, a total contribution of 300 goes before one of 100.
bool SLgApplyLeaderSort(const SLeagueApplyLeaderHelpInfo& a, const SLeagueApplyLeaderHelpInfo& b) {
    if (a.position != b.position) return a.position < b.position;
    return a.allContribute > b.allContribute;
}

namespace {

// The comparison of a former-member or join-application list: level (keys -1, 0 and 1), then
// profession, and the list's own time and text keys; none for another key or direction.
template <class Fn>
Fn ListSortOf(int32_t key, int32_t direction, const Fn (&up)[4], const Fn (&down)[4], int32_t timeKey,
              int32_t textKey) {
    if (direction != kLgSortAscending && direction != kLgSortDescending) return nullptr;
    // Both arrays hold exactly four entries, which the reference parameters enforce at compile
    // time.
    const Fn* fns = direction == kLgSortAscending ? up : down;
    if (key == kLgSortNormal || key == kLgSortName || key == kLgSortLevel) return fns[0];
    if (key == kLgSortProf) return fns[1];
    // The time and text keys differ per list, so a key of the other list finds nothing: 9 sorts
    // former members by quit time but gives null for join applications.
    if (key == timeKey) return fns[2];
    if (key == textKey) return fns[3];
    return nullptr;
}

}  // namespace

SLgQuitSortFn SLgQuitMemSortOf(int32_t key, int32_t direction) {
    // The slot order is fixed by ListSortOf: level, profession, time, text. An entry in the wrong
    // slot would still compile, as the signatures are the same.
    static constexpr SLgQuitSortFn kUp[4] = {&SLgQuitMemNormalAscendSort, &SLgQuitMemProfAscendSort,
                                             &SLgQuitMemQuitTimeAscendSort, &SLgQuitMemQuitReasonAscendSort};
    static constexpr SLgQuitSortFn kDown[4] = {&SLgQuitMemNormalDescendSort, &SLgQuitMemProfDescendSort,
                                               &SLgQuitMemQuitTimeDescendSort, &SLgQuitMemQuitReasonDescendSort};
    return ListSortOf(key, direction, kUp, kDown, kLgSortQuitTime, kLgSortQuitReason);
}

SLgAppInSortFn SLgAppInSortOf(int32_t key, int32_t direction) {
    // Same slot order as the former members' tables, with the application time and reason in slots
    // 2 and 3.
    static constexpr SLgAppInSortFn kUp[4] = {&SLgAppInNormalAscendSort, &SLgAppInProfAscendSort,
                                              &SLgAppInApplyTimeAscendSort, &SLgAppInApplyReasonAscendSort};
    static constexpr SLgAppInSortFn kDown[4] = {&SLgAppInNormalDescendSort, &SLgAppInProfDescendSort,
                                                &SLgAppInApplyTimeDescendSort, &SLgAppInApplyReasonDescendSort};
    return ListSortOf(key, direction, kUp, kDown, kLgSortApplyInTime, kLgSortApplyInReason);
}


namespace {

// A negative first index or count pages from 0.
size_t NonNeg(int32_t v) {
    return v > 0 ? size_t(v) : 0;
}

template <class T>
void Page(std::vector<T>& list, int32_t begin, int32_t count) {
    // The start is cut to the list's size, so beginning at 20 in a list of 15 erases everything
    // instead of running past the end.
    list.erase(list.begin(), list.begin() + std::min(NonNeg(begin), list.size()));
    // Only ever shrinks. Of 25 entries, begin 20 and count 10 leave 5; a zero or negative count
    // leaves none.
    if (list.size() > NonNeg(count)) list.resize(NonNeg(count));
}

}  // namespace

// The returned reference is the manager's own buffer, which the next call refills. Its entries
// point into the caller's map, so they last only as long as those members stay in it.
const std::vector<const SLeagueMemInfo*>& SCLeagueMgr::GetMemSortResult(
    const std::map<std::string, SLeagueMemInfo>& members, uint32_t coreOnly, int32_t count, int32_t begin,
    int32_t sortKey, int32_t direction, int32_t& total, int32_t period) {
    memberSortBuffer.clear();
    // The buffer gets addresses of map elements, so the comparisons meet no null here. A nonzero
    // coreOnly keeps positions 0..2.
    for (const auto& [name, m] : members)
        if (coreOnly == 0 || m.position <= kCorePositionMax) memberSortBuffer.push_back(&m);
    // Counted after the core filter but before paging: 45 matching members with a page of 10
    // report 45.
    total = int32_t(memberSortBuffer.size());
    // Without a comparison the map's key order stays. With one, std::sort promises no particular
    // order among members that tie.
    if (SLgMemSortFn less = SLgMemSortOf(sortKey, direction, period))
        std::sort(memberSortBuffer.begin(), memberSortBuffer.end(), less);
    Page(memberSortBuffer, begin, count);
    return memberSortBuffer;
}

// Returns copies rather than pointers, so the result does not depend on the map afterwards; the
// next call still overwrites it.
const std::vector<SLeagueCoreMemInfo>& SCLeagueMgr::GetCoreMemSortResult(
    const std::map<std::string, SLeagueMemInfo>& members) {
    coreMemberResult.clear();
    for (const auto& [name, m] : members) {
        if (m.position > kCorePositionMax) continue;
        SLeagueCoreMemInfo& c = coreMemberResult.emplace_back();
        // Cuts the name to 16 bytes plus the terminator.
        std::snprintf(c.name, sizeof c.name, "%s", m.name);
        c.level = m.level;
        c.position = m.position;
        c.online = m.offlineTime == 0 ? 1 : 0;
    }
    // Higher ranks first; within a rank the role-name order of the cache stays.
    std::stable_sort(coreMemberResult.begin(), coreMemberResult.end(),
                     [](const SLeagueCoreMemInfo& a, const SLeagueCoreMemInfo& b) { return a.position < b.position; });
    return coreMemberResult;
}

// Sorts the caller's own vector, so the new order remains after the call. A key without a
// comparison pages the list in whatever order it already has.
const std::vector<SLeagueQuitMemInfo>& SCLeagueMgr::GetQuitSortResult(std::vector<SLeagueQuitMemInfo>& quit,
                                                                      int32_t count, int32_t begin, int32_t sortKey,
                                                                      int32_t direction) {
    if (SLgQuitSortFn less = SLgQuitMemSortOf(sortKey, direction)) std::sort(quit.begin(), quit.end(), less);
    quitMemberResult.clear();
    // The page is copied out and the source keeps its entries, unlike Page, which erases what lies
    // outside.
    for (size_t i = NonNeg(begin); i < quit.size() && quitMemberResult.size() < NonNeg(count); ++i)
        quitMemberResult.push_back(quit[i]);
    return quitMemberResult;
}

// Buffer and pointers have the same lifetime as in GetMemSortResult: until the next call, and
// while the applications stay in the map.
const std::vector<const SLeagueApplyInInfo*>& SCLeagueMgr::GetApplyInSortResult(
    const std::map<int32_t, SLeagueApplyInInfo>& applies, int32_t count, int32_t begin, int32_t sortKey,
    int32_t direction) {
    applyInSortBuffer.clear();
    for (const auto& [operation, in] : applies) applyInSortBuffer.push_back(&in);
    // The stable sort keeps applications that tie in ascending order of their map key.
    if (SLgAppInSortFn less = SLgAppInSortOf(sortKey, direction))
        std::stable_sort(applyInSortBuffer.begin(), applyInSortBuffer.end(), less);
    Page(applyInSortBuffer, begin, count);
    return applyInSortBuffer;
}

// Answering false for every pair makes all entries equivalent, which is still a valid ordering for
// the sort.
bool SLgAppLandNormalAscendSort(const SLeagueApplyLandInfo*, const SLeagueApplyLandInfo*) { return false; }
bool SLgAppLandNormalDescendSort(const SLeagueApplyLandInfo*, const SLeagueApplyLandInfo*) { return false; }

// The sort key is ignored. The direction picks between two comparisons that answer alike, so the
// page follows the map's key order.
const std::vector<const SLeagueApplyLandInfo*>& SCLeagueMgr::GetApplyLandSortResult(
    const std::map<int32_t, SLeagueApplyLandInfo>& applies, int32_t count, int32_t begin, int32_t,
    int32_t direction) {
    applyLandSortBuffer.clear();
    for (const auto& [operation, land] : applies) applyLandSortBuffer.push_back(&land);
    // Has to stay a stable sort: std::sort could shuffle entries that all tie.
    std::stable_sort(applyLandSortBuffer.begin(), applyLandSortBuffer.end(),
                     direction == kLgSortDescending ? &SLgAppLandNormalDescendSort : &SLgAppLandNormalAscendSort);
    Page(applyLandSortBuffer, begin, count);
    return applyLandSortBuffer;
}

// The list is both input and result: entries outside the page are erased from the caller's vector,
// so pass a list that may be cut down.
void SCLeagueMgr::GetApplyLeaderSortResult(std::vector<SLeagueApplyLeaderHelpInfo>& list, int32_t count,
                                           int32_t begin) {
    std::stable_sort(list.begin(), list.end(), &SLgApplyLeaderSort);
    Page(list, begin, count);
}
