/*
 * Queues a player's mail requests as database procedure calls and turns their later results into
 * messages for the player's world. The DB methods pack a small context that begins with kDbId, a
 * sub code and the owner's id; it comes back with the result, and ProcessDBRet switches on the sub
 * code to pick the answer. Nothing is kept between call and result, so what the answer needs, such
 * as a page or a title, travels in the context. Send, money and plus calls also carry a ticket
 * that is registered once they are queued. Without an owner, set by Init, the calls are refused.
 */
#include "social/zor_cplayermail.h"

#include <algorithm>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_mailproto.h"

using namespace mailproto;

namespace {

// Keep value passed for a mail with a price above 0; other mail is passed kKeepDays.
constexpr int32_t kKeepPriced = 1;
constexpr int32_t kDayLimit = 500;
constexpr int32_t kDefaultCapacity = 100;
// ProcessDBRet compares these lengths with the one that comes back and does not parse a context of
// another length.
constexpr size_t kCtxSendLen = kDbContextMax;
constexpr size_t kCtxReturnLen = kDbContextMax;
// Id byte, sub code, two 32-bit fields and the page byte: 1 + 1 + 4 + 4 + 1 = 11.
constexpr size_t kCtxListLen = 11;
// MailFetch is sent only while content and attachments stay below this.
constexpr uint32_t kFetchMax = 3398;

void Log(const char* line) {
    SSysDbgLog(line, kSysLogItem, kSysLevelImportant, kSysLogNoDb);
}

SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(playerId) : nullptr;
}

// Takes a ticket for a money-moving call; registered once the call is queued.
uint32_t Ticket() {
    SCenterMailMgr* mgr = SGetCenterMailMgr();
    // Without a mail manager the ticket is 1, and Registered then has nowhere to record it.
    return mgr != nullptr ? mgr->QueryImportantOPTicket() : 1;
}

// Takes the return value of a procedure call that has already been made. A call that was not
// queued leaves its ticket unregistered, so the manager is told only of tickets whose call is
// under way.
bool Registered(int queued, uint32_t ticket) {
    if (queued == 0) return false;
    if (SCenterMailMgr* mgr = SGetCenterMailMgr()) mgr->RegImportantOPTicket(ticket);
    return true;
}

}  // namespace

// The callers below test the owner first, so the -1 is just a fallback.
int32_t SCPlayerMail::DbSelector() const {
    return m_Owner != nullptr ? m_Owner->GetAccount().dbSelector : -1;
}

// The direct way needs a world id above 0; without one nothing is sent and the result is false.
// The other way leaves that decision to SendMsgToPlayerWorld. Echoes and new-mail counts take the
// player's path, while lists, mail bodies and notifies go direct.
bool SCPlayerMail::ToWorld(const uint8_t* msg, uint32_t length, bool viaPath) const {
    if (m_Owner == nullptr) return false;
    if (viaPath) return m_Owner->SendMsgToPlayerWorld(msg, length);
    return m_Owner->GetWorldID() > 0 && SSendMsgToWorld(m_Owner->GetWorldID(), msg, length);
}

bool SCPlayerMail::DBQueryNewMail() {
    if (m_Owner == nullptr) return false;
    uint8_t ctx[10];
    // The last field is the ticket slot. Calls without a ticket write 0 there, so that anything
    // added behind it starts at byte 10 in each context.
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbCount).U32(m_Owner->GetID()).U32(0);
    return SDBCountNewMail(m_Owner->GetRoleName(), m_Owner->GetLevel(), ctx, sizeof ctx, DbSelector()) != 0;
}

bool SCPlayerMail::DBFetchMailList(uint8_t page, const char* senderFilter, const char* titleFilter,
                                   int32_t leftTimeFilter) {
    if (m_Owner == nullptr) return false;
    uint8_t ctx[kCtxListLen];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbList).U32(m_Owner->GetID()).U32(0).U8(page);
    // The page becomes a row offset: page 2 skips 2 * kListRows rows. The page also rides at byte
    // 10 of the context, where ProcessDBRet reads it back.
    return SDBGetMailList(m_Owner->GetRoleName(), senderFilter, titleFilter, leftTimeFilter, int(kListRows),
                          m_Owner->GetLevel(), int(page) * int(kListRows), ctx, sizeof ctx,
                          DbSelector()) != 0;
}

