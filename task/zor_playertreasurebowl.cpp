/*
 * Turns the player's three bowl actions into requests that are answered later. Each one checks its
 * conditions, then calls a database procedure or the center, and only a request that went out sets
 * m_Pending, which holds back the next one until an answer clears it. Database answers enter
 * through ProcessDbRet, which picks the handler by the sub byte Context wrote; the center's enter
 * through TBowlToFriends, TBowlByFriends and ClearTBowlOp. Count and rewards change in the answer
 * handlers, not at the request. The day's state sits in one packed task value, which the SPlayer
 * methods at the end read and write.
 */
#include "task/zor_playertreasurebowl.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerfriendagent.h"
#include "task/zor_taskproto.h"

namespace {

constexpr int kStatFedFriendMoney = 69;
constexpr int kStatEmptiedVouchers = 70;
// Bits 0..30 hold the own feedings; bit 31 beside them is the emptied mark, which an unmasked
// write of the feedings would overwrite.
constexpr uint32_t kSelfTimesMask = 0x7FFFFFFFu;
constexpr int32_t kMinCoolDownMs = 1000;
constexpr int32_t kRpcRoom = 512;
constexpr int32_t kMainDatabase = -1;

void Tell(int32_t playerIndex, int32_t code) {
    SWorldSendSocietyMsg(playerIndex, code, 0);
}

// Splits the current time into calendar fields, zeroes the clock part and joins them again:
// 15:42:10 becomes 00:00:00 of the same date.
uint32_t TodayStart() {
    _ZOR_DATETIME dt{};
    SToDataTime(time_t(SUnixTimeStamp()), dt);
    dt.hour = dt.minute = dt.second = 0;
    return uint32_t(SFromDataTime(dt));
}

}  // namespace

void SPlayerTreasureBowl::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Count = 0;
    m_FedToday.clear();
    m_Pending = kOpNone;
}

void SPlayerTreasureBowl::Unit() {
    m_FedToday.clear();
    SPlayerFacet::Unit();
}

SPlayer* SPlayerTreasureBowl::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

int32_t SPlayerTreasureBowl::CfgInt(int key) const {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerTreasureBowl, key) : 0;
}

// The six bytes of kCtxLen are the database id, the sub byte and the player id. ProcessDbRet
// demands exactly this length and reads the sub byte at index 1, so a change of the layout has to
// change both places.
void SPlayerTreasureBowl::Context(uint8_t sub, unsigned char (&ctx)[kCtxLen]) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SByteWriter(ctx, kCtxLen).U8(kDbRetId).U8(sub).U32(player != nullptr ? player->GetID() : 0);
}

// After Init, changes of m_Count go through here, which keeps the shared integer equal to it.
// Without shared data only the local count is set.
void SPlayerTreasureBowl::SetCount(int32_t count) {
    m_Count = count;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_tbowl_cnt, count);
}

void SPlayerTreasureBowl::SetSelfTimes(uint32_t times) {
    if (SPlayer* player = Player()) player->ChgSelfTreasureTimes(times & kSelfTimesMask);
}

// ---- queries

int32_t SPlayerTreasureBowl::IsTBowlGains() const {
    const SPlayer* player = Player();
    // A missing player counts as having emptied already, so CanBeTBowlGains refuses as well.
    return player == nullptr || player->HaveTreasureGift() != 0 ? 1 : 0;
}

int32_t SPlayerTreasureBowl::CanBeTBowlGains() const {
    // With a limit of 20 a count of 20 passes and 19 does not. After an emptying the mark refuses
    // until the daily reset or EnableTBowlGains clears it.
    return IsTBowlGains() == 0 && m_Count >= GetTBowlCntLmt() ? 1 : 0;
}

int32_t SPlayerTreasureBowl::GetSelfTBowlCnt() const {
    const SPlayer* player = Player();
    return player != nullptr ? int32_t(player->GetSelfTreasureTimes()) : 0;
}

int32_t SPlayerTreasureBowl::IsCDSelfTBowl() const {
    SPlayer* player = Player();
    return player != nullptr && player->IsHaveStatus(kCoolDownStatus) ? 1 : 0;
}

