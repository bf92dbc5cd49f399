// The item list's draws into the treasure bag (room 12): the festival lottery, paid with
// deduction items and premium currency, and treasure exploring, paid through the cost
// replacement; rare finds are announced in world chat and to every world. Premium spent in two
// lottery panels is summed per player and rewarded by mail when the festival ends. Also the
// script helpers for random rewards and dialogs. Called on the owning world core's thread only.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "item/zor_item.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_treasurecfg.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldmailagentmgr.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kDrawSpacingMs = 500;
constexpr int32_t kCostReasonLottery = 26;
constexpr int32_t kDestroyReasonLottery = 281;
constexpr int32_t kTreasureSwitch = 6;
constexpr int32_t kLotteryLevelRanges = 10;
constexpr int32_t kTreasureBindCol = 9;
constexpr int32_t kTreasureAnnounceCol = 7;
constexpr int32_t kLotteryAnnounceCol = 4;
constexpr int32_t kLotteryBindCol = 5;
constexpr int32_t kAreaNameCol = 1;
constexpr int32_t kAreaCountCol0 = 2;
constexpr int32_t kAreaCostCol0 = 5;
constexpr int32_t kAreaMinLvCol = 8;
constexpr int32_t kAreaSortCol = 10;
constexpr int32_t kLotteryPageNameCol = 1;
constexpr int32_t kLotteryDeductCol = 3;
constexpr int32_t kLotteryGoodsCol = 4;
constexpr int32_t kAnnounceAll = 2;  // an announce column: 0 none, 1 the item's link, 2 also its name
constexpr size_t kTreasureLinkSize = 256;
constexpr size_t kCenterNameSize = 17;
// The festivals of panels 0..3, and the spending kind each adds to (-1 none).
constexpr int32_t kPanelFestival[kLotteryPanels] = {5, 3, 6, 8};
constexpr int32_t kPanelSpendKind[kLotteryPanels] = {-1, 0, -1, 1};
// World chat strings of the lottery's announcements by panel (1..3; 0 and others the first).
constexpr uint32_t kLotteryLinkMsg[kLotteryPanels] = {3047, 3045, 3064, 3084};
constexpr uint32_t kLotteryNameMsg[kLotteryPanels] = {3048, 3046, 3065, 3083};
constexpr int32_t kRewardKinds = 2;
constexpr uint32_t kRewardTitle[kRewardKinds] = {3053, 3085};
constexpr uint32_t kRewardText[kRewardKinds] = {3054, 3086};
constexpr int kEventSpendingReward = 273;

// All four numbers must be there: "2,1,9" fails. A failed parse can leave some fields filled, so
// id counts only if the result is true.
bool ParseTemplate(const char* text, SItemTemplateId& id) {
    id = {};
    return text != nullptr && text[0] != '\0' &&
           std::sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level) == 4;
}

const char* StringRes(uint32_t id) {
    SStringRes* res = SGetStringRes();
    return res != nullptr ? res->Id2String(int32_t(id)) : "";
}

}  // namespace

// Lottery and treasure share this stamp, so a draw in one also holds back the other. The unsigned
// difference survives a wrap of the clock: 100 after 0xFFFFFFF0 is 116 ms. A refused call does not
// move the stamp, so repeated tries do not lengthen the wait.
bool SPlayerItemList::ChkTreasureOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (now - m_LastDrawTime < kDrawSpacingMs) return false;
    m_LastDrawTime = now;
    return true;
}

// ---- treasure

int32_t SPlayerItemList::GetTreasureTimesCnt(int32_t area, int32_t level) {
    const STreasureAreaCfg* areas = SGetTreasureAreaCfg();
    // The level is added to a first column, so 0..2 must hold: columns 2 to 4 are the counts and 5
    // to 7 the costs, and a level of 3 would read a cost as a count.
    if (areas == nullptr || area < 0 || area >= kTreasureAreas || level < 0 || level > 2) return 0;
    return areas->GetInt(area, kAreaCountCol0 + level);
}

