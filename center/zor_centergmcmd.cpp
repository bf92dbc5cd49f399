#include "center/zor_centergmcmd.h"

#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

SCenterGMCmd::~SCenterGMCmd() = default;

void SCenterGMCmd::SendLog(int32_t event, const char* text, int32_t level) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, event, level, 0);
}
