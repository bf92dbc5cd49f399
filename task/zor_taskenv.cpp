/*
 * Carries a call into the task scripts: the constructor names the function, chained calls add
 * arguments, and Answer runs it.
 */
#include "task/zor_taskenv.h"

#include "server/zor_servercore.h"

STaskEnvCall::STaskEnvCall(const char* function)
    : SScriptEventCall(SGetScriptEnv(), SSDataPath("TaskEnv", function), 0) {}

std::optional<uint32_t> STaskEnvCall::Answer() {
    uint32_t answer = 0;
    if (!First(answer)) return std::nullopt;
    return answer;
}

STaskEnvCall& STaskEnvCall::MarkTable(const uint8_t* marks, uint32_t count) {
    IScriptEnv* env = Env();
    if (env == nullptr || !env->PushTable(0)) {
        Refuse();
        return *this;
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (marks[k] == 0) continue;
        // With key and value pushed, the table lies at index -3; clear marks leave no key.
        if (!env->PushVal(int(k)) || !env->PushVal(1) || !env->SetTableField(-3)) Refuse();
    }
    return *this;
}
