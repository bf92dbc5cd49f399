/*
 * Carries player mail and system mail between the worlds, the database and the scripts. A world
 * message enters at ProcessWorldMsg, which checks its length and hands the request to the mail
 * facet of the player it names; the database result comes back to that player's facet through
 * ProcessDbRet. System mail does not go through the facet's database calls: SysSendMail and
 * SysSendMailToAll call the database directly, while SendMailToPlayer and its cross-server form
 * pack a script call for a world or a child server. Tickets in the call contexts let ProcessDbRet
 * lower m_InFlight when a result returns.
 */
#include "social/zor_centermailmgr.h"

#include <cstdlib>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_cplayermail.h"
#include "social/zor_mailproto.h"

using namespace mailproto;

namespace {

constexpr uint32_t kGMWorld = 1;
constexpr size_t kWListLen = 264;
// Six bytes of head and four of mail id. The head holds the kind in byte 1 and the player's id
// from offset 2.
constexpr size_t kWMailLen = 10;
constexpr size_t kWReturnLen = 283;
constexpr int32_t kMailCallRoom = 4096;

const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// Title 1..254 and content 1..511 characters, money and price not negative.
bool Storable(const char* title, const char* content, int32_t money, int32_t price) {
    return TextFits(title, kSysTitleMax) && TextFits(content, kSysContentMax) && money >= 0 && price >= 0;
}

// An empty or null sender takes the default name from the string resources, or an empty name when
// there are none.
const char* DefaultSender(const char* sender) {
    if (sender != nullptr && sender[0] != 0) return sender;
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->MailResString(kStrDefaultSender) : "";
}

}  // namespace

SCenterMailMgr::~SCenterMailMgr() = default;

