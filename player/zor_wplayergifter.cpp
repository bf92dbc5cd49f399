/*
 * Runs a player's gift requests as a conversation with the center in two rounds. ReqActivity asks
 * for an activity's list, ProcessActivity parses the answer into m_List and ShowList sends it to
 * the client. AcptActivity then asks the center to draw one entry, and ProcessActivityResult hands
 * that entry over, logs the outcome and asks for the list again. m_Waiting is shared by both
 * rounds, so one request at a time is open. The caption, list mode, activity and chosen index are
 * remembered between the calls, because the answers are handled without them.
 */
#include "player/zor_wplayergifter.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "item/zor_itemtemplatemgr.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr int32_t kCenterCallBuffer = 10240;
constexpr int32_t kNameBuffer = 1024;
// The name format of each currency detail 0..5: bound money, money, experience, bound premium
// currency, vouchers, energy points.
constexpr uint32_t kCurrencyText[] = {2178, 2179, 2177, 2180, 2793, 3115};
constexpr int32_t kDrawLogEvent = 219;
constexpr int32_t kGiftAddReason = 12;
constexpr int32_t kVoucherReason = 162;
// Currency details of a gift.
enum SGiftCurrency : int32_t {
    kGiftBindMoney = 0,
    kGiftMoney = 1,
    kGiftExp = 2,
    kGiftBindIB = 3,
    kGiftVoucher = 4,
    kGiftEnergy = 5
};

// Writes a text of the string table with its "%s" taken by name and its "%d" by count ("%%" is
// a percent sign); other conversions are copied as they stand, so no table text can read
// arguments that are not there.
void FormatGiftText(const char* format, const char* name, int32_t count, char* out, size_t size) {
    // Works through the format one character at a time: "%s x%d" with the name "Ore" and count 3
    // becomes "Ore x3". A lone percent sign at the end is copied, since the terminator after it
    // matches no conversion. A null format gives an empty text, but name must not be null, as a
    // std::string is built from it.
    std::string text;
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (p[0] == '%' && (p[1] == 's' || p[1] == 'd' || p[1] == '%')) {
            text += p[1] == 's' ? std::string(name) : p[1] == 'd' ? std::to_string(count) : std::string("%");
            ++p;
        } else {
            text += *p;
        }
    }
    // The text goes through "%s" so that percent signs left in it are not read as conversions; it
    // is cut to size and terminated.
    std::snprintf(out, size, "%s", text.c_str());
}

bool LivePlayer(int32_t index) {
    const SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid();
}

}  // namespace

bool SActiveItemTemplateStr2Id(const char* text, SItemTemplateId& id) {
    if (text == nullptr) return false;
    // Parsed into a local first, so a text with fewer than four numbers leaves the caller's id
    // untouched. "1-862-0-0" reads as genre 1, detail 862, particular 0, level 0; text after the
    // fourth number is ignored.
    SItemTemplateId read;
    if (std::sscanf(text, "%d-%d-%d-%d", &read.genre, &read.detailType, &read.particular, &read.level) != 4)
        return false;
    id = read;
    return true;
}

void SWPlayerGifter::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Waiting = 0;
    m_ListMode = 0;
    m_ChosenIndex = -1;
    m_ActivityId = 0;
}

void SWPlayerGifter::ReqActivity(uint32_t activityId, const char* caption, int32_t mode) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid() || m_Waiting != 0) return;
    // Kept for ShowList, which runs when the answer arrives and needs the caption as the table's
    // title.
    m_Caption = caption != nullptr ? caption : "";
    uint8_t buf[kCenterCallBuffer];
    const int32_t header = SW2CRPCPackHeader("CPlayerMgr:ReqActivityLs", buf, kCenterCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kCenterCallBuffer - header);
    if (!packer.PushVal(player->GetID()) || !packer.PushVal(activityId)) return;
    if (!SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()))) return;
    // The request counts as open only after it was handed over; the earlier returns leave
    // m_Waiting at 0, so the player can ask again.
    m_Waiting = 1;
    m_ChosenIndex = -1;
    m_ActivityId = activityId;
    m_ListMode = mode;
}

void SWPlayerGifter::ProcessActivity(const uint8_t* data, int32_t length) {
    // Cleared before the message is checked, so that a malformed answer cannot block later
    // requests.
    m_Waiting = 0;
    if (!LivePlayer(m_PlayerIndex) || data == nullptr || length < kRecordsAt) return;
    m_List.clear();
    const uint32_t count = data[6];
    // The count byte is not relied on alone: the loop also ends at the last record that fits
    // whole. With 7 bytes ahead and 48 per record, a length of 103 yields at most two records,
    // whatever the count says.
    for (uint32_t i = 0; i < count && kRecordsAt + kRecordSize * int32_t(i + 1) <= length; ++i) {
        // A record: id, the item text (32), count, start and end time.
        SByteReader r(data + kRecordsAt + kRecordSize * int32_t(i), size_t(kRecordSize));
        SActivityItemData item;
        r.Read(item.id);
        item.text = r.TextView(32);
        r.Read(item.count).Read(item.startTime).Read(item.endTime);
        // Empty entries are dropped, so an index into m_List can differ from the record's place in
        // the message. AcptActivity therefore names a gift to the center by id, text and count,
        // not by index.
        if (item.count != 0) m_List.push_back(item);
    }
    ShowList();
}

