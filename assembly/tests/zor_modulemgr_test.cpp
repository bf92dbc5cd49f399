/*
 * Checks the module managers of the world and center cores in two ways. The registration tests
 * parse assembly/modules.txt, build one expected table per kind of id and compare all 256 ids with
 * what a freshly built manager answers, naming each module by its demangled class. The dispatch
 * tests add recorder modules on top of the real ones; the recorders append to one shared log, so a
 * single comparison covers which module was reached, with what, and in which order. A further test
 * compares the id constants that senders write with the ids in the receivers' kIds.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "assembly/zor_centermodules.h"
#include "assembly/zor_worldmodules.h"
#include "center/zor_actranking.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_centeranswermgr.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerconstellmgr.h"
#include "center/zor_centerverifymgr.h"
#include "db/zor_datatable.h"
#include "itemlist/zor_ibshopproto.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leagueproto.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_instanceproto.h"
#include "pet/zor_powerproto.h"
#include "player/zor_player.h"
#include "player/zor_wplayerdbmgr.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_worldmodulemgr.h"
#include "social/zor_aucproto.h"
#include "social/zor_chatproto.h"
#include "social/zor_constellproto.h"
#include "social/zor_friendproto.h"
#include "social/zor_mailproto.h"
#include "social/zor_rankproto.h"
#include "social/zor_teamproto.h"
#include "task/zor_playerrechargerank.h"
#include "task/zor_playersigngup.h"
#include "task/zor_playertreasurebowl.h"
#include "task/zor_taskproto.h"

namespace {

// One line of assembly/modules.txt: its class and its ids in list order (first..last, -1 for
// none; a single id has first == last).
struct SIdRange {
    // -1 in both ends stands for "-" in the list, so users must test first >= 0 before indexing a
    // table with it.
    int first = -1, last = -1;
};
struct SListedModule {
    std::string cls;
    std::vector<SIdRange> ids;
};

// Returns the lines whose first field equals core, in file order, which the tests then take as the
// registration order.
std::vector<SListedModule> ListedModules(const char* core) {
    std::ifstream in(std::string(ZOR_SOURCE_DIR) + "/assembly/modules.txt");
    // This does not stop the function: an unopened file yields an empty list, which the callers
    // compare with the manager's module count.
    EXPECT_TRUE(in.good());
    std::vector<SListedModule> modules;
    for (std::string line; std::getline(in, line);) {
        // Cuts a trailing comment. Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string c, cls, header, accessor, id;
        // Blank and comment-only lines fail the extraction and are skipped. The header and
        // accessor are read only to step over them to the ids.
        if (!(fields >> c >> cls >> header >> accessor) || c != core) continue;
        SListedModule m{cls, {}};
        while (fields >> id) {
            SIdRange r;
            if (id != "-") {
                // "2..4" has its dots at 1, giving first 2 and last 4; "13" has none, so substr
                // takes all of it and last copies first. Text that is not a number makes stoi
                // throw, which fails the test.
                const size_t dots = id.find("..");
                r.first = std::stoi(id.substr(0, dots));
                r.last = dots == std::string::npos ? r.first : std::stoi(id.substr(dots + 2));
            }
            m.ids.push_back(r);
        }
        modules.push_back(m);
    }
    return modules;
}

// The class of a module, "" for none.
std::string ClassOf(const ISvrLogicModule* module) {
    // Needed before typeid, which throws std::bad_typeid for a dereferenced null pointer. The
    // empty name also equals the untouched entries of the expected tables, so an id without a
    // module compares equal there.
    if (module == nullptr) return "";
    int status = 0;
    // typeid gives the dynamic class because the module is polymorphic. The demangled name is
    // allocated with malloc, so it is copied into a string and released with free, not delete.
    char* name = abi::__cxa_demangle(typeid(*module).name(), nullptr, nullptr, &status);
    // On failure name is null, and a std::string must not be built from a null pointer.
    std::string cls = status == 0 ? name : "";
    std::free(name);
    return cls;
}

// A result whose context is the given bytes.
class SContextResult {
public:
    // The table is set up on the member buffer and emptied before the context is set. The first
    // context byte is what the managers choose the module by.
    explicit SContextResult(const std::vector<unsigned char>& context) {
        m_Table.Init(m_Bytes, sizeof m_Bytes);
        m_Table.Clear();
        m_Table.SetArg(context.data(), static_cast<uint32_t>(context.size()));
    }
    IProcResult* Get() { return &m_Table; }

private:
    // Declared before m_Table, so the bytes outlive the table that was initialised on them.
    unsigned char m_Bytes[1024] = {};
    SDataTable m_Table;
};

// Records, under its name, every call the managers make into it.
template <class Base>
struct SRecorder : Base {
    // With ok false every bool call reports failure but is still logged, so a test can see whether
    // the manager goes on to the next module.
    SRecorder(std::vector<std::string>* log, std::string name, bool ok = true)
        : m_Log(log), m_Name(std::move(name)), m_Ok(ok) {}
    bool Init() override { return Note("Init"); }
    void Unit() override { Note("Unit"); }
    bool StartupLoop() override { return Note("StartupLoop"); }
    void NotifyShutdown() override { Note("NotifyShutdown"); }
    bool ShutdownLoop() override { return Note("ShutdownLoop"); }
    void ProcessDbRet(IProcResult*) override { Note("ProcessDbRet"); }
    // Logs first and then returns the fixed result; the void overrides drop it.
    bool Note(const char* what) {
        m_Log->push_back(m_Name + " " + what);
        return m_Ok;
    }
    // Not owned. Recorders of one test share it, which makes the order between modules visible.
    std::vector<std::string>* m_Log;
    std::string m_Name;
    bool m_Ok;
};

struct SWorldRecorder : SRecorder<IWorldLogicModule> {
    using SRecorder::SRecorder;
    // Reads data[0] without looking at the length, so it relies on the manager to hold back null
    // and empty messages. Family 2 from index 7 becomes "Client 7 2".
    void ProcessClientMsg(int32_t index, const uint8_t* data, int32_t) override {
        Note(("Client " + std::to_string(index) + " " + std::to_string(data[0])).c_str());
    }
    void ProcessCenterMsg(const uint8_t* data, int32_t) override {
        Note(("Center " + std::to_string(data[0])).c_str());
    }
};

struct SCenterRecorder : SRecorder<ICenterLogicModule> {
    using SRecorder::SRecorder;
    void ProcessWorldMsg(uint32_t world, const uint8_t* data, int32_t) override {
        Note(("World " + std::to_string(world) + " " + std::to_string(data[0])).c_str());
    }
    void OnWorldConnect(uint32_t world) override { Note(("Connect " + std::to_string(world)).c_str()); }
    void OnWorldDisconnect(uint32_t world) override { Note(("Disconnect " + std::to_string(world)).c_str()); }
};

// Each core's modules registered in the module list's order at the list's ids, and only
// there: the expectation is read from assembly/modules.txt, a module known by its class.
TEST(WorldModuleMgrTest, EveryModuleIsRegisteredInOrderWithItsIds) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    const std::vector<SListedModule> listed = ListedModules("world");
    // Stops the test on a mismatch, since the loop below indexes the manager's modules by the
    // list's positions.
    ASSERT_EQ(mgr->GetModules().size(), listed.size());
    std::string family[256], center[256], db[256];
    for (size_t i = 0; i < listed.size(); ++i) {
        const SListedModule& l = listed[i];
        EXPECT_EQ(ClassOf(mgr->GetModules()[i]), l.cls) << "module " << i;
        // A range 2..4 fills entries 2, 3 and 4; for "-" f starts at -1 and the loop ends at once.
        for (int f = l.ids[0].first; f >= 0 && f <= l.ids[0].last; ++f) family[f] = l.cls;
        // Center and database ids are single, so only first is used.
        if (l.ids[1].first >= 0) center[l.ids[1].first] = l.cls;
        if (l.ids[2].first >= 0) db[l.ids[2].first] = l.cls;
    }
    // id is an int because a uint8_t counter would wrap from 255 to 0 and never end the loop.
    for (int id = 0; id < 256; ++id) {
        EXPECT_EQ(ClassOf(mgr->GetFamilyModule(uint8_t(id))), family[id]) << "family " << id;
        EXPECT_EQ(ClassOf(mgr->GetCenterModule(uint8_t(id))), center[id]) << "center id " << id;
        EXPECT_EQ(ClassOf(mgr->GetDbModule(uint8_t(id))), db[id]) << "database id " << id;
    }
}

// The ids the other core and the modules' own database calls write are the ids the receiving
// modules are registered at.
TEST(WorldModuleMgrTest, TheIdsPeersWriteAreTheModulesIds) {
    // The two sides are separate constants, so changing one alone fails here. Some receivers
    // appear in several rows: rankproto::kDbId and SPlayerRechargeRank::kDbRetId must both equal
    // the world ranking's dbId, and so must equal each other.
    struct Case {
        uint32_t written, registered;
        const char* what;
    } cases[] = {
        {kInstanceModuleId, SMapSet::kIds.centerId, "center to the map set"},
        {kInstanceModuleId, SCenterMapMgr::kIds.worldId, "worlds to the center map manager"},
        {kWorldTransportModule, SWorldPlayerTransport::kIds.centerId, "center to the player transport"},
        {kCenterPlayerMgrModule, SCenterPlayerMgr::kIds.worldId, "worlds to the center player manager"},
        {SCenterRankingMgr::kWorldRankModule, SWorldRankingMgr::kIds.centerId, "center to the world ranking"},
        {kPlayerDBRetId, SPlayerSet::kIds.dbId, "the player set's database calls"},
        {kCPlayerDbId, SCenterPlayerMgr::kIds.dbId, "the center player records' database calls"},
        {kItemDbRetId, SItemMgr::kIds.dbId, "the item list's database calls"},
        {SCenterItemMgr::kWorldModule, SItemMgr::kIds.centerId, "center to the world item module"},
        {ibshop::kCenterItemModule, SCenterItemMgr::kIds.worldId, "worlds to the center item manager"},
        {ibshop::kDbRetId, SWorldIBShopMgr::kIds.dbId, "the world shop's database calls"},
        {kCMapDbId, SCenterMapMgr::kIds.dbId, "the center map manager's database calls"},
        {chatproto::kFamilyReq, SWorldChatMgr::kIds.firstFamily, "the client's chat requests"},
        {chatproto::kWorldModule, SCenterChatMgr::kIds.worldId, "worlds to the center chat"},
        {chatproto::kCenterModule, SWorldChatMgr::kIds.centerId, "center to the world chat"},
        {teamproto::kWorldModule, SCenterTeamMgr::kIds.worldId, "worlds to the center team"},
        {teamproto::kCenterModule, SWorldTeamAgentMgr::kIds.centerId, "center to the world team"},
        {frdproto::kDbId, SCenterFriendMgr::kIds.dbId, "the center friends' database calls"},
        {SPlayerTreasureBowl::kDbRetId, SWorldFriendAgentMgr::kIds.dbId, "the treasure bowl's database calls"},
        {mailproto::kFamilyReq, SWorldMailAgentMgr::kIds.firstFamily, "the client's mail requests"},
        {mailproto::kWorldModule, SCenterMailMgr::kIds.worldId, "worlds to the center mail"},
        {mailproto::kCenterModule, SWorldMailAgentMgr::kIds.centerId, "center to the world mail"},
        {mailproto::kDbId, SCenterMailMgr::kIds.dbId, "the center mail's database calls"},
        {aucproto::kClientFamily, SWorldAucAgentMgr::kIds.firstFamily, "the client's auction requests"},
        {aucproto::kCenterModule, SCenterAucMgr::kIds.worldId, "worlds to the center auction"},
        {aucproto::kDbId, SCenterAucMgr::kIds.dbId, "the center auction's database calls"},
        {rankproto::kCenterId, SWorldRankingMgr::kIds.centerId, "center to the world ranking"},
        {rankproto::kDbId, SWorldRankingMgr::kIds.dbId, "the world ranking's database calls"},
        {SPlayerRechargeRank::kDbRetId, SWorldRankingMgr::kIds.dbId, "the recharge ranking's database calls"},
        {rankproto::kInstDbId, SInstanceRanking::kIds.dbId, "the instance ranking's database calls"},
        {rankproto::kActDbId, SActRanking::kIds.dbId, "the activity ranking's database calls"},
        {leagueproto::kCenterId, SLeagueMgr::kIds.centerId, "center to the world league"},
        {leagueproto::kDbId, SLeagueMgr::kIds.dbId, "the world league's database calls"},
        {cleagueproto::kWorldModule, SLeagueMgr::kIds.centerId, "center to the world league, as the center writes"},
        {cleagueproto::kDbModule, SCLeagueMgr::kIds.dbId, "the center league's database calls"},
        {constellproto::kCenterId, SConstellationMgr::kIds.centerId, "center to the constellations"},
        {constellproto::kDbId, SConstellationMgr::kIds.dbId, "the birthday store's database calls"},
        {SCenterConstellMgr::kWorldModule, SConstellationMgr::kIds.centerId, "center to the constellations, as the center writes"},
        {SCenterAnswerMgr::kWorldModule, SAnswerMgr::kIds.centerId, "center to the quiz"},
        {SCenterVerifyMgr::kWorldModule, SWorldVerifyMgr::kIds.centerId, "center to the verification"},
        {SCenterBattleRaceMgr::kWorldModule, SBattleRaceMgr::kIds.centerId, "center to the battle race"},
        {brproto::kCenterModule, SBattleRaceMgr::kIds.centerId, "center to the battle race, as the protocol writes"},
        {brproto::kDbModule, SBattleRaceMgr::kIds.dbId, "the battle race's database calls"},
        {SPlayerSigngup::kDbRetId, SSignupMgr::kIds.dbId, "the sign-up's database calls"},
        {kTaskFamily, STaskMgr::kIds.firstFamily, "the client's task requests"},
        {kPowerReqFamily, SPowerMgr::kIds.firstFamily, "the client's power requests"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.written, c.registered) << c.what;
}

TEST(WorldModuleMgrTest, EveryModuleIsCalledAndTheDispatchesDropUnknownIds) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    std::vector<std::string> log;
    // a fails and b succeeds: the false results below show that a later success does not hide an
    // earlier failure.
    SWorldRecorder a(&log, "a", false), b(&log, "b");
    // The arguments are the first and last client family, the center id and the database id. a
    // takes families 2 to 3 and id 13 for both center messages and database results.
    mgr->RegModule(&a, 2, 3, 13, 13);  // ids replace those of the registered modules
    mgr->RegModule(&b, 4, 4, 14, 14);
    mgr->RegModule(nullptr, 5, 5, 15, 15);
    EXPECT_FALSE(mgr->Init());
    EXPECT_FALSE(mgr->StartupLoop());
    EXPECT_FALSE(mgr->ShutdownLoop());
    mgr->NotifyShutdown();
    mgr->Unit();
    // b follows a in each step although a failed, and Unit alone runs backwards, so the last
    // registered module is taken down first.
    EXPECT_EQ(log, (std::vector<std::string>{"a Init", "b Init", "a StartupLoop", "b StartupLoop",
                                             "a ShutdownLoop", "b ShutdownLoop", "a NotifyShutdown",
                                             "b NotifyShutdown", "b Unit", "a Unit"}));
    EXPECT_EQ(mgr->GetFamilyModule(5), &mgr->GetModuleSet().m_NpcSet);  // the null module took nothing

    log.clear();
    // The first byte picks the module: 2, 4 and 13 belong to the recorders, while 24 and 18 have
    // no module.
    const uint8_t family2[] = {2, 9}, family4[] = {4}, family24[] = {24}, center13[] = {13},
                  center18[] = {18};
    mgr->ProcessClientMsg(7, family2, 2);
    mgr->ProcessClientMsg(7, family2, 0);  // zero length
    mgr->ProcessClientMsg(7, nullptr, 2);
    mgr->ProcessClientMsg(8, family4, 1);
    mgr->ProcessClientMsg(8, family24, 1);  // no module
    mgr->ProcessCenterMsg(center13, 1);
    mgr->ProcessCenterMsg(center18, 1);
    // 13 and 14 lead to a and b, 18 to no module, and the empty context has no byte to choose by.
    SContextResult first13({13, 1}), first14({14}), first18({18}), empty({});
    mgr->ProcessDbRet(first13.Get());
    mgr->ProcessDbRet(first14.Get());
    mgr->ProcessDbRet(first18.Get());
    mgr->ProcessDbRet(empty.Get());
    mgr->ProcessDbRet(nullptr);
    // Five entries from twelve calls: the zero length, null, unknown and empty ones leave no
    // trace.
    EXPECT_EQ(log, (std::vector<std::string>{"a Client 7 2", "b Client 8 4", "a Center 13", "a ProcessDbRet",
                                             "b ProcessDbRet"}));
}

// Shows that family 2 and database id 13 are free in a fresh manager, so in the dispatch test
// above they are reached only through a's registration.
TEST(WorldModuleMgrTest, WithoutItsRegistrationsFamily2AndContext13ReachNoModule) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    EXPECT_EQ(mgr->GetFamilyModule(2), nullptr);
    EXPECT_EQ(mgr->GetDbModule(13), nullptr);
    EXPECT_TRUE(mgr->StartupLoop());  // every least module is ready at once
}

TEST(CenterModuleMgrTest, EveryModuleIsRegisteredInOrderWithItsIds) {
    auto mgr = std::make_unique<SCenterModuleMgr>();
    const std::vector<SListedModule> listed = ListedModules("center");
    ASSERT_EQ(mgr->GetModules().size(), listed.size());
    std::string world[256], db[256];
    for (size_t i = 0; i < listed.size(); ++i) {
        const SListedModule& l = listed[i];
        EXPECT_EQ(ClassOf(mgr->GetModules()[i]), l.cls) << "module " << i;
        // A center line has two id columns: world message id, then database id.
        if (l.ids[0].first >= 0) world[l.ids[0].first] = l.cls;
        if (l.ids[1].first >= 0) db[l.ids[1].first] = l.cls;
    }
    for (int id = 0; id < 256; ++id) {
        EXPECT_EQ(ClassOf(mgr->GetWorldMsgModule(uint8_t(id))), world[id]) << "world message id " << id;
        EXPECT_EQ(ClassOf(mgr->GetDbModule(uint8_t(id))), db[id]) << "database id " << id;
    }
}

TEST(CenterModuleMgrTest, EveryModuleIsCalledFirstRegisteredFirst) {
    auto mgr = std::make_unique<SCenterModuleMgr>();
    std::vector<std::string> log;
    // Here the failure comes from b, the last registered, so a's success must not hide it.
    SCenterRecorder a(&log, "a"), b(&log, "b", false);
    // The arguments are the world message id and the database id, with no family range: a receives
    // messages starting with 3 and results starting with 4.
    mgr->RegModule(&a, 3, 4);  // replaces the player list's ids
    mgr->RegModule(&b, 10, 9);
    EXPECT_FALSE(mgr->Init());
    EXPECT_FALSE(mgr->StartupLoop());
    mgr->OnWorldConnect(2);
    mgr->OnWorldDisconnect(2);
    const uint8_t player[] = {3, 1}, id10[] = {10}, id11[] = {11};
    mgr->ProcessWorldMsg(2, player, 2);
    mgr->ProcessWorldMsg(1, id10, 1);
    mgr->ProcessWorldMsg(1, id11, 1);  // no module
    // Dropped for its zero length, though the first byte would lead to a.
    mgr->ProcessWorldMsg(1, player, 0);
    SContextResult first4({4}), first9({9, 2});
    mgr->ProcessDbRet(first4.Get());
    mgr->ProcessDbRet(first9.Get());
    mgr->NotifyShutdown();
    EXPECT_FALSE(mgr->ShutdownLoop());
    mgr->Unit();
    // Connects and disconnects reach both recorders, while messages and results reach only the
    // owner of their first byte. Unlike the world manager, Unit runs in registration order, a
    // before b.
    EXPECT_EQ(log, (std::vector<std::string>{"a Init", "b Init", "a StartupLoop", "b StartupLoop",
                                             "a Connect 2", "b Connect 2", "a Disconnect 2", "b Disconnect 2",
                                             "a World 2 3", "b World 1 10", "a ProcessDbRet",
                                             "b ProcessDbRet", "a NotifyShutdown", "b NotifyShutdown",
                                             "a ShutdownLoop", "b ShutdownLoop", "a Unit", "b Unit"}));
}

}  // namespace
