// SMapSet: the world's map module (center id 2). It hosts the copies of maps that the center
// orders onto this world, each in the map block the center reserved for it, and keeps the list
// of every registered copy of every template in the whole server as the center announces them.
// It answers the center's orders (creation, destruction, registration, unregistration), tells
// the players of a channel map the channel list and gives every hosted map its pass once a
// second, destroying those that have closed. World core thread only; a hosted map's block
// belongs to this world from the order that names it until the map is destroyed here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "map/zor_map.h"
#include "server/zor_logicmodule.h"

class SCenterInstanceShrData;

// Template ids that per-template operations accept run 1..512; 0 stays empty.
constexpr uint32_t kMapSetTemplateMax = 512;

// The registration of one copy on some world, as the center announced it.
class SGloablInstanceReg {
public:
    // Busy when the copy cannot take extraPlayers more (no block, unknown template, full) or the
    // center asked it to empty.
    bool IsBusy(int32_t extraPlayers) const;

    uint32_t templateId = 0;
    SCenterInstanceShrData* shrData = nullptr;  // lives in the center's registration
};

class SMapSet : public IWorldLogicModule {
public:
    using SInstRegList = std::map<uint32_t, SGloablInstanceReg>;

    ~SMapSet() override;
    bool Init() override;
    void Unit() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // Hosts a map without a center order (worlds run stand-alone in tests and benchmarks), over
    // the template's extent or over width x height zones; its slot, -1 when no slot is free, the
    // copy is hosted already or the map does not open.
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId);
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height);
    // The pool index of the copy hosted here, or -1.
    int32_t FindMapIdx(uint32_t templateId, uint32_t instanceId) const;
    SMap* FindMap(uint32_t templateId, uint32_t instanceId) const;
    // The registered copies of a template (1..512), null for other ids.
    const SInstRegList* FindInstReg(uint32_t templateId) const;
    SGloablInstanceReg* FindGlobalInstanceReg(uint32_t templateId, uint32_t instanceId);
    // 0 when the player may enter an instance of the template, else the bit of the first failed
    // check of mask; 1 for an unknown player or template.
    int32_t BasicChkCanEnter(uint32_t templateId, int32_t playerIndex, int32_t level, uint32_t mask) const;
    // Sends the channel list of a channel template to one live player, or (player -1) to the
    // players of every channel of it hosted here.
    void SyncChnl(uint32_t templateId, int32_t playerIndex) const;
    // Asks the center to destroy a copy, wherever it runs.
    void ReqDestroyInstance(uint32_t templateId, uint32_t instanceId) const;
    // The once-per-second pass over the hosted maps.
    void TimeTrigger1FPS();
    static void TimeTrigger1FPSInvoker(void* self);

private:
    using Handler = void (SMapSet::*)(const uint8_t*, int32_t);
    static const Handler m_CenterProtocolProcess[];

    void ProcessCenterCreateInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterDestroyInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterRegInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterUnregInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterPlayerInstanceIDResponse(const uint8_t* msg, int32_t len);

    // The steps of a creation order; false when the copy could not be built.
    bool ApplyCreate(const struct SInstCreateMsg& order);
    void RegInstance(uint32_t templateId, uint32_t instanceId, SCenterInstanceShrData* block);
    void UnregInstance(uint32_t templateId, uint32_t instanceId);
    // Closes, unregisters and releases a hosted map; the caller drops its index entry.
    void DestroyMapIdx(int32_t index);
    // Releases a block that held a map which never opened or has closed.
    static void ReleaseIndex(int32_t index);
    void SendKey(uint8_t sub, uint32_t templateId, uint32_t instanceId) const;
    // Hosting without an order: a map built into m_OwnMaps.
    int32_t TakeSlot(uint32_t templateId, uint32_t instanceId);
    int32_t Opened(int32_t slot, int ok, uint32_t instanceId);

    SInstRegList m_Regs[kMapSetTemplateMax + 1];
    std::map<uint32_t, int32_t> m_MapIdx[kMapSetTemplateMax + 1];  // hosted copies: instance -> index
    std::vector<std::unique_ptr<SMap>> m_OwnMaps;                  // maps hosted by OpenMap
};

// The calling world core's module; null off the world threads.
SMapSet* SGetMapSet();
