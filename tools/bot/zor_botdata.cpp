/*
 * Reads the client's tables from text files into memory and answers lookups from them. Load takes
 * the texts first, then items, shops and level needs; only unreadable texts make it fail, while
 * the other tables are skipped where they cannot be read. SetBotData moves a loaded object into
 * the one shared instance that BotData hands out. A lookup that finds nothing returns a shared
 * empty value or 0.
 */
#include "tools/bot/zor_botdata.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/zor_tabfile.h"

namespace bot {

namespace {

// A table's rows below its two head rows (the column names and the column types).
constexpr int kFirstRow = 3;
// The professions whose level tables the client reads (levelup_<profession>_0.txt).
constexpr uint32_t kProfessions = 5;

// The file is read in binary, so the CR of a CR LF line can stay in a row's last cell, where Cell
// takes it off.
bool LoadTab(const std::filesystem::path& path, STabCtrl& tab) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    return tab.Load(text.str().c_str()) == 1;
}

// The cell's text with the CR of a CR LF line taken off.
std::string Cell(const STabCtrl& tab, int row, int col) {
    // A column below 1, as for a name the table lacks, reads as empty text, which Int turns into
    // 0.
    std::string text = col > 0 ? tab.GetValStr(row, col) : "";
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

int Int(const STabCtrl& tab, int row, int col) {
    return int(std::strtol(Cell(tab, row, col).c_str(), nullptr, 10));
}

// Failed lookups return these by reference, so they have to outlive the call.
const std::string kNone;
const std::vector<SBotData::SShopRow> kNoRows;

// Built on first use, so it does not depend on the order of static initialisation.
SBotData& Shared() {
    static SBotData data;
    return data;
}

}  // namespace

// Expects a fresh object: the texts and the shop rows are appended, not replaced.
bool SBotData::Load(const std::string& dir) {
    const std::filesystem::path settings = std::filesystem::path(dir) / "settings";
    STabCtrl texts;
    if (!LoadTab(settings / "stringres.txt", texts)) return false;
    // Row 3 holds string id 1. The id is only the row's position, so an empty cell is still stored
    // to keep the later ids in place.
    for (int row = kFirstRow; row <= texts.GetHeight(); ++row) m_Texts.push_back(Cell(texts, row, 1));

    std::error_code error;
    // With the error code passed in, a missing directory gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(settings / "item", error)) {
        STabCtrl tab;
        if (entry.path().extension() != ".txt" || !LoadTab(entry.path(), tab)) continue;
        const int name = tab.FindColumn("item_attr_name"), genre = tab.FindColumn("item_attr_general");
        const int detail = tab.FindColumn("item_attr_detail"),
                  particular = tab.FindColumn("item_attr_particualr");
        const int level = tab.FindColumn("item_attr_lvreq");
        if (name < 1 || genre < 1 || detail < 1 || particular < 1) continue;
        for (int row = kFirstRow; row <= tab.GetHeight(); ++row) {
            const auto key =
                std::make_tuple(Int(tab, row, genre), Int(tab, row, detail), Int(tab, row, particular));
            // emplace keeps the first entry of a repeated template, and the order in which the
            // directory yields its files is unspecified.
            m_Items.emplace(key, Cell(tab, row, name));
            if (level >= 1) m_ItemLevels.emplace(key, Int(tab, row, level));
        }
    }

    const std::filesystem::path shops = settings / "item" / "buysell";
    STabCtrl info;
    if (LoadTab(shops / "info.txt", info)) {
        const int id = info.FindColumn("buysell_shropid"), name = info.FindColumn("buysell_name");
        for (int row = kFirstRow; row <= info.GetHeight(); ++row) {
            const uint32_t shop = uint32_t(Int(info, row, id));
            m_ShopNames[shop] = Cell(info, row, name);
            STabCtrl rows;
            if (!LoadTab(shops / (std::to_string(shop) + ".txt"), rows)) continue;
            const int item = rows.FindColumn("buysell_item_template"),
                      price = rows.FindColumn("buysell_item_price");
            const int level = rows.FindColumn("buysell_item_level");
            std::vector<SShopRow>& out = m_Shops[shop];
            for (int r = kFirstRow; r <= rows.GetHeight(); ++r) {
                SShopRow row;
                // A cell "3,12,5" gives genre 3, detail 12, particular 5; a number that does not
                // parse stays 0.
                std::sscanf(Cell(rows, r, item).c_str(), "%d,%d,%d", &row.genre, &row.detail,
                            &row.particular);
                row.price = Int(rows, r, price);
                row.level = Int(rows, r, level);
                // A row is kept even if its item did not parse, since its position is the shop's
                // row number.
                out.push_back(row);
            }
        }
    }

    for (uint32_t prof = 0; prof < kProfessions; ++prof) {
        STabCtrl levels;
        if (!LoadTab(settings / "player" / "playerlv" / ("levelup_" + std::to_string(prof) + "_0.txt"),
                     levels))
            continue;
        const int level = levels.FindColumn("lv_lv"), low = levels.FindColumn("lv_exp_low");
        const int high = levels.FindColumn("lv_exp_high");
        // The need is split over two 32-bit columns: low 705032704 with high 1 gives 5000000000.
        // Going through uint32_t keeps a negative low half from setting the upper bits. A repeated
        // level takes the later row.
        for (int row = kFirstRow; row <= levels.GetHeight(); ++row)
            m_LevelNeeds[{prof, uint32_t(Int(levels, row, level))}] =
                uint32_t(Int(levels, row, low)) | uint64_t(uint32_t(Int(levels, row, high))) << 32;
    }
    return true;
}

uint64_t SBotData::LevelNeed(uint32_t profession, uint32_t level) const {
    const auto it = m_LevelNeeds.find({profession, level});
    return it != m_LevelNeeds.end() ? it->second : 0;
}

const std::string& SBotData::Text(uint32_t id) const {
    return id != 0 && id <= m_Texts.size() ? m_Texts[id - 1] : kNone;
}

const std::string& SBotData::ItemName(int32_t genre, int32_t detail, int32_t particular) const {
    const auto it = m_Items.find(std::make_tuple(genre, detail, particular));
    return it != m_Items.end() ? it->second : kNone;
}

int32_t SBotData::ItemLevel(int32_t genre, int32_t detail, int32_t particular) const {
    const auto it = m_ItemLevels.find(std::make_tuple(genre, detail, particular));
    return it != m_ItemLevels.end() ? it->second : 0;
}

const std::string& SBotData::ShopName(uint32_t shop) const {
    const auto it = m_ShopNames.find(shop);
    return it != m_ShopNames.end() ? it->second : kNone;
}

const std::vector<SBotData::SShopRow>& SBotData::ShopRows(uint32_t shop) const {
    const auto it = m_Shops.find(shop);
    return it != m_Shops.end() ? it->second : kNoRows;
}

const SBotData& BotData() {
    return Shared();
}

// References handed out by earlier lookups point into the data replaced here, so this belongs
// before the first reader.
void SetBotData(SBotData data) {
    Shared() = std::move(data);
}

}  // namespace bot
