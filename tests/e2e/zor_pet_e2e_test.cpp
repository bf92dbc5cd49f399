// A pet from an egg, played by the test client on the sample: the bot earns the Pet Egg's price
// (the elder's first task and the wolves' money), buys the egg at the smith's shop and uses it,
// gets the
// whole pet ([136][0]) and its skills ([136][3]) and sees it go out as its guard ("ChgSelCrt"
// state 1); sent to view, it walks beside the bot as a follower named after it. After a relog
// and after the server was stopped and started again the pet is there with the same unique id,
// in view, and its card with it. A single mix of two pets queues two new pets ("MixFsh" 0),
// drawn once their time is up ("DrawMixFsh" 17); a bot on the same world and one on the other
// world view a pet of the mixing player ([136][5]), the second through the center. A mix whose
// calls reach the database only after the server lost their answers and found no pet stored
// pays its money and seed back once and stores nothing. On the arena
// ladder a bot challenges a bot of the other world: both learn the fight ([136][8]), the ladder
// swaps their ranks, and each replays the fight on the Pet Arena map.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pet/zor_creature.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_crtfight.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botarena.h"
#include "zor_botearn.h"
#include "zor_botplayers.h"
#include "zor_dbrelay.h"

namespace {

using e2e::CallsOf;

constexpr int32_t kEggGenre = 1, kEggDetail = 6;
constexpr int32_t kMixSeedGenre = 2, kMixSeedDetail = 20;
constexpr int kEggRow = 6, kEggPrice = 50;  // the Pet Egg's row of the smith's shop 1 and its price
constexpr uint32_t kArenaMap = 360;
constexpr uint8_t kCreatureMsg = 14;      // the message type of the pet notices
constexpr int32_t kTrainerTemplate = 22;  // the trainer by the gate, who opens the mix window
// The bound of a wait on the server's answer: generous, as the pets' calls pass the database
// and the suite runs in parallel.

// Test-only gate functions in the server's copy of the sample: who the caller is, pets of template
// 1 without an egg, and the levels, money and stone the mix and the arena ask for.
// How many pet requests (views, arena challenges and looks) the world refused as too soon after
// the last of their kind (a challenge of the own rank, which draws new candidates, is told so
// too).
size_t TooSoon(const bot::SBot& b) {
    return e2e::CountSysCode(b, kCreatureMsg, creature_str_optime);
}

constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId())
end

function C2SGate.E2EPet(player)
    local list = player:GetCreatureList()
    list:ModExtendNum(4)
    list:Add(1, 0)
end

function C2SGate.E2EArena(player, petLevel)
    player:LevelUpTo(10)
    local list = player:GetCreatureList()
    list:ModExtendNum(4)
    local pet = list:Add(1, 0)
    if pet then
        pet:SetLv(petLevel)
    end
end

function C2SGate.E2EMixMoney(player)
    player:GMEarn(5000)
end

function C2SGate.E2EMixPurse(player)
    SCallClient(player, "E2EMixPurse", player:GetItemList():GetItemboxMoney(),
                player:CountItemInBox(2, 20, 12, 1), player:GetUUIDStr())
end
)";

