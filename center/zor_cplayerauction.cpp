/*
 * Runs one player's auction and require operations as a chain of steps between his world and the
 * database. A world request queues a procedure and Begin records the operation; the lock, money
 * and item answers check that record before the next step, and ClearOp ends it. A bid or buyout
 * locks the listing, has the world take the money and then stores the bid; filling a require does
 * the same with an item. A sale or a new require arrives already paid, so the auction module keeps
 * its goods until the answer. Goods taken for a refused step go back by mail.
 */
#include "center/zor_cplayerauction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "center/zor_centeraucmgr.h"
#include "db/zor_dbprocs.h"
#include "item/zor_itemtranshelper.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_aucproto.h"
#include "social/zor_centermailmgr.h"

using namespace aucproto;

namespace {

constexpr int32_t kMainDb = -1;
constexpr int32_t kLockBid = 0;
constexpr int32_t kLockBuyout = 1;
constexpr int32_t kLockCancel = 2;
constexpr int32_t kMailTypeAuction = 1;
constexpr const char* kQueueFull = "Aucfailed , db buffer overflow";
// The search for a sale whose answer was lost: as many rows as a search may give.
constexpr int32_t kFindRows = 50;

const char* AucString(int32_t index) {
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->AuctionString(index) : "";
}

// A text field of a message (at most kMax bytes: the role id's 50), cut to its field and
// terminated; null when empty.
struct SFieldText {
    static constexpr size_t kMax = 50;
    SFieldText(const uint8_t* msg, size_t at, size_t field) {
        // The cut to kMax keeps a longer field from running past the buffer.
        field = std::min(field, kMax);
        SByteReader(msg + at, field).Text(text, field);
    }
    const char* OrNull() const { return text[0] != 0 ? text : nullptr; }
    char text[kMax] = {};
};

// Filter A of a listing search: 255 means every kind (511 to the procedure).
int32_t FilterA(uint16_t a) {
    // The value is read as signed: 7 stays 7, 65535 becomes -1, and only 255 turns into 511.
    return a == 255 ? 511 : int32_t(int16_t(a));
}

int32_t FilterB(uint8_t b) {
    // This one-byte filter has a different replacement from FilterA: 255 becomes -1, while 3 stays
    // 3.
    return b == 255 ? -1 : int32_t(b);
}

bool Succeeded(IProcResult* result) {
    // Both codes matter: the call ran without an error and the procedure did not return 0. The
    // search answers do not use this test, because 0 is a valid return there.
    return result->GetExeCode() == 0 && result->GetRetCode() != 0;
}

// The name in a result cell (17 bytes at most, terminated); empty when absent.
struct SCellName {
    SCellName(IProcResult* result, uint32_t row, uint32_t col) {
        // A refused call may bring no row at all, so the cell is read only when it exists;
        // otherwise the zeroed text stays an empty name.
        if (result->GetRowCount() > row && result->GetColCount() > col) result->GetData(row, col, text, sizeof text);
    }
    char text[aucproto::kRoleNameField] = {};
};

SCPlayer* Named(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    // An empty name gives null, which MailNotice accepts, so callers can pass a missing result
    // cell straight through.
    return name[0] != 0 && mgr != nullptr ? mgr->FindPlayerByName(name) : nullptr;
}

void MailNotice(SCPlayer* player, int32_t title) {
    if (player != nullptr)
        player->GetMail().SendNewMailNotify(AucString(kStrMailSender), kMailTypeAuction, AucString(title), 0);
}

int32_t CellInt(IProcResult* result, uint32_t row, uint32_t col) {
    int value = 0;
    result->GetData(row, col, value);
    return value;
}

}  // namespace

void SCPlayerAuction::Log(const char* text) {
    SSysDbgLog(text, kSysLogAuction, kSysLevelInfo, kSysLogToDb);
}

void SCPlayerAuction::Init(SCPlayer* owner) {
    m_Owner = owner;
    ClearOp();
}

void SCPlayerAuction::ClearOp() {
    // Only the kind and its four values are reset. m_DemandedMoney stays, so that a money answer
    // arriving after the operation ended still knows how much to give back.
    m_OpKind = kOpNone;
    std::memset(m_Values, 0, sizeof m_Values);
}

void SCPlayerAuction::Offline() {
    // The operation is dropped without waiting for its answers. A money or item answer that comes
    // later finds no matching kind, and ProcessMoneyDecRet or ProcessItemDecRet then gives back
    // what was taken.
    ReqDBReqUnlock(0);
    ClearOp();
}

// Not a plain test: when an operation is open it also sends the player the busy notice. Callers
// check the message length first, so a short message is dropped without a notice.
bool SCPlayerAuction::Busy() const {
    if (m_OpKind == kOpNone) return false;
    Notice(Aucdef::auction_op_busy);
    return true;
}

void SCPlayerAuction::Notice(int32_t index) const {
    SCenterSendAucMsg(m_Owner, index);
}

// The meaning of the four values depends on the kind. Searches hold world and an echo byte; bid
// and buyout hold world, price and listing; cancel and require unlock hold world and id. Filling a
// require holds require id, world, item id and count, and a new require holds 0 and the world.
// Each later step must read the slots in the order its kind stored them.
void SCPlayerAuction::Begin(uint32_t kind, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4) {
    m_OpKind = kind;
    m_Values[0] = v1;
    m_Values[1] = v2;
    m_Values[2] = v3;
    m_Values[3] = v4;
}

