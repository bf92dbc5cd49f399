/*
 * Reads and writes shared slots by adding a fixed base to a range-checked id, and spreads an
 * activity's switch on this world in a fixed order: own set, task scripts, then players. The
 * shared enabled flag is only read here, so GetTaskEnbaled and the own set are separate sources.
 */
#include "task/zor_worldglobaltaskagentmgr.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"

SWorldGlobalTaskAgentMgr::~SWorldGlobalTaskAgentMgr() = default;

bool SWorldGlobalTaskAgentMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SWorldGlobalTaskAgentMgr"}) &&
           env->SetGlobal("GTask");
}

int32_t SWorldGlobalTaskAgentMgr::GetTmpTaskVal(uint32_t id) const {
    // Id 1 maps to slot 512 and id 256 to slot 767; the range check keeps other ids out of
    // neighbouring slots.
    return id >= 1 && id <= kTmpValNum ? SGetCenterComShrData(int32_t(id + kTmpSlotBase)) : 0;
}

void SWorldGlobalTaskAgentMgr::ChgTmpTaskVal(uint32_t id, int32_t value) {
    if (id >= 1 && id <= kTmpValNum) SChgCenterComShrData(int32_t(id + kTmpSlotBase), value);
}

uint32_t SWorldGlobalTaskAgentMgr::GetTaskEnbaled(uint32_t task) const {
    return task >= 1 && task <= kTaskNum ? SGetCenterUComShrData(int32_t(task + kEnabledSlotBase)) : 0;
}

void SWorldGlobalTaskAgentMgr::ChgTaskEnbaled(uint32_t task, uint32_t enable) {
    if (task < 1 || task > kTaskNum || SGetTaskCategory(task) != tt_activity) return;
    // The set changes first, so code reached from the script call below finds the new state in
    // GetEnabledTasks.
    if (enable != 0) {
        m_Enabled.insert(task);
    } else {
        m_Enabled.erase(task);
    }
    STaskEnvCall("SetTaskEnabled").Arg(task).Arg(enable).Run();
    SPlayerSet* players = SGetPlayerSet();
    if (players == nullptr) return;
    for (int32_t i = players->BeginInterator(); i >= 0; i = players->NextIterator()) {
        SPlayer* player = g_Players.Get(i);
        if (player == nullptr || !player->IsValid()) break;
        player->GetTask().SyncRuntimeActivity(task, enable);
    }
}
