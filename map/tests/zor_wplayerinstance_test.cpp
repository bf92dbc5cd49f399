// A world player's instance entry against a recorded center: one request at a time (expiring
// after 30 s), the request's bytes, the arrival's checks with the stored mode as their mask,
// full copies, and the move out of an instance whose conditions the player no longer meets.
#include "map/zor_wplayerinstance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/zor_centerinstshrdata.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "player/tests/zor_playerworld.h"
#include "player/zor_wplayeractiondelayer.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcenter.h"
#include "server/zor_worldcomm.h"
#include "tests/support/zor_testtable.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kField = 1, kKeep = 2, kRed = 3;
// SetUp registers one copy of the keep under this id and none of Red Field, so an arrival can
// succeed only with kKeep and kCopy together.
constexpr uint32_t kCopy = 5;
// Start value for g_SysTime. The expiry test steps in whole seconds from it, to kNow + 29 and kNow
// + 30.
constexpr uint32_t kNow = 700000;

// The sample's templates with an entry row, a level floor of 50 at level 0 on the keep, and
// Red Field's level-0 requests sent to the keep.
const char* const kTemplates =
    "map_id\tmap_name\tmap_res_name\tmap_width\tmap_hight\tmap_cate\tmap_type\tmap_isinstance\t"
    "map_instance_max_playercount\tmap_instance_lifetime\tmap_flags\tmap_barrier_style\tmap_ef_playercount\t"
    "map_def_enterpos\tmap_instance_lv_min_0\tmap_instance_trans_id_0\r\n"
    "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
    "1\tGreenvale\tgreenvale\t65536\t65536\t1\t0\t0\t0\t0\t0\t255\t200\t1\t0\t0\r\n"
    "2\tHollow Keep\thollowkeep\t16384\t16384\t2\t1\t1\t5\t1800\t0\t255\t5\t2\t50\t0\r\n"
    "3\tRed Field\tredfield\t32768\t32768\t3\t3\t1\t40\t1800\t0\t255\t40\t1\t0\t2\r\n";

