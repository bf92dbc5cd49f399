// IPayment: the client of the payment and account platform (request link and recharge link),
// and IPaymentCallBack: what the client calls with every answer and notice; with the plain
// records both carry. SCreatePayment makes the one implementation (SPlatformPayment).
// Center core thread only.
#pragma once

#include <cstdint>

#include "runtime/zor_zorath.h"

// Link state the client reports with every change.
struct _ZOR_PaymentInfo {
    // The two links are reported apart: a bound request link says nothing about rechargeUp, so
    // check the one that is needed.
    uint32_t requestBound;  // 1 bound, 0 not
    // A refused bind puts the platform's own number here, so the value need not be one of
    // SPaymentCode.
    int32_t requestCode;    // 0 or an error code; the bind result when a bind is refused
    uint32_t requestsSent;
    uint32_t requestRecv;  // packets received on the request link
    uint32_t reconnects;
    uint32_t rechargeUp;  // 1 connected, 0 not
    int32_t rechargeCode;
    uint32_t answersSent;  // on the recharge link
    uint32_t rechargeRecv;
    uint32_t rechargeLosses;
    uint32_t lastSysError;
};

// A request waiting for its answer.
struct _ZOR_AccountInfo {
    // The session the request was made for. Requests are cached under their sequence number, not
    // under this, so one session can have several waiting.
    uint32_t session;
    char account[32];
    uint32_t sentTime;  // seconds
};

// The name lies in the record itself, so copying the struct copies the text too.
// GetActivityListResult hands these over as an array with a count; with a count of 0 there is no
// entry to read.
struct _ZOR_PaymentActivityItem {
    uint32_t id;
    char name[32];
    uint32_t values[3];
};

// Same form as the activity item but with two trailing values instead of three, so the two arrays
// differ in stride: 44 bytes here, 48 there.
struct _ZOR_PaymentRoleRankData {
    uint32_t value;
    char name[32];
    uint32_t values[2];
};

// One audited recharge.
struct _ZOR_CHARGE_INFO {
    // The 64-bit id makes the compiler pad the record to 16 bytes on the usual 64-bit ABIs
    // although its fields take 12, so an array of these is not a packed byte image and has to be
    // written field by field.
    uint64_t detailId;
    uint32_t value;
};

// Codes of the links.
enum SPaymentCode : int32_t {
    // The one positive code. Compare with it exactly: every failure is nonzero too, so a plain
    // truth test would take a failed start for a bound link.
    kPayBound = 1,
    // Negative like the failures below, so a test for less than zero does not tell it from them.
    kPayStarted = -100,
    kPayBadGate = -1001,
    kPayTooLong = -8000,
    kPayTimeout = -8001,
    kPayLost = -8002,
    kPayNoNetInfo = -8004,
    kPayNoMac = -8005,
    kPayPoolStart = -8006,
    kPayListen = -8007,
    kPayConnect = -8008,
    kPayPoolCreate = -8009,
    kPayServerCreate = -8010,
};

