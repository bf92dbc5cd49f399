/*
 * Binds the item tables to their files, finds the table row behind a template id and numbers the
 * templates that are worth logging. SGlobalReqItemTemplates registers the tables with g_CfgMgr;
 * RegSelf then acquires their readers into the manager's slots, which GetTemplate and
 * GetRandomBatch index. A found template keeps the reader and a row, and goes back to the reader
 * for its data. Separately, SGlobalBuildLogItem fills a process-wide list and the row indexes that
 * templates of genres 1..4 point to.
 */
#include "item/zor_itemtemplatemgr.h"

#include <cstring>
#include <memory>

#include "item/zor_itemcfg.h"
#include "server/zor_servercore.h"

namespace {

// The name is the key for both registering and acquiring. kLoggedTables and kGeneratedTables
// repeat some names as text, so a renamed table has to be changed there too.
struct STableFile {
    const char* name;
    const char* path;
    int slot;  // in the manager's template or random-batch slots
};

// The template slot of each genre 1..6.
constexpr int kGenreSlots[] = {32, 34, 33, 35, 0, 36};
// Equipment detail types run 0..30, held in template slots 1..31.
constexpr int kEquipDetails = 31;
constexpr int kStoneGenre = 6;
constexpr int kLoggedGenres = 4;
// The tables whose rows get log indexes, genres 1..4.
constexpr const char* kLoggedTables[kLoggedGenres] = {"itemmedicine", "itemmaterial", "itemquest",
                                                      "itemtarget"};
// The order in which the log list takes them.
constexpr int kLogBuildOrder[kLoggedGenres] = {0, 2, 1, 3};

// Equipment of detail type d sits in slot d + 1, so itemring in slot 7 is detail type 6. Slot 0
// belongs to genre 5 and 32..36 to the other genres, as kGenreSlots says. Slot 1 has no table.
constexpr STableFile kTemplates[] = {
    {"itemhorse", "./settings/item/horse.txt", 0},
    {"itemarmorup", "./settings/item/armorup.txt", 3},
    {"itemarmordown", "./settings/item/armordown.txt", 4},
    {"itemhelm", "./settings/item/helm.txt", 2},
    {"itemboot", "./settings/item/boot.txt", 6},
    {"itemshoulder", "./settings/item/shoulder.txt", 10},
    {"itemmantle", "./settings/item/mantle.txt", 9},
    {"itemearring", "./settings/item/earring.txt", 11},
    {"itemring", "./settings/item/ring.txt", 7},
    {"itemcuff", "./settings/item/cuff.txt", 5},
    {"itempendant", "./settings/item/pendant.txt", 8},
    {"itemmedicine", "./settings/item/medicine.txt", 32},
    {"itemquest", "./settings/item/quest.txt", 33},
    {"itemmaterial", "./settings/item/material.txt", 34},
    {"itemtarget", "./settings/item/target.txt", 35},
    {"itemchest", "./settings/item/chest.txt", 12},
    {"itemfloridarms", "./settings/item/weapon.txt", 13},
    {"itemhair", "./settings/item/hair.txt", 14},
    {"itemface", "./settings/item/face.txt", 15},
    {"itemnamebound", "./settings/item/namebound.txt", 16},
    {"itematker", "./settings/item/val_atker.txt", 17},
    {"itemlifer", "./settings/item/val_lifer.txt", 18},
    {"itemdefender", "./settings/item/val_dfder.txt", 19},
    {"itemmagicer", "./settings/item/val_magier.txt", 20},
    {"itemexploder", "./settings/item/val_exploder.txt", 21},
    {"itemexploddfder", "./settings/item/val_explodedfder.txt", 22},
    {"itemrecover", "./settings/item/val_recover.txt", 23},
    {"itemprotector", "./settings/item/val_protector.txt", 24},
    {"itemspeeder", "./settings/item/val_speeder.txt", 25},
    {"itemstone", "./settings/item/stones.txt", 36},
    {"ridesit", "./settings/item/ride_sit.txt", 26},
    {"ridedrop", "./settings/item/ride_drop.txt", 27},
    {"ctnecklace", "./settings/item/ctnecklace.txt", 28},
    {"ctamulet", "./settings/item/ctamulet.txt", 29},
    {"ctarmor", "./settings/item/ctarmor.txt", 30},
    {"ctadorn", "./settings/item/ctadorn.txt", 31},
};

// Here the slot is the detail type itself, one less than in kTemplates: itematker has 17 there and
// 16 here. GetRandomBatch looks for the stones in the last slot.
constexpr STableFile kRandomBatches[] = {
    {"rand_itemstone", "./settings/item/randombatch/stones.txt", 31},
    {"rand_itematker", "./settings/item/randombatch/val_atker.txt", 16},
    {"rand_itemlifer", "./settings/item/randombatch/val_lifer.txt", 17},
    {"rand_itemdefender", "./settings/item/randombatch/val_dfder.txt", 18},
    {"rand_itemmagicer", "./settings/item/randombatch/val_magier.txt", 19},
    {"rand_itemexploder", "./settings/item/randombatch/val_exploder.txt", 20},
    {"rand_itemexploddfder", "./settings/item/randombatch/val_explodedfder.txt", 21},
    {"rand_itemrecover", "./settings/item/randombatch/val_recover.txt", 22},
    {"rand_itemprotector", "./settings/item/randombatch/val_protector.txt", 23},
    {"rand_itemspeeder", "./settings/item/randombatch/val_speeder.txt", 24},
    {"rand_ride_sit", "./settings/item/randombatch/equip_val_sit.txt", 25},
    {"rand_ride_drop", "./settings/item/randombatch/equip_val_drop.txt", 26},
    {"rand_ctnecklace", "./settings/item/randombatch/val_ctnecklace.txt", 27},
    {"rand_ctamulet", "./settings/item/randombatch/val_ctamulet.txt", 28},
    {"rand_ctarmor", "./settings/item/randombatch/val_ctarmor.txt", 29},
    {"rand_ctadorn", "./settings/item/randombatch/val_ctadorn.txt", 30},
};

// Creators pair with rows by position, so the counts must agree; a row added without raising the
// constant fails to compile.
static_assert(sizeof(kTemplates) / sizeof(kTemplates[0]) == kItemTemplateTables);
static_assert(sizeof(kRandomBatches) / sizeof(kRandomBatches[0]) == kItemRandomBatchTables);

// The configuration manager is given the addresses of these objects, hence their static lifetime.
SItemTemplateCreator g_ItemTemplateCreators[kItemTemplateTables];
SItemRandomBatchSetCreator g_ItemRandomBatchCreators[kItemRandomBatchTables];

// The log list and the log indexes of genres 1..4; written at start-up only.
std::unique_ptr<SItemTemplateId[]> g_LogList;
// Next free position in g_LogList; it runs on from one table to the next.
int g_LogCount = 0;
std::vector<int> g_LogIdx[kLoggedGenres];

// N is deduced from both arrays, so unequal lengths do not compile. The path is set before
// registering, and the first refusal ends the loop with the earlier tables still registered.
template <class C, int N>
int RegTables(const STableFile (&tables)[N], C (&creators)[N]) {
    for (int i = 0; i < N; ++i) {
        creators[i].SetPath(tables[i].path);
        if (g_CfgMgr->RegCfg(tables[i].name, &creators[i], kCfgLoadSecondPass) == 0) return 0;
    }
    return 1;
}

// Acquires the reader of table into its slot and the map; false without one.
template <int S>
bool AquireTable(const STableFile& table, SCfgReaderMap& map, ILogicCfgReader* (&slots)[S]) {
    ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(table.name) : nullptr;
    if (reader == nullptr) return false;
    const auto [it, added] = map.emplace(table.name, reader);
    // When the name is already in the map, the old reader is released and replaced, so the map
    // holds one reference per table. The slot gets a bare copy of the pointer and does not count
    // as another reference.
    if (!added) {
        if (it->second != nullptr) it->second->Release();
        it->second = reader;
    }
    slots[table.slot] = reader;
    return true;
}

const STableFile* FindBySlot(const STableFile* tables, int count, int slot) {
    for (int i = 0; i < count; ++i) {
        if (tables[i].slot == slot) return &tables[i];
    }
    return nullptr;
}

// The tables whose empty files SGenItemTemplateCfgs writes, in its order.
constexpr const char* kGeneratedTables[] = {"itemhorse",    "itemarmorup",  "itemarmordown", "itemhelm",
                                            "itemboot",     "itemshoulder", "itemring",      "itemcuff",
                                            "itempendant",  "itemmedicine", "itemquest",     "itemmaterial",
                                            "itemtarget",   "itemmantle",   "itemearring"};

}  // namespace