class WPlayerInstanceTest : public playertest::PlayerWorld {
protected:
    // Builds a world with one player standing on an ordinary map and one copy of the keep ready to
    // be entered. Navigation and the template text are put in place before the base fixture
    // starts, and the copy is registered before the player enters.
    void SetUp() override {
        SNavTestMath();
        ASSERT_EQ(SNavInit(64), 1);
        // kTemplates names sixteen columns only, so the text goes through WithEveryColumn together
        // with the table's full declaration before it is written.
        zortest::WriteFile(m_Dir.Path("settings/map/maptemplate.txt"),
                           zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), kTemplates));
        PlayerWorld::SetUp();
        // A failed ASSERT inside the base SetUp leaves only that function, so without this check
        // the code below would go on with a half-built world.
        if (HasFatalFailure()) return;
        std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", "./map", std::filesystem::copy_options::recursive);
        m_Core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(1));
        // The old object has to be gone before its successor is constructed. Assigning make_unique
        // directly would construct the new one first and destroy the old one afterwards.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        // g_SysTime is global and outlives the test, so its value is kept here for TearDown to put
        // back.
        m_SavedTime = g_SysTime;
        g_SysTime = kNow;
        // The keep's entry script admits everyone.
        ASSERT_TRUE(m_Core.UseCompressorAndScript("instancetest"));
        ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
        ASSERT_TRUE(
            SGetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function(id, map, player) return 1 end}"));
        ASSERT_TRUE(SCreateMapBlocks(8));
        // Takes slot 0 out of the pool, so that the reservation for the keep's copy below cannot
        // return it.
        ASSERT_EQ(SReserveMapBlock(), 0) << "the slot of the fixture's own map";
        SInstCreateMsg order;
        order.templateId = kKeep;
        order.instanceId = kCopy;
        order.poolIndex = SReserveMapBlock();
        order.level = 0;
        order.shrData = SInstShrDataAddr(&m_Block);
        uint8_t msg[kInstMsgMax];
        // The copy is made from the bytes of a center order, as it would be in a running world,
        // instead of being put into the map set by hand.
        SGetMapSet()->ProcessCenterMsg(msg, order.Write(msg));
        ASSERT_NE(SGetMapSet()->FindMap(kKeep, kCopy), nullptr);
        m_Player = Enter(*SGetPlayerSet(), 5, "five", &m_Link);
        ASSERT_NE(m_Player, nullptr);
        // The slots hold 4, 5, 6 and 7. The request tests look for exactly these values when a
        // request takes them from the player's current map.
        for (int i = 0; i < 4; ++i) m_Player->GetMap()->SetData(i, 4 + i);
        Body().SetLevel(60);  // over the keep's floor
        // Throws away what the setup itself sent, so the first ToCenter or Tickets call of a test
        // sees that test's messages only.
        ToCenter();
    }
    // Undoes SetUp from the top down: maps first, then the blocks they were given, then the
    // geometry, and navigation last, after the base fixture has shut down.
    void TearDown() override {
        SGetMapSet()->Unit();
        SReleaseMapBlocks();
        UnitGeometrySet();
        g_SysTime = m_SavedTime;
        PlayerWorld::TearDown();
        SNavUnInit();
    }
    // The requests for an instance id the world sent since the last call.
    std::vector<SInstReqIDMsg> ToCenter() {
        // Messages wait in a batch until flushed, so without this call a request just made would
        // not be in m_Runner.sent.
        m_Core.GetCommunication().FlushMsgToCenter();
        std::vector<SInstReqIDMsg> out;
        for (const auto& [to, batch] : m_Runner.sent) {
            SUnpackBatch<kCenterUnpackRoom>(nullptr, reinterpret_cast<const uint8_t*>(batch.data()),
                                            uint32_t(batch.size()), [&](const uint8_t* m, uint32_t n) {
                                                SInstReqIDMsg req;
                                                // One batch can hold messages of several kinds. The
                                                // module and sub numbers are compared first, and
                                                // Read is tried only on a match.
                                                if (m[0] == kInstanceModuleId &&
                                                    m[1] == kInstW2CReqInstanceID &&
                                                    SInstReqIDMsg::Read(m, int32_t(n), req))
                                                    out.push_back(req);
                                            });
        }
        m_Runner.sent.clear();
        return out;
    }
    // The tickets the world asked the center to keep (ReqRecordInstance) since the last call.
    std::vector<SInstTicketMsg> Tickets() {
        // This empties m_Runner.sent just as ToCenter does, so whichever of the two is called
        // first discards what the other would have found. A test should call just one of them
        // after each step.
        m_Core.GetCommunication().FlushMsgToCenter();
        std::vector<SInstTicketMsg> out;
        for (const auto& [to, batch] : m_Runner.sent) {
            SUnpackBatch<kCenterUnpackRoom>(m_Core.GetCompressor(),
                                            reinterpret_cast<const uint8_t*>(batch.data()),
                                            uint32_t(batch.size()), [&](const uint8_t* m, uint32_t n) {
                                                SInstTicketMsg ticket;
                                                if (m[0] == kInstanceModuleId && m[1] == kInstW2CReqRecord &&
                                                    SInstTicketMsg::Read(m, int32_t(n), ticket))
                                                    out.push_back(ticket);
                                            });
        }
        m_Runner.sent.clear();
        return out;
    }
    SWPlayerInstance& Inst() { return m_Player->GetInstanceAgent(); }
    SNpc& Body() { return *m_Player->GetNpc(); }
    bool OnKeep() const {
        return m_Player->GetMap() != nullptr && m_Player->GetMap()->GetTemplateId() == kKeep;
    }

    zortest::STestRunnerMgr m_Runner;
    // The registered copy is given the address of this block, so it must stay alive until TearDown
    // has shut the map set down. Being a fixture member ensures that.
    SCenterInstanceShrData m_Block;
    coretest::SConnectionDouble m_Link;
    SPlayer* m_Player = nullptr;
    uint32_t m_SavedTime = 0;
};

// Follows the pending flag through its three ways out: expiry, an answer without a copy, and a
// later answer that finds no request open.
TEST_F(WPlayerInstanceTest, OneRequestAtATimeUntilItsAnswerOrThirtySeconds) {
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 3, 1), 1);
    const std::vector<SInstReqIDMsg> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].playerId, 5u);
    EXPECT_EQ(sent[0].templateId, kKeep);
    EXPECT_EQ(sent[0].level, 1);
    EXPECT_EQ(sent[0].mode, 3);
    EXPECT_EQ(sent[0].create, 1);
    EXPECT_EQ(sent[0].sendTime, kNow);
    EXPECT_EQ(std::vector<int32_t>(sent[0].values, sent[0].values + 4), (std::vector<int32_t>{4, 5, 6, 7}))
        << "the current map's data slots";
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 0, 1), 0) << "one is pending";
    g_SysTime = kNow + 29;
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 0, 1), 0);
    EXPECT_TRUE(ToCenter().empty());
    // At 29 s the entry is still refused; 30 s is the first value that ends the wait. The test
    // calls TimeTrigger10FPS itself, as no timer runs here.
    g_SysTime = kNow + 30;
    Inst().TimeTrigger10FPS();
    EXPECT_FALSE(Inst().IsEnterPending()) << "unanswered for 30 s";
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 0, 1), 1);
    // Instance id 0 is the center's way of saying there is no copy. It closes the request and
    // leaves the player where he is.
    Inst().ProcessCenterInstanceID(kKeep, 0);
    EXPECT_FALSE(Inst().IsEnterPending()) << "answered with no copy";
    EXPECT_FALSE(OnKeep());
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 0, 1), 1);
    // Counts the two accepted entries made since the last look: the one after the expiry and the
    // one after the empty answer.
    EXPECT_EQ(ToCenter().size(), 2u);
    Inst().ProcessCenterInstanceID(kKeep, 0);
    Inst().ProcessCenterInstanceID(kKeep, kCopy);
    EXPECT_FALSE(OnKeep()) << "an answer without a request is ignored";
}

