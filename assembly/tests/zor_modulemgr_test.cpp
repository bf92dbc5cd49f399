#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/zor_centermodules.h"
#include "assembly/zor_worldmodules.h"
#include "db/zor_datatable.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_worldmodulemgr.h"

namespace {

// A result whose context is the given bytes.
class SContextResult {
public:
    explicit SContextResult(const std::vector<unsigned char>& context) {
        m_Table.Init(m_Bytes, sizeof m_Bytes);
        m_Table.Clear();
        m_Table.SetArg(context.data(), static_cast<uint32_t>(context.size()));
    }
    IProcResult* Get() { return &m_Table; }

private:
    unsigned char m_Bytes[1024] = {};
    SDataTable m_Table;
};

// Records, under its name, every call the managers make into it.
template <class Base>
struct SRecorder : Base {
    SRecorder(std::vector<std::string>* log, std::string name, bool ok = true)
        : m_Log(log), m_Name(std::move(name)), m_Ok(ok) {}
    bool Init() override { return Note("Init"); }
    void Unit() override { Note("Unit"); }
    bool StartupLoop() override { return Note("StartupLoop"); }
    void NotifyShutdown() override { Note("NotifyShutdown"); }
    bool ShutdownLoop() override { return Note("ShutdownLoop"); }
    void ProcessDbRet(IProcResult*) override { Note("ProcessDbRet"); }
    bool Note(const char* what) {
        m_Log->push_back(m_Name + " " + what);
        return m_Ok;
    }
    std::vector<std::string>* m_Log;
    std::string m_Name;
    bool m_Ok;
};

struct SWorldRecorder : SRecorder<IWorldLogicModule> {
    using SRecorder::SRecorder;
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

TEST(WorldModuleMgrTest, EveryModuleIsRegisteredInOrderWithItsIds) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    SWorldModuleMgr& m = *mgr;
    struct Row {
        IWorldLogicModule* module;
        int firstFamily, lastFamily, centerId, dbId;  // -1: none
    } rows[] = {
        {&m.GetModuleSet().m_WorldGlobalTaskAgentMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_WorldUpdateMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_SkillMgr, 17, 17, -1, -1},
        {&m.GetModuleSet().m_StatusMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_WorldDialogueMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_ItemMgr, 12, 16, 16, 11},
        {&m.GetModuleSet().m_ObjSet, -1, -1, -1, -1},
        {&m.GetModuleSet().m_NpcSet, 3, 11, -1, 2},
        {&m.GetModuleSet().m_MapSet, -1, -1, 2, -1},
        {&m.GetModuleSet().m_MissleSet, -1, -1, -1, -1},
        {&m.GetModuleSet().m_PlayerSet, 22, 22, 3, 1},
        {&m.GetModuleSet().m_WorldPlayerTransport, -1, -1, 4, -1},
        {&m.GetModuleSet().m_WorldChatMgr, 18, 18, 5, -1},
        {&m.GetModuleSet().m_WorldGMCmd, -1, -1, -1, -1},
        {&m.GetModuleSet().m_WorldTeamAgentMgr, -1, -1, 6, -1},
        {&m.GetModuleSet().m_WorldFriendAgentMgr, -1, -1, 7, 10},
        {&m.GetModuleSet().m_WorldMailAgentMgr, 20, 20, 8, -1},
        {&m.GetModuleSet().m_WorldAucAgentMgr, 21, 21, 9, -1},
        {&m.GetModuleSet().m_WorldStatisticMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_TaskMgr, 19, 19, -1, -1},
        {&m.GetModuleSet().m_WorldSignupMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_WorldRankingMgr, -1, -1, 12, 3},
        {&m.GetModuleSet().m_WorldIBShopMgr, -1, -1, 10, 4},
        {&m.GetModuleSet().m_LeagueMgr, -1, -1, 11, 5},
        {&m.GetModuleSet().m_WorldGameMasterMgr, -1, -1, -1, 6},
        {&m.GetModuleSet().m_CreatureMgr, -1, -1, -1, 7},
        {&m.GetModuleSet().m_SignupMgr, -1, -1, -1, 8},
        {&m.GetModuleSet().m_ConstellationMgr, -1, -1, 13, 9},
        {&m.GetModuleSet().m_AnswerMgr, -1, -1, 14, -1},
        {&m.GetModuleSet().m_FightMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_FirstGiftMgr, -1, -1, -1, -1},
        {&m.GetModuleSet().m_WorldVerifyMgr, -1, -1, 15, -1},
        {&m.GetModuleSet().m_PowerMgr, 23, 23, -1, -1},
        {&m.GetModuleSet().m_BattleRaceMgr, -1, -1, 17, 12},
    };
    std::vector<IWorldLogicModule*> order;
    IWorldLogicModule* family[256] = {};
    IWorldLogicModule* center[256] = {};
    IWorldLogicModule* db[256] = {};
    for (const Row& r : rows) {
        order.push_back(r.module);
        for (int f = r.firstFamily; f >= 0 && f <= r.lastFamily; ++f) family[f] = r.module;
        if (r.centerId >= 0) center[r.centerId] = r.module;
        if (r.dbId >= 0) db[r.dbId] = r.module;
    }
    EXPECT_EQ(m.GetModules(), order);
    for (int id = 0; id < 256; ++id) {
        EXPECT_EQ(m.GetFamilyModule(static_cast<uint8_t>(id)), family[id]) << "family " << id;
        EXPECT_EQ(m.GetCenterModule(static_cast<uint8_t>(id)), center[id]) << "center id " << id;
        EXPECT_EQ(m.GetDbModule(static_cast<uint8_t>(id)), db[id]) << "database id " << id;
    }
}

TEST(WorldModuleMgrTest, EveryModuleIsCalledAndTheDispatchesDropUnknownIds) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    std::vector<std::string> log;
    SWorldRecorder a(&log, "a", false), b(&log, "b");
    mgr->RegModule(&a, 2, 3, 13, 13);  // ids replace those of the registered modules
    mgr->RegModule(&b, 4, 4, 14, 14);
    mgr->RegModule(nullptr, 5, 5, 15, 15);
    EXPECT_FALSE(mgr->Init());
    EXPECT_FALSE(mgr->StartupLoop());
    EXPECT_FALSE(mgr->ShutdownLoop());
    mgr->NotifyShutdown();
    mgr->Unit();
    EXPECT_EQ(log, (std::vector<std::string>{"a Init", "b Init", "a StartupLoop", "b StartupLoop",
                                             "a ShutdownLoop", "b ShutdownLoop", "a NotifyShutdown",
                                             "b NotifyShutdown", "b Unit", "a Unit"}));
    EXPECT_EQ(mgr->GetFamilyModule(5), &mgr->GetModuleSet().m_NpcSet);  // the null module took nothing

