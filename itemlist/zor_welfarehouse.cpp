/*
 * Runs a player's card game with a daily reset: turning a card draws a reward type, then grants an
 * item, offers one for sale or adds a double draw, and starts a cooldown. A double draw fills
 * m_Weights from a table row, and DrawDoubleType picks a type t from them, which means a factor of
 * t + 1. Cards live in m_Cards, values shown to the client in m_Sync, and hidden adjustments in
 * m_Server. LoadFromBuff must succeed first, as m_Loaded gates turning, drawing and saving.
 */
#include "itemlist/zor_welfarehouse.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "itemlist/zor_welfarehousecfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_playersigngup.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kTaskValFlags = 1;
// The bit of task value kTaskValFlags that records that the player has made the first double draw.
// Item and diamond draws share it.
constexpr uint32_t kFirstDoubleBit = 25;
// Member levels 0 to 2 count as members; any other level is treated as no membership.
constexpr int32_t kMemberLevels = 3;
constexpr int32_t kTurnsWithCoolDown = 9;
constexpr int32_t kTreasureRoom = 12;
// A double draw needs more free cells than this, so at least ten.
constexpr int32_t kTreasureRoomMinFree = 9;
constexpr int32_t kGainReason = 2;
constexpr int32_t kCostReason = 31;
constexpr int32_t kDestroyReason = 286;
constexpr int32_t kVoucherReason = 162;
constexpr int kEventItemDouble = 276;
constexpr int32_t kBigDoubleFrom = 4;  // result types above it are announced
constexpr uint32_t kGlobalShowMs = 2000;
constexpr int32_t kMemberCategories[] = {12, 13, 14};
constexpr char kRecordName[] = "WHItemInfo";

}  // namespace

// Returns an even draw from 0 to total - 1, or 0 when total is below 1. Two 15-bit draws are
// joined into one of 30 bits, and values past the last whole multiple of total are drawn again, as
// the remainder would otherwise favour small results. For total 3, 2^30 leaves 1 over, so just the
// value 1073741823 is rejected.
int64_t SWHRandBelow(int64_t total) {
    if (total < 1) return 0;
    constexpr int64_t kSpan = int64_t(1) << 30;
    const int64_t limit = kSpan - kSpan % total;
    for (;;) {
        const int64_t r = int64_t(SLogicRand(32768)) << 15 | SLogicRand(32768);
        if (r < limit) return r % total;
    }
}

void SWelfareHouse::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_CoolDownStart = 0;
    std::fill(std::begin(m_Sync), std::end(m_Sync), 0);
    std::fill(std::begin(m_Server), std::end(m_Server), 0);
    for (int32_t i = 0; i < kSlots; ++i) m_Cards[i] = SWelfareItemInfo{uint8_t(i), welfarehouse_rewardtype_facedown, 0, 0};
    // Stays 0 until the record is read, which keeps Save and SetDirtyFlag from replacing a stored
    // record with these defaults.
    m_Loaded = 0;
    m_Weights.clear();
}

// Returns null for a player that is gone or not valid, so callers test the result before use.
SPlayer* SWelfareHouse::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SWelfareHouse::SwitchOn() const {
    return m_Loaded != 0 && SIsEnableGlobalFuncSwitch(Playerdef::funcswitch_welfarehouse) != 0;
}

// ---- record

bool SWelfareHouse::Load(unsigned char* context, uint32_t length) {
    return SQueueGetRoleData(m_PlayerIndex, kRecordName, context, length);
}

bool SWelfareHouse::OnLoadRet(IProcResult* result) {
    if (!SProcResultOk(result)) return false;
    // No row means a player without a record yet, which loads as the defaults. A failed query
    // instead leaves m_Loaded at 0.
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* record = nullptr;
    const uint32_t length = result->GetData(0, 0, record);
    return LoadFromBuff(record, record != nullptr ? int32_t(length) : 0);
}

