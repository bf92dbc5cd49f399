/*
 * Carries out one live update of tables and scripts at a time, as a state machine that a timed
 * task advances step by step. A queued request is begun by the updater, applied to the center once
 * readers may update, then sent to each world, and closed when all of them have reported back.
 * Each world has its own small state, so that sending can be retried and reports matched. The free
 * functions at the end are the entry points, which reach the manager through SGetCenterUpdateMgr.
 */
#include "server/zor_centerupdatemgr.h"

#include <cstdio>
#include <string>

#include "runtime/zor_stream.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_centercore.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_corecfglist.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kUpdateLevel = 8;  // once a second
constexpr int32_t kToWorldBuffer = 8192;

// The timer takes a plain function and a context pointer, so this passes the call on to the
// object.
void Routine(void* mgr) {
    static_cast<SCenterUpdateMgr*>(mgr)->UpdateRoutine();
}

}  // namespace

SCenterUpdateMgr::~SCenterUpdateMgr() {
    Unit();
}

bool SCenterUpdateMgr::Init() {
    if (g_CfgMgr == nullptr || (m_Updater = g_CfgMgr->AquireCfgUpdater(1)) == nullptr) return false;
    m_WorldNum = SGetWorldNum();
    // A count that is not positive becomes 0, as a negative one would turn into a huge size.
    m_WorldStates.assign(static_cast<size_t>(m_WorldNum > 0 ? m_WorldNum : 0), kWorldNone);
    Clear();
    SRegTimeTask(kUpdateLevel, Routine, this);
    return true;
}

void SCenterUpdateMgr::Unit() {
    m_WorldStates.clear();
    if (m_Updater != nullptr) m_Updater->Release();
    m_Updater = nullptr;
}

void SCenterUpdateMgr::Clear() {
    m_Names.clear();
    m_CenterCmd.clear();
    m_WorldCmd.clear();
    m_State = kIdle;
    for (uint32_t& s : m_WorldStates) s = kWorldNone;
}

int32_t SCenterUpdateMgr::QueueUpdateTask(const std::list<std::string>& names, const char* centerCmd,
                                          const char* worldCmd) {
    // There is no waiting list: a request made while another is in progress is refused with 0, and
    // the caller has to repeat it.
    if (m_Updater == nullptr || m_State != kIdle) return 0;
    m_CenterCmd = centerCmd != nullptr ? centerCmd : "";
    m_WorldCmd = worldCmd != nullptr ? worldCmd : "";
    m_Names = names;
    m_State = kQueued;
    return 1;
}

void SCenterUpdateMgr::Cancel() {
    if (m_Updater != nullptr) m_Updater->CancelUpdate();
    // Does not go straight to idle, because Finish has to wait until the updater has stopped and
    // then close the update.
    m_State = kFinishing;
}

void SCenterUpdateMgr::NotiWorldUpDone(uint32_t worldId) {
    if (worldId < 1 || worldId > m_WorldStates.size()) return;
    // Only a world that was told can become done. A report that arrives after Clear finds
    // kWorldNone and is dropped, and a repeated one changes nothing.
    if (m_WorldStates[worldId - 1] == kWorldTold) m_WorldStates[worldId - 1] = kWorldDone;
}

// Meant to be called repeatedly: it sends only to worlds still in kWorldToTell and returns true
// once every world is done. If sending to world 2 of 3 fails, worlds 1 and 3 become told and just
// world 2 is tried again on the next call. With no worlds it is true at once.
bool SCenterUpdateMgr::TellWorlds() {
    bool complete = true;
    for (uint32_t w = 1; w <= m_WorldStates.size(); ++w) {
        uint32_t& state = m_WorldStates[w - 1];
        if (state == kWorldToTell) {
            uint8_t buffer[kToWorldBuffer];
            int32_t header = SC2WRPCPackHeader("SWorldDoUpdate", buffer, kToWorldBuffer);
            if (header >= 0) {
                // The command is packed right behind the header, so the length sent is the sum of
                // both parts.
                SScriptValPacker packer(buffer + header, kToWorldBuffer - header);
                if (packer.PushVal(m_WorldCmd.c_str()) &&
                    SSendMsgToWorld(w, buffer, static_cast<uint32_t>(header + packer.GetPackedSize()))) {
                    state = kWorldTold;
                }
            }
        }
        if (state != kWorldDone) complete = false;
    }
    return complete;
}

