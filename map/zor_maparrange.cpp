/*
 * Rejects repeated templates at load and looks up the template in one world's cell.
 */
#include "map/zor_maparrange.h"

#include <unordered_set>

SMapArrangeCreator SMapArrange::m_Creator("./settings/map/maparrange.txt");

bool SMapArrange::CheckValid() const {
    std::unordered_set<int> seen;
    for (int row = 0; row < GetRowNum(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const int id = GetInt(row, col);
            // Zero and negative cells never enter the set, so they may repeat.
            if (id > 0 && !seen.insert(id).second) return false;
        }
    }
    return true;
}

int SMapArrange::GetWorldMapTemplateID(unsigned int world, int index) const {
    if (world < 1 || index < 0 || index >= kColumns) return 0;
    // World 1 reads row 0; a cell of -1 becomes 0.
    const int id = GetInt(int(world - 1), index);
    return id == -1 ? 0 : id;
}
