/*
 * Plays the payment platform for the center over two links, driven by repeated calls of Poll. On
 * the request link it is the server: it takes the center's connection, checks the bind, and
 * answers requests from an account table held in memory. On the recharge link it is the client: it
 * connects to the center, binds, keeps the link alive and sends charges, audits and account
 * notices, whose answers come back through the same polling. Packets on both links leave through
 * Send, which also applies the fault chosen for a test. Requests other than link upkeep need a
 * bound request link, and notices need a bound recharge link.
 */
#include "tools/paysim/zor_paysim.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_tcpclient.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kRing = 65536;
constexpr uint32_t kMaxPak = 2048;
constexpr uint32_t kKeepAliveMs = 10000;
constexpr uint32_t kConnectRetryMs = 2000;
constexpr uint32_t kAllowance = 18000;  // play time the enter-game answer grants, seconds

// A tag's value in the join authentication text: from after the tag to the next '<'.
std::string Tag(const std::string& text, const char* tag) {
    const size_t at = text.find(tag);
    // A missing tag and an empty value both give an empty string, which is why HandleJoinAuth
    // looks for "<PW>" itself to tell them apart.
    if (at == std::string::npos) return {};
    const size_t from = at + std::strlen(tag);
    // In "<UN>alice<MAC>AA" the value starts at 4 and the next '<' is at 9, so five characters are
    // taken. When no '<' follows, the length becomes huge and substr stops at the end of the text.
    return text.substr(from, text.find('<', from) - from);
}

// The CRC-32 of the name in the 32-byte field at offset 24.
uint32_t NameCrc(SNetByteReader& req) {
    // Covers just the characters of the view, while AddAccount also counts the terminating zero,
    // so the same name gives different input here and there.
    const std::string_view name = req.TextAt(24, 32);
    return SToCrc32(reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
}

// What goes back is not a field of the request but an id computed from the group's name, so the
// same name gets the same id again.
void EchoGroupId(SPayPacket& pak, SNetByteReader& req) {
    pak.Put32(24, NameCrc(req));
}

void EchoDetail(SPayPacket& pak, SNetByteReader& req) {
    // The id sits at 20 in the request but at 24 in the answer, where the result takes the four
    // bytes at 20.
    pak.Put64(24, req.At<uint64_t>(20));
}

void EchoIBPay(SPayPacket& pak, SNetByteReader& req) {
    pak.Put64(24, req.At<uint64_t>(20));
    pak.Put16(40, req.At<uint16_t>(88));  // 5 plain, 6 bound
}

void EchoIBUse(SPayPacket& pak, SNetByteReader& req) {
    // In this request the id stands at 28, not at 20 as in the payment and the exchange.
    pak.Put64(24, req.At<uint64_t>(28));
}

void NewRoleId(SPayPacket& pak, SNetByteReader& req) {
    // Role ids derived from the name: the same role always gets the same id.
    pak.Put32(24, NameCrc(req));
}

// Entering and leaving the game get the same answer; the 18000 seconds are five hours, and nothing
// is counted down between the two.
void Allowance(SPayPacket& pak, SNetByteReader&) {
    pak.Put32(24, 1);
    pak.Put32(28, 100);
    pak.Put32(32, kAllowance);
}

}  // namespace

SPaySim::~SPaySim() {
    Stop();
}

// Can be called again on a running platform, since it stops the old run first. Accounts already in
// the map stay, and an entry of the same name in the file replaces the password and the recharged
// sum. On failure it returns false with the reason in m_StartError.
bool SPaySim::Start(const SPaySimConfig& config) {
    Stop();
    m_Config = config;
    m_StartError.clear();
    m_Fault = kNoFault;
    if (!LoadAccounts()) {
        m_StartError = "cannot read the accounts file " + config.accountsFile + ": " + std::strerror(errno);
        return false;
    }
    m_Server = SCreateServer();
    if (m_Server == nullptr ||
        !m_Server->Start(config.port, 4, kRing, kRing, kMaxPak, 1, config.bindIp.c_str())) {
        // Copied at once, because building the message and calling Stop can both change errno.
        const int error = errno;
        m_StartError = "cannot listen on " + (config.bindIp.empty() ? std::string("*") : config.bindIp) +
                       ":" + std::to_string(config.port) + ": " + std::strerror(error);
        Stop();
        return false;
    }
    m_Port = config.port;
    // A center port of 0 means no recharge link: m_Client stays null and PollRecharge returns at
    // once.
    if (config.centerPort != 0) {
        m_Client = SCreateClient();
        if (m_Client == nullptr || !m_Client->Start(kRing, kRing, kMaxPak, 4)) {
            m_StartError = "cannot start its client of the recharge link";
            Stop();
            return false;
        }
    }
    return true;
}