    log.clear();
    const uint8_t family2[] = {2, 9}, family4[] = {4}, family24[] = {24}, center13[] = {13},
                  center18[] = {18};
    mgr->ProcessClientMsg(7, family2, 2);
    mgr->ProcessClientMsg(7, family2, 0);  // zero length
    mgr->ProcessClientMsg(7, nullptr, 2);
    mgr->ProcessClientMsg(8, family4, 1);
    mgr->ProcessClientMsg(8, family24, 1);  // no module
    mgr->ProcessCenterMsg(center13, 1);
    mgr->ProcessCenterMsg(center18, 1);
    SContextResult first13({13, 1}), first14({14}), first18({18}), empty({});
    mgr->ProcessDbRet(first13.Get());
    mgr->ProcessDbRet(first14.Get());
    mgr->ProcessDbRet(first18.Get());
    mgr->ProcessDbRet(empty.Get());
    mgr->ProcessDbRet(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a Client 7 2", "b Client 8 4", "a Center 13", "a ProcessDbRet",
                                             "b ProcessDbRet"}));
}

TEST(WorldModuleMgrTest, WithoutItsRegistrationsFamily2AndContext13ReachNoModule) {
    auto mgr = std::make_unique<SWorldModuleMgr>();
    EXPECT_EQ(mgr->GetFamilyModule(2), nullptr);
    EXPECT_EQ(mgr->GetDbModule(13), nullptr);
    EXPECT_TRUE(mgr->StartupLoop());  // every least module is ready at once
}

