// The world chat module: the exact bytes of every chat packet, the chat requests of a player
// (lengths, rooms, intervals, silence) as the client sends them and what reaches the center or
// the other player, the center's chat messages shown to this world's players, and the system
// messages and banners with their display types.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "player/zor_playercfg.h"
#include "server/zor_centershrdata.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerchater.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace chatproto;

// Two lower-case digits per byte, the form in which all expected packets here are written. The
// length is passed in, so NULs inside a packet are shown like other bytes.
std::string Hex(const uint8_t* data, size_t n) {
    static const char* const kDigits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}
std::string Hex(SChatPacket p) {
    return Hex(p.data(), p.size());
}
std::string Hex(const std::string& s) {
    return Hex(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}
// A name field of 17 bytes in hex.
std::string Name(const std::string& name) {
    std::string field = name;
    // Pads with NULs to the fixed width: "ab" becomes 6162 followed by 15 zero bytes.
    field.resize(kNameField, '\0');
    return Hex(field);
}

// Two players share this world: the loaded one, with id 77 and the name "role", and a second with
// id 78 named "other" on a link of its own. Having both shows whether a message went to one player
// or to everybody.
class WorldChatTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        // The old object has to be gone before the new one is built. Assigning make_unique alone
        // would construct the new one first and destroy the old one after it.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        m_Other = Enter(*SGetPlayerSet(), 78, "other", &m_OtherLink);
        ASSERT_NE(m_Other, nullptr);
        m_Chat = SGetWorldChatMgr();
        ASSERT_NE(m_Chat, nullptr);
        SChgCenterComShrData(2, 1);  // the global room is on
        // Entering the world sends messages of its own; they are read away on all three links so
        // that the tests start from silence.
        ToClient(m_Me);
        ToClient(m_Other, &m_OtherLink);
        ToCenter();
    }
    // A chat request of family 18 from the loaded player.
    void Request(const std::string& req) {
        m_Chat->ProcessClientMsg(m_Me->GetIndex(), reinterpret_cast<const uint8_t*>(req.data()),
                                 int32_t(req.size()));
    }
    // Family, sub-id and a four-byte room number, then the text with its NUL. Only the low byte of
    // the room is filled in, which is enough for rooms below 256.
    static std::string RoomReq(uint32_t room, const std::string& text) {
        std::string r = {char(kFamilyReq), char(kReqRoom), char(room), 0, 0, 0};
        return r + text + '\0';
    }
    void FromCenter(const std::string& msg) {
        m_Chat->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()), int32_t(msg.size()));
    }
    // The chat packets (family 126) a client got, in hex.
    std::vector<std::string> Chat(SPlayer* player, coretest::SConnectionDouble* link = nullptr) {
        // Reading drains the link, so the tests also call this without using the result, to throw
        // away packets they do not check. For m_Other its own link must be passed.
        std::vector<std::string> out;
        for (const std::string& m : ToClient(player, link))
            if (!m.empty() && uint8_t(m[0]) == kFamily) out.push_back(Hex(m));
        return out;
    }
    static std::string U32(uint32_t v) {
        // Writes the low byte first whatever the host's byte order: 77 becomes 4d000000.
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        return Hex(b, 4);
    }
    // 126/0 of a chat error: type 1, the code, its string id, shown 2000 ms, display 1.
    static std::string ChatError(uint8_t code, uint32_t id) {
        // For example, code 5 with string id 25 gives 7e00, 0105, 19000000, a zero word, d007 for
        // 2000 (0x07d0), 0100, and one NUL for each of the four empty arguments.
        const uint8_t head[2] = {1, code};
        return "7e00" + Hex(head, 2) + U32(id) + "00000000" + "d007" + "0100" + "00000000";
    }

    void TearDown() override {
        // The room switch is shared data that outlives the fixture, so it is set back to 0 for the
        // tests that follow.
        SChgCenterComShrData(2, 0);
        LoadedPlayerWorld::TearDown();
    }

    coretest::SConnectionDouble m_OtherLink;
    SPlayer* m_Me = nullptr;
    SPlayer* m_Other = nullptr;
    SWorldChatMgr* m_Chat = nullptr;
};