bool SCPlayerMail::DBFetchMail(uint32_t mailId) {
    if (m_Owner == nullptr) return false;
    uint8_t ctx[14];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbOpen).U32(m_Owner->GetID()).U32(0).U32(mailId);
    return SDBGetMail(mailId, ctx, sizeof ctx, DbSelector()) != 0;
}

// Looks the receiver up now and stores his id in the context, so that the result can notify him
// without another search by name. A receiver who is not found is stored as 0, and the mail is
// still queued under his name. The field after the id is the carries flag, 1 when money or an
// attachment is included; a price alone does not set it.
bool SCPlayerMail::DBSendMail(const char* receiver, const char* title, const uint8_t* content,
                              uint32_t contentLen, const uint8_t* attach, uint32_t attachLen, int32_t money,
                              int32_t price, uint8_t systemFlag) {
    if (m_Owner == nullptr || receiver == nullptr) return false;
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    SCPlayer* to = mgr != nullptr ? mgr->FindPlayerByName(receiver) : nullptr;
    // Taken before the context is packed, because the ticket is part of it.
    const uint32_t ticket = Ticket();
    uint8_t ctx[kCtxSendLen];
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbId)
        .U8(kDbSend)
        .U32(m_Owner->GetID())
        .U32(ticket)
        .U32(to != nullptr ? to->GetID() : 0)
        .U32(money != 0 || attachLen != 0 ? 1 : 0)
        .Text(title, kCtxSendTitle);
    // A configured maximum of 0 or less falls back to 100.
    const int32_t capacity = SPlayerCommonVar(kPlayerRecvmailMaxnum) > 0
                                 ? SPlayerCommonVar(kPlayerRecvmailMaxnum)
                                 : kDefaultCapacity;
    // A non-zero systemFlag passes 0 for both the day limit and the capacity, in place of 500 and
    // the configured maximum.
    const bool system = systemFlag != 0;
    return Registered(
        SDBSendMail(m_Owner->GetRoleName(), receiver, title, 0, 0, 0, SBinary{content, contentLen},
                    SBinary{attach, attachLen}, money, price, price > 0 ? kKeepPriced : kKeepDays,
                    system ? 0 : kDayLimit, system ? 0 : capacity, ctx, sizeof ctx, DbSelector()),
        ticket);
}

bool SCPlayerMail::DBFetchMailMoney(uint32_t mailId) {
    if (m_Owner == nullptr) return false;
    const uint32_t ticket = Ticket();
    uint8_t ctx[10];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbMoney).U32(m_Owner->GetID()).U32(ticket);
    return Registered(SDBFetchMailMoney(mailId, ctx, sizeof ctx, DbSelector()), ticket);
}

bool SCPlayerMail::DBFetchMailPlus(uint32_t mailId, const uint8_t* data, uint32_t length) {
    if (m_Owner == nullptr) return false;
    const uint32_t ticket = Ticket();
    uint8_t ctx[10];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbPlus).U32(m_Owner->GetID()).U32(ticket);
    // A zero length sends a null pointer, whatever data was.
    return Registered(SDBFetchMailPlus(mailId, SBinary{length != 0 ? data : nullptr, length}, ctx, sizeof ctx,
                                       DbSelector()),
                      ticket);
}

bool SCPlayerMail::DBDelMail(uint32_t mailId) {
    if (m_Owner == nullptr) return false;
    uint8_t ctx[10];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbDelete).U32(m_Owner->GetID()).U32(0);
    return SDBDeleteMail(mailId, ctx, sizeof ctx, DbSelector()) != 0;
}

