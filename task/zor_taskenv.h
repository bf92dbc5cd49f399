// STaskEnvCall: one call of a function of the task scripts' table "TaskEnv" in the calling
// core's script state, its arguments chained (Val, Obj, Player); a missing or failing function
// gives no answer. Lives on the caller's stack for one call; called on a runner thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "script/zor_scripteventcall.h"

class SPlayer;

class STaskEnvCall : public SScriptEventCall {
public:
    explicit STaskEnvCall(const char* function);
    // The player as a script object of type "SPlayer".
    STaskEnvCall& Player(SPlayer* player) {
        Obj(player, "SPlayer");
        return *this;
    }
    template <class T>
    STaskEnvCall& Arg(T value) {
        Val(value);
        return *this;
    }
    STaskEnvCall& Object(void* object, const char* type) {
        Obj(object, type);
        return *this;
    }
    // A table holding 1 at key k (0, 1, ...) for each k whose mark is set.
    STaskEnvCall& MarkTable(const uint8_t* marks, uint32_t count);
    // Runs the call: its first result as a 32-bit integer, none when the call failed or gave
    // nothing that reads as one.
    std::optional<uint32_t> Answer();
};
