/*
 * Runs operations paid in IB, one at a time for each player, from the request to the requesting
 * facet's completion. A request stores its kind in m_Kind and its parameters in m_Fields, then
 * queues a database call under a fresh operation id. The answer is matched by that id, turned into
 * a result code and passed to ProcessOpResult, which gives back or records money, calls the facet
 * through m_Completions and frees the slot. Balance queries, cash exchanges and VIP score costs
 * run beside this slot and carry what they need in their own contexts.
 */
#include "player/zor_wplayeribagent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// Context lengths in bytes. Each starts with the module byte, the kind byte and the 4-byte player
// id, 6 in all; the cash exchange adds the other player's id and the VIP cost one purpose byte.
constexpr uint32_t kCashExchangeContextLength = 10;
constexpr uint32_t kVIPScoreContextLength = 7;
constexpr uint32_t kIBUpdateContextLength = 6;
constexpr int32_t kCountOne = 1;
constexpr int32_t kFlagHasCharged = 16;  // synced flags bit set from the account
constexpr uint32_t kTmpValFirstCharge = 21;
constexpr int32_t kRankIBTotal = 11;
constexpr int kVIPPurposeShop = 0;  // a VIP item of the NPC shop
// Task value 1, bit 20: the role's first-charge gifts were checked once.
constexpr uint32_t kTaskRoleFlags = 1;
constexpr uint32_t kTaskBitFirstGiftChecked = 20;

// How the completion of a kind records and gives back: the statistics kinds from statBase, the
// money log event (0 none) with its sign and parameter field (0: none; the value + paramAdd), the
// item message of a failure, the give-back reasons (0: nothing to give back) and whether the
// facet's success action runs before the records.
struct SIBOpRow {
    // First of four consecutive statistics kinds, one per payment value: with base 16, v[0] counts
    // under 16 and v[3] under 19.
    int16_t statBase;
    // 16 bits wide, because event numbers such as 277 do not fit a byte.
    int16_t logEvent;
    int8_t logNegative;
    // Counted from 1, so that 0 can mean none: 5 names m_Fields[4], the first parameter stored by
    // RequestNoPay.
    int8_t logParamField;
    int8_t paramAdd;
    // Non-zero calls the facet before the money log and the statistics, zero after them.
    int8_t actionFirst;
    int8_t failMsg;
    // Zero skips the whole give-back, bound money included, whatever bindReason holds. The rows
    // with a reason are the kinds requested with a SUltraPayResult.
    int8_t moneyReason;
    int8_t bindReason;
};

// Indexed by the operation kind, so the rows must keep the order of the kinds and of
// m_Completions. Example for row 26: a voucher type of 2 lies in m_Fields[4], field 5 counted from
// 1, and is logged as 2 + 1 = 3.
constexpr SIBOpRow kRows[kIBOpKindNum] = {
    {},                                               // 0: no operation
    {16, 103, 1, 0, 0, 0, 11, 13, 69},                // 1 stone feed
    {20, 104, 1, 0, 0, 1, 11, 14, 71},                // 2 upgrade
    {8, 105, 1, 0, 0, 1, 11, 7, 65},                  // 3 renew
    {8, 0, 0, 0, 0, 0, 11, 0, 0},                     // 4 cash shop
    {32, 107, 1, 0, 0, 1, kItemMsgMarriage, 16, 70},  // 5 marriage
    {32, 108, 1, 0, 0, 1, 11, 15, 74},                // 6 wedding
    {32, 109, 1, 0, 0, 1, 11, 7, 65},                 // 7 wedding gift
    {},                                               // 8: unused
    {4, 170, 1, 0, 0, 1, 11, 0, 0},                   // 9 random task refresh
    {28, 0, 0, 0, 0, 0, 11, 0, 0},                    // 10 league
    {0, 0, 0, 0, 0, 0, 11, 0, 0},                     // 11 cooldown
    {0, 0, 0, 0, 0, 0, 11, 0, 0},                     // 12 smelt gold
    {0, 250, 0, 5, 0, 0, 11, 0, 0},                   // 13 script cost, parameter the cost type
    {0, 251, 0, 5, 0, 0, 11, 0, 0},                   // 14 treasure
    {0, 252, 0, 5, 0, 0, 11, 0, 0},                   // 15 pet fight count
    {4, 256, 0, 5, 0, 0, 11, 0, 0},                   // 16 task completion, parameter the task
    {0, 258, 0, 0, 0, 0, 11, 0, 0},                   // 17 instance clean
    {0, 259, 0, 0, 0, 0, 11, 0, 0},                   // 18 instance clean finish
    {0, 261, 0, 0, 0, 0, 11, 0, 0},                   // 19 house cooldown
    {0, 262, 0, 0, 0, 0, 11, 0, 0},                   // 20 offline experience
    {0, 263, 0, 0, 0, 0, 11, 0, 0},                   // 21 offline task award
    {0, 267, 0, 0, 0, 0, 11, 0, 0},                   // 22 rapid upgrade
    {0, 268, 0, 0, 0, 0, 11, 0, 0},                   // 23 paid item use
    {0, 271, 0, 0, 0, 0, 11, 0, 0},                   // 24 lottery
    {0, 274, 0, 7, 0, 0, 11, 0, 0},                   // 25 replacement, parameter the detail type
    {0, 275, 0, 5, 1, 0, 11, 0, 0},                   // 26 voucher exchange, parameter a + 1
    {0, 277, 0, 0, 0, 0, 11, 0, 0},                   // 27 pet skill lock
    {0, 0, 0, 0, 0, 0, 11, 0, 0},                     // 28 battle race
};

// 1 for a completion of success, else 0, as the facets take it.
uint32_t Succeeded(int resultCode) {
    return resultCode == kIBOpOk ? 1 : 0;
}

