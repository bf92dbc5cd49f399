// SMapSet: the world's map module (center id 2, script global "MapSet"). It hosts the copies of
// maps that the center orders onto this world, each in the map block the center reserved for
// it, and keeps the list of every registered copy of every template in the whole server as the
// center announces them. It answers the center's orders (creation, destruction, registration,
// unregistration), passes this world's own creation requests to the center one at a time, tells
// the players of a channel map the channel list, checks instance entry, answers template
// questions, loads the map scripts and gives every hosted map its pass once a second,
// destroying those that have closed and then trimming the heap they left, a bounded step on
// each run of the world's fastest level. World core thread only; a hosted map's block
// belongs to this world from the order that names it until the map is destroyed here.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "map/zor_map.h"
#include "map/zor_mapflagtracker.h"
#include "runtime/zor_blockalloc.h"
#include "runtime/zor_heaptrim.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "server/zor_servercore.h"

class SCenterInstanceShrData;
class SLUUID;
struct SWorldPos;

// Template ids that per-template operations accept run 1..512; 0 stays empty.
constexpr uint32_t kMapSetTemplateMax = 512;
// The fewest once-a-second passes between the starts of two heap trims after destroyed maps.
constexpr uint32_t kMapTrimGapPasses = 10;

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
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kMapSet;

    using SInstRegList = std::map<uint32_t, SGloablInstanceReg>;

    ~SMapSet() override;
    bool Init() override;
    void Unit() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // Hosts a map without a center order (worlds run stand-alone in tests and benchmarks), over
    // the template's extent or over width x height zones; its slot, -1 when no slot is free, the
    // copy is hosted already or the map does not open.
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId);
    int32_t OpenMap(uint32_t templateId, uint32_t instanceId, int32_t width, int32_t height,
                    int32_t instanceLv = -1);
    // The pool index of the copy hosted here, or -1.
    int32_t FindMapIdx(uint32_t templateId, uint32_t instanceId) const;
    // The pool index of an instance copy hosted here, or -1: the same lookup by copy.
    int32_t FindInstanceIdx(uint32_t templateId, uint32_t instanceId) const {
        return FindMapIdx(templateId, instanceId);
    }
    SMap* FindMap(uint32_t templateId, uint32_t instanceId) const;
    // The instance copy a center broadcast names, when this world hosts it; null otherwise.
    SMap* FindInstanceMap(uint32_t templateId, uint32_t instanceId) const {
        return FindMap(templateId, instanceId);
    }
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
    // One slice of the heap trim under way, on every run of the world's fastest level.
    static void HeapTrimStepInvoker(void* self);
    // Runs the map scripts: "./scripts/map/preload.lua" (its failure fails the call), then
    // "./scripts/map/mapenvs/map<n>.lua" for n = 1 .. template rows, each of which may be missing.
    bool ReloadScripts();
    // Queues a request for a new copy; the center gets one request at a time and the script
    // function cbName (when given) hears the new copy's id (0 when none) and cbParam.
    void QueueCreateInstanceOp(uint32_t templateId, int32_t level, int32_t mode, uint32_t teamId,
                               const char* owner, uint32_t cbParam, const char* cbName);
    size_t GetQueuedOpCount() const { return m_EchoQueue.size(); }
    // Tells every hosted map that a league is gone.
    void OnLeagueRmv(const SLUUID& league);
    // Runs a script text on a hosted copy with "Me" bound to it.
    void InstanceExc(uint32_t templateId, uint32_t instanceId, const char* text);
    // Template questions; a missing row reads as -1 where not said otherwise.
    int32_t GetInstDiffFlag(uint32_t templateId) const;
    int32_t GetMapTaskRandomId(uint32_t templateId) const;
    uint32_t GetInstParentTemplateId(uint32_t templateId) const;
    int32_t GetInstExtraGiftCost(uint32_t templateId, int32_t level) const;
    int32_t GetFatigueCost(uint32_t templateId, int32_t level) const;
    // Levels above 2 read the level-2 column.
    int32_t GetInstanceMinLv(uint32_t templateId, int32_t level) const;
    uint32_t TransInstanceMapId(uint32_t templateId, int32_t level) const;
    bool IsInstanceGroupMapSubLvEnabled(uint32_t group, int32_t slot, int32_t sublv) const;
    uint32_t FindRevivePos(uint32_t templateId, const char* name) const;
    // The pool of the maps' flag trackers, which the maps take and give back; this world's maps
    // only.
    SMapFlagTrackerPool& GetFlagTrackerPool() { return m_FlagTrackers; }
    // The emptied scratch list of the spawners; its contents never outlive one call.
    std::vector<int32_t>& ReuseVecHelper() {
        m_ReuseVec.clear();
        return m_ReuseVec;
    }