void SWPlayerGifter::ShowList() {
    if (m_ListMode == 1) {
        // Six bytes of head (kind, activity, count) and five 32-bit numbers per entry, 1286 bytes
        // for the full 64 entries. The loop below must stop at kMaxRecords to stay inside. An
        // empty list is sent too, with count 0.
        uint8_t msg[6 + 20 * kMaxRecords];
        SByteWriter out(msg, sizeof msg);
        out.U8(kS2CActivityList).U32(m_ActivityId).U8(0);
        uint32_t n = 0;
        for (const SActivityItemData& item : m_List) {
            if (n == kMaxRecords) break;
            SItemTemplateId id;
            // The result is not checked: an entry whose text does not parse is still written, with
            // the id's default numbers, so that positions in the message match indexes in m_List.
            SActiveItemTemplateStr2Id(item.text.c_str(), id);
            out.I32(id.genre).I32(id.detailType).I32(id.particular).I32(id.level).I32(item.count);
            ++n;
        }
        // The number of entries is known only after the loop, so it replaces the 0 written at
        // offset 5.
        out.PutAt<uint8_t>(5, uint8_t(n));
        SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 0);
        return;
    }
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (m_List.empty()) {
        if (player != nullptr) player->GetSvrUIState().OpenSayDialogueId(kEmptyListText, "", "", "", "");
        return;
    }
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("ActivityRwd", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    // The table maps 1-based positions to display names. packed carries the first failure through
    // the loop, and a list that does not fit the buffer is not sent at all.
    bool packed = packer.PushVal(m_Caption.c_str()) && packer.BeginPushTable();
    char name[kNameBuffer];
    for (size_t i = 0; packed && i < m_List.size(); ++i) {
        TransGiftName(m_List[i].text.c_str(), m_List[i].count, name, kNameBuffer);
        packed = packer.PushVal(int(i + 1)) && packer.PushVal(name);
    }
    if (packed && packer.EndPushTable())
        SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}

void SWPlayerGifter::GmTestGfit() {
    static constexpr struct {
        uint32_t id;
        const char* text;
        int32_t count;
    } kGifts[] = {{111, "7-0-0-0", 3},  {111, "7-1-0-0", 100}, {333, "7-2-0-0", 120},
                  {22, "7-3-0-0", 220}, {14, "7-4-0-0", 20},   {61, "1-862-0-0", 1}};
    // The list is built as a center message and passed through ProcessActivity, so it takes the
    // same path as a real answer: it replaces m_List and clears m_Waiting.
    m_ListMode = 1;
    uint8_t msg[kRecordsAt + kRecordSize * std::size(kGifts)] = {};
    SByteWriter out(msg, sizeof msg);
    out.Seek(6).U8(uint8_t(std::size(kGifts))).Seek(kRecordsAt);
    const uint32_t now = SUnixTimeStamp();
    for (const auto& gift : kGifts)
        out.U32(gift.id).Field(gift.text, 32).I32(gift.count).U32(now - 3000).U32(now + 1000);
    ProcessActivity(msg, int32_t(sizeof msg));
}

void SWPlayerGifter::TransGiftName(const char* text, int32_t count, char* out, int32_t size) {
    if (out == nullptr || size <= 0) return;
    out[0] = '\0';
    SItemTemplateId id;
    if (!SActiveItemTemplateStr2Id(text, id)) return;
    if (id.genre != kCurrencyGenre) {
        const SItemTemplate tpl = SGetItemTemplate(id);
        FormatGiftText(SIdToString(kItemGiftText), tpl.GetStr(kItemAttrName), count, out, size_t(size));
        return;
    }
    // For a currency, the particular is the string id of a text put before the amount, 0 meaning
    // none. "7-2-0-0" with count 120 has no prefix and formats text 2177 with 120.
    const char* prefix = id.particular != 0 ? SIdToString(uint32_t(id.particular)) : "";
    // Guards the index into kCurrencyText, which has six entries; another detail shows the prefix
    // alone.
    if (id.detailType < 0 || id.detailType > 5) {
        std::snprintf(out, size_t(size), "%s", prefix);
        return;
    }
    char amount[kNameBuffer];
    FormatGiftText(SIdToString(kCurrencyText[id.detailType]), "", count, amount, sizeof amount);
    std::snprintf(out, size_t(size), "%s%s", prefix, amount);
}

