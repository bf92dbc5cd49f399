// The world's friend module and a player's friend agent: the center's friend messages become
// the client's family 129 messages and keep the couple mirror, short and oversized ones are
// dropped, the login hand-shake counts on counter 1, the partner cannot be removed, the friend
// limit stops at 150 and the center's friend count reaches task value 71.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/tests/zor_loadedplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_stringres.h"
#include "social/zor_friendproto.h"
#include "social/zor_worldfriendagentmgr.h"
#include "social/zor_wplayerfriendagent.h"

using namespace frdproto;

namespace {

struct SEntry {
    std::string name;
    uint8_t appellation;
};

class WorldFriendTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        m_Frd = SGetWorldFriendAgentMgr();
        ASSERT_NE(m_Frd, nullptr);
        ToClient(m_Me);
        ToCenter();
    }
    // Center message 7/0 for the player: the groups "G<n>" and the friends given.
    std::vector<uint8_t> SyncAll(uint8_t groups, const std::vector<SEntry>& friends) {
        std::vector<uint8_t> m(kSyncAllHead + kGroupEntry * groups + kFriendEntry * friends.size());
        SByteWriter out(m.data(), m.size());
        out.U8(uint8_t(SWorldFriendAgentMgr::kIds.centerId)).U8(kCenterSyncAll).U32(m_Me->GetID());
        out.Field(std::string(33, 'm'), kMoodField).U8(groups).U8(uint8_t(friends.size()));
        for (uint8_t g = 0; g < groups; ++g)
            out.Text(("G" + std::to_string(g)).c_str(), kGroupNameField).U32(g + 1u);
        for (const SEntry& f : friends)
            out.Text(f.name.c_str(), kNameField)
                .U32(1)
                .U8(0x13)
                .U8(30)
                .U32(1)
                .U8(f.appellation)
                .U32(0)
                .U16(0);
        return m;
    }
    std::vector<uint8_t> Update(const std::string& name, uint8_t appellation) {
        std::vector<uint8_t> m(kUpdateFriendLen);
        SByteWriter(m.data(), m.size())
            .U8(uint8_t(SWorldFriendAgentMgr::kIds.centerId))
            .U8(kCenterUpdateFriend)
            .U32(m_Me->GetID())
            .Text(name.c_str(), kNameField)
            .U8(0x13)
            .U8(30)
            .U32(1)
            .U8(appellation)
            .U32(0)
            .U16(0)
            .U8(0);
        return m;
    }
    void FromCenter(const std::vector<uint8_t>& m) { m_Frd->ProcessCenterMsg(m.data(), int32_t(m.size())); }
    // The family 129 messages the client got since the last call.
    std::vector<std::string> Friends() {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Me))
            if (!m.empty() && uint8_t(m[0]) == kClientFamily) out.push_back(m);
        return out;
    }
    // The string ids of the friend system messages (126/0, type 2) the client got.
    std::vector<uint32_t> Said() {
        std::vector<uint32_t> ids;
        for (const std::string& m : ToClient(m_Me)) {
            uint32_t id = 0;
            if (m.size() >= 8 && uint8_t(m[0]) == 126 && m[1] == 0) {
                std::memcpy(&id, m.data() + 4, 4);
                ids.push_back(id);
            }
        }
        return ids;
    }
    uint32_t StrOf(int32_t code) { return SGetStringRes()->FriendResStringID(code); }

    SPlayer* m_Me = nullptr;
    SWorldFriendAgentMgr* m_Frd = nullptr;
};

