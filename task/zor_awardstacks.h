// Award items made in stacks and given to a player, shared by the member gains and the
// server-opening and festival claims: SCreateAwardStacks makes every stack of a count before any
// is given; SAddAwardStack gives one made stack, logs it and records the player's action. World
// core thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "item/zor_itemtemplateid.h"
#include "server/zor_runnerloger.h"

class SPlayer;

struct SAwardLog {
    int32_t gainType;       // the item list's gain type
    int32_t logReason;      // the item-added game log's reason
    int32_t actionKind;     // the recorded spy action
    const char* failRmv;    // logged when a stack the player already owns could not be added
    SSysDbgLogEvent failEvent = kSysLogServer;  // the debug-log event of failRmv
};

// count units of the template in stacks of at most maxStack, bound when bind; false (every
// stack made destroyed, stacks empty) when one cannot be made.
bool SCreateAwardStacks(const SItemTemplateId& id, int32_t count, int32_t maxStack, int32_t bind,
                        std::vector<int32_t>& stacks);
// Gives one made stack; on success the item-added game log (at or above the item log level) and
// the action with player string 56 naming the item. A stack that cannot be added is
// destroyed unless it already belongs to the player, which log.failRmv tells. True when added.
bool SAddAwardStack(SPlayer* player, int32_t stack, const SAwardLog& log);
// A line of the award code in the core's running log, of debug-log event event.
void SLogAwardLine(const char* text, SSysDbgLogEvent event = kSysLogServer);
// The line of a reward neither added nor mailed: the role, the template and the count.
void SLogLostAward(const char* role, const SItemTemplateId& id, int32_t count);
// Destroys the stacks not yet given.
void SDropAwardStacks(const std::vector<int32_t>& stacks, size_t from);