// Reads what BuildRecord writes, in the same order: a head with the attributes and the card count,
// then one entry for each card that is not face down. The first byte is skipped.
bool SWelfareHouse::LoadFromBuff(const uint8_t* record, int32_t length) {
    if (length == 0) {
        m_Loaded = 1;
        return true;
    }
    if (record == nullptr || length < kHeadSize) return false;
    SByteReader in(record, size_t(length));
    in.U8();
    const int32_t turns = in.U8();
    const int32_t doubles = in.U8();
    // Limits the count to the number of slots, whatever the record says.
    const int32_t n = std::min<int32_t>(in.U8(), kSlots);
    const int32_t special = in.U8();
    const int32_t typeTwo = in.I16();
    const int32_t coolDown = in.U16();
    const int32_t item = in.I16();
    const int32_t diamond = in.I16();
    // Checked before anything is stored, so a record cut short changes no attribute or card and
    // leaves m_Loaded at 0.
    if (kHeadSize + int64_t(n) * kEntrySize > length) return false;
    ChgAutoSyncAttr(kWHTurns, turns, 0);
    ChgAutoSyncAttr(kWHDoubles, doubles, 0);
    // Setting a cooldown also sets its start to now, so the stored seconds begin to run at load.
    ChgAutoSyncAttr(kWHCoolDown, coolDown, 0);
    ChgServerRandAttr(kWHSpecialLeft, special, 0);
    ChgServerRandAttr(kWHTypeTwoAdjust, typeTwo, 0);
    ChgServerRandAttr(kWHItemAdjust, item, 0);
    ChgServerRandAttr(kWHDiamondAdjust, diamond, 0);
    const SWelfareItemInfo* sent[kSlots];
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        SWelfareItemInfo card;
        card.slot = in.U8();
        card.type = in.U8();
        in.Skip(2);
        card.received = in.U32();
        card.row = in.U32();
        // The entry has been read in full by now, so skipping a bad slot keeps the next entry
        // aligned.
        if (card.slot >= kSlots) continue;
        m_Cards[card.slot] = card;
    }
    // Collects pointers into m_Cards rather than to the loop's local card, so they are still valid
    // when the cards are sent.
    for (const SWelfareItemInfo& card : m_Cards)
        if (card.type != welfarehouse_rewardtype_facedown) sent[count++] = &card;
    // Read whole: only now may the record be written back.
    m_Loaded = 1;
    if (count > 0) SendCards(sent, count);
    return true;
}

// Writes the record and returns its length. Turns and doubles are stored in one byte each, so they
// must stay within 0 to 255 to survive a save.
int32_t SWelfareHouse::BuildRecord(uint8_t* out) const {
    SByteWriter w(out, kRecordBuffer);
    int32_t n = 0;
    // The cards are counted first because the head, which carries their number, comes before the
    // entries.
    for (const SWelfareItemInfo& card : m_Cards)
        if (card.type != welfarehouse_rewardtype_facedown) ++n;
    w.U8(0).U8(uint8_t(m_Sync[kWHTurns])).U8(uint8_t(m_Sync[kWHDoubles])).U8(uint8_t(n));
    w.U8(uint8_t(m_Server[kWHSpecialLeft])).I16(int16_t(m_Server[kWHTypeTwoAdjust]));
    w.U16(uint16_t(m_Sync[kWHCoolDown])).I16(int16_t(m_Server[kWHItemAdjust])).I16(int16_t(m_Server[kWHDiamondAdjust]));
    for (const SWelfareItemInfo& card : m_Cards) {
        // Face-down cards are left out; after a load they are simply as Init set them.
        if (card.type == welfarehouse_rewardtype_facedown) continue;
        w.U8(card.slot).U8(card.type).U16(0).U32(card.received).U32(card.row);
    }
    return int32_t(w.Pos());
}

bool SWelfareHouse::Save(unsigned char* context, uint32_t length) {
    SPlayer* player = Player();
    if (player == nullptr || m_Loaded == 0) return false;
    uint8_t record[kRecordBuffer];
    const int32_t bytes = BuildRecord(record);
    return SQueueSetRoleData(m_PlayerIndex, kRecordName, record, uint32_t(bytes), context, length);
}

void SWelfareHouse::SetDirtyFlag() {
    if (m_Loaded == 0) return;
    if (SPlayer* player = Player()) player->GetDBMgr().SetDirtyFlag(kDBWelfare, 1);
}

// ---- attributes and messages