int32_t SPlayerTreasureBowl::GetTBowlToFrdGains() const {
    const SPlayer* player = Player();
    // Linear in the level: at level 50 with A = 10 and B = 200 the gain is 50 * 10 + 200 = 700.
    return player != nullptr
               ? player->GetLevel() * CfgInt(kPlayerTreasureBindIbA) + CfgInt(kPlayerTreasureBindIbB)
               : 0;
}

int32_t SPlayerTreasureBowl::GetTBowlCntLmt() const {
    return CfgInt(kPlayerTreasureLimitDo);
}

// ---- feeding and emptying

void SPlayerTreasureBowl::ReqSelfTBowl() {
    SPlayer* player = Player();
    const int32_t limit = GetTBowlCntLmt();
    const int32_t ownLimit = CfgInt(kPlayerTreasureSelfLimitDo);
    // These refusals are silent; the ones further down tell the player the reason.
    if (player == nullptr || m_Count >= limit || GetSelfTBowlCnt() >= ownLimit || IsCDSelfTBowl() != 0)
        return;
    if (SIsCurSvrDataLimit()) {
        Tell(m_PlayerIndex, kMsgWarServer);
        return;
    }
    if (m_Pending != kOpNone) {
        Tell(m_PlayerIndex, kMsgBowlBusy);
        return;
    }
    unsigned char ctx[kCtxLen];
    Context(kSubOwnFeed, ctx);
    // The own name goes in as both feeder and owner. Both limits travel along because the bowl can
    // fill up before the procedure runs, which it reports as return code 2. The pending mark is
    // set only for an accepted call, as OnOwnFeed is what clears it again.
    if (SDBAddTreasureNum(player->GetName(), player->GetName(), limit, ownLimit, ctx, kCtxLen,
                          player->GetDataSvr()) != 0)
        m_Pending = kOpOwnFeed;
    else
        Tell(m_PlayerIndex, kMsgFailed);
}

void SPlayerTreasureBowl::ReqTBowlFriend(const char* name) {
    SPlayer* player = Player();
    // The own name is refused because feeding the own bowl has its own request, with its own limit
    // and cool-down. HasFedToday allows one feeding per friend and day.
    if (name == nullptr || name[0] == '\0' || player == nullptr ||
        std::strcmp(name, player->GetName()) == 0 || HasFedToday(name))
        return;
    if (SIsCurSvrDataLimit()) {
        Tell(m_PlayerIndex, kMsgWarServer);
        return;
    }
    if (m_Pending != kOpNone) {
        Tell(m_PlayerIndex, kMsgBowlBusy);
        return;
    }
    SPlayerTask& task = player->GetTask();
    // With a limit of 5 the stored values 0 to 4 pass and 5 is refused.
    if (int32_t(task.GetTaskVal(kTaskValFriendFeeds)) >= CfgInt(kPlayerTreasureTotalTimes)) {
        Tell(m_PlayerIndex, kMsgNoFriendFeeds);
        return;
    }
    // Counted before the send, not at the answer. Whatever ends the feeding without success has to
    // take the count back: the failure path below, or ClearTBowlOp with keepCount 0.
    task.ModTaskVal(kTaskValFriendFeeds, 1);
    uint8_t buf[kRpcRoom];
    const uint32_t len =
        SPackRPCCall(SW2CRPCPackHeader, buf, kRpcRoom, "CFrdMgr:ReqTBowlFrd", player->GetID(), name);
    if (len != 0 && SSendMsgToCenter(buf, len)) {
        m_Pending = kOpFriendFeed;
        return;
    }
    // A feeding that never left keeps no count of today's.
    task.ModTaskVal(kTaskValFriendFeeds, uint32_t(-1));
    Tell(m_PlayerIndex, kMsgFailed);
}

