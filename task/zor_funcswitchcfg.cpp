/*
 * Binds the switch table to its path and turns a missing table into an invalid row.
 */
#include "task/zor_funcswitchcfg.h"

SFuncSwitchCfgCreator SFuncSwitchCfg::m_Creator("./settings/player/funcswitchcfg.txt");

STabRowQueryer SFuncSwitchQueryer(uint32_t id) {
    const SFuncSwitchCfg* table = SGetFuncSwitchCfg();
    return table != nullptr ? table->GetIdRow(id) : STabRowQueryer();
}