void SWelfareHouse::ChgAutoSyncAttr(int32_t attribute, int32_t value, int32_t save) {
    if (attribute < 0 || attribute >= kWHSyncNum || m_Sync[attribute] == value) return;
    // GetCDLeftTime counts the cooldown from the moment its length was set.
    if (attribute == kWHCoolDown) m_CoolDownStart = g_SysTime.load();
    m_Sync[attribute] = value;
    if (Player() == nullptr) return;
    if (save != 0) SetDirtyFlag();
    SSendClientCall(m_PlayerIndex, "ChgWHAttr", attribute, value);
}

// The counterpart of ChgAutoSyncAttr for values that the client is not told about.
void SWelfareHouse::ChgServerRandAttr(int32_t attribute, int32_t value, int32_t save) {
    if (attribute < 0 || attribute >= kWHServerNum || m_Server[attribute] == value) return;
    m_Server[attribute] = value;
    if (save != 0) SetDirtyFlag();
}

void SWelfareHouse::SendCards(const SWelfareItemInfo* const* cards, int32_t count) const {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // Sized for kSlots entries, so count must not exceed that.
    uint8_t msg[2 + kEntrySize * kSlots];
    SByteWriter w(msg, sizeof msg);
    w.U8(kCardMsg).U8(uint8_t(count));
    for (int32_t i = 0; i < count; ++i)
        w.U8(cards[i]->slot).U8(cards[i]->type).U16(0).U32(cards[i]->received).U32(cards[i]->row);
    player->SendMsgToClient(msg, uint32_t(w.Pos()), 0);
}

void SWelfareHouse::SendCard(int32_t slot) const {
    // The slot is not checked here; callers must have tested its range.
    const SWelfareItemInfo* card = &m_Cards[slot];
    SendCards(&card, 1);
}

void SWelfareHouse::SendGlobalMsg(uint32_t stringId, const char* a, const char* b, const char* c,
                                  const char* d) const {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return;
    chat->GlobalMsg(stringId, kGlobalShowMs, 0, 0, a, b, c, d, 1, 3, 0, 1);
    chat->GlobalMsg(stringId, kGlobalShowMs, 0, 0, a, b, c, d, 1, 4, 0, 1);
}

// ---- turns and cooldowns

int32_t SWelfareHouse::GetWHMaxCntPreDay() const {
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    SPlayer* player = Player();
    if (cfg == nullptr || player == nullptr) return 0;
    const int32_t member = player->GetDailySignup().GetMemberLevel();
    // Member levels 0, 1 and 2 read columns 1, 2 and 3; a player without membership reads column
    // 0.
    const int32_t key = member >= 0 && member < kMemberLevels ? member + 1 : 0;
    return cfg->GetInt(kWHPlayerWelfareCnt, kWHWelfareCnt0 + key);
}

int32_t SWelfareHouse::GetCDLeftTime() const {
    // A length of 600 started at 1000 leaves 150 at 1450. Once the time has passed the result is
    // 0, not negative.
    const int64_t left = int64_t(m_Sync[kWHCoolDown]) + m_CoolDownStart - g_SysTime.load();
    return int32_t(std::max<int64_t>(left, 0));
}

int32_t SWelfareHouse::GetCDTotalTime() const {
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    return cfg != nullptr ? cfg->GetCoolDownTime(m_Sync[kWHTurns] - 1) : 0;
}

// Starts the cooldown for the turn just taken, so kWHTurns must be raised before the call: the
// third turn reads entry 2. Members get a length of 0.
void SWelfareHouse::SetCDLeftTime() {
    const int32_t turns = m_Sync[kWHTurns];
    SPlayer* player = Player();
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    if (turns < 1 || turns > kTurnsWithCoolDown || player == nullptr || cfg == nullptr) return;
    const int32_t member = player->GetDailySignup().GetMemberLevel();
    const int32_t length = member >= 0 && member < kMemberLevels ? 0 : cfg->GetCoolDownTime(turns - 1);
    m_CoolDownStart = g_SysTime.load();
    // With an unchanged length ChgAutoSyncAttr would do nothing, so the start is set above and the
    // save mark here.
    if (m_Sync[kWHCoolDown] == length) {
        SetDirtyFlag();
        return;
    }
    ChgAutoSyncAttr(kWHCoolDown, length, 1);
}

