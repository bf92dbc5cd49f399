// Items on the sample's channel map, played by the test client over loopback: monsters the
// test kills with the bot's body as killer drop their rolled items on the ground, the bot
// picks them up into its bag (a second potion joins the first stack), an item the full bag
// cannot take stays on the ground, and after a relog every held item comes back as it was;
// a script item is used from the bag until it is spent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::Query;

// Monsters of the sample that drop one item each: an Iron Sword (0,12,1,1), a Red Potion
// (1,1,1,1, stacks 20).
constexpr int kSwordDropper = 15, kPotionDropper = 16;  // rows the test fills in its copy
constexpr uint8_t kObjItem = 1;

// Test-only gate functions in the server's copy of the sample besides the kill gate: swords
// until the bag is full, two pieces of the wolf set, and two Lucky Scrolls (1,5,1,1), whose
// item script pays 100 money a use.
constexpr const char* kTestGate = R"(
function C2SGate.E2EFill(player)
    player:TaskAddItemStr("0,12,1,1", 200, 0, 0, 0)
end

function C2SGate.E2EWolf(player)
    player:TaskAddItemStr("0,17,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("0,18,1,1", 1, 0, 0, 0)
end

function C2SGate.E2EScrolls(player)
    player:TaskAddItemStr("1,5,1,1", 2, 0, 0, 0)
end
)";

class ItemE2E : public e2e::SBotTest {
protected:
    // The server's copy of the sample gains the test gate, a drop rule for each monster and
    // the two monsters, made from the sample's Wolf with their own id, name and drop rule.
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate) && run.AddGate(e2e::kKillGate));
        const std::string head =
            "map_drop_itemid\tmap_drop_item_weight_low\tmap_drop_item_weight_high\r\n1\t1\t1\r\n";
        zortest::WriteFile(run.Path("settings/item/drop/dropitem3.txt"), head + "0,12,1,1\t-1\t10000\r\n");
        zortest::WriteFile(run.Path("settings/item/drop/dropitem4.txt"), head + "1,1,1,1\t-1\t10000\r\n");
        const std::string table = run.Path("settings/npc/npctemplate.txt");
        const std::string text = zortest::ReadFile(table);
        const std::vector<std::string> header = Cells(text.substr(0, text.find("\r\n")));
        const size_t wolfAt = text.find("\r\n11\t") + 2;
        const std::vector<std::string> wolf = Cells(text.substr(wolfAt, text.find("\r\n", wolfAt) - wolfAt));
        ASSERT_EQ(wolf.size(), header.size());
        for (const auto& [id, name, rule] :
             {std::tuple{kSwordDropper, "Bandit", 3}, {kPotionDropper, "Herbling", 4}}) {
            std::vector<std::string> row = wolf;
            const auto set = [&](const std::string& column, const std::string& value) {
                for (size_t i = 0; i < header.size(); ++i)
                    if (header[i] == column) row[i] = value;
            };
            set("npcta_id", std::to_string(id));
            set("npcta_name", name);
            // Strategy 0 outside instances: no money, item rule 3 or 4, one roll.
            set("npcta_drop_strategy_0_0_3", std::to_string(rule));
            set("npcta_drop_strategy_0_0_6", "1");
            set("npcta_drop_strategy_0_0_7", "1");
            std::string line;
            for (size_t i = 0; i < row.size(); ++i) line += (i == 0 ? "" : "\t") + row[i];
            ASSERT_TRUE(zortest::PutIdRow(table, unsigned(id), line + "\r\n"));
        }
    }
    static std::vector<std::string> Cells(const std::string& line) {
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        return cells;
    }
    // The id of an item object in view that was not there before; 0 when none came.
    static uint32_t NewItemObj(e2e::SPlayers& players, bot::SBot& b,
                               const std::map<uint32_t, bot::SGroundObj>& before) {
        uint32_t found = 0;
        players.Until([&] {
            for (const auto& [id, obj] : b.Objects())
                if (obj.kind == kObjItem && before.count(id) == 0) found = id;
            return found != 0;
        });
        return found;
    }
    // Kills a monster of the template beside b and picks up what it dropped; the object id.
    static uint32_t KillAndPickUp(e2e::SPlayers& players, bot::SBot& b, int monster) {
        const auto before = b.Objects();
        if (!players.Run(b, "call E2EKill " + std::to_string(monster))) return 0;
        const uint32_t id = NewItemObj(players, b, before);
        if (id == 0) return 0;
        if (!players.PickUp(b, id)) return 0;
        return id;
    }
    // The stored item list of a role, in hex.
    static std::string StoredList(const std::string& role) {
        const auto rows = Query("SELECT HEX(data) FROM role_data WHERE role_name = '" + role +
                                "' AND data_name = 'ItemList'");
        return rows.size() == 1 ? rows[0][0] : "";
    }
    // The item totals of a role as stored and as the bot holds them: template to count.
    using STotals = std::map<std::tuple<int, int, int, int>, int>;
    static STotals StoredTotals(const std::string& role) {
        STotals totals;
        for (const auto& r :
             Query("SELECT genre, detail, particular, level, count FROM item_count WHERE role_name = '" +
                   role + "'"))
            totals[{std::atoi(r[0].c_str()), std::atoi(r[1].c_str()), std::atoi(r[2].c_str()),
                    std::atoi(r[3].c_str())}] = std::atoi(r[4].c_str());
        return totals;
    }
    static STotals HeldTotals(const bot::SBot& b) {
        STotals totals;
        for (const auto& [id, item] : b.Items())
            totals[{item.genre, item.detail, item.particular, item.level}] += item.count;
        return totals;
    }
    // The held items by place (room, x, y): their template and count, or with whole the
    // message 104 past its reason and id.
    static std::map<uint32_t, bot::Bytes> ByPlace(const bot::SBot& b, bool whole) {
        std::map<uint32_t, bot::Bytes> out;
        for (const auto& [id, item] : b.Items()) {
            const bot::Bytes& m = item.body;
            const uint32_t place =
                uint32_t(m[13]) << 24 | uint32_t(m[14]) << 16 | uint32_t(m[15]) << 8 | m[16];
            out[place] = whole ? bot::Bytes(m.begin() + 6, m.end())
                               : bot::Bytes{uint8_t(item.genre), uint8_t(item.detail), uint8_t(item.count)};
        }
        return out;
    }
    static int32_t CountOf(const bot::SBot& b, int32_t genre, int32_t detail) {
        int32_t n = 0;
        for (const auto& [id, item] : b.Items())
            if (item.genre == genre && item.detail == detail && item.particular == 1 && item.level == 1)
                n += item.count;
        return n;
    }
};

