// The item protection lock of SPlayerItemList (zor_playeritemlist.h): the password as a salted
// digest, the chosen and still-locked masks, the action held back until the password is given,
// and the wait after too many wrong passwords. Neither the password nor its digest is logged
// or sent.
#include <algorithm>
#include <cstring>
#include <string>

#include "item/zor_itemmsg.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itemlockpwd.h"
#include "itemlist/zor_playeritemlist.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kFirstWait = 30;       // seconds after kPwdFreeTries wrong passwords
constexpr uint32_t kLongestWait = 3600;
constexpr int32_t kBoxOn = 2;             // "BoxPS": 2 switched on, plus 1 with a password set
constexpr int32_t kBoxHasPwd = 1;
constexpr int32_t kUILockTypes = 7;

// The bits each ui_lock_type_ (0..6) switches.
constexpr uint32_t kUILockBits[kUILockTypes] = {
    SPlayerItemList::kPwdLockStore,
    SPlayerItemList::kPwdLockTrade,
    SPlayerItemList::kPwdLockMail | SPlayerItemList::kPwdLockAuction,
    SPlayerItemList::kPwdLockSale,
    SPlayerItemList::kPwdLockIBTrade | SPlayerItemList::kPwdLockThrow | SPlayerItemList::kPwdLockIBBuy,
    SPlayerItemList::kPwdLockThrow | SPlayerItemList::kPwdLockIBBuy,
    SPlayerItemList::kPwdLockIBBuy};

// A null C string becomes an empty one, because building std::string from null is undefined
// behaviour.
std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

// One match is enough: a caller may pass several bits, and the action is locked when any of them
// is both chosen and still active. Without a password nothing is locked, whatever the masks hold.
bool SPlayerItemList::IsLocked(uint32_t bits) const {
    return IsProtectPwdExist() && (bits & m_LockMask & m_ActiveMask) != 0;
}

void SPlayerItemList::SetPwd(const char* stored) {
    const std::string value = Text(stored);
    // A value that is already a digest is kept as it is, so it is not digested a second time.
    if (value.empty() || SIsItemPwdDigest(value)) {
        m_PwdDigest = value;
        return;
    }
    // A password text of a record written before digests: at most 31 bytes are the password.
    if (!SMakeItemPwdDigest(value.substr(0, kItemPwdMaxText), m_PwdDigest)) m_PwdDigest.clear();
}

// Changing the choice arms every chosen bit again, also those a password had unlocked: with store
// and trade unlocked, adding mail locks all three. An unchanged mask returns early, so it neither
// rearms the lock nor sends SyncLMV.
void SPlayerItemList::SetLockMaskVal(int32_t mask) {
    if (uint32_t(mask) == m_LockMask) return;
    m_LockMask = uint32_t(mask);
    m_ActiveMask = uint32_t(mask);
    SSendClientCall(m_PlayerIndex, "SyncLMV", mask);
}

// Touches only the active mask. The player's choice in m_LockMask survives, so switching on again
// restores the same locks.
void SPlayerItemList::SwitchLock(int32_t on) {
    m_ActiveMask = on != 0 ? m_LockMask : 0;
    SendProtectState(on);
}

// The sum carries both facts: 3 is on with a password, 1 is off with one, 0 is off without one.
void SPlayerItemList::SendProtectState(int32_t on) {
    SSendClientCall(m_PlayerIndex, "BoxPS", (on != 0 ? kBoxOn : 0) + (IsProtectPwdExist() ? kBoxHasPwd : 0));
}

void SPlayerItemList::ReqChgLockUIState(int32_t uiType, int32_t on) {
    if (uiType < 0 || uiType >= kUILockTypes) return;
    const uint32_t bits = kUILockBits[uiType];
    // Types share bits, so one request can change what another type covers: switching type 6 off
    // clears kPwdLockIBBuy, which types 4 and 5 also set.
    SetLockMaskVal(int32_t(on != 0 ? m_LockMask | bits : m_LockMask & ~bits));
}

// ReqUnlock, ReqResetPwd and ReqOpenProtectSetting share this failure count, so wrong passwords
// given to any of them add up. They call it only when a password exists.
bool SPlayerItemList::CheckPwd(const char* pwd) {
    const uint32_t now = SUnixTimeStamp();
    // During the wait even the right password is refused, but the try is not counted and does not
    // lengthen the wait.
    if (m_PwdFails >= kPwdFreeTries && now < m_PwdWaitUntil) return false;
    if (SMatchItemPwdDigest(m_PwdDigest, Text(pwd))) {
        m_PwdFails = 0;
        m_PwdWaitUntil = 0;
        return true;
    }
    ++m_PwdFails;
    if (m_PwdFails >= kPwdFreeTries) {
        // The failure that reaches kPwdFreeTries gives 30 << 0 = 30 seconds, the next one 60. At 7
        // doublings 30 << 7 = 3840 is cut to 3600. Limiting the shift to 7 also keeps it from
        // overflowing as the count climbs.
        const int32_t doublings = std::min(m_PwdFails - kPwdFreeTries, 7);
        m_PwdWaitUntil = now + std::min(kFirstWait << doublings, kLongestWait);
    }
    return false;
}

void SPlayerItemList::ApplyNewPwd(const char* newPwd) {
    const std::string text = Text(newPwd);
    if (text.empty()) {
        m_PwdDigest.clear();
        SwitchLock(0);
    } else {
        // The digest is built in a local, so a failure leaves the old password and the masks as
        // they were.
        std::string digest;
        if (!SMakeItemPwdDigest(text, digest)) {
            SWorldSendItemMsg(m_PlayerIndex, kMsgNewPwdFailed);
            return;
        }
        // Stored before SwitchLock, whose message to the client also says whether a password
        // exists.
        m_PwdDigest = std::move(digest);
        SwitchLock(1);
    }
    MarkCommonData();
    SWorldSendItemMsg(m_PlayerIndex, item_string_use_sucess);
}