// The tops are exclusive: with tops of 50 and 80, level 49 is band 0 and level 50 is band 1. A top
// below 1 ends the list, and a level that no top exceeds gets band 0.
int32_t SWelfareHouse::LevelBand() const {
    const SPlayer* player = Player();
    const int32_t level = player != nullptr ? player->GetLevel() : 0;
    for (int32_t b = 0; b < kWHLevelBands; ++b) {
        const int32_t top = SItemCfgInt(kItemTreasure, kExploreTreasureLvRange0 + b);
        if (top < 1) break;
        if (top > level) return b;
    }
    return 0;
}

// Turns one card. All conditions are checked before the card is touched: turns left today, the
// card still face down, no cooldown running and the feature switched on.
void SWelfareHouse::ReqTurnOver(int32_t slot) {
    SPlayer* player = Player();
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    const SWHReceiveItemCfg* items = SGetWHReceiveItemCfg();
    if (player == nullptr || cfg == nullptr || items == nullptr || slot < 0 || slot >= kSlots ||
        m_Sync[kWHTurns] >= GetWHMaxCntPreDay() || m_Cards[slot].type != welfarehouse_rewardtype_facedown ||
        GetCDLeftTime() > 0 || !SwitchOn())
        return;
    const int32_t band = LevelBand();
    // A reference into m_Cards, so RandomItem and OnGainRewardItem work on the stored card itself.
    SWelfareItemInfo& card = m_Cards[slot];
    card.received = 0;
    const int32_t type = cfg->GetRandTypeResult(m_Server[kWHTypeTwoAdjust]);
    card.slot = uint8_t(slot);
    card.type = uint8_t(type);
    switch (type) {
        case welfarehouse_rewardtype_salepackage:
            // Nothing is given yet: the card stays unreceived, which is what CheckCanBuy asks for.
            items->RandomItem(welfarehouse_rewardtype_salepackage, band, card);
            break;
        case welfarehouse_rewardtype_normalitem:
            items->RandomItem(welfarehouse_rewardtype_normalitem, band, card);
            // The result may be false, for instance with a full item box. The turn still counts,
            // and the player can claim the item later through ReqGetReward.
            OnGainRewardItem(slot);
            break;
        case welfarehouse_rewardtype_randcnt: {
            const int32_t most = cfg->GetRandKey(kWHDoubleRandMaxCnt);
            if (m_Sync[kWHDoubles] < most) ChgAutoSyncAttr(kWHDoubles, m_Sync[kWHDoubles] + 1, 1);
            // Each such result lowers the adjustment for the next ones, down to minus the value
            // configured for this type: with 300 configured and a step of 200 it goes 0, -200,
            // -300.
            const int32_t floor = -cfg->GetRandKey(kWHRand0 + welfarehouse_rewardtype_randcnt);
            ChgServerRandAttr(kWHTypeTwoAdjust, std::max(m_Server[kWHTypeTwoAdjust] - cfg->GetRandKey(kWHDecP), floor),
                              1);
            if (SWorldChatMgr* chat = SGetWorldChatMgr())
                chat->GlobalMsg(kStrTypeTwo, kGlobalShowMs, 0, 0, player->GetRoleName(), "", "", "", 1, 4, 0, 1);
            break;
        }
        default:
            // An unknown type turns the card face down again and returns before a turn or cooldown
            // is spent.
            card.type = welfarehouse_rewardtype_facedown;
            return;
    }
    // The turn is counted first because SetCDLeftTime derives the length from it. The card is sent
    // last, with its final received value.
    ChgAutoSyncAttr(kWHTurns, m_Sync[kWHTurns] + 1, 1);
    SetCDLeftTime();
    SetDirtyFlag();
    SendCard(slot);
}

