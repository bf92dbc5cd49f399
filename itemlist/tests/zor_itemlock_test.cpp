// The item protection lock through the client gate: the password kept only as a salted
// digest (also after a relog and from an older record's text), the UI lock types, the
// password lengths and the wrong old password, the wait after five wrong passwords, and a
// throw held back until the password is given or cancelled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "itemlist/tests/zor_equipimprove.h"
#include "itemlist/zor_itemlockpwd.h"
#include "itemlist/zor_itemrequestproto.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

namespace {

using namespace itemtest;

// Sends alice's lock requests through SProcessPlayerMsg as the bytes a client would send, then
// reads the outcome from her item list and from the calls her link recorded. GateTexts and
// ThrowPacket build the packets, while Relog and a few checks work on the list directly. A true
// return tells only that the message was handled: a wrong password or a held throw returns true as
// well, so each test looks at the lock, the digest or the item afterwards. A request met by the
// lock stays pending in the list until ReqUnlock runs it or ReqCancelUnlock drops it.
class ItemLockTest : public EquipImprove {
protected:
    // Alice's client calls a gate function with texts.
    bool GateTexts(const std::string& name, const std::vector<std::string>& texts) {
        // Byte 0 stays 0, the function name fills a zero-padded field of fixed width, and the
        // packed arguments follow it. The name has to fit that field: a longer one would make the
        // string grow and shift the arguments.
        std::string packet(1 + kC2SScriptNameField, '\0');
        packet.replace(1, name.size(), name);
        char packed[512];
        SScriptValPacker packer(packed, sizeof packed);
        // The order of the pushes is the order of the arguments. Each text goes in as a C string,
        // so it would end at a NUL inside it.
        for (const std::string& t : texts) EXPECT_TRUE(packer.PushVal(t.c_str()));
        packet.append(packed, size_t(packer.GetPackedSize()));
        return SProcessPlayerMsg(m_A->GetIndex(), reinterpret_cast<const uint8_t*>(packet.data()),
                                 int32_t(packet.size()));
    }
    // The empty first text is the old password, so this works only while none is set; with one set
    // the same request is refused.
    void SetPassword(const std::string& pwd) { ASSERT_TRUE(GateTexts("ReqResetPwd", {"", pwd})); }
    bool ThrowPacket(uint32_t itemId) {
        uint8_t packet[kThrowRequestLength];
        // One kind byte, 16, then the item id in four bytes: five bytes in all.
        SByteWriter(packet, sizeof packet).U8(16).U32(itemId);
        return SProcessPlayerMsg(m_A->GetIndex(), packet, sizeof packet);
    }
    // The base data's stored value taken into a fresh list, as a relog does.
    void Relog() {
        // Copied out first, so that SetPwd reads a text that does not depend on the list it is
        // writing to.
        const std::string stored = List().GetPwd();
        const uint32_t mask = uint32_t(List().GetLockMaskVal());
        List().SetPwd(stored.c_str());
        // Comes after SetPwd because its argument asks whether a password exists. The mask is put
        // back last, so the saved value stands whatever the two calls before did to it.
        List().SwitchLock(List().IsProtectPwdExist() ? 1 : 0);
        List().SetLockMaskVal(int32_t(mask));
    }
};

TEST_F(ItemLockTest, APasswordIsKeptAsASaltedDigestAndLocksAgainAfterARelog) {
    SetPassword("open sesame");
    const std::string digest = List().GetPwd();
    // Searching backwards from position 0 can match only at the start, so 0 means the digest
    // begins with this prefix.
    EXPECT_EQ(digest.rfind("$y$", 0), 0u) << "a yescrypt digest";
    EXPECT_EQ(digest.find("open sesame"), std::string::npos);
    EXPECT_EQ(Received("BoxPS"), (std::vector<std::vector<double>>{{3}})) << "on, with a password";
    EXPECT_TRUE(List().IsLocked(SPlayerItemList::kPwdLockThrow));

    ASSERT_TRUE(GateTexts("ReqUnlock", {"open sesame"}));
    EXPECT_FALSE(List().IsLocked(SPlayerItemList::kPwdLockThrow)) << "open for the session";
    Relog();
    EXPECT_EQ(List().GetPwd(), digest) << "the stored digest is taken as it is";
    EXPECT_TRUE(List().IsLocked(SPlayerItemList::kPwdLockThrow));
    // Only the case of the last letter differs, so a match that ignored case or stopped early
    // would open the lock here.
    ASSERT_TRUE(GateTexts("ReqUnlock", {"open sesamE"}));
    EXPECT_TRUE(List().IsLocked(SPlayerItemList::kPwdLockThrow));
    ASSERT_TRUE(GateTexts("ReqUnlock", {"open sesame"}));
    EXPECT_FALSE(List().IsLocked(SPlayerItemList::kPwdLockThrow));

    // Two digests of one password differ, so a password can't be checked by comparing digests as
    // texts; SMatchItemPwdDigest has to do it.
    std::string again;
    ASSERT_TRUE(SMakeItemPwdDigest("open sesame", again));
    EXPECT_NE(again, digest) << "a new salt per digest";
    EXPECT_TRUE(SMatchItemPwdDigest(again, "open sesame"));
}

TEST_F(ItemLockTest, AnOlderRecordsPasswordTextIsDigestedAtOnce) {
    // Exactly 31 bytes, the longest password a reset accepts. Being no digest, the text is
    // replaced by one within this call, and the same text still unlocks.
    List().SetPwd("plain31bytes-plain31bytes-plain");
    EXPECT_TRUE(SIsItemPwdDigest(List().GetPwd()));
    List().SwitchLock(1);
    ASSERT_TRUE(GateTexts("ReqUnlock", {"plain31bytes-plain31bytes-plain"}));
    EXPECT_FALSE(List().IsLocked(SPlayerItemList::kPwdLockStore));
    // The empty text means no password and is not turned into a digest.
    List().SetPwd("");
    EXPECT_FALSE(List().IsProtectPwdExist());
}

TEST_F(ItemLockTest, UILockTypesSwitchTheirBits) {
    SetPassword("pw");
    const struct {
        int type, on;
        int32_t from, to;
    } cases[] = {
        {5, 0, 255, 63},   // throw: 64 and 128
        {6, 1, 0, 128},    // cash-shop purchase only
        {4, 1, 0, 224},    // cash-shop trade: 32, 64, 128
        {2, 0, 255, 243},  // mail and auction
        {0, 1, 0, 1},
        {7, 1, 0, 0},      // no such type
        {-1, 1, 0, 0},
    };
    // Each case sets the whole mask first, so none depends on the one before. Mail and auction are
    // bits 4 and 8: 255 - 12 = 243.
    for (const auto& c : cases) {
        List().SetLockMaskVal(c.from);
        ASSERT_TRUE(Gate("ReqChgLockUIState", {c.type, c.on}));
        EXPECT_EQ(List().GetLockMaskVal(), c.to) << c.type << " " << c.on;
    }
    // 5 contains bit 1, the one of type 0, so a text taken for the number 0 would clear it and
    // leave 4.
    List().SetLockMaskVal(5);
    ASSERT_TRUE(GateWithText("ReqChgLockUIState", {0}, "on"));
    EXPECT_EQ(List().GetLockMaskVal(), 5) << "a text where a number belongs is dropped";
}

TEST_F(ItemLockTest, PasswordsOfAtMost31BytesAndTheRightOldOneChangeIt) {
    const std::string of31(31, 'a'), of32(32, 'b');
    SetPassword(of31);
    EXPECT_TRUE(List().IsProtectPwdExist());
    // As a digest gets a new salt whenever it is made, an unchanged one shows that the stored
    // password was not written again at all.
    const std::string digest = List().GetPwd();
    ASSERT_TRUE(GateTexts("ReqResetPwd", {of31, of32}));
    EXPECT_EQ(List().GetPwd(), digest) << "32 bytes are refused";
    ASSERT_TRUE(GateTexts("ReqResetPwd", {"wrong", "new"}));
    EXPECT_EQ(List().GetPwd(), digest) << "a wrong old password keeps the old one";
    ASSERT_TRUE(GateTexts("ReqResetPwd", {"", "new"}));
    EXPECT_EQ(List().GetPwd(), digest) << "an empty old password while one is set";
    // Reading the calls also empties the record, so the message of the first SetPassword is not
    // counted below.
    Calls(m_LinkA);
    // With the right old password, an empty new one removes the protection.
    ASSERT_TRUE(GateTexts("ReqResetPwd", {of31, ""}));
    EXPECT_FALSE(List().IsProtectPwdExist());
    EXPECT_EQ(Received("BoxPS"), (std::vector<std::vector<double>>{{0}})) << "off, no password";
}

TEST_F(ItemLockTest, FiveWrongPasswordsMakeEveryTryWaitDoublingUpToAnHour) {
    SetPassword("right");
    // The clock is a global that other tests read too, so its value is kept here and put back at
    // the end.
    const uint32_t before = g_SysTime;
    const uint32_t start = 1000000;
    g_SysTime = start;
    // The fifth wrong try starts a wait of 30 s. At start + 30 the sixth is judged again and
    // starts 60 s, which end at start + 90: 89 is refused, 90 is accepted. Tries made during a
    // wait do not lengthen it.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(GateTexts("ReqUnlock", {"wrong"}));
    ASSERT_TRUE(GateTexts("ReqUnlock", {"right"}));
    EXPECT_TRUE(List().IsLocked(SPlayerItemList::kPwdLockStore)) << "the right one waits too";
    g_SysTime = start + 30;
    ASSERT_TRUE(GateTexts("ReqUnlock", {"wrong"}));  // the sixth: 60 s
    g_SysTime = start + 89;
    ASSERT_TRUE(GateTexts("ReqUnlock", {"right"}));
    EXPECT_TRUE(List().IsLocked(SPlayerItemList::kPwdLockStore));
    g_SysTime = start + 90;
    ASSERT_TRUE(GateTexts("ReqUnlock", {"right"}));
    EXPECT_FALSE(List().IsLocked(SPlayerItemList::kPwdLockStore));
    g_SysTime = before;
}

TEST_F(ItemLockTest, AValuableThrowWaitsForThePasswordAndACancelKeepsTheItem) {
    SetPassword("pw");
    const uint32_t potion = Bag(kRedPotion, 0);   // log level 2: valuable
    const uint32_t tonic = Bag(kBluePotion, 1);   // log level 0
    Calls(m_LinkA);
    ASSERT_TRUE(ThrowPacket(potion));
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"OpenUnlock"});
    EXPECT_NE(List().SearchID(potion), nullptr);
    ASSERT_TRUE(Gate("ReqCancelUnlock"));
    // -1 means that no request is pending, so a later right password has nothing to run.
    EXPECT_EQ(List().GetPendingLockKind(), -1);
    EXPECT_NE(List().SearchID(potion), nullptr);
    EXPECT_TRUE(Calls(m_LinkA).empty()) << "a cancel sends nothing";

    // The cancelled throw is gone, so the item has to be thrown again before the password can
    // release it.
    ASSERT_TRUE(ThrowPacket(potion));
    ASSERT_TRUE(GateTexts("ReqUnlock", {"pw"}));
    EXPECT_EQ(List().SearchID(potion), nullptr) << "thrown once the password was right";
    ASSERT_TRUE(ThrowPacket(tonic));
    EXPECT_EQ(List().SearchID(tonic), nullptr) << "the lock is open for the session";
}

