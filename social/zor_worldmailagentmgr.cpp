/*
 * Routes mail requests from clients and answers from the center to the mail agent of the player
 * concerned, and builds system mail. Mail to one receiver ends in SendSysMailMsg, which packs a
 * single message for the center: SysSendMail reaches it with records made from templates,
 * SysSendMailTransPlus with records it was given. Mail to everyone takes another path: it is
 * handed to the database first, and the center is told afterwards. The module holds no mail
 * itself, so a true result means handed on, not delivered.
 */
#include "social/zor_worldmailagentmgr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "item/zor_item.h"
#include "item/zor_itemtranshelper.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_mailproto.h"
#include "social/zor_wplayermailagent.h"

using namespace mailproto;

namespace {

// Limit for ready records in SysSendMailTransPlus; mail made from templates may carry up to
// kPlusMax records instead.
constexpr int32_t kTransPlusMax = 2;
constexpr int32_t kMailDomain = 7;

// An empty slot and an object that fails IsValid both come back as null, so callers have one case
// to test.
SPlayer* ValidPlayer(int32_t playerIndex) {
    SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Applies a description's bound flag, colour, lifetime and attribute 11 to a fresh item.
void Shape(SItem& item, const SSysMailPlusDesc& desc) {
    item.SetAttrNoSync(itemattr_bind, desc.bound);
    item.SetColor(desc.colour);
    // Expiry is stored as a point in time: a lifetime of 3600 becomes now plus 3600, and 0 clears
    // it. A negative lifetime passes both tests by, which leaves the value Init gave the item.
    if (desc.lifetime > 0) item.SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp()) + desc.lifetime);
    if (desc.lifetime == 0) item.SetAttrNoSync(itemattr_overdate, 0);
    item.SetAttrNoSync(itemattr_selectattr, desc.attr11);
}

}  // namespace

SWorldMailAgentMgr::~SWorldMailAgentMgr() = default;

bool SWorldMailAgentMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The chain stops at the first failure, so the global is set after a successful push and not
    // from whatever else the script environment holds.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldMailAgentMgr"}) ||
        !env->SetGlobal("MailMgr")) {
        SSysDbgLog("SWorldMailAgentMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SWorldMailAgentMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    // The length is tested before data[1] is read. Ids from kReqNum up are dropped here, which
    // leaves the default case below with the send request.
    if (data == nullptr || length <= 1 || data[1] >= kReqNum) return;
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr) return;
    // Handled ahead of the window test, so a client can ask for new mail while its mail window is
    // closed.
    if (data[1] == kReqNewmail) return player->GetMailAgent().ProcessReqNewmail(data, length);
    // The remaining requests need the server's own record of the player's window to say mail;
    // otherwise they are dropped without an answer.
    if (player->GetSvrUIState().GetCurUIType() != player_svr_ui_mail) return;
    SWPlayerMailAgent& agent = player->GetMailAgent();
    const size_t len = size_t(length);
    switch (data[1]) {
        case kReqList:
            // Requests of fixed size must match their length exactly; a shorter or longer one is
            // ignored.
            if (len == kReqListLen) agent.ProcessReqFetchMailList(data, length);
            return;
        case kReqOpen:
            if (len == kReqMailLen) agent.ProcessReqFetchMail(data, length);
            return;
        case kReqMoney:
            if (len == kReqMoneyLen) agent.ProcessReqFetchMoney(data, length);
            return;
        case kReqPlus:
            if (len == kReqPlusLen) agent.ProcessReqFetchPlus(data, length);
            return;
        case kReqDelete:
            if (len == kReqMailLen) agent.ProcessReqDelMail(data, length);
            return;
        case kReqReturn:
            if (len == kReqMailLen) agent.ProcessReqReturnMail(data, length);
            return;
        default:
            // A send request varies in length, so this assures its head and no more; what follows
            // has to be measured against length.
            if (len >= kReqSendHead) agent.ProcessReqSendMail(data, length);
            return;
    }
}

void SWorldMailAgentMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Six bytes reach just to the end of the player id, a 32-bit value at bytes 2 to 5, which is
    // read next.
    if (data == nullptr || length < 6 || data[1] >= kCNum) return;
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player =
        set != nullptr ? set->FindPlayer(SByteReader(data, size_t(length)).At<uint32_t>(2)) : nullptr;
    // The center names the player by id, not by pool index. When no valid player with that id is
    // found here, the answer is dropped.
    if (player == nullptr || !player->IsValid()) return;
    SWPlayerMailAgent& agent = player->GetMailAgent();
    switch (data[1]) {
        case kCNewCount:
            return agent.ProcessNewMailCount(data, length);
        case kCNewMail:
            return agent.ProcessNewMailNotify(data, length);
        case kCEcho:
            return agent.ProcessEchoResult(data, length);
        case kCList:
            return agent.ProcessMailList(data, length);
        default:
            return agent.ProcessMailFetch(data, length);
    }
}

// ---- system mail

bool SWorldMailAgentMgr::Refuse(const char* receiver, int32_t plusNum, const char* reason) {
    // The result is false in every case, so a check can log and fail in one return statement. A
    // null receiver is replaced by an empty text because a string cannot be appended from null.
    const std::string line = std::string("Sysmail:szReciever ") + (receiver != nullptr ? receiver : "") +
                             " Plus:" + std::to_string(plusNum) + "  " + reason + "\n";
    SSysDbgLog(line.c_str(), kSysLogItem, kSysLevelInfo, kSysLogToDb);
    return false;
}

// Shared by both ways of sending to one receiver. plusNum goes into the refusal line but is not
// checked here; each caller tests it against its own limit afterwards.
bool SWorldMailAgentMgr::SysSendMailPreChk(const char* receiver, const char* title, const char* content,
                                           int32_t money, int32_t price, int32_t plusNum) {
    if (receiver == nullptr || receiver[0] == 0) return Refuse(receiver, plusNum, "szReciverFailed");
    // The center stores titles of 1 to 254 and contents of 1 to 511 characters.
    if (!TextFits(title, kSysTitleMax)) return Refuse(receiver, plusNum, "nTitileSize");
    if (!TextFits(content, kSysContentMax)) return Refuse(receiver, plusNum, "nContentSize");
    // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused
    // like an amount that is too large.
    if (uint32_t(money) > uint32_t(kMoneyMax)) return Refuse(receiver, plusNum, "nPostMoney");
    if (uint32_t(price) > uint32_t(kMoneyMax)) return Refuse(receiver, plusNum, "nMailCost");
    return true;
}