// Creates the item of a normal card and adds it to the player's list. The card is marked received
// only after the add succeeded, so a failure can be tried again. Sending the card is left to the
// caller.
bool SWelfareHouse::OnGainRewardItem(int32_t slot) {
    SPlayer* player = Player();
    SWelfareItemInfo& card = m_Cards[slot];
    const STabRowQueryer row = SWHReceiveItemQueryer(int32_t(card.row));
    SItemTemplateId id;
    if (player == nullptr || card.type != welfarehouse_rewardtype_normalitem || !row.IsValid() ||
        !SItemTemplateStr2Id(row.GetStr(kWHReceiveTemplate), id) || id == SItemTemplateId{})
        return false;
    SPlayerItemList& list = player->GetItemList();
    if (list.GetRoomSize(room_itembox, item_roomsize_emptysize) < 1) return false;
    const int32_t index = SItemMgr::CreateItem(id, 1, 0, "");
    SItem* item = SGetLiveItem(index);
    if (item == nullptr) return false;
    item->RandomGen(0);
    // Set before the add, so the item enters the list with the bind value of its row.
    item->SetAttrNoSync(itemattr_bind, row.GetInt(kWHReceiveBind));
    SItemAddFeedback feedback;
    if (!list.Add(index, kGainReason, &feedback)) {
        // A refused item is destroyed here unless the list has already made the player its owner,
        // as it would then be destroyed while in use.
        if (item->GetOwner() != m_PlayerIndex) SItemMgr::DestoryItem(index);
        return false;
    }
    card.received = 1;
    SetDirtyFlag();
    // The id is taken from the feedback's item, not from the created one, and is 0 when no live
    // item is found there.
    const SItem* held = SGetLiveItem(feedback.index);
    SSendClientCall(m_PlayerIndex, "OnGainWHItem", slot, held != nullptr ? held->GetID() : 0u);
    return true;
}

// Claims an item that could not be given when its card was turned. The received test keeps it from
// being given twice.
void SWelfareHouse::ReqGetReward(int32_t slot) {
    if (slot < 0 || slot >= kSlots || !SwitchOn()) return;
    const SWelfareItemInfo& card = m_Cards[slot];
    if (card.type != welfarehouse_rewardtype_normalitem || card.received != 0) return;
    if (OnGainRewardItem(slot)) SendCard(slot);
}

// The wanted item must match the template of the row drawn for this card, so a card does not open
// the sale of a different item. An empty template is refused.
bool SWelfareHouse::CheckCanBuy(int32_t slot, int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
    if (slot < 0 || slot >= kSlots) return false;
    const SWelfareItemInfo& card = m_Cards[slot];
    const SItemTemplateId want{genre, detail, particular, level};
    if (card.type != welfarehouse_rewardtype_salepackage || card.received != 0 || want == SItemTemplateId{})
        return false;
    SItemTemplateId id;
    const STabRowQueryer row = SWHReceiveItemQueryer(int32_t(card.row));
    return row.IsValid() && SItemTemplateStr2Id(row.GetStr(kWHReceiveTemplate), id) && id == want;
}

// An equal value is ignored, so repeated calls cause no further save mark or message.
void SWelfareHouse::ChangeReceived(int32_t slot, uint32_t value) {
    if (slot < 0 || slot >= kSlots || m_Cards[slot].received == value) return;
    m_Cards[slot].received = value;
    SetDirtyFlag();
    SendCard(slot);
}

SItem* SWelfareHouse::GetItemByRowIdx(int32_t row) const {
    const STabRowQueryer q = SWHReceiveItemQueryer(row);
    SItemMgr* mgr = SGetItemMgr();
    SItemTemplateId id;
    if (!q.IsValid() || mgr == nullptr || !SItemTemplateStr2Id(q.GetStr(kWHReceiveTemplate), id)) return nullptr;
    return mgr->GetDescItem(id.genre, id.detailType, id.particular, id.level);
}

void SWelfareHouse::OnGainMemberIBShopBuy(const SItem* item) {
    if (item == nullptr) return;
    for (const int32_t category : kMemberCategories) {
        if (!item->IsCate(category)) continue;
        ChgAutoSyncAttr(kWHCoolDown, 0, 1);
        // Set by hand because ChgAutoSyncAttr leaves the start alone when the cooldown is already
        // 0.
        m_CoolDownStart = g_SysTime.load();
    }
}