// Five requests go out in a row with no answer between them, and all are accepted. The limit of
// one at a time therefore belongs to EnterInstance and not to ReqInstanceId.
TEST_F(WPlayerInstanceTest, TheRequestCarriesOwnValuesTheMapsOrFourZeros) {
    const int32_t own = m_Player->GetMap()->GetIndex();
    const struct {
        const char* what;
        uint32_t tmpl, ownValues;
        int32_t mapIdx;
        std::vector<int32_t> values;
        // The template goes out in 16 bits, so it can differ from the one asked for: 70000 - 65536
        // = 4464 is what the center would read.
        uint32_t sentTmpl;
    } cases[] = {
        {"own values", kKeep, 1, own, {9, 8, 7, 6}, kKeep},
        {"the map's slots", kKeep, 0, own, {4, 5, 6, 7}, kKeep},
        {"a map index past the pool", kKeep, 0, int32_t(kMapPoolSlots) + 4, {0, 0, 0, 0}, kKeep},
        {"no map", kKeep, 0, -1, {0, 0, 0, 0}, kKeep},
        {"a template above 65535", 70000, 1, own, {9, 8, 7, 6}, 70000 & 0xFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Inst().ReqInstanceId(c.tmpl, 2, 1, 0, c.mapIdx, c.ownValues, 9, 8, 7, 6)) << c.what;
        const std::vector<SInstReqIDMsg> sent = ToCenter();
        ASSERT_EQ(sent.size(), 1u) << c.what;
        EXPECT_EQ(std::vector<int32_t>(sent[0].values, sent[0].values + 4), c.values) << c.what;
        EXPECT_EQ(sent[0].templateId, c.sentTmpl) << c.what;
    }
}

// At request time mode 0 still meets the level floor; at arrival the mode is a mask of checks, so
// 0 switches them off. Level 10 fails against 50 in the first case and passes unchecked in the
// second.
TEST_F(WPlayerInstanceTest, ModeZeroSkipsTheArrivalChecksButNotTheRequestsOnes) {
    Body().SetLevel(10);
    EXPECT_EQ(Inst().EnterInstance(kKeep, 0, 0, 1), 0) << "level 10 under the floor of 50 at request";
    EXPECT_EQ(Inst().EnterInstance(kRed, 0, 0, 1), 0) << "sent on to the keep, checked there";
    EXPECT_EQ(Inst().EnterInstance(kKeep, 1, 0, 1), 1) << "no floor at level 1";
    EXPECT_EQ(ToCenter().size(), 1u);
    // 1023 has the ten lowest bits set, so the level check is among those that run and the move is
    // refused.
    EXPECT_EQ(Inst().DoEnterIntanceByID(kKeep, kCopy, 0, 1023, 0, 0), 0) << "mode as the mask";
    EXPECT_EQ(Inst().DoEnterIntanceByID(kKeep, kCopy, 0, 0, 0, 0), 1) << "mode 0: the move starts";
}

TEST_F(WPlayerInstanceTest, ArrivalNeedsARegisteredCopyAnEntryRowAndRoom) {
    const struct {
        const char* what;
        uint32_t tmpl, instance, revive;
        int32_t players;
        int32_t moved;
    } cases[] = {
        {"instance 0", kKeep, 0, 0, 0, 0},
        {"an unregistered copy", kKeep, 77, 0, 0, 0},
        {"a revive row past the table", kKeep, kCopy, 9, 0, 0},
        {"a copy at its limit of 5", kKeep, kCopy, 1, 5, 0},
        {"a copy with room", kKeep, kCopy, 1, 4, 1},
    };
    for (const auto& c : cases) {
        // Writes the count straight into the shared slot that the arrival reads. With a limit of
        // 5, a count of 5 refuses the player and 4 lets him in. The case that moves him stays
        // last, because the earlier ones expect him off the keep.
        m_Block.ChgComData(kInstShrPlayerCnt, c.players);
        EXPECT_EQ(Inst().DoEnterIntanceByID(c.tmpl, c.instance, 1, 1023, c.revive, 0), c.moved) << c.what;
        EXPECT_EQ(OnKeep(), c.moved != 0) << c.what;
    }
}

