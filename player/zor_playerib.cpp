// The premium-currency total and VIP level of a world player and its IB requests (SPlayer,
// zor_player.h).
#include <algorithm>
#include <cstdio>

#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemtemplateid.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "task/zor_vipcfg.h"

namespace {

// Holds the level fixed by SetUserDefinedVipLv. SetIBTotal prefers it over the score while it lies
// between 1 and the table's row count.
constexpr uint32_t kTaskUserVipLv = 59;

// The first-charge gift: its marker template, and the items one gift holds (count per gift).
constexpr SItemTemplateId kFirstGiftMarker{1, 456, 0, 0};
struct SFirstGiftPart {
    SItemTemplateId id;
    int32_t perGift;
};
// The marker template is itself a part with one per gift, so removing the parts of the surplus
// gifts also brings the marker count back down.
constexpr SFirstGiftPart kFirstGiftParts[] = {
    {{0, 16, 311, 0}, 1}, {{0, 16, 312, 0}, 1}, {{0, 16, 314, 0}, 1}, {{0, 16, 313, 0}, 1},
    {{1, 456, 0, 0}, 1},  {{0, 18, 173, 0}, 1}, {{1, 550, 0, 0}, 5},  {{1, 358, 0, 0}, 5},
    {{1, 298, 0, 0}, 5},  {{1, 513, 0, 0}, 10},
};
// Caps on gift items not bought with IB, by VIP level 0, 1, 2 and 3 or above.
struct SFirstGiftCap {
    SItemTemplateId id;
    int32_t byVip[4];
};
constexpr SFirstGiftCap kFirstGiftCaps[] = {
    {{1, 550, 0, 0}, {6, 7, 7, 7}},
    {{1, 513, 0, 0}, {11, 14, 19, 19}},
    {{1, 298, 0, 0}, {6, 9, 14, 14}},
    {{1, 358, 0, 0}, {6, 6, 6, 7}},
};
constexpr int32_t kFirstGiftCostReason = 6;
constexpr int32_t kFirstGiftDestroyReason = 190;

int32_t AccountOf(const SCWPlayerShrData* shr) {
    return shr != nullptr ? shr->GetCenterShrIData(player_shrc_acc_id) : 0;
}

}  // namespace

void SPlayer::ChkInvalidFirstGift() {
    SPlayerItemList& items = GetItemList();
    // A count of zero or less removes nothing, so the steps below can pass a plain difference such
    // as held minus cap.
    const auto remove = [&](const SItemTemplateId& id, int32_t count) {
        if (count > 0)
            items.RmvNoIBInAllStorageBox(id.genre, id.detailType, id.particular, id.level, count,
                                         kFirstGiftCostReason, kFirstGiftDestroyReason, 0);
    };
    // One marker is allowed, so the surplus is the count minus one: 3 markers mean 2 extra gifts,
    // which asks for 10 of {1, 550} and 20 of {1, 513}. Without a marker the result is -1 and the
    // removal is skipped.
    const int32_t extra = items.CountItemInAllBox(kFirstGiftMarker.genre, kFirstGiftMarker.detailType,
                                                  kFirstGiftMarker.particular, kFirstGiftMarker.level, 1) -
                          1;
    if (extra > 0) {
        for (const SFirstGiftPart& part : kFirstGiftParts)
            remove(part.id, int32_t(int64_t{extra} * part.perGift));
    }
    // Levels above 3 share the last cap: VIP 5 reads index 3, which allows 19 of {1, 513}, so 25
    // held means 6 removed. The caps are applied to what the surplus removal has left.
    const int32_t vip = std::clamp(GetVipLv(), 0, 3);
    for (const SFirstGiftCap& cap : kFirstGiftCaps) {
        const SItemTemplateId& id = cap.id;
        remove(id, items.CountItemNoIBItemInAllBox(id.genre, id.detailType, id.particular, id.level, 1) -
                       cap.byVip[vip]);
    }
}

int32_t SPlayer::GetVipLv() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetVip() : 0;
}