// Works on the creators directly and needs no g_CfgMgr, which is why the path is set here as well.
int SGenItemTemplateCfgs() {
    int result = 0;
    for (const char* name : kGeneratedTables) {
        for (int i = 0; i < kItemTemplateTables; ++i) {
            if (std::strcmp(kTemplates[i].name, name) != 0) continue;
            g_ItemTemplateCreators[i].SetPath(kTemplates[i].path);
            result = g_ItemTemplateCreators[i].GenCfg();
        }
    }
    return result;
}

int SGlobalReqItemTemplates() {
    if (g_CfgMgr == nullptr) return 0;
    return RegTables(kTemplates, g_ItemTemplateCreators) != 0 &&
                   RegTables(kRandomBatches, g_ItemRandomBatchCreators) != 0
               ? 1
               : 0;
}

// Asks the reader for its table on each call and checks the row against it. If the table now has
// 10 rows, a template on row 12 yields null, and with it the defaults of the getters, instead of a
// read past the end.
const STabConfigHelper* SItemTemplate::Table() const {
    const auto* table =
        m_Reader != nullptr ? static_cast<const STabConfigHelper*>(m_Reader->GetCfg()) : nullptr;
    return table != nullptr && m_Row >= 0 && m_Row < table->GetRowNum() ? table : nullptr;
}

