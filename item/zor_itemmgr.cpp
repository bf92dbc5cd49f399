/*
 * Creates and destroys pooled items, fills scratch items for descriptions, and routes item
 * messages to the players' item lists. Pooled items are built in place in blocks of g_Items and
 * are known by their index; the description getters instead refill one of two scratch items held
 * by the manager. Client requests are picked by their first byte, center messages by their second,
 * and database results by the player id in their context. Init has to put the manager into the
 * script environment before the item scripts run.
 */
#include "item/zor_itemmgr.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "itemlist/zor_itemrequestproto.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

// Shared by all managers and atomic, so callers on different threads draw different ids until the
// 32 bits wrap.
std::atomic<uint32_t> SItemMgr::m_IDGen{0};

namespace {

constexpr const char* kPreloadScript = "./scripts/item/preload.lua";
constexpr int kAppendAttrs = 118;
constexpr int kItemSysMsgType = 5;
constexpr const char* kScratchUUID = "scratch";

using SClientHandler = void (*)(SPlayerItemList&, const uint8_t*, int32_t);
// By family from the module's first: use, move, split, decompose, throw, as the requests of
// itemlist/zor_itemlistproto.h (kItemRequestLengths) stand.
constexpr SClientHandler kClientHandlers[] = {&SItemMgr::ProcessUseItem, &SItemMgr::ProcessMoveItem,
                                              &SItemMgr::PrcessSplitItem, &SItemMgr::ProcessDecomEquip,
                                              &SItemMgr::ProcessThrowItem};
// Adding a request needs both a handler and a length entry; one without the other stops the build.
// The check covers the counts only, so the order has to be kept by hand.
static_assert(std::size(kClientHandlers) == std::size(kItemRequestLengths));

SPlayer* ValidPlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Hands a checked center message to the item list of every player of the world, from the
// first of the set to its end or the first slot without a valid player.
void ToEveryPlayer(void (SPlayerItemList::*handler)(const uint8_t*, int32_t), const uint8_t* data,
                   int32_t length) {
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr) return;
    // The position of the walk is kept in the set itself, so a handler must not start another walk
    // of the same set.
    for (int32_t i = set->BeginInterator(); i >= 0; i = set->NextIterator()) {
        SPlayer* player = ValidPlayer(i);
        if (player == nullptr) break;
        (player->GetItemList().*handler)(data, length);
    }
}

SItemTemplateId IdOf(int genre, int detail, int particular, int level) {
    return SItemTemplateId{genre, detail, particular, level};
}

}  // namespace

// The buffer's bytes are undefined until a successful Init clears them.
SItemMgr::SItemMgr() : m_Blob(new uint8_t[kItemBlobSize]) {}

SItemMgr::~SItemMgr() = default;

bool SItemMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The global comes first so that the scripts loaded below can find ItemMgr while they run.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SItemMgr"}) || !env->SetGlobal("ItemMgr")) {
        SSysDbgLog("SItemMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    if (!ReloadScripts()) return false;
    memset(m_Blob.get(), 0, kItemBlobSize);
    return true;
}

bool SItemMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    // The steps run in order and stop at the first failure: without the preload script the world's
    // item scripts are not reloaded.
    return env != nullptr && env->DoFile(kPreloadScript) && SReloadWorldItemScripts();
}

void SItemMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr || data == nullptr || length < 1) return;
    // One test covers both ends: a byte one below firstFamily becomes 4294967295, far above the
    // number of handlers.
    const uint32_t handler = uint32_t(data[0]) - kIds.firstFamily;  // wraps below the first
    if (handler >= std::size(kClientHandlers)) return;
    kClientHandlers[handler](player->GetItemList(), data, length);
}

void SItemMgr::ProcessUseItem(SPlayerItemList& items, const uint8_t* data, int32_t length) {
    items.ProcessUseItem(data, length);
}

void SItemMgr::ProcessMoveItem(SPlayerItemList& items, const uint8_t* data, int32_t length) {
    items.ProcessMoveItem(data, length);
}

void SItemMgr::PrcessSplitItem(SPlayerItemList& items, const uint8_t* data, int32_t length) {
    items.ProcessSplitItem(data, length);
}

