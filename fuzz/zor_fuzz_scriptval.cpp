// Packed script values (the arguments of every script call that crosses a core, a server
// or the client link), pushed onto a script stack.
#include "fuzz/zor_fuzzsupport.h"
#include "script/zor_scriptenv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static IScriptEnv* env = SCreateScriptEnv("Fuzz", 1);
    const int top = env->GetTopIdx();
    env->PushVal(SSCRIPTPAKARG{data, static_cast<int32_t>(size)});
    env->SetTopIdx(top);
    return 0;
}
