// SCenterMapMgr: the center's map module (world message id 2, database id 7), the one place that
// knows every running copy of every map template on every world. It chooses the world of a new
// copy (the connected one with the lowest EF sum), hands out the ids (channels 1..64 of a
// channel map, a counter from 4294966297 wrapping to 1 for instance maps), orders the world to
// build it, tells every world about it, and forgets it once every world has answered its
// unregistration, so no world keeps the address of a freed shared block. Once a second it asks
// one surplus channel to empty and close. It keeps a start counter in global record 1 (ready
// once read and written back), picks battles for spectators, runs map script text on a copy's
// world and logs the arrangement. Center core thread only; the shared blocks are read and
// written by the hosting world's thread as well.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "map/zor_centerinstshrdata.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCenterMapMgr;

// A copy named by template and instance.
struct SMapInstanceKey {
    uint32_t templateId = 0;
    uint32_t instanceId = 0;
};

enum SInstOwnerType : int32_t {
    kInstOwnerNone = 0,
    kInstOwnerPlayer = 1,
    kInstOwnerTeam = 2,
    kInstOwnerLeague = 3
};

constexpr uint32_t kCMapTemplateMax = 512;
constexpr uint32_t kCMapChannelMax = 64;
constexpr uint8_t kCMapDbId = uint8_t(zormodule::kCenterMapMgr.dbId);
// The center shared slot of the channel recycle line.
constexpr int32_t kChnlRecycleShrSlot = 6664;

class SCenterMapMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterMapMgr;

    struct SInstanceReg {
        uint32_t templateId = 0;
        SCenterInstanceShrData shrData;
        int32_t ownerType = kInstOwnerNone;
        char ownerKey[50] = {};
        uint32_t teamId = 0;
        uint32_t closing = 0;
        uint32_t worldId = 0;
        int32_t efAdded = 0;    // the EF value added to the world's sum, taken off again
        int32_t mapIndex = -1;  // the map block reserved for the copy
        uint64_t answered = 0;  // bit w - 1: world w has answered the unregistration
    };

    ~SCenterMapMgr() override;
    // False without a script environment, worlds or the one-second task.
    bool Init() override;
    void Unit() override;
    // Ready once the start counter is read and written back; a failed step is tried again a
    // second later, also while the center waits here at start-up.
    bool StartupLoop() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t len) override;
    void OnWorldConnect(uint32_t worldId) override;
    void OnWorldDisconnect(uint32_t worldId) override;

    // The new copy's id, 0 on failure. params: up to four values for the map's script integers.
    uint32_t CreateInstance(uint32_t tmpl, int32_t level, int32_t mode, const char* owner, uint32_t teamId,
                            const char* league, const int32_t* params, int32_t paramCount);
    // The center script's form: no owner, no values.
    uint32_t CreateInstance(uint32_t tmpl, int32_t level, int32_t mode) {
        return CreateInstance(tmpl, level, mode, nullptr, 0, nullptr, nullptr, 0);
    }
    void DestroyInstance(uint32_t tmpl, uint32_t id);
    void DestoryAllInstance(uint32_t tmpl);
    // One world's answer to the copy's unregistration.
    void UnregInstance(uint32_t worldId, uint32_t tmpl, uint32_t id);
    bool IsInstanceExist(uint32_t tmpl, uint32_t id) const;
    bool IsInstanceNeedAutoReg(uint32_t tmpl, uint32_t id) const;
    SCenterInstanceShrData* FindInstShrData(uint32_t tmpl, uint32_t id);
    const SInstanceReg* FindInstReg(uint32_t tmpl, uint32_t id) const;
    uint32_t FindWorldForInsArrange(uint32_t tmpl) const;
    uint32_t GenId();
    uint32_t GenChnIdFor(uint32_t tmpl) const;
    static int32_t CalcMapEFVal(uint32_t tmpl);
    uint32_t FindEnterableInsWorld(uint32_t tmpl, uint32_t id, uint32_t* outId);
    uint32_t FindEnterableChlWorld(uint32_t tmpl, int32_t limit, uint32_t create, uint32_t* outId,
                                   uint32_t allowRequested);
    uint32_t FindExchangeInst(uint32_t tmpl, uint32_t id);
    void OnCreated(uint32_t tmpl, uint32_t id);
    void OnDestroy(uint32_t tmpl, uint32_t id);
    bool RandChooseBattle(SMapInstanceKey& out) const;
    void WatchBattles(uint32_t playerId) const;
    void RmtWatchBattles(uint32_t playerId) const;
    void CrossWatchBattles(uint32_t serverId, const char* roleName) const;
    void InstanceExc(uint32_t tmpl, uint32_t id, const char* text) const;
    void DumpSchedule() const;
    // The arrangement text that DumpSchedule logs.
    std::string ScheduleText() const;
    void Load();
    bool Save();
    void OnLoaded(IProcResult* result);
    void TimeTrigger1FPS();
    static void TimeTrigger1FPSInvoker(void* self);

    uint32_t GetStartCounter() const { return m_StartCounter; }
    int32_t GetWorldEF(uint32_t worldId) const;
    size_t GetRegCount(uint32_t tmpl) const { return tmpl <= kCMapTemplateMax ? m_Regs[tmpl].size() : 0; }

private:
    using Registry = std::map<uint32_t, SInstanceReg>;
    struct SWorldEntry {
        uint32_t connected = 0;
        int32_t efSum = 0;
    };
    // Who a new copy belongs to.
    struct SInstOwner {
        int32_t ownerType = kInstOwnerNone;
        char ownerKey[50] = {};
        uint32_t teamId = 0;
    };
    struct SKeyLess {
        bool operator()(const SMapInstanceKey& a, const SMapInstanceKey& b) const;
    };
    using Handler = void (SCenterMapMgr::*)(uint32_t, const uint8_t*, int32_t);
    static const Handler m_ProtocolProcess[];

    void ProcessInstanceDestroyed(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessInstanceUnreged(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessReqRecordInstance(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessReqInstanceID(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessRecycleNotify(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessEchoCreateInstance(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessReqDestroyInstance(uint32_t worldId, const uint8_t* msg, int32_t len);
    void ProcessResetInstance(uint32_t worldId, const uint8_t* msg, int32_t len);

    // The owner step of a creation: false when the named owner is not there.
    bool TakeOwner(SInstOwner& reg, uint32_t tmpl, uint32_t id, const char* owner, uint32_t teamId,
                   const char* league);
    // Removes a registration with its owner, channel, EF and map block clean-up.
    void Remove(uint32_t tmpl, Registry::iterator it);
    bool SendKey(uint32_t world, uint8_t sub, uint32_t tmpl, uint32_t id) const;
    void RetryStartCounter();

    uint8_t m_ChnlInUse[kCMapTemplateMax + 1][kCMapChannelMax + 1] = {};
    Registry m_Regs[kCMapTemplateMax + 1];
    uint32_t m_IdCounter = 4294966296u;
    uint32_t m_StartCounter = 0;
    uint32_t m_Loaded = 0;
    uint32_t m_LoadInFlight = 0;  // a load is queued and its result not yet in
    uint32_t m_SaveDue = 0;       // the write-back is still to be queued
    uint32_t m_RetriedAt = 0;     // the second of the last retry
    uint32_t m_RecycleCursor = 0;
    std::set<SMapInstanceKey, SKeyLess> m_Battles;
    std::vector<SWorldEntry> m_Worlds;
    int32_t m_WorldNum = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterMapMgr* SGetCenterMapMgr();
