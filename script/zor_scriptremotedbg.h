// The remote script debugger server as start-up sees it: made (unstarted) with the most
// sessions it takes, given the object that checks debugger logins, released at shut-down.
// It accepts no sessions. Made and released on the main thread.
#pragma once

#include <cstdint>

#include "runtime/zor_zorath.h"

class IScriptRemoteDbgAccountValidator {
public:
    virtual bool IsAccountValid(const char* account, const char* password) = 0;

protected:
    ~IScriptRemoteDbgAccountValidator() = default;
};

class IScriptRemoteDbgSvr : public IZorath {
public:
    virtual void SetAccountValidator(IScriptRemoteDbgAccountValidator* validator) = 0;
    virtual IScriptRemoteDbgAccountValidator* GetAccountValidator() = 0;
};

// A new server with reference count 1, or null.
IScriptRemoteDbgSvr* SCreateScriptRemoteDbgSvr(uint32_t maxSessions);