// A player who comes onto a line of an ordinary map has the center keep it as his ticket of the
// template; coming into an instance asks nothing of the kind.
TEST_F(WPlayerInstanceTest, EnteringALineRenewsTheTicketAndAnInstanceDoesNot) {
    // SetUp has already discarded what the first player's entry sent, so a second player is needed
    // to see a ticket go out.
    coretest::SConnectionDouble link;
    ASSERT_NE(Enter(*SGetPlayerSet(), 6, "six", &link), nullptr);
    const std::vector<SInstTicketMsg> tickets = Tickets();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].playerId, 6u);
    EXPECT_EQ(tickets[0].templateId, kField);
    EXPECT_EQ(tickets[0].instanceId, 0u);
    ASSERT_EQ(Inst().DoEnterIntanceByID(kKeep, kCopy, 1, 1023, 1, 0), 1);
    ASSERT_TRUE(OnKeep());
    EXPECT_TRUE(Tickets().empty()) << "an instance keeps its tickets by the center's own order";
}

TEST_F(WPlayerInstanceTest, AnAnswerForAnotherTemplateMovesWithThePendingEntry) {
    EXPECT_EQ(Inst().EnterInstance(kRed, 1, 0, 1, 1), 1);
    ASSERT_EQ(ToCenter().size(), 1u);
    // The answer's template decides where the player goes, while level, mode and revive row come
    // from the entry he made for Red Field. Row 1 of the keep then puts him at x 2000.
    Inst().ProcessCenterInstanceID(kKeep, kCopy);
    EXPECT_FALSE(Inst().IsEnterPending());
    ASSERT_TRUE(OnKeep()) << "level 1, mode 0 and revive row 1 of the pending entry";
    EXPECT_EQ(m_Player->GetNpc()->GetPos().x, 2000);
}

TEST_F(WPlayerInstanceTest, APlayerWhoNoLongerQualifiesLeavesTheInstanceThirtySecondsLater) {
    // Stores the place outside to which the player is later sent. The last two expectations read
    // it back from the delayed action.
    m_Player->SetRevivePredefPos(kField, 1);
    Inst().NotifyInstanceCondChged();
    EXPECT_EQ(m_Player->GetActionDelayer().GetAction(kDelayedTransfer), nullptr) << "not on an instance";
    // Level 0 ties the stay to the floor of 50, which the later check uses. Mode 0 makes the
    // arrival itself unconditional.
    ASSERT_EQ(Inst().DoEnterIntanceByID(kKeep, kCopy, 0, 0, 0, 0), 1);
    ASSERT_TRUE(OnKeep());
    Inst().NotifyInstanceCondChged();
    EXPECT_EQ(m_Player->GetActionDelayer().GetAction(kDelayedTransfer), nullptr) << "he still qualifies";
    m_Player->GetMap()->SetMapType(1);
    // Lowered only after he is inside: 60 met the floor a moment ago, 10 does not, and the next
    // notice queues the transfer.
    Body().SetLevel(10);
    Inst().NotifyInstanceCondChged();
    const SPlayerDelayedAction* out = m_Player->GetActionDelayer().GetAction(kDelayedTransfer);
    ASSERT_NE(out, nullptr) << "level 10 under the keep's floor of 50 at level 0";
    // The delay is in milliseconds, so this is the thirty seconds of the test's name.
    EXPECT_EQ(out->GetTotalDelay(), 30000);
    EXPECT_EQ(out->GetParam(3), int32_t(kField));
    EXPECT_EQ(out->GetParam(5), 6000) << "revive row 1 of the field";
}

TEST_F(WPlayerInstanceTest, ATrapSendsAPlayerWithoutATeamIntoAnInstanceOrAcrossHisOwnMap) {
    EXPECT_EQ(m_Player->TrapTo(99, 1, 0, 1, 0), 0) << "unknown template";
    // Revive row 2 is kept with the pending entry until the center answers; it shows later as x
    // 8000 on the keep.
    EXPECT_EQ(m_Player->TrapTo(kKeep, 2, 7, 1, 0), 1);
    const std::vector<SInstReqIDMsg> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].templateId, kKeep);
    EXPECT_EQ(sent[0].level, 0) << "the instance id given, outside an instance";
    EXPECT_EQ(sent[0].create, 1);
    Inst().ProcessCenterInstanceID(kKeep, kCopy);
    ASSERT_TRUE(OnKeep());
    EXPECT_EQ(m_Player->GetNpc()->GetPos().x, 8000) << "revive row 2 of the trap";
    // The target is the template he already stands on, so he is moved within the copy and the
    // center gets no request.
    EXPECT_EQ(m_Player->TrapTo(kKeep, 1, 0, 1, 0), 1) << "on his own map: a jump";
    EXPECT_TRUE(ToCenter().empty());
}

}  // namespace