namespace {

bool SendOpResultKind(SCPlayer* owner, uint32_t worldId, uint8_t kind, uint8_t result) {
    // The result goes only to the world that started the operation; a player who has since moved
    // to another world gets none.
    if (owner == nullptr || owner->GetWorldID() != worldId || worldId == 0) return false;
    uint8_t msg[kOpResultLen];
    SByteWriter(msg, sizeof msg).U8(9).U8(kCenterOpResult).U32(owner->GetID()).U8(kind).U8(result);
    return SSendMsgToWorld(worldId, msg, sizeof msg);
}

}  // namespace

void SCPlayerAuction::SendOpResult(uint32_t worldId, uint8_t result) const {
    SendOpResultKind(m_Owner, worldId, uint8_t(m_OpKind), result);
}

// True means only that the demand was sent. Whether the money was really taken comes back through
// ProcessMoneyDecRet.
bool SCPlayerAuction::SendDecMoney(uint32_t worldId, int32_t amount) const {
    if (m_Owner == nullptr) return false;
    uint8_t msg[kReqDecMoneyLen];
    SByteWriter(msg, sizeof msg).U8(9).U8(kCenterReqDecMoney).U32(m_Owner->GetID()).I32(amount);
    return SSendMsgToWorld(worldId, msg, sizeof msg);
}

// The counterpart of SendDecMoney for an item; its answer comes to ProcessItemDecRet and carries
// the taken item's record.
bool SCPlayerAuction::SendDecItem(uint32_t worldId, uint32_t itemId, uint8_t count) const {
    if (m_Owner == nullptr) return false;
    uint8_t msg[kReqDecItemLen];
    SByteWriter(msg, sizeof msg).U8(9).U8(kCenterReqDecItem).U32(m_Owner->GetID()).U32(itemId).U8(count);
    return SSendMsgToWorld(worldId, msg, sizeof msg);
}

namespace {

// Owes goods back to a role by name (online or not) and logs it: the auction module mails them
// and keeps them until the mail is stored.
void GiveBackTo(const char* role, const char* why, int32_t money, const uint8_t* record) {
    char line[192];
    // The precision of 50 bounds the read of the text at byte 46 of the record, so it needs no
    // terminator there.
    std::snprintf(line, sizeof line, "Auction give back to %s after %s: money %d, item %.50s", role, why,
                  money, record != nullptr ? reinterpret_cast<const char*>(record) + 46 : "none");
    // Logged before the hand-over, so the debt leaves a trace even when the module does not keep
    // it.
    SCPlayerAuction::Log(line);
    SCenterAucMgr* mgr = SGetCenterAucMgr();
    if (mgr == nullptr || !mgr->GiveBack(role, money, record)) SCPlayerAuction::Log("Aucfailed , give back not kept");
}

}  // namespace

void SCPlayerAuction::GiveBack(const char* why, int32_t money, const uint8_t* record) const {
    if (m_Owner != nullptr) GiveBackTo(m_Owner->GetRoleName(), why, money, record);
}

// ---- the procedure calls

namespace {

// The context of a call: [5][kind][u32 player id], then an optional i32.
struct SAucCtx {
    SAucCtx(uint8_t kind, uint32_t playerId) { SByteWriter(bytes, sizeof bytes).U8(kDbId).U8(kind).U32(playerId); }
    SAucCtx(uint8_t kind, uint32_t playerId, uint32_t extra) : SAucCtx(kind, playerId) {
        // The extra value follows the six short bytes, at offset 6. It carries the kept entry's
        // number or the page of a search, and the greater length tells a reader that it is there.
        SByteWriter(bytes + kDbCtxShort, 4).U32(extra);
        length = kDbCtxLong;
    }
    uint8_t bytes[kDbCtxLong] = {};
    uint32_t length = kDbCtxShort;
};

}  // namespace

// Sends one owed give-back as a system mail; false when there is no mail module or the call was
// not accepted, and the entry is then unchanged. The context has player id 0, since the owner may
// be offline, and the answer is matched by number.
bool SCPlayerAuction::SendGiveBack(SAucGiveBack& back, uint32_t number) {
    SCenterMailMgr* mail = SGetCenterMailMgr();
    SAucCtx ctx(kDbGiveBack, 0, number);
    if (mail == nullptr ||
        !mail->SysSendMail(back.owner, AucString(kStrFailed), AucString(kStrFailed), kMailTypeAuction, back.money, 0,
                           back.hasRecord ? back.record : nullptr, back.hasRecord ? uint32_t(kItemRecordLen) : 0,
                           AucString(kStrMailSender), kMainDb, ctx.bytes, ctx.length, !back.told, back.token))
        return false;
    // Set only after an accepted call. The flag passed as !told is therefore true up to the first
    // accepted try and false in later ones, while the token stays the same throughout.
    back.told = true;
    return true;
}