TEST(CenterModuleMgrTest, EveryModuleIsRegisteredInOrderWithItsIds) {
    auto mgr = std::make_unique<SCenterModuleMgr>();
    SCenterModuleMgr& m = *mgr;
    struct Row {
        ICenterLogicModule* module;
        int worldId, dbId;
    } rows[] = {
        {&m.GetModuleSet().m_GCrossSvr, -1, -1},
        {&m.GetModuleSet().m_RemoteCenterSignupMgr, -1, -1},
        {&m.GetModuleSet().m_CenterLoginMgr, -1, 1},
        {&m.GetModuleSet().m_CenterUpdateMgr, -1, -1},
        {&m.GetModuleSet().m_CenterSignupMgr, -1, -1},
        {&m.GetModuleSet().m_CenterGlobalTaskMgr, -1, 8},
        {&m.GetModuleSet().m_CenterPlayerMgr, 3, 2},
        {&m.GetModuleSet().m_CenterPlayerTransport, -1, -1},
        {&m.GetModuleSet().m_CenterMapMgr, 2, 7},
        {&m.GetModuleSet().m_CenterChatMgr, 4, -1},
        {&m.GetModuleSet().m_CenterTeamMgr, 5, -1},
        {&m.GetModuleSet().m_CenterFriendMgr, 6, 3},
        {&m.GetModuleSet().m_CenterMailMgr, 7, 6},
        {&m.GetModuleSet().m_CenterAucMgr, 8, 5},
        {&m.GetModuleSet().m_CenterRankingMgr, -1, 12},
        {&m.GetModuleSet().m_CenterItemMgr, 9, -1},
        {&m.GetModuleSet().m_CenterIBShop, -1, -1},
        {&m.GetModuleSet().m_CLeagueMgr, -1, 10},
        {&m.GetModuleSet().m_CenterGMCmd, -1, 15},
        {&m.GetModuleSet().m_InstanceRanking, -1, 11},
        {&m.GetModuleSet().m_CenterConstellMgr, -1, -1},
        {&m.GetModuleSet().m_CenterAnswerMgr, -1, -1},
        {&m.GetModuleSet().m_CenterFightMgr, -1, -1},
        {&m.GetModuleSet().m_CenterFirstGiftMGr, -1, -1},
        {&m.GetModuleSet().m_CenterVerifyMgr, -1, -1},
        {&m.GetModuleSet().m_CenterCrtAtyMgr, -1, 13},
        {&m.GetModuleSet().m_CenterBattleRaceMgr, -1, 14},
        {&m.GetModuleSet().m_ActRanking, -1, 16},
    };
    std::vector<ICenterLogicModule*> order;
    ICenterLogicModule* world[256] = {};
    ICenterLogicModule* db[256] = {};
    for (const Row& r : rows) {
        order.push_back(r.module);
        if (r.worldId >= 0) world[r.worldId] = r.module;
        if (r.dbId >= 0) db[r.dbId] = r.module;
    }
    EXPECT_EQ(m.GetModules(), order);
    for (int id = 0; id < 256; ++id) {
        EXPECT_EQ(m.GetWorldMsgModule(static_cast<uint8_t>(id)), world[id]) << "world message id " << id;
        EXPECT_EQ(m.GetDbModule(static_cast<uint8_t>(id)), db[id]) << "database id " << id;
    }
}

TEST(CenterModuleMgrTest, EveryModuleIsCalledFirstRegisteredFirst) {
    auto mgr = std::make_unique<SCenterModuleMgr>();
    std::vector<std::string> log;
    SCenterRecorder a(&log, "a"), b(&log, "b", false);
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
    mgr->ProcessWorldMsg(1, player, 0);
    SContextResult first4({4}), first9({9, 2});
    mgr->ProcessDbRet(first4.Get());
    mgr->ProcessDbRet(first9.Get());
    mgr->NotifyShutdown();
    EXPECT_FALSE(mgr->ShutdownLoop());
    mgr->Unit();
    EXPECT_EQ(log, (std::vector<std::string>{"a Init", "b Init", "a StartupLoop", "b StartupLoop",
                                             "a Connect 2", "b Connect 2", "a Disconnect 2", "b Disconnect 2",
                                             "a World 2 3", "b World 1 10", "a ProcessDbRet",
                                             "b ProcessDbRet", "a NotifyShutdown", "b NotifyShutdown",
                                             "a ShutdownLoop", "b ShutdownLoop", "a Unit", "b Unit"}));
}

}  // namespace
