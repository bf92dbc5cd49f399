// SPaySim: a stand-in of the payment and account platform for tests and `make run`. It
// listens for the center's request link and answers every request (bind, keep-alive,
// authentication against its accounts, roles, groups, activities, premium-currency
// operations, ranking), connects the recharge link to the center, binds it, keeps it alive
// and sends recharge, audit and account notices on command. Accounts (name, password,
// recharged total) live in a small text file, rewritten when a recharge is confirmed. Faults
// can be injected: a bad CRC, an oversized frame or a header shorter than a header on the
// request link only, or silence on both links.
// One thread drives it (Poll and the commands); the framework's threads move the bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "login/zor_payframe.h"
#include "runtime/zor_bytecodecfwd.h"

class IClient;
class IConnection;
class IServer;

struct SPaySimConfig {
    uint16_t port = 0;  // request link
    std::string bindIp = "127.0.0.1";
    std::string centerHost = "127.0.0.1";  // where the recharge link connects
    uint16_t centerPort = 0;               // the center's recharge port; 0: no recharge link
    std::string gatewayAcc;
    std::string gatewayPwd;
    uint32_t gateId = 0;
    uint32_t gameId = 0;
    std::string accountsFile;  // empty: accounts given with AddAccount only
    // An unknown account is registered at its first login with the password it gave (the
    // end-to-end tests' accounts); later logins must give that password.
    bool registerUnknown = false;
};

struct SPaySimAccount {
    std::string name;
    std::string password;
    uint32_t id = 0;  // CRC-32 of the name with its terminating zero
    uint32_t recharged = 0;
};

class SPaySim {
public:
    enum SFault : int32_t {
        kNoFault = 0,
        kBadCrc = 1,       // every packet sent on the request link carries a wrong CRC
        kOversize = 2,     // the next packet sent on the request link announces 1501 bytes
        kShortHeader = 3,  // the next packet sent on the request link announces 19 bytes
        kSilence = 4,      // nothing is answered or sent
    };

    // The last answer the center gave to a recharge notice.
    struct SChargeAnswer {
        int32_t code = 0;
        uint32_t balance = 0;
        uint64_t detailId = 0;
        uint32_t answers = 0;  // how many recharge answers arrived
    };

    SPaySim() = default;
    ~SPaySim();
    SPaySim(const SPaySim&) = delete;
    SPaySim& operator=(const SPaySim&) = delete;

    // Loads the accounts file and listens, clearing an injected fault; false when either fails.
    bool Start(const SPaySimConfig& config);
    // Why the last Start failed: the accounts file, or the address it could not listen on with
    // the system's reason (the port in use).
    const std::string& StartError() const { return m_StartError; }
    void Stop();
    uint16_t GetPort() const { return m_Port; }
    void AddAccount(const std::string& name, const std::string& password);
    const SPaySimAccount* FindAccount(const std::string& name) const;
    // One pass: new request connections, their packets, the recharge link.
    void Poll();

    void SetFault(SFault fault) { m_Fault = fault; }
    // The code the platform answers the center's reports of IB payments with: 1 (the default)
    // takes a payment, any other code refuses it, which leaves it unacknowledged at the center.
    void SetIBPayResult(int32_t result) { m_IBPayResult = result; }
    // Notices on the recharge link; false while it is not bound.
    bool SendCharge(const std::string& account, uint32_t amount, uint16_t kind, uint64_t detailId);
    bool SendAudit(uint32_t first, uint64_t from, uint64_t to);
    bool SendAccountNotice(const std::string& account);
    bool RechargeBound() const { return m_RechargeBound != 0; }
    bool RequestBound() const { return m_RequestBound != 0; }
    const SChargeAnswer& LastCharge() const { return m_LastCharge; }
    // The text of the last join authentication received (it carries a password: tests only).
    const std::string& LastJoinText() const { return m_LastJoinText; }
    // Counts of requests by command, as received.
    uint32_t Received(uint32_t command) const;
    // Lines describing what happened since the last call (for the program's output).
    std::vector<std::string> TakeEvents();

private:
    bool LoadAccounts();
    bool SaveAccounts() const;
    bool Send(IConnection* conn, SPayPacket& pak);
    void HandleRequest(const uint8_t* pak, uint32_t len);
    // The answer of size bytes to the request req with its result, and what fill adds from it.
    void Answer(SNetByteReader req, uint32_t size, int32_t result,
                void (*fill)(SPayPacket&, SNetByteReader&));
    void HandleJoinAuth(const uint8_t* pak, uint32_t len);
    void PollRecharge();
    void HandleRechargeAnswer(const uint8_t* pak, uint32_t len);
    void Event(const std::string& line) { m_Events.push_back(line); }

    SPaySimConfig m_Config;
    std::string m_StartError;
    uint16_t m_Port = 0;
    IServer* m_Server = nullptr;
    IConnection* m_Request = nullptr;
    SPayReader m_RequestReader;
    uint32_t m_RequestBound = 0;
    IClient* m_Client = nullptr;
    IConnection* m_Recharge = nullptr;
    SPayReader m_RechargeReader;
    uint32_t m_RechargeBound = 0;
    uint32_t m_RechargeBindSent = 0;
    uint32_t m_LastKeepAlive = 0;  // ms
    uint32_t m_LastConnect = 0;    // ms
    uint32_t m_Seq = 0;
    uint32_t m_NextRoleId = 1000;
    SFault m_Fault = kNoFault;
    int32_t m_IBPayResult = 1;
    std::map<std::string, SPaySimAccount> m_Accounts;
    std::map<uint32_t, std::string> m_ChargesSent;  // detail id (low half) -> account
    std::map<uint32_t, uint32_t> m_Received;
    SChargeAnswer m_LastCharge;
    std::vector<std::string> m_Events;
    std::string m_LastJoinText;
};