bool SCenterMailMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The counters are reset before the object is published, so no script call can run against old
    // values.
    m_Ticket = 0;
    m_InFlight = 0;
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterMailMgr"}) ||
        !env->SetGlobal("CMailMgr")) {
        SSysDbgLog("SCenterMailMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

SCPlayer* SCenterMailMgr::Requester(const uint8_t* data, int32_t length) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && length >= 6 ? mgr->FindPlayer(SByteReader(data, size_t(length)).At<uint32_t>(2))
                                         : nullptr;
}

void SCenterMailMgr::ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) {
    if (data == nullptr || length < 2 || data[1] >= kWNum) return;
    // System mail is handled before the lookup because its two-byte head has no player id;
    // Requester would read other fields as one.
    if (data[1] == kWSysMail) return ProcessReqSendSysMail(worldId, data, length);
    SCPlayer* player = Requester(data, length);
    if (player == nullptr) return;
    SCPlayerMail& mail = player->GetMail();
    SByteReader in(data, size_t(length));
    in.Skip(6);
    const size_t len = size_t(length);
    switch (data[1]) {
        case kWList: {
            if (len != kWListLen) return;
            const uint8_t page = in.U8();
            const uint8_t flags = in.U8();
            char text[kTitleField];
            in.Text(text, sizeof text);
            // Searches by text are not served.
            if (text[0] != 0) return;
            const int32_t left = (flags & Maildef::mail_filter_lefttime) != 0 ? std::atoi(text) : -1;
            const char* sender = (flags & Maildef::mail_filter_sendername) != 0 ? text : "";
            const char* title = (flags & Maildef::mail_filter_title) != 0 ? text : "";
            if (!mail.DBFetchMailList(page, sender, title, left))
                SCenterSendMailMsg(player, Maildef::mail_op_sysbusy);
            return;
        }
        case kWOpen:
            if (len == kWMailLen && !mail.DBFetchMail(in.U32()))
                SCenterSendMailMsg(player, Maildef::mail_op_sysbusy);
            return;
        case kWSend: {
            if (len < kWSendHead) return;
            char receiver[kNameField];
            char title[kTitleField];
            in.Text(receiver, sizeof receiver).Text(title, sizeof title);
            const int32_t money = in.I32();
            const int32_t price = in.I32();
            const uint16_t contentLen = in.U16();
            const uint16_t attachLen = in.U16();
            const uint8_t system = in.U8();
            // The total must match exactly and the attachments must be whole records: 5 bytes of
            // content and two records need kWSendHead + 5 + 2 * kRecordLen. A mismatch is dropped
            // with no answer.
            if (len != kWSendHead + contentLen + attachLen || attachLen % kRecordLen != 0) return;
            const uint8_t* content = in.Take(contentLen);
            const uint8_t* attach = in.Take(attachLen);
            // The echo is tried only when the database call was not made. The log line is written
            // only when the echo fails too, as then the world has not been told that the mail did
            // not go out.
            if (!mail.DBSendMail(receiver, title, content, contentLen, attach, attachLen, money, price,
                                 system) &&
                !mail.SendEchoResult(kResultBusy))
                SSysDbgLog("Mail send mail failed ,item lost,world buffer overflow", kSysLogItem,
                           kSysLevelImportant, kSysLogNoDb);
            return;
        }
        case kWMoney:
            if (len != kWMailLen) return;
            if (!mail.DBFetchMailMoney(in.U32()) && !mail.SendEchoResult(kResultBusy))
                SSysDbgLog("Mail fetch money result failed,world buffer overflow", kSysLogItem,
                           kSysLevelImportant, kSysLogNoDb);
            return;
        case kWPlus: {
            const uint32_t mailId = in.U32();
            const int16_t rest = in.I16();
            // The signed length is tested for a negative value before the cast, since size_t(-1)
            // would be huge. The 12 is the six-byte head, the mail id and the length field itself:
            // 6 + 4 + 2.
            if (!in.Ok() || rest < 0 || len != 12 + size_t(rest) || size_t(rest) % kRecordLen != 0) return;
            if (!mail.DBFetchMailPlus(mailId, in.Take(size_t(rest)), uint32_t(rest)) &&
                !mail.SendEchoResult(kResultBusy))
                SSysDbgLog("Mail fetch plus result failed,world buffer overflow", kSysLogItem,
                           kSysLevelImportant, kSysLogNoDb);
            return;
        }
        case kWDelete:
            if (len == kWMailLen && !mail.DBDelMail(in.U32())) mail.SendEchoResult(kResultBusy);
            return;
        case kWReturn: {
            if (len != kWReturnLen) return;
            const uint32_t mailId = in.U32();
            char sender[kNameField];
            char title[kTitleField];
            in.Text(sender, sizeof sender).Text(title, sizeof title);
            SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
            // An original sender who is offline is passed on as id 0.
            SCPlayer* owner = mgr != nullptr ? mgr->FindPlayerByName(sender) : nullptr;
            // Every return is answered: a call that cannot be queued reports the busy database.
            if (!mail.DBRetrurnMail(mailId, owner != nullptr ? owner->GetID() : 0, title))
                mail.SendEchoResult(kResultBusy);
            return;
        }
        default:
            // The remaining kinds below kWNum all ask for the new-mail query.
            return ProcessReqNewmail(mail);
    }
}

void SCenterMailMgr::ProcessReqNewmail(SCPlayerMail& mail) {
    mail.DBQueryNewMail();
}

void SCenterMailMgr::ProcessReqSendSysMail(uint32_t, const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char receiver[kNameField];
    char sender[kNameField];
    char title[kTitleField];
    const uint8_t mailType = in.U8();
    in.Text(receiver, sizeof receiver).Text(sender, sizeof sender).Text(title, sizeof title);
    const int32_t money = in.I32();
    const int32_t price = in.I32();
    const uint16_t contentLen = in.U16();
    const uint16_t attachLen = in.U16();
    const int32_t db = in.I32();
    // The fields above are read without separate checks; in.Ok() rejects them together if the
    // message was too short. Empty content, broken records and more than kPlusMax attachments are
    // refused too.
    if (!in.Ok() || size_t(length) != kWSysMailHead + contentLen + attachLen || contentLen == 0 ||
        attachLen % kRecordLen != 0 || attachLen > kPlusMax * kRecordLen)
        return;
    char content[kContentMax];
    if (contentLen > sizeof content) return;
    in.Text(content, contentLen);
    const uint8_t* attach = in.Take(attachLen);
    SysSendMail(receiver, title, content, mailType, money, price, attachLen != 0 ? attach : nullptr,
                attachLen, sender, db);
}

