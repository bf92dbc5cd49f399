// The mount tables under "./settings/npc/": SRideCfg the templates "ride.txt" ("ride"),
// SRideFeedCfg the feed levels "ridefeed.txt" ("ridefeed"), SRideSkillCfg the mount skills
// "rideskill.txt" ("rideskill"), SRideSkillGrpCfg the skill count weights
// "rideskillgroup.txt" ("rideskillgroup") and SRideCommonCfg the settings "ridecfg.ini"
// ("ridecfg"); the evolution tables are in pet/zor_rideevolutioncfg.h. Rows are addressed by
// position (id N is row N - 1). Each table builds its lookups and totals when it is loaded; a
// reload makes a new object, so nothing taken from one (a group list) is kept past one call.
// Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "pet/zor_ridecfgcols.h"

constexpr int32_t kRideColorNum = 6;  // colours 0..5
constexpr int32_t kRideAttrNum = 6;   // mount attributes 0..5 of a template
constexpr int32_t kRideProfNum = 5;   // professions 0..4 of the mount skills
constexpr int32_t kRideSkillMax = 10;
constexpr uint32_t kRideSkillIdMax = 4000;  // skill ids 1..4000 are skills

inline bool SIsRideSkillId(int64_t id) {
    return id >= 1 && id <= kRideSkillIdMax;
}

class SRideCfg;
using SRideCfgCreator = STabTableCreator<SRideCfg, &kRideCols>;

class SRideCfg : public STabConfigHelper {
public:
    // One revival group: (template id, weight) in table order.
    using SGroup = std::vector<std::pair<uint32_t, int32_t>>;

    static SRideCfgCreator m_Creator;
    SRideCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideCfg() override;
    bool Reload(const ILogicCfg* previous) override;
    // Template 0 and every template up to the row count.
    bool IsValid(uint32_t id) const { return id <= uint32_t(GetRowNum()); }
    // The members of revival group g, null for a group no template names.
    const SGroup* GetGroupSettings(int32_t group) const;

private:
    void Build();
    std::map<int32_t, SGroup> m_Groups;
};

class SRideFeedCfg;
using SRideFeedCfgCreator = STabTableCreator<SRideFeedCfg, &kRideFeedCols>;

class SRideFeedCfg : public STabConfigHelper {
public:
    static SRideFeedCfgCreator m_Creator;
    SRideFeedCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideFeedCfg() override;
    bool IsValid(int32_t level) const { return level <= GetRowNum(); }
};

class SRideSkillCfg;
using SRideSkillCfgCreator = STabTableCreator<SRideSkillCfg, &kRideSkillCols>;

class SRideSkillCfg : public STabConfigHelper {
public:
    static SRideSkillCfgCreator m_Creator;
    SRideSkillCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideSkillCfg() override;
    bool Reload(const ILogicCfg* previous) override;
    // Draws up to count different skills of the profession's group into out (capacity ids);
    // the number drawn. The draw works on a copy of the group made for the call, so world
    // cores draw from the shared table at the same time.
    int32_t RandomRideSkill(int32_t profession, int32_t group, uint32_t* out, int32_t capacity,
                            int32_t count) const;

private:
    struct SGroup {
        std::vector<std::pair<uint32_t, int32_t>> skills;  // (skill id, weight)
        int64_t total = 0;
    };
    void Build();
    std::map<int32_t, SGroup> m_Groups[kRideProfNum];
};

class SRideSkillGrpCfg;
using SRideSkillGrpCfgCreator = STabTableCreator<SRideSkillGrpCfg, &kRideSkillGrpCols>;

class SRideSkillGrpCfg : public STabConfigHelper {
public:
    static SRideSkillGrpCfgCreator m_Creator;
    SRideSkillGrpCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SRideSkillGrpCfg() override;
    bool Reload(const ILogicCfg* previous) override;
    // A drawn number of skills 1..10 for skill group g (row g - 1); 0 for another g or a row
    // without a positive weight.
    int32_t RandomSkillCnt(int32_t group) const;

private:
    void Build();
    std::vector<int64_t> m_Sums;
};

class SRideCommonCfg;
using SRideCfgCommonCreator = SIniTableCreator<SRideCommonCfg, &kRideCommonSections>;

class SRideCommonCfg : public SIniConfigHelper {
public:
    static SRideCfgCommonCreator m_Creator;
    SRideCommonCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SRideCommonCfg() override;
    bool Reload(const ILogicCfg* previous) override { return SIniConfigHelper::Reload(previous); }
    // Percent chance that a study opens a new slot at n skills (0..10); 0 for another n.
    int32_t GetOpenGridpPro(int32_t n) const;
    // Weight of replacing a skill of level 1..10; 0 for another level.
    int32_t GetReplaceSkillWeight(int32_t level) const;
    // ridespeed_param_a (0) and ridespeed_param_b (1); 0 for another i.
    int32_t GetSpeedParam(int32_t i) const;
    // The item text of standard skill book i (0..4); "" for another i.
    const char* GetNormalSkillItem(int32_t i) const;
    const char* GetChgSpSkillCostItem() const { return GetStr(kRideComVal, kRideChgSpSkillCostItem); }
    int32_t GetReviveComEvent() const { return GetInt(kRideComVal, kRideReviveComEvent); }
    int32_t GetEvolutionComEvent() const { return GetInt(kRideComVal, kRideEvolutionComEvent); }
};

// The calling world core's current tables; null off the world threads.
SRideCfg* SGetRideCfg();
SRideFeedCfg* SGetRideFeedCfg();
SRideSkillCfg* SGetRideSkillCfg();
SRideSkillGrpCfg* SGetRideSkillGrpCfg();
SRideCommonCfg* SGetRideCommonCfg();

// Cells of the current tables, -1 ("") without a table or outside it.
int32_t SRideInt(uint32_t templateId, int32_t col);
const char* SRideStr(uint32_t templateId, int32_t col);
int32_t SRideFeedInt(int32_t row, int32_t col);
