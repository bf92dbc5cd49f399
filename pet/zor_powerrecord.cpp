// The power list's saved record "PowerInfo" and the full-list message its load sends.
#include <cstring>

#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerproto.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

using namespace Powerdef;

// Packs a player's power list into one byte record, queues it for storage, and rebuilds the list
// from such a record. Saving runs through SaveToBuff into a stack buffer, while loading only
// queues a read here and LoadFromBuff applies the stored bytes. LoadFromBuff restores attributes,
// then rooms, then the powers in them, and builds the client's list message alongside. SaveToBuff
// writes in sequence but LoadFromBuff reads by offset, so the two must change together.
bool SPlayerPowerList::Load(unsigned char* context, uint32_t contextLength) {
    return Owner() != nullptr && SQueueGetRoleData(m_Player, "PowerInfo", context, contextLength);
}

bool SPlayerPowerList::Save(unsigned char* context, uint32_t contextLength) const {
    if (Owner() == nullptr) return false;
    uint8_t buffer[kPowerRecBuffer];
    const uint32_t bytes = SaveToBuff(buffer);
    return SQueueSetRoleData(m_Player, "PowerInfo", buffer, bytes, context, contextLength);
}

uint32_t SPlayerPowerList::SaveToBuff(uint8_t* out) const {
    std::memset(out, 0, kPowerRecBuffer);
    SByteWriter head(out, kPowerRecBuffer);
    // The third byte holds the place of the power count, which is known only after the last loop
    // and is patched in at the end.
    head.U8(0).U8(uint8_t(m_ExStore.size())).U8(0);
    head.U8(uint8_t(m_Attr[powerlist_wingerlv])).U8(uint8_t(m_Attr[powerlist_modelvisible]));
    head.U8(uint8_t(m_Attr[powerlist_systemenble]));
    for (const SPowerInventory& room : m_Rooms) head.U8(uint8_t(room.GetSize()));
    for (const SPowerNpc& npc : m_Npcs)
        head.U8(uint8_t(npc.canOffer))
            .U8(uint8_t(npc.roused))
            .U8(uint8_t(npc.firstOffer))
            .U8(uint8_t(npc.pending));
    for (uint32_t index : {powerlist_winger_physical, powerlist_fragment_cnt, powerlist_offer_cnt,
                           powerlist_rouse_cnt, powerlist_modeltype})
        head.U32(m_Attr[index]);
    for (uint32_t templateId : m_ExStore) head.U32(templateId);
    uint8_t records = 0;
    for (const auto& [id, power] : m_Powers) {
        // A power that no longer fits is left out whole. With no extra-store ids, 974 bytes remain
        // after the head: 64 records of 15 bytes, with 14 to spare.
        if (kPowerRecBuffer - head.Pos() < kPowerRecEntry) break;
        head.U8(uint8_t(power->GetRoom())).U8(uint8_t(power->GetPos())).U8(uint8_t(power->GetLevel()));
        // Ids do not survive a save: the zero fills the id field, which LoadFromBuff skips because
        // AddToRoom gives the power a new one.
        head.U32(0).U32(power->GetTemplateID()).U32(power->GetExp());
        ++records;
    }
    out[power_rec_power_cnt] = records;
    return uint32_t(head.Pos());
}

