/*
 * Turns two tab tables into lookups from text to id in two phases: Preload only fetches the file
 * texts, and Reload parses them and then drops them. Reload can succeed once per Preload, and only
 * when both texts arrived. Parsing fills the name set before the group set, and the first table
 * that fails ends the load with its cause set.
 */
#include "npc/zor_npcanicfgset.h"

#include "config/zor_cfgfile.h"
#include "runtime/zor_tabfile.h"

namespace {

constexpr const char* kNamePath = "./settings/npc/res/aniname.txt";
constexpr const char* kGroupPath = "./settings/npc/res/anigroup.txt";
constexpr int kFirstDataRow = 3;  // row 1 names the columns, row 2 holds the updatable flags
constexpr int kNameLen = 256;     // a name keeps its first 255 characters

// The text of a cell, "" when the row or cell is missing.
std::string Cell(const STabCtrl& tab, int row, int col) {
    char buf[kNameLen] = {};
    tab.GetVal(row, col, "", buf, kNameLen);
    return buf;
}

}  // namespace

bool SNpcAnimationNameSet::Load(const std::string& text) {
    STabCtrl tab;
    if (tab.Load(text.c_str()) == 0) return false;
    m_Acts.clear();
    // Act 0 reads row 3 and act 255 row 258. All entries of m_Names are overwritten, so only the
    // map needs clearing first. When two acts share a name, the later act wins in the map.
    for (unsigned int act = 0; act < kNpcActNum; ++act) {
        m_Names[act] = Cell(tab, int(act) + kFirstDataRow, 1);
        // An unnamed act is not a name: it leaves the empty text unresolved.
        if (!m_Names[act].empty()) m_Acts[m_Names[act]] = act;
    }
    return true;
}

int SNpcAnimationNameSet::AniName2CDoing(const char* name, SNpcClientAction& out) const {
    // A null name must be turned away before find, which builds a std::string from it.
    if (name == nullptr) return 0;
    const auto it = m_Acts.find(name);
    if (it == m_Acts.end()) return 0;
    out = it->second;
    return 1;
}

bool SNpcAnimationGroupSet::Load(const std::string& text) {
    STabCtrl tab;
    if (tab.Load(text.c_str()) == 0) return false;
    m_Groups.clear();
    m_Next = 0;
    const int col = tab.FindColumn("action_group_name");
    for (int row = kFirstDataRow; row <= tab.GetHeight(); ++row) {
        const std::string name = Cell(tab, row, col);
        // emplace refuses a name already present, so a repeated group keeps its first id and uses
        // up none: rows a, b, a, c give a 0, b 1 and c 2.
        if (!name.empty() && m_Groups.emplace(name, m_Next).second) ++m_Next;
    }
    return true;
}

int SNpcAnimationGroupSet::AniGroup2Id(const char* name) const {
    if (name == nullptr || *name == '\0') return -1;
    const auto it = m_Groups.find(name);
    return it != m_Groups.end() ? it->second : -1;
}

void SNpcAniCfgSet::Preload() {
    m_Preloaded = 0;
    if (SPreloadCfgText(kNamePath, m_NameText)) m_Preloaded |= 1;
    if (SPreloadCfgText(kGroupPath, m_GroupText)) m_Preloaded |= 2;
}

bool SNpcAniCfgSet::LoadText(const std::string& names, const std::string& groups) {
    if (!m_Names.Load(names)) {
        SSetCfgLoadCause(std::string(kNamePath) + " is not a tab table");
        return false;
    }
    if (!m_Groups.Load(groups)) {
        SSetCfgLoadCause(std::string(kGroupPath) + " is not a tab table");
        return false;
    }
    return true;
}

bool SNpcAniCfgSet::Reload(const ILogicCfg*) {
    // A file Preload could not read has its cause set already.
    const bool ok = m_Preloaded == 3 && LoadText(m_NameText, m_GroupText);
    // With the bits cleared, a second Reload without a Preload fails instead of parsing the
    // emptied texts.
    m_Preloaded = 0;
    m_NameText = std::string();
    m_GroupText = std::string();
    return ok;
}

SNpcAniCfgCreator g_AniCfgCreator;

const SNpcAnimationNameSet* SGetNpcAnimationNameSet() {
    const SNpcAniCfgSet* table = SGetAniCfgSet();
    return table != nullptr ? &table->GetNameSet() : nullptr;
}
