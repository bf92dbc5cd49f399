/*
 * Carries a player's mail requests from the client to the center and the center's answers back,
 * while keeping the last fetched list page and the one opened mail in memory. Requests look up
 * mails in that cache, so a list must be fetched before a mail can be opened, and a mail opened
 * before its money or attachments are taken. An operation that changes a mail sets m_Pending, and
 * the center's echo, which names no operation, is routed by it. Payments and removed items are
 * recorded in m_Fetch or m_Send first, so that a failing echo can give them back.
 */
#include "social/zor_wplayermailagent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_inventory.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_mailproto.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"

using namespace mailproto;

namespace {

// Smallest gap between two timed requests: 100 ms after the last accepted one is refused, 101 ms
// passes.
constexpr uint32_t kOpIntervalMs = 101;
// The player's counter that holds the logout while a money or item operation is in flight.
constexpr uint32_t kMailCounter = 2;
// The shared slot of the switch that lets players send mail.
constexpr int32_t kSendSwitch = 4;
constexpr int kStatMailTax = 12;
constexpr int32_t kMoneyReasonNone = -1;
constexpr int32_t kMoneyReasonGiveBack = 11;
constexpr int32_t kMoneyEventPrice = 20;
constexpr int32_t kMoneyEventTaken = 10;
constexpr int32_t kMoneyEventSend = 19;
constexpr int32_t kGainMail = 6;
constexpr int32_t kGainBack = 1;
constexpr int32_t kRemoveSend = 7;
constexpr int32_t kDestroySent = 47;
constexpr int32_t kLogTaken = 34;
constexpr int32_t kLogBack = 35;
constexpr int32_t kGameEventMailSent = 60;
constexpr int32_t kPlaceAny = 15;
// A cell byte of 255 asks for no particular cell; it is stored as -1 in m_Fetch.
constexpr uint8_t kCellAny = 0xFF;
constexpr int kItemCfgStackCol = 17;
constexpr size_t kMailPacketMax = 3409;

int32_t Cfg(int key) {
    return SPlayerCommonVar(key);
}

// Records money or items that could not be credited, returned or mailed on, so that the loss can
// be traced by player and amount.
void Log(const std::string& line) {
    SSysDbgLog(line.c_str(), kSysLogItem, kSysLevelImportant, kSysLogNoDb);
}

}  // namespace

// The operation clock starts at the current time, not at zero, so a list or open request within
// the first 101 ms is refused as too fast.
void SWPlayerMailAgent::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_LastOpTime = SGetMilliSecondes();
    m_List.clear();
    m_List.reserve(kListRows);
    m_OpenIndex = -1;
    m_PlusCount = 0;
    m_Pending = kPendNone;
}

void SWPlayerMailAgent::Unit() {
    ClearCache();
    m_Pending = kPendNone;
    m_PlayerIndex = -1;
}

// m_OpenIndex is a row number in m_List, so the two are dropped together; an index left behind
// would point into an empty or newly filled list.
void SWPlayerMailAgent::ClearCache() {
    m_List.clear();
    m_OpenIndex = -1;
}

// A linear search over one list page. The result is valid only until the list is next replaced,
// which is why the echo handlers search again by mail id instead of keeping an index.
int32_t SWPlayerMailAgent::FindInListCache(uint32_t mailId) const {
    for (size_t i = 0; i < m_List.size(); ++i)
        if (m_List[i].id == mailId) return int32_t(i);
    return -1;
}

SPlayer* SWPlayerMailAgent::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Accepts a request and restarts the interval; a refused request leaves the time alone, so
// repeated tries do not push the next accepted one further away.
bool SWPlayerMailAgent::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    // The unsigned subtraction stays right when the millisecond counter wraps: a last time of
    // 4294967290 and a now of 100 give 106, which passes.
    if (now - m_LastOpTime < kOpIntervalMs) return false;
    m_LastOpTime = now;
    return true;
}

void SWPlayerMailAgent::Msg(int32_t index) const {
    SWorldSendMailMsg(m_PlayerIndex, index);
}

