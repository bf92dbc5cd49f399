// The view facets: the rate limit of a kind of view (2000 ms apart refused, 2001 accepted, from
// Init on), the client's power view request, short or refused, and a pet shown to a player of
// another world through the center's call on the owner's world: [136][5] byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pet/tests/zor_pettwoplayers.h"
#include "pet/tests/zor_petworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetransfer.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "pet/zor_playerpowerviewer.h"
#include "pet/zor_playerviewstamp.h"

namespace {

TEST(PlayerViewStampTest, RequestsMustBe2001MillisecondsApart) {
    struct SCase {
        uint32_t at;
        bool accepted;
    } cases[] = {{1000, false}, {2000, false}, {2001, true}, {4001, false}, {4002, true}};
    SPlayerViewStamp stamp;
    stamp.Init(0);
    for (const SCase& c : cases) EXPECT_EQ(stamp.Chk(c.at), c.accepted) << c.at;
    SPlayerViewStamp wrapped;
    wrapped.Init(UINT32_MAX - 1000);
    EXPECT_TRUE(wrapped.Chk(1001)) << "the clock's wrap counts as time passed";
}

class PowerViewTest : public pettest::PetWorld {};

// Within the first 2000 ms after Init the request is refused with power message 18; a short
// message is ignored.
TEST_F(PowerViewTest, TheClientRequestIsRefusedTooSoonAndIgnoredWhenShort) {
    SPlayerPowerViewer& viewer = Player().GetPowerViewer();
    viewer.Init(Player().GetIndex());
    Take();
    const uint8_t shortReq[5] = {23, 15, 1, 0, 0};
    viewer.ProcessEquipViewReq(shortReq, sizeof shortReq);
    EXPECT_TRUE(Take().empty());
    const uint8_t req[6] = {23, 15, 1, 0, 0, 0};
    viewer.ProcessEquipViewReq(req, sizeof req);
    EXPECT_EQ(Take().size(), 1u) << "power message 18";
}

class CreatureViewTest : public pettest::PetTwoPlayers {};

// The center asks the owner's world ("PlayerSet:ViewCreature"); the viewer receives the owner's
// id, the pet's id and the pet's saved record; an unknown pet or owner sends nothing.
TEST_F(CreatureViewTest, APetViewCarriesTheOwnerThePetAndItsRecord) {
    SCreature* pet = Give(*m_A, 1);
    ASSERT_NE(pet, nullptr);
    pet->SetName("Fang");
    pet->SetUnaryAttr(creature_ua_level, 9);
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    uint8_t golden[kCrtMsgViewSize];
    SByteWriter(golden, sizeof golden).U8(136).U8(5).U32(m_A->GetID()).U32(pet->GetId()).Bytes(record.bytes,
                                                                                                 kCrtRecordSize);
    m_LinkB.sent.clear();
    SPlayerSet* players = SGetPlayerSet();
    players->ViewCreature(m_B->GetID(), m_A->GetID(), int32_t(pet->GetId()), 0, 0, 0);
    m_B->GetMessager().FlushNagleBuff();
    std::string view;
    for (const std::string& m : m_LinkB.sent) {
        if (m.find(std::string(reinterpret_cast<const char*>(golden), 6)) != std::string::npos) view = m;
    }
    ASSERT_GE(view.size(), sizeof golden);
    EXPECT_EQ(view.substr(view.size() - sizeof golden), std::string(reinterpret_cast<const char*>(golden), sizeof golden));

    m_LinkB.sent.clear();
    players->ViewCreature(m_B->GetID(), m_A->GetID(), 9999, 0, 0, 0);
    players->ViewCreature(m_B->GetID(), 4242, int32_t(pet->GetId()), 0, 0, 0);
    m_B->GetMessager().FlushNagleBuff();
    for (const std::string& m : m_LinkB.sent) EXPECT_EQ(m.find(std::string("\x88\x05", 2)), std::string::npos);
}

}  // namespace
