// The equipment services through their callers: the decompose message's length rule, reclaiming
// up to the cap of 40, the unbind checks, the renewal the premium agent completes, and the
// equipment view's sections by mask for a viewer on this server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "item/tests/zor_itemworld.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"

namespace {

using namespace itemtest;

// Drives item operations on alice's list through raw player messages, the client gate and direct
// calls, then checks the list, a task value and the messages the links captured. Decompose builds
// a packet whose announced count and handed-over length can disagree with the ids it holds. Views
// drains bob's link, so a second look sees only what was sent after the first.
class ItemServiceTest : public EquipImprove {
protected:
    bool Decompose(const std::vector<uint32_t>& ids, uint32_t announced, size_t length) {
        // The buffer has room for every id even when length is shorter, so the writer fills it
        // whole and only the handed-over length cuts the message. Three ids need 5 + 4 * 3 = 17
        // bytes.
        std::vector<uint8_t> packet(std::max<size_t>(length, 5 + 4 * ids.size()), 0);
        SByteWriter out(packet.data(), packet.size());
        out.U8(15).U32(announced);
        for (uint32_t id : ids) out.U32(id);
        return SProcessPlayerMsg(m_A->GetIndex(), packet.data(), int32_t(length));
    }
    // The 0x73 messages bob received since the last look.
    std::vector<std::string> Views() {
        std::vector<std::string> views;
        for (const std::string& msg : m_LinkB.sent)
            if (!msg.empty() && uint8_t(msg[0]) == kS2CEquipView) views.push_back(msg);
        // Drops bob's other messages too, not just the views collected above.
        m_LinkB.sent.clear();
        return views;
    }
};

TEST_F(ItemServiceTest, ADecomposeMessageMustHoldEveryAnnouncedId) {
    const uint32_t a = Bag(kRuneBlade, 0), b = Bag(kRuneBlade, 1), c = Bag(kRuneBlade, 2);
    Calls(m_LinkA);
    ASSERT_TRUE(Decompose({a, b, c}, 3, 16));
    EXPECT_TRUE(Calls(m_LinkA).empty()) << "16 bytes announce 3 ids but hold 2 and a part";
    // In 32 bits 5 + 4 * 0xFFFFFFFF wraps to 1, which a 17-byte message would satisfy; the 64-bit
    // sum does not wrap.
    ASSERT_TRUE(Decompose({a, b, c}, 0xFFFFFFFFu, 17));
    EXPECT_TRUE(Calls(m_LinkA).empty()) << "a count past the message, counted in 64 bits";
    ASSERT_TRUE(Decompose({a, b, c}, 3, 17));
    EXPECT_EQ(Received("DecomEquip").size(), 1u);
    for (uint32_t id : {a, b, c}) {
        SItem* left = List().SearchID(id);
        // Decomposed equipment is gone exactly when it gives stones.
        EXPECT_TRUE(left == nullptr || left->GetDecomposeGainStoneCnt() == 0) << id;
    }
}

TEST_F(ItemServiceTest, ReclaimStopsAtFortyAndKeepsTheRest) {
    m_A->GetNpc()->SetLevel(15);
    const uint32_t ids[3] = {Bag(kRuneBlade, 0), Bag(kRuneBlade, 1), Bag(kRuneBlade, 2)};
    SPlayerTask& task = m_A->GetTask();
    // ModTaskVal adds, so the argument is the distance to 38, whatever the value was. That leaves
    // room for two of the three blades: 38 + 2 = 40.
    task.ModTaskVal(53, uint32_t(38 - int32_t(task.GetTaskVal(53))));
    ASSERT_TRUE(Gate("OpenEquipReclaim"));
    for (uint32_t id : ids) ASSERT_TRUE(Gate("AddtoReclaimSet", {int(id)}));
    // Were the repeated id counted twice, the first blade alone would fill the cap and the second
    // would still be in the list.
    ASSERT_TRUE(Gate("AddtoReclaimSet", {int(ids[0])}));  // once in the set
    ASSERT_TRUE(Gate("GainReclaimRwd"));
    EXPECT_EQ(task.GetTaskVal(53), 40u);
    EXPECT_EQ(List().SearchID(ids[0]), nullptr);
    EXPECT_EQ(List().SearchID(ids[1]), nullptr);
    EXPECT_NE(List().SearchID(ids[2]), nullptr) << "the cap keeps the third";
    EXPECT_EQ(Received("RecRes").size(), 1u);
    m_A->GetNpc()->SetLevel(5);
    EXPECT_EQ(List().ChkCanReclaim(ids[2]), 2) << "below level 15";
    // At level 15 the same blades were accepted with a gap of 5, so 16 is the first level refused
    // here.
    m_A->GetNpc()->SetLevel(16);
    EXPECT_EQ(List().ChkCanReclaim(ids[2]), 4) << "the blade's level 10 is 6 below";
}

TEST_F(ItemServiceTest, UnbindChecksComeInOrder) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t sword = Bag(kIronSword, 1);
    EXPECT_EQ(List().ChkUnBind(999999), 3);
    EXPECT_EQ(List().ChkUnBind(blade), 9) << "not bound";
    // Bound first, so that a missing binding cannot be the reason for the refusal below.
    List().SearchID(sword)->ChgAutoSyncAttr(itemattr_bind, 1);
    EXPECT_EQ(List().ChkUnBind(sword), 2) << "not wearable equipment of sub type 1 or 4";
    List().SearchID(blade)->ChgAutoSyncAttr(itemattr_bind, 1);
    EXPECT_EQ(List().ChkUnBind(blade), 10) << "no unbind stone";
    // The gate call succeeds although the request is refused, so the blade's binding is what shows
    // the outcome.
    ASSERT_TRUE(Gate("ReqUnBind", {int(blade)}));
    EXPECT_TRUE(List().SearchID(blade)->IsBind());
}