class PetE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }
    // The pet messages of a sub the bot got, as bodies.
    static std::vector<bot::Bytes> PetMsgs(const bot::SBot& b, uint8_t sub) {
        std::vector<bot::Bytes> out;
        for (const bot::SServerMsg& m : b.Received()) {
            if (m.code == kCrtFamily && m.body.size() >= 2 && m.body[1] == sub) out.push_back(m.body);
        }
        return out;
    }
    static uint32_t PetId(const bot::Bytes& whole) {
        return SByteReader(whole.data(), whole.size()).At<uint32_t>(2);
    }
    // Whether a "ChgSelCrt" of the pet in that state for category 0 came.
    static bool Selected(const bot::SBot& b, uint32_t pet, int state) {
        for (const bot::SClientCall& c : e2e::CallsOf(b, "ChgSelCrt")) {
            if (c.values.size() == 3 && c.values[0] == pet && c.values[1] == state && c.values[2] == 0)
                return true;
        }
        return false;
    }
    // A follower came into sight of the bot named after the pet ("ANC").
    static bool FollowerNamed(const bot::SBot& b, const std::string& name) {
        for (const bot::SServerMsg& m : b.Received()) {
            bot::SClientCall c;
            if (bot::ReadClientCall(m, c) && c.name == "ANC" &&
                std::string(m.body.begin(), m.body.end()).find(name) != std::string::npos)
                return true;
        }
        return false;
    }
    // The saved pet's unique id and the record's card count, from the database.
    static std::vector<std::string> Saved(const std::string& role) {
        const auto rows = e2e::Query(
            "SELECT SUBSTRING(data, 29, 49), ORD(SUBSTRING(data, 21, 1)), ORD(SUBSTRING(data, 9, 1)) "
            "FROM role_data WHERE role_name = '" +
            role + "' AND data_name = 'Creature'");
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }
    // After a login: the pet of template 1 is back, in view, with its card.
    static void ExpectBack(e2e::SPlayers& players, bot::SBot& b) {
        ASSERT_TRUE(players.Until([&] { return !PetMsgs(b, creature_msg_whole).empty(); }));
        const bot::Bytes whole = PetMsgs(b, creature_msg_whole).front();
        EXPECT_EQ(SByteReader(whole.data(), whole.size()).At<uint16_t>(6), 1u);
        EXPECT_TRUE(players.Until([&] { return Selected(b, PetId(whole), 2); })) << "in view again";
        ASSERT_TRUE(players.Until([&] { return !PetMsgs(b, creature_msg_cards).empty(); }));
        EXPECT_EQ(PetMsgs(b, creature_msg_cards).front().size(), 2u + kCrtMsgCardEntry) << "one card";
    }
    // The sample asks level 10 of a pet's first mix; in this copy, level 1, so new pets mix.
    void LetNewPetsMix() {
        const std::string cfg = run.Path("settings/npc/creaturecfg.ini");
        std::string text = zortest::ReadFile(cfg);
        const size_t at = text.find("mixtimes1_needlv=10");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 19, "mixtimes1_needlv=1");
        ASSERT_TRUE(zortest::WriteFile(cfg, text));
    }
    // a gets a new pet of template 1, whose id is added to pets.
    static bool AddPet(e2e::SPlayers& players, bot::SBot& a, std::vector<uint32_t>& pets) {
        const size_t before = PetMsgs(a, creature_msg_whole).size();
        if (!players.Run(a, "call E2EPet")) return false;
        if (!players.Until([&] { return PetMsgs(a, creature_msg_whole).size() > before; })) return false;
        pets.push_back(PetId(PetMsgs(a, creature_msg_whole).back()));
        return true;
    }
    // a gets two pets of template 1 and, as a player finds them, the mix window the trainer
    // opens (answer 2) and the Mix Seed, the smith's (row 9); the money a player earns over many
    // wolves comes from the gate.
    static void OpenMix(e2e::SPlayers& players, bot::SBot& a, std::vector<uint32_t>& pets) {
        ASSERT_TRUE(AddPet(players, a, pets) && AddPet(players, a, pets)) << a.Error();
        ASSERT_TRUE(players.Run(a, "call E2EMixMoney;shop open 1;shop buy 9 1")) << a.Error();
        uint32_t trainer = 0;
        ASSERT_TRUE(players.Until([&] {
            for (const auto& [id, actor] : a.Actors())
                if (actor.templateId == kTrainerTemplate) trainer = id;
            return trainer != 0;
        })) << "the trainer in view of the gate";
        ASSERT_TRUE(players.Run(a, "talk " + std::to_string(trainer))) << a.Error();
        ASSERT_TRUE(players.Until([&] { return e2e::TaskMsgs(a, 3).size() > 0; }))
            << "the trainer's dialogue";
        ASSERT_TRUE(players.Run(a, "answer 2")) << a.Error();
        ASSERT_TRUE(players.Until([&] { return !CallsOf(a, "OpenSigMix").empty(); }));
    }
    // a mixes the two pets ("MixFsh" 0). Pets of the same gender are refused with 3 (and pay
    // nothing): the second is dismissed and another one tried.
    static void MixThem(e2e::SPlayers& players, bot::SBot& a, std::vector<uint32_t>& pets) {
        int code = -1;
        for (int tries = 0; code != 0 && tries < 10; ++tries) {
            const size_t seen = CallsOf(a, "MixFsh").size();
            ASSERT_TRUE(
                players.Run(a, "call CrtSelfMix " + std::to_string(pets[0]) + " " + std::to_string(pets[1])))
                << a.Error();
            ASSERT_TRUE(players.Until([&] { return CallsOf(a, "MixFsh").size() > seen; }));
            const bot::SClientCall fin = CallsOf(a, "MixFsh").back();
            ASSERT_EQ(fin.values.size(), 2u);
            code = int(fin.values[0]);
            ASSERT_TRUE(code == 0 || code == 3) << "only the genders may differ: " << code;
            if (code == 0) break;
            const size_t gone = CallsOf(a, "RmvCreature").size();
            ASSERT_TRUE(players.Run(a, "call CrtDismiss " + std::to_string(pets[1]) + " 0")) << a.Error();
            ASSERT_TRUE(players.Until([&] { return CallsOf(a, "RmvCreature").size() > gone; }));
            pets.pop_back();
            ASSERT_TRUE(AddPet(players, a, pets)) << a.Error();
        }
        ASSERT_EQ(code, 0);
    }
    // The Mix Seeds in the bag as the client shows it.
    static int32_t Seeds(const bot::SBot& b) {
        int32_t n = 0;
        for (const auto& [id, item] : b.Items())
            if (item.genre == kMixSeedGenre && item.detail == kMixSeedDetail) n += item.count;
        return n;
    }
};

