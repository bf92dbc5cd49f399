#include "task/zor_taskcfgset.h"

STaskCfgSetCreator STaskCfgSet::m_Creator;

STaskCfgSetCreator::STaskCfgSetCreator() : STabConfigCreator("./settings/task/task.txt") {
    DecColInt("id");
    DecColStr("name", 64);
    for (const char* col :
         {"flags",      "scoreid",       "actjoinBuff",  "signupBuff",     "desccircle",    "descparam",
          "descminval", "expecttime",    "failpar_exp",  "failpar_silver", "failpar_money", "failpar_taskval",
          "incpar_exp", "incpar_silver", "incpar_money", "incpar_taskval", "group",         "enabled",
          "category",   "activitytype",  "datetype"})
        DecColInt(col);
    DecColStr("dateparam", 64);
    DecColStr("timeparam", 64);
    DecColStr("singupimage", 64);
    for (const char* col :
         {"gainef", "direactive", "recommandlv", "autorunmask", "taskdonelimit", "publish", "scheduleval"})
        DecColInt(col);
    DecColStr("clickscripts", 256);
    for (const char* col : {"apptype", "isshowflyshoes", "task_color"}) DecColInt(col);
    DecColStr("task_simp_desc", 128);
    for (const char* col : {"taskback_offlineexp_cfg0", "taskback_offlineexp_cfg1",
                            "taskback_offlinegold_cfg0", "taskback_offlinegold_cfg1", "verifylv"})
        DecColInt(col);
}

ILogicCfg* STaskCfgSetCreator::Create() {
    return new STaskCfgSet(GetPath().c_str(), &GetDecleration());
}

bool STaskCfgSet::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void STaskCfgSet::Build() {
    for (std::vector<uint32_t>& series : m_Series) series.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t series = GetInt(row, kTaskGroup);
        if (series < 0 || series >= kTaskSeriesNum) return;
        m_Series[series].push_back(uint32_t(row + 1));
    }
}

const std::vector<uint32_t>* STaskCfgSet::GetTaskSeriesIds(int32_t series) const {
    return series >= 0 && series < kTaskSeriesNum ? &m_Series[series] : nullptr;
}