// Shuts the connections down before closing and releasing the client and the server they came
// from. Pointers are cleared on the way, so a second call does nothing; Start, its failure paths
// and the destructor all rely on that.
void SPaySim::Stop() {
    if (m_Request != nullptr) m_Request->Shutdown();
    m_Request = nullptr;
    if (m_Recharge != nullptr) m_Recharge->Shutdown();
    m_Recharge = nullptr;
    if (m_Client != nullptr) {
        m_Client->Close();
        m_Client->Release();
        m_Client = nullptr;
    }
    if (m_Server != nullptr) {
        m_Server->Close();
        m_Server->Release();
        m_Server = nullptr;
    }
    m_RequestBound = m_RechargeBound = m_RechargeBindSent = 0;
}

void SPaySim::AddAccount(const std::string& name, const std::string& password) {
    // Creates the entry or reuses it: adding a known name replaces its password and keeps its
    // recharged sum.
    SPaySimAccount& a = m_Accounts[name];
    a.name = name;
    a.password = password;
    // The id is computed from the name and its terminating zero, six bytes for "alice". It is the
    // same in each run, so the file does not need to store it.
    a.id = SToCrc32(reinterpret_cast<const unsigned char*>(name.c_str()), static_cast<int>(name.size()) + 1);
}

const SPaySimAccount* SPaySim::FindAccount(const std::string& name) const {
    auto it = m_Accounts.find(name);
    return it != m_Accounts.end() ? &it->second : nullptr;
}

bool SPaySim::LoadAccounts() {
    // No file configured counts as success, here and in SaveAccounts; the accounts then live in
    // memory alone.
    if (m_Config.accountsFile.empty()) return true;
    std::ifstream in(m_Config.accountsFile);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // Also skips the heading line that SaveAccounts writes.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, password;
        uint32_t recharged = 0;
        // A line needs a name and a password; the third field may be missing, as in "alice
        // wonder", and the sum is then 0.
        if (!(fields >> name >> password)) continue;
        fields >> recharged;
        AddAccount(name, password);
        m_Accounts[name].recharged = recharged;
    }
    return true;
}

bool SPaySim::SaveAccounts() const {
    if (m_Config.accountsFile.empty()) return true;
    // The text goes to a second file that then takes the real one's name, so a write that fails
    // halfway leaves the old accounts as they were.
    const std::string temp = m_Config.accountsFile + ".new";
    {
        // The enclosing block closes the stream before the rename, so buffered text is in the file
        // by then.
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return false;
        out << "# name password recharged\n";
        for (const auto& [name, a] : m_Accounts)
            out << name << ' ' << a.password << ' ' << a.recharged << '\n';
        if (!out) return false;
    }
    return std::rename(temp.c_str(), m_Config.accountsFile.c_str()) == 0;
}

uint32_t SPaySim::Received(uint32_t command) const {
    auto it = m_Received.find(command);
    return it != m_Received.end() ? it->second : 0;
}

std::vector<std::string> SPaySim::TakeEvents() {
    // Hands the events over and leaves the list empty, so an event is returned once.
    std::vector<std::string> out;
    out.swap(m_Events);
    return out;
}

