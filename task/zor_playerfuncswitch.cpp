/*
 * Online packs a script table of number and state pairs behind the RPC header in one stack buffer,
 * and sends nothing if the header or a push fails. NotifyFuncEnable tells the client about a
 * single switch under the same row filter.
 */
#include "task/zor_playerfuncswitch.h"

#include <algorithm>

#include "player/zor_clientcall.h"
#include "server/zor_centershrdata.h"
#include "task/zor_funcswitchcfg.h"

void SPlayerFuncSwitch::Online() {
    const SFuncSwitchCfg* table = SGetFuncSwitchCfg();
    if (table == nullptr || table->GetRowNum() <= 0) return;
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("FuncSwitch", buf, kClientCallBuffer);
    if (header < 0) return;
    // 320 pairs of two tagged numbers fit the buffer.
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    bool packed = packer.BeginPushTable();
    const uint32_t last = std::min(uint32_t(table->GetRowNum()), kMaxSwitch);
    for (uint32_t n = 1; packed && n <= last; ++n) {
        // Rows and keys count from 0 but switch numbers from 1, so switch 5 is filtered by row 4
        // and sent under key 4.
        if (table->GetInt(int(n - 1), kFuncSwitchNotifyClient) == 0) continue;
        packed = packer.PushVal(int(n - 1)) && packer.PushVal(uint32_t(SIsEnableGlobalFuncSwitch(n) != 0));
    }
    if (packed && packer.EndPushTable())
        SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}

void SPlayerFuncSwitch::NotifyFuncEnable(uint32_t id, uint32_t on) {
    if (id > kMaxSwitch) return;
    const STabRowQueryer row = SFuncSwitchQueryer(id);
    if (!row.IsValid() || row.GetInt(kFuncSwitchNotifyClient) == 0) return;
    SSendClientCall(m_PlayerIndex, "NtyFuncEnable", id, uint32_t(on != 0));
}