// Gives -1 without a table, which a caller cannot tell from a cell holding -1.
int SItemTemplate::GetInt(int col) const {
    const STabConfigHelper* table = Table();
    return table != nullptr ? table->GetInt(m_Row, col) : -1;
}

const char* SItemTemplate::GetStr(int col) const {
    const STabConfigHelper* table = Table();
    return table != nullptr ? table->GetStr(m_Row, col) : "";
}

// The size is checked because the index was built at start-up and may be shorter than the present
// table, or empty. Genres without log indexes have a null m_LogIdx and get -1.
int SItemTemplate::GetLogItemIdx() const {
    if (!IsValid() || m_LogIdx == nullptr || size_t(m_Row) >= m_LogIdx->size()) return -1;
    return (*m_LogIdx)[size_t(m_Row)];
}

// Acquires the readers, templates in slot order and then batches, and stops at the first one
// missing. The equipment slots are cleared beforehand so that one without a table, such as slot 1,
// reads as null.
bool SItemTemplateMgr::RegSelf(SCfgReaderMap& map) {
    for (int s = 1; s <= kEquipDetails; ++s) m_Templates[s] = nullptr;
    for (int s = 0; s < kItemTemplateSlots; ++s) {
        const STableFile* t = FindBySlot(kTemplates, kItemTemplateTables, s);
        if (t != nullptr && !AquireTable(*t, map, m_Templates)) return false;
    }
    for (const STableFile& t : kRandomBatches) {
        if (!AquireTable(t, map, m_Batches)) return false;
    }
    return true;
}

// Equipment takes its table from the detail type and its row from the particular: 0,6,3 is slot 7,
// row 2. Genres 1..6 take the table from the genre and the row from the detail type: 1,5,1 is slot
// 32, row 4. The level is not looked at. The unsigned comparison also rejects negative detail
// types.
SItemTemplate SItemTemplateMgr::GetTemplate(const SItemTemplateId& id) const {
    SItemTemplate found;
    if (id.genre == 0) {
        if (unsigned(id.detailType) >= unsigned(kEquipDetails) || id.particular < 1) return found;
        found.m_Reader = m_Templates[id.detailType + 1];
        found.m_Row = id.particular - 1;
    } else if (id.genre >= 1 && id.genre <= kStoneGenre && id.detailType >= 1) {
        found.m_Reader = m_Templates[kGenreSlots[id.genre - 1]];
        found.m_Row = id.detailType - 1;
        if (id.genre <= kLoggedGenres) found.m_LogIdx = &g_LogIdx[id.genre - 1];
    }
    // A row outside the table gives back an empty template, so callers do not receive a
    // half-filled one.
    return found.IsValid() ? found : SItemTemplate();
}