TEST_F(PetE2E, AHatchedPetWalksBesideItsOwnerAndKeepsItselfOverARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("pa"), role = e2e::Unique("pr");
    std::string uuid;
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    ASSERT_TRUE(e2e::EarnMoney(players, a, kEggPrice));
    ASSERT_TRUE(players.Run(a, "shop open 1;shop buy " + std::to_string(kEggRow) + " 1")) << a.Error();
    ASSERT_TRUE(players.UseHeld(a, [](const bot::SHeldItem& item) {
        return item.genre == kEggGenre && item.detail == kEggDetail;
    })) << a.Error();
    ASSERT_TRUE(players.Until([&] { return !PetMsgs(a, creature_msg_whole).empty(); }));
    const bot::Bytes whole = PetMsgs(a, creature_msg_whole).front();
    ASSERT_EQ(whole.size(), kCrtMsgWholeSize);
    const uint32_t pet = PetId(whole);
    ASSERT_EQ(PetMsgs(a, creature_msg_skills).size(), 1u);
    EXPECT_EQ(PetMsgs(a, creature_msg_skills).front().size(), kCrtMsgSkillsSize);
    ASSERT_TRUE(players.Until([&] { return Selected(a, pet, 1); })) << "the first pet guards";

    ASSERT_TRUE(players.Run(a, "call CrtSwitchState " + std::to_string(pet) + " 2 0")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return Selected(a, pet, 2); }));
    EXPECT_TRUE(players.Until([&] { return FollowerNamed(a, "Fang"); }));
    RelogAndRestart(players, a, account, role, [&](e2e::SPlayers& back, bot::SBot& b) {
        ExpectBack(back, b);
        const std::vector<std::string> saved = Saved(role);
        ASSERT_EQ(saved.size(), 3u);
        if (!uuid.empty()) {
            EXPECT_EQ(saved[0], uuid) << "the same unique id";
            return;
        }
        uuid = saved[0];
        EXPECT_EQ(uuid.size(), 49u);
        EXPECT_EQ(saved[1], "1") << "one card";
        EXPECT_EQ(saved[2], "2") << "category 0 in view";
    });
}