void SPlayerTreasureBowl::ReqTBowlGains() {
    SPlayer* player = Player();
    if (player == nullptr || CanBeTBowlGains() == 0) return;
    if (SIsCurSvrDataLimit()) {
        Tell(m_PlayerIndex, kMsgWarServer);
        return;
    }
    if (m_Pending != kOpNone) {
        Tell(m_PlayerIndex, kMsgBowlBusy);
        return;
    }
    unsigned char ctx[kCtxLen];
    Context(kSubEmpty, ctx);
    // Nothing is paid or cleared yet. Count and emptied mark stay as they are until OnEmpty, so a
    // second request would pass CanBeTBowlGains; the pending mark is what stops it.
    if (SDBClearTreasureNum(player->GetName(), ctx, kCtxLen, player->GetDataSvr()) != 0)
        m_Pending = kOpEmpty;
    else
        Tell(m_PlayerIndex, kMsgFailed);
}

// Run by the task facet's daily reset. It leaves m_Count and m_Pending alone, so a bowl filled
// yesterday can still be emptied today and a request under way keeps its mark.
void SPlayerTreasureBowl::CleanTBowlInfoByDay() {
    SPlayer* player = Player();
    if (player == nullptr) return;
    player->ChgHaveTreasureGift(0);
    m_FedToday.clear();
    SetSelfTimes(0);
    SSendClientCall(m_PlayerIndex, "TBClear");
}

void SPlayerTreasureBowl::ClearTBowlOp(int32_t keepCount) {
    // Cleared before the returns below, so the bowl accepts requests again whatever keepCount
    // says.
    m_Pending = kOpNone;
    SPlayer* player = Player();
    if (keepCount != 0 || player == nullptr) return;
    SPlayerTask& task = player->GetTask();
    // The delta is minus one, so 3 becomes 2. At 0 nothing is taken back, which keeps the unsigned
    // count from passing below zero.
    if (task.GetTaskVal(kTaskValFriendFeeds) > 0) task.ModTaskVal(kTaskValFriendFeeds, uint32_t(-1));
}

void SPlayerTreasureBowl::ClearSelfTBowlCD() {
    if (SPlayer* player = Player()) player->RmvStatusByTpltId(kCoolDownStatus);
}

void SPlayerTreasureBowl::EnableTBowlGains() {
    if (SPlayer* player = Player()) player->ChgHaveTreasureGift(0);
}

// ---- the center's answers

void SPlayerTreasureBowl::TBowlToFriends(const char* friendName) {
    SPlayer* player = Player();
    if (player == nullptr || friendName == nullptr || friendName[0] == '\0') return;
    // From here on HasFedToday refuses this friend. The pending mark is not touched; ending the
    // operation is left to ClearTBowlOp.
    m_FedToday.insert(friendName);
    const int32_t gains = GetTBowlToFrdGains();
    player->BindEarn(player->GetAntienthral().FilterMoneyGain(gains), kMoneyReasonFedFriend, 0, 0);
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->ConcurrencyComChg(kStatFedFriendMoney, gains);
    SSendClientCall(m_PlayerIndex, "TBToFrd", friendName);
    if (const int32_t status = SPlayerCommonVar(kPlayerCommonTreasureBowl); status > 0)
        player->AddStatus(uint32_t(status));
}

void SPlayerTreasureBowl::TBowlByFriends(const char* feederName, int32_t newCount) {
    // An answer that meets a bowl already at its limit is dropped together with its client record.
    // Otherwise newCount replaces the count and is not added: 4 with a newCount of 6 gives 6.
    if (Player() == nullptr || feederName == nullptr || feederName[0] == '\0' || m_Count >= GetTBowlCntLmt())
        return;
    SetCount(newCount);
    SSendClientCall(m_PlayerIndex, "AddTBRecord", feederName, SUnixTimeStamp(), newCount);
}

void SPlayerTreasureBowl::RefFrdTBowl(const char* name, int32_t value) {
    SSendClientCall(m_PlayerIndex, "RefFrdTB", name, value);
}

// ---- database results

bool SPlayerTreasureBowl::Load(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = Player();
    // The own name stands second, as the owner of the bowl; the query for the friends fed today
    // puts it first, as the feeder.
    return player != nullptr && SDBGetTreasureHis("", player->GetName(), -1, -1, context, contextLength,
                                                  player->GetDataSvr()) != 0;
}