// The one way out for packets of both links. Silence holds back both; the other faults touch the
// request link alone. False means that nothing was sent or that the connection refused it.
bool SPaySim::Send(IConnection* conn, SPayPacket& pak) {
    if (conn == nullptr || m_Fault == kSilence) return false;
    // The faults below change bytes after the packet is sealed, so the CRC is not computed again
    // over the damage.
    uint8_t* p = const_cast<uint8_t*>(pak.Seal());
    if (conn != m_Request) return conn->Send(p, pak.Size());
    // Stays in force until the fault is changed, unlike the two length faults, which clear
    // themselves after one packet so that the next link can bind.
    if (m_Fault == kBadCrc) p[pak.Size() - 1] ^= 0x5A;
    if (m_Fault == kOversize || m_Fault == kShortHeader) {
        // Only the announced length is false: one more than the largest packet, or 19, one less
        // than the offset 20 at which the bodies start. The number of bytes sent stays the same.
        SNetByteWriter(p, pak.Size())
            .PutAt<uint16_t>(kPayLengthAt, m_Fault == kOversize ? kPayMaxPacket + 1 : 19);
        m_Fault = kNoFault;
    }
    return conn->Send(p, pak.Size());
}

// One step of the platform: take new connections, notice a lost one, answer waiting requests, then
// serve the recharge link. Nothing is received or answered between calls.
void SPaySim::Poll() {
    while (IConnection* conn = m_Server != nullptr ? m_Server->GetNewConnection() : nullptr) {
        // The center keeps one request link: a new one replaces the old.
        if (m_Request != nullptr) m_Request->Shutdown();
        m_Request = conn;
        // Bytes of a half-read packet from the old link must not be joined to the first ones of
        // the new link, and the new link has to bind for itself.
        m_RequestReader.Clear();
        m_RequestBound = 0;
        Event("request link connected");
    }
    if (m_Request != nullptr && !m_Request->IsConnected()) {
        m_Request->Shutdown();
        m_Request = nullptr;
        m_RequestBound = 0;
        Event("request link lost");
    }
    // At most 100 packets a call, so a busy request link cannot keep the recharge link from its
    // turn.
    for (int i = 0; i < 100 && m_Request != nullptr; ++i) {
        const SPayReader::SResult r = m_RequestReader.Read(*m_Request);
        if (r != SPayReader::kPacket) break;
        HandleRequest(m_RequestReader.Data(), m_RequestReader.Length());
    }
    PollRecharge();
}

// Builds the common answer: the command's answer code, the request's sequence and game id, and the
// result at offset 20. size is the length of the whole packet, and fill, when given, writes the
// fields from 24 on.
void SPaySim::Answer(SNetByteReader req, uint32_t size, int32_t result,
                     void (*fill)(SPayPacket&, SNetByteReader&)) {
    SPayPacket pak(size, PayAnswerOf(req.At<uint32_t>(kPayCommandAt)), req.At<uint32_t>(kPaySequenceAt),
                   req.At<uint32_t>(kPayGameIdAt), m_Config.gateId);
    pak.Put32(20, static_cast<uint32_t>(result));
    if (fill != nullptr) fill(pak, req);
    Send(m_Request, pak);
}

