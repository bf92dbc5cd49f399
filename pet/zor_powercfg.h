// The power tables under "./settings/npc/": SPowerCommonCfg the settings "powercommoncfg.ini"
// ("PowerCommonCfg": section 0 the common keys, sections 1..3 the wing grades), SPowerTemplateCfg
// the templates "powertemplatecfg.txt", SPowerNpcCfg the offering NPCs "powernpccfg.txt",
// SPowerShopCfg the fragment shop "powershopcfg.txt", SPowerModelCfg and SPowerGroupCfg the
// client's wing models and groups, and SPowerDropRule one offering NPC's draw "powerdrop%d.txt".
// Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "pet/zor_powercfgcols.h"

constexpr uint32_t kPowerFuncCanEquip = 8;  // the function flag's bit beside Powerdef's three
constexpr int32_t kPowerAttrIdMax = 117;    // attribute modifier ids 0..117

class SPowerCommonCfg;
using SPowerCommonCfgCreator = SIniTableCreator<SPowerCommonCfg, &kPowerCommonSections>;

// The settings keep their values in a plain array beside the ini block, taken when the file
// loads or a value is set.
class SPowerCommonCfg : public SIniConfigHelper {
public:
    static constexpr int kKeysMax = int(kPowerCommonKeyNum) > int(kPowerGradeKeyNum) ? int(kPowerCommonKeyNum)
                                                                                     : int(kPowerGradeKeyNum);
    static SPowerCommonCfgCreator m_Creator;
    SPowerCommonCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SPowerCommonCfg() override;
    bool Reload(const ILogicCfg* previous) override;
    // Sets the value and takes it again.
    void SetInt(int section, int key, int value);
    // Key k of section s; -1 outside the declared sections and keys.
    int32_t Value(int32_t section, int32_t key) const {
        return section >= 0 && section < kPowerCommonSectionNum && key >= 0 && key < kKeysMax
                   ? m_Values[section][key]
                   : -1;
    }

private:
    void ReadValues();
    int32_t m_Values[kPowerCommonSectionNum][kKeysMax] = {};
};

// The fields of one template row that moving, equipping and scoring read, taken from the row
// when the table loads or a cell of it is set.
struct SPowerTemplateInfo {
    int32_t swallowExp = 0;
    uint32_t functionFlag = 0;
    int32_t groups[kPowerTplGroupNum] = {};
    int32_t attrId[kPowerTplAttrNum] = {};
    int32_t attrVal[kPowerTplAttrNum] = {};
};

class SPowerTemplateCfg;
using SPowerTemplateCfgCreator = STabTableCreator<SPowerTemplateCfg, &kPowerTemplateCols>;
// The templates keep their rows read into SPowerTemplateInfo beside the cells.
class SPowerTemplateCfg : public STabConfigHelper {
public:
    static SPowerTemplateCfgCreator m_Creator;
    SPowerTemplateCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerTemplateCfg() override;
    bool Reload(const ILogicCfg* previous) override;
    // Sets the cell and reads its row again.
    void SetInt(int row, int col, int value);
    // The fields of template t (row t - 1); null outside the table.
    const SPowerTemplateInfo* Info(uint32_t t) const {
        return t >= 1 && t <= m_Info.size() ? &m_Info[t - 1] : nullptr;
    }

private:
    void ReadRow(int row);
    std::vector<SPowerTemplateInfo> m_Info;
};

class SPowerNpcCfg;
using SPowerNpcCfgCreator = STabTableCreator<SPowerNpcCfg, &kPowerNpcCols>;
// The five other tab tables are the plain helper, each with its own creator.
class SPowerNpcCfg : public STabConfigHelper {
public:
    static SPowerNpcCfgCreator m_Creator;
    SPowerNpcCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerNpcCfg() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
};

class SPowerModelCfg;
using SPowerModelCfgCreator = STabTableCreator<SPowerModelCfg, &kPowerModelCols>;
class SPowerModelCfg : public STabConfigHelper {
public:
    static SPowerModelCfgCreator m_Creator;
    SPowerModelCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerModelCfg() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
};

class SPowerShopCfg;
using SPowerShopCfgCreator = STabTableCreator<SPowerShopCfg, &kPowerShopCols>;
class SPowerShopCfg : public STabConfigHelper {
public:
    static SPowerShopCfgCreator m_Creator;
    SPowerShopCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerShopCfg() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
};

class SPowerGroupCfg;
using SPowerGroupCfgCreator = STabTableCreator<SPowerGroupCfg, &kPowerGroupCols>;
class SPowerGroupCfg : public STabConfigHelper {
public:
    static SPowerGroupCfgCreator m_Creator;
    SPowerGroupCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerGroupCfg() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
};

class SPowerDropRule;
using SPowerDropRuleCreator = STabTableCreator<SPowerDropRule, &kPowerDropCols>;

class SPowerDropRule : public STabConfigHelper {
public:
    SPowerDropRule(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    ~SPowerDropRule() override;
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous); }
    // The template of the first row whose range holds roll (min <= roll < max): the paid
    // ranges when paid, else the first-offer ranges when first, else the normal ones; 0 when
    // no row holds it.
    uint32_t RandomPower(int32_t roll, uint32_t paid, uint32_t first) const;
};

// The calling world core's current tables; null off the world threads.
SPowerCommonCfg* SGetPowerCommonCfg();
SPowerTemplateCfg* SGetPowerTemplateCfg();
SPowerNpcCfg* SGetPowerNpcCfg();
SPowerModelCfg* SGetPowerModelCfg();
SPowerShopCfg* SGetPowerShopCfg();
SPowerGroupCfg* SGetPowerGroupCfg();

// Rows of the current tables by 0-based index; invalid outside the table or without it.
STabRowQueryer SPowerTemplateQueryer(int32_t row);
STabRowQueryer SPowerNpcCfgQueryer(int32_t row);
STabRowQueryer SPowerModelCfgQueryer(int32_t row);
STabRowQueryer SPowerShopCfgQueryer(int32_t row);
// The read fields of template t of the current table; null without it or outside it.
const SPowerTemplateInfo* SPowerTemplateInfoOf(uint32_t t);
// The row of template id t (row t - 1); invalid for 0.
inline STabRowQueryer SPowerTemplateRow(uint32_t t) {
    return SPowerTemplateQueryer(t >= 1 ? int32_t(t - 1) : -1);
}
// Key k of section s (0 common, 1..3 the wing grades) of the current settings; -1 without
// them or outside them.
int32_t SPowerCommon(int32_t section, int32_t key);

// The current settings and templates taken once, for a request that reads them many times;
// valid while the request runs (tables change only between the core's loop passes).
struct SPowerTables {
    static SPowerTables Current() { return {SGetPowerCommonCfg(), SGetPowerTemplateCfg()}; }
    // As SPowerCommon.
    int32_t Common(int32_t section, int32_t key) const {
        return common != nullptr ? common->Value(section, key) : -1;
    }
    // As SPowerTemplateInfoOf.
    const SPowerTemplateInfo* Info(uint32_t t) const {
        return templates != nullptr ? templates->Info(t) : nullptr;
    }
    // The rate of room r: power_attr_cut_param of section r for an equipment room, else 100.
    int32_t RoomRate(uint32_t room) const {
        return room >= 1 && room <= 3 ? Common(int32_t(room), kPowerAttrCutParam) : 100;
    }

    const SPowerCommonCfg* common = nullptr;
    const SPowerTemplateCfg* templates = nullptr;
};
