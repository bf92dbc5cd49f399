/*
 * Keeps one power's state and turns its level into attribute amounts on the owner's body.
 * Experience sets the level, and a level change on an enabled power takes the old amounts off
 * before the new ones go on. Changed values are sent to the owner and mark the power list dirty.
 */
#include "pet/zor_power.h"

#include "actor/zor_npcnumeric.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerproto.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

int32_t SPowerRoomRate(uint32_t room) {
    return SPowerTables{SGetPowerCommonCfg(), nullptr}.RoomRate(room);
}

bool SPower::Init(uint32_t templateId, uint32_t id) {
    if (!SPowerTemplateRow(templateId).IsValid()) return false;
    m_ID = id;
    m_TemplateID = templateId;
    m_Level = 1;
    m_Exp = 0;
    m_Room = 0;
    m_Pos = 0;
    m_Owner = -1;
    m_Enabled = 0;
    return true;
}

// Only the flag is dropped here; amounts already on the body stay, so Enable(0) has to come first,
// while the owner is still set.
void SPower::Unit() {
    m_ID = 0;
    m_Owner = -1;
    m_Enabled = 0;
}

SPlayer* SPower::Owner() const {
    SPlayer* player = g_Players.Get(m_Owner);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SPower::ChgAutoSyncAttr(uint32_t index, uint32_t value) {
    if (index >= power_sync_num) return;
    // The order of this table gives each sync index its meaning, so it must stay in step with the
    // power_sync constants.
    uint32_t* fields[power_sync_num] = {&m_Level, &m_Exp, &m_Room, &m_Pos};
    // An equal value ends here, with no message and no dirty mark.
    if (*fields[index] == value) return;
    *fields[index] = value;
    if (SPlayer* player = Owner()) {
        player->GetPowerList().SetDirtyFlag();
        SendAttr(index, value);
    }
}

void SPower::SyncAttribute(uint32_t index, uint32_t value) const {
    if (index < power_sync_num && Owner() != nullptr) SendAttr(index, value);
}

void SPower::SendAttr(uint32_t index, uint32_t value) const {
    uint8_t msg[kPowerMsgAttrSize];
    SByteWriter(msg, sizeof msg).U8(kPowerMsgType).U8(power_msg_attr).U8(uint8_t(index)).U32(m_ID).U32(value);
    SSendMsgToPlayer(m_Owner, msg, sizeof msg, 0);
}

// The amount is level * rate * value / 100: level 3, rate 150 and value 10 give 45, and sign -1
// gives -45. Removal matches only if level and rate are those used when applying.
void SPower::ApplyAttrs(int32_t sign, int32_t rate, const SPowerTemplateInfo* info) const {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || info == nullptr) return;
    for (int32_t k = 0; k < kPowerTplAttrNum; ++k) {
        const int32_t id = info->attrId[k];
        const int32_t value = info->attrVal[k];
        if (id < 0 || value == 0 || id > kPowerAttrIdMax) continue;
        // Signed 32-bit products, as the amounts taken away must equal those applied.
        const int32_t amount = int32_t(uint32_t(m_Level) * uint32_t(rate) * uint32_t(sign * value)) / 100;
        SNpcNumeric::m_Modifiers[size_t(id)](*body, amount);
    }
}

void SPower::Enable(uint32_t flag, int32_t rate) {
    Enable(flag, rate, SPowerTemplateInfoOf(m_TemplateID));
}

void SPower::Enable(uint32_t flag, int32_t rate, const SPowerTemplateInfo* info) {
    // Repeating the current flag does nothing, so amounts are never added or taken twice in a row.
    if (m_Enabled == flag) return;
    m_Enabled = flag;
    ApplyAttrs(flag != 0 ? 1 : -1, rate, info);
}

void SPower::SetLevel(uint32_t level) {
    if (level == m_Level || Owner() == nullptr) return;
    const int32_t rate = SPowerRoomRate(m_Room);
    if (m_Enabled == 0) {
        ChgAutoSyncAttr(power_sync_level, level);
        return;
    }
    // The old level must still be set here: going from 2 to 3 with value 10 at rate 100 takes off
    // 20, then adds 30.
    Enable(0, rate);
    ChgAutoSyncAttr(power_sync_level, level);
    Enable(1, rate);
}

// The level is worked out afresh from total experience. With base 100, levels 1 to 4 start at 0,
// 100, 300 and 700, so 350 gives level 3.
void SPower::GainExp(uint32_t delta) {
    const STabRowQueryer row = SPowerTemplateRow(m_TemplateID);
    if (!row.IsValid()) return;
    const uint32_t e = m_Exp + delta;
    const int32_t max = SPowerCommon(0, kPowerMaxLv);
    const uint32_t base = uint32_t(row.GetInt(kPowerTplOriginalExp));
    uint32_t level = 1;
    for (int32_t l = 1; l <= max; ++l) {
        // Shifting a 32-bit value by 32 or more is undefined, hence the guard.
        const uint32_t pow = l - 1 < 32 ? 1u << (l - 1) : 0u;
        const uint32_t threshold = (pow - 1u) * base;
        if (int32_t(e) < int32_t(threshold)) break;
        level = uint32_t(l);
    }
    SetLevel(level);
    ChgAutoSyncAttr(power_sync_exp, e);
}