void SPaySim::HandleRequest(const uint8_t* pak, uint32_t len) {
    SNetByteReader req(pak, len);
    const uint32_t command = req.At<uint32_t>(kPayCommandAt);
    // Counted before any check, so requests that are then dropped or left unanswered show up in
    // Received as well.
    ++m_Received[command];
    // The join authentication has a text body and no CRC; every other packet is checked.
    if (command == kPayCmdJoinUserAuthentication) return HandleJoinAuth(pak, len);
    if (!SPayCrcOk(pak, len)) {
        Event("request dropped: bad CRC");
        return;
    }
    switch (command) {
        case kPayCmdBind: {
            // The length is checked along with the two 32-byte fields, the account at 20 and the
            // password at 52. A refusal is answered with -1 and leaves the connection open, so the
            // center may try again.
            const bool ok = len >= 108 && req.TextAt(20, 32) == m_Config.gatewayAcc &&
                            req.TextAt(52, 32) == m_Config.gatewayPwd;
            m_RequestBound = ok ? 1 : 0;
            Event(ok ? "request link bound" : "request link bind refused");
            return Answer(req, 28, ok ? 1 : -1, nullptr);
        }
        case kPayCmdUnbind:
            m_RequestBound = 0;
            return Answer(req, 28, 1, nullptr);
        case kPayCmdKeepAlive:
            // Answered without a bind too, and the answer is what keeps the center from taking the
            // link for silent.
            return Answer(req, 24, 0, nullptr);
        case kPayCmdOnlineCount:
            return;  // the online count has no answer
        default:
            break;
    }
    // Everything below needs a bound link; without one the request is dropped with no answer and
    // no event.
    if (m_RequestBound == 0) return;
    switch (command) {
        case kPayCmdUserAuthentication: {
            const SPaySimAccount* a = FindAccount(std::string(req.TextAt(20, 32)));
            SPayPacket answer(48, PayAnswerOf(command), req.At<uint32_t>(kPaySequenceAt),
                              req.At<uint32_t>(kPayGameIdAt), m_Config.gateId);
            // An unknown name gets -1406 and id 0.
            answer.Put32(20, a != nullptr ? 1u : static_cast<uint32_t>(-1406));
            answer.Put32(24, a != nullptr ? a->id : 0);
            answer.Put8(29, 1);
            Send(m_Request, answer);
            return;
        }
        case kPayCmdNSRoleCreate:
            return Answer(req, 32, 1, NewRoleId);
        case kPayCmdNSRoleRename:
        case kPayCmdNSRoleDelete:
        case kPayCmdNSGroupDelete:
        case kPayCmdNSGroupTransfer:
        case kPayCmdDrawActivity:
        case kPayCmdUserUseItem:
            return Answer(req, 28, 1, nullptr);
        case kPayCmdNSGroupCreate:
            return Answer(req, 32, 1, EchoGroupId);
        case kPayCmdEnterGame:
        case kPayCmdLeaveGame:
            return Answer(req, 40, 1, Allowance);
        case kPayCmdGetActivityList:
            return Answer(req, 32, 1, nullptr);  // no activities
        case kPayCmdCashExchange:
            return Answer(req, 44, 1, EchoDetail);
        case kPayCmdUserIBPay:
            // The result is the code set for tests, so a refusal can be produced without changing
            // the payment itself.
            return Answer(req, 52, m_IBPayResult, EchoIBPay);
        case kPayCmdUserIBUse:
            return Answer(req, 36, 1, EchoIBUse);
        case kPayCmdRolePurchaseRank: {
            SPayPacket answer(68, PayAnswerOf(command), req.At<uint32_t>(kPaySequenceAt),
                              req.At<uint32_t>(kPayGameIdAt), m_Config.gateId);
            answer.Put32(20, 1);
            const uint8_t* role = req.Seek(20).Take(32);  // the role name back, no entries
            // When Take gives no bytes, the name is left out and the answer still goes.
            if (role != nullptr) answer.PutBytes(24, role, 32);
            Send(m_Request, answer);
            return;
        }
        default:
            Event("request dropped: unknown command");
            return;
    }
}

// Registers an unknown account when that is configured, then checks name and password and answers
// with the account id. It does its own bind check, because HandleRequest passes the packet on
// before reaching the general one.
void SPaySim::HandleJoinAuth(const uint8_t* pak, uint32_t len) {
    if (m_RequestBound == 0) return;
    // The body is plain text, so its length comes from the packet and not from a terminating zero.
    const std::string text(reinterpret_cast<const char*>(pak + kPayHeaderLen), len - kPayHeaderLen);
    m_LastJoinText = text;
    const std::string name = Tag(text, "<UN>");
    const bool hasPassword = text.find("<PW>") != std::string::npos;
    // Registering needs both a name and a password. The lookup below then finds the new account
    // with that same password, so the first login succeeds. AddAccount changes memory alone, not
    // the file.
    if (m_Config.registerUnknown && hasPassword && !name.empty() && FindAccount(name) == nullptr) {
        AddAccount(name, Tag(text, "<PW>"));
        Event("account " + name + " registered");
    }
    const SPaySimAccount* a = FindAccount(name);
    int32_t result = 1;
    if (a == nullptr) {
        result = -1406;
    } else if (!hasPassword || Tag(text, "<PW>") != a->password) {
        result = -1402;  // a wrong password; this platform has no signed logins, so none is wrong too
    }
    Event("authentication " + name + (result == 1 ? " accepted" : " refused"));
    SNetByteReader req(pak, len);
    SPayPacket answer(48, PayAnswerOf(kPayCmdJoinUserAuthentication), req.At<uint32_t>(kPaySequenceAt),
                      req.At<uint32_t>(kPayGameIdAt), m_Config.gateId);
    answer.Put32(20, static_cast<uint32_t>(result));
    // The result is 1 only when an account was found, so the pointer is not null where it is read.
    answer.Put32(24, result == 1 ? a->id : 0);
    answer.Put8(29, 1);
    Send(m_Request, answer);
}