TEST_F(WorldChatTest, EveryChatPacketHasItsBytes) {
    // The empty strings between the others show that an argument without text still takes its NUL:
    // 6100, 00, 626300, 00. Leaving it out would shift the later arguments into the wrong places.
    const char* const four[4] = {"a", "", "bc", ""};
    const char* const seven[7] = {"x", "", "", "", "", "", "y"};
    // Each case holds a function and not a finished packet, because packing the next one would
    // overwrite it. In the case "4 room by id" the arguments 2 and 1 share one byte as 21, the
    // first in the high nibble.
    const struct {
        const char* what;
        std::function<SChatPacket()> pack;
        std::string hex;
    } cases[] = {
        {"0 by id", [&] { return m_Chat->PackSysMsgID(7, 3, 0x01020304, 9, 2000, 1, 5, four); },
         "7e000703"
         "04030201"
         "09000000"
         "d007"
         "0105"
         "6100"
         "00"
         "626300"
         "00"},
        {"1 literal", [&] { return m_Chat->PackSysMsg(1, 4, 0, "hi"); },
         "7e0101040001"
         "686900"},
        {"2 npc by id", [&] { return m_Chat->PackNpcTalkMsgID(5, 6); },
         "7e02"
         "05000000"
         "06000000"},
        {"3 npc text", [&] { return m_Chat->PackNpcTalkMsg(5, "yo"); },
         "7e03"
         "05000000"
         "796f00"},
        {"4 room by id", [&] { return m_Chat->PackRoomMsgID("ab", 2, 1, 9, 4); },
         "7e04" + Name("ab") + "21" + "09000000" + "04000000" + "00000000"},
        {"5 room chat", [&] { return m_Chat->PackRoomMsg("ab", 0x31, 8, 2, "hey"); },
         "7e05" + Name("ab") + "31" + "08000000" + "02000000" + "68657900"},
        {"6 private", [&] { return m_Chat->PackPrivateMsg("ab", 0x11, 0x12, 0xFFFFFFFF, "ok"); },
         "7e06" + Name("ab") + "1112" + "ffffffff" + "6f6b00"},
        {"7 banner", [&] { return m_Chat->PackShowBannerMsgID(3, 2, 8, four, 1, 0); },
         "7e07"
         "03000000"
         "0200"
         "08000000"
         "0100"
         "6100"
         "00"
         "626300"
         "00"},
        {"8 typing", [&] { return m_Chat->PackTypingMsg("ab", 1); }, "7e08" + Name("ab") + "01"},
        {"10 league", [&] { return m_Chat->PackLgSysMsgID(4, 2000, 4, seven); },
         "7e0a"
         "04000000"
         "d007"
         "04"
         "7800"
         "00"
         "00"
         "00"
         "00"
         "00"
         "7900"},
    };
    // Each packet is read before the next is packed: they share the module's buffer.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.pack()), c.hex) << c.what;

    // One character over the limit: a text of 255 is accepted in the room test below. Four of
    // these with their NULs make 4 x 257 = 1028 bytes, just past the 1024 allowed for arguments.
    const std::string longText(256, 'x');
    const char* const big[4] = {longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str()};
    const struct {
        const char* why;
        std::function<SChatPacket()> pack;
    } refused[] = {
        {"a text of 256 characters", [&] { return m_Chat->PackSysMsg(0, 0, 0, longText.c_str()); }},
        {"an empty literal", [&] { return m_Chat->PackSysMsg(0, 0, 0, ""); }},
        {"room chat in room 0", [&] { return m_Chat->PackRoomMsg("ab", 0, 0, 0, "x"); }},
        {"room chat without a name", [&] { return m_Chat->PackRoomMsg(nullptr, 0, 2, 0, "x"); }},
        {"a room message of id 0", [&] { return m_Chat->PackRoomMsgID("ab", 0, 0, 0, 2); }},
        {"arguments past 1024 bytes", [&] { return m_Chat->PackSysMsgID(0, 0, 1, 0, 0, 1, 0, big); }},
    };
    // A refusal is an empty packet, which callers can test for, and not a shortened one.
    for (const auto& r : refused) EXPECT_TRUE(r.pack().empty()) << r.why;
}

