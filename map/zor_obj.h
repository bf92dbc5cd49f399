// SObj: one ground object (a dropped item, money or a status pick-up) in the process-wide
// object pool g_Objs: its appearance template, life time, owner protection and optional
// task, and the messages 124 (shown) and 125 (gone) that tell clients about it. An object
// belongs to the world core that created it and is touched only on that core's thread;
// taking and freeing pool elements is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map/zor_mapproto.h"
#include "map/zor_objtemplatecfg.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_logicvector.h"

enum SObjType : uint32_t {
    objtype_null = 0,
    objtype_item = 1,
    objtype_money = 2,
    objtype_status = 3,
    objtype_num = 4,
};

// Why an object went, sent in message 125.
constexpr uint32_t kObjRmvRemoved = 0;
constexpr uint32_t kObjRmvPicked = 4;
constexpr uint32_t kObjRmvExpired = 5;

// Life times in seconds: a template without a positive one gives the default.
constexpr int32_t kObjDefaultLife = 60;
constexpr int32_t kObjMaxLife = 3600;

class SObj {
public:
    SObj() = default;

    // Resets every field and reads the life time of the template.
    void Init(uint32_t id, int32_t poolIndex, uint32_t objTemplate);
    // Destroys a lying item that still points back here; clears the ids.
    void Unit();
    void LoadFromTemplate();

    void SetName(const char* name);
    void SetPos(const SLogicVectorBase& pos, unsigned) { m_Pos = pos; }
    void SetLifeTime(int32_t seconds);
    // Gives ownership to a live player and his team; nothing for another index.
    void SetBelong(int32_t player);
    // Once-per-second countdown; the object is destroyed when its life ends.
    void Activate();

    // Message 124 (mode 1) / 125 to one live player.
    void SyncAdd(int32_t player, int);
    void SyncRemove(int32_t player);
    // Message 124 (mode 2, or 3 for a death drop) / 125 to everyone who sees the zone.
    void BroadcastAdd(int32_t exceptPlayer);
    void BroadcastRemove(int32_t exceptPlayer);
    // The two messages into buf; their lengths.
    size_t PackAdd(uint8_t mode, uint8_t* buf) const;
    size_t PackRemove(uint8_t* buf) const;

    uint32_t m_Kind = objtype_null;
    uint32_t m_Id = 0;
    uint32_t m_TemplateId = 0;
    SObjTemplate m_Template;
    int32_t m_Index = -1;
    char m_Name[kObjNameSize] = {};
    uint32_t m_Colour = 0;
    int32_t m_MapIdx = -1;   // written by the map
    int32_t m_ZoneIdx = -1;  // written by the map
    SLogicVectorBase m_Pos{-1, -1, -1};
    int32_t m_Life = 0;
    int32_t m_MoneyAmount = 0;
    int32_t m_MoneyType = 0;  // 1 ordinary money, other values bound money
    int32_t m_ItemIdx = -1;
    int32_t m_PickParam = -1;  // handed to the player's pick-up of the item
    uint32_t m_OwnerPlayer = 0;
    uint32_t m_OwnerTeam = 0;
    int32_t m_Protection = 0;
    uint32_t m_RmvReason = kObjRmvRemoved;
    uint32_t m_RmvParam = 0;
    uint32_t m_SourceNpc = 0;
    uint32_t m_TaskId = 0;
    uint32_t m_DeathDrop = 0;
    uint32_t m_StatusTemplate = 0;
    uint32_t m_PlayerDrop = 0;
};

// The process-wide object pool: 3 x maxPlayers + 1000 objects for all worlds.
extern SMiniBlockSafeAlloc g_Objs;
bool SCreateObjPool(int32_t maxPlayers);
void SReleaseObjPool();
// The object of a pool index whose element is in use (object id not 0), else null.
SObj* SGetObj(int32_t index);