void SCenterUpdateMgr::Finish() {
    // The state stays kFinishing, so the next turn asks again.
    if (m_Updater->IsUpdating()) return;
    SStrOutput text;
    text << "UpdateResult[";
    for (const std::string& name : m_Names) {
        if (name.empty()) continue;
        text << name << " State " << static_cast<int>(m_Updater->GetTaskStatus(name.c_str())) << " ";
    }
    text << "]" << SOEndl();
    SSysDbgLog(text.GetText().c_str(), kSysLogUpdate, kSysLevelInfo, kSysLogNoDb);
    // The task states are read above, before the update is closed. Clear then returns to idle, and
    // a new request can be accepted.
    m_Updater->EndUpdate();
    Clear();
}

void SCenterUpdateMgr::CenterReaderUpdate() {
    // The tables are updated first, so that the center command below already runs against the new
    // ones.
    if (ICoreCfgList* list = SGetCurCoreCfgList()) list->UpdateAll();
    if (IScriptEnv* env = SGetScriptEnv()) {
        env->ClearLoadedHistry();
        // Global data is open to changes only while the command runs and is closed again whatever
        // its outcome.
        env->EnableGlobalDataModify(1);
        if (!m_CenterCmd.empty()) env->DoString(m_CenterCmd.c_str());
        env->EnableGlobalDataModify(0);
    }
}

void SCenterUpdateMgr::UpdateRoutine() {
    if (m_Updater == nullptr) return;
    switch (m_State) {
        case kQueued:
            if (m_Updater->BeginUpdate(m_Names) != 0) {
                m_State = kBuilding;
            } else {
                // An update that cannot begin is dropped and the manager is idle again; no
                // UpdateResult line is written for it.
                Clear();
            }
            break;
        case kBuilding:
            if (!m_Updater->IsReaderCanUpdate()) break;
            CenterReaderUpdate();
            // The worlds are marked only after the center has updated itself, and falling through
            // tells them in the same turn.
            for (uint32_t& s : m_WorldStates) s = kWorldToTell;
            m_State = kWorlds;
            [[fallthrough]];
        case kWorlds:
            if (TellWorlds()) {
                // The updater hears that reading is done only after the center and all worlds have
                // finished; earlier, a world could still be switching over.
                m_Updater->NotifyReaderUpdateDone();
                m_State = kFinishing;
            }
            break;
        case kFinishing:
            Finish();
            break;
        default:
            break;
    }
}

// Takes over from UpdateRoutine during the core's last loop, where timed tasks no longer run. Each
// call moves one step towards idle, and only a call that finds the manager idle returns true; a
// queued request, for example, is cleared by the first call and confirmed by the second.
bool SCenterUpdateMgr::ShutdownLoop() {
    switch (m_State) {
        case kIdle:
            return true;
        case kQueued:
            Clear();
            break;
        case kBuilding:
            Cancel();
            break;
        case kWorlds:
            // If every world has already reported, the update is completed normally; otherwise it
            // is cancelled instead of waiting for them.
            if (TellWorlds()) {
                m_Updater->NotifyReaderUpdateDone();
                m_State = kFinishing;
            } else {
                Cancel();
            }
            break;
        case kFinishing:
            Finish();
            break;
        default:
            break;
    }
    return false;
}

int32_t SUpdateCfg(const char* name) {
    SCenterUpdateMgr* mgr = SGetCenterUpdateMgr();
    if (mgr == nullptr || name == nullptr || *name == '\0') return 0;
    return mgr->QueueUpdateTask({name}, "", "");
}

int32_t SUpdateWorldScript(const char* command) {
    SCenterUpdateMgr* mgr = SGetCenterUpdateMgr();
    if (mgr == nullptr || command == nullptr || *command == '\0') return 0;
    return mgr->QueueUpdateTask({}, "", command);
}

int32_t SCancelUpdateCfg() {
    if (SCenterUpdateMgr* mgr = SGetCenterUpdateMgr()) mgr->Cancel();
    return 1;
}

void SNotiWorldUpDone(uint32_t worldId) {
    if (SCenterUpdateMgr* mgr = SGetCenterUpdateMgr()) mgr->NotiWorldUpDone(worldId);
}

void SUpdate(const char* name1, const char* name2, const char* name3, const char* centerCmd,
             const char* worldCmd) {
    printf("Update Cmd Begin\n");
    std::list<std::string> names;
    // The list has three entries in every case. A null becomes an empty string, since a
    // std::string cannot be built from null, and Finish leaves empty names out of its result.
    for (const char* name : {name1, name2, name3}) names.push_back(name != nullptr ? name : "");
    SCenterUpdateMgr* mgr = SGetCenterUpdateMgr();
    // Success means only that the request was queued. The work follows in later timer turns, and
    // its outcome appears in the UpdateResult log line.
    bool queued = mgr != nullptr && mgr->QueueUpdateTask(names, centerCmd, worldCmd) != 0;
    printf(queued ? "Update Processing\n" : "Update Failed\n");
    fflush(stdout);
}