private:
    using Handler = void (SMapSet::*)(const uint8_t*, int32_t);
    static const Handler m_CenterProtocolProcess[];

    void ProcessCenterCreateInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterDestroyInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterRegInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterUnregInstance(const uint8_t* msg, int32_t len);
    void ProcessCenterPlayerInstanceIDResponse(const uint8_t* msg, int32_t len);
    void ProcessCenterEchoCreateInstance(const uint8_t* msg, int32_t len);

    // What a copy is created with and whom its creation calls back.
    struct SGlobalInstanceCreateParam {
        uint32_t templateId = 0;
        int32_t level = 0;
        int32_t mode = 0;
        std::string owner;  // at most 49 characters
        uint32_t teamId = 0;
        uint32_t cbParam = 0;
        std::string cbName;  // at most 63 characters, empty: no callback
    };
    // One queued creation request of this world.
    struct SGlobalInstanceOpDesc {
        uint32_t kind = 0;  // 0: create a copy
        SGlobalInstanceCreateParam create;
    };
    void StartEchoOp();
    void FinishEchoOp(uint32_t instanceId);

    // The steps of a creation order; false when the copy could not be built.
    bool ApplyCreate(const struct SInstCreateMsg& order);
    void RegInstance(uint32_t templateId, uint32_t instanceId, SCenterInstanceShrData* block);
    void UnregInstance(uint32_t templateId, uint32_t instanceId);
    // Closes, unregisters and releases a hosted map; the caller drops its index entry.
    void DestroyMapIdx(int32_t index);
    // Releases a block that held a map which never opened or has closed.
    static void ReleaseIndex(int32_t index);
    void SendKey(uint8_t sub, uint32_t templateId, uint32_t instanceId) const;
    void StartHeapTrim();
    void HeapTrimStep();
    // Hosting without an order: a map built into m_OwnMaps.
    int32_t TakeSlot(uint32_t templateId, uint32_t instanceId);
    int32_t Opened(int32_t slot, int ok, uint32_t instanceId);

    SInstRegList m_Regs[kMapSetTemplateMax + 1];
    std::map<uint32_t, int32_t> m_MapIdx[kMapSetTemplateMax + 1];  // hosted copies: instance -> index
    std::vector<std::unique_ptr<SMap>> m_OwnMaps;                  // maps hosted by OpenMap
    std::list<SGlobalInstanceOpDesc> m_EchoQueue;                  // the front one is in flight
    std::vector<int32_t> m_ReuseVec;
    SMapFlagTrackerPool m_FlagTrackers;
    // The trim after destroyed maps: due since one was destroyed, and the passes left before the
    // next may start (copies close often, and a trim walks the script state and the whole heap).
    // Its slices run on the fastest level, whose task is registered with the first trim.
    bool m_TrimDue = false;
    uint32_t m_TrimWait = 0;
    bool m_TrimTask = false;
    // Collects this world's script garbage first, then trims its script allocator's pools.
    SHeapTrimmer m_HeapTrim{SCollectCoreScriptStep, STrimCoreScriptPoolStep};
    uint32_t m_TrimSteps = 0;  // the steps and pool pages of the trim under way, for its end line
    uint32_t m_TrimPages = 0;
};

// The calling world core's module; null off the world threads.
SMapSet* SGetMapSet();

// Reads "template,x,y,z" into pos (the instance id stays); true only when all four were read.
bool SMapPosStr2WorldPos(const char* text, SWorldPos& pos);
