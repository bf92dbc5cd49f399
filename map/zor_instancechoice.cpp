/*
 * Turns the rows of the choice table into one record per map and answers level, condition and
 * trigger queries from them. Reload reads the rows, then Varify rebuilds the records, so queries
 * hold only after both succeed. A record keeps its group and slot, through which the level mask is
 * read back from the table.
 */
#include "map/zor_instancechoice.h"

#include "config/zor_cfgfile.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"

SInstanceChoiceCreator SInstanceChoice::m_Creator("./settings/map/instancechoice.txt");

namespace {

// The lowest of levels 0..2 in a mask; 0 when none of them is offered.
int32_t LowestLv(int32_t mask) {
    // Mask 6 (binary 110) gives 1. Mask 8 gives 0, the same as mask 1, because only bits 0 to 2
    // are looked at.
    for (int32_t lv = 0; lv < 3; ++lv) {
        if ((mask >> lv & 1) != 0) return lv;
    }
    return 0;
}

}  // namespace

bool SInstanceChoice::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

bool SInstanceChoice::Varify() {
    for (SMapRec& rec : m_Recs) rec = SMapRec();
    m_AllMaps.clear();
    for (int32_t row = 0; row < GetRowNum(); ++row) {
        for (int32_t s = 0; s < kInstChoiceSlots; ++s) {
            const uint32_t map = uint32_t(GetInt(row, SInstChoiceCol(s, kInstChoiceMapId)));
            // The first empty slot ends the row, so slots after a gap are not read.
            if (map == 0) break;
            // A map outside the template ids would have no record: the table is refused.
            if (map > kInstChoiceMaxMap) {
                SSetCfgLoadCause("./settings/map/instancechoice.txt names a map above 512");
                return false;
            }
            // Fields are set one by one because an earlier slot may already have added triggers
            // here; assigning a fresh record would lose them.
            SMapRec& rec = m_Recs[map];
            rec.condMap = uint32_t(GetInt(row, SInstChoiceCol(s, kInstChoiceCondMap)));
            rec.condLv = GetInt(row, SInstChoiceCol(s, kInstChoiceCondLv));
            rec.lowestLv = LowestLv(GetInt(row, SInstChoiceCol(s, kInstChoiceLvMask)));
            // Counting from 1 leaves group 0 to mean that no row offers the map. If a map is
            // listed twice, the later entry wins.
            rec.group = uint32_t(row + 1);
            rec.slot = uint32_t(s);
            if (rec.condMap != 0 && rec.condMap <= kInstChoiceMaxMap)
                m_Recs[rec.condMap].triggers.push_back(SCondPath{map, rec.lowestLv, rec.condLv});
            m_AllMaps.insert(map);
        }
    }
    return true;
}

bool SInstanceChoice::GetChoice(uint32_t map, uint32_t& group, uint32_t& slot) const {
    group = Rec(map).group;
    slot = Rec(map).slot;
    return group != 0;
}

bool SInstanceChoice::IsLvEnabled(uint32_t map, int32_t lv) const {
    const SMapRec& rec = Rec(map);
    // A missing row reads -1: every level counts as offered.
    const int32_t mask =
        rec.group != 0 ? GetInt(int32_t(rec.group - 1), SInstChoiceCol(int32_t(rec.slot), kInstChoiceLvMask))
                       : -1;
    // The range test keeps the shift valid. Mask 5 offers levels 0 and 2; a level outside 0..31
    // passes only when the mask is -1.
    return lv >= 0 && lv < 32 ? (mask >> lv & 1) != 0 : mask == -1;
}

uint32_t SInstanceChoice::GetKeyMap(uint32_t map) const {
    static const int32_t kParentCol = SMapTplCol("map_parent_id");
    const int32_t parent = SMapTemplateQueryer(map).GetInt(kParentCol);
    return parent != 0 ? uint32_t(parent) : map;
}

void SInstanceChoice::GetCondMap(uint32_t map, int32_t lv, uint32_t& condMap, int32_t& condLv) const {
    const SMapRec& key = Rec(GetKeyMap(map));
    // Above the parent's lowest level, the condition is the same map one level down: with lowest
    // 0, level 2 needs this map at level 1. At or below the lowest, the key map's recorded
    // condition applies.
    if (lv > key.lowestLv) {
        condMap = map;
        condLv = lv - 1;
        return;
    }
    condMap = key.condMap;
    condLv = key.condLv;
}

void SInstanceChoice::GetTriggerMap(int32_t i, uint32_t map, int32_t, uint32_t& outMap, int32_t& outLowest,
                                    int32_t& outCondLv) const {
    outMap = 0;
    outLowest = 0;
    const std::vector<SCondPath>& triggers = Rec(map).triggers;
    // An index out of range is reported as map 0.
    if (i < 0 || size_t(i) >= triggers.size()) return;
    outMap = triggers[size_t(i)].map;
    outLowest = triggers[size_t(i)].lowestLv;
    outCondLv = triggers[size_t(i)].condLv;
}

SInstanceChoiceQueryer::SInstanceChoiceQueryer(uint32_t group) {
    const SInstanceChoice* table = SGetInstanceChoice();
    // Group 0 is turned away here, since group ids start at 1.
    if (table != nullptr && group >= 1) *static_cast<STabRowQueryer*>(this) = table->GetIdRow(group);
}