// Packs head, content and records in that order. The head carries the byte counts of the other
// two, which is what lets the receiver split them. Content must not be null, as its length is
// taken without a test.
bool SWorldMailAgentMgr::SendSysMailMsg(const char* receiver, const char* title, const char* content,
                                        int32_t mailType, int32_t money, int32_t price,
                                        const uint8_t* records, uint32_t recordBytes, const char* sender,
                                        int32_t dbSelector) {
    uint8_t msg[kWSysMailHead + kContentMax + kPlusMax * kRecordLen];
    SByteWriter out(msg, sizeof msg);
    // The closing zero is counted and sent too, so "abc" takes 4 bytes.
    const size_t contentBytes = std::strlen(content) + 1;
    out.U8(kWorldModule).U8(kWSysMail).U8(uint8_t(mailType)).Text(receiver, kNameField);
    out.Text(sender != nullptr ? sender : "", kNameField).Text(title, kTitleField).U32(uint32_t(money));
    out.U32(uint32_t(price)).U16(uint16_t(contentBytes)).U16(uint16_t(recordBytes)).I32(dbSelector);
    out.Bytes(content, contentBytes).Bytes(records, recordBytes);
    // A message that did not pack completely is not sent; that case and a failed send both give
    // false.
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// Makes all records before anything is sent, so a refusal at the third attachment does not leave a
// mail with the first two.
bool SWorldMailAgentMgr::SysSendMail(const char* receiver, const char* title, const char* content,
                                     int32_t mailType, int32_t money, int32_t price, int32_t plusNum,
                                     const SSysMailPlusDesc* pluses, SLUUID** uuidOut, int32_t uuidOutCount,
                                     const char* sender, int32_t dbSelector) {
    if (!SysSendMailPreChk(receiver, title, content, money, price, plusNum)) return false;
    if (plusNum < 0 || plusNum > int32_t(kPlusMax)) return Refuse(receiver, plusNum, "nPlusNum");
    if (pluses == nullptr && plusNum != 0) return Refuse(receiver, plusNum, "pPluses");
    SItemTransferDataV3 records[kPlusMax] = {};
    int32_t made = 0;
    for (int32_t d = 0; d < plusNum; ++d) {
        const SSysMailPlusDesc& desc = pluses[d];
        SItem item;
        // A count of 0 or less still initialises one item, so a bad template is refused even then,
        // but the stack loop below adds no record for it.
        if (!item.Init(-1, 0, desc.templateId, std::max(desc.count, 1), nullptr)) {
            const SItemTemplateId& t = desc.templateId;
            return Refuse(receiver, plusNum,
                          ("ItemInit " + std::to_string(t.genre) + "," + std::to_string(t.detailType) + "," +
                           std::to_string(t.particular) + "," + std::to_string(t.level) + " ")
                              .c_str());
        }
        Shape(item, desc);
        // At least 1, because this value is both the divisor below and the step of the stack loop.
        const int32_t max = std::max(item.GetMaxStackCount(), 1);
        // What does not fit into six records is refused, not dropped.
        const int32_t needed = (std::max(desc.count, 0) + max - 1) / max;
        // The division rounds up: 25 items in stacks of 10 need (25 + 9) / 10 = 3 records. With 4
        // records already made that would be 7, and the whole mail is refused.
        if (made + needed > int32_t(kPlusMax)) return Refuse(receiver, plusNum, "nPlusNum");
        // One item object is reused for each stack of a description: 25 in stacks of 10 writes
        // records of 10, 10 and 5.
        for (int32_t left = desc.count; left > 0; left -= max) {
            // Without a new id per pass, the stacks of one description would all carry the same
            // one.
            item.RegenUUID();
            item.SetAttrNoSync(itemattr_count, std::min(left, max));
            item.RandomGen(0);
            item.GetItemtransfersData(records[made++]);
        }
        // The item now holds the id of its last stack, so that is the one reported when there are
        // several. It is written before the mail is sent, so a filled value does not prove
        // success.
        if (uuidOut != nullptr && d < uuidOutCount && uuidOut[d] != nullptr)
            *uuidOut[d] = SLUUID(item.GetUUID());
    }
    // Covers just the records made, not the zeroed rest of the array. The byte view works as long
    // as kRecordLen equals the size of one SItemTransferDataV3.
    return SendSysMailMsg(receiver, title, content, mailType, money, price,
                          reinterpret_cast<const uint8_t*>(records), uint32_t(made) * uint32_t(kRecordLen),
                          sender, dbSelector);
}

// Wraps one template into a description for SysSendMail. The unnamed parameter is accepted and
// ignored.
bool SWorldMailAgentMgr::SysSendMailPlus(const char* receiver, const char* title, const char* content,
                                         int32_t mailType, int32_t money, int32_t price, int32_t genre,
                                         int32_t detail, int32_t particular, int32_t level, int32_t count,
                                         int32_t bound, int32_t lifetime, int32_t attr11, SLUUID* uuidOut,
                                         int32_t, int32_t colour, const char* sender, int32_t dbSelector) {
    SSysMailPlusDesc desc;
    desc.templateId = {genre, detail, particular, level};
    desc.count = count;
    desc.bound = bound;
    desc.lifetime = lifetime;
    desc.attr11 = attr11;
    desc.colour = colour;
    // Four zeros stand for a mail without attachment: the description is then passed along but not
    // read. One part other than zero is enough to make it an attachment.
    const int32_t plusNum = genre != 0 || detail != 0 || particular != 0 || level != 0 ? 1 : 0;
    SLUUID* out[1] = {uuidOut};
    return SysSendMail(receiver, title, content, mailType, money, price, plusNum, &desc,
                       uuidOut != nullptr ? out : nullptr, 1, sender, dbSelector);
}

bool SWorldMailAgentMgr::SysSendMailPlusEx(const char* receiver, const char* title, const char* content,
                                           int32_t mailType, int32_t money, int32_t price, int32_t genre,
                                           int32_t detail, int32_t particular, int32_t level, int32_t count,
                                           int32_t bound, int32_t lifetime, int32_t attr11, SLUUID* uuidOut,
                                           int32_t reserved, int32_t colour, const char* sender,
                                           int32_t dbSelector) {
    // Without this branch a count of 0 would skip the loop below and report success with no mail
    // sent.
    if (count < 1)
        return SysSendMailPlus(receiver, title, content, mailType, money, price, genre, detail, particular,
                               level, count, bound, lifetime, attr11, uuidOut, reserved, colour, sender,
                               dbSelector);
    // Made to learn the stack size, and not mailed itself.
    SItem probe;
    if (!probe.Init(-1, 0, SItemTemplateId{genre, detail, particular, level}, 1, nullptr))
        return Refuse(receiver, count,
                      ("ItemInit " + std::to_string(genre) + "," + std::to_string(detail) + "," +
                       std::to_string(particular) + "," + std::to_string(level) + " ")
                          .c_str());
    const int32_t stack = probe.GetMaxStackCount();
    // With stacks of 20 and six records a mail holds 120 items, so 250 go out as 120, 120 and 10.
    // A stack size of 0 or less counts as 1, which also keeps the loop moving.
    const int32_t perMail = stack > 0 ? stack * int32_t(kPlusMax) : int32_t(kPlusMax);
    for (int32_t left = count; left > 0; left -= perMail) {
        // Mails handed on before a failure stay sent, so false does not mean that nothing arrived,
        // and repeating the whole count would send the first part twice.
        if (!SysSendMailPlus(receiver, title, content, mailType, money, price, genre, detail, particular,
                             level, std::min(left, perMail), bound, lifetime, attr11, uuidOut, reserved,
                             colour, sender, dbSelector))
            return false;
    }
    return true;
}

bool SWorldMailAgentMgr::SysSendMailTransPlus(const char* receiver, const char* title, const char* content,
                                              int32_t mailType, int32_t money, int32_t price,
                                              int32_t recordCount, const SItemTransferDataV3* records,
                                              const char* sender) {
    if (!SysSendMailPreChk(receiver, title, content, money, price, recordCount)) return false;
    // The range is settled before the count is multiplied into a byte length below. A count of 0
    // passes even with null records and gives a mail without attachments.
    if (recordCount < 0 || recordCount > kTransPlusMax) return Refuse(receiver, recordCount, "nPlusNum");
    if (records == nullptr && recordCount != 0) return Refuse(receiver, recordCount, "pPluses");
    return SendSysMailMsg(receiver, title, content, mailType, money, price,
                          reinterpret_cast<const uint8_t*>(records),
                          uint32_t(recordCount) * uint32_t(kRecordLen), sender, -1);
}

bool SWorldMailAgentMgr::SysSendMailToAll(const char* title, const char* content, int32_t mailType,
                                          int32_t money, int32_t price, int32_t lastValue, int32_t genre,
                                          int32_t detail, int32_t particular, int32_t level, int32_t count,
                                          int32_t bound, int32_t colour, int32_t lifetime) {
    // These refusals leave no log line, unlike those that go through Refuse.
    if (SIsCurSvrDataLimit() || !TextFits(title, kSysTitleMax) || !TextFits(content, kSysContentMax) ||
        money < 0 || price < 0 || lastValue < 0)
        return false;
    SItemTransferDataV3 records[kPlusMax] = {};
    int32_t made = 0;
    SItem item;
    // A template that cannot be initialised is not an error here: made stays 0 and the mail goes
    // out with its text and money.
    if (item.Init(-1, 0, SItemTemplateId{genre, detail, particular, level}, std::max(count, 1), nullptr)) {
        item.SetAttrNoSync(itemattr_bind, bound);
        item.SetColor(colour);
        // A lifetime of 0 or below clears the expiry, whereas Shape leaves a negative one to the
        // template.
        item.SetAttrNoSync(itemattr_overdate, lifetime > 0 ? int32_t(SUnixTimeStamp()) + lifetime : 0);
        const int32_t max = std::max(item.GetMaxStackCount(), 1);
        // Ends at kPlusMax records: with stacks of 10 and a count of 75, six records carry 60.
        for (int32_t left = count; left > 0 && made < int32_t(kPlusMax); left -= max) {
            item.RegenUUID();
            item.SetAttrNoSync(itemattr_count, std::min(left, max));
            item.GetItemtransfersData(records[made++]);
        }
    }
    const SStringRes* res = SGetStringRes();
    const char* sender = res != nullptr ? res->MailResString(kStrDefaultSender) : "";
    // This call is the mail itself. When it gives 0 the function ends before the center can
    // announce a mail that was not stored.
    if (SDBSendMailToAll(sender, title, 0, kSenderTypeGM, mailType,
                         SBinary{content, uint32_t(strlen(content) + 1)},
                         SBinary{records, uint32_t(made) * uint32_t(kRecordLen)}, money, price, kKeepDays, 0,
                         0, lastValue, nullptr, 0, -1) == 0)
        return false;
    // Tells the center whether the mail brings anything besides text: money 0 with one record
    // gives 1.
    const uint32_t carries = money > 0 || made > 0 ? 1 : 0;
    uint8_t buf[2048];
    const int32_t head = SW2CRPCPackHeader("CMailMgr:NotifyToAll", buf, int32_t(sizeof buf));
    // The mail is already with the database by now, so a notice that cannot be packed or sent does
    // not turn the result into false.
    if (head < 0) return true;
    SScriptValPacker packer(buf + head, int32_t(sizeof buf) - head);
    if (packer.PushVal(sender) && packer.PushVal(carries) && packer.PushVal(title) &&
        packer.PushVal(uint32_t(0)))
        SSendMsgToCenter(buf, uint32_t(head + packer.GetPackedSize()));
    return true;
}

int32_t SWorldMailAgentMgr::ScriptSysSendMail(const char* receiver, const char* title, const char* content,
                                              int32_t mailType, int32_t money, int32_t price, int32_t plusNum,
                                              SSysMailPlusDesc* pluses) {
    // Scripts get no item ids back and name no sender; SendSysMailMsg writes the missing sender as
    // an empty text.
    return SysSendMail(receiver, title, content, mailType, money, price, plusNum, pluses, nullptr, 0, nullptr,
                       -1)
               ? 1
               : 0;
}

int32_t SWorldMailAgentMgr::ScriptSysSendMailPlus(const char* receiver, const char* title,
                                                  const char* content, int32_t mailType, int32_t money,
                                                  int32_t price, int32_t genre, int32_t detail,
                                                  int32_t particular, int32_t level, int32_t count,
                                                  int32_t bound, int32_t lifetime) {
    // The constants after lifetime are, in order, attribute 11, no id wanted, the ignored value,
    // colour -1, no sender and selector -1.
    return SysSendMailPlus(receiver, title, content, mailType, money, price, genre, detail, particular, level,
                           count, bound, lifetime, 0, nullptr, 0, -1, nullptr, -1)
               ? 1
               : 0;
}

void SWorldSendMailMsg(int32_t playerIndex, int32_t index) {
    SPlayer* player = ValidPlayer(playerIndex);
    const SStringRes* res = SGetStringRes();
    // The string table is needed as well as the player, since the message id comes from it.
    if (player == nullptr || res == nullptr) return;
    player->GetChater().SysMsgID(res->MailResStringID(index), index, kMailDomain, "", "", "", "", 0, 2000, 1,
                                 0);
}