int32_t SPlayerItemList::GetTreasureCost(int32_t area, int32_t level) {
    const STreasureAreaCfg* areas = SGetTreasureAreaCfg();
    if (areas == nullptr || area < 0 || area >= kTreasureAreas || level < 0 || level > 2) return 0;
    return areas->GetInt(area, kAreaCostCol0 + level);
}

int32_t SPlayerItemList::GetTreasureAreaLvLimit(int32_t area, int32_t i) {
    const STreasureAreaCfg* areas = SGetTreasureAreaCfg();
    // Without a table, or for an unknown area, the limit is 0 and holds nobody back;
    // ReqExploreTreasure turns such requests away by its own tests.
    return areas != nullptr && area >= 0 && area < kTreasureAreas ? areas->GetInt(area, kAreaMinLvCol + i)
                                                                  : 0;
}

const char* SPlayerItemList::GetTreasureAreaNameByIdx(int32_t area) {
    const STreasureAreaCfg* areas = SGetTreasureAreaCfg();
    const char* name =
        areas != nullptr && area >= 0 && area < kTreasureAreas ? areas->GetStr(area, kAreaNameCol) : "";
    // The name goes straight into chat messages, so null is replaced here.
    return name != nullptr ? name : "";
}

int32_t SPlayerItemList::GetTreasureAreaIsSort(int32_t area) {
    const STreasureAreaCfg* areas = SGetTreasureAreaCfg();
    return areas != nullptr && area >= 0 && area < kTreasureAreas ? areas->GetInt(area, kAreaSortCol) : 0;
}

int32_t SPlayerItemList::GetTreasureSinglePrice() {
    return GetPriceFixCfgIB(SItemCfgInt(kItemTreasure, kExploreTreasureCostItemId));
}

// A result of -1 says that the configured cost item cannot be read, as opposed to 0 for a player
// who has none of it.
int32_t SPlayerItemList::GetTreasureIBItemCnt() const {
    SItemTemplateId cost;
    const STabRowQueryer row =
        SPriceFixCfgQueryer(unsigned(SItemCfgInt(kItemTreasure, kExploreTreasureCostItemId)));
    if (!row.IsValid() || !ParseTemplate(row.GetStr(kPriceFixItemTemplate), cost)) return -1;
    return CountUnlockedItemInBox(cost.genre, cost.detailType, cost.particular, cost.level, -1);
}

bool SPlayerItemList::ChkTreasureIBCostEnough(int32_t area, int32_t level) const {
    return ChkReplaceCostIB(SItemCfgInt(kItemTreasure, kExploreTreasureCostItemId),
                            GetTreasureCost(area, level), nullptr);
}

SItem* SPlayerItemList::FindNoIBInTreasureStore(int32_t genre, int32_t detail, int32_t particular,
                                                int32_t level) const {
    for (const auto& [id, entry] : m_Items) {
        SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && entry.pos.pos == pos_room_treasure_bag &&
            item->GetTemplateId() == SItemTemplateId{genre, detail, particular, level} &&
            !item->ChkSpecialFlag(item_sflag_ibbuy))
            return item;
    }
    return nullptr;
}

// Finds the first threshold above the level. With thresholds 30, 50 and 0, level 20 gives range 0
// and level 30 gives range 1. A threshold below 1 ends the list, so level 60 falls back to range
// 0.
int32_t SPlayerItemList::TreasureLevelRange(int32_t level) {
    for (int32_t k = 0; k < kLotteryLevelRanges; ++k) {
        const int32_t threshold = SItemCfgInt(kItemTreasure, kExploreTreasureLvRange0 + k);
        if (threshold < 1) return 0;
        if (level < threshold) return k;
    }
    return 0;
}

