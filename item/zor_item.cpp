/*
 * Builds items from template rows, finds them in the shared pool by index, and answers questions
 * about them by reading template columns. Init resets a pool block and hands over to
 * LoadFromTemplate, which turns the row into attributes, pack contents and slots. Unit later sets
 * the id to 0, and from then on SGetLiveItem no longer finds the block. Attribute changes meant
 * for the client go through ChgAutoSyncAttr, while loading code writes m_Attrs directly. Most
 * template getters fall back to a neutral value when the template is missing.
 */
#include "item/zor_item.h"

#include <cstdio>
#include <cstring>

#include "db/log/zor_logicloghelper.h"
#include "item/zor_armorsetcfg.h"
#include "item/zor_compoundflagcfg.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "server/zor_servercore.h"

SMiniBlockSafeAlloc g_Items;

namespace {

// In the template's colour column this value asks for a roll; it is not itself stored as a colour
// by the code here.
constexpr int kQualityRandom = 6;
// Must equal the number of %d fields in the format that RepackagedItem scans.
constexpr int kPackPieceFields = 6;

SPlayer* ValidPlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

bool SCreateItemPool(int32_t maxPlayers) {
    if (maxPlayers < 1) return false;
    // For 100 players this asks for 857 x 100 + 1000 = 86700 blocks.
    return g_Items.Create(int32_t(sizeof(SItem)), kItemPoolPerPlayer * maxPlayers + kItemPoolExtra);
}

void SReleaseItemPool() {
    for (int32_t i = 0; i < g_Items.GetCapacity(); ++i) {
        // The destructors must run before Clear, because an item owns a std::list whose nodes lie
        // outside its pool block. Blocks whose id is 0 are passed over.
        if (SItem* item = SGetLiveItem(i)) item->~SItem();
    }
    g_Items.Clear();
}

SItem* SGetLiveItem(int32_t poolIndex) {
    if (poolIndex < 0 || poolIndex >= g_Items.GetCapacity()) return nullptr;
    auto* item = static_cast<SItem*>(g_Items.GetBlock(poolIndex));
    return item != nullptr && item->GetID() != 0 ? item : nullptr;
}

// m_PackItems is declared before m_PackIter, so the list already exists when begin() is taken.
// NextPackItemIter on a new item therefore compares two valid iterators and reports the end.
SItem::SItem() : m_PackIter(m_PackItems.begin()) {}

SItem::~SItem() = default;

SItem::SItem(const SItem& other) {
    *this = other;
}

// Copies the pool index, id and UUID too, so the copy carries the same identity as its source.
// Fields are listed one by one: a new member must be added here and given its start value in Init.
SItem& SItem::operator=(const SItem& other) {
    if (this == &other) return *this;
    m_PoolIndex = other.m_PoolIndex;
    m_ID = other.m_ID;
    m_TemplateId = other.m_TemplateId;
    m_Template = other.m_Template;
    memcpy(m_Attrs, other.m_Attrs, sizeof(m_Attrs));
    m_Slots = other.m_Slots;
    memcpy(m_ArrangeStatuses, other.m_ArrangeStatuses, sizeof(m_ArrangeStatuses));
    m_BaseRandP = other.m_BaseRandP;
    m_Colour = other.m_Colour;
    m_BatchCount = other.m_BatchCount;
    memcpy(m_Batches, other.m_Batches, sizeof(m_Batches));
    memcpy(m_BaseVals, other.m_BaseVals, sizeof(m_BaseVals));
    memcpy(m_BaseMax, other.m_BaseMax, sizeof(m_BaseMax));
    memcpy(m_BatchVals, other.m_BatchVals, sizeof(m_BatchVals));
    m_SkillIdx = other.m_SkillIdx;
    m_ActiveElem = other.m_ActiveElem;
    m_ValueCache = other.m_ValueCache;
    m_PendingBaseRandP = other.m_PendingBaseRandP;
    memcpy(m_PendingBatches, other.m_PendingBatches, sizeof(m_PendingBatches));
    m_ResetFlags = other.m_ResetFlags;
    m_PackItems = other.m_PackItems;
    // An iterator copied from the other item would point into that item's list, so it is set again
    // on this item's own list.
    m_PackIter = m_PackItems.begin();
    memcpy(m_PackText, other.m_PackText, sizeof(m_PackText));
    m_ActionTime = other.m_ActionTime;
    m_ScriptVal = other.m_ScriptVal;
    memcpy(m_UUID, other.m_UUID, sizeof(m_UUID));
    m_GroundObj = other.m_GroundObj;
    m_Owner = other.m_Owner;
    m_Enabled = other.m_Enabled;
    m_TaughtSkill = other.m_TaughtSkill;
    return *this;
}

bool SItem::Init(int32_t poolIndex, uint32_t id, const SItemTemplateId& templateId, int32_t count,
                 const char* uuid) {
    // Looked up before anything else is written, so a missing template leaves the id and all other
    // fields as they were.
    m_Template = SGetItemTemplate(templateId);
    if (!m_Template.IsValid()) return false;
    m_PoolIndex = poolIndex;
    m_ID = id;
    m_TemplateId = templateId;
    m_Colour = 0;
    m_BaseRandP = 0;
    m_PendingBaseRandP = 0;
    m_SkillIdx = 0;
    m_ActiveElem = 0;
    m_BatchCount = 0;
    m_ValueCache = -1;
    m_ResetFlags = 0;
    memset(m_Attrs, 0, sizeof(m_Attrs));
    memset(m_ArrangeStatuses, 0, sizeof(m_ArrangeStatuses));
    memset(m_BaseVals, 0, sizeof(m_BaseVals));
    memset(m_BaseMax, 0, sizeof(m_BaseMax));
    for (int b = 0; b < kItemBatches; ++b) m_Batches[b] = m_PendingBatches[b] = SRandomBatchData();
    memset(m_BatchVals, 0, sizeof(m_BatchVals));
    m_PackText[0] = '\0';
    m_Slots.Init();
    m_PackItems.clear();
    m_PackIter = m_PackItems.begin();
    m_ScriptVal = 0;
    m_ActionTime = 0;
    m_GroundObj = -1;
    // Cleared before LoadFromTemplate, which may set the pack flag through ChgSpecialFlag; an
    // index left from the block's earlier use would otherwise receive that change.
    m_Owner = -1;
    m_Enabled = 0;
    m_TaughtSkill = 0;
    // A given UUID keeps the identity of an existing item; null or empty text makes a new one.
    if (uuid != nullptr && uuid[0] != '\0') {
        SetUUID(uuid);
    } else if (!RegenUUID()) {
        return false;
    }
    return LoadFromTemplate(count);
}

bool SItem::LoadFromTemplate(int32_t count) {
    const STabRowQueryer q = TemplateRow();
    if (q.IsValid()) {
        // Particular and level are taken from the row before GetMaxStackCount is called, since
        // that method looks at the level of quest items.
        m_TemplateId.particular = q.GetInt(kItemAttrParticular);
        m_TemplateId.level = q.GetInt(kItemAttrLevel);
    }
    m_Attrs[itemattr_maxdurability] = m_Attrs[itemattr_durability] = Cell(q, kItemAttrDurability);
    m_Attrs[itemattr_selectattr] = -1;
    const int32_t stack = GetMaxStackCount();
    // With a stack limit of 20, a count of 35 becomes 20 and a count of 5 stays 5. A limit of 0 or
    // less gives a single unit.
    m_Attrs[itemattr_count] = stack <= 0 ? 1 : (count < stack ? count : stack);
    m_Attrs[itemattr_lvreq] = Cell(q, kItemAttrLvReq);
    const int32_t colour = Cell(q, kItemAttrColor);
    // A random colour stays 0 until ChkCfgColor rolls it.
    m_Colour = colour == kQualityRandom ? 0 : colour;
    const int32_t uses = Cell(q, kItemAttrUseTimes);
    m_Attrs[itemattr_usetimes] = uses < 1 ? 1 : uses;
    const int32_t life = Cell(q, kItemAttrOverdateTime);
    // The column holds a duration, the attribute an absolute Unix time: a life of 3600 expires one
    // hour from now. With no life the attribute keeps the 0 from Init, which means no expiry.
    if (life >= 1) m_Attrs[itemattr_overdate] = int32_t(SUnixTimeStamp() + uint32_t(life));
    RepackagedItem(q.IsValid() ? q.GetStr(kItemAttrPackItem) : "", 0);
    m_ActionTime = Cell(q, kItemAttrActionTime);
    RandomSlot(nullptr);
    return true;
}

void SItem::Unit() {
    m_Slots.Unit();
    m_PoolIndex = -1;
    m_ID = 0;
}

// Call this before Unit, which sets the pool index passed to the log to -1.
void SItem::OnDestroy(int32_t player, int32_t reason, int32_t param, const char* text) {
    SPlayer* owner = ValidPlayer(player);
    if (owner == nullptr) return;
    const SItemCfg* cfg = SGetItemCfg();
    // Without the configuration the threshold is -1, so an item of log level 0 is still logged.
    const int32_t threshold = cfg != nullptr ? cfg->GetInt(kItemCommonVar, kItemLogLvMinKey) : -1;
    if (GetLogLevel() >= threshold)
        SLogicLogHelper::LogPlayerRmvItem(player, m_PoolIndex, reason, param, text);
    // A cash-shop item that leaves its owner is reported to the account as used.
    if (ChkSpecialFlag(item_sflag_ibitem)) owner->GetIBAgent().ReqIBUse(m_UUID);
}

void SItem::SetUUID(const char* uuid) {
    memset(m_UUID, 0, sizeof(m_UUID));
    // strncpy writes no terminator when it cuts the text; the cleared buffer and the size less one
    // guarantee it.
    if (uuid != nullptr) strncpy(m_UUID, uuid, sizeof(m_UUID) - 1);
}

bool SItem::RegenUUID() {
    SUUID made;
    if (SUUID::Generate(made) == 0) return false;
    made.ToString(m_UUID, sizeof(m_UUID));
    return true;
}

void SItem::ChgAutoSyncAttr(int attr, int32_t value) {
    if (attr < 0 || attr >= itemattr_num || m_Attrs[attr] == value) return;
    m_Attrs[attr] = value;
    // The value is already stored here, so an item without a valid owner still changes; just the
    // dirty mark and the message are left out.
    SPlayer* owner = ValidPlayer(m_Owner);
    if (owner == nullptr) return;
    owner->GetItemList().SetDirtyFlag();
    SyncAttribute(attr, value);
}

void SItem::ChkCfgColor() {
    if (!m_Template.IsValid()) {
        m_Colour = 0;
        return;
    }
    const int32_t colour = Col(kItemAttrColor);
    // Each call rolls again for a random colour, so calling it on a finished item can change its
    // colour.
    m_Colour = colour == kQualityRandom ? SItemMgr::RandColor(m_TemplateId) : colour;
}

void SItem::SetSpecialFlag(uint32_t flag, uint32_t on) {
    const uint32_t bits = uint32_t(m_Attrs[itemattr_specialflag]);
    // Writes the bits silently, unlike ChgSpecialFlag. Flags 12 (operated and pack) with 8
    // switched off become 4.
    m_Attrs[itemattr_specialflag] = int32_t(on != 0 ? bits | flag : bits & ~flag);
}

void SItem::ChgSpecialFlag(uint32_t flag, uint32_t on) {
    const uint32_t bits = uint32_t(m_Attrs[itemattr_specialflag]);
    const uint32_t next = on != 0 ? bits | flag : bits & ~flag;
    if (next != bits) ChgAutoSyncAttr(itemattr_specialflag, int32_t(next));
}

int32_t SItem::GetEquipPartType() const {
    if (GetGenre() != item_equip) return -1;
    return GetEquipSubType() == equip_sub_type_creature
               ? SPlayerItemList::DetailToCrtEquipPart(GetDetailType())
               : SPlayerItemList::DetailToEquipPart(GetDetailType());
}

int SItem::GetEquipSubType() const {
    if (GetGenre() != item_equip) return equip_sub_type_null;
    const int detail = GetDetailType();
    if (detail >= 16 && detail <= 24) return equip_sub_type_val;
    if (detail >= 25 && detail <= 26) return equip_sub_type_ride;
    if (detail >= 27 && detail <= 30) return equip_sub_type_creature;
    // Takes every detail outside 16..30, so 0..15 as well as 31 and above.
    return equip_sub_type_dress;
}

bool SItem::IsValEquip() const {
    const int sub = GetEquipSubType();
    return GetGenre() == item_equip && (sub == equip_sub_type_val || sub == equip_sub_type_creature);
}

bool SItem::IsCate(int category) const {
    for (int k = 0; k < 3; ++k) {
        // The three category columns must stay next to each other in the column numbering.
        if (Col(kItemAttrCate0 + k) == category) return true;
    }
    return false;
}

const char* SItem::GetCompoundFlagName() const {
    const SItemCompoundFlagCfg* cfg = SGetItemCompoundFlagCfg();
    return cfg != nullptr ? cfg->GetFlagName(m_Attrs[itemattr_compoundflag]) : "";
}

SItem* SItem::GetSellItem() const {
    SItemTemplateId id;
    // Text that scans to a default id counts as no sell item, just like text that cannot be
    // scanned.
    if (SItemTemplateScanId(m_Template.GetStr(kItemAttrSellItem), id) == 0 || id == SItemTemplateId())
        return nullptr;
    SItemMgr* mgr = SGetItemMgr();
    return mgr != nullptr ? mgr->GetLogicDescItem(id.genre, id.detailType, id.particular, id.level, 0)
                          : nullptr;
}

int32_t SItem::GetMaxStackCount() const {
    // A limit of 0 makes LoadFromTemplate give one unit and ChgItemCount refuse every count.
    if (GetGenre() == item_task && GetLevel() == 1) return 0;
    return Col(kItemAttrStack);
}

int32_t SItem::GetMaxBuyCont() const {
    const int32_t stack = GetMaxStackCount();
    // A stack limit of 1 still allows buying 20 at once, a limit of 99 allows 99.
    return stack < 20 ? 20 : stack;
}

int32_t SItem::GetLogLevel() const {
    if (ChkSpecialFlag(item_sflag_operated)) {
        const SItemCfg* cfg = SGetItemCfg();
        // One above the threshold that OnDestroy compares with, so an operated item is logged
        // whatever its template says: a minimum of 3 gives level 4.
        return (cfg != nullptr ? cfg->GetInt(kItemCommonVar, kItemLogLvMinKey) : -1) + 1;
    }
    return Col(kItemAttrLogLv);
}

int32_t SItem::GetRes(int kind, int slot) const {
    if (kind < 0 || kind > 4 || slot < 0 || slot > 1) return 0;
    // Two columns per kind: kind 3, slot 1 reads the column 7 after the first.
    return Col(kItemAttrRes0 + 2 * kind + slot);
}

int SItem::GetProfessionRequirement(int out[5]) const {
    // sscanf leaves fields it cannot read untouched, so they must start at 0: "1.1" gives 1, 1, 0,
    // 0 and the sum 2.
    for (int i = 0; i < 5; ++i) out[i] = 0;
    sscanf(m_Template.GetStr(kItemAttrReqPro), "%d.%d.%d.%d", &out[0], &out[1], &out[2], &out[3]);
    return out[0] + out[1] + out[2] + out[3];
}

uint32_t SItem::GetProfessionRequirementMask() const {
    if (!m_Template.IsValid()) return 0;
    int values[5];
    GetProfessionRequirement(values);
    uint32_t mask = 0;
    for (int p = 0; p < 5; ++p) mask |= values[p] != 0 ? 1u << p : 0;
    return mask;
}

bool SItem::IsMatchProfRequire(int profession) const {
    int values[5];
    // The sum 5 opens the item to every profession, the one of index 4 included.
    if (GetProfessionRequirement(values) == 5) return true;
    return profession >= 0 && profession < 4 && values[profession] > 0;
}

bool SItem::IsNormalUseItem() const {
    const int32_t use = m_Template.IsValid() ? m_Template.GetInt(kItemAttrUseType) : 0;
    return use == -1 || use == 0;
}

int32_t SItem::GetArmorCateID() const {
    const int32_t id = Col(kItemAttrArmorSetId);
    return id < 0 ? 0 : id;
}

const char* SItem::GetArmorPartName() const {
    const int32_t cate = GetArmorCateID();
    return cate < 1 ? "" : SArmorMappingQueryer(unsigned(cate)).GetPartName();
}

int32_t SItem::GetArmorsetID() const {
    const int32_t cate = GetArmorCateID();
    return cate < 1 ? 0 : SArmorMappingQueryer(unsigned(cate)).GetSetId();
}

bool SItem::IsRandomBatchAttr(int b) const {
    if (!InBatch(b)) return true;
    // A batch is fixed when its first column is non-zero and its second is at least 1000: the pair
    // 7, 1000 is fixed, while 7, 600 and 0, 1000 are random.
    return !(Col(kItemAttrBatchRand0 + 2 * b) != 0 && Col(kItemAttrBatchRand0 + 2 * b + 1) >= 1000);
}

int32_t SItem::GetMaxUseTimes() const {
    const int32_t uses = Col(kItemAttrUseTimes);
    return uses < 1 ? 1 : uses;
}

int32_t SItem::GetTalentRequirement() const {
    const int32_t talent = Col(kItemAttrReqTalent);
    return talent < 1 ? 0 : talent;
}

int SItem::GetSexIdx() const {
    if (!m_Template.IsValid()) return 2;
    // Just the two low bits count: 1 gives index 0, 2 gives index 1, and 0 or 3 gives 2, the same
    // as a missing template.
    const int32_t fix = GetSexFix() & 3;
    return fix == 1 ? 0 : fix == 2 ? 1 : 2;
}

void SItem::RepackagedItem(const char* text, uint32_t sync) {
    const size_t length = text != nullptr ? strnlen(text, sizeof(m_PackText) - 1) : 0;
    memcpy(m_PackText, text, length);
    m_PackText[length] = '\0';
    if (length == 0) return;
    m_PackItems.clear();
    for (const char* piece = m_PackText; *piece != '\0';) {
        const char* bar = strchr(piece, '|');
        int v[kPackPieceFields] = {};
        // Scanning stops at the bar by itself, and missing fields stay 0. "2,1,5,1,10,1|2,4,1,1"
        // makes two entries, the second with count 0 and bound 0.
        sscanf(piece, "%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        // Drops pieces whose four id fields are all 0, which includes an empty piece between two
        // bars.
        if (v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0)
            m_PackItems.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
        if (bar == nullptr) break;
        piece = bar + 1;
    }
    // clear() invalidated any iterator into the old entries, so iteration restarts on the rebuilt
    // list.
    m_PackIter = m_PackItems.begin();
    if (!m_PackItems.empty()) ChgSpecialFlag(item_sflag_pack, 1);
    if (sync != 0) SyncScriptMsg("SyncPItem", m_PackText);
}

SItem* SItem::NextPackItemIter() {
    if (m_PackIter == m_PackItems.end()) return nullptr;
    // The iterator moves on before the lookup, so an entry that yields null does not block the
    // ones after it. A caller therefore cannot take null as proof that the pack has ended.
    const SPackItemInfo entry = *m_PackIter++;
    SItemMgr* mgr = SGetItemMgr();
    SItem* desc = mgr != nullptr
                      ? mgr->GetLogicDescItem(entry.genre, entry.detail, entry.particular, entry.level, 0)
                      : nullptr;
    if (desc == nullptr) return nullptr;
    const int32_t stack = desc->GetMaxStackCount();
    // Count and bound are written into the item the manager returned, not into a copy. The count
    // is held to one stack: 50 units with a limit of 20 show as 20.
    desc->m_Attrs[itemattr_count] = stack <= 0 ? 1 : (entry.count < stack ? entry.count : stack);
    desc->m_Attrs[itemattr_bind] = entry.bound;
    return desc;
}