// Puts a six-byte head (module, sub and the u32 player id) before the body. Returns false when the
// player is not valid, the message does not fit or sending fails; callers with an operation in
// flight then run its echo handler themselves.
bool SWPlayerMailAgent::ToCenter(uint8_t sub, const uint8_t* body, size_t length) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    uint8_t msg[kWSendHead + kContentMax + kPlusMax * kRecordLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(sub).U32(player->GetID()).Bytes(body, length);
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// Marks an operation as in flight and raises the logout counter. Each Begin needs exactly one End,
// or the counter stays raised; deleting and returning set m_Pending directly and must not go
// through End.
void SWPlayerMailAgent::Begin(int32_t pending) {
    if (SPlayer* player = Owner()) player->IncCounter(kMailCounter, 1);
    m_Pending = pending;
}

// The echo handlers call this before anything else can start, because SendMoneyMail refuses to run
// while m_Pending is set.
void SWPlayerMailAgent::End() {
    if (SPlayer* player = Owner()) player->DecCounter(kMailCounter, 1);
    m_Pending = kPendNone;
}

// Charges the price the sender put on a mail. Nothing is recorded in the statistics or the log
// unless the payment succeeded, and the caller must keep the amount in m_Fetch.paid so that a
// failed fetch can refund it.
bool SWPlayerMailAgent::PayPrice(SPlayer& player, int32_t price, const char* sender) {
    if (!player.Pay(price, kMoneyReasonNone, 0)) return false;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMailTax, price);
    if (price >= Cfg(kPlayerMoneyChgLogline))
        SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, -price, kMoneyEventPrice, 0, sender);
    return true;
}

// Refunds an amount; zero or less does nothing, so callers may pass a payment that was never made.
// A refund that fails is logged and not tried again.
void SWPlayerMailAgent::GiveBack(SPlayer& player, int32_t amount, const char* what) {
    if (amount > 0 && !player.Earn(amount, kMoneyReasonGiveBack, 0, 1))
        Log(std::string(player.GetName()) + what + std::to_string(amount));
}

// ---- list and open

void SWPlayerMailAgent::ProcessReqFetchMailList(const uint8_t* data, int32_t length) {
    // The pending check comes before the time check, so a request refused for a running operation
    // does not use up the interval.
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    if (!ChkOpTime()) return Msg(Maildef::mail_op_toofast);
    char text[kTitleField];
    SByteReader(data, size_t(length)).Skip(4).Text(text, sizeof text);
    ReqFetchListToCenter(data[2], data[3], text);
}

bool SWPlayerMailAgent::ReqFetchListToCenter(uint8_t page, uint8_t flags, const char* text) {
    uint8_t body[2 + kTitleField];
    SByteWriter out(body, sizeof body);
    out.U8(page).U8(flags).Text(text, kTitleField);
    return ToCenter(kWList, body, out.Pos());
}

bool SWPlayerMailAgent::ReqNewmailCount() {
    return ToCenter(kWNewmail, nullptr, 0);
}

// Replaces the cached page with the center's and passes the same rows on to the client. The old
// cache is cleared only after the message has been checked, so a malformed one leaves the present
// list in use.
void SWPlayerMailAgent::ProcessMailList(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(6);
    const uint8_t page = in.U8();
    const int16_t rows = in.I16();
    const uint16_t bound = in.U16();
    // The rest of the message must be exactly the announced rows: with rows = 3, three records
    // must be left, no more and no less. This also keeps the copy below inside the buffer, which
    // is sized for kListRows.
    if (!in.Ok() || rows < 0 || size_t(rows) > kListRows || in.Left() != size_t(rows) * kListRecordLen)
        return;
    ClearCache();
    for (int16_t i = 0; i < rows; ++i) {
        SMailBasicDesc desc;
        desc.Read(in);
        m_List.push_back(desc);
    }
    uint8_t msg[7 + kListRows * kListRecordLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kFamily).U8(kMsgList).U8(page).I16(rows).U16(bound).Bytes(data + kCListHead,
                                                                     size_t(rows) * kListRecordLen);
    if (SPlayer* player = Owner()) player->SendMsgToClient(msg, uint32_t(out.Pos()), 1);
}

// Opens a mail of the cached list. If it is already the open one it is sent again from memory
// without asking the center; otherwise the open mail is closed first, and the new one becomes
// current only when ProcessMailFetch has decoded it.
void SWPlayerMailAgent::ProcessReqFetchMail(const uint8_t* data, int32_t length) {
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    if (!ChkOpTime()) return Msg(Maildef::mail_op_toofast);
    const uint32_t mailId = SByteReader(data, size_t(length)).At<uint32_t>(2);
    const int32_t index = FindInListCache(mailId);
    if (index < 0) return Msg(Maildef::mail_op_failed);
    if (m_OpenIndex >= 0) {
        if (m_OpenIndex == index) {
            SendCurMailToClient();
            return;
        }
        CloseCurMail();
    }
    uint8_t body[4];
    SByteWriter(body, sizeof body).U32(mailId);
    ToCenter(kWOpen, body, sizeof body);
}