TEST_F(ItemE2E, DropsArePickedUpStackedRefusedWhenFullAndKeptOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 32);
    const std::string account = e2e::Unique("ia"), role = e2e::Unique("ir");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();

    // The sword falls, the bot walks to it and takes it; the object leaves the ground.
    const uint32_t sword = KillAndPickUp(players, a, kSwordDropper);
    ASSERT_NE(sword, 0u) << a.Error();
    EXPECT_TRUE(players.Until([&] { return CountOf(a, 0, 12) == 1; }));
    EXPECT_EQ(a.Objects().count(sword), 0u);

    // Two potions: the second joins the first stack.
    ASSERT_NE(KillAndPickUp(players, a, kPotionDropper), 0u) << a.Error();
    ASSERT_TRUE(players.Until([&] { return CountOf(a, 1, 1) == 1; }));
    ASSERT_NE(KillAndPickUp(players, a, kPotionDropper), 0u) << a.Error();
    EXPECT_TRUE(players.Until([&] { return CountOf(a, 1, 1) == 2; }));
    int potionStacks = 0;
    for (const auto& [id, item] : a.Items()) potionStacks += item.genre == 1 && item.detail == 1;
    EXPECT_EQ(potionStacks, 1);

    // With the bag full of swords another sword stays on the ground.
    // The bag is full once a later ping is answered.
    ASSERT_TRUE(players.Run(a, "call E2EFill;ping")) << a.Error();
    const int32_t swords = CountOf(a, 0, 12);
    EXPECT_GT(swords, 1);
    const auto before = a.Objects();
    ASSERT_TRUE(players.Run(a, "call E2EKill " + std::to_string(kSwordDropper))) << a.Error();
    const uint32_t extra = NewItemObj(players, a, before);
    ASSERT_NE(extra, 0u);
    // Nothing comes of the pickup before the answer to a later ping.
    ASSERT_TRUE(players.PickUp(a, extra) && players.Run(a, "ping")) << a.Error();
    EXPECT_EQ(CountOf(a, 0, 12), swords);
    int itemsOnGround = 0;
    for (const auto& [id, obj] : a.Objects()) itemsOnGround += obj.kind == kObjItem;
    EXPECT_GE(itemsOnGround, 1) << "the sword is still on the ground";

    // Relogs: each session gets every held item back in its place with the same fields. Ids
    // are the running server's own, so items are matched by place; the login's messages of
    // the second relog are compared whole but for their reason and id.
    std::map<uint32_t, bot::Bytes> held = ByPlace(a, false);
    const STotals totals = HeldTotals(a);
    ASSERT_TRUE(players.Quit(a)) << a.Error();
    // The logout's save: the stored totals are what the bot held.
    const std::string saved = StoredList(role);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(StoredTotals(role), totals);
    for (int session = 0; session < 2; ++session) {
        bot::SBot* again = players.Reenter(account, role);
        ASSERT_NE(again, nullptr);
        bot::SBot& b = *again;
        ASSERT_TRUE(players.Until([&] { return b.Items().size() >= held.size(); }));
        EXPECT_EQ(ByPlace(b, session == 1), held) << session;
        EXPECT_EQ(HeldTotals(b), totals) << session;
        held = ByPlace(b, true);
        ASSERT_TRUE(players.Quit(b)) << b.Error();
        // Loaded and saved again, the stored list is the same bytes.
        EXPECT_EQ(StoredList(role), saved) << session;
        EXPECT_EQ(StoredTotals(role), totals) << session;
    }
}