// Asks the database what became of a call whose answer was lost; true means only that the question
// was queued. Its answer is judged by Found, and number in the context ties it to the kept entry.
bool SCPlayerAuction::Find(const SAucKept& kept, uint32_t number) {
    if (SIsCurSvrDataLimit()) return false;
    // A sale has no token, so it is searched by seller, by the item fields of its record and by
    // its price as both lower and upper bound. Several equal listings may match.
    if (kept.kind == kOpSell) {
        SByteReader rec(kept.record, kItemRecordLen);
        SAucCtx ctx(kDbFindSale, kept.playerId, number);
        return SDBSearchAuction(nullptr, -1, -1, rec.At<uint8_t>(kRecGenreAt), kept.owner, nullptr, -1,
                                rec.At<uint16_t>(kRecDetailAt), rec.At<uint16_t>(kRecParticularAt),
                                rec.At<uint16_t>(kRecLevelAt), 0, kept.price, kept.price, kFindRows, 0, 0, 1,
                                ctx.bytes, ctx.length, kMainDb) != 0;
    }
    // No duration and no price: the call made again stores nothing.
    if (kept.kind == kOpReqAdd) {
        SAucCtx ctx(kDbFindReq, kept.playerId, number);
        return SDBNewRequire(kept.owner, kept.uuid, "", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kept.token,
                             ctx.bytes, ctx.length, kMainDb) != 0;
    }
    // The bid is called again with its old token and price 0, so the token decides the answer and
    // not a new offer.
    SAucCtx ctx(kDbFindBid, kept.playerId, number);
    return SDBBidAuction(int(kept.listing), kept.owner, kept.uuid, 0, kept.token, ctx.bytes, ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::Found(const SAucKept& kept, IProcResult* result) {
    // Requires and bids are recognised by their token, so the return code alone tells.
    if (kept.kind != kOpSell) return result->GetRetCode() != 0;
    // The record carries the item's own uuid: only this listing has it.
    for (uint32_t r = 0; r < result->GetRowCount(); ++r) {
        unsigned char* blob = nullptr;
        // The length is compared first, so memcmp reads only a blob of full record size.
        if (result->GetData(r, 5, blob) == kItemRecordLen && blob != nullptr &&
            std::memcmp(blob, kept.record, kItemRecordLen) == 0)
            return true;
    }
    return false;
}

// The caller must have checked the message length, as the fixed offsets are read here without
// another test. True means the search was queued.
bool SCPlayerAuction::ReqDBSearch(const uint8_t* msg) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SByteReader in(msg, kWSearchLen);
    const int16_t page = in.At<int16_t>(6);
    const SFieldText t1(msg, 31, kSearchTextLong), t2(msg, 63, kSearchTextShort), t3(msg, 80, kSearchTextShort);
    // The page travels in the context because the operation's values do not hold it. Page 3 is
    // stored as 3 at offset 6, and SendSearchRet copies it from there into the answer.
    SAucCtx ctx(kDbSearch, m_Owner->GetID(), uint32_t(int32_t(page)));
    return SDBSearchAuction(t1.OrNull(), FilterB(in.At<uint8_t>(10)), in.At<int16_t>(11), FilterA(in.At<uint16_t>(8)),
                            t2.OrNull(), t3.OrNull(), in.At<int16_t>(13), int(in.At<uint32_t>(15)),
                            int(in.At<uint32_t>(19)), int(in.At<uint32_t>(23)), int(in.At<uint32_t>(27)),
                            in.At<int16_t>(97), in.At<int16_t>(99), kPageSize, page, in.At<uint8_t>(102),
                            in.At<uint8_t>(103) == 0 ? 1 : 0, ctx.bytes, ctx.length, kMainDb) != 0;
}

// Puts the kept entry's number into the context, so the answer can be matched to the goods even
// when the player has left or started something else.
bool SCPlayerAuction::ReqDBSell(uint32_t kept, const uint8_t* msg) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SByteReader in(msg, kWSellLen);
    const SFieldText uuid(msg, kSellUuidAt, 50), name(msg, kSellNameAt, kItemNameField);
    const uint8_t* record = msg + kSellRecordAt;
    // The item's kind, level, stack and upgrade come from the record and not from separate message
    // fields. Find searches by genre, detail, particular and level from the same record, so both
    // must keep using the same offsets.
    SByteReader rec(record, kItemRecordLen);
    SAucCtx ctx(kDbSell, m_Owner->GetID(), kept);
    const char* seller = m_Owner->GetRoleName();
    return SDBNewAuction(seller[0] != 0 ? seller : nullptr, m_Owner->GetUUID(), name.OrNull(), uuid.text,
                         in.At<int32_t>(584), in.At<int32_t>(576), in.At<int32_t>(580), in.At<uint8_t>(571),
                         in.At<int32_t>(572), rec.At<uint8_t>(kRecGenreAt), rec.At<uint16_t>(kRecDetailAt),
                         rec.At<uint16_t>(kRecParticularAt), rec.At<uint16_t>(kRecLevelAt), in.At<int16_t>(kSellProfAt),
                         SBinary{record, uint32_t(kItemRecordLen)}, rec.At<int16_t>(kRecStackAt),
                         rec.At<uint8_t>(kRecUpgradeAt), in.At<int32_t>(588), ctx.bytes, ctx.length, kMainDb) != 0;
}

// Locks a listing for this player before anything is taken from him. The mode tells bid, buyout
// and cancel apart, and a cancel passes price 0.
bool SCPlayerAuction::ReqDBLock(uint32_t listingId, int32_t price, int32_t mode) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbLock, m_Owner->GetID());
    return SDBLockAuction(int(listingId), price, mode, m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

// Sent without waiting for a result: ProcessDBRet has no case for its answer, so callers end their
// operation right after it.
bool SCPlayerAuction::ReqDBUnlock(uint32_t listingId) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbUnlock, m_Owner->GetID());
    return SDBUnlockAuction(int(listingId), m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBUnlockAll() {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbUnlockAll, m_Owner->GetID());
    return SDBUnlockAllAuction(ctx.bytes, ctx.length, kMainDb) != 0;
}

