/*
 * Turns the rank list files into records and lookups. SRankListSet::Reload loads the tab file,
 * then Build copies its rows into m_Records and appends one generated list per instance map,
 * styled after a template row. The getters find a record by position, list id minus one, and
 * answer a default when there is none. SActRankListCfg instead keeps an index from map id to row,
 * and the queryers wrap the calling core's current tables.
 */
#include "social/zor_ranklistcfg.h"

#include <cstdio>
#include <cstring>

#include "config/zor_logiccfgmgr.h"
#include "map/zor_instancechoice.h"
#include "map/zor_maptemplate.h"

SRankListSetCreator SRankListSet::m_Creator("./settings/task/ranklist.txt");
SRankWrdSetCreator SRankWrdSet::m_Creator("./settings/task/rankwrd.txt");
SActRankListCreator SActRankListCfg::m_Creator("./settings/task/actranklist.txt");

namespace {

// Text that does not fit is cut and still terminated: a 17-byte field holds 16 bytes, so a
// multibyte character may be split at the end. Null becomes an empty string.
template <size_t N>
void CopyText(char (&to)[N], const char* from) {
    std::snprintf(to, N, "%s", from != nullptr ? from : "");
}

// A reader of a table by name and its current table, released together.
class STableRef {
public:
    explicit STableRef(const char* name)
        : m_Reader(g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(name) : nullptr) {}
    ~STableRef() {
        if (m_Reader != nullptr) m_Reader->Release();
    }
    // A copy would release the same reader a second time in its destructor.
    STableRef(const STableRef&) = delete;
    STableRef& operator=(const STableRef&) = delete;
    // The cast is unchecked, so T must be the class registered under the name given to the
    // constructor. Use the table only while this object lives.
    template <class T>
    const T* Get() const {
        return m_Reader != nullptr ? static_cast<const T*>(m_Reader->GetCfg()) : nullptr;
    }

private:
    ILogicCfgReader* m_Reader;
};

// Labels lie in blocks of equal stride: field f of label 2 is at kRkLsLabel0 + 2 *
// kRkLsLabelStride + f.
int LabelCol(int l, int field) {
    return kRkLsLabel0 + kRkLsLabelStride * l + field;
}

}  // namespace

// The order matters: Build reads cells through GetInt and GetStr, so the tab load must have
// succeeded before it runs.
bool SRankListSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Build() && Varify();
}

// The record must arrive zeroed, since colCnt and labelCnt are counted up from what it holds. The
// fields cast to uint8_t can carry only 0 to 255 from the file.
void SRankListSet::BuildRow(int row, uint32_t firstInstanceMap, SRankListBuildData& rec) const {
    CopyText(rec.name, GetStr(row, kRkLsName));
    CopyText(rec.desc, GetStr(row, kRkLsDesc));
    rec.id = GetInt(row, kRkLsId);
    rec.enabled = uint8_t(GetInt(row, kRkLsEnable));
    rec.type = uint8_t(GetInt(row, kRkLsType));
    rec.dataType = uint8_t(GetInt(row, kRkLsDataType));
    rec.cache = uint8_t(GetInt(row, kRkLsCache));
    rec.groupId = GetInt(row, kRkLsGroupId);
    rec.orderId = GetInt(row, kRkLsOrderId);
    rec.gainsId = GetInt(row, kRkLsGainsId);
    rec.showType = uint8_t(GetInt(row, kRkLsShowType));
    const bool instance = GetInt(row, kRkLsType) == kInstanceListType;
    // An instance score type holds the map in its upper 16 bits and a small number below. For map
    // 100 the base is 6553600, the main type 6553601, and labels 0, 1 and 2 get 6553602, 6553601
    // and 6553600.
    const uint32_t instanceBase = firstInstanceMap << 16;
    rec.mainScoreType = instance ? int32_t(instanceBase + 1) : GetInt(row, kRkLsScoreType);
    for (int c = 0; c < kRkLsCols; ++c) {
        const int width = GetInt(row, kRkLsCol0 + kRkLsColStride * c + kRkLsColWidth);
        // Columns without a width are left out and the rest close up, so a column index in the
        // record may be lower than the one in the file.
        if (width <= 0) continue;
        SRankListColDesc& col = rec.cols[rec.colCnt++];
        col.width = uint8_t(width);
        CopyText(col.header, GetStr(row, kRkLsCol0 + kRkLsColStride * c + kRkLsColName));
    }
    for (int l = 0; l < kRkLsLabels; ++l) {
        const char* name = GetStr(row, LabelCol(l, kRkLsLabelName));
        if (name[0] == '\0') continue;
        SRankListLabelDesc& label = rec.labels[rec.labelCnt++];
        CopyText(label.name, name);
        const int32_t type = GetInt(row, LabelCol(l, kRkLsLabelScoreType));
        // The number comes from the label's place in the file, not its packed index: if label 0
        // has no name, label 1 moves to index 0 but keeps base + 1. For other lists a negative
        // type becomes 0, which makes GetScoreType fall back to the main type.
        label.scoreType = instance ? int32_t(instanceBase | uint32_t(2 - l)) : (type < 0 ? 0 : type);
        label.gainsId = uint8_t(GetInt(row, LabelCol(l, kRkLsLabelGains)));
        label.banner = uint8_t(GetInt(row, LabelCol(l, kRkLsLabelBanner)));
        label.watched = uint8_t(GetInt(row, LabelCol(l, kRkLsLabelEffect)));
    }
}