// Takes the recharge link one stage further per call: connect, wait for the connection, send the
// bind, then keep alive and read answers. A stage that is not finished returns and is looked at
// again on the next call.
void SPaySim::PollRecharge() {
    if (m_Client == nullptr) return;
    const uint32_t now = SGetMilliSecondes();
    // A link counts as lost only once its bind has gone out; one that never came up is left to the
    // connect timeout below.
    if (m_Recharge != nullptr && !m_Recharge->IsConnected() && m_RechargeBindSent != 0) {
        m_Recharge->Shutdown();
        m_Recharge = nullptr;
        m_RechargeBound = m_RechargeBindSent = 0;
        Event("recharge link lost");
    }
    if (m_Recharge == nullptr) {
        // The unsigned difference stays right when the millisecond counter wraps: from 4294967000
        // to 200 it gives 496. A last time of 0 means no attempt yet, so the first one is made
        // without waiting.
        if (now - m_LastConnect < kConnectRetryMs && m_LastConnect != 0) return;
        m_LastConnect = now;
        m_Recharge = m_Client->AllocateClient(m_Config.centerHost.c_str(), m_Config.centerPort, true);
        m_RechargeReader.Clear();
        return;
    }
    if (!m_Recharge->IsConnected()) {
        // An attempt not connected after two seconds is given up. The retry interval has passed by
        // then too, so the next call starts a new one straight away.
        if (now - m_LastConnect > kConnectRetryMs) {
            m_Recharge->Shutdown();
            m_Recharge = nullptr;
        }
        return;
    }
    if (m_RechargeBindSent == 0) {
        SPayPacket bind(24, kPayCmdBind, ++m_Seq, m_Config.gameId, m_Config.gateId);
        // If Send fails, as it does under silence, the flag stays 0 and the next call sends the
        // bind again.
        m_RechargeBindSent = Send(m_Recharge, bind) ? 1 : 0;
        m_LastKeepAlive = now;
    }
    // Waits for the accepted bind answer, not just for the bind being sent; the ten seconds count
    // from the bind at first, then from the last keep-alive.
    if (m_RechargeBound != 0 && now - m_LastKeepAlive > kKeepAliveMs) {
        SPayPacket keep(24, kPayCmdKeepAlive, ++m_Seq, m_Config.gameId, m_Config.gateId);
        Send(m_Recharge, keep);
        m_LastKeepAlive = now;
    }
    for (int i = 0; i < 100 && m_Recharge != nullptr; ++i) {
        if (m_RechargeReader.Read(*m_Recharge) != SPayReader::kPacket) break;
        HandleRechargeAnswer(m_RechargeReader.Data(), m_RechargeReader.Length());
    }
}