bool SCenterMailMgr::SysSendMail(const char* receiver, const char* title, const char* content,
                                 int32_t mailType, int32_t money, int32_t price, const uint8_t* records,
                                 uint32_t recordBytes, const char* sender, int32_t databaseSelector,
                                 uint8_t* context, uint32_t contextLength, bool notify, uint64_t token) {
    if (receiver == nullptr || receiver[0] == 0 || !Storable(title, content, money, price)) return false;
    const uint32_t ticket = QueryImportantOPTicket();
    const char* from = DefaultSender(sender);
    // Under a data limit, only a call with a selector other than -1 goes on.
    if (databaseSelector == -1 && SIsCurSvrDataLimit()) return false;
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    // An online receiver is told before the database call is made. The second argument is 1 if the
    // mail has money or records: money 0 with one record gives 1, and neither gives 0.
    if (SCPlayer* to = notify && mgr != nullptr ? mgr->FindPlayerByName(receiver) : nullptr)
        to->GetMail().SendNewMailNotify(from, money > 0 || recordBytes > 0 ? 1 : 0, title, 0);
    uint8_t ctx[6];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbSysMail).U32(ticket);
    // A caller that brings its own context also keeps its own account: no ticket is registered for
    // it here.
    const bool own = context == nullptr;
    // The content length includes the terminator, so "Hi" is passed as 3 bytes.
    if (SDBSendMail(from, receiver, title, token, kSenderTypeSys, mailType,
                    SBinary{content, uint32_t(std::strlen(content) + 1)}, SBinary{records, recordBytes},
                    money, price, kKeepDays, 0, 0, own ? ctx : context,
                    own ? uint32_t(sizeof ctx) : contextLength, databaseSelector) == 0)
        return false;
    // Registered only after the call has been accepted, because a failed one brings no result to
    // settle the ticket.
    if (own) RegImportantOPTicket(ticket);
    return true;
}

int32_t SCenterMailMgr::ScriptSysSendMail(const char* receiver, const char* title, const char* content,
                                          int32_t mailType, int32_t money, int32_t price) {
    return SysSendMail(receiver, title, content, mailType, money, price, nullptr, 0, nullptr, -1) ? 1 : 0;
}

bool SCenterMailMgr::SysSendMailToAll(const char* title, const char* content, int32_t mailType, int32_t money,
                                      int32_t price, const uint8_t* records, uint32_t recordBytes,
                                      int32_t lastValue, const char* sender) {
    if (SIsCurSvrDataLimit() || !Storable(title, content, money, price) || lastValue < 0) return false;
    // Nothing waits for this call: its context carries no ticket.
    uint8_t ctx[6];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbSysMail).U32(0);
    return SDBSendMailToAll(DefaultSender(sender), title, 0, kSenderTypeGM, mailType,
                            SBinary{content, uint32_t(std::strlen(content) + 1)},
                            SBinary{records, recordBytes}, money, price, kKeepDays, 0, 0, lastValue, ctx,
                            sizeof ctx, -1) != 0;
}

void SCenterMailMgr::NotifyToAll(const char* sender, uint32_t carries, const char* title, uint32_t returned) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    if (mgr == nullptr) return;
    // The manager holds the cursor of this walk, so it must be restarted first, and nothing inside
    // the loop may start another walk.
    mgr->RestartIterPlayer();
    while (SCPlayer* player = mgr->NextIterPlayer())
        player->GetMail().SendNewMailNotify(sender, carries, title, returned);
}