// Takes in an opened mail: id, content length, attachment length, then the content and the
// attachment records. A reply whose mail is no longer in the list, or whose lengths do not add up
// to the remaining bytes, is dropped.
void SWPlayerMailAgent::ProcessMailFetch(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(6);
    const uint32_t mailId = in.U32();
    const int16_t contentLen = in.I16();
    const int16_t plusLen = in.I16();
    const int32_t index = FindInListCache(mailId);
    if (!in.Ok() || index < 0 || contentLen < 0 || plusLen < 0 ||
        in.Left() != size_t(contentLen) + size_t(plusLen))
        return;
    SMailBasicDesc& desc = m_List[size_t(index)];
    desc.state = Maildef::mail_state_opened;
    desc.hasPlus = plusLen != 0 ? 1 : 0;
    const uint8_t* content = in.Take(size_t(contentLen));
    // The attachments are repaired in a copy, then read record by record.
    uint8_t plus[kPlusMax * kRecordLen + kRecordLen];
    // Records are decoded into this local array, so m_Plus, m_PlusCount and m_OpenIndex change
    // only after the whole attachment block has proved readable.
    SItemTransferDataV3 records[kPlusMax] = {};
    int32_t count = 0;
    if (plusLen != 0) {
        if (size_t(plusLen) > sizeof plus) return;
        in.Bytes(plus, size_t(plusLen));
        OnErrorData(plus, uint32_t(plusLen));
        const SItemTransHelper helper;
        uint32_t at = 0;
        while (at < uint32_t(plusLen) && count < int32_t(kPlusMax)) {
            const uint32_t used =
                helper.LoadItemTransferDataV4(plus + at, uint32_t(plusLen) - at, &records[count]);
            // A record that consumes no bytes would keep the loop at the same position, so
            // decoding gives up here.
            if (used == 0) return;
            at += used;
            ++count;
        }
        // The loop also ends at kPlusMax records; bytes left over then mean more attachments than
        // the agent can hold, and the mail is not opened.
        if (at != uint32_t(plusLen)) return;
    }
    m_OpenIndex = index;
    m_PlusCount = count;
    // At most 511 characters of the content stay, always ended.
    const size_t kept = std::min(sizeof m_Content - 1, size_t(contentLen));
    SByteReader(content, size_t(contentLen)).Bytes(m_Content, kept);
    m_Content[kept] = 0;
    for (int32_t i = 0; i < count; ++i) m_Plus[i] = records[i];
    SendCurMailToClient();
    ReqNewmailCount();
}

// Rewrites the leading u16 of each record to 3 when the first record shows a version below 3 but
// the block length fits kRecordLen records. Must run before decoding, which reads the data it
// changes.
void SWPlayerMailAgent::OnErrorData(uint8_t* data, uint32_t length) {
    if (data == nullptr || length < 1) return;
    const uint16_t version = SByteReader(data, length).At<uint16_t>(0);
    // The block is left alone when the version is already 3 or more, when the length is not a
    // multiple of kRecordLen, when it is a multiple of 473, or when it is 480 or less. A block of
    // 946 bytes, twice 473, is therefore not touched.
    if (version >= 3 || length % kRecordLen != 0 || length % 473 == 0 || length <= 480) return;
    for (uint32_t at = 0; at < length; at += uint32_t(kRecordLen)) SByteWriter(data + at, 2).U16(3);
}

// Sends the open mail as it now stands in memory, so attachments already taken are absent. Returns
// false when no mail is open.
bool SWPlayerMailAgent::SendCurMailToClient() {
    SPlayer* player = Owner();
    if (player == nullptr || m_OpenIndex < 0) return false;
    const size_t contentLen = strnlen(m_Content, sizeof m_Content - 1) + 1;
    const size_t plusBytes = size_t(m_PlusCount) * kRecordLen;
    // The 10 is the message head: family, kind, u32 id and two u16 lengths. Content and
    // attachments may take up to 3398 bytes together, which gives a message of 3408.
    if (contentLen + plusBytes + 10 >= kMailPacketMax) return false;
    uint8_t msg[kMailPacketMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(kFamily).U8(kMsgMail).U32(m_List[size_t(m_OpenIndex)].id).U16(uint16_t(contentLen));
    out.U16(uint16_t(plusBytes)).Bytes(m_Content, contentLen);
    for (int32_t i = 0; i < m_PlusCount; ++i) out.Raw(m_Plus[i]);
    return out.Ok() && player->SendMsgToClient(msg, uint32_t(out.Pos()), 1);
}

// ---- money and attachments

void SWPlayerMailAgent::ProcessReqFetchMoney(const uint8_t*, int32_t) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    if (!ChkOpTime()) return Msg(Maildef::mail_op_toofast);
    if (m_OpenIndex < 0 || m_List[size_t(m_OpenIndex)].money < 1) return Msg(Maildef::mail_op_failed);
    const SMailBasicDesc& mail = m_List[size_t(m_OpenIndex)];
    if (mail.price < 0) return Msg(Maildef::mail_op_failed);
    if (mail.price > 0 && mail.price > player->GetItemList().GetItemboxMoney())
        return Msg(Maildef::mail_op_notenouph_money);
    // The mail's data is copied because the list row may be replaced before the echo comes, and
    // the echo needs the amounts, sender and title.
    m_Fetch = SPendFetch();
    m_Fetch.mailId = mail.id;
    m_Fetch.money = mail.money;
    std::memcpy(m_Fetch.sender, mail.sender, sizeof m_Fetch.sender);
    std::memcpy(m_Fetch.title, mail.title, sizeof m_Fetch.title);
    if (mail.price > 0) {
        if (!PayPrice(*player, mail.price, mail.sender)) return Msg(Maildef::mail_op_notenouph_money);
        m_Fetch.paid = mail.price;
    }
    Begin(kPendMoney);
    uint8_t body[4];
    SByteWriter(body, sizeof body).U32(m_Fetch.mailId);
    // If the message cannot be sent no echo will come, so the handler is called here with a busy
    // result; it ends the operation, refunds the price and tells the player.
    if (!ToCenter(kWMoney, body, sizeof body)) OnEchoFetchMoney(kResultBusy);
}