TEST_F(ItemServiceTest, ARenewalSetsTheExpiryOfItsMethod) {
    const uint32_t blade = Bag(kRuneBlade, 0);
    const uint32_t now = SUnixTimeStamp();
    // The second argument picks the renewal method; method 0 gives 7 days, 604800 seconds counted
    // from the time of renewal.
    List().DoItemRenew(blade, 0);
    EXPECT_EQ(uint32_t(List().SearchID(blade)->GetAutoSyncAttr(itemattr_overdate)), now + 7 * 86400);
    List().DoItemRenew(blade, 2);
    EXPECT_EQ(List().SearchID(blade)->GetAutoSyncAttr(itemattr_overdate), 0) << "-1 days: no expiry";
    // Starts from the 0 that method 2 left, and no expiry may appear.
    List().DoItemRenew(blade, 3);
    EXPECT_EQ(List().SearchID(blade)->GetAutoSyncAttr(itemattr_overdate), 0);
}

TEST_F(ItemServiceTest, TheViewCarriesTheSectionsAskedFor) {
    // A fixed head of 17 bytes comes first, then the sections: 76 bytes for bit 1, 28 for 2, 52
    // for 4, 148 for 8 and 8 for 32. Mask 3 thus gives 17 + 76 + 28 = 121.
    const struct {
        int32_t mask;
        size_t length;
        uint32_t present;
    } cases[] = {
        {0, 17, 0},
        {1, 17 + 76, 1},
        {3, 17 + 76 + 28, 3},
        {2 | 4 | 8 | 32, 17 + 28 + 52 + 148 + 8, 2 | 4 | 8 | 32},
        {16, 17, 16},  // nothing worn: the section is there and empty
    };
    for (const auto& c : cases) {
        m_LinkB.sent.clear();
        // Alice is the one viewed and bob the viewer. This server's id brings the answer to bob's
        // own link, and 7 and 99 come back unchanged in the head.
        m_A->GetItemViewer().OnViewEquipReq(m_B->GetID(), SGetSvrId(), c.mask, 7, 99);
        const auto views = Views();
        ASSERT_EQ(views.size(), 1u) << c.mask;
        const std::string& v = views[0];
        EXPECT_EQ(v.size(), c.length) << c.mask;
        uint32_t id, present;
        int32_t value;
        // Copied out because the fields are packed: the id at 1 and the section mask at 13 are not
        // aligned for a direct read.
        std::memcpy(&id, v.data() + 1, 4);
        std::memcpy(&value, v.data() + 8, 4);
        std::memcpy(&present, v.data() + 13, 4);
        EXPECT_EQ(id, m_A->GetID());
        EXPECT_EQ(uint8_t(v[7]), 7);
        EXPECT_EQ(value, 99);
        EXPECT_EQ(present, c.present) << c.mask;
        // The body section comes right after the head, so its name starts at offset 17.
        if ((c.mask & 1) != 0) {
            EXPECT_STREQ(v.data() + 17, m_A->GetNpc()->GetName()) << "the body's name";
        }
    }
}

}  // namespace
