// A payment client of the login tests that sends nothing: it keeps the requests and answers the
// login manager gives it, and accepts them all unless refuse is set. Used on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "login/zor_payment.h"

namespace logintest {

// Each request method passes its name, the account and a chosen subset of its numbers to Keep,
// whose result tells the caller whether the request was taken. Parameters left unnamed are not
// recorded, so a test can't check them through this class.
class SPayRecorder : public IPayment {
public:
    // One recorded request. The meaning of values depends on name: the order is the one written in
    // that method's Keep call, and 64 bits are needed for detail ids and experience.
    struct SCall {
        std::string name;
        std::string account;
        std::vector<uint64_t> values;
    };

    // The counts are constants and Release frees nothing, so the test that creates the recorder
    // owns it and must keep it alive as long as the manager uses it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }
    // Reports 1 without keeping the callback, so no result comes back by itself; a test has to
    // call the manager's result methods directly.
    int32_t Start(const char*, uint16_t, const char*, uint16_t, const char*, const char*, uint32_t, uint32_t,
                  IPaymentCallBack*, uint32_t) override {
        return 1;
    }
    int32_t Close() override { return 0; }
    // The comma expression first zeroes info, then yields true: the statistics are available but
    // all zero.
    bool GetPaymentInfo(_ZOR_PaymentInfo& info) override { return info = {}, true; }
    int32_t Process(uint32_t) override { return 1; }
    bool SendOnlineCount(uint32_t count, uint32_t gameId) override {
        return Keep("SendOnlineCount", "", {count, gameId});
    }
    bool UserAuthentication(const char* account, const char*, const char*, uint16_t, const char*, const char*,
                            uint32_t gameId, uint32_t session, const char*, const char*, const char*,
                            const char*) override {
        return Keep("UserAuthentication", account, {gameId, session});
    }
    bool JoinUserAuthentication(const char* account, const char*, uint16_t, const char*, uint32_t gameId,
                                int32_t passwordType, const char* password, int32_t web,
                                uint32_t session) override {
        // Kept apart because SCall has no place for a second text. A null password is stored as an
        // empty one, and a later call overwrites it.
        lastPassword = password != nullptr ? password : "";
        return Keep("JoinUserAuthentication", account,
                    {gameId, uint32_t(passwordType), uint32_t(web), session});
    }
    bool NSRoleCreate(const char* account, uint32_t accountId, const char* roleName, uint32_t profession,
                      const char*, uint16_t, uint32_t gameId, uint32_t session) override {
        // Role name, new name and the payment's texts share lastText, so it must be read before
        // the next call that sets it. The name must not be null here, unlike the account.
        lastText = roleName;
        return Keep("NSRoleCreate", account, {accountId, profession, gameId, session});
    }
    bool NSRoleRename(const char* account, uint32_t accountId, uint32_t roleId, const char* newName,
                      uint32_t gameId, uint32_t session) override {
        lastText = newName;
        return Keep("NSRoleRename", account, {accountId, roleId, gameId, session});
    }
    bool NSRoleDelete(const char* account, uint32_t accountId, uint32_t roleId, uint32_t gameId,
                      uint32_t session) override {
        return Keep("NSRoleDelete", account, {accountId, roleId, gameId, session});
    }
    bool NSGroupCreate(const char* account, uint32_t roleId, const char*, uint32_t gameId,
                       uint32_t session) override {
        return Keep("NSGroupCreate", account, {roleId, gameId, session});
    }
    bool NSGroupDelete(const char* account, uint32_t first, uint32_t second, uint32_t gameId,
                       uint32_t session) override {
        return Keep("NSGroupDelete", account, {first, second, gameId, session});
    }
    bool NSGroupTransfer(const char* account, uint32_t roleId, uint32_t third, uint32_t fourth,
                         uint32_t gameId, uint32_t session) override {
        return Keep("NSGroupTransfer", account, {roleId, third, fourth, gameId, session});
    }
    bool EnterGame(const char* account, uint32_t accountId, uint32_t roleId, uint32_t level,
                   uint32_t profession, uint32_t, const char*, uint16_t, const char*, const char*, uint32_t,
                   uint32_t gameId, uint32_t session) override {
        return Keep("EnterGame", account, {accountId, roleId, level, profession, gameId, session});
    }
    bool LeaveGame(const char* account, uint32_t accountId, uint32_t roleId, uint32_t level,
                   uint32_t profession, uint32_t money, uint32_t boundMoney, uint64_t exp, uint32_t gameId,
                   uint32_t session) override {
        // exp is the one 64-bit argument here; it stands at index 6, after boundMoney.
        return Keep("LeaveGame", account,
                    {accountId, roleId, level, profession, money, boundMoney, exp, gameId, session});
    }
    bool GetActivityList(const char* account, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                         uint32_t session) override {
        return Keep("GetActivityList", account, {session});
    }
    bool DrawActivity(const char* account, uint32_t, uint32_t, uint32_t, const char*, int32_t, uint32_t,
                      uint32_t session) override {
        return Keep("DrawActivity", account, {session});
    }
    bool CashExchange(const char* account, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                      uint64_t detailId, int32_t, uint32_t session) override {
        return Keep("CashExchange", account, {detailId, session});
    }
    bool UserIBPay(const char* account, uint32_t, uint32_t, uint64_t detailId, uint32_t, uint32_t,
                   const char* ip, const char* text, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t value13,
                   uint32_t session) override {
        lastText = std::string(ip) + " " + text;
        return Keep("UserIBPay", account, {detailId, value13, session});
    }
    bool UserIBUse(const char* account, uint32_t, uint32_t, uint64_t detailId, uint32_t, uint32_t,
                   uint32_t gameId, uint32_t session) override {
        return Keep("UserIBUse", account, {detailId, gameId, session});
    }
    bool UserChargeResult(int32_t result, uint32_t accountId, uint64_t detailId, uint32_t gameId,
                          uint32_t balance, uint16_t kind, uint32_t sequence) override {
        // The signed result is widened to 64 bits before the cast, so -1201 is kept as
        // 0xFFFFFFFFFFFFFB4F. A test must compare with uint64_t(int64_t(-1201)), not with the
        // 32-bit pattern.
        return Keep("UserChargeResult", "",
                    {uint64_t(int64_t(result)), accountId, detailId, gameId, balance, kind, sequence});
    }
    bool UserChargeAuditResult(int32_t result, uint32_t first, uint32_t gameId, uint32_t count,
                               const _ZOR_CHARGE_INFO* entries, uint32_t sequence) override {
        // Of the entries, the last one's detail id is kept, which shows that the count and the
        // array agree. With a count of 0 the array is not touched and 0 is recorded.
        return Keep("UserChargeAuditResult", "",
                    {uint64_t(int64_t(result)), first, gameId, count,
                     count > 0 ? entries[count - 1].detailId : 0, sequence});
    }
    bool CreateOrUpdateUserResult(int32_t result, uint32_t accountId, uint32_t gameId,
                                  uint32_t sequence) override {
        return Keep("CreateOrUpdateUserResult", "", {uint64_t(int64_t(result)), accountId, gameId, sequence});
    }
    bool RolePurchaseRank(const char* account, uint32_t gameId, const char*, uint32_t, uint32_t,
                          uint32_t session) override {
        return Keep("RolePurchaseRank", account, {gameId, session});
    }
    bool UserUseItem(const char* account, uint32_t, uint32_t, uint32_t, const char*, uint32_t, int32_t,
                     uint32_t, uint32_t session) override {
        return Keep("UserUseItem", account, {session});
    }
    // The result of Keep is dropped since this call returns nothing; refuse has no effect on it.
    void Reconnection() override { Keep("Reconnection", "", {}); }

    // The calls of one name, in order.
    std::vector<SCall> Of(const std::string& name) const {
        // Returns copies, so the result stays valid when later calls make the calls vector grow.
        std::vector<SCall> out;
        for (const SCall& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    // All requests in the order they came, whatever their name; it is never cleared here, so a
    // test that reuses the recorder clears it itself.
    std::vector<SCall> calls;
    std::string lastPassword;
    std::string lastText;
    // Affects the return value alone: a refused request is still recorded.
    bool refuse = false;

private:
    // Common end of the recorded methods. A null account becomes an empty string, because
    // std::string can't be built from a null pointer. The call is stored before refuse is looked
    // at.
    bool Keep(const char* name, const char* account, std::vector<uint64_t> values) {
        calls.push_back({name, account != nullptr ? account : "", std::move(values)});
        return !refuse;
    }
};

}  // namespace logintest