// A's pets of template 1 mix (a pair of different genders found by trying new pets); the two new
// pets wait in crt_mix, are made ready and drawn; B on A's world and C on the other view one of
// A's pets.
TEST_F(PetE2E, ASingleMixIsDrawnLaterAndAPetIsViewedFromBothWorlds) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(LetNewPetsMix());
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    bot::SBot* a = players.Enter(e2e::Unique("ma"), e2e::Unique("mxa"));
    ASSERT_NE(a, nullptr);
    bot::SBot* b = players.Enter(e2e::Unique("mb"), e2e::Unique("mxb"));
    ASSERT_NE(b, nullptr);
    bot::SBot* c = players.Enter(e2e::Unique("mc"), e2e::Unique("mxc"));
    ASSERT_NE(c, nullptr);
    const auto whoA = players.Ask(*a, "E2EWho"), whoB = players.Ask(*b, "E2EWho");
    const auto whoC = players.Ask(*c, "E2EWho");
    ASSERT_TRUE(whoA && whoA->size() == 2 && whoB && whoB->size() == 2 && whoC && whoC->size() == 2);
    ASSERT_EQ((*whoB)[1], (*whoA)[1]) << "B shares A's world";
    ASSERT_NE((*whoC)[1], (*whoA)[1]) << "C is on the other world";

    std::vector<uint32_t> pets;
    ASSERT_NO_FATAL_FAILURE(OpenMix(players, *a, pets));
    const auto before = e2e::Query("SELECT IFNULL(MAX(id), 0) FROM crt_mix");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(MixThem(players, *a, pets));
    // The answer comes as the mix is queued; the rows follow once the database has them.
    const std::string queued = "SELECT COUNT(*) FROM crt_mix WHERE id > " + before[0][0];
    ASSERT_TRUE(players.Until([&] {
        const auto rows = e2e::Query(queued);
        return rows.size() == 1 && rows[0][0] == "2";
    })) << "both new pets wait";

    e2e::Query("UPDATE crt_mix SET ready_at = 0 WHERE id > " + before[0][0]);
    const size_t held = PetMsgs(*a, creature_msg_whole).size();
    ASSERT_TRUE(players.Run(*a, "call CrtDrawMix")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(*a, "DrawMixFsh").empty(); }));
    const bot::SClientCall drawn = CallsOf(*a, "DrawMixFsh").back();
    ASSERT_EQ(drawn.values.size(), 1u);
    EXPECT_EQ(int(drawn.values[0]), 17);
    EXPECT_TRUE(players.Until([&] { return PetMsgs(*a, creature_msg_whole).size() == held + 2; }))
        << "the two new pets arrive";

    // Views are 2000 ms apart from the viewer's entry on; both viewers get the same message.
    const std::string view =
        "call ViewCreature " + std::to_string(uint32_t((*whoA)[0])) + " " + std::to_string(pets[0]);
    std::vector<bot::Bytes> shown;
    for (bot::SBot* viewer : {b, c}) {
        ASSERT_TRUE(players.Spaced(
            *viewer, view, [&] { return !PetMsgs(*viewer, creature_msg_view).empty(); },
            [&] { return TooSoon(*viewer); }))
            << (viewer == b ? "the same world" : "the other world") << viewer->Error();
        shown.push_back(PetMsgs(*viewer, creature_msg_view).front());
        ASSERT_EQ(shown.back().size(), kCrtMsgViewSize);
        SByteReader in(shown.back().data(), shown.back().size());
        EXPECT_EQ(in.At<uint32_t>(2), uint32_t((*whoA)[0]));
        EXPECT_EQ(in.At<uint32_t>(6), pets[0]);
    }
    EXPECT_EQ(shown[0], shown[1]) << "the relayed view is the same pet record";
}