// Level L reads table row L - 1; level 0 has no row. Going from 2 to 3 adds the leaving status of
// row 1, sets the level, then adds the entering status of row 2. Asking for the present level
// succeeds without adding a status.
bool SPlayer::DoChgVipLv(int32_t level) {
    const SVIPCfg* vip = SGetVipCfg();
    SNpc* body = GetNpc();
    if (vip == nullptr || level < 0 || level > vip->GetRowNum() || body == nullptr) return false;
    const int32_t old = body->GetVip();
    if (old == level) return true;
    if (old > 0) {
        if (const int32_t status = vip->GetInt(old - 1, kVipDeppendBuff); status > 0)
            AddStatus(uint32_t(status));
    }
    body->SetVip(level);
    if (level > 0) {
        if (const int32_t status = vip->GetInt(level - 1, kVipAppendBuff); status > 0)
            AddStatus(uint32_t(status));
    }
    return true;
}

void SPlayer::SetUserDefinedVipLv(int32_t level) {
    // Only an accepted level is stored. Storing 0 hands the choice back to the score in
    // SetIBTotal.
    if (DoChgVipLv(level)) m_Task.ChgTaskVal(kTaskUserVipLv, level);
}

void SPlayer::SetIBTotal(uint32_t total) {
    // The total is synced before the checks, so a total of 0 or a missing body or table still
    // updates the attribute but leaves the VIP level as it stands.
    ChgSyncAttr(kSyncIBTotal, int32_t(total), 1);
    const SVIPCfg* vip = SGetVipCfg();
    if (total == 0 || GetNpc() == nullptr || vip == nullptr) return;
    const int32_t rows = vip->GetRowNum();
    const int32_t fixed = m_Task.GetTaskVal(kTaskUserVipLv);
    if (fixed >= 1 && fixed <= rows) {
        DoChgVipLv(fixed);
        return;
    }
    int32_t level = 0;
    // The last matching row wins, and a disabled row is skipped without ending the search. With
    // scores 100, 500 and 1000 and the second row disabled, a total of 600 gives level 1 and 1000
    // gives level 3.
    for (int32_t r = 0; r < rows; ++r) {
        if (vip->GetInt(r, kVipEnable) != 0 && int64_t{vip->GetInt(r, kVipScore)} <= int64_t{total})
            level = r + 1;
    }
    DoChgVipLv(level);
}

void SPlayer::OnIBRecharge() {
    UpdIB();
    SSendClientCall(m_Index, "IbRchge");
}

void SPlayer::OnIBPay() {
    if (const int32_t status = SPlayerCommonVar(kPlayerIBPayBuffId); status > 0) AddStatus(uint32_t(status));
}

void SPlayer::IBExchange(const char* roleName, uint32_t amount) {
    const SPlayerSet* set = SGetPlayerSet();
    if (const SPlayer* target = set != nullptr ? set->FindPlayerByName(roleName) : nullptr)
        m_IBAgent.ReqCashExchange(target, amount);
}

bool SPlayer::GainAccIB(int32_t plain, int32_t bound) {
    // A result of 0 counts as failure and skips the balance refresh.
    if (SDBAddAccBalance(uint32_t(AccountOf(m_ShrData)), plain, bound, 0, nullptr, 0, GetDataSvr()) == 0)
        return false;
    UpdIB();
    return true;
}

bool SPlayer::GMGainIB(int32_t n) {
    GainAccIB(n, 0);
    return true;
}

bool SPlayer::GMGainBindIB(int32_t n) {
    GainAccIB(0, n);
    return true;
}

bool SPlayer::GMGainVIPScore(int32_t n) {
    if (SDBAddAccBalance(uint32_t(AccountOf(m_ShrData)), 0, 0, n, nullptr, 0, GetDataSvr()) == 0)
        return false;
    char line[128];
    std::snprintf(line, sizeof line, "%s Gained VIPScore:%d", GetRoleName(), n);
    SSysDbgLog(line, kSysLogVip, kSysLevelImportant, kSysLogNoDb);
    UpdIB();
    return true;
}

bool SPlayer::GMGainIBFirstGift() {
    const bool queued =
        SDBSetAccountFirstCharge(uint32_t(AccountOf(m_ShrData)), 1, nullptr, 0, GetDataSvr()) != 0;
    UpdIB();
    return queued;
}