// A nonzero result refunds the paid price. On zero the money is credited, the cached row is
// cleared, the client is told and the price is mailed to the sender.
void SWPlayerMailAgent::OnEchoFetchMoney(int32_t result) {
    End();
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (result != 0) {
        GiveBack(*player, m_Fetch.paid, " MailFetchMoney failed ,tax lost:");
        return Msg(result);
    }
    if (!player->Earn(m_Fetch.money, kMoneyReasonNone, 0, 1))
        Log(std::string("MailFetchMoney failed ,money lost:") + player->GetName() + "[" +
            std::to_string(m_Fetch.money) + "]");
    else if (m_Fetch.money >= Cfg(kPlayerMoneyChgLogline))
        SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, m_Fetch.money, kMoneyEventTaken, 0,
                                             m_Fetch.sender);
    // Clearing the money stops the same row from being taken twice; the list may have changed
    // since the request, so the row is looked up again and may be absent.
    if (const int32_t index = FindInListCache(m_Fetch.mailId); index >= 0) {
        m_List[size_t(index)].money = 0;
        m_List[size_t(index)].price = 0;
    }
    uint8_t msg[6];
    SByteWriter(msg, sizeof msg).U8(kFamily).U8(kMsgMoney).U32(m_Fetch.mailId);
    player->SendMsgToClient(msg, sizeof msg, 0);
    // Passes the paid price on to the sender as a new mail. End has already cleared m_Pending,
    // which SendMoneyMail requires, and that mail then becomes the operation in flight.
    if (m_Fetch.paid > 0 && m_Fetch.sender[0] != 0)
        SendMoneyMail(m_Fetch.sender, m_Fetch.paid, m_Fetch.title);
}

// Takes one attachment of the open mail, by its position in m_Plus. Template, space and target
// cell are checked before the price is paid, so a refusal for those reasons costs nothing.
void SWPlayerMailAgent::ProcessReqFetchPlus(const uint8_t* data, int32_t length) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    if (!ChkOpTime()) return Msg(Maildef::mail_op_toofast);
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const int32_t index = in.I32();
    const uint8_t place = in.U8();
    const uint8_t x = in.U8();
    const uint8_t y = in.U8();
    if (m_OpenIndex < 0 || m_List[size_t(m_OpenIndex)].hasPlus == 0 || index < 0 || index >= m_PlusCount)
        return Msg(Maildef::mail_op_failed);
    const SMailBasicDesc& mail = m_List[size_t(m_OpenIndex)];
    if (mail.price < 0) return Msg(Maildef::mail_op_failed);
    SPlayerItemList& items = player->GetItemList();
    if (mail.price > 0 && mail.price > items.GetItemboxMoney()) return Msg(Maildef::mail_op_notenouph_money);
    const SItemTransferDataV3& record = m_Plus[index];
    const SItemTemplateId tid{record.head.genre, record.head.detail, record.head.particular,
                              record.head.level};
    const SItemTemplate tmpl = SGetItemTemplate(tid);
    if (!tmpl.IsValid()) return Msg(Maildef::mail_op_failed);
    if (!items.AddItemPreChk(record, 1)) return SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoSpace);
    SItemExtraInfo info;
    info.genre = tid.genre;
    info.detail = tid.detailType;
    info.particular = tid.particular;
    info.level = tid.level;
    info.stackLimit = tmpl.GetInt(kItemCfgStackCol);
    info.count = record.count;
    // Place 15 or column 255 means wherever the item fits; otherwise the exact cell the client
    // named must be able to take it.
    if (place == kPlaceAny || x == kCellAny) {
        if (!items.ChkItemCanPlace(info)) return Msg(Maildef::mail_op_notenouph_itemspace);
    } else if (!items.IsPlaceCanPut(info, place, x, y)) {
        return Msg(10);
    }
    m_Fetch = SPendFetch();
    m_Fetch.mailId = mail.id;
    m_Fetch.index = index;
    m_Fetch.record = record;
    m_Fetch.place = place;
    m_Fetch.x = x == kCellAny ? -1 : x;
    m_Fetch.y = y == kCellAny ? -1 : y;
    std::memcpy(m_Fetch.sender, mail.sender, sizeof m_Fetch.sender);
    std::memcpy(m_Fetch.title, mail.title, sizeof m_Fetch.title);
    if (mail.price > 0) {
        if (!PayPrice(*player, mail.price, mail.sender)) return Msg(Maildef::mail_op_notenouph_money);
        m_Fetch.paid = mail.price;
    }
    Begin(kPendPlus);
    // The attachments that stay, in their order.
    uint8_t body[4 + 2 + kPlusMax * kRecordLen];
    SByteWriter out(body, sizeof body);
    // The center receives the remaining attachments rather than the taken index. With three
    // attachments and index 1, records 0 and 2 follow, and the length is 2 * kRecordLen.
    out.U32(m_Fetch.mailId).I16(int16_t((m_PlusCount - 1) * int32_t(kRecordLen)));
    for (int32_t i = 0; i < m_PlusCount; ++i)
        if (i != index) out.Raw(m_Plus[i]);
    if (!ToCenter(kWPlus, body, out.Pos())) OnEchoFetchPlus(kResultBusy);
}

