// Test fixture of the status tests: the actor world with a script state, the status pool and
// the world's status module initialised over a preload script written into the test's
// directory. Handlers are set with Lua (Run); Sent returns the packets a test player got.
// Templates are those of the sample status table.
#pragma once

#include <string>
#include <vector>

#include "actor/zor_npcstatuslist.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "server/zor_scriptapi.h"
#include "zor_actorworld.h"

namespace statustest {

// Sample templates by what the tests use them for.
enum : unsigned {
    kHaste = 1,     // group 1 level 1, category 1, manual, offline, dead, sync 1, save
    kSwift = 2,     // group 1 level 2
    kPoison = 3,    // piles to 3, sync 2, category 2
    kShield = 4,    // replace
    kMark = 5,      // share, sync 0
    kFlash = 6,     // instantaneous, its group is its id
    kEndless = 7,   // endless, saved, not offline
    kScripted = 8,  // listens to every event, precondition, interval 300
    kHourly = 9,    // hour trigger at hour 12
    kWeak = 10,     // group 11 level 2
    kStrong = 11,   // group 11 level 5
    kCamp = 12,     // sync 4
    kLeague = 13,   // sync 3
    kAura = 14,     // share, sync 1
    kEcho = 15,     // share, listens to every event, no precondition
    // 16: the compound inlay rule's instantaneous status; 17..34 the statuses of equipment
    // upgrades, lights, fostering and resets; 35 and 36 the activity cooldown's report and clear;
    // 37 and 38 the riding statuses of the mounts; 39..41 the power equip and wing grade statuses;
    // then empty rows but for the pet training statuses 2671..2674, 4432 and 4433
    kTemplateNum = 4433
};

class StatusWorld : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("statustest"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(g_StatusStore.InitCapacity(1024));
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "Log = {}\n"));
        m_Mgr = SGetStatusMgr();
        ASSERT_NE(m_Mgr, nullptr);
        ASSERT_TRUE(m_Mgr->Init());
    }
    void TearDown() override {
        ActorWorld::TearDown();
        g_StatusStore.Unit();
    }

    bool Run(const std::string& lua) { return SGetScriptEnv()->DoString(lua.c_str()); }
    // The value of a global Lua expression as text.
    std::string Eval(const std::string& expr) {
        Run("Result = tostring(" + expr + ")");
        IScriptEnv* env = SGetScriptEnv();
        const int top = env->GetTopIdx();
        std::string out;
        if (env->GetGlobal("Result", 0, nullptr)) env->ToVal(-1, out);
        env->SetTopIdx(top);
        return out;
    }
    static unsigned Add(SNpc* to, SNpc* from, unsigned templateId, SStatus** out = nullptr,
                        int persist = kStatusPersistKeep) {
        return to->GetStatusList().AddStatus(from->GetIndex(), templateId, 0, 0, 0, 0, out, 0, 0, persist);
    }
    // The templates of the live statuses in list order.
    static std::vector<unsigned> Live(SNpc* npc) {
        std::vector<unsigned> t;
        SNpcStatusList& list = npc->GetStatusList();
        list.BeginInterator();
        while (SStatus* s = list.NextIterator()) {
            if (!s->IsKilled()) t.push_back(s->GetTempID());
        }
        return t;
    }

    SStatusMgr* m_Mgr = nullptr;
};

}  // namespace statustest