void SItemMgr::ProcessDecomEquip(SPlayerItemList& items, const uint8_t* data, int32_t length) {
    items.ProcessDecomEquip(data, length);
}

void SItemMgr::ProcessThrowItem(SPlayerItemList& items, const uint8_t* data, int32_t length) {
    items.ProcessThrowItem(data, length);
}

void SItemMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // Two bytes are the least that allow reading the kind at data[1]; other kinds are ignored.
    if (data == nullptr || length < 2) return;
    if (data[1] == kCenterItemTreasure) ProcessTreasureMsg(data, length);
    if (data[1] == kCenterItemSecretShop) ProcessSecretShopMsg(data, length);
}

bool SItemMgr::ProcessTreasureMsg(const uint8_t* data, int32_t length) {
    // The head must be complete before the entry count is read from it. After that the length must
    // match the count exactly, so with 0 entries only a message of kTreasureHeadSize passes.
    if (length < kTreasureHeadSize) return false;
    const int n = SByteReader(data, size_t(length)).At<uint8_t>(kTreasureCountAt);
    if (n > kTreasureMaxEntries || length != kTreasureHeadSize + kTreasureEntrySize * n) return false;
    ToEveryPlayer(&SPlayerItemList::ProcessTreasureMsg, data, length);
    return true;
}

bool SItemMgr::ProcessSecretShopMsg(const uint8_t* data, int32_t length) {
    // Besides matching its offer count exactly, the message must reach the minimum length, so a
    // count whose total falls below that is refused too.
    if (length < kSecretShopMinLength) return false;
    const int n = SByteReader(data, size_t(length)).At<uint8_t>(kSecretShopCountAt);
    if (n > kSecretShopMaxOffers || length != kSecretShopHeadSize + kSecretShopOfferSize * n) return false;
    ToEveryPlayer(&SPlayerItemList::ProcessSecretShop, data, length);
    return true;
}

void SItemMgr::ProcessDbRet(IProcResult* result) {
    uint32_t size = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(size) : nullptr;
    // The player id takes four bytes from offset 2, hence at least 6 bytes.
    if (context == nullptr || size < 6 || context[0] != kItemDbRetId) return;
    const uint32_t playerId = SByteReader(context, size).At<uint32_t>(2);
    SPlayerSet* set = SGetPlayerSet();
    // The player is looked up by id, not by index, so a result for someone no longer in the set is
    // dropped.
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    if (player != nullptr) player->GetItemList().ProcessDBRet(result);
}

uint32_t SItemMgr::GenID() {
    // Never gives 0, which CreateItem takes as a request for a new id. The counter starts at 0, so
    // the first call draws 0, discards it and returns 1; the same happens after a wrap.
    const uint32_t id = m_IDGen.fetch_add(1);
    return id != 0 ? id : m_IDGen.fetch_add(1);
}

// Gives the pool index of the new item, or -1 for a count below 1, a full pool or a failed Init.
// With id 0 the item gets a generated id.
int32_t SItemMgr::CreateItem(const SItemTemplateId& templateId, int32_t count, uint32_t id,
                             const char* uuid) {
    if (count < 1) return -1;
    const int32_t index = g_Items.AllocIdx();
    if (index < 0) return -1;
    auto* item = new (g_Items.GetBlock(index)) SItem();
    if (!item->Init(index, id != 0 ? id : GenID(), templateId, count, uuid)) {
        // Undoes the steps in reverse so the block can be used again. Unit also runs after a
        // failed Init, so it has to cope with a half-initialised item.
        item->Unit();
        item->~SItem();
        g_Items.FreeIdx(index);
        return -1;
    }
    return index;
}

void SItemMgr::DestoryItem(int32_t poolIndex) {
    SItem* item = SGetLiveItem(poolIndex);
    if (item == nullptr) return;
    // An item still on the ground or owned is only logged and then destroyed all the same, so
    // detach it first or its holder keeps a dead index.
    if (item->GetGroundObj() != -1 || item->GetOwner() != -1) {
        SItemSysLog(kSysLogItem, "Item confused when destroy");
    }
    item->Unit();
    item->~SItem();
    // Comes last, since the block may be handed out again as soon as its index is free.
    g_Items.FreeIdx(poolIndex);
}

