// SPlayerItemList: a world player's containers: the unbound and bound money of the item box
// (0) and the store (1). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerItemList : public SPlayerFacet {
public:
    static constexpr int kMoneyBoxes = 2;

    // The once-a-second step of the player pass.
    void Active() {}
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
};