// The token goes with the bid so that Find can ask for the same bid later if the answer is lost.
bool SCPlayerAuction::ReqDBUpdatePrice(uint32_t listingId, int32_t price, uint64_t token) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbBid, m_Owner->GetID());
    return SDBBidAuction(int(listingId), m_Owner->GetRoleName(), m_Owner->GetUUID(), price, token, ctx.bytes,
                         ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBCancel(uint32_t listingId) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbCancel, m_Owner->GetID());
    return SDBCancelAuction(int(listingId), m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBReqSearch(const uint8_t* msg) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SByteReader in(msg, kWReqSearchLen);
    const int16_t page = in.At<int16_t>(6);
    // The second text only acts as a switch: when it is not empty, the procedure gets this
    // player's own uuid and the text itself is not passed on.
    const SFieldText t1(msg, 31, kSearchTextLong), t2(msg, 63, kSearchTextShort);
    SAucCtx ctx(kDbReqSearch, m_Owner->GetID(), uint32_t(int32_t(page)));
    return SDBSearchRequire(t1.OrNull(), FilterB(in.At<uint8_t>(10)), in.At<int16_t>(11), in.At<int16_t>(13),
                            in.At<int16_t>(80), in.At<int16_t>(82), in.At<int8_t>(84),
                            t2.text[0] != 0 ? m_Owner->GetUUID() : "", int(in.At<uint32_t>(15)),
                            int(in.At<uint32_t>(19)), int(in.At<uint32_t>(23)), int(in.At<uint32_t>(27)), kPageSize,
                            page, in.At<uint8_t>(86), in.At<uint8_t>(87) == 0 ? 1 : 0, ctx.bytes, ctx.length,
                            kMainDb) != 0;
}

// Carries both marks: the kept number to match the answer, and the token to recognise the stored
// require when the answer is lost.
bool SCPlayerAuction::ReqDBReqAdd(uint32_t kept, uint64_t token, const uint8_t* msg) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SByteReader in(msg, kWReqAddLen);
    const SFieldText name(msg, 22, kItemNameField);
    SAucCtx ctx(kDbReqAdd, m_Owner->GetID(), kept);
    return SDBNewRequire(m_Owner->GetRoleName(), m_Owner->GetUUID(), name.text, in.At<int32_t>(82), in.At<int32_t>(74),
                         in.At<int32_t>(90), in.At<int32_t>(78), in.At<int32_t>(54), in.At<int32_t>(58),
                         in.At<int32_t>(62), in.At<int32_t>(66), in.At<int32_t>(70), int(in.At<uint32_t>(6)),
                         int(in.At<uint32_t>(10)), int(in.At<uint32_t>(14)), int(in.At<uint32_t>(18)),
                         in.At<int8_t>(94), in.At<int32_t>(86), token, ctx.bytes, ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBReqLock(const uint8_t* msg) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SByteReader in(msg, kWReqSellLen);
    SAucCtx ctx(kDbReqLock, m_Owner->GetID());
    return SDBLockRequire(int(in.At<uint32_t>(6)), in.At<uint8_t>(14), in.At<uint8_t>(15), in.At<int16_t>(16),
                          in.At<int16_t>(18), int(in.At<uint32_t>(20)), int(in.At<uint32_t>(24)),
                          int(in.At<uint32_t>(28)), int(in.At<uint32_t>(32)), in.At<int8_t>(36), "",
                          m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBReqUnlock(uint32_t requireId) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbReqUnlock, m_Owner->GetID());
    return SDBUnlockRequire(int(requireId), m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

// The record must be a full kItemRecordLen bytes; the stack size is read from it, so the count
// sent matches the item sent.
bool SCPlayerAuction::ReqDBReqUpdate(uint32_t requireId, const uint8_t* record) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbReqFill, m_Owner->GetID());
    return SDBFillRequire(int(requireId), m_Owner->GetRoleName(), m_Owner->GetUUID(),
                          SBinary{record, uint32_t(kItemRecordLen)},
                          SByteReader(record, kItemRecordLen).At<int16_t>(kRecStackAt), ctx.bytes, ctx.length,
                          kMainDb) != 0;
}

bool SCPlayerAuction::ReqDBReqCancel(uint32_t requireId) {
    if (m_Owner == nullptr || SIsCurSvrDataLimit()) return false;
    SAucCtx ctx(kDbReqCancel, m_Owner->GetID());
    return SDBCancelRequire(int(requireId), m_Owner->GetUUID(), ctx.bytes, ctx.length, kMainDb) != 0;
}

// ---- the world's requests

void SCPlayerAuction::ProcessSearch(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWSearchLen || Busy()) return;
    // Begin runs only after the call was queued, so a failed queueing leaves the player free for
    // another request. Byte 101 is stored to be echoed in the answer.
    if (ReqDBSearch(msg)) Begin(kOpSearch, worldId, msg[101]);
}

void SCPlayerAuction::ProcessReqSearch(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWReqSearchLen || Busy()) return;
    if (ReqDBReqSearch(msg)) Begin(kOpReqSearch, worldId, msg[85]);
}

// Builds the entry that can outlive the player's session: names and ids are copied, since the
// answer may come after he has logged off. It reads m_Owner without a check, so the owner must be
// set.
SAucKept SCPlayerAuction::Kept(uint8_t kind, uint32_t worldId, int32_t money) const {
    SAucKept kept;
    kept.playerId = m_Owner->GetID();
    kept.worldId = worldId;
    kept.kind = kind;
    kept.money = money;
    const char* owner = m_Owner->GetRoleName();
    // Long names are cut one byte short of the field, leaving its last byte unwritten.
    std::memcpy(kept.owner, owner, strnlen(owner, sizeof kept.owner - 1));
    const char* uuid = m_Owner->GetUUID();
    std::memcpy(kept.uuid, uuid, strnlen(uuid, sizeof kept.uuid - 1));
    return kept;
}

