// SStatusMgr: the world's status module, one per world core. It creates status objects from
// the process-wide pool and destroys them, counts the live statuses of each template,
// prints that count on request, and loads the status scripts ("StatusEnv") into its core's
// script state; it sets itself as the script global "StatusMgr". It handles no messages and
// registers no time task (actors tick their statuses). World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "actor/zor_status.h"
#include "server/zor_logicmodule.h"

struct SSortStatisticInfo {
    uint32_t templateId;
    int32_t count;
};

class SStatusMgr : public IWorldLogicModule {
public:
    ~SStatusMgr() override;

    // Fails without a script state, when "StatusMgr" cannot be set or the scripts do not load.
    bool Init() override;

    // A new status of the template (1..template count), with the given id when it is not 0;
    // null for a bad template or an exhausted pool.
    SStatus* CreateStatus(unsigned int templateId, unsigned int id);
    // The two halves of CreateStatus, for a caller that may not keep the status of a template
    // it has found: Reserve takes a constructed block and draws its id (null, id untouched, for
    // an exhausted pool); MakeReserved initializes it and counts it, or gives it back and
    // answers false; a reserved status that is not made goes back through DropReserved,
    // uncounted.
    SStatus* ReserveStatus(unsigned int& id);
    bool MakeReserved(SStatus* status, unsigned int templateId, unsigned int id);
    void DropReserved(SStatus* status);
    // Unit, destruction and the block back to the pool; no message, no script. Null: nothing.
    void DestroyStatus(SStatus* status);
    // A new "StatusEnv", each template's "./scripts/status/statusevent/%d.lua" (missing or
    // failing files skipped), then "./scripts/status/preload.lua", whose result it answers.
    bool ReloadScripts();
    // The template exists, category is not 0 and one of its three categories equals it.
    bool IsCate(unsigned int templateId, unsigned int category) const;
    // Logs the live count of every template counted at least threshold times, largest first.
    void OutputStatistic(int threshold);
    // The statistic text OutputStatistic logs.
    std::string FormatStatistic(int threshold);
    // Live statuses of a template made by this module.
    int32_t GetStatisticCount(uint32_t templateId) const;

private:
    std::map<uint32_t, int32_t> m_Statistic;
    std::vector<SSortStatisticInfo> m_Sort;  // scratch of OutputStatistic
};

// The calling world core's module; null off the world threads.
SStatusMgr* SGetStatusMgr();
