/*
 * Binds the sweep table to its settings file and leaves a queryer default-built while no table
 * exists.
 */
#include "map/zor_instancecleancfg.h"

SInstanceCleanCreator SInstanceCleanCfg::m_Creator("./settings/map/instanceclean.txt");

SInstanceCleanCfgQueryer::SInstanceCleanCfgQueryer(uint32_t rule) {
    const SInstanceCleanCfg* table = SGetInstanceCleanCfg();
    if (table != nullptr) *static_cast<STabRowQueryer*>(this) = table->GetIdRow(rule);
}
