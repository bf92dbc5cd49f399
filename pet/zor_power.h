// SPower: one power of a player, a block of the process-wide power store (pet/zor_powerstore.h)
// owned by its player's power list. It keeps its template, level, experience and slot, and
// applies its attributes to the owner's body while it lies in an equipment room. Called on the
// owning world core's thread only.
#pragma once

#include <cstdint>

class SPlayer;
struct SPowerTemplateInfo;

// The synchronised attributes of a power, as the client addresses them.
enum SPowerSyncAttr : uint32_t {
    power_sync_level = 0,
    power_sync_exp = 1,
    power_sync_room = 2,
    power_sync_pos = 3,
    power_sync_num = 4,
};

class SPower {
public:
    // False when the template row does not exist.
    bool Init(uint32_t templateId, uint32_t id);
    void Unit();

    uint32_t GetID() const { return m_ID; }
    uint32_t GetTemplateID() const { return m_TemplateID; }
    uint32_t GetLevel() const { return m_Level; }
    uint32_t GetExp() const { return m_Exp; }
    uint32_t GetRoom() const { return m_Room; }
    uint32_t GetPos() const { return m_Pos; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t playerIndex) { m_Owner = playerIndex; }
    bool IsEnabled() const { return m_Enabled != 0; }

    // Index 0..3: a changed value is stored, marks the owner's list dirty and is sent.
    void ChgAutoSyncAttr(uint32_t index, uint32_t value);
    void SyncAttribute(uint32_t index, uint32_t value) const;
    // Applies (1) or takes away (0) level x rate x value / 100 of each attribute pair of the
    // template on the owner's body; the flag changes even without a body.
    void Enable(uint32_t flag, int32_t rate);
    // The same with the power's template fields already read (null: nothing to apply).
    void Enable(uint32_t flag, int32_t rate, const SPowerTemplateInfo* info);
    void SetLevel(uint32_t level);
    void GainExp(uint32_t delta);

private:
    SPlayer* Owner() const;
    void ApplyAttrs(int32_t sign, int32_t rate, const SPowerTemplateInfo* info) const;
    // Sends the synchronised attribute message to the owner.
    void SendAttr(uint32_t index, uint32_t value) const;

    uint32_t m_ID = 0;
    uint32_t m_TemplateID = 0;
    uint32_t m_Level = 1;
    uint32_t m_Exp = 0;
    uint32_t m_Room = 0;
    uint32_t m_Pos = 0;
    int32_t m_Owner = -1;  // the owning player's pool index
    uint32_t m_Enabled = 0;
};

// The rate of room r: power_attr_cut_param of section r for an equipment room, else 100.
int32_t SPowerRoomRate(uint32_t room);
