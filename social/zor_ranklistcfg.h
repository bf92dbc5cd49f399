// The rank list tables: SRankListSet ("RankList", ./settings/task/ranklist.txt) with the built record of
// every rank list (the file's rows, then one instance list per instance map of "InstanceChoice"),
// SRankWrdSet ("Rankwrd", the places' awards, read by the center) and SActRankListCfg ("ActRankList",
// the activity lists by map). Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "social/zor_ranklistcfgcols.h"

// One column of a rank window.
struct SRankListColDesc {
    uint8_t width;
    char header[17];
};

// One label (tab) of a rank window.
struct SRankListLabelDesc {
    char name[17];
    int32_t scoreType;
    uint8_t gainsId;
    uint8_t banner;
    uint8_t watched;
};

// The built record of one rank list.
struct SRankListBuildData {
    char name[17];
    char desc[128];
    int32_t id;
    int32_t mainScoreType;
    uint8_t enabled;
    uint8_t type;
    uint8_t dataType;
    uint8_t cache;
    int32_t groupId;
    int32_t orderId;
    int32_t gainsId;
    int32_t colCnt;
    SRankListColDesc cols[kRkLsCols];
    int32_t labelCnt;
    SRankListLabelDesc labels[kRkLsLabels];
    uint8_t showType;
};

class SRankListSet;
using SRankListSetCreator = STabTableCreator<SRankListSet, &kRankListCols>;

class SRankListSet : public STabConfigHelper {
public:
    static SRankListSetCreator m_Creator;
    // Type of an instance list; the template row of the instance lists; their group and order.
    static constexpr int32_t kInstanceListType = 12;
    static constexpr int kInstanceTemplateRow = 13;
    static constexpr int32_t kInstanceGroupOrder = 1000;
    static constexpr int kInstanceLabels = 3;

    SRankListSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then the records (false when "InstanceChoice" or "MapTemplate" is missing).
    bool Reload(const ILogicCfg* old) override;
    bool Varify() { return true; }

    int GetRecordNum() const { return int(m_Records.size()); }
    // By zero-based row: the record (null) and its id (0).
    const SRankListBuildData* GetRankListBuildData(int row) const;
    int32_t GetRankListId(int row) const;
    // By rank list id (record listId - 1); the value after each is the one for an unknown id.
    int32_t IsRankListEnable(int32_t listId) const;                              // 0
    int32_t GetRankListType(int32_t listId) const;                               // -1
    int32_t GetRankListDataType(int32_t listId) const;                           // -1
    int32_t IsNeedCache(int32_t listId) const;                                   // 0
    int32_t GetRankListGroupId(int32_t listId) const;                            // -1
    int32_t GetRankListOrderId(int32_t listId) const;                            // -1
    int32_t GetRankShowType(int32_t listId) const;                               // 0
    const char* GetRankListName(int32_t listId) const;                           // ""
    const char* GetRankListDesc(int32_t listId) const;                           // ""
    int32_t GetRankListColCnt(int32_t listId) const;                             // -1
    const char* GetRankListColDesc(int32_t listId, int32_t column) const;        // ""
    int32_t GetRankListColWidth(int32_t listId, int32_t column) const;           // -1
    int32_t GetRankListLabelCnt(int32_t listId) const;                           // -1
    const char* GetRankListLabelDesc(int32_t listId, int32_t labelIndex) const;  // ""
    // The label's score type when above 0, else the main one (never below 0); 0 for an unknown list.
    int32_t GetScoreType(int32_t listId, int32_t labelIndex) const;
    // The label's award id; the list's for labelIndex below 0 or not a label; 0 for an unknown list.
    int32_t GetRankGainsID(int32_t listId, int32_t labelIndex) const;
    int32_t IsShowFirstBanner(int32_t listId, int32_t labelIndex) const;
    // labelIndex below 0: the list's own watched column; a label: its flag; else 0.
    int32_t IsShowEffect(int32_t listId, int32_t labelIndex) const;
    int32_t GetRankListLabelByScoreType(int32_t listId, int32_t scoreType) const;          // -1
    const char* GetRankListLabelDescByScoreType(int32_t listId, int32_t scoreType) const;  // ""

private:
    const SRankListBuildData* Rec(int32_t listId) const {
        return listId >= 1 && listId <= GetRecordNum() ? &m_Records[size_t(listId - 1)] : nullptr;
    }
    static const SRankListLabelDesc* Label(const SRankListBuildData* rec, int32_t labelIndex) {
        return rec != nullptr && labelIndex >= 0 && labelIndex < rec->labelCnt ? &rec->labels[labelIndex]
                                                                               : nullptr;
    }
    void BuildRow(int row, uint32_t firstInstanceMap, SRankListBuildData& rec) const;
    bool Build();

    std::vector<SRankListBuildData> m_Records;
};

// The per-list facts of one rank list id; every read of an unknown list gives the table's default.
class SRankListQueryer {
public:
    explicit SRankListQueryer(int32_t listId);
    bool IsValid() const { return m_Set != nullptr && m_Set->GetRankListBuildData(m_N - 1) != nullptr; }
    int32_t GetColCnt() const { return m_Set != nullptr ? m_Set->GetRankListColCnt(m_N) : -1; }
    const char* GetColDesc(int32_t column) const {
        return m_Set != nullptr ? m_Set->GetRankListColDesc(m_N, column) : "";
    }
    int32_t GetColWidth(int32_t column) const {
        return m_Set != nullptr ? m_Set->GetRankListColWidth(m_N, column) : -1;
    }
    int32_t GetLabelCnt() const { return m_Set != nullptr ? m_Set->GetRankListLabelCnt(m_N) : -1; }
    const char* GetLabelDesc(int32_t labelIndex) const {
        return m_Set != nullptr ? m_Set->GetRankListLabelDesc(m_N, labelIndex) : "";
    }
    int32_t GetScoreType(int32_t labelIndex) const {
        return m_Set != nullptr ? m_Set->GetScoreType(m_N, labelIndex) : 0;
    }

private:
    const SRankListSet* m_Set;
    int32_t m_N;
};

class SRankWrdSet;
using SRankWrdSetCreator = STabTableCreator<SRankWrdSet, &kRankWrdCols>;

// Rows by award id - 1; only the center reads the places' items.
class SRankWrdSet : public STabConfigHelper {
public:
    static SRankWrdSetCreator m_Creator;
    SRankWrdSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override { return STabConfigHelper::Reload(old) && Varify(); }
    bool Varify() { return true; }
};

class SActRankListCfg;
using SActRankListCreator = STabTableCreator<SActRankListCfg, &kActRankListCols>;

// The activity lists: the enabled rows by map id, a later row replacing an earlier one.
class SActRankListCfg : public STabConfigHelper {
public:
    static SActRankListCreator m_Creator;
    SActRankListCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* old) override;
    bool Varify() { return true; }

    int32_t GetRowIdxByMapID(uint32_t map) const;
    bool GetActEnable(uint32_t map) const;
    const char* GetActName(int32_t row) const;
    int32_t GetActMapIDByIdx(int32_t row) const;

private:
    std::map<uint32_t, int32_t> m_Rows;
};

// One row of the calling core's activity lists (kActRankListCols); invalid for a missing table
// or row, every read then giving the queryer's default.
class SActRankListQueryer : public STabRowQueryer {
public:
    explicit SActRankListQueryer(int32_t row);
};

// The calling core's current tables; null off the runner threads.
SRankListSet* SGetRankListSet();
SRankWrdSet* SGetRankWrdSet();
SActRankListCfg* SGetActRankListCfg();