// The database is reached through a relay that holds each mix call back and drops its link, as
// when the link fails with the call on its way: the server, not knowing whether A's two new pets
// were stored, asks the database, which finds neither, and A gets his money and Mix Seed back.
// The held calls then reach the database: they store nothing, and A was paid back once.
TEST_F(PetE2E, AMixWhoseCallsArriveAfterTheLookupStoresNothingAndPaysBackOnce) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_NO_FATAL_FAILURE(LetNewPetsMix());
    e2e::SDbRelay relay(e2e::FreePort(), e2e::DbPort());
    ASSERT_TRUE(StartThrough(relay));
    e2e::SPlayers players(run, 8);
    bot::SBot* a = players.Enter(e2e::Unique("ml"), e2e::Unique("mxl"));
    ASSERT_NE(a, nullptr);
    std::vector<uint32_t> pets;
    ASSERT_NO_FATAL_FAILURE(OpenMix(players, *a, pets));
    const auto purse = players.Ask(*a, "E2EMixPurse");
    ASSERT_TRUE(purse && purse->size() == 2);
    ASSERT_EQ((*purse)[1], 1) << "one Mix Seed bought";
    ASSERT_EQ(CallsOf(*a, "E2EMixPurse").back().texts.size(), 1u);
    const std::string role = CallsOf(*a, "E2EMixPurse").back().texts[0];
    const auto count = [&](const std::string& table) {
        return e2e::Query("SELECT COUNT(*) FROM " + table + " WHERE role_key = '" + role + "'")[0][0];
    };
    ASSERT_EQ(count("crt_mix"), "0");
    const int32_t money = a->Status().money;
    ASSERT_EQ(money, int32_t((*purse)[0]));
    const uint32_t seed = a->HeldOfKind(kMixSeedGenre, kMixSeedDetail);
    ASSERT_NE(seed, 0u);

    // The mix goes through ("MixFsh" 0): its cost and seed are taken.
    relay.Catch("AddCreatureMix");
    ASSERT_NO_FATAL_FAILURE(MixThem(players, *a, pets));
    ASSERT_TRUE(players.Until([&] { return relay.Caught() == 2; })) << "both pets' calls held";
    // Paid back once the database has answered that neither pet is there: a new seed comes.
    const auto paidBack = [&] {
        const uint32_t held = a->HeldOfKind(kMixSeedGenre, kMixSeedDetail);
        return held != 0 && held != seed && a->Status().money == money;
    };
    ASSERT_TRUE(players.Until(paidBack)) << "money " << a->Status().money << " of " << money;
    EXPECT_EQ(count("crt_mix_void"), "2") << "both pets settled as never stored";

    relay.Deliver();
    ASSERT_TRUE(players.Until([&] { return relay.Delivered() == 2; })) << "the late calls answered";
    EXPECT_EQ(count("crt_mix"), "0") << "the late calls stored no pet";
    EXPECT_EQ(count("crt_mix_void"), "2");
    const auto after = players.Ask(*a, "E2EMixPurse");
    ASSERT_TRUE(after && after->size() == 2);
    EXPECT_EQ(int32_t((*after)[0]), money) << "the money back once";
    EXPECT_EQ((*after)[1], 1) << "the seed back once";
    EXPECT_EQ(Seeds(*a), 1);
}