TEST_F(WorldChatTest, RoomRequestsGoByTheirRoomAndRights) {
    // The longest text allowed. Together with the 256-character case in the list below it fixes
    // the limit from both sides.
    const std::string text255(255, 'g');
    Request(RoomReq(2, text255));
    const std::vector<std::string> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u) << "a global chat of 255 characters goes to the center";
    // The center gets the sender's id 77, not his name, followed by the room 2, a zero word and
    // the text with its NUL.
    EXPECT_EQ(Hex(sent[0]), "0400" + U32(77) + U32(2) + U32(0) + Hex(text255) + "00");

    // None of these may reach the center or be answered. The typing case is built at 19 bytes and
    // then has its first two replaced, which keeps the length. The private case names "role", the
    // sender himself, in a field of 4 + 13 = 17 bytes.
    const struct {
        const char* why;
        std::string request;
    } silent[] = {
        {"a text of 256 characters", RoomReq(2, std::string(256, 'g'))},
        {"only the terminating NUL", RoomReq(2, "")},
        {"room 0", RoomReq(0, "hi")},
        {"room 1 sends nothing", RoomReq(1, "hi")},
        {"room 9 sends nothing", RoomReq(9, "hi")},
        {"a sub-id above 2", std::string{char(kFamilyReq), 3, 0, 0, 0, 0, 'h', 0}},
        {"a typing notice of 19 bytes",
         std::string(19, '\0').replace(0, 2, {char(kFamilyReq), char(kReqTyping)})},
        {"a private message to oneself",
         std::string{char(kFamilyReq), char(kReqPrivate)} + "role" + std::string(13, '\0') + "hi" + '\0'},
    };
    for (const auto& s : silent) {
        // Both links are read after each request, so a packet from one case cannot be counted
        // against the next.
        Request(s.request);
        EXPECT_TRUE(ToCenter().empty()) << s.why;
        EXPECT_TRUE(Chat(m_Me).empty()) << s.why;
    }

    // The team room without a team is refused with chat_prevent_send.
    Request(RoomReq(5, "team"));
    EXPECT_TRUE(ToCenter().empty());
    // Unlike the silent cases above, this refusal is shown to the sender: code 1 with string id
    // 22.
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{ChatError(1, 22)});
}

TEST_F(WorldChatTest, LocalAndMapChatStayOnThisWorld) {
    // The sender gets the same packet as the other player, so his own line reaches him through the
    // world too. The center must see nothing of it.
    Request(RoomReq(4, "map"));
    EXPECT_TRUE(ToCenter().empty());
    const std::string mapChat =
        "7e05" + Name("role") + "00" + U32(4) + U32(0) + Hex(std::string("map")) + "00";
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{mapChat});
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{mapChat});

    // This first local chat starts the room's interval. What it shows is read away unchecked, so
    // the next comparison sees the refusal alone.
    Request(RoomReq(3, "near"));
    EXPECT_TRUE(ToCenter().empty());
    Chat(m_Other, &m_OtherLink);
    Chat(m_Me);
    // A second local chat within the room's interval: chat_toofast (code 5).
    Request(RoomReq(3, "again"));
    // The map chat just before did not block the first local one, but a second one in the same
    // room is too fast. Only the sender learns of it; the other player sees nothing.
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{ChatError(5, 25)});
    EXPECT_TRUE(Chat(m_Other, &m_OtherLink).empty());
}