void SPlayerItemList::ReqResetPwd(const char* oldPwd, const char* newPwd) {
    if (GetBelongPlayer() == nullptr) return;
    if (IsProtectPwdExist() && !CheckPwd(oldPwd)) {
        SWorldSendItemMsg(m_PlayerIndex, kMsgOldPwdFailed);
        return;
    }
    ResetPwdByGM(newPwd);
}

// Asks for no old password, so a caller acting for the player must check it first, as ReqResetPwd
// does. An empty string is accepted and removes the password; null is refused.
void SPlayerItemList::ResetPwdByGM(const char* newPwd) {
    if (GetBelongPlayer() == nullptr) return;
    if (newPwd == nullptr || std::strlen(newPwd) > kItemPwdMaxText) {
        SWorldSendItemMsg(m_PlayerIndex, kMsgNewPwdFailed);
        return;
    }
    ApplyNewPwd(newPwd);
}

void SPlayerItemList::ReqOpenProtectSetting(const char* pwd) {
    if (GetBelongPlayer() == nullptr) return;
    if (IsProtectPwdExist() && !CheckPwd(pwd)) {
        SWorldSendItemMsg(m_PlayerIndex, kMsgPwdFailed);
        return;
    }
    SSendClientCall(m_PlayerIndex, "OpenPS");
}

void SPlayerItemList::ReqUnlock(const char* pwd) {
    if (GetBelongPlayer() == nullptr) return;
    if (IsProtectPwdExist()) {
        if (!CheckPwd(pwd)) {
            OnUnlockFailed(1);
            return;
        }
        SWorldSendItemMsg(m_PlayerIndex, item_string_use_sucess);
    }
    DoLockCallback();
}

void SPlayerItemList::OpenUnlock() {
    SSendClientCall(m_PlayerIndex, "OpenUnlock");
}

// There is one slot, so a newer held action replaces an older one. The kind must be a single lock
// bit known to DoLockCallback; a combination would match no case there and the action would be
// dropped.
void SPlayerItemList::HoldBack(uint32_t kind, uint32_t arg) {
    m_PendingLock = int32_t(kind);
    m_PendingArg = arg;
    m_PendingReceiver[0] = '\0';
    for (int32_t& v : m_PendingValues) v = 0;
    OpenUnlock();
}

void SPlayerItemList::SetBuyIBItemCallBack(uint32_t arg, const char* receiver, int32_t v1, int32_t v2,
                                           int32_t v3, int32_t v4) {
    // Must come first, since HoldBack blanks the receiver and the values filled in below.
    HoldBack(kPwdLockIBBuy, arg);
    const std::string name = Text(receiver).substr(0, sizeof m_PendingReceiver - 1);
    std::memcpy(m_PendingReceiver, name.c_str(), name.size() + 1);
    m_PendingValues[0] = v1;
    m_PendingValues[1] = v2;
    m_PendingValues[2] = v3;
    m_PendingValues[3] = v4;
}

void SPlayerItemList::DoLockCallback() {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return;
    // One right password lifts all the locks, not just the one that was hit. This precedes the
    // dispatch, so an action that asks IsLocked again gets through.
    m_ActiveMask = 0;
    const int32_t kind = m_PendingLock;
    const uint32_t arg = m_PendingArg;
    char receiver[sizeof m_PendingReceiver];
    std::memcpy(receiver, m_PendingReceiver, sizeof receiver);
    int32_t values[4];
    std::memcpy(values, m_PendingValues, sizeof values);
    // The slot is emptied before the action runs on the copies taken above. If that action holds
    // back another one, the new entry is not wiped.
    m_PendingLock = -1;
    m_PendingArg = 0;
    m_PendingReceiver[0] = '\0';
    for (int32_t& v : m_PendingValues) v = 0;
    switch (kind) {
        case int32_t(kPwdLockStore):
            owner->GetSvrUIState().OpenRepository();
            break;
        case int32_t(kPwdLockTrade):
            owner->GetTrade().Decide();
            break;
        case int32_t(kPwdLockMail):
            owner->GetSvrUIState().OpenMail();
            break;
        case int32_t(kPwdLockAuction):
            owner->GetSvrUIState().OpenAuction();
            break;
        case int32_t(kPwdLockSale):
            owner->GetSvrUIState().OpenSale(arg);
            break;
        case int32_t(kPwdLockIBTrade):
            owner->GetIBShopAgent().NotifyOpenRealMoneyShop(arg);
            break;
        case int32_t(kPwdLockThrow):
            Throw(arg);
            break;
        case int32_t(kPwdLockIBBuy):
            owner->GetIBShopAgent().Buy(arg, receiver, values[0], values[1], values[2], values[3]);
            break;
        default:
            break;
    }
}

// Drops the held action, so after a wrong password the player has to start it again. For a held
// shop purchase the shop agent is told as well, which must happen before the slot is reset.
void SPlayerItemList::OnUnlockFailed(int32_t notify) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr) return;
    if (m_PendingLock == int32_t(kPwdLockIBBuy)) owner->GetIBShopAgent().OnUnlockFailed();
    m_PendingLock = -1;
    if (notify != 0) SWorldSendItemMsg(m_PlayerIndex, kMsgPwdFailed);
}