// Checks the request, draws the items into m_TreasureResults and only then asks for payment. The
// items themselves are created later, in OnGainTreasureItems.
void SPlayerItemList::ReqExploreTreasure(int32_t area, int32_t level) {
    SPlayer* owner = GetBelongPlayer();
    const STreasureCfg* treasures = SGetTreasureCfg();
    if (owner == nullptr || treasures == nullptr || area < 0 || area >= kTreasureAreas || level < 0 ||
        level > 2)
        return;
    const int32_t n = GetTreasureTimesCnt(area, level);
    // The bag must have n free places before anything is paid, because AddDrawnItem destroys an
    // item that finds no room. These tests come before ChkTreasureOpTime, so a request they refuse
    // does not start the waiting time.
    if (n < 1 || n > GetRoomSize(room_treasure_bag, item_roomsize_emptysize) ||
        owner->GetLevel() < GetTreasureAreaLvLimit(area, 0) || !ChkTreasureIBCostEnough(area, level))
        return;
    if (!ChkTreasureOpTime()) return SWorldSendItemMsg(m_PlayerIndex, item_string_op_toofast);
    if (SIsEnableGlobalFuncSwitch(kTreasureSwitch) == 0 ||
        owner->GetLevel() < SItemCfgInt(kItemTreasure, kExploreTreasureMinLv))
        return;
    const int32_t range = TreasureLevelRange(owner->GetLevel());
    const int32_t profession = owner->GetNpc() != nullptr ? owner->GetNpc()->GetProfession() : 0;
    // The draw exists before anything is paid.
    if (treasures->RandomTreasure(area, profession, range, m_TreasureResults, kTreasureDrawMax, n) != n)
        return;
    // The area and the count travel with the payment; the drawn items do not. They wait in
    // m_TreasureResults, which must stay unchanged until they are handed out.
    ReqReplaceCostIB(kCostFuncTreasure, SItemCfgInt(kItemTreasure, kExploreTreasureCostItemId),
                     GetTreasureCost(area, level), area, n, area, n);
}

// Turns one draw into an item in the treasure bag and returns its pool index, or -1 after logging
// the failure. The callers skip a failed item and carry on with the next.
int32_t SPlayerItemList::AddDrawnItem(const SItemTemplateId& id, bool bound) {
    const int32_t index = SItemMgr::CreateItem(id, 1, 0, "");
    SItem* item = SGetLiveItem(index);
    if (item == nullptr) {
        OnAddTreasureItemFailed(id, 0);
        return -1;
    }
    item->RandomGen(0);
    // Binding comes before AddToRoom, so the room receives the item in its final state.
    if (bound) item->ChgAutoSyncAttr(itemattr_bind, 1);
    SItemAddFeedback added;
    if (!AddToRoom(index, item_gain_type_treasure, room_treasure_bag, &added)) {
        OnAddTreasureItemFailed(id, 1);
        // The room did not take the item, so it has no holder and must be destroyed here.
        SItemMgr::DestoryItem(index);
        return -1;
    }
    // A drawn item merged into a stack already there is that stack.
    return added.index;
}

