// Test support of the task tests: the test scripts note what the task scripts were asked in
// the global list "Calls"; TakeScriptCalls reads it, joined by ";", and empties it.
#pragma once

#include <string>

#include "script/zor_scriptenv.h"

namespace tasktest {

inline std::string TakeScriptCalls(IScriptEnv* env) {
    env->DoString("Result = table.concat(Calls, ';') Calls = {}");
    const int top = env->GetTopIdx();
    std::string out;
    if (env->GetGlobal("Result", 0, nullptr)) env->ToVal(-1, out);
    env->SetTopIdx(top);
    return out;
}

}  // namespace tasktest