TEST_F(WorldChatTest, ASilencedPlayerSendsNothingAndIsNotTold) {
    // Two silences still running: the largest possible end and one a minute ahead. The first would
    // be -1 if the time were compared as signed, and the ban would then look long past.
    for (const uint32_t until : {0xFFFFFFFFu, SUnixTimeStamp() + 60}) {
        m_Me->GetChater().SetChatBanEnd(until);
        Request(RoomReq(2, "hello"));
        // The target's name fills 17 bytes, 5 + 12, and the text follows directly. Global and
        // private chat are both tried because they take different paths to the center.
        Request(std::string{char(kFamilyReq), char(kReqPrivate)} + "other" + std::string(12, '\0') + "hi" +
                '\0');
        EXPECT_TRUE(ToCenter().empty()) << until;
        EXPECT_TRUE(Chat(m_Me).empty()) << until;
    }
    // One second in the past is enough to end the silence. The same private request as in the loop
    // now passes, which shows that the ban alone had held it back.
    m_Me->GetChater().SetChatBanEnd(SUnixTimeStamp() - 1);
    Request(std::string{char(kFamilyReq), char(kReqPrivate)} + "other" + std::string(12, '\0') + "hi" + '\0');
    const std::vector<std::string> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u) << "the silence has passed";
    // The private message goes out under sub-id 1 with the sender's id and the target's whole name
    // field, so finding the target is left to the center.
    EXPECT_EQ(Hex(sent[0]), "0401" + U32(77) + Name("other") + "686900");
}

TEST_F(WorldChatTest, CenterMessagesReachThisWorldsPlayers) {
    // Builds a center message from its leading bytes and the name or text after them. The first
    // byte is the module, 5, and the second the sub-id.
    const auto msg = [](std::initializer_list<int> head, const std::string& rest) {
        std::string m;
        for (int b : head) m.push_back(char(uint8_t(b)));
        return m + rest;
    };
    const std::string name = std::string("bob") + std::string(14, '\0');
    // The byte 0x31 sent with the name comes out unchanged, and the packet carries room 2, the
    // global one.
    const std::string roomGlobal = "7e05" + Name("bob") + "31" + U32(2) + U32(0) + "686900";
    const std::string literalToAll =
        "7e01"
        "0004"
        "0001"
        "7379737400";
    FromCenter(msg({5, 0, 0x31}, name + "hi" + '\0'));
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{roomGlobal});
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{roomGlobal});
    // Sys to everyone with a literal text carries code 4 whatever code the center gave.
    FromCenter(msg({5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0}, std::string("syst") + '\0'));
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{literalToAll});
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{literalToAll});
    // Sys by id to one player: only he gets it.
    FromCenter(msg({5, 3, 78, 0, 0, 0, 44, 0, 0, 0, 1, 7, 0}, ""));
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{"7e00"
                                                                    "0701" +
                                                                    U32(44) +
                                                                    "00000000"
                                                                    "d007"
                                                                    "0100"
                                                                    "00000000"});
    EXPECT_TRUE(Chat(m_Me).empty());
    // Private, received from bob (profession 2, GM, offline bit): the time is not passed on.
    FromCenter(msg({5, 1, 78, 0, 0, 0, 0xE2, 1, 0, 0, 0}, name + "psst" + '\0'));
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{"7e06" + Name("bob") +
                                                                    "11"
                                                                    "12"
                                                                    "ffffffff" +
                                                                    Hex(std::string("psst")) + "00"});
    // Speaker: room 8 with the speaker type; typing: the state's low byte.
    FromCenter(msg({5, 7, 0x10, 2}, name + "loud" + '\0'));
    const std::string speaker =
        "7e05" + Name("bob") + "10" + U32(8) + U32(2) + Hex(std::string("loud")) + "00";
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{speaker});
    EXPECT_EQ(Chat(m_Other, &m_OtherLink), std::vector<std::string>{speaker});
    // Addressed to player 77, the loaded one. The state is four bytes in the message and one in
    // the packet, so 1, 0, 0, 0 arrives as 01.
    FromCenter(msg({5, 4, 77, 0, 0, 0}, name + Hex(std::string()) + std::string{1, 0, 0, 0}));
    EXPECT_EQ(Chat(m_Me), std::vector<std::string>{"7e08" + Name("bob") + "01"});

    // Bad or undeliverable messages must vanish without reaching anybody. Player 99 is not on this
    // world, and the sys message to him is otherwise the same as the one delivered to 78 above.
    const struct {
        const char* why;
        std::string message;
    } dropped[] = {
        {"a sub-id above 7", msg({5, 8, 0}, name + "x" + '\0')},
        {"a global without its text's NUL", msg({5, 0, 0}, name + "x")},
        {"a short private", msg({5, 1, 78, 0}, "")},
        {"a sys for a player elsewhere", msg({5, 3, 99, 0, 0, 0, 44, 0, 0, 0, 1, 7, 0}, "")},
        {"a short sys", msg({5, 3, 0, 0}, "")},
    };
    for (const auto& d : dropped) {
        FromCenter(d.message);
        EXPECT_TRUE(Chat(m_Me).empty()) << d.why;
        EXPECT_TRUE(Chat(m_Other, &m_OtherLink).empty()) << d.why;
    }
}

