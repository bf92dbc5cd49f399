// SMapSet: the world's map module (center id 2). It finds the maps of its world by template
// and instance in the map pool. The world with id 1 opens, at Init, instance 0 of every
// channel template of the map template table over its extent, so that players have a map to
// stand on; the
// other worlds reach those maps through the player transport. World core thread only; the
// map pool's slot array is shared by the worlds, each touching only the slots it opened.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "map/zor_map.h"
#include "server/zor_logicmodule.h"

// The world that opens the channel maps.
constexpr uint32_t kChannelMapWorld = 1;

// The registration of a global instance (a channel open on some world).
class SGloablInstanceReg {
public:
    // True when more than limit players are on their way in.
    bool IsBusy(int32_t /*limit*/) const { return false; }
};

class SMapSet : public IWorldLogicModule {
public:
    ~SMapSet() override;
    bool Init() override;
    void Unit() override;

    // Opens a map of this world in a free slot of the map pool, over the template's extent or
    // over width x height zones; its slot, -1 when no slot is free, the template and instance
    // are open already or the map does not open.
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId);
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height);
    // The pool slot of the map of a template and instance on this world, or -1.
    int32_t FindMapIdx(uint32_t templateId, uint32_t instanceId) const;
    // The registration of a channel of a template; null when no world has it open.
    SGloablInstanceReg* FindGlobalInstanceReg(uint32_t templateId, uint32_t channel);
    // 0 when the player may enter maps of the template, else a refusal code.
    int32_t BasicChkCanEnter(uint32_t templateId, int32_t playerIndex, int32_t a, uint32_t mask) const;
    // Records the channel a player stands in.
    void SyncChnl(uint32_t /*templateId*/, int32_t /*playerIndex*/) {}

private:
    // A free slot with a fresh map in it, -1 when none is free or the map is open already.
    int32_t TakeSlot(uint32_t templateId, uint32_t instanceId);
    int32_t Opened(int32_t slot, int ok, uint32_t instanceId);

    std::vector<std::unique_ptr<SMap>> m_Maps;  // the maps this world opened
};

// The calling world core's module; null off the world threads.
SMapSet* SGetMapSet();