namespace {

// Names the procedure for the give-back log line; both bid and buyout fall under BidAuction.
const char* CallOf(const SAucKept& kept) {
    switch (kept.kind) {
    case SCPlayerAuction::kOpSell: return "NewAuction";
    case SCPlayerAuction::kOpReqAdd: return "NewRequire";
    default: return "BidAuction";
    }
}

// The token of a new require or bid; 0 (none) without the auction module.
uint64_t NewToken() {
    SCenterAucMgr* mgr = SGetCenterAucMgr();
    return mgr != nullptr ? mgr->NewToken() : 0;
}

void GiveBackKept(const SAucKept& kept, const char* why) {
    GiveBackTo(kept.owner, why, kept.money, kept.hasRecord ? kept.record : nullptr);
}

}  // namespace

// Stores the goods first and calls the database second, because the call's context needs the
// entry's number. A number of 0 means nothing was kept, and then no call is made.
bool SCPlayerAuction::KeepAndCall(const SAucKept& kept, const uint8_t* msg) {
    SCenterAucMgr* mgr = SGetCenterAucMgr();
    const uint32_t number = mgr != nullptr ? mgr->Keep(kept) : 0;
    if (number != 0 && (kept.kind == kOpSell ? ReqDBSell(number, msg) : ReqDBReqAdd(number, kept.token, msg)))
        return true;
    // The entry is dropped before the goods are given back, so the same goods are not owed twice.
    if (mgr != nullptr) mgr->Drop(number);
    Log(kQueueFull);
    GiveBackKept(kept, CallOf(kept));
    return false;
}

void SCPlayerAuction::ProcessSell(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWSellLen || m_Owner == nullptr) return;
    // The world has taken the item and the fee: they are kept until the sale's answer comes.
    SByteReader in(msg, kWSellLen);
    // There is no Busy test and no Begin here: a sale runs beside whatever operation is open, and
    // only its kept entry follows it. The field at 588 is the fee that goes back with the item.
    SAucKept kept = Kept(kOpSell, worldId, in.At<int32_t>(588));
    kept.price = in.At<int32_t>(580);
    kept.hasRecord = true;
    std::memcpy(kept.record, msg + kSellRecordAt, sizeof kept.record);
    KeepAndCall(kept, msg);
}

void SCPlayerAuction::ProcessBuy(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWBuyLen || Busy()) return;
    SByteReader in(msg, size_t(length));
    const uint32_t listing = in.At<uint32_t>(6);
    const int32_t price = in.At<int32_t>(10);
    // No money has moved yet. The listing is locked first, so a refusal at this point needs
    // nothing but a notice.
    if (!ReqDBLock(listing, price, kLockBuyout)) return Notice(Aucdef::auction_op_failed);
    Begin(kOpBuyout, worldId, uint32_t(price), listing);
}

void SCPlayerAuction::ProcessCompete(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWBuyLen || Busy()) return;
    SByteReader in(msg, size_t(length));
    const uint32_t listing = in.At<uint32_t>(6);
    const int32_t bid = in.At<int32_t>(10);
    // The same path as a buyout except for the lock mode and the recorded kind; both continue in
    // ProcessDBLockRet.
    if (!ReqDBLock(listing, bid, kLockBid)) return Notice(Aucdef::auction_op_failed);
    Begin(kOpBid, worldId, uint32_t(bid), listing);
}

void SCPlayerAuction::ProcessMoneyDecRet(uint32_t /*worldId*/, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWMoneyDecRetLen) return;
    const bool taken = msg[6] != 0;
    const int32_t owed = m_DemandedMoney;
    // Cleared before any branch, so one demand is given back at most once. If 500 was demanded and
    // the operation has ended, the first answer returns 500 and a repeated one finds 0 owed.
    m_DemandedMoney = 0;
    if (m_OpKind != kOpBuyout && m_OpKind != kOpBid) {
        // Money taken for an operation that no longer waits: it goes back.
        if (taken && owed > 0) GiveBack("MoneyDecRet", owed, nullptr);
        return;
    }
    const uint32_t listing = m_Values[2];
    const int32_t price = int32_t(m_Values[1]);
    if (!taken) {
        // Nothing was taken, so only the lock has to be released before the operation ends.
        ReqDBUnlock(listing);
        Notice(Aucdef::auction_op_notenouph_money);
        return ClearOp();
    }
    // A new token for each bid, held in the member because ProcessDBUpdatePriceRet needs it if the
    // database link fails. The operation stays open when the call is queued.
    m_BidToken = NewToken();
    if (ReqDBUpdatePrice(listing, price, m_BidToken)) return;
    // The money is already taken but the bid was not queued, so both the lock and the money must
    // be undone here; no database answer will do it.
    ReqDBUnlock(listing);
    GiveBack("BidAuction", price, nullptr);
    Notice(Aucdef::auction_op_failed);
    ClearOp();
}

void SCPlayerAuction::ProcessCancel(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWCancelLen || Busy()) return;
    const uint32_t listing = SByteReader(msg, size_t(length)).At<uint32_t>(6);
    // A cancel also takes the lock first; ProcessDBLockRet queues the real cancel once the lock is
    // granted.
    if (!ReqDBLock(listing, 0, kLockCancel)) return Notice(Aucdef::auction_op_failed);
    Begin(kOpCancel, worldId, listing);
}

