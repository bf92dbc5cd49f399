// Cross-server exchange tokens on the target server: issued as random text, renewed by a
// second request, taken by one login only, and gone once their time has passed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "login/tests/zor_logintestkit.h"

namespace {

using logintest::Bytes;
using logintest::LoginPak;
using logintest::SFakeConn;

class ExchgKeyTest : public logintest::SLoginFixture {
protected:
    std::string Issue(const char* account) {
        SWorldPos pos;
        pos.mapTemplateId = 12;
        pos.x = pos.y = pos.z = 5;
        login->OnExchgeSvrReq(7, account, "hero", 0, 4242, pos, 1, 3000);
        const SExchgeKeyData* key = login->FindExchgKey(account, 0);
        return key != nullptr ? key->token : "";
    }
    // A login with the token in place of the password.
    SCPlayerSession* TokenLogin(SFakeConn& conn, const char* account, const std::string& token) {
        Bytes pak = LoginPak(account, "");
        std::memcpy(&pak[432], token.data(), token.size());
        SCPlayerSession* s = Open(conn);
        Login(s, conn, pak);
        return s;
    }
};

}  // namespace

TEST_F(ExchgKeyTest, TokensAreRandomTextRenewedByASecondRequest) {
    const std::string a = Issue("bob");
    ASSERT_EQ(a.size(), 49u);
    EXPECT_EQ(a[8], '-');
    EXPECT_NE(Issue("carol"), a);
    const uint32_t expiry = login->FindExchgKey("bob", 0)->expiry;
    Tick(5);
    EXPECT_EQ(Issue("bob"), a);  // the same token, living 20 seconds from now
    EXPECT_EQ(login->FindExchgKey("bob", 0)->expiry, expiry + 5);
}

TEST_F(ExchgKeyTest, TokenLogsInOnceAndNeverAgain) {
    const std::string token = Issue("bob");
    SFakeConn& first = Conn();
    SCPlayerSession* s = TokenLogin(first, "bob", token);
    EXPECT_EQ(first.Results(), std::vector<int>{1});
    EXPECT_EQ(s->GetState(), kSessWaitQueue);
    EXPECT_EQ(login->FindExchgKey("bob", 0), nullptr);
    login->Unreg(0, "bob");
    struct Case {
        std::string token;
        const char* why;
    } cases[] = {{token, "the token was used"}, {std::string(49, 'f'), "a token never issued"}};
    for (const Case& c : cases) {
        SFakeConn& conn = Conn();
        SCPlayerSession* again = TokenLogin(conn, "bob", c.token);
        EXPECT_EQ(again->GetState(), kSessShutWait) << c.why;
        Tick(11);
        for (int i = 0; i < 3; ++i) login->ProcessSessions();
        EXPECT_EQ(conn.Results(), std::vector<int>{6}) << c.why;
    }
}

TEST_F(ExchgKeyTest, TokenExpiresAfterTwentySeconds) {
    const std::string token = Issue("bob");
    Tick(20);
    login->ProcessExchgeKeyset();
    EXPECT_NE(login->FindExchgKey("bob", 0), nullptr);
    Tick(1);
    login->ProcessExchgeKeyset();
    EXPECT_EQ(login->FindExchgKey("bob", 0), nullptr);
    SFakeConn& conn = Conn();
    EXPECT_EQ(TokenLogin(conn, "bob", token)->GetState(), kSessShutWait);
}
