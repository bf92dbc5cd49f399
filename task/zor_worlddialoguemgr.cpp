/*
 * Publishes the module as a script global before any dialogue script runs, so the scripts can
 * already use it while loading, then runs the preload script and the numbered ones in ascending
 * order.
 */
#include "task/zor_worlddialoguemgr.h"

#include <cstdio>

#include "config/zor_pakfile.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

namespace {

constexpr const char* kPreloadScript = "./scripts/dialogue/preload_s.lua";
constexpr const char* kNumberedScript = "./scripts/dialogue/%u_s.lua";

}  // namespace

SWorldDialogueMgr::~SWorldDialogueMgr() = default;

bool SWorldDialogueMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldDialogueMgr"}) ||
        !env->SetGlobal("DlgMgr"))
        return false;
    return ReloadScripts() != 0;
}

// The preload script runs again on each call, while the numbered files go through IsLoaded first.
uint32_t SWorldDialogueMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->DoFile(kPreloadScript)) return 0;
    for (uint32_t n = 1; n <= kMaxDialogueFiles; ++n) {
        char path[64];
        std::snprintf(path, sizeof path, kNumberedScript, n);
        {
            // The files are numbered without gaps: the first that cannot be opened ends them.
            SPakfile file;
            // Opening is only a probe: it tells a missing file, which ends the loop, from a script
            // that fails to run, which does not.
            if (!file.Open(path, nullptr, kPakfileRead, 1)) break;
        }
        if (env->IsLoaded(path)) continue;
        env->DoFile(path);
    }
    return 1;
}