// The weapon the bot picked up is put on: the move message names its part, the client hears
// "OnEquipChg", its defence sync (compound 12, appended member) shows exactly the sword's 7,
// and after a relog the sword is worn again. The server's sample gets a sword a new role may
// wear that adds 7 to the physical defence.
TEST_F(ItemE2E, APickedUpWeaponIsWornAndStaysWornOverARelog) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string swords = run.Path("settings/item/weapon.txt");
    std::vector<std::vector<std::string>> rows;
    {
        const std::string text = zortest::ReadFile(swords);
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(Cells(text.substr(at, end - at)));
    }
    ASSERT_GE(rows.size(), 3u);
    const auto column = [&](const std::string& name) {
        size_t c = 0;
        while (c < rows[0].size() && rows[0][c] != name) ++c;
        if (c == rows[0].size())
            for (size_t r = 0; r < rows.size(); ++r) rows[r].push_back(r == 0 ? name : r == 1 ? "1" : "0");
        return c;
    };
    rows[2][column("item_attr_lvreq")] = "1";
    rows[2][column("item_random_attr_type_methord")] = "0";
    rows[2][column("item_random_attr_type_0")] = "20";
    rows[2][column("item_random_attr_val_0")] = "7";
    std::string text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : "\t") + row[i];
        text += "\r\n";
    }
    ASSERT_TRUE(zortest::WriteFile(swords, text));
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 32);
    const std::string account = e2e::Unique("ea"), role = e2e::Unique("er");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    ASSERT_NE(KillAndPickUp(players, a, kSwordDropper), 0u) << a.Error();
    ASSERT_TRUE(players.Until([&] { return CountOf(a, 0, 12) == 1; }));
    uint8_t cell = 0;
    for (const auto& [id, item] : a.Items())
        if (item.genre == 0 && item.detail == 12) cell = item.body[14];
    const size_t seen = a.Received().size();
    ASSERT_TRUE(players.Run(a, "equip " + std::to_string(cell))) << a.Error();
    bool moved = false, told = false;
    size_t read = seen;
    players.Until([&] {
        for (; read < a.Received().size(); ++read) {
            const bot::SServerMsg& m = a.Received()[read];
            if (m.kind != bot::SMsgKind::kWorld) continue;
            moved = moved || m.body == bot::Bytes{bot::kMsgMoveItem, 1, cell, 0, 0, 0, 13, 0, 255};
            const std::string body(m.body.begin(), m.body.end());
            told = told || body.find("OnEquipChg") != std::string::npos;
        }
        return moved && told;
    });
    EXPECT_TRUE(moved);
    EXPECT_TRUE(told);
    // Message 35 of the own body: records of compound id, member mask and the masked members.
    const auto defenceAppend = [](const bot::SBot& b, size_t from, int32_t& value) {
        for (size_t i = from; i < b.Received().size(); ++i) {
            const bot::Bytes& m = b.Received()[i].body;
            if (b.Received()[i].kind != bot::SMsgKind::kWorld || m.size() < 5 || m[0] != 35) continue;
            uint32_t owner = 0;
            for (int k = 0; k < 4; ++k) owner |= uint32_t(m[1 + k]) << (8 * k);
            if (owner != b.SelfId()) continue;
            for (size_t at = 5; at + 2 <= m.size();) {
                const uint8_t id = m[at], mask = m[at + 1];
                at += 2;
                for (int member = 0; member < 4 && at + 4 <= m.size(); ++member) {
                    if ((mask & (1u << member)) == 0) continue;
                    int32_t v = 0;
                    for (int k = 0; k < 4; ++k) v |= int32_t(uint32_t(m[at + size_t(k)]) << (8 * k));
                    at += 4;
                    if (id == 12 && member == 1) value = v;
                }
            }
        }
        return value != 0;
    };
    int32_t defence = 0;
    EXPECT_TRUE(players.Until([&] { return defenceAppend(a, seen, defence); }));
    EXPECT_EQ(defence, 7);

    ASSERT_TRUE(players.Quit(a)) << a.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return CountOf(*again, 0, 12) == 1; }));
    for (const auto& [id, item] : again->Items()) {
        if (item.genre != 0 || item.detail != 12) continue;
        EXPECT_EQ(item.body[13], 0);
        EXPECT_EQ(item.body[14], 13);
    }
    // Worn and switched on again: the body has the sword's defence.
    defence = 0;
    EXPECT_TRUE(players.Until([&] { return defenceAppend(*again, 0, defence); }));
    EXPECT_EQ(defence, 7);
    ASSERT_TRUE(players.Quit(*again)) << again->Error();
}