void SPaySim::HandleRechargeAnswer(const uint8_t* pak, uint32_t len) {
    if (!SPayCrcOk(pak, len)) {
        Event("recharge answer dropped: bad CRC");
        return;
    }
    SNetByteReader f(pak, len);
    const uint32_t command = f.At<uint32_t>(kPayCommandAt);
    // Adds to the same counters as HandleRequest, but after the CRC check, so damaged answers are
    // not counted.
    ++m_Received[command];
    char line[160];
    // The length is tested with the command, ahead of the fields: a charge answer is read up to
    // byte 48 and needs 52. An answer that is too short is ignored without an event.
    if (command == PayAnswerOf(kPayCmdBind) && len >= 28) {
        const int32_t result = f.At<int32_t>(kPayResultAt);
        m_RechargeBound = result == 1 ? 1 : 0;
        std::snprintf(line, sizeof line, "recharge link bind answered %d", result);
        Event(line);
    } else if (command == PayAnswerOf(kPayNoticeRecharge) && len >= 52) {
        m_LastCharge.code = f.At<int32_t>(kPayResultAt);
        m_LastCharge.detailId = f.At<uint64_t>(24);
        m_LastCharge.balance = f.At<uint32_t>(44);
        ++m_LastCharge.answers;
        // SendCharge files a charge under the low 32 bits of its detail id, so the lookup has to
        // cut the id the same way: 0x100000001 is found under 1.
        auto it = m_ChargesSent.find(static_cast<uint32_t>(m_LastCharge.detailId));
        if (it != m_ChargesSent.end()) {
            // Saved once the center confirms a charge that was sent from here. Erasing the entry
            // keeps a repeated answer from writing the file again.
            if (m_LastCharge.code == 1) SaveAccounts();
            m_ChargesSent.erase(it);
        }
        std::snprintf(line, sizeof line, "charge %llu answered %d balance %u",
                      static_cast<unsigned long long>(m_LastCharge.detailId), m_LastCharge.code,
                      m_LastCharge.balance);
        Event(line);
    } else if (command == PayAnswerOf(kPayNoticeAudit) && len >= 40) {
        std::snprintf(line, sizeof line, "audit answered %d with %u records", f.At<int32_t>(kPayResultAt),
                      unsigned(f.At<uint16_t>(34)));
        Event(line);
    } else if (command == PayAnswerOf(kPayNoticeAccount) && len >= 28) {
        std::snprintf(line, sizeof line, "account notice answered %d", f.At<int32_t>(kPayResultAt));
        Event(line);
    }
}

// True means the notice went out, not that the center took it; the outcome appears later in
// m_LastCharge. It returns false for an unknown account or while the recharge link is not bound.
bool SPaySim::SendCharge(const std::string& account, uint32_t amount, uint16_t kind, uint64_t detailId) {
    auto it = m_Accounts.find(account);
    if (m_RechargeBound == 0 || it == m_Accounts.end()) return false;
    SPayPacket pak(48, kPayNoticeRecharge, ++m_Seq, m_Config.gameId, m_Config.gateId);
    pak.Put64(20, detailId);
    pak.Put32(28, it->second.id);
    pak.Put16(36, 5);
    pak.Put16(38, kind);
    pak.Put32(40, amount);
    // The sum and the pending entry are touched only after a successful send, so a charge that
    // never left changes nothing.
    if (!Send(m_Recharge, pak)) return false;
    it->second.recharged += amount;  // written to the file once the center confirms
    m_ChargesSent[static_cast<uint32_t>(detailId)] = account;
    return true;
}

bool SPaySim::SendAudit(uint32_t first, uint64_t from, uint64_t to) {
    if (m_RechargeBound == 0) return false;
    SPayPacket pak(52, kPayNoticeAudit, ++m_Seq, m_Config.gameId, m_Config.gateId);
    pak.Put32(20, first);
    pak.Put16(30, 5);
    pak.Put64(32, from);
    pak.Put64(40, to);
    // As with a charge, true says only that the request was sent; the answer is reported as an
    // event.
    return Send(m_Recharge, pak);
}

bool SPaySim::SendAccountNotice(const std::string& account) {
    const SPaySimAccount* a = FindAccount(account);
    if (m_RechargeBound == 0 || a == nullptr) return false;
    SPayPacket pak(60, kPayNoticeAccount, ++m_Seq, m_Config.gameId, m_Config.gateId);
    pak.Put32(20, a->id);
    // The name goes out in a field of 32 bytes, next to the id that AddAccount computed from it.
    pak.PutText(24, account.c_str(), 32);
    return Send(m_Recharge, pak);
}