// Reads a slot of the player's shared block, 0 while the player has none; AccId and RoleId pass
// that 0 on.
int32_t ShrC(const SPlayer* player, SPlayerShrCenterWIData slot) {
    const SCWPlayerShrData* shr = player->GetShrData();
    return shr != nullptr ? shr->GetCenterShrIData(slot) : 0;
}

uint32_t AccId(const SPlayer* player) {
    return uint32_t(ShrC(player, player_shrc_acc_id));
}

uint32_t RoleId(const SPlayer* player) {
    return uint32_t(ShrC(player, player_shrc_role_id));
}

uint32_t Prof(const SPlayer* player) {
    const SNpc* body = player->GetNpc();
    return body != nullptr ? uint32_t(body->GetProfession()) : 0;
}

void IBLog(const char* text) {
    SSysDbgLog(text, kSysLogPayment, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// Looks the player up anew at each call instead of keeping a pointer, and gives null for a record
// that is not valid.
SPlayer* SWPlayerIBAgent::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// For operations paid in IB alone. The amount goes to m_Fields[3], where Payment() finds it as
// v[3] with v[0..2] at 0, and the parameters start at m_Fields[4]. ReqForceCompTask(50, 1203) thus
// leaves 50 in field 3 and 1203 in field 4. The completions read their parameters at these places,
// so both sides must change together.
int SWPlayerIBAgent::RequestNoPay(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
                                  std::initializer_list<uint32_t> further) {
    if (m_Kind != kIBOpNone) return 0;
    // Clears what the previous operation left, so fields a request does not set read as 0.
    std::memset(m_Fields, 0, sizeof m_Fields);
    m_Fields[3] = uint32_t(amount);
    return Send(kind, amount, key, allowBound, further, 4);
}

// For operations whose caller also passes money amounts. The fields start at 0, and the caller
// lays out the four payment values itself, at the place where Payment() looks for them.
int SWPlayerIBAgent::Request(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
                             std::initializer_list<uint32_t> fields) {
    if (m_Kind != kIBOpNone) return 0;
    std::memset(m_Fields, 0, sizeof m_Fields);
    return Send(kind, amount, key, allowBound, fields, 0);
}

// Returns 1 once the operation was taken, even if it failed at once. The completion may therefore
// have run before this returns, and a caller must not change state afterwards as if the answer
// were still to come.
int SWPlayerIBAgent::Send(uint32_t kind, int amount, const SItemTemplateId& key, uint32_t allowBound,
                          std::initializer_list<uint32_t> fields, uint32_t first) {
    uint32_t n = first;
    for (uint32_t value : fields) {
        // Values beyond the field array are dropped.
        if (n < kIBOpFieldNum) m_Fields[n++] = value;
    }
    // Set before either path below, because ProcessOpResult finds the row and the facet by m_Kind.
    m_Kind = kind;
    // Nothing to pay: the operation succeeds without the database and has an empty operation id.
    if (amount == 0) {
        ProcessOpResult(kIBOpOk, "");
        return 1;
    }
    if (SendCostIBOp(amount, int(kind), key, -1, kCountOne, allowBound) == 0)
        ProcessOpResult(kIBOpFailed, "");
    return 1;
}

int SWPlayerIBAgent::ReqStoneFeedOp(int amount, uint32_t a, int b, const SUltraPayResult& p) {
    // Parameters in fields 0 and 1, payment in 2 to 5, where Payment() expects it for this kind.
    // On a failure v[0] and v[1] are given back as money and bound money.
    return Request(kIBOpStoneFeed, amount, {}, 1, {a, uint32_t(b), p.v[0], p.v[1], p.v[2], p.v[3]});
}

int SWPlayerIBAgent::ReqUpgradeOp(int amount, uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e,
                                  const SUltraPayResult& p) {
    // Five parameters come first, so the payment starts at field 5. The fifth, e, is not for
    // DoUpgrade: Complete passes it to RolbackUpgradeCD when the payment fails.
    return Request(kIBOpUpgrade, amount, {}, 1, {a, b, c, d, e, p.v[0], p.v[1], p.v[2], p.v[3]});
}

int SWPlayerIBAgent::ReqRenewOp(int amount, uint32_t a, int b, const SUltraPayResult& p) {
    // Same layout as the stone feed, with the payment from field 2.
    return Request(kIBOpRenew, amount, {}, 1, {a, uint32_t(b), p.v[0], p.v[1], p.v[2], p.v[3]});
}

int SWPlayerIBAgent::ReqMarriageOp(int amount, uint32_t a, int b, const SUltraPayResult& p) {
    // Here the payment comes first and the parameters follow from field 4, as in the two wedding
    // requests.
    return Request(kIBOpMarriage, amount, {}, 1, {p.v[0], p.v[1], p.v[2], p.v[3], a, uint32_t(b)});
}

int SWPlayerIBAgent::ReqWeddingOp(int amount, int choice, const SUltraPayResult& p) {
    return Request(kIBOpWedding, amount, {}, 1, {p.v[0], p.v[1], p.v[2], p.v[3], uint32_t(choice)});
}

int SWPlayerIBAgent::ReqWeddingGiftOp(int amount, uint32_t a, int b, const SUltraPayResult& p) {
    return Request(kIBOpWeddingGift, amount, {}, 1, {p.v[0], p.v[1], p.v[2], p.v[3], a, uint32_t(b)});
}

int SWPlayerIBAgent::ReqRrefreshOp(int amount) {
    return RequestNoPay(kIBOpRandTask, amount, {}, 1, {});
}

int SWPlayerIBAgent::ReqLeagueOp(const SPlayer* player, int amount, int kind) {
    if (player == nullptr) return 0;
    // The amount is stored a second time, in field 5, after the player id; the completion takes it
    // from PaidAmount() instead.
    return RequestNoPay(kIBOpLeague, amount, {}, 0, {player->GetID(), uint32_t(amount), uint32_t(kind)});
}

int SWPlayerIBAgent::ReqClearCDTime(const SPlayer* player, int amount, uint32_t cooldownId) {
    if (player == nullptr) return 0;
    // The cooldown id lands in field 6, behind the player id and the amount, and OnClearCDResult
    // reads it there.
    return RequestNoPay(kIBOpClearCD, amount, {8, 0, 0, 0}, 0,
                        {player->GetID(), uint32_t(amount), cooldownId});
}

int SWPlayerIBAgent::ReqSmeltGold(const SPlayer* player, int amount, int smeltNumber) {
    if (player == nullptr) return 0;
    SItemTemplateId key;
    // Yields genre 7, detail 1 and zeros for the rest.
    std::sscanf("7,1,0,0", "%d,%d,%d,%d", &key.genre, &key.detailType, &key.particular, &key.level);
    return RequestNoPay(kIBOpSmeltGold, amount, key, 0,
                        {player->GetID(), uint32_t(amount), uint32_t(smeltNumber)});
}

int SWPlayerIBAgent::ReqImeCost(int amount, int costType) {
    // Checked here as well as in RequestNoPay, so that no balance message is sent while another
    // operation is pending.
    if (m_Kind != kIBOpNone) return 0;
    // An early refusal by the synced balance, which spares a database call. Bound IB is left out,
    // because this request does not allow it to be used. The database still decides and may refuse
    // later.
    if (const SPlayer* player = Player(); player != nullptr && amount > player->GetSyncAttr(kSyncIB)) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoIB);
        return 0;
    }
    return RequestNoPay(kIBOpImeCost, amount, {9, costType, 0, 0}, 0, {uint32_t(costType)});
}