// Refills a scratch item with pool index -1 and id 0, so it must not be passed to code that finds
// items by index.
SItem* SItemMgr::InitScratch(SItem& item, const SItemTemplateId& id) {
    // A stand-in text spares making a UUID that the scratch item then drops.
    if (!item.Init(-1, 0, id, 1, kScratchUUID)) return nullptr;
    item.SetUUID("");
    return &item;
}

// The result is the shared m_DescItem, valid until the next getter that fills it, such as
// GetDisplyItem, GetDescSuit or GetReviveDescItem. Use it up before asking for another, and don't
// destroy it.
SItem* SItemMgr::GetDescItem(int genre, int detail, int particular, int level) {
    SItem* item = InitScratch(m_DescItem, IdOf(genre, detail, particular, level));
    if (item != nullptr) item->SetAttrNoSync(itemattr_bind, 0);
    return item;
}

SItem* SItemMgr::GetDescItemByItemIdStr(const char* text) {
    if (text == nullptr || text[0] == '\0') return nullptr;
    SItemTemplateId id;
    SItemTemplateScanId(text, id);
    return GetDescItem(id.genre, id.detailType, id.particular, id.level);
}

SItem* SItemMgr::GetDisplyItem(int genre, int detail, int particular, int level) {
    SItem* item = GetDescItem(genre, detail, particular, level);
    if (item == nullptr) return nullptr;
    item->RandomGen(1);
    // Cleared again although GetDescItem did so, so that the item ends unbound whatever RandomGen
    // did.
    item->SetAttrNoSync(itemattr_bind, 0);
    return item;
}

// Has a scratch item of its own, so its result survives calls to the GetDescItem group, and the
// other way round. With roll 0 no random attributes are generated.
SItem* SItemMgr::GetLogicDescItem(int genre, int detail, int particular, int level, int roll) {
    SItem* item = InitScratch(m_LogicDescItem, IdOf(genre, detail, particular, level));
    if (item == nullptr) return nullptr;
    if (roll != 0) item->RandomGen(1);
    item->SetAttrNoSync(itemattr_bind, 0);
    return item;
}

SItem* SItemMgr::GetDescSuit(int genre, int detail, int particular, int level, int potency, int target) {
    SItem* item = InitScratch(m_DescItem, IdOf(genre, detail, particular, level));
    if (item == nullptr) return nullptr;
    item->SetAttrNoSync(itemattr_bind, 1);
    const int32_t maxPotency = item->GetMaxPotency();
    // Potency is capped at the item's maximum: 12 asked with a maximum of 10 gives 10.
    item->SetAttrNoSync(itemattr_suitupgrade, potency < maxPotency ? potency : maxPotency);
    const int32_t r = item->GetRandomAttrVal(0, 0);
    if (r < target) {
        const int32_t mod = item->GetAutoSyncAttr(itemattr_suitbasemod);
        item->SetAttrNoSync(itemattr_suitbasemod, target - r - mod);
    }
    return item;
}

SItem* SItemMgr::GetReviveDescItem() {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    if (cfg == nullptr) return nullptr;
    // The item id lies in four neighbouring columns: genre, detail, particular and level.
    return GetDescItem(cfg->GetInt(kPlayerCommonVar, kPlayerDeathItem0),
                       cfg->GetInt(kPlayerCommonVar, kPlayerDeathItem0 + 1),
                       cfg->GetInt(kPlayerCommonVar, kPlayerDeathItem0 + 2),
                       cfg->GetInt(kPlayerCommonVar, kPlayerDeathItem0 + 3));
}

SItem* SItemMgr::GetMemGainsItem(int i) {
    const SItemCfg* cfg = SGetItemCfg();
    if (cfg == nullptr || i < 0 || i > 2) return nullptr;
    return GetDescItemByItemIdStr(cfg->GetMemberGainsItem(i));
}

SItem* SItemMgr::GetMemGainsChkItem(int i) {
    const SItemCfg* cfg = SGetItemCfg();
    if (cfg == nullptr || i < 0 || i > 2) return nullptr;
    return GetDescItemByItemIdStr(cfg->GetMemberChkItem(i));
}