void SPlayerItemList::OnGainTreasureItems(int32_t area, int32_t count) {
    SPlayer* owner = GetBelongPlayer();
    const STreasureCfg* treasures = SGetTreasureCfg();
    // The switch is tested again because it can have changed since the request. The bounds on
    // count keep the loop inside m_TreasureResults.
    if (SIsEnableGlobalFuncSwitch(kTreasureSwitch) == 0 || owner == nullptr || treasures == nullptr ||
        count < 0 || count > kTreasureDrawMax)
        return;
    std::vector<std::pair<int32_t, int32_t>> shown;
    std::vector<std::string> links;
    int32_t highest = 0;
    SWorldChatMgr* chat = SGetWorldChatMgr();
    for (int32_t i = 0; i < count; ++i) {
        const STreasureInfo& drawn = m_TreasureResults[i];
        // Drawn ids start at 1 and table rows at 0, so id 5 is found in row 4.
        const int32_t row = drawn.id - 1;
        const int32_t index = AddDrawnItem(drawn.item, treasures->GetInt(row, kTreasureBindCol) != 0);
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) continue;
        const int32_t announce = treasures->GetInt(row, kTreasureAnnounceCol);
        // The client gets the highest announce value among the items that were really added.
        highest = std::max(highest, announce);
        if (announce != 0 && chat != nullptr) {
            std::string link = chat->GetItemLinkStr(owner, item);
            // The link is cut to 255 bytes, which leaves room for a closing zero in its field of
            // 256.
            link.resize(std::min(link.size(), kTreasureLinkSize - 1));
            links.push_back(link);
        }
        if (announce == kAnnounceAll && chat != nullptr) {
            const std::string name = item->GetName();
            chat->GlobalMsg(kTreasureNameMsg, 0, 0, 0, owner->GetRoleName(), GetTreasureAreaNameByIdx(area),
                            name.c_str(), nullptr, 0, 0, 0, 0);
            const std::string player = chat->GetPlayerLinkStr(owner->GetRoleName());
            const std::string itemLink = chat->GetItemLinkStr(owner, item);
            chat->GlobalMsg(kTreasureLinkMsg, 0, 0, 0, player.c_str(), GetTreasureAreaNameByIdx(area),
                            itemLink.c_str(), nullptr, 0, 0, 0, 0);
        }
        // The position in the draw is kept, not the position in the list: if the second of three
        // items fails, the client receives the positions 1 and 3.
        shown.emplace_back(i + 1, int32_t(item->GetID()));
    }
    SSendClientCall(m_PlayerIndex, "NtyTRwd", area, count, SClientTable{shown}, highest);
    // The other worlds are told only if some item had an announce value other than 0 and a link
    // was built for it.
    if (links.empty()) return;
    // Each link takes a full 256 bytes whatever its length, so three links add 768 bytes to the
    // head.
    std::vector<uint8_t> msg(kCenterTreasureHead + kTreasureLinkSize * links.size(), 0);
    SByteWriter w(msg.data(), msg.size());
    w.U8(ibshop::kCenterItemModule)
        .U8(ibshop::kCenterTreasureSub)
        .Text(owner->GetRoleName(), kCenterNameSize);
    w.U8(uint32_t(owner->GetNpc() != nullptr ? owner->GetNpc()->GetProfession() : 0))
        .U8(uint32_t(links.size()))
        .U8(uint32_t(area));
    for (const std::string& link : links) w.Text(link.c_str(), kTreasureLinkSize);
    SSendMsgToCenter(msg.data(), uint32_t(msg.size()));
}

// reason 1 stands for a bag that did not take the item, any other value for an item that could not
// be created.
void SPlayerItemList::OnAddTreasureItemFailed(const SItemTemplateId& id, int32_t reason) {
    SItemSysLog(
        kSysLogItem, "%s%d,%d,%d,%d",
        reason == 1 ? "TreasureItem AddToRoom Failed:" : "Create TreasureItem Failed, got an invalid Index:",
        id.genre, id.detailType, id.particular, id.level);
}

// ---- lottery

int32_t SPlayerItemList::GetLotteryAreaID(int32_t panel, int32_t page) {
    const SLotteryCfg* lottery = SGetLotteryCfg();
    return lottery != nullptr ? lottery->GetLotteryAreaID(panel, page) : 0;
}

int32_t SPlayerItemList::GetLotteryPageCnt(int32_t panel) {
    const SLotteryCfg* lottery = SGetLotteryCfg();
    return lottery != nullptr && panel >= 0 && panel < kLotteryPanels ? lottery->GetLotteryPageCnt(panel) : 0;
}

int32_t SPlayerItemList::GetLotteryItemCnt(int32_t panel, int32_t page) {
    const SLotteryCfg* lottery = SGetLotteryCfg();
    return lottery != nullptr && panel >= 0 && panel < kLotteryPanels && page >= 0 && page < kLotteryPages
               ? lottery->GetLotteryItemCnt(panel, page)
               : 0;
}

SItem* SPlayerItemList::GetLotteryItemByIdx(int32_t panel, int32_t page, int32_t i) {
    const SLotteryCfg* lottery = SGetLotteryCfg();
    SItemMgr* items = SGetItemMgr();
    // GetLotteryItemCnt answers 0 for a panel or page out of range, so the test of i covers those
    // cases too.
    if (lottery == nullptr || items == nullptr || i < 0 || i >= GetLotteryItemCnt(panel, page))
        return nullptr;
    const SItemTemplateId id = lottery->GetLotteryItemTmpId(panel, page, i);
    return items->GetDescItem(id.genre, id.detailType, id.particular, id.level);
}

