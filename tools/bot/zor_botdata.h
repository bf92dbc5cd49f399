// SBotData: the game data a client ships with and the test client reads from a server
// directory's settings/: the string resources that give the server's message numbers their
// text, the names of the item templates, and the NPC shops' names and rows (the server's shop
// message carries only a shop's number and which of its rows are out or re-priced; the client
// shows the rows from its own tables, as it shows an item's name from its template) and the
// experience each level needs. Loaded
// once before use and read-only afterwards: safe from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace bot {

class SBotData {
public:
    // One row of an NPC shop: the item template it sells, its price and the price level whose
    // fix scales it.
    struct SShopRow {
        int32_t genre = 0, detail = 0, particular = 0;
        int32_t price = 0;
        int32_t level = 0;
    };

    // Reads dir/settings/...; false when the string resources cannot be read (the item and
    // shop tables are taken as far as they are there).
    bool Load(const std::string& dir);

    // The text of a string id; "" for 0 or one past the table.
    const std::string& Text(uint32_t id) const;
    // The name of an item template; "" when no table has it.
    const std::string& ItemName(int32_t genre, int32_t detail, int32_t particular) const;
    // The level a role needs to wear or use an item of the template; 0 when not known.
    int32_t ItemLevel(int32_t genre, int32_t detail, int32_t particular) const;
    const std::string& ShopName(uint32_t shop) const;
    // The rows of a shop, its row 1 first; empty for an unknown shop.
    const std::vector<SShopRow>& ShopRows(uint32_t shop) const;
    // The experience a role of the profession needs to leave the level; 0 when not known.
    uint64_t LevelNeed(uint32_t profession, uint32_t level) const;

private:
    std::vector<std::string> m_Texts;  // string id n at n - 1
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::string> m_Items;
    std::map<std::tuple<int32_t, int32_t, int32_t>, int32_t> m_ItemLevels;
    std::map<uint32_t, std::string> m_ShopNames;
    std::map<uint32_t, std::vector<SShopRow>> m_Shops;
    std::map<std::pair<uint32_t, uint32_t>, uint64_t> m_LevelNeeds;  // by profession and level
};

// The data the prompt and the bots describe messages with; empty until SetBotData.
const SBotData& BotData();
void SetBotData(SBotData data);

}  // namespace bot