TEST_F(ItemLockTest, AThrowFromTheClosedStoreOrOfAnotherLengthDoesNothing) {
    const uint32_t stored = Put(*m_A, kBluePotion, {pos_room_store, 0, 0});
    ASSERT_NE(stored, 0u);
    ASSERT_TRUE(ThrowPacket(stored));
    EXPECT_NE(List().SearchID(stored), nullptr);
    const uint32_t potion = Bag(kBluePotion, 2);
    // The buffer holds the whole id for every length and only the length passed on differs, so it
    // is the length that gets the message dropped. The valid 5 is left out.
    for (int32_t length : {1, 4, 6, 9}) {
        uint8_t packet[9] = {16};
        SByteWriter(packet + 1, 4).U32(potion);
        SProcessPlayerMsg(m_A->GetIndex(), packet, length);
        EXPECT_NE(List().SearchID(potion), nullptr) << length;
    }
    // No buffer but the right length, then an id that is not in the list: both leave the items as
    // they are.
    List().ProcessThrowItem(nullptr, 5);
    ASSERT_TRUE(ThrowPacket(987654));
    EXPECT_NE(List().SearchID(potion), nullptr);
}

TEST_F(ItemLockTest, ALockedStoreOpensOnceThePasswordIsGiven) {
    SetPassword("pw");
    Calls(m_LinkA);
    ASSERT_TRUE(Gate("OpenRepository"));
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"OpenUnlock"});
    EXPECT_NE(m_A->GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_repository));
    // The pending request runs as soon as the password is right, so the client gets the store
    // without asking a second time.
    ASSERT_TRUE(GateTexts("ReqUnlock", {"pw"}));
    EXPECT_EQ(m_A->GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_repository));
    EXPECT_EQ(Calls(m_LinkA), std::vector<std::string>{"OpenRepository"});
}

}  // namespace
