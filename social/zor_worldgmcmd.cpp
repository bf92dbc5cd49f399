#include "social/zor_worldgmcmd.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_stream.h"
#include "script/zor_scriptconsts.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "task/zor_funcswitchcfg.h"

namespace {

constexpr uint32_t kReportSize = 32768;

}  // namespace

SWorldGMCmd::~SWorldGMCmd() = default;

bool SWorldGMCmd::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SWorldGMCmd"}) && env->SetGlobal("GM");
}

void SWorldGMCmd::FuncSwitchEnable(uint32_t id, uint32_t on) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        SPlayer* player = g_Players.Get(i);
        if (player == nullptr || !player->IsValid()) break;
        player->GetFuncSwitch().NotifyFuncEnable(id, on);
    }
}

std::string SWorldGMCmd::FormatFuncSwitchEnable() {
    SMemOutput<kReportSize> out(0);
    out << "----Function Switch----\n";
    for (uint32_t id = 1; id < uint32_t(Playerdef::funcswitch_num); ++id) {
        out << "FuncID:" << id << "\tFuncEnable:" << (SIsEnableGlobalFuncSwitch(id) != 0 ? "Open " : "Close")
            << "\tFuncDesc:" << SFuncSwitchQueryer(id).GetStr(kFuncSwitchDesc) << "\n";
    }
    return std::string(out.buffer, out.used);
}

void SWorldGMCmd::OutputFuncSwitchEnable() {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(FormatFuncSwitchEnable().c_str(), 24, 1, 0);
}
