// SConstellationMgr: the world's constellation module (center id 13, database id 9, script global
// "ConstellaMgr"). It holds no state: it hands the center's speed-match result to the player's client and
// the birthday store's result to the player's constellation, and offers the lookups of the constellation
// tables. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SConstellationMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kConstellationMgr;

    ~SConstellationMgr() override;
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // The sign of a date; -1 outside the calendar.
    int32_t GetConstellByDataTime(int32_t month, int32_t day) const;
    int32_t GetStarNum(int32_t sign) const;
    // Star k of a sign: its attribute (-1 without the star) and value (0).
    int32_t GetStarAddAttrType(int32_t sign, int32_t k) const;
    int32_t GetStarAddAttrVal(int32_t sign, int32_t k) const;
    // The values of the first min(stars, star count) stars of the sign whose attribute is attr.
    int32_t GetStarAddAttrValByNum(int32_t sign, int32_t attr, int32_t stars) const;
    // Completion bonus k of a sign: its attribute (-1) and value (0).
    int32_t GetStampAddAttrType(int32_t sign, int32_t k) const;
    int32_t GetStampAddAttrVal(int32_t sign, int32_t k) const;
    int32_t GetOpenFuncLv() const;
};

// The calling world core's module; null off the world threads.
SConstellationMgr* SGetConstellationMgr();