// The title prefix comes from the string resources, so without them the return is refused before
// anything is queued. The sender's id and the title go into the context for the notify that
// ProcessDBRet sends on success.
bool SCPlayerMail::DBRetrurnMail(uint32_t mailId, uint32_t senderPlayerId, const char* title) {
    const SStringRes* res = SGetStringRes();
    if (m_Owner == nullptr || res == nullptr) return false;
    uint8_t ctx[kCtxReturnLen];
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbId)
        .U8(kDbReturn)
        .U32(m_Owner->GetID())
        .U32(0)
        .U32(senderPlayerId)
        .Text(title, kCtxReturnTitle);
    return SDBReturnMail(int(mailId), res->MailResString(kStrReturnPrefix), kKeepDays, ctx, sizeof ctx,
                         DbSelector()) != 0;
}

// True means that the answer was handed on, not that the mail operation worked; that is what
// result tells the player.
bool SCPlayerMail::SendEchoResult(int16_t result) {
    if (m_Owner == nullptr) return false;
    uint8_t msg[8];
    SByteWriter(msg, sizeof msg).U8(kCenterModule).U8(kCEcho).U32(m_Owner->GetID()).I16(result);
    return ToWorld(msg, sizeof msg, true);
}

// Called on the facet of the player who is to be told, while sender names the other party. The
// last byte before the texts holds carries in its high four bits and returned in bit 0: a mail
// with money gives 0x10, a returned one 0x01.
bool SCPlayerMail::SendNewMailNotify(const char* sender, uint32_t carries, const char* title,
                                     uint32_t returned) {
    if (m_Owner == nullptr) return false;
    uint8_t msg[7 + kNameField + kTitleField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule)
        .U8(kCNewMail)
        .U32(m_Owner->GetID())
        .U8(uint8_t((carries << 4) | (returned != 0 ? 1 : 0)));
    out.Text(sender, kNameField).Text(title, kTitleField);
    return ToWorld(msg, sizeof msg, false);
}