int SWPlayerIBAgent::ReqGainTreasureOp(int amount, int a, int b) {
    return RequestNoPay(kIBOpGainTreasure, amount, {10, a, b, 0}, 0, {uint32_t(a), uint32_t(b)});
}

int SWPlayerIBAgent::ReqBuyCrtFightCntOp(int amount, int count, const char* roleName, int profession,
                                         int rank) {
    if (m_Kind != kIBOpNone) return 0;
    // Fields 7..10 hold at most 16 characters of the role name; field 11 stays 0 after them, so the
    // name is always terminated.
    uint32_t name[4] = {};
    // At most 16 bytes are copied and the rest stays 0. Counted from 0, the name takes m_Fields[6]
    // to [9], with the count in [4], the rank in [5] and the profession in [11].
    if (roleName != nullptr) std::memcpy(name, roleName, std::min(std::strlen(roleName), sizeof name));
    return RequestNoPay(
        kIBOpBuyCrtFightCnt, amount, {11, 0, 0, 0}, 0,
        {uint32_t(count), uint32_t(rank), name[0], name[1], name[2], name[3], 0, uint32_t(profession)});
}

int SWPlayerIBAgent::ReqForceCompTask(int amount, uint32_t taskId) {
    if (m_Kind != kIBOpNone) return 0;
    // Unlike ReqImeCost this adds the bound balance, since the request allows bound IB. The sum is
    // made in 64 bits: two balances of 2000000000 would overflow 32.
    if (const SPlayer* player = Player();
        player != nullptr &&
        int64_t{amount} > int64_t{player->GetSyncAttr(kSyncIB)} + player->GetSyncAttr(kSyncBindIB)) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoIB);
        return 0;
    }
    return RequestNoPay(kIBOpForceCompTask, amount, {12, 0, 0, 0}, 1, {taskId});
}

int SWPlayerIBAgent::ReqInstanceCleanOp(int amount, uint32_t templateId, int lv, int type, int count,
                                        int expItemCnt) {
    return RequestNoPay(kIBOpInstanceClean, amount, {12, 1, 0, 0}, 1,
                        {templateId, uint32_t(lv), uint32_t(type), uint32_t(count), uint32_t(expItemCnt)});
}

int SWPlayerIBAgent::ReqFshInstanceCleanOp(int amount) {
    return RequestNoPay(kIBOpFshInstanceClean, amount, {12, 1, 1, 0}, 1, {});
}

int SWPlayerIBAgent::ReqClearHouseLvUpCD(int amount) {
    return RequestNoPay(kIBOpClearHouseLvUpCD, amount, {12, 2, 0, 0}, 1, {});
}

int SWPlayerIBAgent::ReqGainOfflineExpOp(int amount, int mode) {
    // The mode is part of the item key as well as a parameter, so payments of different modes are
    // recorded under different keys.
    return RequestNoPay(kIBOpGainOfflineExp, amount, {12, 3, mode, 0}, 1, {uint32_t(mode)});
}

int SWPlayerIBAgent::ReqGainTaskOffAwardOp(int amount, int a) {
    return RequestNoPay(kIBOpGainTaskOffAward, amount, {12, 4, 0, 0}, 1, {uint32_t(a)});
}

int SWPlayerIBAgent::ReqRapidUpgradeOp(int amount, uint32_t equipId, uint32_t perfect) {
    return RequestNoPay(kIBOpRapidUpgrade, amount, {12, 5, int(perfect), 0}, 1, {equipId, perfect});
}

int SWPlayerIBAgent::ReqUseItemCostIBOp(int amount, uint32_t itemId, uint32_t target, int parameter) {
    return RequestNoPay(kIBOpUseItemCostIB, amount, {12, 6, 0, 0}, 0, {itemId, target, uint32_t(parameter)});
}

int SWPlayerIBAgent::ReqGainLotteryItemOp(int amount, int panel, int page, int count, int tag,
                                          uint32_t bindAll) {
    return RequestNoPay(kIBOpGainLotteryItem, amount, {12, 7, panel, page}, 1,
                        {uint32_t(panel), uint32_t(page), uint32_t(count), uint32_t(tag), bindAll});
}