// Two pieces of the sample's wolf set put on give the one- and two-piece statuses (10 and
// 14, added on the bot's own body); taking the second piece off removes the two-piece status
// and the piece's own statuses, and the one-piece status stays.
TEST_F(ItemE2E, TwoWolfPiecesGiveTheirSetStatusesAndTakeThemAway) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 32);
    const std::string account = e2e::Unique("wa"), role = e2e::Unique("wr");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    ASSERT_TRUE(players.Run(a, "call E2EWolf")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return CountOf(a, 0, 17) == 1 && CountOf(a, 0, 18) == 1; }));
    std::map<int, uint8_t> cells;
    for (const auto& [id, item] : a.Items()) cells[item.detail] = item.body[14];
    // The statuses added to the own body since message from: template to instance id; and
    // the instances removed.
    const auto added = [&](size_t from) {
        std::map<uint16_t, uint32_t> out;
        for (size_t i = from; i < a.Received().size(); ++i) {
            const bot::Bytes& m = a.Received()[i].body;
            if (a.Received()[i].kind == bot::SMsgKind::kWorld && m.size() >= 7 && m[0] == 101)
                out[uint16_t(m[5] | m[6] << 8)] =
                    uint32_t(m[1] | m[2] << 8 | m[3] << 16 | uint32_t(m[4]) << 24);
        }
        return out;
    };
    const auto removed = [&](size_t from) {
        std::vector<uint32_t> out;
        for (size_t i = from; i < a.Received().size(); ++i) {
            const bot::Bytes& m = a.Received()[i].body;
            if (a.Received()[i].kind == bot::SMsgKind::kWorld && m.size() >= 9 && m[0] == 102)
                out.push_back(uint32_t(m[5] | m[6] << 8 | m[7] << 16 | uint32_t(m[8]) << 24));
        }
        return out;
    };
    const size_t start = a.Received().size();
    ASSERT_TRUE(players.Run(a, "equip " + std::to_string(cells[17]) + ";equip " + std::to_string(cells[18])))
        << a.Error();
    std::map<uint16_t, uint32_t> on;
    EXPECT_TRUE(players.Until([&] {
        on = added(start);
        return on.count(10) != 0 && on.count(14) != 0;
    }));
    EXPECT_EQ(on.count(12), 0u);
    const size_t off = a.Received().size();
    ASSERT_TRUE(players.Run(a, "move 0 19 0 1 30 0")) << a.Error();
    std::vector<uint32_t> gone;
    EXPECT_TRUE(players.Until([&] {
        gone = removed(off);
        return !gone.empty();
    }));
    // The guard's own statuses (basic 1, unbroken 4) go with it.
    std::sort(gone.begin(), gone.end());
    std::vector<uint32_t> expected{on[1], on[4], on[14]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gone, expected);
    ASSERT_TRUE(players.Quit(a)) << a.Error();
}

TEST_F(ItemE2E, AScriptItemIsUsedFromTheBagUntilItIsSpent) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 32);
    bot::SBot& a = players.New(e2e::Unique("ua"));
    int32_t money = -1;
    a.OnMessage([&](const bot::SServerMsg& m) {
        if (m.code == 0x70 && m.body.size() >= 5) std::memcpy(&money, m.body.data() + 1, 4);
    });
    ASSERT_TRUE(players.Enter(a, e2e::Unique("ur"))) << a.Error();
    ASSERT_TRUE(players.Run(a, "call E2EScrolls")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return CountOf(a, 1, 5) == 2; }));
    std::string cell;
    for (const auto& [id, item] : a.Items())
        if (item.genre == 1 && item.detail == 5) cell = std::to_string(item.body[14] | item.body[15] << 8);
    ASSERT_TRUE(players.Run(a, "use 1 " + cell)) << a.Error();
    ASSERT_TRUE(players.Until([&] { return CountOf(a, 1, 5) == 1 && money >= 0; }));
    const int32_t once = money;
    ASSERT_TRUE(players.Run(a, "use 1 " + cell)) << a.Error();
    EXPECT_TRUE(players.Until([&] { return CountOf(a, 1, 5) == 0 && money == once + 100; }))
        << "the last scroll pays and is removed";
    EXPECT_FALSE(players.Run(a, "use 1 " + cell)) << "nothing is left there";
}

}  // namespace
