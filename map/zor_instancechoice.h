// SInstanceChoice: the instance choice table "./settings/map/instancechoice.txt" (registered as
// "InstanceChoice"). Each row is a group (id = row position + 1) of up to 15 instance map slots
// offered together, each with a level mask and an entry condition. From the rows it derives, per
// map template 0..512, the group and slot offering it, its lowest offered level, its condition
// and the maps whose condition it is. A slot naming a template above 512 refuses the table at
// load. Built on the loading thread, then read-only; readers use it within one call.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "map/zor_instancechoicecols.h"

constexpr int32_t kInstChoiceMapCount = 4;
constexpr uint32_t kInstChoiceMaxMap = 512;

constexpr int32_t SInstChoiceCol(int32_t slot, int32_t field) {
    return kInstChoiceSlot0 + kInstChoiceSlotCols * slot + field;
}

class SInstanceChoice;
using SInstanceChoiceCreator = STabTableCreator<SInstanceChoice, &kInstChoiceColList>;

class SInstanceChoice : public STabConfigHelper {
public:
    static SInstanceChoiceCreator m_Creator;

    // One map whose entry condition is the map keeping the entry.
    struct SCondPath {
        uint32_t map;
        int32_t lowestLv;
        int32_t condLv;
    };

    SInstanceChoice(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    // Rebuilds the derived records; false (with the load cause) for a slot above 512.
    bool Varify();

    const std::set<uint32_t>& GetTotalMaps() const { return m_AllMaps; }
    bool HasChoice(uint32_t map, int32_t) const { return Rec(map).group != 0; }
    bool GetChoice(uint32_t map, uint32_t& group, uint32_t& slot) const;
    // True for every level of a map no group offers.
    bool IsLvEnabled(uint32_t map, int32_t lv) const;
    // The lowest level the map's slot offers; 0 for a map no group offers.
    int32_t GetLowestLv(uint32_t map) const { return Rec(map).lowestLv; }
    // The template's parent when it has one, else the map.
    uint32_t GetKeyMap(uint32_t map) const;
    void GetCondMap(uint32_t map, int32_t lv, uint32_t& condMap, int32_t& condLv) const;
    int32_t GetTriggerMapCnt(uint32_t map, int32_t) const { return int32_t(Rec(map).triggers.size()); }
    void GetTriggerMap(int32_t i, uint32_t map, int32_t, uint32_t& outMap, int32_t& outLowest,
                       int32_t& outCondLv) const;

private:
    struct SMapRec {
        uint32_t condMap = 0;
        int32_t condLv = 0;
        int32_t lowestLv = 0;
        uint32_t group = 0;
        uint32_t slot = 0;
        std::vector<SCondPath> triggers;
    };
    const SMapRec& Rec(uint32_t map) const { return m_Recs[map <= kInstChoiceMaxMap ? map : 0]; }

    SMapRec m_Recs[kInstChoiceMaxMap + 1];  // entry 0 stays empty for ids outside 1..512
    std::set<uint32_t> m_AllMaps;
};

// The calling core's current table, null off the runner threads.
SInstanceChoice* SGetInstanceChoice();

// The row of group g (row g - 1); invalid for a group the table does not have.
class SInstanceChoiceQueryer : public STabRowQueryer {
public:
    explicit SInstanceChoiceQueryer(uint32_t group);
};
