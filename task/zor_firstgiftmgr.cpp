/*
 * Keeps the list of running festivals, tells this world's players when one starts or ends, and
 * mails ranking awards from a cached ranking page. The rest are read-only lookups that build a
 * short-lived row queryer for the given id on every call and hold no row between calls. The window
 * checks add a row's offsets to the opening time from the center's shared data and compare the sum
 * with the clock. Festival lookups read the table, not the running list, so they also answer for a
 * festival that is not running.
 */
#include "task/zor_firstgiftmgr.h"

#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_worldmailagentmgr.h"
#include "social/zor_worldrankingmgr.h"
#include "task/zor_awardstacks.h"
#include "task/zor_festivaltaskcfg.h"
#include "task/zor_playerfirstgift.h"
#include "task/zor_svropentaskcfg.h"
#include "task/zor_taskproto.h"

namespace {

// Only the capacity reserved at Init; the list may grow past it.
constexpr uint32_t kReservedFestivals = 3;
constexpr uint32_t kFestivalRewardA = 3;  // ending it mails spending reward kind 0
constexpr uint32_t kFestivalRewardB = 8;  // ending it mails spending reward kind 1
constexpr int kLogEventRankAward = 221;
// Layout of a cached ranking page: the record count is the byte at 7 and the 56-byte records
// follow from 8. The record at index 2 starts at 8 + 56 * 2 = 120, and its name at 122.
constexpr uint32_t kPageCountAt = 7;
constexpr uint32_t kPageRecordsAt = 8;
constexpr uint32_t kRecordLen = 56;
constexpr uint32_t kRecordNameAt = 2;
constexpr uint32_t kNameField = 17;

const char* Text(const char* text) {
    return text != nullptr ? text : "";
}

// The description item of a template text with a count and a bind flag; null for an empty text.
// An integer column of a server-opening row; 0 for a missing row.
int32_t SOTInt(uint32_t sotId, int col) {
    const SSvrOpenTaskQueryer row(sotId);
    return row.IsValid() ? row.GetInt(col) : 0;
}

// Null as well when there is no item manager or the text names no item. Any non-zero bind becomes
// 1.
SItem* AwardItem(const char* text, int32_t count, int32_t bind) {
    SItemMgr* items = SGetItemMgr();
    if (items == nullptr || text == nullptr || text[0] == '\0') return nullptr;
    SItem* item = items->GetDescItemByItemIdStr(text);
    if (item == nullptr) return nullptr;
    item->SetAttrNoSync(itemattr_count, count);
    item->SetAttrNoSync(itemattr_bind, bind != 0 ? 1 : 0);
    return item;
}

}  // namespace

SFirstGiftMgr::~SFirstGiftMgr() = default;

bool SFirstGiftMgr::Init() {
    // Emptied first, so that a repeated Init starts without festivals left from before.
    m_Festivals.clear();
    m_Festivals.reserve(kReservedFestivals);
    IScriptEnv* env = SGetScriptEnv();
    // The object must be pushed before SetGlobal gives it its name; a failed push stops the chain,
    // so no global is set from it.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SFirstGiftMgr"}) || !env->SetGlobal("FirstGiftMgr")) {
        SSysDbgLog("SFirstGiftMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SFirstGiftMgr::Unit() {
    m_Festivals.clear();
}

// ---- running festivals

bool SFirstGiftMgr::ChgCurFestivalSet(uint32_t ftId, uint32_t ended) {
    // The result tells whether the list changed: starting a festival that already runs or ending
    // one that does not returns false. An id is therefore held at most once and the search may
    // stop at the first match. Erasing keeps the starting order of the others.
    for (auto it = m_Festivals.begin(); it != m_Festivals.end(); ++it) {
        if (*it != ftId) continue;
        if (ended == 0) return false;
        m_Festivals.erase(it);
        return true;
    }
    if (ended != 0) return false;
    m_Festivals.push_back(ftId);
    return true;
}

int32_t SFirstGiftMgr::ChkActiveFestivalTask(uint32_t ftId) const {
    for (uint32_t id : m_Festivals)
        if (id == ftId) return 1;
    return 0;
}

void SFirstGiftMgr::NotifyFTChg(uint32_t ftId, uint32_t ended) {
    // The list changes before the row check and before the players are told, so a handler that
    // asks for the running festivals already gets the new state.
    ChgCurFestivalSet(ftId, ended);
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr || !SFestivalTaskQueryer(ftId).IsValid()) return;
    // The set keeps the walk's position itself, as NextIterator takes no argument; nothing called
    // from this loop may start another walk over the set.
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        SPlayer* player = g_Players.Get(i);
        if (player == nullptr || !player->IsValid()) break;
        player->GetFirstGift().NotifyFTChg(ftId, ended);
        if (ended != 0 && ftId == kFestivalRewardA) player->GetItemList().SendRewardItemMail(0);
        if (ended != 0 && ftId == kFestivalRewardB) player->GetItemList().SendRewardItemMail(1);
    }
}

