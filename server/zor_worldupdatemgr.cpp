/*
 * Carries out a world's live update and reports it to the center until the report is sent.
 * DoUpdate reloads the tables, runs the command and sets m_NotifyPending; Notify packs the answer
 * and clears the flag only after a successful send. The task registered in Init calls Notify
 * again, so a failed send is repeated without repeating the update.
 */
#include "server/zor_worldupdatemgr.h"

#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_corecfglist.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "server/zor_worldmodulemgr.h"

namespace {

constexpr uint32_t kUpdateLevel = 8;  // once a second
constexpr int32_t kToCenterBuffer = 10240;

void Routine(void* mgr) {
    static_cast<SWorldUpdateMgr*>(mgr)->UpdateRoutine();
}

}  // namespace

SWorldUpdateMgr::~SWorldUpdateMgr() = default;

bool SWorldUpdateMgr::Init() {
    SRegTimeTask(kUpdateLevel, Routine, this);
    return true;
}

void SWorldUpdateMgr::DoUpdate(const char* command) {
    if (ICoreCfgList* list = SGetCurCoreCfgList()) list->UpdateAll();
    if (IScriptEnv* env = SGetScriptEnv()) {
        env->EnableGlobalDataModify(1);
        env->ClearLoadedHistry();
        // A failed command is only logged: global data is locked again below and the center still
        // gets its answer, which carries the world id and no result.
        if (command != nullptr && *command != '\0' && !env->DoString(command)) {
            SSysDbgLog("SWorldUpdateMgr do scripit cmd failed.", kSysLogUpdate, kSysLevelInfo, kSysLogNoDb);
        }
        env->EnableGlobalDataModify(0);
    }
    // Set before the call, because Notify returns at once unless the flag is 1.
    m_NotifyPending = 1;
    Notify();
}

void SWorldUpdateMgr::UpdateRoutine() {
    Notify();
}

void SWorldUpdateMgr::Notify() {
    if (m_NotifyPending != 1) return;
    uint8_t buffer[kToCenterBuffer];
    int32_t header = SW2CRPCPackHeader("SNotiWorldUpDone", buffer, kToCenterBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buffer + header, kToCenterBuffer - header);
    if (!packer.PushVal(static_cast<unsigned int>(SGetCurWorldId()))) return;
    if (SSendMsgToCenter(buffer, static_cast<uint32_t>(header + packer.GetPackedSize()))) m_NotifyPending = 0;
}

void SWorldDoUpdate(const char* command) {
    if (SWorldUpdateMgr* mgr = SGetWorldUpdateMgr()) mgr->DoUpdate(command);
}
