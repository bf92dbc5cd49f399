/*
 * Mails weekly rank awards for creature fights and passes fight events on to players' worlds. A
 * timer checks one award slot per tick; when a slot is due, AwardStep queries the ranking and the
 * answer comes back through ProcessDbRet, which mails the ranked names. The time of each slot's
 * last award is kept in global task data, while m_Slot only remembers which slot is next.
 * RspToFighMap and NotifyFight work apart from this cycle and act only on a player who is found.
 */
#include "center/zor_centercrtatymgr.h"

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string>

#include "center/zor_centergmcmd.h"
#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_crtfightcfg.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_timetask.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr uint32_t kNameLen = 17;

// The cast relies on Init registering this as the task's argument, with exactly this class.
void OnTick(void* self) {
    static_cast<SCenterCrtAtyMgr*>(self)->TimeTrigger1FPS();
}

// The table's mail text with each "%d" replaced by the next number and "%%" by "%"; any other
// conversion stays as written, so the text can never read values that are not there.
std::string FillNumbers(const char* format, std::initializer_list<int32_t> numbers) {
    // For example, "No. %d, 100%%" with {3} gives "No. 3, 100%". A "%d" left over once the numbers
    // run out is copied unchanged, and a null format gives an empty string.
    std::string out;
    auto next = numbers.begin();
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 'd' && next != numbers.end()) {
            out += std::to_string(*next++);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

SCenterCrtAtyMgr::~SCenterCrtAtyMgr() = default;

bool SCenterCrtAtyMgr::Init() {
    m_Slot = 0;
    IScriptEnv* env = SGetScriptEnv();
    // The && chain registers the timer only after the script global is set, so a failed script
    // step leaves no tick running.
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterCrtAtyMgr"}) &&
           env->SetGlobal("CCrtAtyMgr") && SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SCenterCrtAtyMgr::RspToFighMap(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCenterMapMgr* maps = SGetCenterMapMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player == nullptr || maps == nullptr) return;
    // A copy that could not be made moves nobody (instance 0 is no map to go to).
    const uint32_t instance = maps->CreateInstance(kFightMap, 0, 0);
    if (instance == 0) return;
    // The longest text is 18 + 10 + 3 + 10 + 1 = 42 characters with two ten-digit numbers, which
    // fits in 64 with its terminator.
    char text[64];
    std::snprintf(text, sizeof text, "Me:ChangeMapToPos(%u,0,%u)", kFightMap, instance);
    player->WorldExcScript(text);
}

void SCenterCrtAtyMgr::NotifyFight(const char* defenderName, const char* key, int32_t rank) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player =
        players != nullptr && defenderName != nullptr ? players->FindPlayerByName(defenderName) : nullptr;
    if (player != nullptr)
        player->CallPlayerWorld("CreatureMgr:NotifyFight", player->GetID(), key, int(rank));
}

void SCenterCrtAtyMgr::TimeTrigger1FPS() {
    // Returning before m_Slot moves means the round resumes at the same slot once ticks are let
    // through again.
    if (!SIsEnableGlobalFuncSwitch(kPetSwitch) || SIsCurSvrDataLimit()) return;
    if (m_Slot >= kSlots) m_Slot = 0;
    const uint32_t k = m_Slot++;
    SCreatureCfg* cfg = SGetCreatureCfg();
    if (cfg == nullptr) return;
    // Slot k reads its weekday and hour from the k-th column after each base column, and its
    // stored time lies at kLastAwardVal + k; the three must stay in step.
    const int32_t weekday = cfg->GetInt(kCrtFight, kCrtRewardWeekday0 + int(k));
    const int32_t hour = cfg->GetInt(kCrtFight, kCrtRewardHour0 + int(k));
    const uint32_t now = SUnixTimeStamp();
    const uint32_t last = uint32_t(SGetGlobalTaskShrData(kLastAwardVal + k));
    struct tm date = {};
    if (now - STaskTimeObj::FixPointWeakTime(last, weekday, hour, date) <= kWeekLess1) return;
    // A slot with no stored time is only stamped, so its first pass pays nothing and awards start
    // from a later one.
    if (last != 0) AwardStep();
    SChgGlobalTaskUShrData(kLastAwardVal + k, STaskTimeObj::FixPointWeakTime(now, weekday, hour, date));
}

void SCenterCrtAtyMgr::AwardStep() {
    SCrtAwardCfg* awards = SGetCrtAwardCfg();
    if (awards == nullptr || awards->GetRowNum() < 1) return;
    // The query asks for as many ranks as the award table has rows. ProcessDbRet finds the second
    // context byte again in the result and uses it to recognise this answer.
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbRankAward};
    SDBGetCtrRank(0, awards->GetRowNum(), ctx, sizeof ctx, -1);
}

void SCenterCrtAtyMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The length is tested before ctx[1] is read, and results of another kind are ignored.
    if (ctx != nullptr && length >= 2 && ctx[1] == kDbRankAward) ProcessDbAwardItem(result);
}

void SCenterCrtAtyMgr::ProcessDbAwardItem(IProcResult* result) {
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) return;
    SCrtAwardCfg* awards = SGetCrtAwardCfg();
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (awards == nullptr || gm == nullptr) return;
    const char* title = SIdToString(kMailTitle);
    const char* format = SIdToString(kMailText);
    // Result row i is paired with award row i, so row 0 is rank 1; the loop ends at the shorter of
    // the two.
    for (uint32_t i = 0; i < result->GetRowCount() && int32_t(i) < awards->GetRowNum(); ++i) {
        char name[kNameLen] = {};
        result->GetData(i, 1, name, sizeof name);
        const char* item = awards->GetStr(int32_t(i), kCrtAwardItem);
        if (name[0] == '\0' || item == nullptr || item[0] == '\0') continue;
        int32_t id[4] = {};
        // The item text must yield four numbers. A row that fails is skipped alone, and the ranks
        // after it still get their mail.
        if (std::sscanf(item, "%d,%d,%d,%d", &id[0], &id[1], &id[2], &id[3]) != 4) continue;
        const int32_t count = awards->GetInt(int32_t(i), kCrtAwardItemCnt);
        const int32_t bind = awards->GetInt(int32_t(i), kCrtAwardItemBind);
        // The order of these numbers is what the mail text's "%d" marks rely on: rank, four item
        // numbers, count, bind. Row 0 with item "5,1,2,3", count 2 and bind 1 fills in 1, 5, 1, 2,
        // 3, 2, 1.
        const std::string body =
            FillNumbers(format, {int32_t(i) + 1, id[0], id[1], id[2], id[3], count, bind});
        gm->SendMailToPlayer(name, title, body.c_str(), 0, 0, 0, id[0], id[1], id[2], id[3], count,
                             uint32_t(bind), -1, -1, -1);
    }
}
