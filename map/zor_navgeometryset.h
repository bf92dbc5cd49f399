// SNavGeometrySet: the navigation objects of the map templates for one world core, entry
// n - 1 for template n, null for a template without navigation ("./map/<map_res_name>.SNav"
// and ".SPath"). The start-up makes one set per world core on the main thread before the
// world cores run and frees them after they stop; a world core then uses only its own set.
#pragma once

#include <cstdint>

class INavigation;

class SNavGeometrySet {
public:
    static constexpr int kTemplates = 512;

    // Empties the entries, then Reload.
    bool Init();
    // Creates the navigation object of every template row with a navigation name; a file that
    // does not load, or a name too long for its path, is logged and leaves the entry null.
    // False without the template table.
    bool Reload();
    // Releases every navigation object.
    void Unit();
    // Null for a template id below 1 or above 512.
    INavigation* GetGeometry(unsigned int templateId) const;

private:
    INavigation* m_Navs[kTemplates] = {};
};

// One set per world core, in world order; false at the first set that fails.
bool InitGeometrySet(int32_t worlds);
void UnitGeometrySet();
// The set of the world core running on the calling thread; null off the world threads.
SNavGeometrySet* SGetGeometrySet();
