// The logic-module interfaces: ILogicModule (Init, Unit), ISvrLogicModule (readiness,
// shut-down and database results), IWorldLogicModule (client and center messages) and
// ICenterLogicModule (world messages and world events), and the routing ids of the modules.
// Every operation has a default that does nothing or reports success. A module is called on
// its core's thread only.
#pragma once

#include <cstdint>

#include "db/zor_dbservice.h"

class ILogicModule {
public:
    virtual ~ILogicModule() = default;
    virtual bool Init() { return true; }
    virtual void Unit() {}
};

class ISvrLogicModule : public ILogicModule {
public:
    virtual bool StartupLoop() { return true; }
    virtual void NotifyShutdown() {}
    virtual bool ShutdownLoop() { return true; }
    virtual void ProcessDbRet(IProcResult*) {}
};

class IWorldLogicModule : public ISvrLogicModule {
public:
    virtual void ProcessClientMsg(int32_t, const uint8_t*, int32_t) {}
    virtual void ProcessCenterMsg(const uint8_t*, int32_t) {}
};

class ICenterLogicModule : public ISvrLogicModule {
public:
    virtual void ProcessWorldMsg(uint32_t, const uint8_t*, int32_t) {}
    virtual void OnWorldConnect(uint32_t) {}
    virtual void OnWorldDisconnect(uint32_t) {}
};

constexpr uint32_t kModuleIdNone = 0xFFFFFFFF;
constexpr uint32_t kModuleTableSize = 256;

// A world module's routing ids, kModuleIdNone where it takes none: the first bytes of the
// client packets it takes (firstFamily..lastFamily), of the center's messages to it and of the
// context of its database results. A module that takes any declares its own as a static
// const kIds, which the module list defines.
struct SWorldModuleIds {
    uint32_t firstFamily;
    uint32_t lastFamily;
    uint32_t centerId;
    uint32_t dbId;
};

// A center module's routing ids: the first bytes of the worlds' messages to it and of the
// context of its database results.
struct SCenterModuleIds {
    uint32_t worldId;
    uint32_t dbId;
};