bool SWPlayerGifter::ChkCurGiftSpace(int32_t index) const {
    // A bad index is refused silently; the bag message below is for a real gift that does not fit.
    if (index < 0 || size_t(index) >= m_List.size()) return false;
    const SActivityItemData& gift = m_List[size_t(index)];
    SItemTemplateId id;
    if (SActiveItemTemplateStr2Id(gift.text.c_str(), id) && id.genre == kCurrencyGenre) return true;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->GetItemList().ChkEnoughFreeCnt(id, gift.count)) return true;
    SWorldSendItemMsg(m_PlayerIndex, kItemMsgBagFull);
    return false;
}

void SWPlayerGifter::AcptActivity(int32_t index) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid() || m_Waiting != 0 || index < 0 ||
        size_t(index) >= m_List.size())
        return;
    // ChkCurGiftSpace tells the player itself when the bag is full, so nothing more is reported
    // here.
    const SActivityItemData& gift = m_List[size_t(index)];
    if (gift.count <= 0 || !ChkCurGiftSpace(index)) return;
    uint8_t buf[kCenterCallBuffer];
    const int32_t header = SW2CRPCPackHeader("CPlayerMgr:AcptActivity", buf, kCenterCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kCenterCallBuffer - header);
    if (!packer.PushVal(player->GetID()) || !packer.PushVal(gift.id) || !packer.PushVal(gift.text.c_str()) ||
        !packer.PushVal(gift.count))
        return;
    if (!SSendMsgToCenter(buf, uint32_t(header + packer.GetPackedSize()))) return;
    m_Waiting = 1;
    // Remembered for ProcessActivityResult, which gives this entry from m_List when the center
    // agrees.
    m_ChosenIndex = index;
}

bool SWPlayerGifter::GiveGift(const SItemTemplateId& id, int32_t count) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    if (id.genre != kCurrencyGenre)
        return player->DoGiftItem(id.genre, id.detailType, id.particular, id.level, count, 0, 1, 0, -1,
                                  kGiftAddReason);
    switch (id.detailType) {
        case kGiftBindMoney:
            return player->GMBindEarn(count);
        case kGiftMoney:
            return player->GMEarn(count);
        case kGiftExp:
            player->GetExp().AddExp(count, 1, 0, 1);
            return true;
        case kGiftVoucher:
            return player->GainVocher(count, kVoucherReason, 0);
        case kGiftEnergy:
            player->ModEnergyPoint(count);
            return true;
        default:  // bound premium currency is given by the payment facet, not here
            return false;
    }
}

void SWPlayerGifter::LogDraw(const char* text, uint32_t giftId, int32_t result, const char* what) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SServerCore* core = SGetCurServerCore();
    if (player == nullptr || core == nullptr) return;
    uint8_t context[1] = {0};
    core->GetLoger().WriteLog(kDrawLogEvent, player->GetUUIDStr(),
                              text != nullptr && *text != '\0' ? text : nullptr, nullptr, what, giftId,
                              result, 0, context, 1, player->GetDataSvr());
}

void SWPlayerGifter::ProcessActivityResult(uint32_t success) {
    // Must come before the ReqActivity at the end, which does nothing while a request is open.
    m_Waiting = 0;
    // The index is checked again, since it is -1 when no draw was made and the list may have been
    // replaced by a shorter one.
    const bool chosen = m_ChosenIndex >= 0 && size_t(m_ChosenIndex) < m_List.size();
    SActivityItemData* gift = chosen ? &m_List[size_t(m_ChosenIndex)] : nullptr;
    const char* text = gift != nullptr ? gift->text.c_str() : nullptr;
    const uint32_t giftId = gift != nullptr ? gift->id : 0;
    if (gift == nullptr) {
        LogDraw(text, giftId, 0, "Invalid ChooseIdx");
        return;
    }
    if (success == 0) {
        LogDraw(text, giftId, 0, "Gainfailed");
        return;
    }
    SItemTemplateId id;
    if (gift->count <= 0) {
        LogDraw(text, giftId, 0, "Invalid Num");
        return;
    }
    if (!SActiveItemTemplateStr2Id(text, id)) {
        LogDraw(text, giftId, 0, "Invalid Itemtemplate");
        return;
    }
    const bool given = GiveGift(id, gift->count);
    // Set to 0 whether or not the gift was received, so AcptActivity refuses the entry until the
    // new list arrives. The earlier returns leave the count as it is.
    gift->count = 0;
    LogDraw(text, giftId, given ? 1 : 0, given ? "Add Suc" : "Add Failed");
    ReqActivity(m_ActivityId, m_Caption.c_str(), m_ListMode);
}
