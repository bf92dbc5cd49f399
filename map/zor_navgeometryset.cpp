/*
 * Keeps one set of navigation geometries per world, each set holding a slot per map template.
 * InitGeometrySet fills the sets one after another, and SGetGeometrySet hands the calling world
 * its own. The set owns its navigations and gives them back through Release, on reload or in Unit.
 */
#include "map/zor_navgeometryset.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "config/zor_tabconfig.h"
#include "map/zor_maptemplate.h"
#include "nav/zor_navigation.h"
#include "server/zor_startuplog.h"
#include "server/zor_worldcore.h"

namespace {

constexpr size_t kPathSize = 256;

std::vector<std::unique_ptr<SNavGeometrySet>> g_GeometrySets;

}  // namespace

bool SNavGeometrySet::Init() {
    // Reload releases every non-null slot it replaces, so the slots must be null before the first
    // call.
    for (INavigation*& nav : m_Navs) nav = nullptr;
    return Reload();
}

bool SNavGeometrySet::Reload() {
    // The reader is held while names are read from its table, and each path out of the function
    // releases it.
    ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader("MapTemplate") : nullptr;
    const STabConfigHelper* table =
        reader != nullptr ? static_cast<STabConfigHelper*>(reader->GetCfg()) : nullptr;
    if (table == nullptr) {
        if (reader != nullptr) reader->Release();
        return false;
    }
    const int rows = table->GetRowNum() < kTemplates ? table->GetRowNum() : kTemplates;
    for (int row = 0; row < rows; ++row) {
        const char* name = table->GetStr(row, kMapTplResName);
        if (name[0] == '\0') continue;
        char navPath[kPathSize], pathTablePath[kPathSize];
        const int n = std::snprintf(navPath, sizeof navPath, "./map/%s.SNav", name);
        const int p = std::snprintf(pathTablePath, sizeof pathTablePath, "./map/%s.SPath", name);
        // snprintf returns the full length even when it cuts the text. "./map/" and ".SPath" take
        // 12 characters, so a name of 243 still fits and one of 244 is skipped, leaving its slot
        // as it was.
        if (n < 0 || p < 0 || size_t(n) >= sizeof navPath || size_t(p) >= sizeof pathTablePath) {
            SWriteStartupLog((std::string("./map/") + name + ".SNav is too long a path\n").c_str());
            continue;
        }
        if (m_Navs[row] != nullptr) m_Navs[row]->Release();
        m_Navs[row] = SCreateNavigation(navPath, 1, pathTablePath);
        // A failed load leaves the slot null and is only logged; the other templates still load
        // and Reload returns true.
        if (m_Navs[row] == nullptr) SWriteStartupLog((std::string(navPath) + " Load failed\n").c_str());
    }
    reader->Release();
    return true;
}

void SNavGeometrySet::Unit() {
    for (INavigation*& nav : m_Navs) {
        if (nav != nullptr) nav->Release();
        nav = nullptr;
    }
}

INavigation* SNavGeometrySet::GetGeometry(unsigned int templateId) const {
    // An id too large for int turns negative here and fails the range test.
    const int id = int(templateId);
    return id >= 1 && id <= kTemplates ? m_Navs[id - 1] : nullptr;
}

bool InitGeometrySet(int32_t worlds) {
    for (int32_t w = 0; w < worlds; ++w) {
        g_GeometrySets.push_back(std::make_unique<SNavGeometrySet>());
        if (!g_GeometrySets.back()->Init()) return false;
    }
    return true;
}

void UnitGeometrySet() {
    for (const std::unique_ptr<SNavGeometrySet>& set : g_GeometrySets) set->Unit();
    g_GeometrySets.clear();
}

SNavGeometrySet* SGetGeometrySet() {
    // World ids start at 1, so world 1 uses set 0 and id 0 gets null.
    const uint32_t world = SGetCurWorldId();
    return world >= 1 && world <= g_GeometrySets.size() ? g_GeometrySets[world - 1].get() : nullptr;
}