// Needs both other tables loaded, and holds their readers until it returns because the maps and
// names are read from them throughout.
bool SRankListSet::Build() {
    STableRef choiceRef("InstanceChoice"), templateRef("MapTemplate");
    const SInstanceChoice* choice = choiceRef.Get<SInstanceChoice>();
    const SMapTemplateSet* templates = templateRef.Get<SMapTemplateSet>();
    if (choice == nullptr || templates == nullptr) return false;
    const std::set<uint32_t>& maps = choice->GetTotalMaps();
    const int rows = GetRowNum();
    // The full size is set at once and every record zeroed, which the counters in BuildRow and
    // below rely on.
    m_Records.assign(size_t(rows) + maps.size(), SRankListBuildData{});
    const uint32_t firstMap = maps.empty() ? 0 : *maps.begin();
    for (int row = 0; row < rows; ++row) BuildRow(row, firstMap, m_Records[size_t(row)]);
    // Without file rows there is no last id to continue from, so the instance lists are dropped
    // too and the empty table counts as loaded.
    if (rows == 0) {
        m_Records.clear();
        return true;
    }
    const int32_t lastId = GetInt(rows - 1, kRkLsId);
    const int tpl = kInstanceTemplateRow;
    size_t next = size_t(rows);
    // The set is walked in ascending map order, so a new map with a low number shifts the list ids
    // of all maps after it.
    for (uint32_t map : maps) {
        if (next >= m_Records.size()) break;
        SRankListBuildData& rec = m_Records[next];
        // Ids continue after the last row: with 20 rows ending in id 20, the first generated list
        // sits at position 20 and gets id 21. Lookup by id minus one matches these ids only while
        // the file numbers its rows 1, 2, 3 and so on.
        rec.id = lastId + int32_t(next) - rows + 1;
        ++next;
        // Map templates are numbered from 1 and their rows from 0; map 0 has no row and gets an
        // empty name.
        CopyText(rec.name, map >= 1 ? templates->GetStr(int(map - 1), kMapTplName) : "");
        rec.type = uint8_t(kInstanceListType);
        rec.dataType = 0;
        rec.cache = 1;
        rec.groupId = kInstanceGroupOrder;
        rec.orderId = kInstanceGroupOrder;
        // The main type here has a low part of 0, the value of label 2, whereas BuildRow gives a
        // file row of the instance type a low part of 1.
        rec.mainScoreType = int32_t(map << 16);
        // With fewer than 14 rows there is no template, and the generated list stays disabled,
        // without description, columns or labels.
        if (tpl >= rows) continue;
        CopyText(rec.desc, GetStr(tpl, kRkLsDesc));
        rec.enabled = uint8_t(GetInt(tpl, kRkLsEnable));
        rec.gainsId = GetInt(tpl, kRkLsGainsId);
        rec.showType = uint8_t(GetInt(tpl, kRkLsShowType));
        for (int c = 0; c < kRkLsCols; ++c) {
            const int width = GetInt(tpl, kRkLsCol0 + kRkLsColStride * c + kRkLsColWidth);
            if (width <= 0) continue;
            SRankListColDesc& col = rec.cols[rec.colCnt++];
            col.width = uint8_t(width);
            CopyText(col.header, GetStr(tpl, kRkLsCol0 + kRkLsColStride * c + kRkLsColName));
        }
        // The watched flag is not copied, so it stays 0 for labels of generated lists.
        for (int k = 0; k < kInstanceLabels; ++k) {
            const char* name = GetStr(tpl, LabelCol(k, kRkLsLabelName));
            if (name[0] == '\0') continue;
            SRankListLabelDesc& label = rec.labels[rec.labelCnt++];
            CopyText(label.name, name);
            label.scoreType = int32_t((map << 16) + uint32_t(2 - k));
            label.gainsId = uint8_t(GetInt(tpl, LabelCol(k, kRkLsLabelGains)));
            label.banner = uint8_t(GetInt(tpl, LabelCol(k, kRkLsLabelBanner)));
        }
    }
    return true;
}

