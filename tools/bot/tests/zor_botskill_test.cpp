// The test client's skill side: the 33-byte request of family 17, and the reading of what the
// server's own writers produce ('Y', 'X', client calls, 'H' of every kind) and of cut messages.
#include "tools/bot/zor_botskill.h"

#include <gtest/gtest.h>

#include <cstring>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "skill/zor_damagehelper.h"
#include "tools/bot/tests/zor_botworldmsg.h"
#include "tools/bot/zor_bot.h"

namespace {

using bottest::World;

// Pins the byte layouts the test client shares with the server for skills. A request is packed and
// inspected at chosen offsets, then cooldowns, attributes, client calls and damage are read back,
// partly from literals and partly from the server's own packers, so a change on either side shows
// up here. Cut or overlong bodies must be refused. The last test covers the typed `skill` command,
// first through ReadSkillStep and then through ParseSteps.
TEST(BotSkill, TheRequestIsThirtyThreeBytesInItsOrder) {
    bot::SSkillReq req;
    req.op = 1;
    req.skill = 0x0102;
    req.p1 = -1;
    req.p2 = 0x0A0B0C0D;
    req.pos[2] = 7;
    req.insert = 1;
    const bot::Bytes b = bot::SkillPacket(req);
    ASSERT_EQ(b.size(), bot::kSkillReqSize);
    EXPECT_EQ(b[0], 17);
    EXPECT_EQ(b[1], 1);
    // The low byte comes first: skill 0x0102 starts with 0x02 here, and p2 0x0A0B0C0D starts with
    // 0x0D at offset 8.
    EXPECT_EQ(b[2], 0x02);
    EXPECT_EQ(b[4], 0xFF);
    EXPECT_EQ(b[8], 0x0D);
    EXPECT_EQ(b[24], 7);
    EXPECT_EQ(b[32], 1);
}

TEST(BotSkill, CooldownsAttributesAndCalls) {
    bot::SSkillCd cd;
    // 0xE8, 3, 0, 0 is 0x03E8 = 1000 ms.
    ASSERT_TRUE(bot::ReadSkillCd(World({'Y', 5, 0, 0, 0xE8, 3, 0, 0}), cd));
    EXPECT_EQ(cd.skill, 5);
    EXPECT_EQ(cd.ms, 1000);
    // With op 1 the message ends after the op, so four bytes are complete. With op 0 four bytes of
    // time must follow, which is why the five-byte body below is refused.
    ASSERT_TRUE(bot::ReadSkillCd(World({'Y', 5, 0, 1}), cd));
    EXPECT_EQ(cd.op, 1);
    EXPECT_FALSE(bot::ReadSkillCd(World({'Y', 5, 0, 0, 1}), cd)) << "cut";

    bot::SSkillAttrs attrs;
    // After the skill come entries of a one-byte attribute and a four-byte value: 0xF4, 1 is
    // 0x01F4 = 500.
    ASSERT_TRUE(bot::ReadSkillAttrs(World({'X', 2, 0, 1, 0xF4, 1, 0, 0}), attrs));
    ASSERT_EQ(attrs.attrs.size(), 1u);
    EXPECT_EQ(attrs.attrs[0], std::make_pair(uint8_t(1), 500));
    EXPECT_FALSE(bot::ReadSkillAttrs(World({'X', 2, 0, 1, 0xF4}), attrs));

    uint8_t buf[128];
    const int32_t head = SS2CRPCPackHeader("AddSkill", buf, sizeof buf);
    // The values go straight after the name header, so the packer gets the rest of the buffer, and
    // the body's length is the sum of both parts.
    SScriptValPacker packer(buf + head, int(sizeof buf) - head);
    packer.PushVal(uint32_t(2));
    packer.PushVal(uint32_t(1));
    bot::SClientCall call;
    ASSERT_TRUE(bot::ReadClientCall(World(bot::Bytes(buf, buf + head + packer.GetPackedSize())), call));
    EXPECT_EQ(call.name, "AddSkill");
    EXPECT_EQ(call.values, (std::vector<double>{2, 1}));
    EXPECT_FALSE(bot::ReadClientCall(World({2, 9, 'A'}), call));
}

TEST(BotSkill, DamageMessagesAsTheServerPacksThem) {
    // An entry of every field, read back.
    uint8_t entry[32];
    const int n = SDamageHelper::PackDmg(entry, sizeof entry, 77, -120, 70000, 1, 3, 5, 6, 2);
    bot::SDamageEntry e;
    ASSERT_EQ(bot::ReadDamageEntry(bot::Bytes(entry, entry + n), 0, e), uint32_t(n));
    EXPECT_EQ(e.victimId, 77u);
    EXPECT_EQ(e.life, -120);
    // Mana travels in 16 bits, so 70000 comes back as 70000 - 65536 = 4464. The test expects this
    // wrap.
    EXPECT_EQ(e.mana, int16_t(70000 & 0xFFFF));
    EXPECT_TRUE(e.miss);
    EXPECT_EQ(e.extraMark, 2);
    // The reader returns the bytes it used, and 0 stands for an entry that does not fit in what is
    // left.
    EXPECT_EQ(bot::ReadDamageEntry(bot::Bytes(entry, entry + n - 1), 0, e), 0u) << "cut";

    bot::Bytes summary{'H', 0, 4, 1, 0, 9, 0, 0, 0, 8, 0, 0, 0, 2, 0, 1};
    // The 16 literal bytes are the head of the message; the entry packed above is appended
    // unchanged, so this also checks that the list uses the same entry layout.
    summary.insert(summary.end(), entry, entry + n);
    bot::SDamageMsg m;
    ASSERT_TRUE(bot::ReadDamage(World(summary), m));
    EXPECT_EQ(m.hitSeq, 4);
    EXPECT_EQ(m.sourceId, 9u);
    EXPECT_EQ(m.attackerId, 8u);
    EXPECT_EQ(m.honor, 2);
    ASSERT_EQ(m.entries.size(), 1u);
    summary.push_back(0);
    EXPECT_FALSE(bot::ReadDamage(World(summary), m)) << "a trailing byte";

    // PackHurt takes nine numbers through this pointer; zeros keep them out of the fields checked
    // below.
    const int32_t p[9] = {};
    uint8_t hurt[SDamageHelper::kMsgRoom];
    const int len = SDamageHelper::PackHurt(hurt, 2, 30, 8, 77, 4, 1, 2, p, 0, 1);
    ASSERT_TRUE(bot::ReadDamage(World(bot::Bytes(hurt, hurt + len)), m));
    EXPECT_EQ(m.kind, 2);
    EXPECT_EQ(m.victimId, 77u);
    EXPECT_EQ(m.hurtType, 2);
    EXPECT_EQ(m.ministunType, 1);
    EXPECT_EQ(m.sourceKind, 2);
    EXPECT_EQ(m.sourceId, 30u);
}

}  // namespace