// Starts a new day: cards, turns, cooldown and doubles are reset, while the m_Server adjustments
// carry over.
void SWelfareHouse::ClearDataByDay() {
    for (int32_t i = 0; i < kSlots; ++i) m_Cards[i] = SWelfareItemInfo{uint8_t(i), welfarehouse_rewardtype_facedown, 0, 0};
    ChgAutoSyncAttr(kWHTurns, 0, 1);
    ChgAutoSyncAttr(kWHCoolDown, 0, 1);
    ChgAutoSyncAttr(kWHDoubles, 0, 1);
    // Needed besides the attribute changes: those mark nothing when the values are already 0,
    // though cards may have been reset.
    SetDirtyFlag();
    SSendClientCall(m_PlayerIndex, "OnWHDDClear");
}

void SWelfareHouse::ClearDoubleDecRand() {
    ChgServerRandAttr(kWHTypeTwoAdjust, 0, 1);
}

void SWelfareHouse::AddDoubleLeftTime(int32_t n) {
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    if (cfg == nullptr) return;
    // Added in 64 bits, then capped: with 8 held, 5 more and a maximum of 10, the result is 10.
    const int64_t held = int64_t(m_Sync[kWHDoubles]) + n;
    ChgAutoSyncAttr(kWHDoubles, int32_t(std::min<int64_t>(held, cfg->GetRandKey(kWHDoubleRandMaxCnt))), 1);
}

// Replaces the length by what is left of it, so time spent offline does not count: 450 seconds
// into a cooldown of 600, 150 are stored and start again at the next load. The value must be set
// before the record is saved.
void SWelfareHouse::Offline() {
    ChgAutoSyncAttr(kWHCoolDown, GetCDLeftTime(), 1);
}

// ---- double draws

int32_t SWelfareHouse::DrawRange(int32_t lo, int32_t hi) const {
    int64_t total = 0;
    for (int32_t t = lo; t <= hi; ++t)
        if (auto it = m_Weights.find(t); it != m_Weights.end()) total += std::max<int64_t>(it->second, 0);
    int64_t r = SWHRandBelow(total);
    for (int32_t t = lo; t <= hi; ++t) {
        const auto it = m_Weights.find(t);
        r -= it != m_Weights.end() ? std::max<int64_t>(it->second, 0) : 0;
        if (r < 0) return t;
    }
    // Reached when the whole range weighs nothing.
    return 0;
}

// Picks the result type from m_Weights, which the caller must have filled. The player must exist,
// as it is used without a test. incP and decP move the adjustment that the next fill applies to
// type 0.
int32_t SWelfareHouse::DrawDoubleType(bool diamond, int32_t lowTypeP, int32_t incP, int32_t decP) {
    SPlayer* player = Player();
    const SWHCommonCfg* cfg = SGetWHCommonCfg();
    SPlayerTask& task = player->GetTask();
    const int32_t adjust = diamond ? kWHDiamondAdjust : kWHItemAdjust;
    // The first draw takes type 1 or 2 in lowTypeP of 100 cases and a higher one otherwise. It
    // returns early, so it leaves the adjustments and the special count alone.
    if (!task.GetTaskValBit(kTaskValFlags, kFirstDoubleBit)) {
        const int32_t r = int32_t(SWHRandBelow(100));
        const int32_t t = r < lowTypeP ? DrawRange(1, 2) : DrawRange(3, kWHDrawTypes - 1);
        task.ChgTaskValBit(kTaskValFlags, kFirstDoubleBit, 1);
        // A first draw whose range weighs nothing still never yields factor 1.
        return t == 0 ? (r < lowTypeP ? 1 : 3) : t;
    }
    int32_t t = 0;
    // After a type at or above the configured level, the next draws, as many as configured, are
    // limited to types 0 to 2 while the count runs down.
    if (m_Server[kWHSpecialLeft] < 1) {
        t = DrawRange(0, kWHDrawTypes - 1);
        if (cfg != nullptr && t >= cfg->GetRandKey(kWHSpecialRandLvType))
            ChgServerRandAttr(kWHSpecialLeft, cfg->GetRandKey(kWHSpecialRandLastCnt), 1);
    } else {
        ChgServerRandAttr(kWHSpecialLeft, m_Server[kWHSpecialLeft] - 1, 1);
        t = DrawRange(0, 2);
    }
    // A win makes type 0 weigh more next time, a miss makes it weigh less: with incP 50 and decP
    // 100, a win and then a miss take the adjustment from 0 to 50 to -50.
    ChgServerRandAttr(adjust, t >= 1 ? m_Server[adjust] + incP : m_Server[adjust] - decP, 1);
    return t;
}

