// SPlayerItemList: a world player's containers: the unbound and bound money of the item box
// (0) and the store (1); the item requests of the client and the center's item broadcasts
// to the player. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerItemList : public SPlayerFacet {
public:
    static constexpr int kMoneyBoxes = 2;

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
    // The amounts as loaded with the containers.
    void SetMoney(int box, int32_t money, int32_t bindMoney) {
        if (box != 0 && box != 1) return;
        m_Money[box] = money;
        m_BindMoney[box] = bindMoney;
    }

private:
    int32_t m_Money[kMoneyBoxes] = {};
    int32_t m_BindMoney[kMoneyBoxes] = {};
    bool m_Dirty = false;
};