void SCenterMailMgr::NotifyToPly(const char* name, const char* sender, uint32_t carries, const char* title,
                                 uint32_t returned) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    SCPlayer* player = mgr != nullptr && name != nullptr ? mgr->FindPlayerByName(name) : nullptr;
    if (player != nullptr) player->GetMail().SendNewMailNotify(sender, carries, title, returned);
}

void SCenterMailMgr::SendMailToPlayer(const char* receiver, const char* title, const char* content,
                                      int32_t mailType, int32_t money, int32_t price, int32_t genre,
                                      int32_t detail, int32_t particular, int32_t level, int32_t count,
                                      uint32_t bound, int32_t spare, int32_t lifetime,
                                      int32_t databaseSelector) {
    uint8_t buf[kMailCallRoom];
    // The arguments go out in the order in which the script function takes them, so a change here
    // has to be matched on the receiving side.
    const uint32_t len = SPackRPCCall(
        SC2WRPCPackHeader, buf, kMailCallRoom, "GM:SendMailToPlayer", OrEmpty(receiver), OrEmpty(title),
        OrEmpty(content), int(mailType), int(money), int(price), int(genre), int(detail), int(particular),
        int(level), int(count), bound, int(spare), int(lifetime), int(databaseSelector));
    // A packed length of 0 means that no message was built, so nothing is sent.
    if (len != 0) SSendMsgToWorld(kGMWorld, buf, len);
}

void SCenterMailMgr::CrossSendMailToPlayer(int32_t childServerId, const char* receiver, const char* title,
                                           const char* content, int32_t mailType, int32_t money,
                                           int32_t price, int32_t genre, int32_t detail, int32_t particular,
                                           int32_t level, int32_t count, uint32_t bound, int32_t spare,
                                           int32_t lifetime) {
    SGCrossSvr* cross = SGetCrossSvr();
    // FindValidChildSvr turns the server id into the number used for sending. A negative number,
    // or no cross-server module, drops the mail.
    const int32_t child = cross != nullptr ? cross->FindValidChildSvr(childServerId) : -1;
    if (child < 0) return;
    uint8_t buf[kMailCallRoom];
    // CMailMgr is the name under which Init publishes this class, so the child's own
    // SendMailToPlayer takes the call and passes it to its world.
    const uint32_t len =
        SPackRPCCall(SWS2GRPCPackHeader, buf, kMailCallRoom, "CMailMgr:SendMailToPlayer", OrEmpty(receiver),
                     OrEmpty(title), OrEmpty(content), int(mailType), int(money), int(price), int(genre),
                     int(detail), int(particular), int(level), int(count), bound, int(spare), int(lifetime));
    if (len != 0) SSendMsgToChildSvr(uint32_t(child), buf, len);
}

void SCenterMailMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < 2) return;
    SByteReader in(ctx, length);
    // These contexts keep their ticket at offset 2, where the others have the player's id, so they
    // must be handled before the player lookup.
    if (ctx[1] == kDbSysMail || ctx[1] == 8) {
        // The test of m_InFlight keeps the count from going below zero when a result arrives that
        // is no longer counted, for example after Init has reset it.
        if (in.At<uint32_t>(2) != 0 && m_InFlight > 0) --m_InFlight;
        return;
    }
    // Ten bytes cover the player's id at offset 2 and the ticket at offset 6: 6 + 4.
    if (length < 10) return;
    // The money-moving calls carry their ticket at offset 6, the others 0.
    if (in.At<uint32_t>(6) != 0 && m_InFlight > 0) --m_InFlight;
    // The count is already lowered at this point, so a result for a player who has left still
    // settles its ticket.
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    SCPlayer* player = mgr != nullptr ? mgr->FindPlayer(in.At<uint32_t>(2)) : nullptr;
    if (player != nullptr) player->GetMail().ProcessDBRet(result);
}