int SWPlayerIBAgent::ReqReplaceCostIB(int amount, uint32_t allowBound, uint32_t modeBits, int genre,
                                      int detail, int p4, int p5, int particular, int level) {
    // A genre up to 5 is wrapped into a key of this operation's own, so genre 3 with detail 1
    // gives 12, 8, 3, 1. A higher genre is used as a template id as it stands. The particular and
    // level appear in the key alone; they are not kept for the completion.
    const SItemTemplateId key = genre <= 5 ? SItemTemplateId{12, 8, genre, detail}
                                           : SItemTemplateId{genre, detail, particular, level};
    return RequestNoPay(kIBOpReplaceCostIB, amount, key, allowBound,
                        {modeBits, uint32_t(genre), uint32_t(detail), uint32_t(p4), uint32_t(p5)});
}

int SWPlayerIBAgent::ReqIBExchgVoucher(int amount, int type) {
    return RequestNoPay(kIBOpIBExchgVoucher, amount, {12, 9, 0, 0}, 0, {uint32_t(type)});
}

int SWPlayerIBAgent::ReqCrtStudySkillLock(int amount, uint32_t petId, uint32_t skillId, uint32_t replaceNow,
                                          int lock1, int lock2, int lock3) {
    return RequestNoPay(kIBOpCrtStudySkillLock, amount, {12, 10, 0, 0}, 0,
                        {petId, skillId, replaceNow, uint32_t(lock1), uint32_t(lock2), uint32_t(lock3)});
}

int SWPlayerIBAgent::ReqBattleRaceCost(int amount, uint32_t allowBound, int kind, int a, int b, int c, int d,
                                       const char* keepRole) {
    // Must precede the write below: m_KeepRole may belong to the pending operation, whose
    // completion still reads it.
    if (m_Kind != kIBOpNone) return 0;
    // Stored before the request, because SendCostIBOp sends it with the payment. A longer name is
    // cut to the buffer.
    std::snprintf(m_KeepRole, sizeof m_KeepRole, "%s", keepRole != nullptr ? keepRole : "");
    return RequestNoPay(kIBOpBattleRaceCost, amount, {12, 11, kind, 0}, allowBound,
                        {uint32_t(kind), uint32_t(a), uint32_t(b), uint32_t(c), uint32_t(d)});
}

// Queues the payment and returns 0 when there is no valid player, no id could be made or the call
// was not queued. Send turns that 0 into a failed completion.
int SWPlayerIBAgent::SendCostIBOp(int amount, int kind, const SItemTemplateId& key, int total, int count,
                                  uint32_t allowBound) {
    const SPlayer* player = Player();
    SUUID id;
    if (player == nullptr || SUUID::Generate(id) == 0) return 0;
    // Kept in the agent and also written to the context, so that IsPendingContext can compare the
    // two when the answer comes.
    id.ToString(m_OpId, kIBOpIdSize);
    unsigned char context[kIBPayContextLength] = {};
    // The operation id starts at offset 6, behind the module byte, the kind byte and the player
    // id; the answer handlers read it there.
    SByteWriter(context, sizeof context)
        .U8(kPlayerDBRetId)
        .U8(kDBRetIBPay)
        .U32(player->GetID())
        .Bytes(m_OpId, kIBOpIdSize);
    char keyText[64];
    // The shop item's place is 0 for these operations: the key 12, 2, 0, 0 becomes "0-12-2-0-0".
    // ReqIBShopOp puts the shop item id there.
    std::snprintf(keyText, sizeof keyText, "0-%d-%d-%d-%d", key.genre, key.detailType, key.particular,
                  key.level);
    // A total below 1 stands for the amount itself, which is how Send calls this. allowBound is
    // passed inverted, as 1 when bound IB may not be used.
    return SDBIBPay(AccId(player), RoleId(player), player->GetRoleName(), uint32_t(player->GetLevel()),
                    Prof(player), player->GetIP(), kind, keyText, uint32_t(count), m_OpId, uint32_t(amount),
                    uint32_t(total < 1 ? amount : total), 1, allowBound == 0 ? 1 : 0, m_KeepRole, context,
                    sizeof context, player->GetDataSvr());
}

// Buys through a database call of its own, with the unit price in field 0 and the count in field
// 1. When the call cannot be made it returns 0, unlike the other requests, but the failure
// completion has run by then too.
int SWPlayerIBAgent::ReqIBShopOp(int amount, uint32_t shopItemId, int count, const SItemTemplateId& item,
                                 uint32_t allowBound) {
    const SPlayer* player = Player();
    if (m_Kind != kIBOpNone || player == nullptr) return 0;
    std::memset(m_Fields, 0, sizeof m_Fields);
    m_Kind = kIBOpShop;
    m_Fields[0] = uint32_t(amount);
    m_Fields[1] = uint32_t(count);
    char keyText[80];
    std::snprintf(keyText, sizeof keyText, "%d-%d-%d-%d-%d", int(shopItemId), item.genre, item.detailType,
                  item.particular, item.level);
    unsigned char context[kIBPayContextLength] = {};
    SByteWriter head(context, sizeof context);
    head.U8(kPlayerDBRetId).U8(kDBRetIBShop).U32(player->GetID());
    SUUID id;
    const bool made = SUUID::Generate(id) != 0;
    if (made) {
        id.ToString(m_OpId, kIBOpIdSize);
        head.Bytes(m_OpId, kIBOpIdSize);
    }
    // Without an id nothing is sent, because its answer could not be matched to this operation.
    if (made &&
        SDBBuyIBItem(shopItemId, uint32_t(count), AccId(player), RoleId(player), player->GetRoleName(),
                     uint32_t(player->GetLevel()), Prof(player), player->GetIP(), kIBOpShop, keyText, m_OpId,
                     allowBound == 0 ? 1 : 0, context, sizeof context, player->GetDataSvr()) != 0)
        return 1;
    ProcessOpResult(kIBOpFailed, "");
    return 0;
}

