/*
 * Binds the cooldown table to its path and turns a missing table into an invalid row.
 */
#include "task/zor_cooldowncfg.h"

SCoolDownCreator SCoolDownCfg::m_Creator("./settings/player/cooldowncfg.txt");

STabRowQueryer SCoolDownCfgQueryer(uint32_t id) {
    const SCoolDownCfg* table = SGetCoolDownCfg();
    return table != nullptr ? table->GetIdRow(id) : STabRowQueryer();
}