// The pointer leads into m_Records and is valid only until the records are built again.
const SRankListBuildData* SRankListSet::GetRankListBuildData(int row) const {
    return row >= 0 && row < GetRecordNum() ? &m_Records[size_t(row)] : nullptr;
}

int32_t SRankListSet::GetRankListId(int row) const {
    const SRankListBuildData* rec = GetRankListBuildData(row);
    return rec != nullptr ? rec->id : 0;
}

int32_t SRankListSet::IsRankListEnable(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->enabled : 0;
}

int32_t SRankListSet::GetRankListType(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->type : -1;
}

// An unknown list gives -1 because 0 is a real data type, the one the generated lists carry.
int32_t SRankListSet::GetRankListDataType(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->dataType : -1;
}

int32_t SRankListSet::IsNeedCache(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->cache : 0;
}

// Generated lists share group 1000 and order 1000, so these two values alone do not rank them
// among themselves.
int32_t SRankListSet::GetRankListGroupId(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->groupId : -1;
}

int32_t SRankListSet::GetRankListOrderId(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->orderId : -1;
}

int32_t SRankListSet::GetRankShowType(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->showType : 0;
}

const char* SRankListSet::GetRankListName(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->name : "";
}

const char* SRankListSet::GetRankListDesc(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->desc : "";
}

// A list without columns gives 0 and an unknown one -1; a loop counting up to the result runs zero
// times for both.
int32_t SRankListSet::GetRankListColCnt(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->colCnt : -1;
}

const char* SRankListSet::GetRankListColDesc(int32_t listId, int32_t column) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr && column >= 0 && column < rec->colCnt ? rec->cols[column].header : "";
}

int32_t SRankListSet::GetRankListColWidth(int32_t listId, int32_t column) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr && column >= 0 && column < rec->colCnt ? rec->cols[column].width : -1;
}

int32_t SRankListSet::GetRankListLabelCnt(int32_t listId) const {
    const SRankListBuildData* rec = Rec(listId);
    return rec != nullptr ? rec->labelCnt : -1;
}

const char* SRankListSet::GetRankListLabelDesc(int32_t listId, int32_t labelIndex) const {
    const SRankListLabelDesc* label = Label(Rec(listId), labelIndex);
    return label != nullptr ? label->name : "";
}