// Area ids start at 1, and a missing table or area gives an invalid row. Callers test IsValid and
// need no check of panel and page.
STabRowQueryer SPlayerItemList::LotteryAreaRow(int32_t panel, int32_t page) {
    const SLotteryAreaCfg* areas = SGetLotteryAreaCfg();
    const int32_t area = GetLotteryAreaID(panel, page);
    return areas != nullptr && area >= 1 ? areas->GetIdRow(uint32_t(area)) : STabRowQueryer();
}

int32_t SPlayerItemList::GetLotteryItemCost(int32_t panel, int32_t page) {
    const STabRowQueryer row = LotteryAreaRow(panel, page);
    return row.IsValid() ? row.GetInt(kLotteryDeductCol) : 0;
}

int32_t SPlayerItemList::GetLotteryItemSinglePrice(int32_t panel, int32_t page) {
    const STabRowQueryer row = LotteryAreaRow(panel, page);
    // This is the premium price of one deduction item; ReqLottery charges it for each one the
    // player lacks.
    return row.IsValid() ? GetPriceFixCfgIB(row.GetInt(kLotteryGoodsCol)) : 0;
}

const char* SPlayerItemList::GetLotteryPageName(int32_t panel, int32_t page) {
    const STabRowQueryer row = LotteryAreaRow(panel, page);
    const char* name = row.IsValid() ? row.GetStr(kLotteryPageNameCol) : nullptr;
    return name != nullptr ? name : "";
}

SItem* SPlayerItemList::GetLotteryDeductionItem(int32_t panel, int32_t page) {
    const STabRowQueryer row = LotteryAreaRow(panel, page);
    return row.IsValid() ? GetPriceFixCfgItem(row.GetInt(kLotteryGoodsCol)) : nullptr;
}

// Works out how much is covered by deduction items and how much by premium, draws into
// m_LotteryResults, sets the deduction items aside and asks for the rest. OnGainLotteryItems then
// settles the request, whether it was paid or not.
void SPlayerItemList::ReqLottery(int32_t panel, int32_t page, int32_t count, int32_t tag) {
    SPlayer* owner = GetBelongPlayer();
    const SLotteryCfg* lottery = SGetLotteryCfg();
    if (owner == nullptr || lottery == nullptr || panel < 0 || panel >= kLotteryPanels || count < 1 ||
        count > kLotteryDrawMax || count > GetRoomSize(room_treasure_bag, item_roomsize_emptysize))
        return;
    const STabRowQueryer area = LotteryAreaRow(panel, page);
    SItemTemplateId deduction;
    const STabRowQueryer goods =
        SPriceFixCfgQueryer(unsigned(area.IsValid() ? area.GetInt(kLotteryGoodsCol) : 0));
    // If the goods row or its template cannot be read, no deduction item is used and the whole
    // need is charged as premium.
    const bool hasDeduction =
        goods.IsValid() && ParseTemplate(goods.GetStr(kPriceFixItemTemplate), deduction);
    const int64_t need = int64_t{GetLotteryItemCost(panel, page)} * count;
    const int32_t have = hasDeduction ? CountUnlockedItemInBox(deduction.genre, deduction.detailType,
                                                               deduction.particular, deduction.level, -1)
                                      : 0;
    // Deduction items are used up first. Ten draws at 2 items each need 20; with 12 in the box, 8
    // are missing, and at a single price of 10 they cost 80 premium.
    const int32_t use = int32_t(std::min<int64_t>(need, have));
    // Price x count in 64 bits; what the agent's 32-bit amount cannot carry is refused.
    const int64_t premium = int64_t{GetLotteryItemSinglePrice(panel, page)} * (need - use);
    if (premium > INT32_MAX ||
        premium > int64_t{owner->GetSyncAttr(kSyncIB)} + owner->GetSyncAttr(kSyncBindIB))
        return;
    // One payment may be open at a time. A second request would overwrite m_LotteryResults and
    // m_Held while the first still needs them, so this test has to stand before the draw.
    if (m_PendingCashOp != kCashOpNone) return SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
    if (!ChkTreasureOpTime()) return SWorldSendItemMsg(m_PlayerIndex, item_string_op_toofast);
    SFirstGiftMgr* gifts = SGetFirstGiftMgr();
    if (gifts == nullptr || gifts->ChkActiveFestivalTask(kPanelFestival[panel]) == 0)
        return SWorldSendItemMsg(m_PlayerIndex, kItemMsgOpFailed);
    // The draw exists before the deduction items are taken.
    if (lottery->RandomLottery(panel, page, m_LotteryResults, kLotteryDrawMax, count, use > 0 ? 1 : 0) !=
        count)
        return;
    // The items are put on hold instead of being destroyed, so that a payment that fails later can
    // still give them back. If not enough can be held, whatever was taken is released at once.
    if (use > 0 && !HoldInItemBox(m_Held, deduction, use, kCostReasonLottery, kDestroyReasonLottery)) {
        SItemSysLog(kSysLogItem, "Lottery, remove deduction failed");
        return ReleaseHeld(m_Held, true);
    }
    // This is set before either path below, because OnGainLotteryItems clears it and may run
    // straight away.
    m_PendingCashOp = kCashOpLottery;
    // When deduction items cover the whole need there is nothing to charge: the items are granted
    // at once, and the last argument makes them bound.
    if (premium < 1) return OnGainLotteryItems(1, panel, page, count, tag, 1);
    // A result of 0 means that the request was not accepted. It is then settled as unpaid on the
    // spot, which returns the held items and opens the way for the next lottery.
    if (owner->GetIBAgent().ReqGainLotteryItemOp(int32_t(premium), panel, page, count, tag,
                                                 use > 0 ? 1 : 0) == 0)
        OnGainLotteryItems(0, panel, page, count, tag, 0);
}