void SCPlayerAuction::ProcessReqAdd(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWReqAddLen || m_Owner == nullptr) return;
    // The world took the price of every item, their tax and the listing charge: kept until the
    // require's answer comes, and given back when it is refused as busy.
    SByteReader in(msg, size_t(length));
    // Computed in 64 bits, since the product can exceed 32. For 3 items at 100 with a tax of 5
    // each and a charge of 10 it is 3 * (100 + 5) + 10 = 325. A total outside 1 to INT32_MAX is
    // kept as 0.
    const int64_t total = int64_t(in.At<int32_t>(78)) * (int64_t(in.At<int32_t>(74)) + in.At<int32_t>(90)) +
                          in.At<int32_t>(86);
    SAucKept kept = Kept(kOpReqAdd, worldId, total > 0 && total <= INT32_MAX ? int32_t(total) : 0);
    kept.token = NewToken();
    // The busy test comes after the entry is built, unlike in the other requests, because the
    // world has already taken the money and a refusal must return it.
    if (Busy()) return GiveBackKept(kept, "a busy NewRequire");
    // The world sits in the second value here. The result is sent from the kept entry's own world
    // id, so Settle does not read these slots.
    if (KeepAndCall(kept, msg)) Begin(kOpReqAdd, 0, worldId);
}

void SCPlayerAuction::ProcessReqSell(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWReqSellLen || Busy()) return;
    SByteReader in(msg, size_t(length));
    if (!ReqDBReqLock(msg)) return Log(kQueueFull);
    // The require id comes first and the world second, unlike the bids. The item id and count wait
    // here until the lock is granted and the item can be demanded.
    Begin(kOpReqFill, in.At<uint32_t>(6), worldId, in.At<uint32_t>(10), in.At<uint8_t>(14));
}

void SCPlayerAuction::ProcessItemDecRet(uint32_t /*worldId*/, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWItemDecRetLen) return;
    const bool taken = msg[6] != 0;
    const uint8_t* record = msg + 7;
    if (m_OpKind != kOpReqFill) {
        // The item was taken for an operation that is no longer open, so the record in the message
        // is mailed back at once.
        if (taken) GiveBack("ItemDecRet", 0, record);
        return;
    }
    const uint32_t require = m_Values[0];
    if (!taken) {
        // The world could not take the item: the require is released for others and nothing is
        // owed.
        ReqDBReqUnlock(require);
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    // The message is gone by the time the database answers, so the record is copied;
    // ProcessDBReqUpdateRet gives it back from this copy when the fill is refused.
    std::memcpy(m_FillRecord, record, sizeof m_FillRecord);
    if (ReqDBReqUpdate(require, m_FillRecord)) return;
    // The item is in hand but the fill was not queued, so the lock is released and the item
    // returned here.
    ReqDBReqUnlock(require);
    GiveBack("FillRequire", 0, m_FillRecord);
    Notice(Aucdef::auction_op_failed);
    ClearOp();
}

void SCPlayerAuction::ProcessReqLock(uint32_t /*worldId*/, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWReqLockLen || msg == nullptr) return;
    Notice(Aucdef::auction_op_busy);
}

void SCPlayerAuction::ProcessReqUnlock(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWCancelLen || Busy()) return;
    const uint32_t require = SByteReader(msg, size_t(length)).At<uint32_t>(6);
    if (!ReqDBReqUnlock(require)) return Notice(Aucdef::auction_op_failed);
    Begin(kOpReqUnlock, worldId, require);
}

void SCPlayerAuction::ProcessReqCancel(uint32_t worldId, const uint8_t* msg, int32_t length) {
    if (size_t(length) < kWCancelLen || Busy()) return;
    const uint32_t require = SByteReader(msg, size_t(length)).At<uint32_t>(6);
    // A require is cancelled in a single call with no lock step before it.
    if (!ReqDBReqCancel(require)) return Notice(Aucdef::auction_op_failed);
    Begin(kOpReqCancel, worldId, require);
}

// ---- database results

void SCPlayerAuction::ProcessDBRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // The kind is byte 1 of the context, so at least two bytes must be there.
    if (ctx == nullptr || length < 2) return;
    // Kinds without a case, such as the unlocks, end at default and leave the open operation as it
    // is.
    switch (ctx[1]) {
    case kDbSearch: return ProcessDBSearchRet(result);
    case kDbLock: return ProcessDBLockRet(result);
    case kDbBid: return ProcessDBUpdatePriceRet(result);
    case kDbCancel: return ProcessDBCancelRet(result);
    case kDbReqSearch: return ProcessDBReqSearchRet(result);
    case kDbReqLock: return ProcessDBReqLockRet(result);
    case kDbReqUnlock: return ProcessDBReqUnlockRet(result);
    case kDbReqFill: return ProcessDBReqUpdateRet(result);
    case kDbReqCancel: return ProcessDBReqCancelRet(result);
    default: return;
    }
}