// Finishes the fetch begun by ProcessReqFetchPlus. The item enters the inventory only here, after
// the center has accepted the shortened attachment list, and a failing result refunds the price
// instead.
void SWPlayerMailAgent::OnEchoFetchPlus(int32_t result) {
    End();
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (result != 0) {
        GiveBack(*player, m_Fetch.paid, " MailFetchMoney failed ,tax lost:");
        return Msg(result);
    }
    SPlayerItemList& items = player->GetItemList();
    SItemAddFeedback feedback;
    const bool added =
        m_Fetch.place != kPlaceAny && m_Fetch.x >= 0
            ? items.AddToPlace(m_Fetch.record, m_Fetch.place, m_Fetch.x, m_Fetch.y, kGainMail, &feedback)
            : items.Add(m_Fetch.record, kGainMail, &feedback);
    if (!added)
        Log(std::string("MailFetchPlus failed:") + player->GetName() + "[" + m_Fetch.record.uuid + "]");
    else
        SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kLogTaken, 0, 0,
                                          m_Fetch.record.count, m_Fetch.sender);
    const int32_t index = FindInListCache(m_Fetch.mailId);
    // The shift applies only if the fetched mail is still the open one; otherwise it would remove
    // an attachment of another mail. Taking index 1 of three moves record 2 to position 1 and
    // leaves a count of 2.
    if (index >= 0 && index == m_OpenIndex && m_Fetch.index < m_PlusCount) {
        for (int32_t i = m_Fetch.index; i + 1 < m_PlusCount; ++i) m_Plus[i] = m_Plus[i + 1];
        --m_PlusCount;
    }
    if (index >= 0) {
        // The price is due once per mail: with a price of 500 and three attachments, the first one
        // taken costs 500 and the other two nothing.
        m_List[size_t(index)].price = 0;
        if (m_PlusCount == 0) m_List[size_t(index)].hasPlus = 0;
    }
    uint8_t msg[10];
    SByteWriter(msg, sizeof msg).U8(kFamily).U8(kMsgPlus).U32(m_Fetch.mailId).U32(uint32_t(m_Fetch.index));
    player->SendMsgToClient(msg, sizeof msg, 0);
    if (m_Fetch.paid > 0 && m_Fetch.sender[0] != 0)
        SendMoneyMail(m_Fetch.sender, m_Fetch.paid, m_Fetch.title);
}

// ---- delete and return

void SWPlayerMailAgent::ProcessReqDelMail(const uint8_t* data, int32_t length) {
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    // A zero time ends the current interval, so the request that follows a deletion is not refused
    // as too fast.
    m_LastOpTime = 0;
    const uint32_t mailId = SByteReader(data, size_t(length)).At<uint32_t>(2);
    const int32_t index = FindInListCache(mailId);
    if (index < 0) return Msg(Maildef::mail_op_failed);
    // A mail with a price still due cannot be deleted. Taking an attachment successfully sets the
    // cached price to 0 and lifts this.
    if (m_List[size_t(index)].price >= 1) return Msg(11);
    uint8_t body[4];
    SByteWriter(body, sizeof body).U32(mailId);
    // The answer comes as an echo of this kind; no logout waits for it.
    m_Pending = kPendDelete;
    if (!ToCenter(kWDelete, body, sizeof body)) OnEchoDel(kResultBusy);
}

