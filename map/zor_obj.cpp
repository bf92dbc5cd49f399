#include "map/zor_obj.h"

#include <algorithm>
#include <cstring>

#include "config/zor_tabconfig.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "map/zor_map.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "server/zor_servercore.h"

SMiniBlockSafeAlloc g_Objs;

namespace {

void PutU16(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 2; ++i) *p++ = uint8_t(v >> (8 * i));
}

void PutU32(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = uint8_t(v >> (8 * i));
}

void ObjLog(const char* text) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, 5, 1, 1);
}

}  // namespace

bool SCreateObjPool(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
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
    if (table != nullptr && m_Template.m_Row >= 0 && m_Template.m_Row < table->GetRowNum())
        life = table->GetInt(m_Template.m_Row, kObjAttrLifetime);
    m_Life = life <= 0 ? kObjDefaultLife : std::min(life, kObjMaxLife);
}

void SObj::SetName(const char* name) {
    std::memset(m_Name, 0, sizeof m_Name);
    if (name != nullptr) std::strncpy(m_Name, name, kObjNameSize - 1);
}

void SObj::SetLifeTime(int32_t seconds) {
    m_Life = std::clamp(seconds, 0, kObjMaxLife);
}

void SObj::SetBelong(int32_t player) {
    const SPlayer* owner = SLivePlayer(player);
    if (owner == nullptr) return;
    m_OwnerPlayer = owner->GetID();
    m_OwnerTeam = 0;  // the team facet carries no team id of its own
}

void SObj::Activate() {
    if (--m_Life <= 0) {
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
    uint8_t* p = buf;
    *p++ = kMsgObjAdd;
    PutU32(p, m_Id);
    PutU16(p, m_TemplateId);
    PutU32(p, m_SourceNpc);
    PutU32(p, uint32_t(m_Pos.x));
    PutU32(p, uint32_t(m_Pos.y));
    PutU32(p, uint32_t(m_Pos.z));
    *p++ = uint8_t(m_Colour);
    *p++ = uint8_t((mode & 0x0F) | (m_Kind & 0x0F) << 4);
    const size_t nameLen = strnlen(m_Name, kObjNameSize - 1);
    std::memcpy(p, m_Name, nameLen);
    p[nameLen] = 0;
    return kObjAddMsgFixed + nameLen + 1;
}

size_t SObj::PackRemove(uint8_t* buf) const {
    uint8_t* p = buf;
    *p++ = kMsgObjRmv;
    PutU32(p, m_Id);
    *p++ = uint8_t(m_RmvReason);
    PutU32(p, m_RmvParam);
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
    zone->BroadCast(buf, unsigned(PackRemove(buf)), exceptPlayer, 0, 0);
}

void SObj::Unit() {
    if (SItem* item = SGetLiveItem(m_ItemIdx)) {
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