// Answers arrive after the request has returned, and they bring a number and an account rather
// than a session object. The receiver has to find the session again and must expect that it has
// ended or changed state meanwhile; SCPlayerSession ends itself when a creation or renaming answer
// comes in the wrong state.
class IPaymentCallBack : public IZorath {
public:
    virtual int32_t EventNotify(_ZOR_PaymentInfo* info) = 0;
    virtual int32_t UserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                             uint32_t accountId, int32_t a5, uint32_t exemption, uint32_t a7,
                                             uint32_t a8) = 0;
    // Without seq and account these are the three values SCPlayerSession::OnPayAuthResult takes.
    // The plain form above brings them as well, among others.
    virtual int32_t JoinUserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                                 uint32_t accountId, uint32_t exemption) = 0;
    // The session goes on with the creation only when result is 1; any other value is a refusal,
    // which it reports with code 17 before it returns to the list, so roleId matters only with 1.
    virtual int32_t NSRoleCreateResult(uint32_t seq, const char* account, int32_t result,
                                       uint32_t roleId) = 0;
    // The session's wait for this answer has no time-out, so an implementation that drops the call
    // leaves the session waiting.
    virtual int32_t NSRoleRenameResult(uint32_t seq, const char* account, int32_t result) = 0;
    // SCPlayerSession has no method that takes this answer; the deletion it waits for is the
    // database's.
    virtual int32_t NSRoleDeleteResult(uint32_t seq, const char* account, int32_t result) = 0;
    virtual int32_t NSGroupCreateResult(uint32_t seq, const char* account, int32_t result,
                                        uint32_t groupId) = 0;
    virtual int32_t NSGroupDeleteResult(uint32_t seq, const char* account, int32_t result) = 0;
    virtual int32_t NSGroupTransferResult(uint32_t seq, const char* account, int32_t result) = 0;
    // The result and allowance go on to SCPlayerSession::OnPayEnterGameResult; the session's own
    // allowance starts at 18000.
    virtual int32_t RoleEnterGameResult(uint32_t seq, const char* account, int32_t result, uint32_t a4,
                                        uint32_t allowance) = 0;
    virtual int32_t RoleLeaveGameResult(uint32_t seq, const char* account, int32_t result, uint32_t a4,
                                        uint32_t allowance) = 0;
    virtual int32_t GetActivityListResult(uint32_t seq, const char* account, int32_t result,
                                          _ZOR_PaymentActivityItem* items, uint32_t count) = 0;
    virtual int32_t DrawActivityResult(uint32_t seq, const char* account, int32_t result) = 0;
    virtual int32_t CashExchangeResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId,
                                       int32_t a5) = 0;
    virtual int32_t UserIBUseResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId) = 0;
    virtual int32_t UserIBPayResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId,
                                    uint32_t a5, int32_t bound) = 0;
    // Begun by the platform, not by a request, so there is no account text and seq stands last.
    // The reply is UserChargeResult with seq as its sequence; -1 there would take a new number
    // instead.
    virtual int32_t UserChargeNotify(uint32_t accountId, uint64_t detailId, uint32_t amount, uint32_t a4,
                                     uint32_t a5, uint32_t gameId, uint16_t value16, uint32_t seq) = 0;
    // Replied to with UserChargeAuditResult, which carries the recharges as an array of
    // _ZOR_CHARGE_INFO.
    virtual int32_t UserChargeAuditNotify(uint32_t first, uint32_t a2, uint64_t from, uint64_t to,
                                          uint32_t gameId, uint32_t seq) = 0;
    // Replied to with CreateOrUpdateUserResult, again under the seq given here.
    virtual int32_t CreateOrUpdateUserNotify(uint32_t accountId, uint32_t gameId, const char* account,
                                             const char* text, uint32_t seq) = 0;
    virtual int32_t RolePurchaseRankResult(uint32_t seq, const char* account, int32_t result,
                                           const char* roleName, uint32_t value,
                                           _ZOR_PaymentRoleRankData* records, uint32_t count) = 0;
    virtual int32_t RoleUseItemResult(uint32_t seq, const char* account, int32_t result) = 0;

protected:
    // Protected, so nobody can delete the receiver through this interface; its lifetime is the
    // implementer's matter.
    ~IPaymentCallBack() = default;
};

// Start comes first, since it takes the callback through which every later verdict arrives. The
// bool of a request tells only whether it was queued, not what the platform decided. After false
// no answer is to be expected, so a caller must not go into a waiting state on it.
class IPayment : public IZorath {
public:
    // 1 once bound, or a code of SPaymentCode, or the platform's refusal of the bind.
    virtual int32_t Start(const char* host, uint16_t port, const char* rechargeHost, uint16_t rechargePort,
                          const char* gatewayAccount, const char* gatewayPassword, uint32_t gateId,
                          uint32_t gameId, IPaymentCallBack* callback, uint32_t first) = 0;
    virtual int32_t Close() = 0;
    virtual bool GetPaymentInfo(_ZOR_PaymentInfo& info) = 0;
    virtual int32_t Process(uint32_t n) = 0;