// B (the other world) and then A join the ladder with a pet each, A's much stronger; A is offered
// B and challenges until he wins (a lost fight leaves the ranks). Both get the fight record, each
// his own copy seen from his side; the ladder holds their ranks swapped; A is taken to the Pet
// Arena at once and told the fight, B replays his copy there by its key.
TEST_F(PetE2E, AnArenaChallengeReachesBothWorldsSwapsTheRanksAndReplaysOnTheArenaMap) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run, 8);
    const std::string roleA = e2e::Unique("ara"), roleB = e2e::Unique("arb");
    bot::SBot* a = players.Enter(e2e::Unique("aa"), roleA);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(players.Enter(e2e::Unique("af"), e2e::Unique("arf")), nullptr) << "fills A's channel";
    bot::SBot* b = players.Enter(e2e::Unique("ab"), roleB);
    ASSERT_NE(b, nullptr);
    const auto whoA = players.Ask(*a, "E2EWho"), whoB = players.Ask(*b, "E2EWho");
    ASSERT_TRUE(whoA && whoA->size() == 2 && whoB && whoB->size() == 2);
    ASSERT_NE((*whoB)[1], (*whoA)[1]) << "B is on the other world";
    const auto cleanUp = [&] {
        for (const std::string& role : {roleA, roleB}) {
            e2e::Query("DELETE FROM crt_rank WHERE role_name = '" + role + "'");
            e2e::Query("DELETE FROM crt_fight WHERE role_name = '" + role + "'");
        }
    };
    struct SCleanUp {
        std::function<void()> f;
        ~SCleanUp() { f(); }
    } atEnd{cleanUp};
    const auto rankOf = [](const bot::SBot& bot) {
        const auto ranks = CallsOf(bot, "CFRank");
        return ranks.empty() || ranks.back().values.empty() ? 0 : int(ranks.back().values[0]);
    };
    const auto ladder = [&](const std::string& role) {
        const auto rows = e2e::Query("SELECT crt_rank FROM crt_rank WHERE role_name = '" + role + "'");
        return rows.empty() ? 0 : std::stoi(rows[0][0]);
    };

    ASSERT_TRUE(players.Run(*b, "call E2EArena 3")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return rankOf(*b) > 0; })) << "B joins the ladder";
    const int rankB = rankOf(*b);
    EXPECT_EQ(ladder(roleB), rankB);
    ASSERT_TRUE(players.Run(*a, "call E2EArena 10")) << a->Error();
    ASSERT_TRUE(players.Until([&] { return rankOf(*a) > rankB; })) << "A joins below B";
    const int rankA = rankOf(*a);
    // The candidates are drawn from the ranks above A's; asking for the own rank draws again.
    const auto offers = [&] {
        std::vector<bot::SArenaCandidates> out;
        bot::SArenaCandidates offer;
        for (const bot::SServerMsg& m : a->Received())
            if (bot::ReadArenaCandidates(m, offer) && offer.whole) out.push_back(offer);
        return out;
    };
    const auto offered = [&] {
        const auto all = offers();
        if (all.empty()) return false;
        for (const bot::SArenaCandidate& c : all.back().list)
            if (c.owner == roleB && int(c.rank) == rankB) return true;
        return false;
    };
    players.Until(offered, 2000);
    ASSERT_TRUE(players.Spaced(*a, "call CrtArenaChallenge " + std::to_string(rankA), offered, [&] {
        return TooSoon(*a);
    })) << "B is offered to A";

    const auto fights = [](const bot::SBot& bot) {
        std::vector<bot::SArenaFight> out;
        bot::SArenaFight f;
        for (const bot::SServerMsg& m : bot.Received())
            if (bot::ReadArenaFight(m, f)) out.push_back(f);
        return out;
    };
    bot::SArenaFight won;
    for (int tries = 0; won.key.empty() && tries < 8 && offered(); ++tries) {
        const size_t before = fights(*a).size(), drawn = offers().size();
        ASSERT_TRUE(players.Spaced(
            *a, "call CrtArenaChallenge " + std::to_string(rankB), [&] { return fights(*a).size() > before; },
            [&] { return TooSoon(*a); }))
            << "A learns the fight" << a->Error();
        const bot::SArenaFight f = fights(*a).back();
        EXPECT_EQ(f.challenger, 1u);
        EXPECT_EQ(f.otherOwner, roleB);
        if (f.result == crt_fight_win) won = f;
        // Every fight draws new candidates.
        ASSERT_TRUE(players.Until([&] { return offers().size() > drawn; }));
    }
    ASSERT_FALSE(won.key.empty()) << "A's stronger pet wins";
    EXPECT_EQ(won.rankChange, 1u) << "better";
    EXPECT_EQ(int(won.rankAfter), rankB);
    EXPECT_EQ(won.own.petTemplate, 1u);
    EXPECT_EQ(won.other.petTemplate, 1u);

    // B's copy of the won fight (a record of its own, under its own key), through the center to
    // B's world.
    const auto copy = [&] {
        for (const bot::SArenaFight& f : fights(*b))
            if (f.result == crt_fight_lose && f.otherOwner == roleA) return f;
        return bot::SArenaFight();
    };
    ASSERT_TRUE(players.Until([&] { return !copy().key.empty(); })) << "B learns the fight";
    const bot::SArenaFight lost = copy();
    EXPECT_NE(lost.key, won.key);
    EXPECT_EQ(lost.rankChange, 2u) << "worse";
    EXPECT_EQ(lost.challenger, 0u);
    EXPECT_EQ(int(lost.rankAfter), rankA);
    EXPECT_EQ(lost.otherOwner, roleA);
    EXPECT_EQ(lost.own.uuid, won.other.uuid);
    EXPECT_EQ(lost.other.uuid, won.own.uuid);
    EXPECT_TRUE(players.Until([&] { return rankOf(*b) == rankA; })) << "B is told his new rank";
    EXPECT_EQ(rankOf(*a), rankB);
    EXPECT_EQ(ladder(roleA), rankB) << "the ladder swapped the ranks";
    EXPECT_EQ(ladder(roleB), rankA);

    // The replays: A is on the arena map already, B goes there by the record's key; each is told
    // both sides' pets and owners.
    const auto told = [&](const bot::SBot& bot) {
        for (const bot::SServerMsg& m : bot.Received()) {
            const std::string text(m.body.begin(), m.body.end());
            if (text.find(" rounds") != std::string::npos &&
                text.find("(" + roleA + ")") != std::string::npos &&
                text.find("(" + roleB + ")") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(players.Until([&] { return a->MapTemplate() == kArenaMap && told(*a); }))
        << "A replays at once, on map " << a->MapTemplate();
    EXPECT_TRUE(players.Spaced(
        *b, "call CrtArenaLook " + lost.key, [&] { return b->MapTemplate() == kArenaMap && told(*b); },
        [&] { return TooSoon(*b); }))
        << "B replays, on map " << b->MapTemplate() << b->Error();
}

}  // namespace
