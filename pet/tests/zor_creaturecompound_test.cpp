// A compound request that names one of the player's pets: a rule that makes items refuses it
// and takes nothing, an id the player lacks is ignored, and a pet rule takes the guarding pet
// in for its operation and sends it out again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "item/zor_compoundshop.h"
#include "item/zor_playercompound.h"
#include "pet/tests/zor_pettwoplayers.h"
#include "pet/zor_creature.h"
#include "tests/support/zor_testfile.h"

namespace {

using itemtest::kBluePotion;
using itemtest::kRedPotion;

constexpr uint32_t kRubyRule = 1;  // two red potions and a blue one make a ruby
constexpr uint32_t kPetRule = 4;   // the same materials, a pet rule (type 5), written by the test
constexpr int32_t kShop = 1;

class CreatureCompoundTest : public pettest::PetTwoPlayers {
protected:
    // Rule 4: rule 1's row as a pet rule, sold in shop 1 for nothing.
    void PrepareSettings() override {
        const std::string rules = "settings/item/compound.txt";
        std::string text = zortest::ReadFile(rules);
        const size_t at = text.find("\r\n1\t0\t");
        ASSERT_NE(at, std::string::npos);
        std::string row = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
        row.replace(0, 4, "4\t5\t");
        ASSERT_TRUE(zortest::WriteFile(rules, text + row + "\r\n"));
        const std::string shop = "settings/item/compound/1.txt";
        ASSERT_TRUE(zortest::WriteFile(shop, zortest::ReadFile(shop) + "4\t0\t0\tpets\t0\r\n"));
    }
    void SetUp() override {
        PetTwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        m_A->GetFatigue().SetTotal(10);
        m_A->GetCompound().OpenShop(kShop);
    }
    static int32_t IndexOf(uint32_t ruleId) {
        SCompoundShopCfgMgr* shops = SGetCompoundShopMgr();
        for (int32_t i = 0; i < shops->GetShopRuleNum(kShop); ++i) {
            if (shops->GetShopRuleByIdx(kShop, i) == ruleId) return i;
        }
        return -1;
    }
    int32_t Count(const SItemTemplateId& id) const {
        return m_A->GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
};

TEST_F(CreatureCompoundTest, ANamedPetNeedsAPetRuleWhichTakesItInForTheOperation) {
    SCreature* pet = Give(*m_A, 1);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_guard);
    struct SCase {
        const char* why;
        uint32_t rule;
        uint32_t creature;
        bool carriedOut;
        size_t sentOut;  // "ChgSelCrt" calls: the pet sent out again
    };
    const SCase cases[] = {
        {"an item rule naming an owned pet", kRubyRule, pet->GetId(), false, 0},
        {"an item rule naming a pet the player lacks", kRubyRule, pet->GetId() + 1, true, 0},
        {"a pet rule naming the guarding pet", kPetRule, pet->GetId(), true, 1},
    };
    int32_t cell = 10;  // past the cells a made ruby takes
    for (const SCase& c : cases) {
        const int32_t index = IndexOf(c.rule);
        ASSERT_GE(index, 0) << c.why;
        const uint32_t red = Put(*m_A, kRedPotion, {pos_room_itembox, cell++, 0}, 2);
        const uint32_t blue = Put(*m_A, kBluePotion, {pos_room_itembox, cell++, 0}, 1);
        ASSERT_NE(red, 0u) << c.why;
        ASSERT_NE(blue, 0u) << c.why;
        Calls(m_LinkA);
        m_A->GetCompound().ReqCompound(index, 0, red, blue, 0, 0, 0, 0, 0, 0, c.creature);
        const std::vector<std::string> calls = Calls(m_LinkA);
        EXPECT_EQ(Count(kRedPotion), c.carriedOut ? 0 : 2) << c.why;
        size_t sent = 0;
        for (const std::string& name : calls) sent += name == "ChgSelCrt" ? 1 : 0;
        EXPECT_EQ(sent, c.sentOut) << c.why;
        EXPECT_EQ(pet->GetUnaryAttr(creature_ua_state), creature_state_guard) << c.why;
        m_A->GetItemList().RemoveCount(red, Count(kRedPotion), 0, 0, 0);
        m_A->GetItemList().RemoveCount(blue, Count(kBluePotion), 0, 0, 0);
    }
}

}  // namespace