// On success the whole cached page goes, not just the deleted row, so the client must fetch a list
// again before it can open another mail.
void SWPlayerMailAgent::OnEchoDel(int32_t result) {
    m_Pending = kPendNone;
    if (result != 0) return Msg(result);
    const uint8_t msg[2] = {kFamily, kMsgDeleted};
    if (SPlayer* player = Owner()) player->SendMsgToClient(msg, sizeof msg, 0);
    ClearCache();
    m_LastOpTime = 0;
}

// Sends a mail back to the player who sent it; mails of other sender types are refused. Sender and
// title come from the cached row, not from the client.
void SWPlayerMailAgent::ProcessReqReturnMail(const uint8_t* data, int32_t length) {
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    m_LastOpTime = 0;
    const uint32_t mailId = SByteReader(data, size_t(length)).At<uint32_t>(2);
    const int32_t index = FindInListCache(mailId);
    if (index < 0 || m_List[size_t(index)].senderType != Maildef::mail_sender_player)
        return Msg(Maildef::mail_op_failed);
    const SMailBasicDesc& mail = m_List[size_t(index)];
    uint8_t body[4 + kNameField + kTitleField];
    SByteWriter out(body, sizeof body);
    out.U32(mailId).Text(mail.sender, kNameField).Text(mail.title, kTitleField);
    // Set without Begin, as for a deletion, so OnEchoReturn clears it directly and the logout
    // counter is not touched.
    m_Pending = kPendReturn;
    if (!ToCenter(kWReturn, body, out.Pos())) OnEchoReturn(kResultBusy);
}

void SWPlayerMailAgent::OnEchoReturn(int32_t result) {
    m_Pending = kPendNone;
    if (result != 0) return Msg(result);
    const uint8_t msg[2] = {kFamily, kMsgReturned};
    if (SPlayer* player = Owner()) player->SendMsgToClient(msg, sizeof msg, 0);
    ClearCache();
}

// ---- sending