// The whole table is returned, not a row, and the detail type indexes it without the + 1 of
// GetTemplate.
SItemRandomBatchSet* SItemTemplateMgr::GetRandomBatch(const SItemTemplateId& id) const {
    ILogicCfgReader* reader = nullptr;
    if (id.genre == 0 && unsigned(id.detailType) < unsigned(kEquipDetails)) reader = m_Batches[id.detailType];
    if (id.genre == kStoneGenre) reader = m_Batches[kItemRandomBatchSlots - 1];
    return reader != nullptr ? static_cast<SItemRandomBatchSet*>(reader->GetCfg()) : nullptr;
}

bool SItemTemplateMgr::ReloadItemExtraScripts() const {
    return SGetScriptEnv() != nullptr;
}

// Returns, per row, its position in the log list, or -1 for a row below the threshold or met when
// the list is full. With threshold 2, log levels 1, 3, 2 and g_LogCount at 10, the result is -1,
// 10, 11 and the count ends at 12.
std::vector<int> SBuildCfgLogItem(const STabConfigHelper* table, int threshold) {
    std::vector<int> idx;
    if (table == nullptr || table->GetRowNum() == 0 || !g_LogList) return idx;
    idx.assign(size_t(table->GetRowNum()), -1);
    for (int r = 0; r < table->GetRowNum(); ++r) {
        if (g_LogCount >= kItemLogListSize || table->GetInt(r, kItemAttrLogLv) < threshold) continue;
        SItemTemplateId& entry = g_LogList[size_t(g_LogCount)];
        entry.genre = table->GetInt(r, kItemAttrGeneral);
        entry.detailType = table->GetInt(r, kItemAttrGeneral + 1);
        entry.particular = table->GetInt(r, kItemAttrParticular);
        entry.level = table->GetInt(r, kItemAttrLevel);
        idx[size_t(r)] = g_LogCount++;
    }
    return idx;
}

// Starts from an empty list, so it can be run again. Without the ItemCfg table the threshold is
// -1, which lets in rows of log level -1 and up. A missing reader ends the build with 0, leaving
// the genres not yet reached without indexes.
int SGlobalBuildLogItem() {
    g_LogList = std::make_unique<SItemTemplateId[]>(kItemLogListSize);
    g_LogCount = 0;
    for (std::vector<int>& idx : g_LogIdx) idx.clear();
    if (g_CfgMgr == nullptr) return 0;
    SSmtPtr<ILogicCfgReader> itemCfg(g_CfgMgr->AquireCfgReader("ItemCfg"));
    const auto* ini = itemCfg ? static_cast<const SIniConfigHelper*>(itemCfg->GetCfg()) : nullptr;
    const int threshold = ini != nullptr ? ini->GetInt(kItemCommonVar, kItemLogLvMinKey) : -1;
    // genre counts from 0 here, so 0 is genre 1. Changing the order would renumber the list, since
    // the tables share one counter.
    for (int genre : kLogBuildOrder) {
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(kLoggedTables[genre]));
        if (!reader) return 0;
        g_LogIdx[genre] = SBuildCfgLogItem(static_cast<const STabConfigHelper*>(reader->GetCfg()), threshold);
    }
    return 1;
}

// Assigning fresh vectors gives their memory back, which clear() would not. Templates still
// pointing at them then get -1 from GetLogItemIdx.
void SGlobalUnitBuildLogItem() {
    g_LogList.reset();
    g_LogCount = 0;
    for (std::vector<int>& idx : g_LogIdx) idx = std::vector<int>();
}

// Checked against the capacity, not g_LogCount: a position not filled yields an all-zero id, and
// null means out of range or no list.
const SItemTemplateId* SGetTemplateIdByLogList(unsigned int n) {
    return g_LogList && n < unsigned(kItemLogListSize) ? &g_LogList[n] : nullptr;
}

const SItemTemplateId* SGetItemLogNeedTemplate(unsigned int n) {
    return SGetTemplateIdByLogList(n);
}
