// Test fixture of the power tests: the mount fixture (one player at level 10 with a body, a
// loaded empty item list, recording database channels) with the power store, function switch 9
// on and the player's power list loaded from an empty record. Requests go to the world's
// client gate as family 23 packets; helpers read the type 142 messages and the error codes
// shown. The powers are returned to the store with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pet/tests/zor_rideworld.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerproto.h"
#include "pet/zor_powerstore.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcore.h"

namespace powertest {

constexpr uint32_t kSwitch = 9;
// Sample templates (sample/settings/npc/powertemplatecfg.txt).
constexpr uint32_t kEmber = 1;                     // white, group 1, attribute 0 x 4 per level
constexpr uint32_t kFrost = 2;                     // white, group 2
constexpr uint32_t kGale = 3;                      // red, group 3
constexpr uint32_t kStone = 4;                     // green, may not be sold
constexpr uint32_t kStorm = 5;                     // blue, may be neither devoured nor sold
constexpr uint32_t kCrown = 6;                     // purple: logged, may not be sold
constexpr uint32_t kShard = 7;                     // a fragment
constexpr SItemTemplateId kStoneItem{2, 2, 4, 1};  // the replacement item of price-fix rows 5 and 6

class PowerWorld : public ridetest::RideWorld {
protected:
    void SetUp() override {
        RideWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_PowerStore.Init(kPlayers));
        g_PowerStore.ResetIds();
        SChgGlobalFuncSwitchEnable(kSwitch, 1);
        Powers().Init(Player().GetIndex());
        ASSERT_TRUE(Powers().LoadFromBuff(nullptr, 0));
        Take();
    }
    void TearDown() override {
        for (auto& p : m_Players) p->player->GetPowerList().Unit();
        SChgGlobalFuncSwitchEnable(kSwitch, 0);
        RideWorld::TearDown();
        g_PowerStore.Unit();
    }
    SPlayerPowerList& Powers() { return Player().GetPowerList(); }
    // A family 23 request of the sub with its body, as the client sends it.
    bool Send(uint8_t sub, const std::vector<uint8_t>& body = {}) {
        std::vector<uint8_t> packet{kPowerReqFamily, sub};
        packet.insert(packet.end(), body.begin(), body.end());
        return SProcessPlayerMsg(Player().GetIndex(), packet.data(), int32_t(packet.size()));
    }
    static std::vector<uint8_t> U32(uint32_t v) {
        uint8_t b[4];
        SByteWriter(b, 4).U32(v);
        return {b, b + 4};
    }
    static std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The type 142 messages of a sub sent since the last Take.
    static std::vector<std::string> Sub(const std::vector<std::string>& sent, uint8_t sub) {
        std::vector<std::string> out;
        for (const std::string& m : sent) {
            if (m.size() >= 2 && uint8_t(m[0]) == kPowerMsgType && uint8_t(m[1]) == sub) out.push_back(m);
        }
        return out;
    }
    // The power error codes shown (1..18) in sent, in code order.
    static std::vector<int32_t> Codes(const std::vector<std::string>& sent) {
        std::vector<int32_t> codes;
        const SStringRes* res = SGetStringRes();
        for (int32_t code = 1; code <= 18; ++code) {
            const uint32_t id = res->PowerResStringID(code);
            const std::string bytes(reinterpret_cast<const char*>(&id), 4);
            bool shown = false;
            for (const std::string& m : sent)
                shown = shown || (uint8_t(m[0]) != kPowerMsgType && m.find(bytes) != std::string::npos);
            if (shown) codes.push_back(code);
        }
        return codes;
    }
    // A power of the template placed in a slot, its id (0 when refused).
    uint32_t Place(uint32_t templateId, uint32_t room, int32_t pos) {
        return Powers().AddToRoom(templateId, room, pos, 0, 0);
    }
    static SPowerTemplateCfg& Templates() { return *SGetPowerTemplateCfg(); }
    static SPowerCommonCfg& Common() { return *SGetPowerCommonCfg(); }
};

}  // namespace powertest