// An empty record succeeds with no attribute changed and no message sent. The list message goes
// out only once every power has been placed.
bool SPlayerPowerList::LoadFromBuff(const uint8_t* data, int32_t length) {
    m_Loaded = 1;
    if (length == 0) return true;
    if (data == nullptr || length < int32_t(power_rec_head)) return false;
    SByteReader in(data, size_t(length));
    const uint32_t e = in.At<uint8_t>(power_rec_exstore_cnt);
    const uint32_t r = in.At<uint8_t>(power_rec_power_cnt);
    const uint32_t records = power_rec_head + kPowerRecExEntry * e;
    // Both counts come from the record itself, so they are held against its length and the list's
    // limits before entries are read. With e = 2 and r = 3 the powers start at 58 and the length
    // must be at least 103.
    if (uint32_t(length) < records + kPowerRecEntry * r || e > uint32_t(kPowerExStoreMax) ||
        r > uint32_t(kPowerMaxPowers))
        return false;
    m_Attr[powerlist_fragment_cnt] = in.At<uint32_t>(power_rec_fragment);
    m_Attr[powerlist_offer_cnt] = in.At<uint32_t>(power_rec_offer);
    m_Attr[powerlist_rouse_cnt] = in.At<uint32_t>(power_rec_rouse);
    const uint32_t level = in.At<uint8_t>(power_rec_wingerlv);
    // A wing level outside 1..3 names no grade: such a record cannot be applied.
    if (level < powerroom_equip_begin || level > powerroom_equip_end) return false;
    m_Attr[powerlist_wingerlv] = level;
    m_Attr[powerlist_modelvisible] = in.At<uint8_t>(power_rec_visible);
    m_Attr[powerlist_systemenble] = in.At<uint8_t>(power_rec_system);
    // This attribute is worked out from the wing level; the saved value at offset 46 is not read
    // back into it.
    m_Attr[powerlist_modeltype] = uint32_t(SPowerCommon(int32_t(level), kPowerWingModel));

    // The client message: the record's head and extra store, then each power with its new id.
    uint8_t msg[kPowerMsgBuffer] = {};
    msg[0] = kPowerMsgType;
    msg[1] = power_msg_list;
    std::memcpy(msg + 2, data, records);
    int32_t physical = in.At<int32_t>(power_rec_physical);
    // A value above the present maximum is cut in the message as well, at byte 2 + 30 = 32, so the
    // client and m_Attr hold the same figure.
    if (physical > GetMaxWingerPhysical()) {
        physical = GetMaxWingerPhysical();
        SByteWriter(msg + 2 + power_rec_physical, 4).I32(physical);
    }
    m_Attr[powerlist_winger_physical] = uint32_t(physical);
    for (uint32_t room = 0; room < kPowerRoomNum; ++room)
        m_Rooms[room].SetSize(in.At<uint8_t>(power_rec_room_size + room));
    for (int32_t k = 0; k < kPowerNpcNum; ++k) {
        SByteReader flags(data + power_rec_npc + kPowerRecNpcFlags * k, kPowerRecNpcFlags);
        m_Npcs[k].canOffer = flags.U8();
        m_Npcs[k].roused = flags.U8();
        m_Npcs[k].firstOffer = flags.U8();
        m_Npcs[k].pending = flags.U8();
    }
    for (uint32_t k = 0; k < e; ++k)
        m_ExStore.push_back(in.At<uint32_t>(power_rec_head + kPowerRecExEntry * k));

    for (uint32_t k = 0; k < r; ++k) {
        const uint32_t at = records + kPowerRecEntry * k;
        SByteReader rec(data + at, kPowerRecEntry);
        const uint32_t room = rec.U8();
        const int32_t pos = rec.U8();
        const uint32_t powerLevel = rec.U8();
        rec.Skip(4);
        const uint32_t templateId = rec.U32();
        const uint32_t exp = rec.U32();
        const uint32_t id = AddToRoom(templateId, room, pos, 0, 0);
        if (id == 0) return false;
        std::memcpy(msg + 2 + at, data + at, kPowerRecEntry);
        // The copied entry still carries the saved id field. Its bytes 3 to 6, after room,
        // position and level, take the new id, by which the client names the power in later
        // requests.
        SByteWriter(msg + 2 + at + 3, 4).U32(id);
        SPower* power = SearchID(id);
        power->SetLevel(powerLevel);
        power->ChgAutoSyncAttr(power_sync_exp, exp);
    }
    RefreshModel();
    SSendMsgToPlayer(m_Player, msg, 2 + records + kPowerRecEntry * r, 0);
    return true;
}