void SPlayerItemList::OnGainLotteryItems(uint32_t paid, int32_t panel, int32_t page, int32_t count,
                                         int32_t tag, uint32_t bindAll) {
    // The open payment and the held items are settled before any test that can return; otherwise
    // an early return would block later requests and keep the items on hold.
    m_PendingCashOp = kCashOpNone;
    // The second argument tells whether the items go back to the player: they do if nothing was
    // paid, and are used up otherwise.
    ReleaseHeld(m_Held, paid == 0);
    SPlayer* owner = GetBelongPlayer();
    const SLotteryCfg* lottery = SGetLotteryCfg();
    if (owner == nullptr || lottery == nullptr || panel < 0 || panel >= kLotteryPanels) return;
    if (count > kLotteryDrawMax || count < 0) return SItemSysLog(kSysLogItem, "Lottery, nRandomCnt overflow");
    if (paid == 0) return SItemSysLog(kSysLogItem, "Lottery, pay IB failed");
    if (const int32_t kind = kPanelSpendKind[panel]; kind >= 0) {
        // Spending is counted in deduction items, not in premium, and it makes no difference how
        // they were paid: ten draws at 2 each add 20 even if the box covered them all.
        // GetCurRewardCostIB turns the count into a premium value.
        const int32_t task = GetRewardTaskVal(kind);
        SPlayerTask& tasks = owner->GetTask();
        if (task >= 0)
            tasks.ChgTaskVal(uint32_t(task),
                             tasks.GetTaskVal(uint32_t(task)) + GetLotteryItemCost(panel, page) * count);
    }
    std::vector<std::pair<int32_t, int32_t>> shown;
    SWorldChatMgr* chat = SGetWorldChatMgr();
    for (int32_t i = 0; i < count; ++i) {
        const SRandItemInfo& drawn = m_LotteryResults[i];
        const int32_t row = drawn.id - 1;
        // An item is bound if its own row says so or if the whole draw was marked as bound.
        const bool bound = lottery->GetInt(row, kLotteryBindCol) != 0 || bindAll != 0;
        SItem* item = SGetLiveItem(AddDrawnItem(drawn.item, bound));
        if (item == nullptr) continue;
        const int32_t announce = lottery->GetInt(row, kLotteryAnnounceCol);
        if (announce != 0 && chat != nullptr) {
            const std::string player = chat->GetPlayerLinkStr(owner->GetRoleName());
            const std::string link = chat->GetItemLinkStr(owner, item);
            // The message number is picked by panel, which the range test at the top has already
            // limited to the size of the array.
            chat->GlobalMsg(kLotteryLinkMsg[panel], 0, 0, 0, player.c_str(), GetLotteryPageName(panel, page),
                            link.c_str(), nullptr, 0, 0, 0, 0);
            if (announce == kAnnounceAll)
                chat->GlobalMsg(kLotteryNameMsg[panel], 0, 0, 0, owner->GetRoleName(),
                                GetLotteryPageName(panel, page), item->GetName(), nullptr, 0, 0, 0, 0);
        }
        shown.emplace_back(i + 1, int32_t(item->GetID()));
    }
    SSendClientCall(m_PlayerIndex, "NtyLRwd", panel, page, tag, SClientTable{shown});
}