// The length is tested first, so the comparison never reads past a short context. A match means
// the answer belongs to the operation that is pending now, not to one that ended before.
bool SWPlayerIBAgent::IsPendingContext(const unsigned char* context, uint32_t length) const {
    return context != nullptr && length >= kIBPayContextLength &&
           std::memcmp(context + 6, m_OpId, kIBOpIdSize) == 0;
}

// A null result counts as a failure of the pending operation, while an answer with another id is
// logged and leaves the slot alone. That check must come first, or a late answer could end the
// wrong operation.
void SWPlayerIBAgent::ProcessIBPay(IProcResult* result) {
    if (m_Kind == kIBOpNone) return;
    uint32_t length = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    // A late answer of an operation that ended already is not this one's.
    if (result != nullptr && !IsPendingContext(context, length)) {
        IBLog("IBPay answer of no pending operation\n");
        return;
    }
    if (result == nullptr || result->GetExeCode() != 0) return ProcessOpResult(kIBOpFailed, "");
    switch (result->GetRetCode()) {
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            // Asks for the new balance before the completion runs. It arrives with a later answer,
            // so the facet called next may still see the old synced values.
            UpdateIB();
            return ProcessOpResult(kIBOpOk, reinterpret_cast<const char*>(context + 6));
        case 2:
            return ProcessOpResult(kIBOpRefused, "");
        default:
            return ProcessOpResult(kIBOpFailed, "");
    }
}

void SWPlayerIBAgent::ProcessIBShop(IProcResult* result) {
    if (m_Kind != kIBOpShop) return;
    uint32_t length = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    if (result != nullptr && !IsPendingContext(context, length)) {
        IBLog("BuyIBItem answer of no pending operation\n");
        return;
    }
    if (result == nullptr || result->GetExeCode() != 0) return ProcessOpResult(kIBOpFailed, "");
    switch (result->GetRetCode()) {
        case 1: {
            // The two values of the answer's first row are kept in fields 2 and 3, free until now,
            // for OnIBShopResult. On a failure both stay 0 from the clearing in ReqIBShopOp.
            int first = 0, second = 0;
            result->GetData(0, 0, first);
            result->GetData(0, 1, second);
            m_Fields[2] = uint32_t(first);
            m_Fields[3] = uint32_t(second);
            // The balance is not asked for here, since OnIBShopResult does that itself.
            return ProcessOpResult(kIBOpOk, reinterpret_cast<const char*>(context + 6));
        }
        case 2:
            return ProcessOpResult(kIBOpRefused, "");
        case 3:
        case 5:
            return ProcessOpResult(kIBOpShopSoldOut, "");
        case 6:
            return ProcessOpResult(kIBOpShopLimit, "");
        case 7:
        case 8:
            return ProcessOpResult(kIBOpShopClosed, "");
        default:
            return ProcessOpResult(kIBOpFailed, "");
    }
}

// Finds the four payment values in m_Fields by the kind's layout: from field 2 for stone feed and
// renew, from 5 for an upgrade and from 0 for the rest. The offsets must match the order in which
// the requests list their fields.
SUltraPayResult SWPlayerIBAgent::Payment() const {
    SUltraPayResult p;
    const uint32_t* at = m_Fields;
    if (m_Kind == kIBOpStoneFeed || m_Kind == kIBOpRenew) at = m_Fields + 2;
    if (m_Kind == kIBOpUpgrade) at = m_Fields + 5;
    if (m_Kind == kIBOpShop) {
        // Price times count, so 30 each for 4 pieces gives 120. The product is made in 64 bits
        // because a signed 32-bit overflow is undefined; the result is then cut to 32 bits.
        p.v[3] = uint32_t(int64_t{int32_t(m_Fields[0])} * int32_t(m_Fields[1]));
        return p;
    }
    std::memcpy(p.v, at, sizeof p.v);
    return p;
}

// The common end of an operation, reached from an answer or directly from a request that needs no
// payment or could not be queued. If the player is gone the completion is skipped, but the slot is
// still freed.
void SWPlayerIBAgent::ProcessOpResult(int resultCode, const char* operationId) {
    SPlayer* player = Player();
    const bool success = resultCode == kIBOpOk;
    // A shop purchase with a unit price below 1 does not count as a payment.
    if (success && player != nullptr && !(m_Kind == kIBOpShop && int32_t(m_Fields[0]) < 1)) player->OnIBPay();
    // The bound on m_Kind protects the two tables indexed by it in Complete and
    // RunFacetCompletion.
    if (m_Kind < kIBOpKindNum && m_Kind != kIBOpNone && m_Kind != 8 && player != nullptr)
        Complete(resultCode, operationId != nullptr ? operationId : "");
    // Last, because the completions read m_Fields and m_KeepRole. Until here m_Kind is still set,
    // so a new request made from within a completion is refused.
    ClearOp();
}

// Called with a valid player, which ProcessOpResult has checked; this and the facet handlers use
// Player() without testing it.
void SWPlayerIBAgent::Complete(int resultCode, const char* operationId) {
    const bool success = resultCode == kIBOpOk;
    const SIBOpRow& row = kRows[m_Kind];
    const SUltraPayResult payment = Payment();
    const int32_t amount = int32_t(payment.v[3]);
    if (!success) {
        // Money taken before the request is given back before the facet hears of the failure.
        if (row.moneyReason != 0) CommonIBFailedRollback(payment, row.moneyReason, row.bindReason, 0);
        if (m_Kind == kIBOpUpgrade) Player()->GetItemList().RolbackUpgradeCD(m_Fields[4]);
        SWorldSendItemMsg(m_PlayerIndex, int(row.failMsg));
        return RunFacetCompletion(resultCode, operationId);
    }
    if (row.actionFirst != 0) RunFacetCompletion(resultCode, operationId);
    if (row.logEvent != 0) {
        // Turns the row's 1-based field number into an index. For a replacement, 7 means
        // m_Fields[6], the detail type.
        const uint32_t param =
            row.logParamField != 0 ? m_Fields[row.logParamField - 1] + uint32_t(row.paramAdd) : 0;
        // The sign comes from the row: a stone feed that cost 30 is logged as -30, a treasure for
        // 30 as 30.
        SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, row.logNegative != 0 ? -amount : amount,
                                             row.logEvent, param, nullptr);
    }
    CommonMoneyStat(payment, row.statBase, row.statBase + 1, row.statBase + 2, row.statBase + 3);
    if (row.actionFirst == 0) RunFacetCompletion(resultCode, operationId);
}