TEST_F(WorldChatTest, DisplayTypesChooseBannerMessageOrNothing) {
    // The 2000 ms passed to GMsg and SysMsgToPlayer become 0200, 2 seconds, in a banner. A message
    // keeps milliseconds, so message6 has d007 in the place of its time.
    const std::string banner2s = "7e07" + U32(9) + "0200" + U32(0) + "0101" + "00000000";
    const std::string message6 =
        "7e00"
        "0000" +
        U32(9) + U32(0) +
        "d007"
        "0600"
        "00000000";
    // The same display type can act differently by route: 6 shows nothing through GMsg but a
    // message through SysMsgToPlayer, while 3 gives the same banner in both. ShowBannerToAll does
    // not divide, so its 2000 goes out as d007. In the society case the code 162 is the byte a2,
    // after type 0b.
    const struct {
        const char* what;
        std::function<void()> show;
        std::vector<std::string> seen;
    } cases[] = {
        {"GMsg display 6: nothing", [&] { m_Chat->GMsg(9, 2000, 0, "", "", "", "", 1, 1, 0, 6, 0); }, {}},
        {"GMsg display 3: a banner of 2 s",
         [&] { m_Chat->GMsg(9, 2000, 0, "", "", "", "", 1, 1, 0, 3, 0); },
         {banner2s}},
        {"SysMsgToPlayer display 3: a banner of 2 s",
         [&] { m_Me->GetChater().SysMsgToPlayer(9, 2000, 0, 0, "", "", "", "", 1, 3, 0, 0, 0, 1); },
         {banner2s}},
        {"SysMsgToPlayer display 6: a message of display 6",
         [&] { m_Me->GetChater().SysMsgToPlayer(9, 2000, 0, 0, "", "", "", "", 1, 6, 0, 0, 0, 1); },
         {message6}},
        {"SysMsgToPlayer display 7: nothing",
         [&] { m_Me->GetChater().SysMsgToPlayer(9, 2000, 0, 0, "", "", "", "", 1, 7, 0, 0, 0, 1); },
         {}},
        {"ShowBannerToAll takes seconds",
         [&] { m_Chat->ShowBannerToAll(9, 2000, 0, "", "", "", "", 1, 1); },
         {"7e07" + U32(9) + "d007" + U32(0) + "0101" + "00000000"}},
        {"society code 162: string id 0",
         [&] { SWorldSendSocietyMsg(m_Me->GetIndex(), 162, 0); },
         {"7e00"
          "0ba2" +
          U32(0) + U32(0) +
          "d007"
          "0100"
          "00000000"}},
    };
    for (const auto& c : cases) {
        // The call is made here and not while the table is built, so that what it sends can be
        // matched to its own case.
        c.show();
        EXPECT_EQ(Chat(m_Me), c.seen) << c.what;
        // Some of these calls show their message to everyone, so the other player's link is
        // emptied as well; what he got is not compared.
        Chat(m_Other, &m_OtherLink);
    }
}

}  // namespace