// ---- spending rewards

int32_t SPlayerItemList::GetRewardTaskVal(int32_t kind) {
    // The result is the id of the task value that stores the spending, not the spending itself; -1
    // means that the kind has none.
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    return table != nullptr && kind >= 0 && kind < kRewardKinds && kind < table->GetRowNum()
               ? table->GetInt(kind, kCostRewardSaveTask)
               : -1;
}

int32_t SPlayerItemList::GetCurRewardCost(int32_t kind) const {
    SPlayer* owner = GetBelongPlayer();
    const int32_t task = GetRewardTaskVal(kind);
    return owner != nullptr && task >= 0 ? owner->GetTask().GetTaskVal(uint32_t(task)) : 0;
}

int32_t SPlayerItemList::GetCurRewardCostIB(int32_t kind) const {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    if (table == nullptr || kind < 0 || kind >= table->GetRowNum()) return 0;
    // The stored count is multiplied by the price of one item: 300 at a price of 10 give 3000. The
    // product is taken in 64 bits and cut to what an int32_t can hold.
    const int64_t total =
        int64_t{GetPriceFixCfgIB(table->GetInt(kind, kCostRewardItemId))} * GetCurRewardCost(kind);
    return int32_t(std::clamp<int64_t>(total, 0, INT32_MAX));
}

int32_t SPlayerItemList::GetRewardItemLv(int32_t kind) const {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    if (table == nullptr || kind < 0 || kind >= kRewardKinds || kind >= table->GetRowNum()) return -1;
    const int32_t spent = GetCurRewardCost(kind);
    // The first threshold that has been reached wins, so the thresholds must fall from tier 0
    // onwards. With 1000, 500 and 100, a spending of 600 gives tier 1 and a spending of 50 gives
    // -1.
    for (int32_t t = 0; t < kCostRewardSteps; ++t) {
        if (GetNeedCostCnt(kind, t) <= spent) return t;
    }
    return -1;
}

int32_t SPlayerItemList::GetNeedCostCnt(int32_t row, int32_t column) {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    return table != nullptr ? table->GetInt(row, kCostRewardCount0 + column) : 0;
}

const char* SPlayerItemList::GetCostRewardItemByIdx(int32_t kind, int32_t tier, int32_t i) {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    if (table == nullptr || kind < 0 || kind >= table->GetRowNum() || tier < 0 || tier >= kCostRewardSteps ||
        i < 0 || i >= kCostRewardItems)
        return "";
    // GiftCol works out the column from tier and i, so both must be in range or the read would
    // land in a foreign column.
    const char* text = table->GetStr(kind, SItemCostRewardCfg::GiftCol(kCostRewardGift0, tier, i));
    return text != nullptr ? text : "";
}

int32_t SPlayerItemList::GetCostRewardItemCnt(int32_t kind, int32_t tier, int32_t i) {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    if (table == nullptr || kind < 0 || kind >= table->GetRowNum() || tier < 0 || tier >= kCostRewardSteps ||
        i < 0 || i >= kCostRewardItems)
        return 0;
    return table->GetInt(kind, SItemCostRewardCfg::GiftCol(kCostRewardCnt0, tier, i));
}