// ---- server-opening ranking awards

void SFirstGiftMgr::SOTRankAward(uint32_t sotId, int32_t group) {
    const SSvrOpenTaskQueryer row(sotId);
    if (!row.IsValid() || group < 0 || group >= SSOTBuildData::kGroups) return;
    // Parameter 0 is the ranking list; 1 and 2 are the first and last place counted from 1.
    // Subtracting 1 makes them record indices and turns an unset 0 into -1: places 4 and 10 become
    // 3 and 9.
    const int32_t list = row.GetSOTParam(uint32_t(group), 0);
    const int32_t first = row.GetSOTParam(uint32_t(group), 1) - 1;
    const int32_t last = row.GetSOTParam(uint32_t(group), 2) - 1;
    // One of the two places may be missing, but not both.
    if (list < 1 || (first < 0 && last < 0)) return;
    const SWorldRankingMgr* ranks = SGetWorldRankingMgr();
    const uint8_t* page = ranks != nullptr ? ranks->GetCacheRecSet(uint32_t(list)) : nullptr;
    // A missing page counts as one without records, so everything below may use page unchecked.
    const int32_t records = page != nullptr ? page[kPageCountAt] : 0;
    if (records == 0 || first >= records) return;
    if (first >= 0 && last >= 0) {
        if (first > last || first >= int32_t(kRankPlaces)) return;
        // The range is cut to the first 30 places and to the records present. Places 25 to 50
        // become indices 24 to 49, end is 29, and with 27 records the indices 24, 25 and 26 are
        // awarded.
        const int32_t end = last < int32_t(kRankPlaces) - 1 ? last : int32_t(kRankPlaces) - 1;
        for (int32_t place = first; place <= end && place < records; ++place)
            AwardPlace(sotId, group, list, page, uint32_t(place));
        return;
    }
    // With only one place given, that single place is awarded: first unset and last 5 pays index 4
    // alone.
    const int32_t place = first >= 0 ? first : last;
    if (place < int32_t(kRankPlaces) && place < records) AwardPlace(sotId, group, list, page, uint32_t(place));
}

// Relies on SOTRankAward for a page that is not null, a valid group and a place below both the
// record count and 30; none of these is checked again here.
void SFirstGiftMgr::AwardPlace(uint32_t sotId, int32_t group, int32_t list, const uint8_t* page,
                               uint32_t place) const {
    char role[kNameField];
    SByteReader(page + kPageRecordsAt + kRecordLen * place, kRecordLen).Seek(kRecordNameAt).Text(role, sizeof role);
    // A record without a name has nobody to mail to.
    if (role[0] == '\0') return;
    const SSvrOpenTaskQueryer row(sotId);
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    for (int32_t i = 0; i < SSOTBuildData::kItems; ++i) {
        // The items of all groups lie in one run of columns, kItems to a group, and the template,
        // count and bind runs share the same offset.
        const int32_t col = SSOTBuildData::kItems * group + i;
        SItemTemplateId id;
        // A text that gives no template id skips only this item; the later ones are still mailed.
        if (!SItemTemplateStr2Id(row.GetStr(kSOTItem0 + col), id)) continue;
        // Written before the mail is tried, so the entry stands for the award and not for its
        // delivery. The place is logged counted from 1.
        SCommonLog(kLogEventRankAward, nullptr, nullptr, nullptr, place + 1, list, role, 0, -1);
        // Without a mail module, or when the send fails, the role, item and count go to the
        // lost-award log instead.
        if (mail == nullptr ||
            !mail->SysSendMailPlus(role, SIdToString(kStrRankMailTitle), SIdToString(kStrRankMailText), 0, 0, 0,
                                   id.genre, id.detailType, id.particular, id.level, row.GetInt(kSOTItemCnt0 + col),
                                   row.GetInt(kSOTItemBind0 + col) != 0 ? 1 : 0, 0, 0, nullptr, 0, 0, nullptr, -1))
            SLogLostAward(role, id, row.GetInt(kSOTItemCnt0 + col));
    }
}

// ---- server-opening windows

int32_t SFirstGiftMgr::GetSvrOpenTime() const {
    // Unix seconds, since the callers add offsets to it and compare the sum with SUnixTimeStamp.
    return SGetCenterComShrData(kOpenTimeSlot);
}

int32_t SFirstGiftMgr::IsInSOTTime(uint32_t sotId) const {
    return SSvrOpenTaskQueryer(sotId).IsInTime(GetSvrOpenTime(), int32_t(SUnixTimeStamp())) ? 1 : 0;
}