    // Requests on the request link: false without a connection or a required text, else
    // whether the packet was queued (then cached under its sequence number).
    virtual bool SendOnlineCount(uint32_t count, uint32_t gameId) = 0;
    // Eight of the twelve arguments are texts, so two swapped ones still compile; check the order
    // at each call.
    virtual bool UserAuthentication(const char* account, const char* text2, const char* ip, uint16_t port,
                                    const char* mac, const char* text6, uint32_t gameId, uint32_t session,
                                    const char* text9, const char* text10, const char* text11,
                                    const char* text12) = 0;
    virtual bool JoinUserAuthentication(const char* account, const char* ip, uint16_t port, const char* mac,
                                        uint32_t gameId, int32_t passwordType, const char* password,
                                        int32_t web, uint32_t session) = 0;
    // platformAccountId is the accountId of the authentication answer, so that answer has to come
    // first. Until then a session's field holds 0xFFFFFFFF.
    virtual bool NSRoleCreate(const char* account, uint32_t platformAccountId, const char* roleName,
                              uint32_t profession, const char* ip, uint16_t port, uint32_t gameId,
                              uint32_t session) = 0;
    // The role is known by its id alone: the old name is not sent.
    virtual bool NSRoleRename(const char* account, uint32_t platformAccountId, uint32_t roleId,
                              const char* newName, uint32_t gameId, uint32_t session) = 0;
    virtual bool NSRoleDelete(const char* account, uint32_t platformAccountId, uint32_t roleId,
                              uint32_t gameId, uint32_t session) = 0;
    virtual bool NSGroupCreate(const char* account, uint32_t roleId, const char* groupName, uint32_t gameId,
                               uint32_t session) = 0;
    virtual bool NSGroupDelete(const char* account, uint32_t first, uint32_t second, uint32_t gameId,
                               uint32_t session) = 0;
    virtual bool NSGroupTransfer(const char* account, uint32_t roleId, uint32_t third, uint32_t fourth,
                                 uint32_t gameId, uint32_t session) = 0;
    virtual bool EnterGame(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t level,
                           uint32_t profession, uint32_t value6, const char* ip, uint16_t port,
                           const char* mac, const char* clientText, uint32_t clientKind, uint32_t gameId,
                           uint32_t session) = 0;
    // SRoleInfo keeps level, profession and both money values signed, but these parameters are
    // unsigned: a -1 would go out as 4294967295, so negatives must be dealt with before the call.
    virtual bool LeaveGame(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t level,
                           uint32_t profession, uint32_t money, uint32_t boundMoney, uint64_t experience,
                           uint32_t gameId, uint32_t session) = 0;
    virtual bool GetActivityList(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                 uint32_t kind, uint32_t level, uint32_t gameId, uint32_t session) = 0;
    virtual bool DrawActivity(const char* account, uint32_t platformAccountId, uint32_t roleId,
                              uint32_t activityId, const char* text, int32_t count, uint32_t gameId,
                              uint32_t session) = 0;
    virtual bool CashExchange(const char* account, uint32_t value2, uint32_t value3, uint32_t value4,
                              uint32_t value5, uint32_t gameId, uint32_t value7, uint64_t value8,
                              int32_t value9, uint32_t session) = 0;
    // Here port has 32 bits and follows both texts, while in EnterGame it has 16 and follows ip
    // directly, so an argument list cannot be carried over from one to the other.
    virtual bool UserIBPay(const char* account, uint32_t value2, uint32_t value3, uint64_t value4,
                           uint32_t level, uint32_t profession, const char* ip, const char* text,
                           uint32_t port, uint32_t value10, uint32_t value11, uint32_t gameId,
                           uint32_t value13, uint32_t session) = 0;
    virtual bool UserIBUse(const char* account, uint32_t value2, uint32_t value3, uint64_t value4,
                           uint32_t level, uint32_t profession, uint32_t gameId, uint32_t session) = 0;
    // Answers on the recharge link; sequence -1 takes a new number.
    virtual bool UserChargeResult(int32_t result, uint32_t accountId, uint64_t detailId, uint32_t gameId,
                                  uint32_t balance, uint16_t kind, uint32_t sequence) = 0;
    // entries must hold count records. A packet ends at 1500 bytes, 24 of them header and trailer,
    // so everything sent has to fit in 1476; SPayPacket does not write a field past the end.
    virtual bool UserChargeAuditResult(int32_t result, uint32_t first, uint32_t gameId, uint32_t count,
                                       const _ZOR_CHARGE_INFO* entries, uint32_t sequence) = 0;
    virtual bool CreateOrUpdateUserResult(int32_t result, uint32_t accountId, uint32_t gameId,
                                          uint32_t sequence) = 0;
    // The game id comes second here, not just before the session as in EnterGame and LeaveGame.
    virtual bool RolePurchaseRank(const char* account, uint32_t headerGameId, const char* text,
                                  uint32_t value4, uint32_t value5, uint32_t session) = 0;
    virtual bool UserUseItem(const char* account, uint32_t platformAccountId, uint32_t roleId,
                             uint32_t gameId, const char* itemText, uint32_t count, int32_t profession,
                             uint32_t level, uint32_t session) = 0;
    virtual void Reconnection() = 0;

protected:
    // Protected for the same reason as the callback's: the client is ended through Release, not
    // delete.
    ~IPayment() = default;
};

// A new client for type 0, null for any other type; Release destroys it.
IPayment* SCreatePayment(uint32_t type);

// The login manager's payment client; null when the platform is off.
IPayment* SGetCenterPayment();
