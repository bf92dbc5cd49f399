#include "config/zor_tabconfig.h"

#include "config/zor_cfgfile.h"
#include "runtime/zor_tabfile.h"

namespace {

constexpr int32_t kStringFrame = 4096;
constexpr int kHeaderRows = 2;
char g_Empty[1] = "";

}  // namespace

// ---- cells

namespace stabcell {

const STabConfigCol* Col(const STabConfigDecleration* dec, int col, uint32_t type) {
    if (dec == nullptr || col < 0 || size_t(col) >= dec->cols.size()) return nullptr;
    const STabConfigCol& c = dec->cols[size_t(col)];
    return c.type == type ? &c : nullptr;
}

int GetInt(const STabConfigDecleration* dec, const unsigned char* row, int col) {
    const STabConfigCol* c = Col(dec, col, kCfgInt);
    int v = -1;
    if (c != nullptr && row != nullptr) memcpy(&v, row + c->offset, sizeof(v));
    return v;
}

float GetFloat(const STabConfigDecleration* dec, const unsigned char* row, int col) {
    const STabConfigCol* c = Col(dec, col, kCfgFloat);
    float v = 0.0f;
    if (c != nullptr && row != nullptr) memcpy(&v, row + c->offset, sizeof(v));
    return v;
}

const char* GetStr(const STabConfigDecleration* dec, const unsigned char* row, int col) {
    const STabConfigCol* c = Col(dec, col, kCfgStr);
    const char* v = "";
    if (c != nullptr && row != nullptr) memcpy(&v, row + c->offset, sizeof(v));
    return v;
}

}  // namespace stabcell

// ---- creator

void STabConfigCreator::DecCol(const char* name, uint32_t type, uint32_t size) {
    const uint32_t offset = m_Dec.cols.empty() ? 0 : m_Dec.cols.back().offset + m_Dec.cols.back().size;
    m_Dec.cols.push_back({name != nullptr ? name : "", size, type, offset});
    m_Dec.rowSize += size;
}

void STabConfigCreator::DecCols(const SCfgColumnList& cols) {
    for (uint32_t i = 0; i < cols.count; ++i) {
        const SCfgColumnDec& c = cols.cols[i];
        DecCol(c.name, c.type, c.type == kCfgStr ? 9 : 5);
    }
}

int STabConfigCreator::GenCfg() {
    STabFile tab;
    for (const STabConfigCol& c : m_Dec.cols) {
        const int col = tab.InsertColAtEnd(c.name.c_str());
        if (col < 0 || !tab.WriteVal(2, col, 1)) return 0;
    }
    return tab.Save(m_Path.c_str()) ? 1 : 0;
}

// ---- table

STabConfigHelper::STabConfigHelper(const char* path, const STabConfigDecleration* dec)
    : m_Strings(kStringFrame), m_Path(path != nullptr ? path : ""), m_Dec(dec) {}

STabConfigHelper::~STabConfigHelper() = default;

void STabConfigHelper::Preload() {
    if (SPreloadCfgText(m_Path.c_str(), m_Text)) m_Preloaded = 1;
}

char* STabConfigHelper::StoreText(const char* text) {
    if (*text == '\0') return g_Empty;
    const size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(m_Strings.Alloc(n));
    if (copy == nullptr) {
        m_LongStrings.emplace_back(new char[n]);
        copy = m_LongStrings.back().get();
    }
    memcpy(copy, text, n);
    return copy;
}