void SWPlayerMailAgent::ProcessReqSendMail(const uint8_t* data, int32_t length) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (SGetCenterComShrData(kSendSwitch) == 0) return Msg(Maildef::mail_op_sysbusy);
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char receiver[kNameField];
    char title[kTitleField];
    in.Text(receiver, sizeof receiver).Text(title, sizeof title);
    const uint32_t money = in.U32();
    const uint32_t price = in.U32();
    const uint8_t count = in.U8();
    uint32_t ids[kPlusMax];
    // The request has a fixed layout with kPlusMax id slots, so all are read whatever the count
    // says; only the first count ids are used.
    for (uint32_t& id : ids) id = in.U32();
    const int16_t contentLen = in.I16();
    if (!in.Ok() || contentLen < 1 || size_t(length) < kReqSendHead + size_t(contentLen)) return;
    if (size_t(contentLen) > kContentMax) return Msg(Maildef::mail_op_toolong_content);
    char content[kContentMax];
    in.Text(content, size_t(contentLen));
    if (m_Pending != kPendNone) return Msg(Maildef::mail_op_redong);
    if (std::strcmp(receiver, player->GetName()) == 0) return Msg(Maildef::mail_op_failed);
    // The count must be checked before the loop below, which uses it to index ids.
    if (std::strlen(content) > kContentMax - 1 || count > kPlusMax)
        return Msg(Maildef::mail_op_toolong_content);
    SPlayerItemList& items = player->GetItemList();
    int64_t postage = Cfg(kPlayerSendmailTextTax);
    for (uint8_t i = 0; i < count; ++i) {
        // An id listed twice is refused, since one item cannot be attached twice.
        for (uint8_t j = 0; j < i; ++j)
            if (ids[j] == ids[i]) return Msg(Maildef::mail_op_failed);
        SItemPos place;
        if (!items.GetItemPos(ids[i], place, nullptr) || place.pos != pos_room_itembox)
            return Msg(Maildef::mail_op_failed);
        const SItem* item = items.SearchID(ids[i]);
        if (item == nullptr) return Msg(Maildef::mail_op_failed);
        if (!item->CurCanExchange()) return Msg(Maildef::mail_op_itemcannot_exchage);
        postage += Cfg(kPlayerSendmailPlusTax);
    }
    // The amounts are unsigned, so a client sending -1 is seen as 4294967295 and refused here.
    if (money > uint32_t(kMoneyMax) || price > uint32_t(kMoneyMax)) return Msg(Maildef::mail_op_failed);
    // A price may only be set on a mail that carries attachments and no money.
    if (price > 0 && (money > 0 || count == 0)) return Msg(Maildef::mail_op_failed);
    const int64_t tax = money > 0 ? SPlayerTrade::CalcTradeTax(int32_t(money)) : Cfg(kPlayerSendmailTextTax);
    const int64_t total = tax + int64_t(money);
    const int64_t bag = items.GetItemboxMoney();
    // Tax, money and postage must be affordable together.
    if (total > 2147483647 || postage < 0 || postage > 2147483647) return Msg(Maildef::mail_op_failed);
    if (total + postage > bag) return Msg(Maildef::mail_op_notenouph_money);
    m_Send = SPendSend();
    std::memcpy(m_Send.receiver, receiver, sizeof receiver);
    // Each payment is checked; a failed one gives back what was paid before it.
    int64_t paid = 0;
    // Paid in the order tax, money, postage. With 5, 100 and 10, a failure at the postage gives
    // back 105.
    for (const int64_t part : {tax, int64_t(money), postage}) {
        if (part > 0 && !player->Pay(int32_t(part), kMoneyReasonNone, 0)) {
            GiveBack(*player, int32_t(paid), " mail rolbk add money failed ,G:");
            return Msg(Maildef::mail_op_notenouph_money);
        }
        paid += part;
    }
    m_Send.tax = int32_t(tax);
    m_Send.total = total;
    m_Send.postage = int32_t(postage);
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMailTax, int32_t(tax));
    if (total >= Cfg(kPlayerMoneyChgLogline))
        SLogicLogHelper::LogPlayerMoneyEvent(m_PlayerIndex, -int32_t(total), kMoneyEventSend, 0, receiver);
    for (uint8_t i = 0; i < count; ++i) {
        SItem* item = items.SearchID(ids[i]);
        if (item == nullptr || !items.Remove(ids[i], kRemoveSend)) {
            // Begin has not run yet, but m_Send already holds the payments and the items removed
            // so far. If the third item fails, the money and the first two items come back.
            OnEchoSend(kResultFailed);
            return;
        }
        item->OnDestroy(m_PlayerIndex, kDestroySent, 0, receiver);
        // The record is copied before the item goes back to the pool, because it is both what the
        // center receives and what a failed send restores.
        item->GetItemtransfersData(m_Send.records[m_Send.count++]);
        SItemMgr::DestoryItem(item->GetPoolIndex());
    }
    // The 6 taken off kWSendHead are the bytes ToCenter writes itself: module, sub and player id.
    uint8_t body[kWSendHead - 6 + kContentMax + kPlusMax * kRecordLen];
    SByteWriter out(body, sizeof body);
    const size_t contentBytes = std::strlen(content) + 1;
    out.Text(receiver, kNameField).Text(title, kTitleField).U32(money).U32(price).U16(uint16_t(contentBytes));
    out.U16(uint16_t(m_Send.count * int32_t(kRecordLen))).U8(0).Bytes(content, contentBytes);
    for (int32_t i = 0; i < m_Send.count; ++i) out.Raw(m_Send.records[i]);
    // Must come before ToCenter, so that the direct OnEchoSend on a failed send finds kPendSend
    // and lowers the counter that was raised here.
    Begin(kPendSend);
    if (!ToCenter(kWSend, body, out.Pos())) OnEchoSend(kResultBusy);
}

// Settles a send, both for ProcessReqSendMail and for the price mail of SendMoneyMail. A nonzero
// result returns total (tax plus money), the postage and each recorded item.
void SWPlayerMailAgent::OnEchoSend(int32_t result) {
    // The handler can also run before Begin, when removing an item fails; End is then skipped, as
    // it would lower a counter that was never raised.
    if (m_Pending == kPendSend) End();
    m_Pending = kPendNone;
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (result != 0) {
        GiveBack(*player, int32_t(m_Send.total), " mail rolbk add bindmoney failed ,G:");
        GiveBack(*player, m_Send.postage, " mail rolbk add money failed ,G:");
        for (int32_t i = 0; i < m_Send.count; ++i) {
            SItemAddFeedback feedback;
            if (player->GetItemList().Add(m_Send.records[i], kGainBack, &feedback))
                SLogicLogHelper::LogPlayerAddItem(m_PlayerIndex, feedback.index, kLogBack, 0, 0,
                                                  m_Send.records[i].count, m_Send.receiver);
            else
                Log(std::string(player->GetName()) +
                    " mail rolbk add item failed :" + m_Send.records[i].uuid);
        }
        // The record is emptied once it has been settled, so the same money and items cannot be
        // given back a second time.
        m_Send = SPendSend();
        return Msg(result);
    }
    Msg(Maildef::mail_op_sucess);
    SCommonLog(kGameEventMailSent, player->GetUUIDStr(), nullptr, nullptr, 0, 0, m_Send.receiver, 0,
               player->GetDataSvr());
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMailTax, m_Send.tax);
    m_Send = SPendSend();
}

