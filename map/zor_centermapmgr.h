// SCenterMapMgr: the center's map module (world message id 2, database id 7). It keeps the
// defaults of its interface (ready at once, no message handled) and tells the player transport
// which world hosts a map a player may enter: channel maps stand on the world that opens them.
// Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterMapMgr : public ICenterLogicModule {
public:
    ~SCenterMapMgr() override;

    // The world hosting a copy of template tmpl with id id that a player may enter, 0 for none
    // (an unknown template or an instance map); the copy's id is stored through outId.
    uint32_t FindEnterableInsWorld(uint32_t tmpl, uint32_t id, uint32_t* outId) const;
};

// The center core's module; null without a center core. Center thread.
SCenterMapMgr* SGetCenterMapMgr();