// With a main type of 40, a label of type 7 gives 7, while a label of type 0 or an index of -1
// gives 40.
int32_t SRankListSet::GetScoreType(int32_t listId, int32_t labelIndex) const {
    const SRankListBuildData* rec = Rec(listId);
    if (rec == nullptr) return 0;
    const SRankListLabelDesc* label = Label(rec, labelIndex);
    if (label != nullptr && label->scoreType > 0) return label->scoreType;
    return rec->mainScoreType < 0 ? 0 : rec->mainScoreType;
}

// Unlike the score type, a label's award id of 0 is returned as it is and does not fall back to
// the list's.
int32_t SRankListSet::GetRankGainsID(int32_t listId, int32_t labelIndex) const {
    const SRankListBuildData* rec = Rec(listId);
    if (rec == nullptr) return 0;
    const SRankListLabelDesc* label = Label(rec, labelIndex);
    return label != nullptr ? label->gainsId : rec->gainsId;
}

int32_t SRankListSet::IsShowFirstBanner(int32_t listId, int32_t labelIndex) const {
    const SRankListLabelDesc* label = Label(Rec(listId), labelIndex);
    return label != nullptr ? label->banner : 0;
}

int32_t SRankListSet::IsShowEffect(int32_t listId, int32_t labelIndex) const {
    const SRankListBuildData* rec = Rec(listId);
    if (rec == nullptr) return 0;
    // The list's own flag is not in the record, so it is read from the file row. Generated lists
    // lie past the last row and give 0.
    if (labelIndex < 0) return listId - 1 < GetRowNum() ? GetInt(listId - 1, kRkLsShowEffect) : 0;
    const SRankListLabelDesc* label = Label(rec, labelIndex);
    return label != nullptr ? label->watched : 0;
}

// Compares what GetScoreType answers, so a label with type 0 matches the list's main type. If
// several labels match, the first wins.
int32_t SRankListSet::GetRankListLabelByScoreType(int32_t listId, int32_t scoreType) const {
    const SRankListBuildData* rec = Rec(listId);
    for (int32_t l = 0; rec != nullptr && l < rec->labelCnt; ++l) {
        if (GetScoreType(listId, l) == scoreType) return l;
    }
    return -1;
}

// When no label matches, the index is -1, which the description lookup turns into an empty string.
const char* SRankListSet::GetRankListLabelDescByScoreType(int32_t listId, int32_t scoreType) const {
    return GetRankListLabelDesc(listId, GetRankListLabelByScoreType(listId, scoreType));
}

// The table is fetched once, here, and may be null; the inline reads test for that.
SRankListQueryer::SRankListQueryer(int32_t listId) : m_Set(SGetRankListSet()), m_N(listId) {}

SActRankListQueryer::SActRankListQueryer(int32_t row) {
    if (const SActRankListCfg* acts = SGetActRankListCfg()) acts->GetRowQueryer(*this, row);
}

// The index is cleared only after the tab load succeeded. Map 0 counts as no map. If rows 2 and 5
// are both enabled for map 300, the lookup gives row 5.
bool SActRankListCfg::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    m_Rows.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int map = GetInt(row, kActRkMapId);
        if (GetInt(row, kActRkEnable) != 0 && map != 0) m_Rows[uint32_t(map)] = row;
    }
    return Varify();
}

int32_t SActRankListCfg::GetRowIdxByMapID(uint32_t map) const {
    const auto it = m_Rows.find(map);
    return it != m_Rows.end() ? it->second : -1;
}

// The row is tested before the cell is read, because a map that is not in the index gives -1.
bool SActRankListCfg::GetActEnable(uint32_t map) const {
    const int32_t row = GetRowIdxByMapID(map);
    return row >= 0 && GetInt(row, kActRkEnable) != 0;
}

// Goes by file row, not through the map index, so disabled rows can be read as well.
const char* SActRankListCfg::GetActName(int32_t row) const {
    return row >= 0 && row < GetRowNum() ? GetStr(row, kActRkName) : "";
}

int32_t SActRankListCfg::GetActMapIDByIdx(int32_t row) const {
    return row >= 0 && row < GetRowNum() ? GetInt(row, kActRkMapId) : -1;
}