bool STabConfigHelper::Reload(const ILogicCfg* previous) {
    if (m_Preloaded == 0) return false;
    STabCtrl tab;
    const bool parsed = tab.Load(m_Text.c_str()) != 0;
    m_Text = std::string();
    m_Preloaded = 0;
    if (!parsed || tab.GetHeight() < kHeaderRows) {
        SSetCfgLoadCause(m_Path + " is not a tab table (its column names and updatable flags are missing)");
        return false;
    }
    const uint32_t rows = uint32_t(tab.GetHeight() - kHeaderRows);
    const size_t ncols = m_Dec->cols.size();
    if (rows == 0 && ncols == 0) {
        SSetCfgLoadCause(m_Path + " has no rows");
        return false;
    }
    const uint64_t size = SCfgRoundKiB(uint64_t(rows) * m_Dec->rowSize + ncols * 4);
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]());
    // The file column of each declared column, kept after the rows, and its updatable flag.
    unsigned char* fileCols = block.get() + uint64_t(rows) * m_Dec->rowSize;
    std::vector<int> updatable(ncols);
    for (size_t c = 0; c < ncols; ++c) {
        const int fileCol = tab.FindColumn(m_Dec->cols[c].name.c_str());
        if (fileCol < 0) {
            SSetCfgLoadCause(m_Path + " has no column " + m_Dec->cols[c].name);
            return false;
        }
        memcpy(fileCols + c * 4, &fileCol, 4);
        tab.GetVal(kHeaderRows, fileCol, 0, updatable[c]);
    }
    const auto* prev = dynamic_cast<const STabConfigHelper*>(previous);
    for (uint32_t r = 0; r < rows; ++r) {
        unsigned char* rec = block.get() + uint64_t(r) * m_Dec->rowSize;
        const int fileRow = int(r) + kHeaderRows + 1;
        for (size_t c = 0; c < ncols; ++c) {
            const STabConfigCol& col = m_Dec->cols[c];
            int fileCol = 0;
            memcpy(&fileCol, fileCols + c * 4, 4);
            const bool keepOld = updatable[c] != 1 && prev != nullptr && prev->m_RowNum > r;
            if (col.type == kCfgStr) {
                const char* text = keepOld ? prev->GetStr(int(r), int(c)) : tab.GetValStr(fileRow, fileCol);
                const char* copy = StoreText(text != nullptr ? text : "");
                memcpy(rec + col.offset, &copy, sizeof(copy));
            } else if (col.type == kCfgFloat) {
                float v = 0.0f;
                if (keepOld) {
                    v = prev->GetFloat(int(r), int(c));
                } else {
                    tab.GetVal(fileRow, fileCol, 0.0f, v);
                }
                memcpy(rec + col.offset, &v, sizeof(v));
            } else {
                int v = -1;
                if (keepOld) {
                    v = prev->GetInt(int(r), int(c));
                } else {
                    tab.GetVal(fileRow, fileCol, -1, v);
                }
                memcpy(rec + col.offset, &v, sizeof(v));
            }
        }
    }
    m_Rows = std::move(block);
    m_RowNum = rows;
    m_Kept.assign(ncols, 0);
    for (size_t c = 0; c < ncols; ++c) m_Kept[c] = updatable[c] != 1 ? 1 : 0;
    m_KeptRows = prev != nullptr ? prev->m_RowNum : 0;
    return true;
}

uint32_t STabConfigHelper::GetMemUsed() const {
    return uint32_t(SCfgRoundKiB(uint64_t(m_RowNum) * m_Dec->rowSize));
}

unsigned char* STabConfigHelper::Row(int row) const {
    if (!m_Rows || row < 0 || uint32_t(row) >= m_RowNum) return nullptr;
    return m_Rows.get() + uint64_t(row) * m_Dec->rowSize;
}

void STabConfigHelper::SetInt(int row, int col, int value) {
    unsigned char* rec = Row(row);
    const STabConfigCol* c = stabcell::Col(m_Dec, col, kCfgInt);
    if (rec != nullptr && c != nullptr) memcpy(rec + c->offset, &value, sizeof(value));
}

bool STabConfigHelper::GetRowQueryer(STabRowQueryer& q, int row) const {
    const unsigned char* rec = Row(row);
    if (rec == nullptr) return false;
    q.Reinit(m_Dec, rec);
    return true;
}

void STabConfigHelper::Unload() {
    m_Rows.reset();
    m_RowNum = 0;
}
