/*
 * Builds the appearance tables in two steps: first the part names, then the part lists, whose file
 * paths are made from those names. Each figure is keyed by its data row number counted from 1 and
 * owns one list per part, empty where no file was read. A closing pass resolves figure ids for the
 * whole-figure part. Lookups take 1-based values, and the set deletes itself when its last
 * reference is released.
 */
#include "actor/zor_npcresset.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npcfigureset.h"
#include "config/zor_cfgfile.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "npc/zor_npcanicfgset.h"
#include "runtime/zor_tabfile.h"

SNpcResSetCreator g_NpcRepresetSetCreator;
SNpcResSetCreator& SNpcResSet::m_Creator = g_NpcRepresetSetCreator;

namespace {

constexpr char kDescPath[] = "./settings/npc/res/figuredesc.txt";
constexpr char kFigurePath[] = "./settings/npc/npcfigures.txt";
constexpr char kPartPathFormat[] = "./settings/npc/res/%s/%s.txt";
constexpr int kFirstDataRow = 3;  // row 1 names the columns, row 2 holds the updatable flags

// A tab text read through the pak layer; false when it cannot be read or parsed.
bool LoadTab(const char* path, STabCtrl& tab) {
    std::string text;
    return SPreloadCfgText(path, text) && tab.Load(text.c_str()) != 0;
}

// The cell as text of at most size - 1 bytes.
void CopyCell(const STabCtrl& tab, int row, const char* col, char* out, int size) {
    tab.GetVal(row, col, "", out, size);
}

// A configuration reader of the manager with its table, released when dropped.
struct SCfgHold {
    explicit SCfgHold(const char* name)
        : reader(g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(name) : nullptr) {}
    ILogicCfg* Get() const { return reader ? reader->GetCfg() : nullptr; }
    SSmtPtr<ILogicCfgReader> reader;
};

}  // namespace

SFigureDescSet::SFigureDescSet() {
    // The fill leaves no terminator in any name, so Load must succeed before a name is used as
    // text.
    memset(m_Names, 0xFF, sizeof(m_Names));
}

bool SFigureDescSet::Load() {
    STabCtrl tab;
    if (!LoadTab(kDescPath, tab)) return false;
    for (int p = 0; p < kFigurePartNum; ++p) {
        CopyCell(tab, kFirstDataRow + p, "figure_name", m_Names[p], kFigurePartNameSize);
    }
    return true;
}

const char* SFigureDescSet::GetFigurePartDesc(int part) const {
    return part >= 0 && part < kFigurePartNum ? m_Names[part] : nullptr;
}

bool SFigureResSet::Load(SFigureDescSet& desc) {
    IPakfileMgr* paks = SGetGlobalPakfileMgr();
    // Both holds last until Load returns, because the closing pass still reads figureSet after all
    // files are parsed.
    SCfgHold ani("Anicfgs");
    SCfgHold figures("NpcFigure");
    const auto* aniSet = dynamic_cast<const SNpcAniCfgSet*>(ani.Get());
    const auto* figureSet = dynamic_cast<const SNpcFigureSet*>(figures.Get());
    // A missing manager, a missing table and a table of another type all end as null here, since
    // dynamic_cast passes null through.
    if (paks == nullptr || aniSet == nullptr || figureSet == nullptr) return false;
    STabCtrl table;
    if (!LoadTab(kFigurePath, table)) return false;
    // Cleared only once the inputs are at hand, so a failure before this point keeps the former
    // lists.
    m_Figures.clear();
    char path[512];
    for (int row = kFirstDataRow; row <= table.GetHeight(); ++row) {
        char res[128];
        CopyCell(table, row, "npc_figure_res", res, sizeof(res));
        if (res[0] == '\0') continue;
        snprintf(path, sizeof(path), kPartPathFormat, res, desc.GetFigurePartDesc(0));
        if (paks->IsPathExist(path) == 0) continue;
        // Row 3 becomes figure 1 and row 7 figure 5. Skipped rows leave gaps instead of shifting
        // later ids, so an id still names its row.
        std::vector<std::vector<SFigureResRecord>>& parts = m_Figures[uint32_t(row - kFirstDataRow + 1)];
        parts.assign(kFigurePartNum, {});
        for (int p = 0; p < kFigurePartNum; ++p) {
            snprintf(path, sizeof(path), kPartPathFormat, res, desc.GetFigurePartDesc(p));
            STabCtrl part;
            // An unreadable part file does not fail the load; the part keeps an empty list and
            // lookups in it give null.
            if (!LoadTab(path, part)) continue;
            for (int r = kFirstDataRow; r <= part.GetHeight(); ++r) {
                SFigureResRecord rec{};
                CopyCell(part, r, "figure_resname", rec.resName, sizeof(rec.resName));
                char group[128];
                CopyCell(part, r, "figure_afact", group, sizeof(group));
                rec.aniGroup = aniSet->GetGroupSet().AniGroup2Id(group);
                rec.figureId = 0;
                CopyCell(part, r, "figure_desc", rec.desc, sizeof(rec.desc));
                // Rows are appended even when their cells are blank, because a record's position
                // is its value: row 3 is value 1, row 4 value 2.
                parts[size_t(p)].push_back(rec);
            }
        }
    }
    for (auto& figure : m_Figures) {
        for (SFigureResRecord& rec : figure.second[kWholeFigurePart]) {
            rec.figureId = int32_t(figureSet->GetFigureIDByName(rec.resName));
        }
    }
    return true;
}

const SFigureResRecord* SFigureResSet::GetFigureRes(unsigned int figureId, int part,
                                                    unsigned int value) const {
    // Value 0 must be refused before the subtraction below, where it would wrap to a huge index.
    // In a list of 5, value 5 reads index 4 and value 6 gives null.
    if (part < 0 || part >= kFigurePartNum || value == 0) return nullptr;
    const auto it = m_Figures.find(figureId);
    if (it == m_Figures.end()) return nullptr;
    const std::vector<SFigureResRecord>& list = it->second[size_t(part)];
    return value <= list.size() ? &list[value - 1] : nullptr;
}

uint32_t SNpcResSet::Release() {
    // fetch_sub returns the count before the decrement, so exactly one caller sees 0 and deletes.
    // The result comes from the local copy, as the member is gone by then.
    const int32_t left = m_Ref.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return uint32_t(left);
}

bool SNpcResSet::Reload(const ILogicCfg* /*old*/) {
    return m_Desc.Load() && m_Res.Load(m_Desc);
}