// Mails an amount already charged as a price to the mail's sender, with title and text from the
// string resources. It takes no payment from the player, and it refuses to start while another
// operation is pending because the echo could not be told apart.
bool SWPlayerMailAgent::SendMoneyMail(const char* receiver, int32_t amount, const char* title) {
    SPlayer* player = Owner();
    const SStringRes* res = SGetStringRes();
    if (player == nullptr || res == nullptr || receiver == nullptr || receiver[0] == 0 ||
        m_Pending != kPendNone || amount > kMoneyMax)
        return false;
    const std::string mailTitle = SFillResText(res->MailResString(kStrPayTitle), {title}, kTitleField);
    const std::string content =
        SFillResText(res->MailResString(kStrPayContent), {player->GetName(), title}, 4096);
    // One byte is kept for the terminator; a longer text stops the mail instead of being cut.
    if (content.size() > kContentMax - 1) return false;
    uint8_t body[kWSendHead - 6 + kContentMax];
    SByteWriter out(body, sizeof body);
    out.Text(receiver, kNameField).Text(mailTitle, kTitleField).U32(uint32_t(amount)).U32(0);
    // No attachments follow, hence the length of 0. The byte before the content is 1 here, where a
    // mail written by a player has 0.
    out.U16(uint16_t(content.size() + 1)).U16(0).U8(1).CText(content);
    if (!out.Ok() || !ToCenter(kWSend, body, out.Pos())) {
        Log(std::string(player->GetName()) + " money mail failed ,G:" + std::to_string(amount) + " To " +
            receiver);
        return false;
    }
    m_Send = SPendSend();
    // Begins only after the message has gone out, so the failure branch above has no counter or
    // pending state to undo.
    Begin(kPendSend);
    return true;
}

// ---- center messages

void SWPlayerMailAgent::ProcessNewMailCount(const uint8_t* data, int32_t length) {
    const uint16_t count = SByteReader(data, size_t(length)).At<uint16_t>(6);
    uint8_t msg[4];
    SByteWriter(msg, sizeof msg).U8(kFamily).U8(kMsgNewCount).U16(count);
    // The count occupies bytes 6 and 7, so a message shorter than 8 bytes is not passed on.
    if (SPlayer* player = Owner(); player != nullptr && length >= 8)
        player->SendMsgToClient(msg, sizeof msg, 0);
}

void SWPlayerMailAgent::ProcessNewMailNotify(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(6);
    char sender[kNameField];
    char title[kTitleField];
    const uint8_t flags = in.U8();
    in.Text(sender, sizeof sender).Text(title, sizeof title);
    // A message too short to hold the flags and both text fields is dropped without telling the
    // client.
    if (in.Ok()) SendNewmailNotify(flags, sender, title);
}

bool SWPlayerMailAgent::SendNewmailNotify(uint8_t flags, const char* sender, const char* title) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    uint8_t msg[3 + kNameField + kTitleField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kFamily).U8(kMsgNewMail).U8(flags).Text(sender, kNameField).Text(title, kTitleField);
    return player->SendMsgToClient(msg, sizeof msg, 0);
}

// Hands the result, a 16-bit value at byte 6, to the handler of the operation in flight. Since the
// echo itself is matched only by m_Pending, two operations must never overlap; an echo that
// arrives with nothing pending is ignored.
void SWPlayerMailAgent::ProcessEchoResult(const uint8_t* data, int32_t length) {
    if (length < 8) return;
    const int16_t result = SByteReader(data, size_t(length)).At<int16_t>(6);
    switch (m_Pending) {
        case kPendMoney:
            return OnEchoFetchMoney(result);
        case kPendPlus:
            return OnEchoFetchPlus(result);
        case kPendSend:
            return OnEchoSend(result);
        case kPendDelete:
            return OnEchoDel(result);
        case kPendReturn:
            return OnEchoReturn(result);
        default:
            return;
    }
}

// Sends a mail with a generated item through the world mail manager, with this player's name
// passed along. It charges nothing here and leaves m_Pending and m_Send alone, so it can run
// beside an operation in flight.
void SWPlayerMailAgent::SendMailPlus(const char* receiver, const char* title, const char* content,
                                     int32_t money, int32_t price, int32_t genre, int32_t detail,
                                     int32_t particular, int32_t level, int32_t count, int32_t bound,
                                     int32_t lifetime) {
    SPlayer* player = Owner();
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    if (player == nullptr || mail == nullptr) return;
    mail->SysSendMailPlus(receiver, title, content, Maildef::mail_type_common, money, price, genre, detail,
                          particular, level, count, bound, lifetime, 0, nullptr, 0, -1, player->GetName(),
                          -1);
}
