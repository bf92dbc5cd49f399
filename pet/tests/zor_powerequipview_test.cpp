// The equipment view of powers as the center asks for it ("PlayerSet:ViewPower"): alice views
// bob, both on this world, and gets bob's type 142 sub 10 message byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "itemlist/tests/zor_equipimprove.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powerstore.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"

namespace {

constexpr uint32_t kSwitch = 9;
constexpr uint32_t kEmber = 1;  // the sample's first template: swallow exp 50

class PowerEquipViewTest : public itemtest::EquipImprove {
protected:
    void SetUp() override {
        EquipImprove::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_PowerStore.Init(kPlayers));
        g_PowerStore.ResetIds();
        SChgGlobalFuncSwitchEnable(kSwitch, 1);
        // The center's calls reach the module as its Init publishes it.
        IScriptEnv* env = SGetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{SGetPlayerSet(), "SPlayerSet"}) &&
                    env->SetGlobal("PlayerSet"));
        for (SPlayer* p : {m_A, m_B}) {
            p->GetPowerList().Init(p->GetIndex());
            ASSERT_TRUE(p->GetPowerList().LoadFromBuff(nullptr, 0));
        }
    }
    void TearDown() override {
        for (SPlayer* p : {m_A, m_B})
            if (p != nullptr) p->GetPowerList().Unit();
        SChgGlobalFuncSwitchEnable(kSwitch, 0);
        EquipImprove::TearDown();
        g_PowerStore.Unit();
    }
    // The center's request of the target's world.
    static bool ViewPower(uint32_t viewerId, uint32_t targetId) {
        uint8_t buf[256];
        const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), "PlayerSet:ViewPower",
                                          viewerId, targetId, 0);
        return SProcessScriptRPC(SGetScriptEnv(), buf, len, 1);
    }
    static std::vector<std::string> Views(const coretest::SConnectionDouble& link) {
        std::vector<std::string> views;
        for (const std::string& m : link.sent)
            if (m.size() >= 2 && uint8_t(m[0]) == 142 && uint8_t(m[1]) == 10) views.push_back(m);
        return views;
    }
};

TEST_F(PowerEquipViewTest, TheViewerGetsTheOwnersEquippedPowersByteForByte) {
    SPlayerPowerList& bob = m_B->GetPowerList();
    const uint32_t worn = bob.AddToRoom(kEmber, 1, 1, 0, 0);
    ASSERT_NE(worn, 0u);
    ASSERT_NE(bob.AddToRoom(kEmber, 0, 3, 0, 0), 0u) << "a stored power is not shown";
    m_LinkA.sent.clear();
    ASSERT_TRUE(ViewPower(m_A->GetID(), m_B->GetID()));
    const std::vector<std::string> views = Views(m_LinkA);
    ASSERT_EQ(views.size(), 1u);
    uint8_t want[30 + 15];
    SByteWriter(want, sizeof want)
        .U8(142)
        .U8(10)
        .U32(uint32_t(m_B->GetIndex()))
        .U8(1)  // soar phase of wing level 1
        .U8(1)  // wing level
        .U8(1)  // wing model of level 1
        .U8(1)  // one record
        .I32(bob.GetCurWingerPhysical())
        .I32(100)  // the level's stamina limit
        .U32(0)    // fragments
        .I32(50)   // score: 1000 x 50 / 1000
        .U8(5)
        .U8(2)
        .U8(0)
        .U8(0)  // open sizes of rooms 0..3
        .U8(1)
        .U8(1)
        .U8(1)  // room, position, level
        .U32(worn)
        .U32(kEmber)
        .U32(0);  // exp
    EXPECT_EQ(views[0], std::string(reinterpret_cast<const char*>(want), sizeof want));
    EXPECT_TRUE(Views(m_LinkB).empty()) << "the owner is not sent his own view";
}

}  // namespace
