// The look-ups behind the table accessors: the current table of a slot of the calling
// core's own list, read without a lock or a look-up by name. A world table comes from the
// calling world core's list, a center table from the center core's, and a table both lists
// hold from the list of the calling core's type. Each gives null where its list is missing
// (off the cores, a world accessor on the center) and before the list holds the table;
// fetch a table again after each switch of the list instead of keeping the pointer.
// Runner threads only (the center look-up: code that runs on the center core).
#pragma once

#include "assembly/zor_centercfglist.h"
#include "assembly/zor_worldcfglist.h"
#include "server/zor_servercore.h"

// The calling thread's core's list as what it is; both null off the cores.
struct SCoreCfgLists {
    SWorldCfgList* world = nullptr;
    SCenterCfgList* center = nullptr;
};

inline SCoreCfgLists SGetCoreCfgLists() {
    const SServerCore* core = SGetCurServerCore();
    ICoreCfgList* list = core != nullptr ? core->GetCfgList() : nullptr;
    if (list == nullptr) return {};
    // A world core holds a world list and the center the center list (SCreate...CfgList).
    if (core->GetCoreType() == ZOR_CORE_WORLD) return {static_cast<SWorldCfgList*>(list), nullptr};
    return {nullptr, static_cast<SCenterCfgList*>(list)};
}

template <class T>
T* SWorldTable(SWorldCfgList::SSlot slot) {
    const SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? static_cast<T*>(list->GetCfg(slot)) : nullptr;
}

template <class T>
T* SCenterTable(SCenterCfgList::SSlot slot) {
    const SCenterCfgList* list = SGetCenterCfgList();
    return list != nullptr ? static_cast<T*>(list->GetCfg(slot)) : nullptr;
}

template <class T>
T* SCoreTable(SWorldCfgList::SSlot world, SCenterCfgList::SSlot center) {
    const SCoreCfgLists lists = SGetCoreCfgLists();
    if (lists.world != nullptr) return static_cast<T*>(lists.world->GetCfg(world));
    return lists.center != nullptr ? static_cast<T*>(lists.center->GetCfg(center)) : nullptr;
}