namespace {

// One listing row at out, which is zeroed: false when its item record does not decode to exactly
// its length. The seller's name (at most 16 bytes, terminated) and the record are read straight
// into the row.
bool SaleRow(IProcResult* result, uint32_t row, uint8_t* out) {
    static_assert(kSaleRowRecordAt == 4 + aucproto::kRoleNameField);
    SByteWriter w(out, kSaleRecordLen);
    // The writer stands at offset 4 after the listing id; the name and the record are written
    // around it, and the Seek below moves it past both.
    w.U32(uint32_t(CellInt(result, row, 0)));
    result->GetData(row, 1, reinterpret_cast<char*>(out + 4), aucproto::kRoleNameField);
    unsigned char* blob = nullptr;
    const uint32_t size = result->GetData(row, 5, blob);
    // The record (packed, byte-aligned) is decoded straight into the zeroed row.
    static_assert(alignof(SItemTransferDataV3) == 1);
    auto* record = reinterpret_cast<SItemTransferDataV3*>(out + kSaleRowRecordAt);
    // A decoded length that differs from the blob's means a damaged or foreign record, and the row
    // is refused.
    if (blob == nullptr || SItemTransHelper().LoadItemTransferDataV4(blob, size, record) != size) return false;
    // Values of 0 or less are sent as 1, so 0 and -5 both become 1 while 30 stays 30.
    const int32_t left = CellInt(result, row, 4);
    w.Seek(kSaleRowRecordAt + kItemRecordLen)
        .I32(CellInt(result, row, 2))
        .I32(CellInt(result, row, 3))
        .I32(left > 0 ? left : 1);
    return w.Ok();
}

void ReqRow(IProcResult* result, uint32_t row, uint8_t* out) {
    SByteWriter w(out, kReqRecordLen);
    w.U32(uint32_t(CellInt(result, row, 0)));
    const SCellName buyer(result, row, 1);
    // The whole name field is written with its zero padding, which keeps each row the same length.
    w.Bytes(buyer.text, aucproto::kRoleNameField);
    char tpl[kReqRecordText] = {};
    // Joins columns 5 to 8 with commas: 1, 20, 3 and 40 become "1,20,3,40". The text is cut to its
    // field and sent padded with zeros.
    std::snprintf(tpl, sizeof tpl, "%d,%d,%d,%d", CellInt(result, row, 5), CellInt(result, row, 6),
                  CellInt(result, row, 7), CellInt(result, row, 8));
    w.Bytes(tpl, sizeof tpl);
    const int32_t left = CellInt(result, row, 4);
    // The row's order is not the column order: column 9 comes first, then 4, 2 and 3.
    w.U8(uint8_t(CellInt(result, row, 9))).I32(left > 0 ? left : 1).I32(CellInt(result, row, 2));
    w.U8(uint8_t(CellInt(result, row, 3))).U8(0);
}

}  // namespace

void SCPlayerAuction::ProcessDBSearchRet(IProcResult* result) {
    SendSearchRet(result, false);
}

void SCPlayerAuction::ProcessDBReqSearchRet(IProcResult* result) {
    SendSearchRet(result, true);
}

void SCPlayerAuction::SendSearchRet(IProcResult* result, bool reqs) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // An answer without the page in its context, or for a search that is no longer open, is
    // dropped without touching the present operation.
    if (length != kDbCtxLong || m_OpKind != (reqs ? kOpReqSearch : kOpSearch)) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) {
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    const uint32_t worldId = m_Values[0];
    // The player has changed worlds since he asked, so the page is not sent and no notice is
    // given.
    if (m_Owner == nullptr || m_Owner->GetWorldID() != worldId) return ClearOp();
    const size_t rowLen = reqs ? kReqRecordLen : kSaleRecordLen;
    uint32_t rows = result->GetRowCount();
    // Clamped before the buffer is used, because the database may return more rows than one
    // message holds.
    if (rows > kMaxRecords) rows = kMaxRecords;
    // Only the part of the answer that is sent is zeroed.
    uint8_t msg[kSearchRetHead + kMaxRecords * kSaleRecordLen];
    std::memset(msg, 0, kSearchRetHead + rows * rowLen);
    // The head returns the page from the context (16 bits), the procedure's return code, the
    // number of rows that follow and the byte the request asked to have echoed.
    SByteWriter(msg, kSearchRetHead)
        .U8(9)
        .U8(reqs ? kSearchRetReq : kSearchRetSale)
        .U32(m_Owner->GetID())
        .U16(uint16_t(SByteReader(ctx, length).At<int32_t>(6)))
        .U16(uint16_t(result->GetRetCode()))
        .U8(uint8_t(rows))
        .U8(uint8_t(m_Values[1]));
    for (uint32_t r = 0; r < rows; ++r) {
        uint8_t* out = msg + kSearchRetHead + r * rowLen;
        if (reqs) {
            ReqRow(result, r, out);
        } else if (!SaleRow(result, r, out)) {
            // One row that cannot be decoded fails the whole page: nothing has been sent yet, so
            // the player gets a notice instead of a partial list.
            Notice(Aucdef::auction_op_failed);
            return ClearOp();
        }
    }
    SSendMsgToWorld(worldId, msg, uint32_t(kSearchRetHead + rows * rowLen));
    ClearOp();
}

// Ends a kept operation once its outcome is known. owner may be null for a player who is offline;
// the goods are still given back by the name in the entry.
void SCPlayerAuction::Settle(SCPlayer* owner, const SAucKept& kept, bool stored) {
    // Not stored: nothing was written (the one insert is undone with the error). The mail titled
    // with notice 20 tells the owner when he is online.
    if (stored)
        SendOpResultKind(owner, kept.worldId, kept.kind, 1);
    else
        GiveBackKept(kept, CallOf(kept));
    // A sale did not go through Begin, so there is no open operation to end.
    if (kept.kind == kOpSell) return;
    if (!stored && kept.kind == kOpReqAdd) Log("auction sell failed");
    SCPlayerAuction* facet = owner != nullptr ? &owner->GetAuction() : nullptr;
    // The player may have logged in again or begun another kind of operation; that one must not be
    // cleared.
    if (facet == nullptr || facet->m_OpKind != kept.kind) return;
    if (!stored) {
        // A bid or buyout still holds the lock on its listing, while a new require took none.
        if (kept.kind != kOpReqAdd) facet->ReqDBUnlock(kept.listing);
        facet->Notice(Aucdef::auction_op_failed);
    } else if (kept.kind == kOpBuyout) {
        MailNotice(owner, kStrSold);
    }
    facet->ClearOp();
}