bool SWelfareHouse::FillDiamondWeights(int32_t amount, int32_t& row) {
    const SWHDiamondRandCfg* table = SGetWHDiamondRandCfg();
    if (table == nullptr || table->GetRowNum() < 1) return false;
    row = 0;
    int64_t running = 0;
    for (int32_t r = 0; r < table->GetRowNum(); ++r) {
        // The column holds steps, not totals: steps of 1, 99 and 400 start rows at 1, 100 and 500,
        // so an amount of 250 uses row 1. An amount below the first step still uses row 0.
        running += table->GetInt(r, kWHDiamondIncNum);
        if (running > amount) break;
        row = r;
    }
    m_Weights.clear();
    for (int32_t t = 0; t < kWHDrawTypes; ++t) {
        int64_t w = table->GetInt(row, kWHDiamondProbability0 + t);
        // Only type 0 is adjusted. The upper bound is raised to at least the lower one, because
        // std::clamp is undefined when its bounds are crossed.
        if (t == 0)
            w = std::clamp<int64_t>(w + m_Server[kWHDiamondAdjust], table->GetInt(row, kWHDiamondMinP),
                                    std::max(table->GetInt(row, kWHDiamondMaxP), table->GetInt(row, kWHDiamondMinP)));
        m_Weights[t] = w;
    }
    return true;
}

bool SWelfareHouse::FillItemWeights(const SItem* desc, int32_t count, int32_t& baseRow) {
    const SWHItemBaseRandCfg* base = SGetWHItemBaseRandCfg();
    const SWHItemAmendRandCfg* amend = SGetWHItemAmendRandCfg();
    // Types count from 1 and rows from 0, so an item of type 0 gives -1 and is refused below.
    baseRow = desc->GetDoubleRandType() - 1;
    if (base == nullptr || amend == nullptr || baseRow < 0 || baseRow >= base->GetRowNum() || amend->GetRowNum() < 1)
        return false;
    int32_t amendRow = 0;
    int64_t running = 0;
    for (int32_t r = 0; r < amend->GetRowNum(); ++r) {
        // Finds the row by running total, as FillDiamondWeights does, here by item count.
        running += amend->GetInt(r, kWHItemAmendIncNum);
        if (running > count) break;
        amendRow = r;
    }
    m_Weights.clear();
    for (int32_t t = 0; t < kWHDrawTypes; ++t) {
        int64_t b = base->GetInt(baseRow, kWHItemBaseProbability0 + t);
        if (t == 0)
            b = std::clamp<int64_t>(b + m_Server[kWHItemAdjust], base->GetInt(baseRow, kWHItemBaseMinP),
                                    std::max(base->GetInt(baseRow, kWHItemBaseMaxP), base->GetInt(baseRow, kWHItemBaseMinP)));
        // The two tables multiply: a base of 200 adjusted by 50 and an amend value of 3 give a
        // weight of 750.
        m_Weights[t] = int64_t(amend->GetInt(amendRow, kWHItemAmendProbability0 + t)) * b;
    }
    return true;
}