int32_t SFirstGiftMgr::IsInSOTAwardTime(uint32_t sotId) const {
    const SSvrOpenTaskQueryer row(sotId);
    const int32_t now = int32_t(SUnixTimeStamp()), open = GetSvrOpenTime();
    // Both ends are inclusive. With an opening time of 1000000 and offsets 86400 and 172800, the
    // window runs from 1086400 to 1172800.
    return row.IsValid() && open + row.GetInt(kSOTAwardBeginTime) <= now &&
                   now <= open + row.GetInt(kSOTAwardEndTime)
               ? 1
               : 0;
}

int32_t SFirstGiftMgr::IsOverSvrOpenTask(uint32_t sotId) const {
    const SSvrOpenTaskQueryer row(sotId);
    // An unknown task counts as over. The comparison is strict to match the inclusive award
    // window: in its last second a task can still be awarded and is not yet over.
    return !row.IsValid() || int32_t(SUnixTimeStamp()) > GetSvrOpenTime() + row.GetInt(kSOTAwardEndTime) ? 1 : 0;
}

int32_t SFirstGiftMgr::IsOverSOT() const {
    const SSvrOpenTaskCfg* cfg = SGetSvrOpenTaskCfg();
    const int32_t end = cfg != nullptr ? cfg->GetMaxAwardEnd() : 0;
    // Unlike a single unknown task, a missing table or a latest end of 0 counts as not over.
    return end != 0 && int32_t(SUnixTimeStamp()) > GetSvrOpenTime() + end ? 1 : 0;
}

// ---- server-opening rows

int32_t SFirstGiftMgr::GetSOTNum() const {
    const SSvrOpenTaskCfg* cfg = SGetSvrOpenTaskCfg();
    return cfg != nullptr ? cfg->GetRowNum() : 0;
}

const char* SFirstGiftMgr::GetSOTName(uint32_t sotId) const {
    return Text(SSvrOpenTaskQueryer(sotId).GetStr(kSOTName));
}

const char* SFirstGiftMgr::GetSOTDesc(uint32_t sotId) const {
    return Text(SSvrOpenTaskQueryer(sotId).GetStr(kSOTDesc));
}

int32_t SFirstGiftMgr::GetSOTBeginTime(uint32_t sotId) const {
    return SOTInt(sotId, kSOTBeginTime);
}

int32_t SFirstGiftMgr::GetSOTEndTime(uint32_t sotId) const {
    return SOTInt(sotId, kSOTEndTime);
}

int32_t SFirstGiftMgr::GetSOTBeginAwardTime(uint32_t sotId) const {
    return SOTInt(sotId, kSOTAwardBeginTime);
}

int32_t SFirstGiftMgr::GetSOTEndAwardTime(uint32_t sotId) const {
    return SOTInt(sotId, kSOTAwardEndTime);
}

int32_t SFirstGiftMgr::GetSOTReceiveMode(uint32_t sotId) const {
    return SOTInt(sotId, kSOTAwardMode);
}

int32_t SFirstGiftMgr::GetSOTRuleNum(uint32_t sotId) const {
    return int32_t(SSvrOpenTaskQueryer(sotId).GetRuleNum());
}

int32_t SFirstGiftMgr::GetSOTAwardItemCnt(uint32_t sotId, uint32_t group) const {
    return int32_t(SSvrOpenTaskQueryer(sotId).GetAwardItemCnt(group));
}

const char* SFirstGiftMgr::GetSOTAwardDesc(uint32_t sotId, uint32_t group) const {
    const SSvrOpenTaskQueryer row(sotId);
    // The group is added to the first description column, so an unchecked one would read a column
    // of another kind.
    return row.IsValid() && group < uint32_t(SSOTBuildData::kGroups) ? Text(row.GetStr(kSOTGroupDesc0 + int(group)))
                                                                     : "";
}

SItem* SFirstGiftMgr::GetSOTAwardItem(uint32_t sotId, uint32_t group, uint32_t item) const {
    const SSvrOpenTaskQueryer row(sotId);
    // Both indices need their own check: item kItems of group 0 would otherwise be the first item
    // of group 1.
    if (!row.IsValid() || group >= uint32_t(SSOTBuildData::kGroups) || item >= uint32_t(SSOTBuildData::kItems))
        return nullptr;
    const int col = int(SSOTBuildData::kItems * group + item);
    return AwardItem(row.GetStr(kSOTItem0 + col), row.GetInt(kSOTItemCnt0 + col), row.GetInt(kSOTItemBind0 + col));
}

// ---- festival rows