void SWPlayerIBAgent::RunFacetCompletion(int resultCode, const char* operationId) {
    // Kinds without a handler have a null entry and are passed over.
    if (const SCompletion completion = m_Completions[m_Kind]) (this->*completion)(resultCode, operationId);
}

int32_t SWPlayerIBAgent::PaidAmount() const {
    return int32_t(Payment().v[3]);
}

// ---- the requesting facet's part of each kind's completion

void SWPlayerIBAgent::OnStoneFeedResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetItemList().DoFeedStone(m_Fields[0], int32_t(m_Fields[1]));
}

void SWPlayerIBAgent::OnUpgradeResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    if (resultCode == kIBOpOk) Player()->GetItemList().DoUpgrade(f[0], f[1], f[2], f[3]);
}

void SWPlayerIBAgent::OnRenewResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetItemList().DoItemRenew(m_Fields[0], int32_t(m_Fields[1]));
}

void SWPlayerIBAgent::OnIBShopResult(int resultCode, const char* operationId) {
    // The shop agent hears failures as well, with the paid amount and an empty operation id; the
    // balance is asked for after a purchase only.
    if (resultCode == kIBOpOk) UpdateIB();
    Player()->GetIBShopAgent().OnCostIBResult(resultCode, PaidAmount(), operationId, 1, int32_t(m_Fields[2]),
                                              int32_t(m_Fields[3]));
}

void SWPlayerIBAgent::OnMarriageReqResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetMarriager().DoReqMarriage(m_Fields[4], int32_t(m_Fields[5]));
}

void SWPlayerIBAgent::OnWeddingResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetMarriager().DoChoiceWedding(int32_t(m_Fields[4]));
}

void SWPlayerIBAgent::OnWeddingGiftResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetMarriager().DoWeddingGift(m_Fields[4], int32_t(m_Fields[5]));
}

void SWPlayerIBAgent::OnRandTaskResult(int resultCode, const char*) {
    // A failure needs no call here: Complete has already sent the item message.
    if (resultCode == kIBOpOk) Player()->GetTask().DoRefreshRandTask();
}

// The league, cooldown and smelting facets hear a failure too, so that none of them keeps
// waiting for an answer that will not come.
void SWPlayerIBAgent::OnLeagueResult(int resultCode, const char*) {
    Player()->GetLeague().StoreIBCallback(PaidAmount(), Succeeded(resultCode));
}

void SWPlayerIBAgent::OnClearCDResult(int resultCode, const char*) {
    Player()->GetCDAgent().ClearCDCostIBCallback(Succeeded(resultCode), m_Fields[6], PaidAmount());
}

void SWPlayerIBAgent::OnSmeltGoldResult(int resultCode, const char*) {
    Player()->GetIBShopAgent().SmeltGoldCallback(Succeeded(resultCode), PaidAmount(), int32_t(m_Fields[6]));
}

void SWPlayerIBAgent::OnGainTreasureResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk)
        Player()->GetItemList().OnGainTreasureItems(int32_t(m_Fields[4]), int32_t(m_Fields[5]));
}

void SWPlayerIBAgent::OnBuyCrtFightCntResult(int resultCode, const char*) {
    // One byte more than the 16 copied, so that a name of full length is still terminated.
    char name[17] = {};
    std::memcpy(name, m_Fields + 6, 16);
    Player()->GetCreatureActivity().OnBuyChallengeCntResult(name, int32_t(m_Fields[11]), int32_t(m_Fields[5]),
                                                            Succeeded(resultCode));
}

void SWPlayerIBAgent::OnImeTaskCompCostResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetTask().DoForceComplete(m_Fields[4]);
}

void SWPlayerIBAgent::OnInstanceCleanResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    // Fields 4 to 8 are the template, level, type, count and item count in the order
    // ReqInstanceCleanOp stored them.
    Player()->GetInstanceClean().OnInstanceCleanResult(Succeeded(resultCode), f[4], int32_t(f[5]),
                                                       int32_t(f[6]), int32_t(f[7]), int32_t(f[8]));
}

void SWPlayerIBAgent::OnFshInstanceCleanResult(int resultCode, const char*) {
    Player()->GetInstanceClean().OnFshInstanceCleanResult(Succeeded(resultCode));
}

void SWPlayerIBAgent::OnClearHouseLvUpCDResult(int resultCode, const char*) {
    if (resultCode == kIBOpOk) Player()->GetHouse().OnClearCDTimeResult();
}

void SWPlayerIBAgent::OnGainOfflineExpResult(int resultCode, const char*) {
    Player()->GetPrayer().OnGainOfflineExpResult(Succeeded(resultCode), int32_t(m_Fields[4]));
}

void SWPlayerIBAgent::OnGainTaskOffAwardResult(int resultCode, const char*) {
    Player()->GetTask().OnGainTaskOfflineResult(Succeeded(resultCode), int32_t(m_Fields[4]));
}