void SWelfareHouse::ReqItemDoubleRand(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count) {
    SPlayer* player = Player();
    SItemMgr* mgr = SGetItemMgr();
    const SItemTemplateId id{genre, detail, particular, level};
    if (count < 1 || player == nullptr || mgr == nullptr || id == SItemTemplateId{} || !SwitchOn() ||
        m_Sync[kWHDoubles] < 1)
        return;
    SPlayerItemList& list = player->GetItemList();
    // Only units counted as bought ones may be doubled, and the request must not ask for more than
    // the item box holds.
    if (count > list.CountItemIBBuyItemInBox(genre, detail, particular, level)) return;
    SItem* desc = mgr->GetDescItem(genre, detail, particular, level);
    if (desc == nullptr) return;
    const int32_t stack = std::max(desc->GetMaxStackCount(), 1);
    const int32_t free = list.GetRoomSize(kTreasureRoom, item_roomsize_emptysize);
    int32_t baseRow = 0;
    // The count must fit one stack. FillItemWeights comes last, as it overwrites m_Weights and
    // should run only for a request that passed the other tests.
    if (stack < count || free <= kTreasureRoomMinFree || !FillItemWeights(desc, count, baseRow)) return;
    const SWHItemBaseRandCfg* base = SGetWHItemBaseRandCfg();
    const int32_t t = DrawDoubleType(false, base->GetInt(baseRow, kWHItemBaseLowTypeP),
                                     base->GetInt(baseRow, kWHItemBaseIncP), base->GetInt(baseRow, kWHItemBaseDecP));
    // The doubled units are added to the treasure bag first: the bought ones go only once that
    // is sure (at most ten stacks, which the free cells hold).
    const int32_t gained = count * (t + 1);
    if (!list.Add(genre, detail, particular, level, gained, kTreasureRoom, kGainReason, 1)) return;
    list.RmvIBCostItemInItemBox(genre, detail, particular, level, count, -1, kCostReason, kDestroyReason, 0);
    ChgAutoSyncAttr(kWHDoubles, m_Sync[kWHDoubles] - 1, 1);
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventItemDouble, count, uint32_t(t + 1), 0, desc->GetName());
    // Announces factors of 6 and above, as type 5 is the first one past kBigDoubleFrom.
    if (t > kBigDoubleFrom) {
        char factor[16];
        std::snprintf(factor, sizeof factor, "%d", t + 1);
        SendGlobalMsg(kStrBigDouble, player->GetRoleName(), factor, "", "");
    }
    SSendClientCall(m_PlayerIndex, "OnIDRSuc", count, t + 1, genre, detail, particular, level);
}

// Draws the factor and asks the agent for the exchange; the payout comes later through OnCostIB.
void SWelfareHouse::ReqDiamondDoubleRand(int32_t amount) {
    SPlayer* player = Player();
    int32_t row = 0;
    if (player == nullptr || amount < 1 || amount > player->GetSyncAttr(kSyncIB) || m_Sync[kWHDoubles] < 1 ||
        !SwitchOn() || !FillDiamondWeights(amount, row))
        return;
    const SWHDiamondRandCfg* table = SGetWHDiamondRandCfg();
    const int32_t t = DrawDoubleType(true, table->GetInt(row, kWHDiamondLowTypeP), table->GetInt(row, kWHDiamondIncP),
                                     table->GetInt(row, kWHDiamondDecP));
    // The draw is spent before the request, so it cannot be used again while the exchange is
    // pending.
    ChgAutoSyncAttr(kWHDoubles, m_Sync[kWHDoubles] - 1, 1);
    // A refused exchange gives the draw back.
    if (player->GetIBAgent().ReqIBExchgVoucher(amount, t) == 0) ChgAutoSyncAttr(kWHDoubles, m_Sync[kWHDoubles] + 1, 1);
}

void SWelfareHouse::OnCostIB(int32_t amount, int32_t type) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // Multiplied in 64 bits and capped: 1000000000 with type 2 would be 3000000000 and pays
    // 2147483647.
    player->GainVocher(int32_t(std::min<int64_t>(int64_t(amount) * (type + 1), INT32_MAX)), kVoucherReason, 0);
    if (type > kBigDoubleFrom) {
        char factor[16];
        std::snprintf(factor, sizeof factor, "%d", type + 1);
        SendGlobalMsg(kStrBigDouble, player->GetRoleName(), factor, "", "");
    }
    SSendClientCall(m_PlayerIndex, "OnDDRSuc", amount, type + 1);
}

// Ends an exchange begun by ReqDiamondDoubleRand: success pays the drawn factor, failure gives
// back the draw that was spent in advance.
void SWelfareHouse::OnCostIBResult(uint32_t ok, int32_t amount, int32_t type) {
    if (ok != 0) return OnCostIB(amount, type);
    ChgAutoSyncAttr(kWHDoubles, m_Sync[kWHDoubles] + 1, 1);
}
