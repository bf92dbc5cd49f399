// SCenterGlobalTaskMgr: the center's global tasks (database id 8, script global "CGTask"). It owns
// the persistence of the 500 global task values of the shared block (loaded at start-up as one
// 2000-byte record, saved at most once a second after a change and once more at shut-down), the
// server's opening moment (shared slot 6663, from the database), the 4096 task switches (rebuilt
// from the task table at every start, changed with the task scripts' hooks and a notice to every
// world), the 256 temporary values, and the opening and closing of scheduled activities by their
// time windows with banners to everyone; it also drives the global boss's center passes. The
// worlds read and write the same slots through their own global task agent; only this module
// writes the values to the database.
// Center core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_centershrdata.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCenterGlobalTaskMgr : public ICenterLogicModule, public SGlobalTaskValues {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterGlobalTaskMgr;

    static constexpr int32_t kGlobalRecord = 0;
    static constexpr uint32_t kTmpFirst = 512;  // temporary value 1
    static constexpr uint32_t kTmpCount = 256;
    static constexpr uint32_t kSwitchFirst = 1028;  // task switch 1
    static constexpr uint32_t kSwitchCount = 4096;
    static constexpr uint32_t kForceOpenSlot = 6762;
    // Context byte 1 of the module's database calls.
    static constexpr uint8_t kDbSave = 0;
    static constexpr uint8_t kDbValues = 1;
    static constexpr uint8_t kDbOpenTime = 2;
    // Load-state bits.
    static constexpr uint32_t kLoadedValues = 1;
    static constexpr uint32_t kLoadedOpenTime = 2;
    // Banners of a scheduled activity: its opening is near, it has opened.
    static constexpr uint32_t kBannerSoon = 2125;
    static constexpr uint32_t kBannerOpened = 2126;
    static constexpr uint32_t kBannerGap = 720;     // seconds between two "soon" banners
    static constexpr int32_t kBannerLead = 360;     // "soon" within these seconds before opening
    static constexpr uint32_t kFinalSaveWait = 30;  // seconds shut-down waits for the final save
    static constexpr const char* kPreloadScript = "./scripts/task/preload_center.lua";

    ~SCenterGlobalTaskMgr() override;

    // Publishes "CGTask", runs the preload script, rebuilds the switches, registers the
    // once-a-second routine and asks for the values and the opening moment; false at the first
    // step that fails.
    bool Init() override;
    void Unit() override;
    // Ready once the values and the opening moment are loaded; a load that failed is asked for
    // again a second later.
    bool StartupLoop() override;
    void NotifyShutdown() override;
    bool ShutdownLoop() override;
    void ProcessDbRet(IProcResult* result) override;

    // Script values: the low 32 bits of the number, so -1 is stored as 0xFFFFFFFF.
    void ChgTaskVal(uint32_t n, int64_t value) { SChgGlobalTaskUShrData(n, uint32_t(value)); }
    void ChgTaskUVal(uint32_t n, int64_t value) { SChgGlobalTaskUShrData(n, uint32_t(value)); }
    int32_t GetTmpTaskVal(uint32_t n) const;
    uint32_t GetTmpTaskUVal(uint32_t n) const { return uint32_t(GetTmpTaskVal(n)); }
    void ChgTmpTaskVal(uint32_t n, int64_t value);
    void ChgTmpTaskUVal(uint32_t n, int64_t value) { ChgTmpTaskVal(n, value); }
    // Switch n (1..4096); 0 outside.
    uint32_t GetTaskEnbaled(uint32_t n) const;
    // Stores a new switch value, calls TaskEnv.OnTaskEnable or OnTaskDisable and tells every
    // world ("GTask:ChgTaskEnbaled"); nothing for n outside 1..4096 or an unchanged value.
    void ChgTaskEnbaled(uint32_t n, int64_t value);
    // Local time now: weekday 0 (Sunday) .. 6, hour, minute.
    int32_t GetCurWeakDay() const;
    int32_t GetCurDayHour() const;
    int32_t GetCurMinitue() const;

    // Queues the 2000-byte record of the values (never before they were loaded: true without a
    // call); false when it cannot be queued, and then the changed flag is raised again. The
    // shut-down save is left out when the values are what was last loaded or saved, so a server
    // that changed nothing never writes back a record another one has replaced meanwhile.
    bool Save(uint32_t final);
    // The once-a-second routine: a save after a change, the scheduled activities, then the
    // global boss's center step.
    void TimeTrigger1FPS();
    // The 100 ms routine: a pending global boss ranking is published when its lock is free.
    void TimeTrigger10FPS();

    uint32_t GetLoadState() const { return m_LoadState; }

private:
    struct SActivityGState {
        uint32_t taskId;
        uint32_t lastBanner;  // Unix seconds of the last banner, 0 at first
    };
    // A load not yet answered, answered, or refused at a moment (asked again a second later).
    struct SLoad {
        uint32_t done = 0;
        uint32_t failedAt = 0;
    };

    // The values as the 2000-byte record.
    static void Copy(uint8_t (&blob)[kCShrGlobalTaskBlockSize]);
    void RebuildSwitches();
    void CheckActivities(uint32_t now);
    bool AskValues();
    bool AskOpenTime();
    void OnValues(IProcResult* result);
    void OnOpenTime(IProcResult* result);
    void OnSaved(IProcResult* result, uint32_t final);
    static bool Succeeded(IProcResult* result) {
        return result->GetRetCode() != 0 && result->GetExeCode() == 0;
    }

    uint32_t m_LoadState = 0;
    uint8_t m_Stored[kCShrGlobalTaskBlockSize] = {};  // the values as last loaded or saved
    bool m_StoredValid = false;                       // false once a save was refused
    uint32_t m_FinalSaveTime = 0;
    uint32_t m_FinalSaved = 0;
    SLoad m_ValuesLoad;
    SLoad m_OpenTimeLoad;
    std::vector<SActivityGState> m_Activities;
};

// The center core's module; null without a center core. Center thread.
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr();