void SWPlayerIBAgent::OnRapidUpgradeResult(int resultCode, const char*) {
    // Called for a failure too, with 0 as its first argument; the fields are the equipment id and
    // the perfect flag.
    Player()->GetItemList().DoRapidUpgrade(Succeeded(resultCode), m_Fields[4], m_Fields[5]);
}

void SWPlayerIBAgent::OnUseItemCostIBResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    Player()->GetItemList().OnUseItemCostIBResult(Succeeded(resultCode), f[4], int32_t(f[5]), int32_t(f[6]));
}

void SWPlayerIBAgent::OnGainLotteryItemResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    Player()->GetItemList().OnGainLotteryItems(Succeeded(resultCode), int32_t(f[4]), int32_t(f[5]),
                                               int32_t(f[6]), int32_t(f[7]), f[8]);
}

void SWPlayerIBAgent::OnReplaceCostIBResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    // Field 4 holds the mode bits, then genre, detail and the two further parameters follow.
    Player()->GetItemList().OnReplaceCostIBResult(Succeeded(resultCode), f[4], int32_t(f[5]), f[6],
                                                  int32_t(f[7]), int32_t(f[8]));
}

void SWPlayerIBAgent::OnIBExchgVoucherResult(int resultCode, const char*) {
    Player()->GetWelfareHouse().OnCostIBResult(Succeeded(resultCode), PaidAmount(), int32_t(m_Fields[4]));
}

void SWPlayerIBAgent::OnCrtStudySkillLockResult(int resultCode, const char*) {
    const uint32_t* f = m_Fields;
    Player()->GetCreatureList().OnStudySkillResult(Succeeded(resultCode), f[4], f[5], f[6], int32_t(f[7]),
                                                   int32_t(f[8]), int32_t(f[9]));
}

void SWPlayerIBAgent::OnBattleRaceCostResult(int resultCode, const char* operationId) {
    const uint32_t* f = m_Fields;
    // The operation id is passed on only if the request named a role in m_KeepRole; otherwise the
    // facet gets an empty text.
    Player()->GetBattleRace().OnIBCostResult(Succeeded(resultCode), PaidAmount(), int32_t(f[4]),
                                             int32_t(f[5]), int32_t(f[6]), int32_t(f[7]), int32_t(f[8]),
                                             m_KeepRole[0] != 0 ? operationId : "");
}

// Kind 8 is unused.
const SWPlayerIBAgent::SCompletion SWPlayerIBAgent::m_Completions[kIBOpKindNum] = {
    nullptr,
    &SWPlayerIBAgent::OnStoneFeedResult,
    &SWPlayerIBAgent::OnUpgradeResult,
    &SWPlayerIBAgent::OnRenewResult,
    &SWPlayerIBAgent::OnIBShopResult,
    &SWPlayerIBAgent::OnMarriageReqResult,
    &SWPlayerIBAgent::OnWeddingResult,
    &SWPlayerIBAgent::OnWeddingGiftResult,
    nullptr,
    &SWPlayerIBAgent::OnRandTaskResult,
    &SWPlayerIBAgent::OnLeagueResult,
    &SWPlayerIBAgent::OnClearCDResult,
    &SWPlayerIBAgent::OnSmeltGoldResult,
    &SWPlayerIBAgent::OnImeCostResult,
    &SWPlayerIBAgent::OnGainTreasureResult,
    &SWPlayerIBAgent::OnBuyCrtFightCntResult,
    &SWPlayerIBAgent::OnImeTaskCompCostResult,
    &SWPlayerIBAgent::OnInstanceCleanResult,
    &SWPlayerIBAgent::OnFshInstanceCleanResult,
    &SWPlayerIBAgent::OnClearHouseLvUpCDResult,
    &SWPlayerIBAgent::OnGainOfflineExpResult,
    &SWPlayerIBAgent::OnGainTaskOffAwardResult,
    &SWPlayerIBAgent::OnRapidUpgradeResult,
    &SWPlayerIBAgent::OnUseItemCostIBResult,
    &SWPlayerIBAgent::OnGainLotteryItemResult,
    &SWPlayerIBAgent::OnReplaceCostIBResult,
    &SWPlayerIBAgent::OnIBExchgVoucherResult,
    &SWPlayerIBAgent::OnCrtStudySkillLockResult,
    &SWPlayerIBAgent::OnBattleRaceCostResult,
};

void SWPlayerIBAgent::CommonMoneyStat(const SUltraPayResult& payment, int k0, int k1, int k2, int k3) {
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (stats == nullptr) return;
    const int kinds[4] = {k0, k1, k2, k3};
    for (int i = 0; i < 4; ++i) {
        // Values of 0 are skipped, so an operation paid in IB alone touches just its fourth kind.
        if (payment.v[i] != 0) stats->ConcurrencyComChg(kinds[i], int(payment.v[i]));
    }
}

void SWPlayerIBAgent::CommonIBFailedRollback(const SUltraPayResult& payment, int moneyReason,
                                             int bindMoneyReason, int) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // v[0] goes back as money and v[1] as bound money, each under its own reason; v[2] and v[3]
    // are not handed back here.
    if (payment.v[0] != 0) player->Earn(int32_t(payment.v[0]), moneyReason, 0, 1);
    if (payment.v[1] != 0) player->BindEarn(int32_t(payment.v[1]), bindMoneyReason, 0, 1);
}

// Queues a balance query and returns at once; ProcessIBUpdateResult applies the answer. It does
// not use m_Kind, so it may run while an operation is pending.
void SWPlayerIBAgent::UpdateIB() {
    const SPlayer* player = Player();
    if (player == nullptr) return;
    unsigned char context[kIBUpdateContextLength] = {};
    SByteWriter(context, sizeof context).U8(kPlayerDBRetId).U8(kDBRetIBUpdate).U32(player->GetID());
    SDBGetAccBalance(AccId(player), context, sizeof context, player->GetDataSvr());
}

