#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {&m.GetWorldGlobalTaskAgentMgr(), -1, -1, -1, -1},
        {&m.GetWorldUpdateMgr(), -1, -1, -1, -1},
        {&m.GetSkillMgr(), 17, 17, -1, -1},
        {&m.GetStatusMgr(), -1, -1, -1, -1},
        {&m.GetWorldDialogueMgr(), -1, -1, -1, -1},
        {&m.GetItemMgr(), 12, 16, 16, 11},
        {&m.GetObjSet(), -1, -1, -1, -1},
        {&m.GetNpcSet(), 3, 11, -1, 2},
        {&m.GetMapSet(), -1, -1, 2, -1},
        {&m.GetMissleSet(), -1, -1, -1, -1},
        {&m.GetPlayerSet(), 22, 22, 3, 1},
        {&m.GetWorldPlayerTransport(), -1, -1, 4, -1},
        {&m.GetWorldChatMgr(), 18, 18, 5, -1},
        {&m.GetWorldGMCmd(), -1, -1, -1, -1},
        {&m.GetWorldTeamAgentMgr(), -1, -1, 6, -1},
        {&m.GetWorldFriendAgentMgr(), -1, -1, 7, 10},
        {&m.GetWorldMailAgentMgr(), 20, 20, 8, -1},
        {&m.GetWorldAucAgentMgr(), 21, 21, 9, -1},
        {&m.GetWorldStatisticMgr(), -1, -1, -1, -1},
        {&m.GetTaskMgr(), 19, 19, -1, -1},
        {&m.GetWorldSignupMgr(), -1, -1, -1, -1},
        {&m.GetWorldRankingMgr(), -1, -1, 12, 3},
        {&m.GetWorldIBShopMgr(), -1, -1, 10, 4},
        {&m.GetLeagueMgr(), -1, -1, 11, 5},
        {&m.GetWorldGameMasterMgr(), -1, -1, -1, 6},
        {&m.GetCreatureMgr(), -1, -1, -1, 7},
        {&m.GetSignupMgr(), -1, -1, -1, 8},
        {&m.GetConstellationMgr(), -1, -1, 13, 9},
        {&m.GetAnswerMgr(), -1, -1, 14, -1},
        {&m.GetFightMgr(), -1, -1, -1, -1},
        {&m.GetFirstGiftMgr(), -1, -1, -1, -1},
        {&m.GetWorldVerifyMgr(), -1, -1, 15, -1},
        {&m.GetPowerMgr(), 23, 23, -1, -1},
        {&m.GetBattleRaceMgr(), -1, -1, 17, 12},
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
    EXPECT_EQ(mgr->GetFamilyModule(5), &mgr->GetNpcSet());  // the null module took nothing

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
        {&m.GetGCrossSvr(), -1, -1},           {&m.GetRemoteCenterSignupMgr(), -1, -1},
        {&m.GetCenterLoginMgr(), -1, 1},       {&m.GetCenterUpdateMgr(), -1, -1},
        {&m.GetCenterSignupMgr(), -1, -1},     {&m.GetCenterGlobalTaskMgr(), -1, 8},
        {&m.GetCenterPlayerMgr(), 3, 2},       {&m.GetCenterPlayerTransport(), -1, -1},
        {&m.GetCenterMapMgr(), 2, 7},          {&m.GetCenterChatMgr(), 4, -1},
        {&m.GetCenterTeamMgr(), 5, -1},        {&m.GetCenterFriendMgr(), 6, 3},
        {&m.GetCenterMailMgr(), 7, 6},         {&m.GetCenterAucMgr(), 8, 5},
        {&m.GetCenterRankingMgr(), -1, 12},    {&m.GetCenterItemMgr(), 9, -1},
        {&m.GetCenterIBShop(), -1, -1},        {&m.GetCLeagueMgr(), -1, 10},
        {&m.GetCenterGMCmd(), -1, 15},         {&m.GetInstanceRanking(), -1, 11},
        {&m.GetCenterConstellMgr(), -1, -1},   {&m.GetCenterAnswerMgr(), -1, -1},
        {&m.GetCenterFightMgr(), -1, -1},      {&m.GetCenterFirstGiftMGr(), -1, -1},
        {&m.GetCenterVerifyMgr(), -1, -1},     {&m.GetCenterCrtAtyMgr(), -1, 13},
        {&m.GetCenterBattleRaceMgr(), -1, 14}, {&m.GetActRanking(), -1, 16},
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