namespace {

TEST(BotSkill, TheTerminalStepReadsWholeNumbersInRange) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // Each limit is that of the field filled: 256 exceeds the one-byte op, 65536 the two-byte
    // skill and 2147483648 the signed p1, while 4294967295 still fits the unsigned p2. Two to five
    // arguments are taken, and `2x` fails because the whole word must be a number.
    for (const Case& c :
         {Case{{"1", "2"}, true}, Case{{"1", "2", "-1", "4294967295", "7"}, true}, Case{{"1"}, false},
          Case{{"256", "2"}, false}, Case{{"1", "65536"}, false}, Case{{"1", "2x"}, false},
          Case{{"1", "2", "1", "2", "3", "4"}, false}, Case{{"1", "2", "2147483648"}, false}}) {
        bot::SSkillReq req;
        EXPECT_EQ(bot::ReadSkillStep(c.args, req), c.ok) << c.args.size() << " " << c.args.back();
    }
    bot::SSkillReq req;
    ASSERT_TRUE(bot::ReadSkillStep({"1", "2", "-1", "4294967295"}, req));
    EXPECT_EQ(req.p1, -1);
    EXPECT_EQ(req.p2, 4294967295u);
    std::vector<bot::SStep> steps;
    std::string error;
    EXPECT_TRUE(bot::ParseSteps("skill 1 2 -1 5", steps, error)) << error;
    EXPECT_FALSE(bot::ParseSteps("skill 1", steps, error));
}

}  // namespace