void SWPlayerIBAgent::ProcessIBUpdateResult(IProcResult* result) {
    SPlayer* player = Player();
    // Without a good answer and at least one row nothing is touched, and the player keeps the
    // balances synced before.
    if (player == nullptr || result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0 ||
        result->GetRowCount() < 1)
        return;
    unsigned int ib = 0, bindIB = 0, total = 0;
    int charged = 0, gifts = 0, firstCharge = 0, vipScore = 0;
    result->GetData(0, 0, ib);
    result->GetData(0, 1, bindIB);
    result->GetData(0, 2, total);
    result->GetData(0, 3, charged);
    result->GetData(0, 4, gifts);
    result->GetData(0, 5, firstCharge);
    result->GetData(0, 6, vipScore);
    player->ChgSyncAttr(kSyncIB, int32_t(ib), 1);
    player->ChgSyncAttr(kSyncBindIB, int32_t(bindIB), 1);
    player->SetIBTotal(total);
    player->ChgFlags(kFlagHasCharged, charged != 0 ? 1 : 0);
    player->ChgSyncAttr(kSyncVipGifts, gifts, 1);
    player->GetTask().ChgTmpVal(kTmpValFirstCharge, uint32_t(firstCharge));
    player->ChgSyncAttr(kSyncVipScore, vipScore, 1);
    // The task bit makes this check run once per role, although balance answers come repeatedly.
    // It is set after the check.
    if (!player->GetTask().GetTaskValBit(kTaskRoleFlags, kTaskBitFirstGiftChecked)) {
        player->ChkInvalidFirstGift();
        player->GetTask().ChgTaskValBit(kTaskRoleFlags, kTaskBitFirstGiftChecked, 1);
    }
    player->GetRankAgent().SetScore(kRankIBTotal, int32_t(total), -1, 0);
}

// Runs outside the m_Kind slot. The context carries both player ids, this player's at offset 2 and
// the other's at 6, so the answer can be handled without state kept here.
int SWPlayerIBAgent::ReqCashExchange(const SPlayer* other, uint32_t amount) {
    const SPlayer* player = Player();
    if (other == nullptr || player == nullptr) return 0;
    unsigned char context[kCashExchangeContextLength] = {};
    SByteWriter(context, sizeof context)
        .U8(kPlayerDBRetId)
        .U8(kDBRetCashExchange)
        .U32(player->GetID())
        .U32(other->GetID());
    return SDBCashExchange(AccId(player), player->GetAccount(), RoleId(player), player->GetRoleName(),
                           AccId(other), other->GetAccount(), RoleId(other), other->GetRoleName(),
                           int(amount), context, sizeof context, player->GetDataSvr());
}

void SWPlayerIBAgent::ProcessCashExchangeResult(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    // Anything but return code 1 with a clean execution ends here, with no balance asked for and
    // no message sent.
    if (context == nullptr || length < kCashExchangeContextLength || result->GetRetCode() != 1 ||
        result->GetExeCode() != 0)
        return;
    UpdateIB();
    const SPlayerSet* set = SGetPlayerSet();
    // The other player is looked up by the id at offset 6 and may have left since the request;
    // then this player's balance alone is refreshed.
    if (SPlayer* other =
            set != nullptr ? set->FindPlayer(SByteReader(context, length).At<uint32_t>(6)) : nullptr)
        other->UpdIB();
}

int SWPlayerIBAgent::ReqCostVIPScore(int amount, int purpose) {
    const SPlayer* player = Player();
    if (player == nullptr) return 0;
    unsigned char context[kVIPScoreContextLength] = {};
    SByteWriter(context, sizeof context)
        .U8(kPlayerDBRetId)
        .U8(kDBRetVIPScoreCost)
        .U32(player->GetID())
        .U8(uint8_t(purpose));
    if (SDBVIPPointPay(AccId(player), uint32_t(amount), context, sizeof context, player->GetDataSvr()) == 0)
        return 0;
    // Counted once the call is queued, so that each count stands for an answer to come.
    ++m_VIPCostsAwaited;
    return 1;
}

void SWPlayerIBAgent::ProcessVIPScoreCostResult(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    if (context == nullptr || length < kVIPScoreContextLength) return;
    // Counted down before the codes are looked at, since a failed cost is answered too. The test
    // keeps the unsigned counter from wrapping below 0.
    if (m_VIPCostsAwaited != 0) --m_VIPCostsAwaited;
    const int purpose = context[6];
    // An execution error is passed on as a failure without an item message.
    if (result->GetExeCode() != 0) return OnVIPScoreCostResult(purpose, 0);
    const int code = result->GetRetCode();
    if (code == 0) SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
    if (code == 2) SWorldSendItemMsg(m_PlayerIndex, kItemMsgVipScoreShort);
    // Code 1 alone is a success. Codes 0 and 2 have told the player why above; other codes fail
    // without a message.
    OnVIPScoreCostResult(purpose, code == 1 ? 1 : 0);
}

void SWPlayerIBAgent::OnVIPScoreCostResult(int purpose, uint32_t success) {
    // The purpose decides who hears the result; one other than the shop leads to the balance query
    // alone.
    if (SPlayer* player = Player(); player != nullptr && purpose == kVIPPurposeShop)
        player->GetBuySell().ProcessBuyVipItem(success);
    // Asked for after a failure as well, which brings the synced VIP score back in line with the
    // database.
    UpdateIB();
}

int SWPlayerIBAgent::ReqIBUse(const char* itemId) {
    const SPlayer* player = Player();
    if (player == nullptr || itemId == nullptr) return 0;
    // Sent with no context, so no handler here can match an answer to it; the caller learns just
    // what the call itself returns.
    return SDBIBUse(itemId, AccId(player), player->GetAccount(), RoleId(player), player->GetRoleName(),
                    uint32_t(player->GetLevel()), Prof(player), player->GetIP(), nullptr, 0, -1);
}