void SCPlayerMail::ProcessDBRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // Six bytes are the id byte, the sub code and the player id; anything shorter is dropped
    // before ctx[1] is read.
    if (m_Owner == nullptr || ctx == nullptr || length < 6) return;
    // Success needs an execution code of 0 and a return code other than 0. The list branch tests
    // the codes itself, because its return code is a page bound and 0 is a valid one.
    const bool ok = result->GetExeCode() == 0 && result->GetRetCode() != 0;
    const int16_t r = ok ? kResultOk : kResultFailed;
    switch (ctx[1]) {
        case kDbCount: {
            uint32_t count = 0;
            if (!ok || result->GetRowCount() == 0) return;
            result->GetData(0, 0, count);
            uint8_t msg[8];
            SByteWriter(msg, sizeof msg)
                .U8(kCenterModule)
                .U8(kCNewCount)
                .U32(m_Owner->GetID())
                .U16(uint16_t(count));
            ToWorld(msg, sizeof msg, true);
            return;
        }
        case kDbList: {
            if (result->GetExeCode() != 0 || length != kCtxListLen || result->GetRetCode() == -1) return;
            const int32_t bound = result->GetRetCode();
            // The message buffer has room for kListRows records, so further rows are cut off.
            const uint32_t rows = std::min<uint32_t>(result->GetRowCount(), kListRows);
            uint8_t page = ctx[10];
            // The bound is the highest page the reply may name: with a bound of 2, a request for
            // page 5 is answered as page 2.
            if (bound < int32_t(page)) page = uint8_t(bound);
            uint8_t msg[kCListHead + kListRows * kListRecordLen];
            SByteWriter out(msg, sizeof msg);
            out.U8(kCenterModule)
                .U8(kCList)
                .U32(m_Owner->GetID())
                .U8(page)
                .I16(int16_t(rows))
                .U16(uint16_t(bound));
            for (uint32_t row = 0; row < rows; ++row) {
                SMailBasicDesc d;
                int state = 0, senderType = 0, mailType = 0, hasPlus = 0, left = 0;
                result->GetData(row, 0, d.id);
                result->GetData(row, 1, d.sender, sizeof d.sender);
                result->GetData(row, 2, d.title, sizeof d.title);
                result->GetData(row, 3, state);
                result->GetData(row, 4, senderType);
                result->GetData(row, 5, mailType);
                result->GetData(row, 6, d.money);
                result->GetData(row, 7, d.price);
                result->GetData(row, 8, hasPlus);
                result->GetData(row, 9, left);
                // A text that fills its whole field could arrive without an end mark, so the last
                // byte is forced to 0.
                d.sender[kNameField - 1] = 0;
                d.title[kTitleField - 1] = 0;
                d.state = state;
                d.senderType = senderType;
                d.mailType = mailType;
                d.hasPlus = hasPlus;
                // A negative remaining time becomes 0; cast directly, -1 would turn into
                // 4294967295.
                d.timeLeft = uint32_t(std::max(left, 0));
                d.Write(out);
            }
            ToWorld(msg, uint32_t(out.Pos()), false);
            return;
        }
        case kDbOpen: {
            if (!ok || result->GetRowCount() == 0) return;
            uint32_t mailId = 0;
            const unsigned char* content = nullptr;
            const unsigned char* attach = nullptr;
            result->GetData(0, 0, mailId);
            const uint32_t contentLen = result->GetData(0, 1, const_cast<unsigned char*&>(content));
            const uint32_t attachLen = result->GetData(0, 2, const_cast<unsigned char*&>(attach));
            // Content and attachment together must stay below the limit: 3397 bytes go out, 3398
            // are dropped without an answer.
            if (contentLen + attachLen >= kFetchMax) return;
            uint8_t msg[kCMailHead + kFetchMax];
            SByteWriter out(msg, sizeof msg);
            out.U8(kCenterModule).U8(kCMail).U32(m_Owner->GetID()).U32(mailId).I16(int16_t(contentLen));
            out.I16(int16_t(attachLen)).Bytes(content, contentLen).Bytes(attach, attachLen);
            if (out.Ok()) ToWorld(msg, uint32_t(out.Pos()), false);
            return;
        }
        case kDbSend: {
            if (length != kCtxSendLen) return;
            SByteReader in(ctx, length);
            // Skips the id byte, sub code, player id and ticket: 1 + 1 + 4 + 4 = 10 bytes.
            in.Skip(10);
            const uint32_t receiverId = in.U32();
            const uint32_t carries = in.U32();
            char title[kCtxSendTitle];
            in.Text(title, sizeof title);
            if (!SendEchoResult(r)) Log("Mail send mail failed ,item lost,world buffer overflow");
            // The receiver is told only when the mail went through and he is online at this
            // moment, which may have changed since the call was queued.
            if (ok)
                if (SCPlayer* to = Online(receiverId))
                    to->GetMail().SendNewMailNotify(m_Owner->GetRoleName(), carries, title, 0);
            return;
        }
        case kDbMoney:
            if (!SendEchoResult(r)) Log("Mail fetch money result failed,world buffer overflow");
            return;
        case kDbPlus:
            if (!SendEchoResult(r)) Log("Mail fetch plus result failed,world buffer overflow");
            return;
        case kDbDelete:
            SendEchoResult(r);
            return;
        case kDbReturn: {
            // Sent before the length test, so the player gets his answer even if the context
            // cannot supply the notify to the sender.
            SendEchoResult(r);
            if (!ok || length != kCtxReturnLen) return;
            SByteReader in(ctx, length);
            in.Skip(10);
            const uint32_t senderId = in.U32();
            char title[kCtxReturnTitle];
            in.Text(title, sizeof title);
            if (SCPlayer* sender = Online(senderId))
                sender->GetMail().SendNewMailNotify(m_Owner->GetRoleName(), 0, title, 1);
            return;
        }
        default:
            return;
    }
}

void SCenterSendMailMsg(SCPlayer* player, int32_t index) {
    const SStringRes* res = SGetStringRes();
    // The id of the text comes from the string resources, so without them no message is sent.
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->MailResStringID(index), index, 7, 0, 0);
}
