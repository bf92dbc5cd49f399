// The money, energy points and vouchers of a world player (SPlayer, zor_player.h).
#include <climits>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemmsg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"

namespace {

// World statistics kinds of the grants.
constexpr int kStatGMEarn = 48;
constexpr int kStatGMBindEarn = 49;
constexpr int kStatDropEarn = 56;
constexpr int kStatDropBindEarn = 57;
constexpr int kStatTaskEarn = 60;
constexpr int kStatTaskBindEarn = 61;
// Sub-kinds of the per-task totals.
constexpr int kTaskTotalBindMoney = 0;
constexpr int kTaskTotalMoney = 2;
constexpr int kRankMoney = 9;
constexpr int kRankBindMoney = 10;
constexpr int32_t kSavePartCommon = 16;

// Saturates instead of wrapping, so a 64-bit sum of 3,000,000,000 becomes 2,147,483,647 and not a
// negative number.
int32_t Clamp32(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

// Adds a granted amount to the world statistics: the concurrency counter of its kind and, for a
// task grant, the task totals.
void CountGrant(int kind, uint32_t taskId, int taskKind, int32_t amount) {
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (stats == nullptr) return;
    stats->ConcurrencyComChg(kind, amount);
    // A kind of -1 marks a grant outside tasks; 0 cannot serve for that, because it is the
    // bound-money total.
    if (taskKind >= 0) stats->TaskTotalChg(taskId, taskKind, amount);
}

}  // namespace

// Follow-up of each successful payment or grant. Call it after the item list has changed, because
// it reads the new balances back for the shared data and the rank. n is the plain amount, while
// delta carries the sign.
void SPlayer::OnMoneyChanged(bool bound, int32_t n, int32_t delta, int32_t reason, uint32_t param) {
    const int32_t logLine = SPlayerCommonVar(bound ? kPlayerBindMoneyChgLogline : kPlayerMoneyChgLogline);
    // The threshold is compared with n, not delta: with a log line of 300, a payment of 500 is
    // logged although its delta is -500.
    if (n >= logLine) SLogicLogHelper::LogPlayerMoneyEvent(m_Index, delta, reason, param, nullptr);
    if (bound)
        m_Stat.BindMoneyChg(delta);
    else
        m_Stat.MoneyChg(delta);
    // Both boxes together, in 64 bits: two full boxes exceed the 32-bit slot.
    const int64_t sum = bound ? int64_t{m_ItemList.GetBindMoney(0)} + m_ItemList.GetBindMoney(1)
                              : int64_t{m_ItemList.GetMoney(0)} + m_ItemList.GetMoney(1);
    if (m_ShrData != nullptr)
        m_ShrData->ChgWorldShrIData(bound ? player_shrw_bind_money : player_shrw_money, Clamp32(sum));
    m_RankAgent.SetScore(bound ? kRankBindMoney : kRankMoney, Clamp32(sum), -1, 0);
}

bool SPlayer::Pay(int32_t n, int32_t reason, uint32_t param) {
    if (!m_ItemList.Pay(n)) return false;
    OnMoneyChanged(false, n, Clamp32(-int64_t{n}), reason, param);
    return true;
}

bool SPlayer::BindPay(int32_t n, int32_t reason, uint32_t param) {
    if (!m_ItemList.BindPay(n)) return false;
    OnMoneyChanged(true, n, Clamp32(-int64_t{n}), reason, param);
    return true;
}

bool SPlayer::Earn(int32_t n, int32_t reason, uint32_t param, int32_t flag) {
    if (!m_ItemList.Earn(n, flag)) return false;
    OnMoneyChanged(false, n, n, reason, param);
    // Only unbound income adds this configured status, and 0 configures none; BindEarn has no such
    // step.
    if (const int32_t status = SPlayerCommonVar(kPlayerCommonMoneyEvent); status != 0)
        AddStatus(uint32_t(status));
    return true;
}

bool SPlayer::BindEarn(int32_t n, int32_t reason, uint32_t param, int32_t flag) {
    if (!m_ItemList.BindEarn(n, flag)) return false;
    OnMoneyChanged(true, n, n, reason, param);
    return true;
}

bool SPlayer::GMEarn(int32_t n) {
    // Not passed through FilterMoneyGain, unlike task and drop grants, so the full n is granted
    // and counted.
    if (!Earn(n, kMoneyReasonGMEarn, 0, 1)) return false;
    CountGrant(kStatGMEarn, 0, -1, n);
    return true;
}

bool SPlayer::GMBindEarn(int32_t n) {
    if (!BindEarn(n, kMoneyReasonGMBindEarn, 0, 1)) return false;
    CountGrant(kStatGMBindEarn, 0, -1, n);
    return true;
}

// The filtered amount, not n, is granted, logged and counted: if the filter turns 100 into 50, the
// task total grows by 50. The caller learns only success or failure.
bool SPlayer::TaskEarn(int32_t n, uint32_t taskId) {
    const int32_t amount = m_Antienthral.FilterMoneyGain(n);
    if (!Earn(amount, kMoneyReasonTaskEarn, taskId, 1)) return false;
    CountGrant(kStatTaskEarn, taskId, kTaskTotalMoney, amount);
    return true;
}

bool SPlayer::TaskBindEarn(int32_t n, uint32_t taskId) {
    const int32_t amount = m_Antienthral.FilterMoneyGain(n);
    if (!BindEarn(amount, kMoneyReasonTaskBindEarn, taskId, 1)) return false;
    CountGrant(kStatTaskBindEarn, taskId, kTaskTotalBindMoney, amount);
    return true;
}

bool SPlayer::DropEarn(int32_t n) {
    const int32_t amount = m_Antienthral.FilterMoneyGain(n);
    if (!Earn(amount, kMoneyReasonDropEarn, 0, 1)) return false;
    CountGrant(kStatDropEarn, 0, -1, amount);
    return true;
}

bool SPlayer::DropBindEarn(int32_t n) {
    const int32_t amount = m_Antienthral.FilterMoneyGain(n);
    if (!BindEarn(amount, kMoneyReasonDropBindEarn, 0, 1)) return false;
    CountGrant(kStatDropBindEarn, 0, -1, amount);
    return true;
}

// Pays n from both kinds, bound money first, and reports the split in paid and bindPaid. With 30
// bound and 80 unbound, a price of 100 takes 30 bound and 70 unbound. On false both outputs are 0,
// and a bound part already taken is refunded through BindEarn.
bool SPlayer::UnionPay(int32_t n, int32_t bindReason, uint32_t bindParam, int32_t reason, uint32_t param,
                       int32_t& paid, int32_t& bindPaid) {
    paid = bindPaid = 0;
    if (n < 0) return false;
    if (n == 0) return true;
    const int32_t bound = m_ItemList.GetItemboxBindMoney();
    // Summed in 64 bits, as two large balances could overflow 32. Refusing here avoids taking a
    // bound part only to refund it.
    if (int64_t{n} > int64_t{m_ItemList.GetItemboxMoney()} + bound) return false;
    int32_t rest = n;
    if (bound >= 1) {
        const int32_t first = n < bound ? n : bound;
        if (!BindPay(first, bindReason, bindParam)) return false;
        bindPaid = first;
        rest = n - first;
    }
    if (rest < 1) return true;
    if (Pay(rest, reason, param)) {
        paid = rest;
        return true;
    }
    if (bindPaid > 0) BindEarn(bindPaid, kMoneyReasonUnionRefund, 0, 1);
    bindPaid = 0;
    return false;
}

// Mirror of UnionPay with the order reversed: for a price of 100 with 30 bound and 80 unbound, it
// takes 80 unbound and 20 bound.
bool SPlayer::UnionPayEx(int32_t n, int32_t bindReason, uint32_t bindParam, int32_t reason, uint32_t param,
                         int32_t& paid, int32_t& bindPaid) {
    paid = bindPaid = 0;
    if (n < 0) return false;
    if (n == 0) return true;
    const int32_t unbound = m_ItemList.GetItemboxMoney();
    if (int64_t{n} > int64_t{m_ItemList.GetItemboxBindMoney()} + unbound) return false;
    int32_t rest = n;
    if (unbound >= 1) {
        const int32_t first = n < unbound ? n : unbound;
        if (!Pay(first, reason, param)) return false;
        paid = first;
        rest = n - first;
    }
    if (rest < 1) return true;
    if (BindPay(rest, bindReason, bindParam)) {
        bindPaid = rest;
        return true;
    }
    if (paid > 0) Earn(paid, kMoneyReasonGMEarn, 0, 1);
    paid = 0;
    return false;
}

// Pays n from the kinds mask allows: bit 2 for bound money, tried first, and bit 1 for unbound. On
// success v[1] holds the bound part, v[0] the unbound part and v[3] the tag; 100 with 40 bound and
// mask 3 gives 40 and 60. A price of 0 or less succeeds without taking anything.
bool SPlayer::UltraPay(int32_t n, uint32_t tag, SUltraPayResult& result, int32_t reason, int32_t bindReason,
                       int32_t, int32_t, int32_t bindRefundReason, int32_t mask) {
    result = SUltraPayResult{};
    if (n <= 0) {
        result.v[3] = tag;
        return true;
    }
    int32_t rest = n;
    if ((mask & 2) != 0) {
        const int32_t bound = m_ItemList.GetItemboxBindMoney();
        const int32_t first = n < bound ? n : bound;
        if (BindPay(first, bindReason, 0)) {
            result.v[1] = uint32_t(first);
            rest = n - first;
            if (rest < 1) {
                result.v[3] = tag;
                return true;
            }
        }
    }
    if ((mask & 1) != 0 && Pay(rest, reason, 0)) {
        result.v[0] = uint32_t(rest);
        result.v[3] = tag;
        return true;
    }
    // No balance is checked up front, so a shortfall shows only here: with mask 2 and 40 bound for
    // a price of 100, the 40 is taken, then refunded, and the call fails.
    if (result.v[1] != 0) BindEarn(int32_t(result.v[1]), bindRefundReason, 0, 1);
    result.v[1] = 0;
    return false;
}

// Takes nothing, only adds up the balances mask selects: bits 1 and 2 count towards n, bits 4 and
// 8 towards premium. With 60 unbound and 50 bound, mask 3 covers a price of 100 and mask 1 does
// not.
bool SPlayer::UltraPayCheck(int32_t n, int32_t premium, int32_t mask, int32_t notify) {
    const int64_t money = ((mask & 1) != 0 ? int64_t{m_ItemList.GetItemboxMoney()} : 0) +
                          ((mask & 2) != 0 ? int64_t{m_ItemList.GetItemboxBindMoney()} : 0);
    if (money < n) {
        if (notify != 0) SWorldSendItemMsg(m_Index, kItemMsgNoMoney);
        return false;
    }
    const int64_t ib = ((mask & 4) != 0 ? int64_t{m_SyncAttr[kSyncIB]} : 0) +
                       ((mask & 8) != 0 ? int64_t{m_SyncAttr[kSyncBindIB]} : 0);
    if (ib < premium) {
        SWorldSendItemMsg(m_Index, kItemMsgNoIB);
        return false;
    }
    return true;
}

int32_t SPlayer::GetEnergyPLimit() const {
    const int64_t c = SPlayerCommonVar(kPlayerPrayEnergyMaxLimitC);
    const int64_t base = SPlayerCommonVar(kPlayerPrayEnergyMaxLimitBase);
    // Multiplied in 64 bits, then clamped. A factor of 2, level 10, base 5 and 3 friends give 2 *
    // 10 * 8 = 160.
    return Clamp32(c * GetLevel() * (base + m_FriendAgent.GetFriendCnt()));
}

void SPlayer::ModEnergyPoint(int32_t delta) {
    if (delta == 0) return;
    const int32_t now = m_SyncAttr[kSyncEnergyPoint];
    int64_t gain = delta;
    if (delta >= 1) {
        gain = m_Antienthral.FilterMoneyGain(delta);
        const int64_t limit = GetEnergyPLimit();
        if (now + gain > limit) {
            // Trims the gain to the room left: at 95 of 100, a gain of 10 becomes 5. At or above
            // the limit no room is left, and the return below keeps a lowered limit from cutting
            // points already held.
            gain = limit - now;
            SWorldSendPlayerMsg(m_Index, kMsgEnergyFull);
            if (gain < 1) return;
        }
    }
    ChgSyncAttr(kSyncEnergyPoint, Clamp32(now + gain), 1);
    m_DBMgr.SetDirtyFlag(kSavePartCommon, 1);
}

void SPlayer::ModVoucher(int32_t delta) {
    const int64_t value = int64_t{m_SyncAttr[kSyncVoucher]} + delta;
    // Floored at 0: taking 50 from 30 vouchers leaves 0.
    ChgSyncAttr(kSyncVoucher, value < 0 ? 0 : Clamp32(value), 1);
    m_DBMgr.SetDirtyFlag(kSavePartCommon, 1);
}

bool SPlayer::GainVocher(int32_t n, int32_t reason, uint32_t param) {
    if (n < 1) return false;
    // Logged whatever the amount, without the threshold that OnMoneyChanged applies.
    SLogicLogHelper::LogPlayerMoneyEvent(m_Index, n, reason, param, nullptr);
    ModVoucher(n);
    return true;
}
