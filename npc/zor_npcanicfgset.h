// SNpcAniCfgSet: the "Anicfgs" table, the names of the act ids and of the act groups, read from
// "./settings/npc/res/aniname.txt" (data row i names act id i, 0..255, by its first column) and
// "./settings/npc/res/anigroup.txt" (one group per row in "action_group_name", numbered from 0
// in order of first appearance). Motion files and figure tables name acts and groups by text;
// these sets turn the text into ids. Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"
#include "npc/zor_npcclientaction.h"

class SNpcAnimationNameSet {
public:
    // Reads the name table; false when the file cannot be read or is not a tab table.
    bool Load(const std::string& text);
    // 1 and the act of a known name; 0 for an unknown, empty or null name.
    int AniName2CDoing(const char* name, SNpcClientAction& out) const;
    // The name of an act id; "" for ids above 255 and unnamed acts.
    const char* GetComAniName(unsigned int act) const { return act < kNpcActNum ? m_Names[act].c_str() : ""; }

private:
    std::string m_Names[kNpcActNum];
    std::map<std::string, SNpcClientAction> m_Acts;
};

class SNpcAnimationGroupSet {
public:
    bool Load(const std::string& text);
    // The group id; -1 for a null, empty or unknown name.
    int AniGroup2Id(const char* name) const;

private:
    std::map<std::string, int> m_Groups;
    int m_Next = 0;  // the id the next new name takes
};

class SNpcAniCfgSet : public SLogicCfgRefCounted {
public:
    void Preload() override;
    // The name set, then the group set; false when either file is missing or unreadable.
    bool Reload(const ILogicCfg* previous) override;
    uint32_t GetMemUsed() const override { return 0; }
    // Builds both sets from the texts of the two files; false when one is not a tab table.
    bool LoadText(const std::string& names, const std::string& groups);

    const SNpcAnimationNameSet& GetNameSet() const { return m_Names; }
    const SNpcAnimationGroupSet& GetGroupSet() const { return m_Groups; }

private:
    SNpcAnimationNameSet m_Names;
    SNpcAnimationGroupSet m_Groups;
    std::string m_NameText;  // the files read by Preload until Reload parses them
    std::string m_GroupText;
    uint32_t m_Preloaded = 0;  // bit 0 names read, bit 1 groups read
};

// Creates the "Anicfgs" table, empty until its Reload reads the two files.
class SNpcAniCfgCreator : public SOwnTableCreator<SNpcAniCfgSet> {};
// The table's creator, registered by the table list.
extern SNpcAniCfgCreator g_AniCfgCreator;

// The calling world core's current table, and the name set inside it; null off the world
// threads or without the table.
SNpcAniCfgSet* SGetAniCfgSet();
const SNpcAnimationNameSet* SGetNpcAnimationNameSet();