int SItemMgr::RandColor(const SItemTemplateId& templateId) {
    const SItemTemplate t = SGetItemTemplate(templateId);
    if (!t.IsValid()) return 0;
    const int32_t r = SLogicRand(10000);
    for (int c = 0; c < kItemColours; ++c) {
        // The columns act as rising thresholds, not as separate chances. With 7000, 9500 and
        // 10000, a draw of 8000 passes over the first and gives colour 1. A column no higher than
        // an earlier one can never win, and a draw that reaches all of them gives 0.
        if (r < t.GetInt(kItemAttrRandomColor0 + c)) return c;
    }
    return 0;
}

int SItemMgr::GetItemDlgId(int genre, int detail, int particular, int level) const {
    const SItemTemplate t = SGetItemTemplate(IdOf(genre, detail, particular, level));
    return t.IsValid() ? t.GetInt(kItemAttrDlgId) : 0;
}

int SItemMgr::CalcItemSpace(int genre, int detail, int particular, int level, int count) const {
    const SItemTemplate t = SGetItemTemplate(IdOf(genre, detail, particular, level));
    if (!t.IsValid()) return 0;
    const int s = t.GetInt(kItemAttrStack) > 1 ? t.GetInt(kItemAttrStack) : 1;
    // Rounds up to whole stacks: 25 items with a stack of 10 give (25 + 9) / 10 = 3. The sum is
    // made in 64 bits so that a large count can't overflow, and a stack below 1 counts as 1, which
    // also avoids dividing by 0.
    return int((int64_t(count) + s - 1) / s);
}

int SItemMgr::GetFosterEquipMoneyCost(int model, int kind) const {
    const SItemCfg* cfg = SGetItemCfg();
    if (cfg == nullptr || model < 0 || model > 2 || kind < 0 || kind > 1) return -1;
    // Costs lie in pairs, two kinds for each model: model 1 with kind 1 reads column offset 3.
    return cfg->GetInt(kItemFosterEquip, kItemFosterModelCost0 + 2 * model + kind);
}

const char* SItemMgr::GetFosterStoneTempID() const {
    const SItemCfg* cfg = SGetItemCfg();
    return cfg != nullptr ? cfg->GetStr(kItemFosterEquip, kItemFosterStoneId) : "";
}

int SItemMgr::GetAttrMappintAttr(int group, int k) const {
    const STabConfigHelper* table = SGetAttrGroupCfg();
    if (table == nullptr || group < 0 || group >= table->GetRowNum()) return -1;
    // The offset k is added as given, so keeping it within the group's attribute columns is up to
    // the caller.
    return table->GetInt(group, kAttrGroupAttr0 + k);
}

const char* SItemMgr::GetAttrMappingStr(int group) const {
    const STabConfigHelper* table = SGetAttrGroupCfg();
    return table != nullptr ? table->GetStr(group, kAttrGroupUserStr) : "";
}

int SItemMgr::GetAppendAttrSubType(int attr) {
    // Odd numbers from 1 to 117 give 1: 17 gives 1 and 18 gives 0, as does 119, which is out of
    // range.
    return attr >= 0 && attr < kAppendAttrs && (attr & 1) != 0 ? 1 : 0;
}

int SItemMgr::Attr2RangeDeltaType(int attr) {
    switch (attr) {
        case 16:
        case 18:
            return 0;
        case 17:
        case 19:
            return 1;
        case 22:
        case 24:
            return 2;
        case 23:
        case 25:
            return 3;
        default:
            // From 30 to 117 the type is 0; what remains, such as 20, 21 or 26, gets 4.
            return attr >= 30 && attr < kAppendAttrs ? 0 : 4;
    }
}

void SWorldSendItemMsg(int32_t playerIndex, int index) {
    const SStringRes* res = SGetStringRes();
    // An index out of range doesn't stop the message: it goes out with string id 0 and the index
    // unchanged.
    const uint32_t stringId =
        res != nullptr && index >= 0 && index < kItemStringResNum ? res->ItemResStringID(index) : 0;
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->SysMsgIdTo(playerIndex, stringId, index, kItemSysMsgType, 0);
}

void SItemSysLog(SSysDbgLogEvent event, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Text beyond 1023 characters is cut off and the result is still terminated.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    SSysDbgLog(text, event, kSysLevelInfo, kSysLogToDb);
}