bool SPlayerTreasureBowl::OnLoadRet(IProcResult* result) {
    SPlayer* player = Player();
    // The bowl saves nothing: a history that could not be read fails no load.
    if (player == nullptr || result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0)
        return true;
    const uint32_t rows = result->GetRowCount() < kHistoryRows ? result->GetRowCount() : kHistoryRows;
    if (rows > 0) {
        // Room for the 6 byte header and 80 rows of 17 name bytes and 4 time bytes: 6 + 21 * 80 =
        // 1686. Rows past kHistoryRows are left out.
        uint8_t out[6 + (kNameField + 4) * kHistoryRows] = {};
        SByteWriter w(out, sizeof out);
        w.U8(kClientFamily).U8(kMsgHistory).U32(0);
        uint32_t n = 0;
        for (uint32_t row = 0; row < rows; ++row) {
            char feeder[kNameField] = {};
            unsigned int time = 0;
            result->GetData(row, 0, feeder, sizeof feeder);
            result->GetData(row, 2, time);
            if (std::strcmp(feeder, player->GetName()) == 0) continue;
            w.Text(feeder, kNameField).U32(time);
            ++n;
        }
        // How many lines remain is known only after the own feedings were skipped, so a second
        // writer puts n over the zero in the header. Three lines send 6 + 21 * 3 = 69 bytes.
        SByteWriter(out, sizeof out).U8(kClientFamily).U8(kMsgHistory).U32(n);
        SSendMsgToPlayer(m_PlayerIndex, out, 6 + (kNameField + 4) * n, 0);
    }
    // The history sets no state, so two more reads follow for the friends fed and the count. Each
    // carries its own sub byte, which brings its result to ProcessDbRet.
    unsigned char ctx[kCtxLen];
    Context(kSubFedToday, ctx);
    SDBGetTreasureHis(player->GetName(), "", int32_t(TodayStart()), -1, ctx, kCtxLen, kMainDatabase);
    Context(kSubCount, ctx);
    SDBGetTreasureNum(player->GetName(), ctx, kCtxLen, player->GetDataSvr());
    return true;
}

void SPlayerTreasureBowl::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The length test comes before the read of ctx[1], so a shorter context is never indexed.
    if (ctx == nullptr || length != kCtxLen) return;
    switch (ctx[1]) {
        case kSubOwnFeed:
            OnOwnFeed(result);
            break;
        case kSubCount:
            OnCount(result);
            break;
        case kSubFedToday:
            OnFedToday(result);
            break;
        case kSubEmpty:
            OnEmpty(result);
            break;
        default:
            break;
    }
}

void SPlayerTreasureBowl::OnOwnFeed(IProcResult* result) {
    // Cleared before any return, as a failed feeding must free the bowl too.
    m_Pending = kOpNone;
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || result->GetExeCode() != 0) return;
    const int32_t ret = result->GetRetCode();
    if (ret != 1) {
        // 2: the bowl was full already, 3: refused; both leave the bowl as the database has it.
        if (ret == 2 || ret == 3) SWorldSendFriendMsg(m_PlayerIndex, kFrdMsgOwnRefused);
        return;
    }
    int count = 0;
    result->GetData(0, 0, count);
    SetCount(count);
    // Raised before the client call below, which sends the new number through GetSelfTBowlCnt.
    player->ModSelfTreasureTimes(1);
    // The configured value is taken in seconds: 30 gives 30000 ms, while 0 is lifted to
    // kMinCoolDownMs.
    const int32_t coolMs = CfgInt(kPlayerTreasureCd) * 1000;
    body->GetStatusList().AddStatus(body->GetIndex(), kCoolDownStatus, 0, 0, 0, 0, nullptr, 0, 0,
                                    coolMs > kMinCoolDownMs ? coolMs : kMinCoolDownMs);
    SSendClientCall(m_PlayerIndex, "SelfTBowlSuc", int32_t(count), GetSelfTBowlCnt());
    if (const int32_t status = SPlayerCommonVar(kPlayerCommonTreasureBowl); status > 0)
        player->AddStatus(uint32_t(status));
    SWorldSendFriendMsg(m_PlayerIndex, kFrdMsgOwnFed);
}

