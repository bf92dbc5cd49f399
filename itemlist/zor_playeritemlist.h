// SPlayerItemList: a world player's containers: the unbound and bound money of the item box
// (0) and the store (1), the item lock, and the saved record "ItemList" of the containers,
// which it keeps as loaded and writes back unchanged; the item requests of the client and
// the center's item broadcasts to the player. Called on the player's world core thread only.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "player/zor_playerfacet.h"
#include "player/zor_rolerecord.h"

class IProcResult;

class SPlayerItemList : public SPlayerFacet {
public:
    static constexpr int kMoneyBoxes = 2;
    static constexpr uint32_t kPwdSize = 32;

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Record.Init(playerIndex);
    }
    void Unit() {
        SPlayerFacet::Unit();
        m_Record.Unit();
    }
    // The once-a-second step of the player pass.
    void Active() {}
    // Marks the items as changed since the last save.
    void SetDirtyFlag() { m_Dirty = true; }
    bool IsDirty() const { return m_Dirty; }

    // Client families 12..16 as the item module hands them on.
    void ProcessUseItem(const uint8_t* /*data*/, int32_t /*length*/) {}
    void ProcessMoveItem(const uint8_t* /*data*/, int32_t /*length*/) {}
    void ProcessSplitItem(const uint8_t* /*data*/, int32_t /*length*/) {}
    void ProcessDecomEquip(const uint8_t* /*data*/, int32_t /*length*/) {}
    void ProcessThrowItem(const uint8_t* /*data*/, int32_t /*length*/) {}
    void ProcessDBRet(IProcResult* /*result*/) {}
    // A treasure result (center 16/0) the item module checked: the client message 0x78 of
    // 21 + 256 n bytes (the explorer's name cut to 16 characters, the two values, n, the
    // entries).
    void ProcessTreasureMsg(const uint8_t* data, int32_t length);
    // A secret-shop offer (center 16/1) the item module checked: the client message 0x7A of
    // 3 + 36 n bytes (n, the offers, a zero byte).
    void ProcessSecretShop(const uint8_t* data, int32_t length);
    // 0 for a box other than 0 and 1.
    int32_t GetMoney(int box) const { return box == 0 || box == 1 ? m_Money[box] : 0; }
    int32_t GetBindMoney(int box) const { return box == 0 || box == 1 ? m_BindMoney[box] : 0; }
    int32_t GetItemboxMoney() const { return m_Money[0]; }
    int32_t GetItemboxBindMoney() const { return m_BindMoney[0]; }
    // Money of the item box: paying more than it holds, or a change whose result leaves
    // 0..2^31-1, is refused and changes nothing; a negative pay gives the amount back. flags is
    // the list's own.
    bool Pay(int32_t n) { return Change(m_Money[0], -int64_t{n}); }
    bool BindPay(int32_t n) { return Change(m_BindMoney[0], -int64_t{n}); }
    bool Earn(int32_t n, int32_t /*flags*/) { return Change(m_Money[0], n); }
    bool BindEarn(int32_t n, int32_t /*flags*/) { return Change(m_BindMoney[0], n); }
    // The amounts as loaded with the containers.
    void SetMoney(int box, int32_t money, int32_t bindMoney) {
        if (box != 0 && box != 1) return;
        m_Money[box] = money;
        m_BindMoney[box] = bindMoney;
    }

    // An item use that waited for its use time: true when the item was still held and used.
    bool DirectEatMecidine(uint32_t /*itemId*/, int32_t /*a*/, int32_t /*b*/) { return false; }

    // The item-lock password record (at most 31 bytes), the lock switch and its mask.
    void SetPwd(const char* pwd) { m_Pwd.assign(pwd != nullptr ? pwd : "", 0, kPwdSize - 1); }
    const char* GetPwd() const { return m_Pwd.c_str(); }
    void SwitchLock(int32_t on) { m_Locked = on != 0 ? 1 : 0; }
    int32_t IsLocked() const { return m_Locked; }
    void SetLockMaskVal(int32_t mask) { m_LockMask = mask; }
    int32_t GetLockMaskVal() const { return m_LockMask; }

    // The containers' record: queued reads and writes with the caller's context, and the
    // answer of the read.
    bool Load(unsigned char* context, uint32_t contextLength) {
        return m_Record.Load(context, contextLength);
    }
    bool Save(unsigned char* context, uint32_t contextLength) {
        return m_Record.Save(context, contextLength);
    }
    bool OnLoadRet(IProcResult* result) { return m_Record.OnLoadRet(result); }
    const std::vector<uint8_t>& GetRecord() const { return m_Record.GetData(); }
    // Empties the containers at logout once they were written.
    void Clear() { m_Record.LoadFromBuff(nullptr, 0); }

private:
    static bool Change(int32_t& money, int64_t delta) {
        const int64_t result = money + delta;
        if (result < 0 || result > INT32_MAX) return false;
        money = int32_t(result);
        return true;
    }

    int32_t m_Money[kMoneyBoxes] = {};
    int32_t m_BindMoney[kMoneyBoxes] = {};
    std::string m_Pwd;
    int32_t m_Locked = 0;
    int32_t m_LockMask = 0;
    SRoleDataKeeper m_Record{"ItemList"};
    bool m_Dirty = false;
};