int32_t SPlayerItemList::IsItemCostRewardNeedBind(int32_t kind, int32_t tier, int32_t i) {
    const SItemCostRewardCfg* table = SGetItemCostRewardCfg();
    if (table == nullptr || kind < 0 || kind >= table->GetRowNum() || tier < 0 || tier >= kCostRewardSteps ||
        i < 0 || i >= kCostRewardItems)
        return 0;
    return table->GetInt(kind, SItemCostRewardCfg::GiftCol(kCostRewardBind0, tier, i));
}

// Sends the gifts the spending has earned, logs it and then resets it. The reset is what keeps a
// second call from sending the same gifts again.
void SPlayerItemList::SendRewardItemMail(int32_t kind) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || kind < 0 || kind >= kRewardKinds) return;
    const int32_t tier = GetRewardItemLv(kind);
    bool accepted = true;
    if (tier != -1) {
        SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
        // The reached tier brings the gifts of the lower ones along: with three steps, tier 1
        // sends the gifts of tiers 1 and 2.
        for (int32_t t = tier; t < kCostRewardSteps; ++t) {
            for (int32_t i = 0; i < kCostRewardItems; ++i) {
                SItemTemplateId id;
                // A gift place whose text is not a full template is taken as unused and does not
                // count as a refused mail.
                if (!ParseTemplate(GetCostRewardItemByIdx(kind, t, i), id)) continue;
                // The old value of accepted stands last in the chain, so the mail is still tried
                // after an earlier one was refused. A single refusal leaves the result false to
                // the end.
                accepted =
                    mail != nullptr &&
                    mail->SysSendMailPlus(owner->GetRoleName(), StringRes(kRewardTitle[kind]),
                                          StringRes(kRewardText[kind]), 0, 0, 0, id.genre, id.detailType,
                                          id.particular, id.level, GetCostRewardItemCnt(kind, t, i),
                                          IsItemCostRewardNeedBind(kind, t, i), 0, 0, nullptr, 0, 0, nullptr,
                                          owner->GetDataSvr()) &&
                    accepted;
            }
        }
    }
    // The log reads the spending, so it has to come before the reset below.
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventSpendingReward, GetCurRewardCost(kind),
                                       uint32_t(kind), 0, nullptr);
    // The spending is cleared only once every mail was taken; a refused one keeps it for a retry.
    const int32_t task = GetRewardTaskVal(kind);
    // accepted is also true when no tier was reached, so a spending too small for a gift is reset
    // as well.
    if (accepted && task >= 0) owner->GetTask().ChgTaskVal(uint32_t(task), 0);
}

// ---- script helpers

int32_t SPlayerItemList::RandomAdd(int32_t group, int32_t count, int32_t taskId, int32_t bind,
                                   int32_t notifyFull, int32_t colour) {
    // Draws one entry from the group and passes it to the player's task rewards. Returns 1 if
    // TaskAddItem accepted it, and 0 for an unknown group, an empty draw or an entry that cannot
    // be read.
    SPlayer* owner = GetBelongPlayer();
    const SRandomItemCfg* table = SGetRandomItemCfg();
    if (owner == nullptr || table == nullptr || group < 1 || group > kRandomItemGroups) return 0;
    // The drawn id names its row (id - 1).
    const uint32_t drawn = table->RandomItem(group);
    SItemTemplateId id;
    // A drawn id of 0 means that nothing was drawn, and must be caught before 1 is taken from it
    // to get the row.
    if (drawn == 0 || !ParseTemplate(table->GetStr(int(drawn) - 1, kRandomItemItemId), id)) return 0;
    return owner->TaskAddItem(id.genre, id.detailType, id.particular, id.level, count, uint32_t(taskId), bind,
                              notifyFull, colour)
               ? 1
               : 0;
}

void SPlayerItemList::ShowConfirmDlg(uint32_t a, uint32_t b, uint32_t c, const char* text1, const char* text2,
                                     uint32_t d, uint32_t e) {
    // The arguments are passed on in the order received, and the client's function relies on that
    // order.
    SSendClientCall(m_PlayerIndex, "OpUsItemDlg", a, b, c, text1, text2, d, e);
}

void SPlayerItemList::ReqShowGainItem(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    SSendClientCall(m_PlayerIndex, "ShowGain", a, b, c, d, e);
}