void SPlayerTreasureBowl::OnCount(IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr || player->GetNpc() == nullptr || result->GetRetCode() != 1 ||
        result->GetExeCode() != 0)
        return;
    int count = 0;
    result->GetData(0, 0, count);
    SetCount(count);
    SSendClientCall(m_PlayerIndex, "UpTBCnt", int32_t(count));
}

void SPlayerTreasureBowl::OnFedToday(IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    if (result->GetRowCount() == 0) {
        SetSelfTimes(0);
        return;
    }
    m_FedToday.clear();
    const uint32_t rows = result->GetRowCount() < kFedTodayRows ? result->GetRowCount() : kFedTodayRows;
    uint8_t out[6 + kNameField * kFedTodayRows];
    SByteWriter w(out, sizeof out);
    w.U8(kClientFamily).U8(kMsgFedToday).U32(0);
    uint32_t own = 0, n = 0;
    for (uint32_t row = 0; row < rows; ++row) {
        char owner[kNameField] = {};
        result->GetData(row, 1, owner, sizeof owner);
        // Own feedings are only counted, friends are listed. The rows own, A, own, B give own = 2
        // and n = 2, and a message of 6 + 17 * 2 = 40 bytes.
        if (std::strcmp(owner, player->GetName()) == 0) {
            ++own;
            continue;
        }
        m_FedToday.insert(owner);
        w.Text(owner, kNameField);
        ++n;
    }
    SByteWriter(out, sizeof out).U8(kClientFamily).U8(kMsgFedToday).U32(n);
    SSendMsgToPlayer(m_PlayerIndex, out, 6 + kNameField * n, 0);
    // Replaces the stored number with what the database counted; the emptied mark survives through
    // the mask.
    SetSelfTimes(own);
}

void SPlayerTreasureBowl::OnEmpty(IProcResult* result) {
    m_Pending = kOpNone;
    SPlayer* player = Player();
    if (player == nullptr || result->GetRetCode() != 1 || result->GetExeCode() != 0) return;
    const int32_t vouchers = CfgInt(kPlayerTreasureBindMoneyEarn);
    player->GainVocher(vouchers, kVoucherReasonEmptied, 0);
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->ConcurrencyComChg(kStatEmptiedVouchers, vouchers);
    // A zero count and the mark both close CanBeTBowlGains. The mark keeps it closed for the day
    // even if feedings fill the bowl again.
    SetCount(0);
    player->ChgHaveTreasureGift(1);
    SSendClientCall(m_PlayerIndex, "TBowlGainSuc");
}

// ---- the player's day of the bowl, task value 34

void SPlayer::ChgSelfTreasureTimes(uint32_t times) {
    const uint32_t day = SPlayerTreasureBowl::kTaskValDay;
    // Keeps bit 31 from the old value and takes the rest from times: 0x80000003 with times 0
    // becomes 0x80000000.
    m_Task.ChgTaskVal(day, (m_Task.GetTaskVal(day) & ~kSelfTimesMask) | (times & kSelfTimesMask));
}

void SPlayer::ModSelfTreasureTimes(int32_t delta) {
    // The delta applies to the whole packed value: 0x80000003 plus 1 gives 0x80000004, four
    // feedings with the mark kept.
    m_Task.ModTaskVal(SPlayerTreasureBowl::kTaskValDay, uint32_t(delta));
}

uint32_t SPlayer::GetSelfTreasureTimes() const {
    return m_Task.GetTaskVal(SPlayerTreasureBowl::kTaskValDay) & kSelfTimesMask;
}

int32_t SPlayer::HaveTreasureGift() const {
    return m_Task.GetTaskValBit(SPlayerTreasureBowl::kTaskValDay, SPlayerTreasureBowl::kEmptiedBit) ? 1 : 0;
}

void SPlayer::ChgHaveTreasureGift(int32_t on) {
    m_Task.ChgTaskValBit(SPlayerTreasureBowl::kTaskValDay, SPlayerTreasureBowl::kEmptiedBit, on != 0 ? 1 : 0);
}