void SCPlayerAuction::ProcessDBLockRet(IProcResult* result) {
    if (m_OpKind == kOpBuyout || m_OpKind == kOpBid) {
        if (!Succeeded(result)) {
            Notice(Aucdef::auction_op_failed);
            return ClearOp();
        }
        // The lock is held now, so the money is demanded. The amount is noted only when the demand
        // was sent, and the operation then waits for ProcessMoneyDecRet.
        if (SendDecMoney(m_Values[0], int32_t(m_Values[1]))) {
            m_DemandedMoney = int32_t(m_Values[1]);
            return;
        }
        // The world could not be reached, so the lock is released and no money is owed.
        ReqDBUnlock(m_Values[2]);
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    if (m_OpKind != kOpCancel) return;
    if (!Succeeded(result)) {
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    // With the lock granted the cancel itself is queued, and its answer ends the operation. If it
    // cannot be queued, the lock is released below.
    if (ReqDBCancel(m_Values[1])) return;
    ReqDBUnlock(m_Values[1]);
    Notice(Aucdef::auction_op_failed);
    ClearOp();
}

void SCPlayerAuction::ProcessDBUpdatePriceRet(IProcResult* result) {
    if (m_OpKind != kOpBuyout && m_OpKind != kOpBid) return;
    SCenterAucMgr* mgr = SGetCenterAucMgr();
    // Tested before Succeeded, which would treat a broken link as a refusal and return the money
    // of a bid that may be stored. Without the auction module it falls through to that refusal.
    if (SIsDBLinkError(result->GetExeCode()) && mgr != nullptr) {
        // The bid may have committed before the link went: the auction module keeps its money
        // until the bid's token tells; the operation waits for it.
        SAucKept kept = Kept(uint8_t(m_OpKind), m_Values[0], int32_t(m_Values[1]));
        kept.listing = m_Values[2];
        kept.token = m_BidToken;
        return mgr->KeepLost(kept);
    }
    if (!Succeeded(result)) {
        // The money the world took for the bid goes back; the lock is released.
        ReqDBUnlock(m_Values[2]);
        GiveBack("BidAuction", int32_t(m_Values[1]), nullptr);
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    // The first row names the seller and the bidder who was outbid. A missing name stays empty,
    // and no mail notice is sent for it.
    const SCellName seller(result, 0, 0), outbid(result, 0, 1);
    SendOpResult(m_Values[0], 1);
    if (m_OpKind == kOpBuyout) {
        // Buyer and seller get a notice with the same title; a plain bid gives neither of them
        // one.
        MailNotice(m_Owner, kStrSold);
        MailNotice(Named(seller.text), kStrSold);
    }
    // Sent after a buyout as well, since a buyout can also displace an earlier bidder.
    MailNotice(Named(outbid.text), kStrOutbid);
    ClearOp();
}

void SCPlayerAuction::ProcessDBCancelRet(IProcResult* result) {
    if (Succeeded(result)) {
        MailNotice(m_Owner, kStrCancelled);
        SendOpResult(m_Values[0], 1);
    } else {
        Notice(Aucdef::auction_op_failed);
    }
    ClearOp();
}

void SCPlayerAuction::ProcessDBReqLockRet(IProcResult* result) {
    // A lock asked for on its own ends here with its result; a lock that belongs to a fill goes on
    // below.
    if (m_OpKind == kOpReqLock) {
        if (Succeeded(result)) {
            SendOpResult(m_Values[0], 1);
        } else {
            Notice(Aucdef::auction_op_failed);
        }
        return ClearOp();
    }
    if (m_OpKind != kOpReqFill) return;
    if (!Succeeded(result)) {
        Notice(Aucdef::auction_op_failed);
        return ClearOp();
    }
    // The require is locked, so the item is demanded from the world in value 1. The operation
    // stays open until ProcessItemDecRet gets the answer.
    if (SendDecItem(m_Values[1], m_Values[2], uint8_t(m_Values[3]))) return;
    ReqDBReqUnlock(m_Values[0]);
    Notice(Aucdef::auction_op_failed);
    ClearOp();
}

void SCPlayerAuction::ProcessDBReqUnlockRet(IProcResult* result) {
    // Unlocks are also sent as clean-up by other steps. Their answers have no open unlock
    // operation to match and must not end whatever is running.
    if (m_OpKind != kOpReqUnlock) return;
    if (Succeeded(result)) {
        SendOpResult(m_Values[0], 1);
    } else {
        Notice(Aucdef::auction_op_failed);
    }
    ClearOp();
}

void SCPlayerAuction::ProcessDBReqUpdateRet(IProcResult* result) {
    if (m_OpKind != kOpReqFill) return;
    if (Succeeded(result)) {
        // The filling player is told in any case, the buyer only when he is found online by this
        // name.
        const SCellName buyer(result, 0, 0);
        SendOpResult(m_Values[1], 1);
        MailNotice(m_Owner, kStrSold);
        MailNotice(Named(buyer.text), kStrFilled);
    } else {
        // The item the world took goes back; the require is released.
        ReqDBReqUnlock(m_Values[0]);
        GiveBack("FillRequire", 0, m_FillRecord);
        // The player learns of this failure from a mail notice, matching the item that comes back
        // by mail.
        MailNotice(m_Owner, kStrFailed);
    }
    ClearOp();
}

void SCPlayerAuction::ProcessDBReqCancelRet(IProcResult* result) {
    if (Succeeded(result)) {
        MailNotice(m_Owner, kStrReqCancelled);
        SendOpResult(m_Values[0], 1);
    } else {
        // ProcessReqCancel took no lock, so a refusal has nothing to release.
        Notice(Aucdef::auction_op_failed);
    }
    ClearOp();
}
