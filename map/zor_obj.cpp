/*
 * Each ground object lives in one element of g_Objs, is addressed by its pool index and counts as
 * in use while its id is not 0. Init fills a fresh element, Activate counts it down, and at the
 * end of its life SObjSet::Destroy calls Unit, which zeroes the id again. PackAdd and PackRemove
 * build the two client messages; the Sync methods send them to one player, the Broadcast methods
 * to a zone.
 */
#include "map/zor_obj.h"

#include <algorithm>
#include <cstring>

#include "config/zor_tabconfig.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "map/zor_map.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

SMiniBlockSafeAlloc g_Objs;

namespace {

void ObjLog(const char* text) {
    SSysDbgLog(text, kSysLogItem, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

bool SCreateObjPool(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    // 2000 players give 3 * 2000 + 1000 = 7000 elements.
    return g_Objs.Create(int32_t(sizeof(SObj)), 3 * maxPlayers + 1000);
}

void SReleaseObjPool() {
    g_Objs.Clear();
}

SObj* SGetObj(int32_t index) {
    if (index < 0 || index >= g_Objs.GetCapacity()) return nullptr;
    SObj* obj = static_cast<SObj*>(g_Objs.GetBlock(index));
    return obj != nullptr && obj->m_Id != 0 ? obj : nullptr;
}

void SObj::Init(uint32_t id, int32_t poolIndex, uint32_t objTemplate) {
    *this = SObj();
    m_Id = id;
    m_TemplateId = objTemplate;
    m_Template = objTemplate != 0 ? SGetObjTemplate(objTemplate) : SObjTemplate();
    m_Index = poolIndex;
    LoadFromTemplate();
}

void SObj::LoadFromTemplate() {
    int32_t life = 0;
    const auto* table = m_Template.m_Reader != nullptr
                            ? static_cast<const STabConfigHelper*>(m_Template.m_Reader->GetCfg())
                            : nullptr;
    // The row is the template id minus 1, so an id past the end of the table fails here and life
    // stays 0.
    if (table != nullptr && m_Template.m_Row >= 0 && m_Template.m_Row < table->GetRowNum())
        life = table->GetInt(m_Template.m_Row, kObjAttrLifetime);
    // A table value of 0 gives 60, 90 stays 90 and 5000 is cut to 3600.
    m_Life = life <= 0 ? kObjDefaultLife : std::min(life, kObjMaxLife);
}

void SObj::SetName(const char* name) {
    std::memset(m_Name, 0, sizeof m_Name);
    if (name != nullptr) std::strncpy(m_Name, name, kObjNameSize - 1);
}

void SObj::SetLifeTime(int32_t seconds) {
    // Unlike a template value, 0 is kept here and makes the next Activate destroy the object.
    m_Life = std::clamp(seconds, 0, kObjMaxLife);
}

void SObj::SetBelong(int32_t player) {
    const SPlayer* owner = SLivePlayer(player);
    if (owner == nullptr) return;
    // m_Protection is not set here; if it is left at 0, the next Activate clears the owner again.
    m_OwnerPlayer = owner->GetID();
    m_OwnerTeam = 0;  // the team facet carries no team id of its own
}

void SObj::Activate() {
    if (--m_Life <= 0) {
        // PackRemove reads the reason, so it is set before Destroy. Destroy ends this object, so
        // no member may be touched afterwards.
        m_RmvReason = kObjRmvExpired;
        m_RmvParam = 0;
        if (SObjSet* set = SGetObjSet()) set->Destroy(m_Index);
        return;
    }
    if (m_OwnerPlayer != 0 && --m_Protection <= 0) {
        m_OwnerPlayer = 0;
        m_OwnerTeam = 0;
    }
}

size_t SObj::PackAdd(uint8_t mode, uint8_t* buf) const {
    SByteWriter p(buf, kObjAddMsgMax);
    p.U8(kMsgObjAdd)
        .U32(m_Id)
        .U16(uint16_t(m_TemplateId))
        .U32(m_SourceNpc)
        .I32(m_Pos.x)
        .I32(m_Pos.y)
        .I32(m_Pos.z);
    // The mode takes the low four bits and the kind the high four: an item (kind 1) in mode 3
    // gives 0x13.
    p.U8(uint8_t(m_Colour)).U8(uint8_t((mode & 0x0F) | (m_Kind & 0x0F) << 4));
    p.CText(std::string_view(m_Name, strnlen(m_Name, kObjNameSize - 1)));
    return p.Pos();
}

size_t SObj::PackRemove(uint8_t* buf) const {
    SByteWriter(buf, kObjRmvMsgSize).U8(kMsgObjRmv).U32(m_Id).U8(uint8_t(m_RmvReason)).U32(m_RmvParam);
    return kObjRmvMsgSize;
}

void SObj::SyncAdd(int32_t player, int) {
    SPlayer* viewer = SLivePlayer(player);
    if (viewer == nullptr) return;
    uint8_t buf[kObjAddMsgMax];
    viewer->SendMsgToClient(buf, uint32_t(PackAdd(1, buf)), 0);
}

void SObj::SyncRemove(int32_t player) {
    SPlayer* viewer = SLivePlayer(player);
    if (viewer == nullptr) return;
    uint8_t buf[kObjRmvMsgSize];
    viewer->SendMsgToClient(buf, uint32_t(PackRemove(buf)), 0);
}

void SObj::BroadcastAdd(int32_t exceptPlayer) {
    const SMap* map = g_Maps.Get(m_MapIdx);
    SZone* zone = map != nullptr && map->IsValid() ? map->GetZone(m_ZoneIdx) : nullptr;
    if (zone == nullptr) return;
    uint8_t buf[kObjAddMsgMax];
    const size_t len = PackAdd(m_DeathDrop != 0 ? 3 : 2, buf);
    zone->BroadCast(buf, unsigned(len), exceptPlayer, m_TaskId != 0 ? SZone::kSendTaskHolders : 0, m_TaskId);
}

void SObj::BroadcastRemove(int32_t exceptPlayer) {
    const SMap* map = g_Maps.Get(m_MapIdx);
    SZone* zone = map != nullptr && map->IsValid() ? map->GetZone(m_ZoneIdx) : nullptr;
    if (zone == nullptr) return;
    uint8_t buf[kObjRmvMsgSize];
    // No task filter here, even for an object whose add message was sent with one.
    zone->BroadCast(buf, unsigned(PackRemove(buf)), exceptPlayer, 0, 0);
}

void SObj::Unit() {
    if (SItem* item = SGetLiveItem(m_ItemIdx)) {
        // The item dies with the object only while it has no owner and still names this object;
        // otherwise it is left alone and the mismatch is logged.
        if (item->GetGroundObj() == m_Index && item->GetOwner() == -1) {
            item->SetGroundObj(-1);
            SItemMgr::DestoryItem(m_ItemIdx);
        } else {
            ObjLog("Obj item index confused");
        }
    }
    m_ItemIdx = -1;
    m_OwnerPlayer = 0;
    m_SourceNpc = 0;
    m_Id = 0;
    m_Index = -1;
}