namespace {

int32_t FTInt(uint32_t ftId, int col) {
    const SFestivalTaskQueryer row(ftId);
    return row.IsValid() ? row.GetInt(col) : 0;
}

// Each sub-task field is a run of six columns, one per sub-task, so sub 2 is read at col0 + 2. A
// sub of 6 would already lie outside the run and gives 0.
int32_t SubInt(uint32_t ftId, uint32_t sub, int col0) {
    return sub < uint32_t(SFTBuildData::kSubTasks) ? FTInt(ftId, col0 + int(sub)) : 0;
}

const char* SubStr(uint32_t ftId, uint32_t sub, int col0) {
    const SFestivalTaskQueryer row(ftId);
    return row.IsValid() && sub < uint32_t(SFTBuildData::kSubTasks) ? Text(row.GetStr(col0 + int(sub))) : "";
}

}  // namespace

const char* SFirstGiftMgr::GetFTName(uint32_t ftId) const {
    return Text(SFestivalTaskQueryer(ftId).GetStr(kFTName));
}

const char* SFirstGiftMgr::GetFTDesc(uint32_t ftId) const {
    return Text(SFestivalTaskQueryer(ftId).GetStr(kFTDesc));
}

int32_t SFirstGiftMgr::GetFTLimitLv(uint32_t ftId) const {
    return FTInt(ftId, kFTLimitLv);
}

int32_t SFirstGiftMgr::GetFTBeginMonth(uint32_t ftId) const {
    return FTInt(ftId, kFTBeginMonth);
}

int32_t SFirstGiftMgr::GetFTBeginDay(uint32_t ftId) const {
    return FTInt(ftId, kFTBeginDay);
}

int32_t SFirstGiftMgr::GetFTEndMonth(uint32_t ftId) const {
    return FTInt(ftId, kFTEndMonth);
}

int32_t SFirstGiftMgr::GetFTEndDay(uint32_t ftId) const {
    return FTInt(ftId, kFTEndDay);
}

// Counts the sub-tasks that have a rule. It is no upper bound for sub when slots between them are
// empty: rules in slots 0 and 2 give 2, yet sub 2 is in use.
int32_t SFirstGiftMgr::GetSubTaskNum(uint32_t ftId) const {
    return int32_t(SFestivalTaskQueryer(ftId).GetSubTaskNum());
}

const char* SFirstGiftMgr::GetSubFTName(uint32_t ftId, uint32_t sub) const {
    return SubStr(ftId, sub, kFTSubName0);
}

const char* SFirstGiftMgr::GetSubFTRule(uint32_t ftId, uint32_t sub) const {
    return SubStr(ftId, sub, kFTSubRule0);
}

int32_t SFirstGiftMgr::GetSubFTBeginHour(uint32_t ftId, uint32_t sub) const {
    return SubInt(ftId, sub, kFTSubBeginHour0);
}

int32_t SFirstGiftMgr::GetSubFTBeginMinute(uint32_t ftId, uint32_t sub) const {
    return SubInt(ftId, sub, kFTSubBeginMinute0);
}

int32_t SFirstGiftMgr::GetSubFTEndHour(uint32_t ftId, uint32_t sub) const {
    return SubInt(ftId, sub, kFTSubEndHour0);
}

int32_t SFirstGiftMgr::GetSubFTEndMinute(uint32_t ftId, uint32_t sub) const {
    return SubInt(ftId, sub, kFTSubEndMinute0);
}

const char* SFirstGiftMgr::GetSubFTScript(uint32_t ftId, uint32_t sub) const {
    return SubStr(ftId, sub, kFTSubScript0);
}

const char* SFirstGiftMgr::GetSubFTButtonName(uint32_t ftId, uint32_t sub) const {
    return SubStr(ftId, sub, kFTSubButtonName0);
}

// Counts the filled item slots of a sub-task with a rule; with a gap between the slots, the last
// filled index can be equal to or above this number.
int32_t SFirstGiftMgr::GetSubFTAwardItemCnt(uint32_t ftId, uint32_t sub) const {
    return int32_t(SFestivalTaskQueryer(ftId).GetAwardItemCnt(sub));
}

SItem* SFirstGiftMgr::GetSubFTAwardItem(uint32_t ftId, uint32_t sub, uint32_t item) const {
    const SFestivalTaskQueryer row(ftId);
    if (!row.IsValid() || sub >= uint32_t(SFTBuildData::kSubTasks) || item >= uint32_t(SFTBuildData::kItems))
        return nullptr;
    // Five slots to a sub-task: sub 2, item 3 is offset 13 in the item, count and bind runs alike.
    // The check above keeps item 5 of sub 2 from becoming offset 15, the first item of sub 3.
    const int col = int(SFTBuildData::kItems * sub + item);
    return AwardItem(row.GetStr(kFTSubItem0 + col), row.GetInt(kFTSubItemCnt0 + col),
                     row.GetInt(kFTSubItemBind0 + col));
}