TEST_F(WorldFriendTest, LoginHandShakeAndTheFullList) {
    const uint32_t before = m_Me->GetCounter(kCounterLoading);
    m_Frd->DBRdy(m_Me->GetID());
    EXPECT_EQ(m_Me->GetCounter(kCounterLoading), before + 1);
    bool asked = false;
    for (const std::string& m : ToCenter()) {
        const char* name = nullptr;
        SSCRIPTPAKARG args{};
        if (SReadRPCHeader(reinterpret_cast<const uint8_t*>(m.data()), uint32_t(m.size()), 1, name, args))
            asked = asked || std::string(name) == "CFrdMgr:GainDta";
    }
    EXPECT_TRUE(asked);
    FromCenter(SyncAll(2, {{"bride", kAppMarried}, {"pal", kAppRelated}}));
    const auto got = Friends();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), kClientSyncAllHead + 2 * kGroupEntry + 2 * kFriendEntry);
    EXPECT_EQ(uint8_t(got[0][2]), 2);
    EXPECT_EQ(got[0][36], '\0');  // the mood's last byte
    EXPECT_STREQ(m_Me->GetFriendAgent().GetCoupleName(), "bride");
    EXPECT_EQ(m_Me->GetFriendAgent().IsMarried(), 1u);
    EXPECT_EQ(m_Me->GetCounter(kCounterLoading), before);
    // A list without the partner keeps the couple; one with the partner at appellation 1 ends it.
    FromCenter(SyncAll(1, {{"pal", kAppRelated}}));
    EXPECT_STREQ(m_Me->GetFriendAgent().GetCoupleName(), "bride");
    FromCenter(SyncAll(1, {{"bride", kAppRelated}}));
    EXPECT_STREQ(m_Me->GetFriendAgent().GetCoupleName(), "");
    Friends();
}

TEST_F(WorldFriendTest, AddedAndChangedFriends) {
    std::vector<uint8_t> added(kAddFriendLen);
    SByteWriter(added.data(), added.size())
        .U8(uint8_t(SWorldFriendAgentMgr::kIds.centerId))
        .U8(kCenterAddFriend)
        .U32(m_Me->GetID())
        .Text("pal", kNameField);
    FromCenter(added);
    auto got = Friends();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), kClientAddFriendLen);
    // An engagement reported by the friend's state sets the couple; its end clears it.
    FromCenter(Update("groom", kAppEngaged));
    got = Friends();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), kClientUpdateLen);
    EXPECT_EQ(uint8_t(got[0][19]), 0x13);
    EXPECT_TRUE(m_Me->GetFriendAgent().HasUnmarriagedCouple());
    FromCenter(Update("groom", kAppClose));
    EXPECT_STREQ(m_Me->GetFriendAgent().GetCoupleName(), "");
    Friends();
}

TEST_F(WorldFriendTest, BadCenterMessagesAreDropped) {
    const auto all = SyncAll(1, {{"pal", kAppRelated}});
    std::vector<std::vector<uint8_t>> bad = {
        std::vector<uint8_t>(all.begin(), all.begin() + kSyncAllHead - 1),  // short head
        std::vector<uint8_t>(all.begin(), all.end() - 1),                   // counts over the bytes
        Update("pal", kAppRelated),
        Update("pal", kAppRelated),
        {uint8_t(SWorldFriendAgentMgr::kIds.centerId), 3, 0, 0, 0, 0},  // sub-id 3
        std::vector<uint8_t>(kSyncAllMax + 1, 0),                       // above 10451 bytes
    };
    bad[2].pop_back();
    bad[3].push_back(0);
    std::memcpy(&bad[5][0], all.data(), kSyncAllHead);
    for (const auto& m : bad) FromCenter(m);
    EXPECT_TRUE(Friends().empty());
}

TEST_F(WorldFriendTest, ThePartnerStaysAndTheLimitStopsAt150) {
    FromCenter(SyncAll(1, {{"bride", kAppMarried}}));
    Friends();
    m_Me->GetFriendAgent().ReqRmvFrd("bride");
    EXPECT_EQ(Said(), std::vector<uint32_t>{StrOf(kFrdPartner)});
    FromCenter(SyncAll(1, {{"bride", kAppRelated}}));
    Friends();
    m_Me->GetFriendAgent().ReqRmvFrd("");
    EXPECT_EQ(Said(), std::vector<uint32_t>{StrOf(kFrdPartner)});
    ToCenter();
    m_Shr.ChgWorldShrIData(player_shrw_friend_limit, 130);
    m_Me->GetFriendAgent().ModFriendsLimit(40);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_friend_limit), 150);
    // The center's friend count reaches task value 71.
    m_Shr.ChgCenterShrIDataNotify(player_shrc_friend_cnt, 12, kShrcNotifyFriendCnt);
    m_Me->ShrDataNotify();
    EXPECT_EQ(m_Me->GetFriendAgent().GetFriendCnt(), 12);
    EXPECT_EQ(m_Me->GetTask().GetTaskVal(SWPlayerFriendAgent::kTaskFriendCnt), 12u);
}

}  // namespace
