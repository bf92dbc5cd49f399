// SPlayerShortCut: the 56 shortcut-bar slots of a world player, each a type and four values that
// only the client interprets. Scripts set, clear and page them; the slots are saved with the
// common reserved part (the record "CommonList", type and values cut to 8 and 16 bits) and sent
// as message 20. A facet of the player record held by value. Called on the player's world core
// thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class SPlayerShortCut {
public:
    static constexpr uint32_t kSlotNum = 56;
    static constexpr int32_t kSaveSize = 506;
    static constexpr uint8_t kS2CShortcuts = 20;
    static constexpr int32_t kMsgSize = 505;
    using SSlot = std::array<uint32_t, 5>;  // type, then values 1..4

    void Init(int32_t playerIndex) {
        m_Slots = {};
        m_PlayerIndex = playerIndex;
    }
    void Unit() {}
    // Slots above 55 are ignored.
    void SetShortCut(uint32_t slot, uint32_t type, uint32_t value1 = 0, uint32_t value2 = 0,
                     uint32_t value3 = 0, uint32_t value4 = 0) {
        if (slot < kSlotNum) m_Slots[slot] = {type, value1, value2, value3, value4};
    }
    void ClearShortcut(uint32_t slot) { SetShortCut(slot, 0); }
    std::optional<SSlot> GetShortCut(uint32_t slot) const {
        return slot < kSlotNum ? std::optional<SSlot>(m_Slots[slot]) : std::nullopt;
    }
    // Tells the client to show a page of the bar ("SwtShortcut").
    bool SwitchShortcut(uint32_t page) const;
    // Fills bytes 2..505 of a zeroed buffer of kSaveSize bytes. Always true.
    bool Save(uint8_t* buffer) const;
    // Takes the whole records of a saved blob (the slots past them keep their values) and sends
    // message 20; nothing for an empty blob. Always true.
    bool Load(const uint8_t* data, int32_t length);
    bool SyncShortcut() const;

private:
    // Type byte and four 16-bit values of each slot from out on, 9 bytes a slot.
    void Pack(uint8_t* out) const;

    std::array<SSlot, kSlotNum> m_Slots = {};
    int32_t m_PlayerIndex = -1;
};
