// ICoreCfgList: what a core does with its table list: fill it when the core starts, switch
// its readers to the reloaded tables between two passes, and empty it when the core ends.
// The lists themselves (a world core's, the center's) name the tables of the whole game
// and are defined in the assembly above, with the factories declared here.
// A list is created with its core on the main thread and used on that core's thread only.
#pragma once

#include <memory>

class ICoreCfgList {
public:
    virtual ~ICoreCfgList() = default;
    // Acquires a reader of every table of the list: 1, or 0 at the first name that is not
    // registered (the readers acquired before it stay until Unit).
    virtual int Init() = 0;
    // Switches every reader whose table was replaced.
    virtual void UpdateAll() = 0;
    // Releases every reader; the list's accessors read null until the next Init.
    virtual void Unit() = 0;
};

// An empty list of a world core and of the center core.
std::unique_ptr<ICoreCfgList> SCreateWorldCfgList();
std::unique_ptr<ICoreCfgList> SCreateCenterCfgList();
