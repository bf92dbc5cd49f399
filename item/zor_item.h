// SItem: one item that exists in the game, a stack of a template's units with its own
// values: 44 auto-synced attributes, inlay slots, rolled base and batch attributes with their
// pending rerolls, gift-pack contents, a UUID and its owner. Items live in the process-wide
// pool g_Items (each element a 4-byte slot index and one SItem) and are referred to by pool
// index; a non-zero item id tells a live item from a free or reused slot. Scratch items
// (pool index -1, id 0) only read template properties and are never sent or saved.
// The pool is safe from any thread; an item is used only on the world core that holds it.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "item/zor_itemsizes.h"
#include "item/zor_itemslot.h"
#include "item/zor_itemtemplatemgr.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_uuid.h"

struct SItemPos;
struct SItemTransferDataV3;
struct SCreatureEquipData;
struct SItemRecordHead;
class SNpc;

enum SItemSyncAttribute : int {
    itemattr_maxdurability = 0,
    itemattr_durability = 1,
    itemattr_bind = 2,
    itemattr_lockcnt = 3,
    itemattr_count = 4,
    itemattr_upgrade = 5,
    itemattr_sellprice = 6,
    itemattr_extval = 7,
    itemattr_compoundflag = 8,
    itemattr_specialflag = 9,
    itemattr_overdate = 10,
    itemattr_selectattr = 11,
    itemattr_upgradelvp_begin = 12,
    itemattr_upgradelvp_end = 35,
    itemattr_totalupgradep = 36,
    itemattr_usetimes = 37,
    itemattr_suitbasemod = 38,
    itemattr_lvreq = 39,
    itemattr_unbindcnt = 40,
    itemattr_suitupgrade = 41,
    itemattr_fosterlv = 42,
    itemattr_fosterparam = 43,
    itemattr_num = 44
};

enum SItemSpecialFlag : uint32_t {
    item_sflag_ibitem = 2,
    item_sflag_operated = 4,
    item_sflag_pack = 8,
    item_sflag_ibbuy = 16,
    item_sflag_inherited = 32,
    item_sflag_inheritsrc = 64
};

// Pending reset kinds; the flag of kind k is 1 << k.
enum SItemResetFlag : int {
    item_reset_baseattr = 0,
    item_reset_batch = 1,
    item_reset_onebatch = 2,
    item_inherit_batch = 3
};

enum SItemGenre : int {
    item_equip = 0,
    item_medicine = 1,
    item_materials = 2,
    item_task = 3,
    item_target = 4,
    item_horse = 5,
    item_stone = 6
};

enum SItemEquipSubType : int {
    equip_sub_type_null = 0,
    equip_sub_type_val = 1,
    equip_sub_type_dress = 2,
    equip_sub_type_ride = 3,
    equip_sub_type_creature = 4
};

// One batch result: the batch id (1-based row of the kind's random-batch table, 0 empty)
// and its percentage 1..100; the form in which inheritance passes batches.
struct SRandomBatchData {
    uint32_t id = 0;
    int32_t p = 0;
};

class SItem {
public:
    // One gift-pack entry.
    struct SPackItemInfo {
        int32_t genre = 0;
        int32_t detail = 0;
        int32_t particular = 0;
        int32_t level = 0;
        int32_t count = 0;
        int32_t bound = 0;
    };

    SItem();
    ~SItem();
    // A copy holds the same slot indices and restarts its pack iterator; only one of the
    // two may clear the slots.
    SItem(const SItem& other);
    SItem& operator=(const SItem& other);

    // ---- life cycle and identity
    // A fresh instance of the template: false without the template row or when no UUID can
    // be made. A non-empty uuid is copied up to its terminator, at most 49 characters.
    bool Init(int32_t poolIndex, uint32_t id, const SItemTemplateId& templateId, int32_t count,
              const char* uuid);
    bool LoadFromTemplate(int32_t count);
    // Clears the slots (destroying their stones); pool index -1 and id 0.
    void Unit();
    // The item leaves a valid player for good: logged when its log level reaches the
    // threshold; a cash-shop item is reported to the player's payment agent.
    void OnDestroy(int32_t player, int32_t reason, int32_t param, const char* text);
    const char* GetUUID() const { return m_UUID; }
    void SetUUID(const char* uuid);
    bool RegenUUID();
    const SItemTemplate& GetItemTemplate() const { return m_Template; }
    const SItemTemplateId& GetTemplateId() const { return m_TemplateId; }
    int32_t GetPoolIndex() const { return m_PoolIndex; }
    uint32_t GetID() const { return m_ID; }
    bool IsValid() const { return m_ID != 0; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t player) { m_Owner = player; }
    int32_t GetGroundObj() const { return m_GroundObj; }
    void SetGroundObj(int32_t obj) { m_GroundObj = obj; }
    uint32_t IsEnabled() const { return m_Enabled; }
    // Switches what the item adds to its owner's body on or off; the same state again does
    // nothing.
    void Enable(uint32_t on);

    // ---- attributes and flags
    // Stores a changed value, marks the owner's items dirty and sends it; an equal value or
    // an id outside 0..43 does nothing.
    void ChgAutoSyncAttr(int attr, int32_t value);
    // Sends one value to the owner's client; nothing for an id outside 0..43.
    void SyncAttribute(int attr, int32_t value);
    int32_t GetAutoSyncAttr(int attr) const { return attr >= 0 && attr < itemattr_num ? m_Attrs[attr] : 0; }
    // Stores a value without telling anyone, while an item is built; nothing outside 0..43.
    void SetAttrNoSync(int attr, int32_t value) {
        if (attr >= 0 && attr < itemattr_num) m_Attrs[attr] = value;
    }
    void SetMaxDurability(int32_t v) {
        if (v >= 0) m_Attrs[itemattr_maxdurability] = v;
    }
    void SetDurability(int32_t v) {
        if (v >= 0 && v <= m_Attrs[itemattr_maxdurability]) m_Attrs[itemattr_durability] = v;
    }
    void SetUpgrade(int32_t v) { m_Attrs[itemattr_upgrade] = v; }
    int32_t GetColor() const { return m_Colour; }
    void SetColor(int32_t c) {
        if (c >= 0 && c < kItemColours) m_Colour = c;
    }
    // The template's colour; 6 rolls one by the template's thresholds.
    void ChkCfgColor();
    void SetSpecialFlag(uint32_t flag, uint32_t on);
    bool ChkSpecialFlag(uint32_t flag) const { return (uint32_t(m_Attrs[itemattr_specialflag]) & flag) != 0; }
    void ChgSpecialFlag(uint32_t flag, uint32_t on);
    void SetResetFlag(uint32_t bits, uint32_t on) {
        m_ResetFlags = on != 0 ? m_ResetFlags | bits : m_ResetFlags & ~bits;
    }
    bool IsResetType(int kind) const { return kind >= 0 && kind <= 2 && (m_ResetFlags & (1u << kind)) != 0; }
    uint32_t GetResetFlags() const { return m_ResetFlags; }
    int32_t GetScriptIntVal(int i) const { return i == 0 ? m_ScriptVal : 0; }
    void SetScriptIntVal(int i, int32_t v) {
        if (i == 0) m_ScriptVal = v;
    }
    void ModScriptIntVal(int i, int32_t v) {
        if (i == 0) m_ScriptVal += v;
    }
    int32_t GetItemCount() const { return m_Attrs[itemattr_count]; }
    // Sets the count and tells the owner; a count outside 1..the stack limit does nothing.
    void ChgItemCount(int32_t count) {
        if (count >= 1 && count <= GetMaxStackCount()) ChgAutoSyncAttr(itemattr_count, count);
    }
    int32_t GetDurability() const { return m_Attrs[itemattr_durability]; }
    int32_t GetMaxDurability() const { return m_Attrs[itemattr_maxdurability]; }
    int32_t GetUpgrade() const { return m_Attrs[itemattr_upgrade]; }
    int32_t GetLevelRequirement() const { return m_Attrs[itemattr_lvreq]; }
    int32_t GetCompoundFlag() const { return m_Attrs[itemattr_compoundflag]; }
    bool IsBind() const { return m_Attrs[itemattr_bind] != 0; }
    bool IsLocked() const { return m_Attrs[itemattr_lockcnt] > 0; }
    bool IsBroken() const { return m_Attrs[itemattr_durability] == 0; }
    int32_t GetActionTime() const { return m_ActionTime; }

    // ---- kind tests
    int32_t GetGenre() const { return m_TemplateId.genre; }
    int32_t GetDetailType() const { return m_TemplateId.detailType; }
    int32_t GetParticular() const { return m_TemplateId.particular; }
    int32_t GetLevel() const { return m_TemplateId.level; }
    int GetEquipSubType() const;
    // The equipment place of an equipment item (an SCrtEquipPartType for pet equipment, else
    // an SItemPartType); -1 for other genres or a detail without a place.
    int32_t GetEquipPartType() const;
    bool IsValEquip() const;
    bool IsGemStone() const { return IsMaterial(1); }
    bool IsUninlayRune() const { return IsMaterial(2); }
    bool IsUpgradeStone() const { return IsMaterial(4); }
    bool IsResetValuable() const { return IsMaterial(5); }
    bool IsCrtSkillItem() const { return IsMaterial(6); }
    bool IsCreateSlotChisel() const { return IsMaterial(7); }
    bool IsUnbindStone() const { return IsMaterial(9); }
    bool IsRideSkillItem() const { return IsMaterial(10); }
    bool IsInheritRund(int level) const { return IsMaterial(3) && GetLevel() == level; }
    int GetResetValuableFunc() const { return IsResetValuable() ? GetLevel() : -1; }
    bool IsSameParitcularItem(const SItem& other) const {
        return IsSameParitcularItem(other.GetGenre(), other.GetDetailType(), other.GetParticular());
    }
    bool IsSameParitcularItem(int genre, int detail, int particular) const {
        return GetGenre() == genre && GetDetailType() == detail && GetParticular() == particular;
    }
    bool IsInstanceLimit() const { return GetGenre() == 0 && GetDetailType() == 0 && GetLevel() == 9; }
    bool NeedEquipRestore() const { return IsInstanceLimit(); }
    bool NeedChgMapDrop() const { return IsInstanceLimit(); }
    bool IsCate(int category) const;
    bool IsStatMedicine() const { return IsCate(6) || IsCate(7); }
    bool CheckIsMemberItem() const { return IsCate(12) || IsCate(13) || IsCate(14); }
    const char* GetCompoundFlagName() const;
    int32_t GetItemWeight() const { return 0; }
    bool IsType(int, int, int, int) const { return false; }
    bool IsIdentified() const { return true; }
    int GetSelectableAttrCnt() const { return 3; }

    // ---- template accessors (the value for a missing template in brackets)
    const char* GetName() const { return m_Template.GetStr(kItemAttrName); }
    const char* GetDesignDesc() const { return m_Template.GetStr(kItemAttrDesignDesc); }
    const char* GetIntro() const { return m_Template.GetStr(kItemAttrIntro); }
    int32_t GetObjType() const { return Col(kItemAttrObjType); }
    int32_t GetItemQuality() const { return Col(kItemAttrQuality); }
    // The template row's level requirement (what fostering raises is beside it, attribute 42).
    int32_t GetTemplateLvReq() const { return Col(kItemAttrLvReq); }
    // Genre 1 only: the use kind; 0 otherwise.
    int32_t GetNormalUseType() const { return GetGenre() == item_medicine ? Col(kItemAttrQuality) : 0; }
    // The item given when sold (a description item), or null.
    SItem* GetSellItem() const;
    int32_t GetSellItemCnt() const { return Col(kItemAttrSellItemCnt); }
    // The stack limit (0); 0 for quest items of level 1; -1 never used up.
    int32_t GetMaxStackCount() const;
    int32_t GetMaxBuyCont() const;
    int32_t GetBasicStatusID(int i) const { return i == 0 ? Col(kItemAttrStatus0) : 0; }
    int32_t GetUnbrokenStatusID() const { return Col(kItemAttrNoBrokenStatus); }
    int32_t GetGroup() const { return Col(kItemAttrGroup); }
    int32_t GetCDTime() const { return Col(kItemAttrCdTime); }
    // The log level (0); item_log_lv_min + 1 for an operated item.
    int32_t GetLogLevel() const;
    int32_t GetResType() const { return Col(kItemAttrFigurePart); }
    int32_t GetRes(int kind, int slot) const;
    // The "%d.%d.%d.%d" requirement into out[0..3] (out[4] 0); their sum.
    int GetProfessionRequirement(int out[5]) const;
    uint32_t GetProfessionRequirementMask() const;
    bool HasProfRequire() const { return GetProfessionRequirementMask() != 15; }
    bool IsMatchProfRequire(int profession) const;
    int32_t GetCanDiscard() const { return Col(kItemAttrCanDiscard); }
    int32_t GetCanExchange() const { return Col(kItemAttrCanExchange); }
    bool CanSell() const { return Col(kItemAttrCanSell) != 0; }
    int32_t GetDeathDropType() const { return Col(kItemAttrDropMode); }
    int32_t GetRestrictCount() const { return Col(kItemAttrRestrictCount); }
    bool IsUnique() const { return Col(kItemAttrRestrictCount) == 1; }
    bool IsEquipBind() const { return Col(kItemAttrEquipBind) > 0; }
    bool IsGainBind() const { return Col(kItemAttrPickupBind) > 0; }
    bool IsScriptUseItem() const { return Col(kItemAttrUseType) == 1; }
    bool IsNormalUseItem() const;
    int32_t GetArmorCateID() const;
    // The armour mapping row of the category: its part name and its armour set; empty and 0
    // for a category below 1 or without a row.
    const char* GetArmorPartName() const;
    int32_t GetArmorsetID() const;
    int32_t GetDlgId() const { return Col(kItemAttrDlgId); }
    // A table without the flags column reads -1 there: no flags.
    int32_t GetFlags() const { return Col(kItemAttrFlags) < 0 ? 0 : Col(kItemAttrFlags); }
    bool IsPickupUse() const { return (GetFlags() & 1) != 0; }
    int32_t GetUseAct() const { return Col(kItemAttrUseAction); }
    int32_t GetActivateUseMethod() const { return Col(kItemAttrActiveTypeAll); }
    int32_t GetActivateAttrCnt() const { return Col(kItemAttrActiveCnt); }
    bool ChkActiveInfoChged() const { return GetActivateAttrCnt() != 0; }
    int32_t GetActivateAttrType(int i) const { return Indexed(kItemAttrActiveType0, 1, i, 5, -1); }
    int32_t GetActivateAttrVal(int i) const { return Indexed(kItemAttrActiveVal0, 1, i, 5, -1); }
    int32_t GetSelectableAttrType(int i) const { return Indexed(kItemAttrSelect0, 2, i, 3, -1); }
    int32_t GetSelectableAttrVal(int i) const { return Indexed(kItemAttrSelect0 + 1, 2, i, 3, -1); }
    int32_t GetUpgradeMainActiveIdx(int i) const { return Indexed(kItemAttrUpgradeMain0, 1, i, 5, 0); }
    int32_t GetFatigue() const { return Col(kItemAttrFatigue); }
    int32_t GetCreatureTmpId() const { return GetNormalUseType() == 3 ? Col(kItemAttrFatigue) : 0; }
    int32_t GetRandomAttrType(int i) const {
        return Indexed(kItemRandomAttr0, 2, i, kItemBaseRandomAttrs, -1);
    }
    bool IsRandomBatchAttr(int b) const;
    int32_t GetPickupStatus() const { return Col(kItemAttrDropPickStatus); }
    int32_t GetMaxUseTimes() const;
    // The template's use-count column as it stands (negative: a category use stops there).
    int32_t GetTemplateUseTimes() const { return Col(kItemAttrUseTimes); }
    int32_t GetTalentRequirement() const;
    int32_t GetUserDefinedVal() const { return Col(kItemAttrUserDefinedVal); }
    int32_t GetGuidShortcut() const { return Col(kItemAttrReqUsPos); }
    int32_t GetKeepStatus() const { return Col(kItemAttrKeepStatus); }
    int32_t GetDurStyle() const { return Col(kItemAttrDurStyle); }
    int32_t CanOverdataDiscard() const { return Col(kItemAttrOverdateCanDiscard); }
    bool IsUsedBind() const { return GetGenre() == item_medicine && Col(kItemAttrUseBind) > 0; }
    int32_t GetUseItemCostIB() const { return Col(kItemAttrPackItemUseIB); }
    int32_t GetDoubleRandType() const { return Col(kItemAttrDoubleRandType); }
    int32_t GetSexFix() const { return Col(kItemAttrSexFix); }
    int GetSexIdx() const;
    int32_t GetItemValue() const { return Col(kItemAttrValue); }

    // ---- gift pack
    // Sets the pack text (at most 255 characters) and, for a non-empty text, rebuilds the
    // contents from its "|"-separated pieces "genre,detail,particular,level,count,bound".
    void RepackagedItem(const char* text, uint32_t sync);
    const char* GetPackText() const { return m_PackText; }
    const std::list<SPackItemInfo>& GetPackItems() const { return m_PackItems; }
    void BeginPackItemIter() { m_PackIter = m_PackItems.begin(); }
    // The description item of the entry under the iterator, then the next; null at the end
    // or for an entry without a template.
    SItem* NextPackItemIter();

    // ---- random attributes, resets and batch inheritance
    void RandomGen(uint32_t fixed);
    void SysRandGen(int colour);
    void DropRandGen();
    void RandomBaseAttr(uint32_t fixed, uint32_t sync);
    void ChgBaseRandP(int32_t p);
    void RandomBatchData(uint32_t fixed, uint32_t sync);
    void DoRandomBatchData(int first, int last);
    void RandomOneBatchData();
    void ClearRandomBatchData(int batch);
    uint32_t SelRandomBatchId() const;
    void RefreshBatchAttrs();
    int32_t GetBatchAttrFullVal(uint32_t id, int entry) const;
    int32_t GetRandomBatchAttrFullVal(int batch, int entry) const;
    int32_t GetRandomBatchAttrType(int batch, int entry) const;
    int32_t GetRandomBatchAttrVal(int batch, int entry) const;
    int32_t GetRandomBatchStatus(int batch) const;
    int32_t GetBatchRandomResultId(int batch) const {
        return InBatch(batch) ? int32_t(m_Batches[batch].id) : 0;
    }
    int32_t GetBatchRandomResultP(int batch) const { return InBatch(batch) ? m_Batches[batch].p : 0; }
    void SetBatchRandomResultId(int batch, uint32_t id) {
        if (InBatch(batch)) m_Batches[batch].id = id;
    }
    void SetBatchRandomResultP(int batch, int32_t p) {
        if (InBatch(batch)) m_Batches[batch].p = p;
    }
    const SRandomBatchData& GetPendingBatch(int batch) const {
        return m_PendingBatches[InBatch(batch) ? batch : 0];
    }
    int CalcBatchRandomResultCnt() const;
    int GetNotMaxBatchCnt() const;
    int GetAvailableBatchNum() const;
    int32_t GetBatchAttrCnt() const { return m_BatchCount; }
    int32_t GetActivateSkillID() const;
    int32_t GetActiveElem() const {
        return GetGenre() == item_equip && GetDetailType() == 16 ? m_ActiveElem : -1;
    }
    int32_t GetBaseRandP() const { return m_BaseRandP; }
    int32_t GetPendingBaseRandP() const { return m_PendingBaseRandP; }
    int32_t GetBaseRandVal(int i) const { return i >= 0 && i < kItemBaseRandomAttrs ? m_BaseVals[i] : 0; }
    // The value of template random attribute i by the template's method: the template value
    // (plus the suit base for dress), or the rolled value (at 100 percent with atMax) scaled
    // by the foster parameter; 0 for other i.
    int32_t GetRandomAttrVal(int i, uint32_t atMax) const;
    int32_t GetBaseRandMax(int i) const { return i >= 0 && i < kItemBaseRandomAttrs ? m_BaseMax[i] : 0; }
    int32_t GetActivatedSkillIdx() const { return m_SkillIdx; }
    void ResetBaseAttr();
    void ResetBatchData();
    int ResetOneBatchData();
    int ResetOneBatchAttrP();
    void ReplaceBaseAttr();
    void ReplaceBatchData();
    void ReplaceInheritBatchData();
    void ClearResetBatchData();
    // Computes into the pending batches this item's batches with n of those holding an id
    // replaced by source[0], source[1], ...; false (the overflow logged, nothing sent) when
    // the source runs out before n replacements.
    bool DoBatchInherit(const SRandomBatchData* source, int sourceCount, int n);
    void PackRandomData(uint8_t (&out)[kItemBatchPackSize]) const { PackBatches(m_Batches, out); }
    void UnpackRandomData(const uint8_t (&in)[kItemBatchPackSize]);
    void PackResetData(uint8_t (&out)[kItemBatchPackSize]) const { PackBatches(m_PendingBatches, out); }
    void UnpackResetData(const uint8_t (&in)[kItemBatchPackSize]) { UnpackBatches(in, m_PendingBatches); }
    bool ChkRandomBatchInfoChged() const;

    // ---- use, requirements, durability and trade rules
    // Genres 1, 4 and 5; genre 3 at level 0 unless it only works with a template.
    bool CanBeUse() const;
    // Whether the owner's bag has a free cell for each entry of the gift pack; with notify
    // the owner is told how many are needed.
    bool ChkCanUnPackItem(uint32_t notify);
    // Creates the pack's entries in the owner's bag (an entry that cannot be made or added is
    // logged and passed over); the pack itself is spent by DoUse.
    bool UnpackItem();
    // Spends one use for a valid player: true while the item is still there, or when the
    // last unit was just spent (the caller removes the empty item).
    bool DoUse(int32_t player);
    // Uses left become the template's uses (at least 1).
    void ResumeUseTimes();
    // Whom the item fits, each for a player index: level (attribute 39 plus 42), profession,
    // sex; CanBeSetup is a valid player of matching profession, property and level.
    bool IsMatchLevelRequirement(int32_t player) const;
    bool IsMatchProfessionRequirement(int32_t player) const;
    bool IsPersuiting(int32_t player) const { return IsMatchProfessionRequirement(player); }
    bool IsMatchPropertyRequirement() const { return true; }
    bool IsMatchSexRequirement(int32_t player) const;
    bool CanBeSetup(int32_t player) const;
    // Sets a durability within 0..maximum; other values are ignored.
    void ChgDurability(int32_t value);
    // Sets a maximum of 0 or more, lowering a durability above it.
    void ChgMaxDurability(int32_t value);
    // Wears the item down; the durability before.
    int32_t Abrade(int32_t amount);
    int32_t Abrade(float fraction);
    bool CanBeRepaired() const;
    int32_t GetRepairPrice() const;
    // Gives back the template's maximum durability by the configured chance; false when it
    // is there already, the item broke too often or the roll fails.
    bool RepairMaxDurability();
    // Takes a random share of the template's maximum off the maximum; false for a bound item.
    bool ReduceMaxDurability();
    bool IsOverdate() const;
    // Seconds until the expiry time, 0 when none is ahead.
    uint32_t GetResidueTime() const;
    bool CanbeRenew() const { return m_Attrs[itemattr_overdate] != 0; }
    // Gives an item without an expiry time the template's life when it has one now.
    void ChkItemOverdataByCfg();
    // The lock count, never below 0.
    void Lock() { ChgAutoSyncAttr(itemattr_lockcnt, m_Attrs[itemattr_lockcnt] + 1); }
    void Unlock() {
        if (m_Attrs[itemattr_lockcnt] > 0) ChgAutoSyncAttr(itemattr_lockcnt, m_Attrs[itemattr_lockcnt] - 1);
    }
    bool CanExchange() const { return GetCanExchange() != 0 && GetItemCount() > 0; }
    bool CurCanExchange() const { return CanExchange() && !IsLocked() && !IsBind(); }
    bool CanBeReq() const { return CurCanExchange() && GetGenre() != item_task; }
    bool CurCanSell() const { return CanSell() && !IsLocked(); }
    // Whether the item may be thrown away; tells the owner why not.
    bool CanDiscard() const;
    bool CurDiscardable() const { return !IsLocked() && CanDiscard(); }
    bool CanDrop() const { return !IsLocked() && !IsBind(); }
    // What an NPC shop pays.
    int32_t GetSellPrice() const;
    // The price factor of value equipment; 0 for other items.
    float GetComPriceParam() const;
    // Whether the two items may share one stack.
    bool CanCombine(const SItem& other) const;
    // Attribute 39: the template requirement minus the quality of every inlaid stone, at
    // least 1.
    void RefreshLevelRequirement();
    // Whether the player may use the item now on the target (an actor or item id, or none):
    // an item message index, -1 when the use may go ahead.
    int32_t ChkUse(int32_t player, uint32_t targetId, int32_t statusParam);
    // Carries a checked use out: the script, the gift pack, the target item, the target actor
    // or the player's own body, then one use spent.
    void Use(int32_t player, uint32_t targetId, int32_t statusParam);
    // The target the template names: none, an actor, or items of a description.
    bool IsNoTarget() const;
    bool IsNpcTarget() const;
    bool IsItemTarget() const { return !IsNoTarget() && !IsNpcTarget(); }
    bool UseNeedTarget() const {
        return (GetGenre() == item_task || GetGenre() == item_target) && !IsNoTarget();
    }
    // Whether the target item fits this item's description and its particular's check; -1
    // when it does, else the item message index of the refusal.
    int32_t ChkUseItemTarget(int32_t player, const SItem* target) const;
    // This item's particular acting on the target item, whose inlay data then goes to the
    // player: its status on the user, a bound copy of one unit of it inlaid into the first
    // free slot, or the target's slots made anew. False when the inlay could not be made, so
    // that nothing is spent.
    bool UseItemTarget(int32_t player, SItem* target, int32_t statusParam);
    // The template's talent text "%d,%d,..." allows the player's main talent; eight ones
    // or no text allow every player.
    bool IsMatchTalentRequirement(int32_t player) const;
    // Whether the player may wear the item: pet equipment fits the guarding pet, the rest the
    // player's profession, level, talent and sex; never while expired.
    bool CanBeEquip(int32_t player) const;
    // Whether a worn item still works for its owner: fitting, not broken, not expired.
    bool IsValidEquip() const;
    int32_t GetUnBindCntLmt() const;
    bool NeedTeamShare() const;

    // ---- slots in their packed form
    // The most slots the item may have (ItemCreateSlot by detail type); 0 but for equipment.
    int GetMaxCreateSlot() const;
    SItemSlotSet& GetSlots() { return m_Slots; }
    const SItemSlotSet& GetSlots() const { return m_Slots; }
    // Writes the six 44-byte stone entries (zeros for empty slots) and, given, their ids.
    void PackInlyData(uint8_t (&out)[kItemInlayPackSize], uint32_t* ids) const;
    // Rebuilds the stones of the slots made beforehand from packed entries (up to the
    // maximum slot count; an expired or unplaceable stone is dropped).
    void UnpackInlyData(const uint8_t* entries, int entryCount, const uint32_t* ids);
    // Attribute 36 becomes the sum of the enhancement percentages of levels 1..24.
    void RefreshTotalUpgradeAttrP();
    // Makes the slots anew by the chances of "%d|%d|%d|%d|%d|%d" (null: the template's
    // slot text), up to the maximum slot count; the old slots' stones are destroyed. An empty
    // text changes nothing.
    void RandomSlot(const char* text);

    // ---- messages to the owner and transfer records
    // The whole item (104) at a place, then its inlay data.
    void SyncItem(int32_t player, const SItemPos& pos, int32_t flag);
    void SyncItemInlay(int32_t player, uint32_t flag);
    void SyncReplaceBatchData(int32_t player, int32_t reason);
    void SyncResetBatchData(int32_t player, int32_t reason, int32_t index);
    // A script message with the item id and one value to a valid owner: "SyncPItem" with
    // the pack text, "RstBaseAttr" and "RplBaseAttr" with a base percentage.
    void SyncScriptMsg(const char* name, const char* text) const;
    void SyncScriptMsg(const char* name, int32_t value) const;
    // The view blocks of mask that fit into capacity; the bytes written.
    int32_t GetItemViewData(uint8_t* buffer, int32_t capacity, int32_t mask) const;
    // Reads view blocks back into a scratch item; the bytes read, 0 when one is cut short.
    int32_t SetItemViewData(const uint8_t* buffer, int32_t length);
    bool ChkBasicInfoChged() const;
    void GetItemtransfersData(SItemTransferDataV3& record) const;
    // Restores the record into an item made from the record's template.
    void SetItemtransfersData(const SItemTransferDataV3& record);
    void GetCrtEquipTransferData(SCreatureEquipData& record) const;
    void SetCrtEquipTransferData(const SCreatureEquipData& record);

    // ---- what a worn item adds to its wearer
    // Adds the effect list (attributes and statuses) to the wearer.
    void ApplyAttr(SNpc& wearer);
    // Takes away what ApplyAttr added.
    void DeApplyAttr(SNpc& wearer);
    // Adds the attribute part of the effect list, stones included, into 118 values by
    // attribute id; null does nothing.
    void GetEquipAttr(int32_t* attrs) const;
    int32_t GetBaseAppendAttr(int type, uint32_t atMax) const;
    int32_t GetAppendAttr(int type) const;
    int32_t GetUpgradeBaseAppendAttr(int type) const;
    int32_t GetBasicAttr(int type) const;
    int32_t GetRandomAttrValByType(int type) const;
    int32_t GetFosterBaseAppendAttr(int type) const;
    // The item's worth, kept until the effect changes.
    int32_t GetValue();
    int32_t RecalcValue();
    int32_t GetInlayArrangeStatusID(int i) const {
        return i >= 0 && i < kItemArrangeStatuses ? m_ArrangeStatuses[i] : 0;
    }
    // The status of a weapon's active element 0..4 (player configuration), else 0.
    int32_t GetActiveElemBuffId() const;

    // ---- enhancement (levels 1..24, each with its rolled percentage), compound error codes
    // Changes that reach the client send the attribute; Set forms are for loading.
    void ChgUpgrade(int32_t level);
    void ModUpgrade(int32_t delta) { ChgUpgrade(GetUpgrade() + delta); }
    void SetUpgradeLvAttrP(int level, int32_t value) {
        if (IsUpgradeLevel(level)) m_Attrs[itemattr_upgradelvp_begin - 1 + level] = value;
    }
    int32_t GetUpgradeLvAttrP(int level) const {
        return IsUpgradeLevel(level) ? m_Attrs[itemattr_upgradelvp_begin - 1 + level] : 0;
    }
    void ChgUpgradeLvAttrP(int level, int32_t value);
    // Rolls the percentage of a level between the rule's server bounds (the minimum raised by
    // the shared task value level + 18), raising the item to that level first; the highest
    // roll gives the owner's body the perfect-enhancement status.
    void UpgradeLvAttrP(int level);
    // Rolls a level's percentage only (at the maximum with full); level and total untouched.
    void RapidUpgradeLvAttrP(int level, uint32_t full);
    // Stores the total, switching a worn item off and on around it.
    void SetTotalUpgradeLvAttrP(int32_t total);
    void ChgTotalUpgradeLvAttrP(int32_t total);
    int32_t GetTotalUpgradeLvAttrP() const { return m_Attrs[itemattr_totalupgradep]; }
    int32_t GetMaxTotalUpgradeLvAttrP() const;
    // The highest level whose every step's need level fits the template's requirement.
    int GetMaxUpgradeLv() const;
    bool ChkUpgradeNeelLv() const;
    int32_t GetUpgradeLvNeed() const;
    int32_t GetUpgradeCost() const;
    int32_t GetDegradeGain(int levels) const;
    int32_t GetFullProbCostIB() const;
    bool CanbeUpgrade() const;
    bool CanbeFeed() const;
    int32_t GetFeedIB(int) const { return 0; }
    int32_t GetFeedMoney(int) const { return 0; }
    // Moves this equipment's enhancement (less the rule's loss unless noLoss) to an
    // unenhanced receiver, capped at the receiver's maximum; this item ends at level 0.
    int Inherit(int32_t receiver, uint32_t noLoss = 0);

    // ---- suit upgrade of dress items (potency, attribute 41) and fostering of value equipment
    // The suit upgrade row of the detail type gives the maximum and the attribute groups 0..4;
    // -1 for other items, a group out of reach or without a row.
    int32_t GetMaxPotency() const;
    void ChgSuitUpgrade(int32_t potency);
    void ModSuitUpgrade(int32_t delta);
    void ChgSuitBaseMod(int32_t v) { ChgAutoSyncAttr(itemattr_suitbasemod, v); }
    int32_t GetPotencyAttrVal(int group) const;
    int32_t GetPotencyAttrMappingID(int group) const;
    bool CanBeFoster() const;
    // The foster row of the item level (requirement plus foster level) gives the limits and
    // costs; -1 or an empty text without one.
    int32_t GetFosterAttrParamLimit() const;
    const char* GetFosterPartItemTempID() const;
    int32_t GetFosterPartItemCostCnt() const;
    int32_t GetFosterComItemCostCnt() const;
    int32_t GetNextFosterBaseAppendMinAttr(int type, int model) const;
    int32_t GetNextFosterBaseAppendMaxAttr(int type, int model) const;
    // Adds a rolled (parameter -1) or given parameter of a model 0..2; past the limit the
    // foster level also rises by 5.
    void OnEquipFoster(int model, int32_t parameter);
    int32_t GetDecomposeGainStoneCnt() const;

    // ---- slots and inlay: compound error codes, the checks item operation error codes
    int ChkCreateSlot() const;
    bool CanCreateSlot() const { return ChkCreateSlot() == 0; }
    // One empty slot more for n above 0 below the maximum; 10 at the maximum, 0 for n 0.
    int CreateSlot(int n = 1);
    // Destroys every inlaid stone, the slots stay.
    void DestorySlot();
    int ChkInlay(int slot) const;
    bool CanInlay(int slot) const { return ChkInlay(slot) == 0; }
    // Inlays a bound copy of one unit of the owner's stone (slot -1: the first free one); a
    // stone of a level already inlaid gives 14. The copy is made and placed before the unit
    // leaves the bag, so a failure takes nothing.
    int Inlay(int32_t stone, int slot = -1);
    int ChkDistilInlay(int slot) const;
    bool CanDistilInlay(int slot) const { return ChkDistilInlay(slot) == 0; }
    // Moves the stone of a slot back into the owner's bag; 8 without room, the stone stays.
    int DistilInlay(int slot);
    void UnInlay(int, int) {}
    SItem* GetInlayStoneByIdx(int slot) const;
    bool ChkInlayInfoChged() const { return m_Slots.GetSlotCount() > 0; }
    // The arrangement check: the first effect of the template's inlay effect table that the
    // stones fit exactly gives arrangement status 0 by the lowest stone grade.
    void RefreshInlayArrange();
    // Puts a bound copy of one unit of the stone (its colour, expiry time, batches and base
    // percentage) into a free slot, the unit taken from the owner's bag first when take is
    // set; the arrangement, the owner's equipment and the level requirement follow. False,
    // nothing taken and no copy kept, when the copy cannot be made, taken or placed.
    bool PlaceInlayCopy(int slot, const SItem& stone, uint32_t take);
    int GetMaxInlayArrangeStatusNum() const { return kItemArrangeStatuses; }
    int32_t GetInlayStatusID(int, int) const { return 0; }

    // ---- activated attributes: items carry none, so these read 0 and change nothing
    int32_t GetModAttr(int) const { return 0; }
    int32_t GetCurActivateAttrVal(int) const { return 0; }
    void SetActivateAttr(int, int32_t) {}
    void ChgActivatedAttr(int, int32_t) {}
    void ModActivateAttr(int, int32_t) {}
    // The template's potency needs no check.
    void ChkCfgPotency() {}

private:
    int32_t Col(int col) const {
        const STabConfigHelper* table = m_Template.Table();
        return table != nullptr ? table->GetInt(m_Template.m_Row, col) : 0;
    }
    // The template row for an operation that reads many columns; Cell reads one of them, 0
    // without a template.
    STabRowQueryer TemplateRow() const {
        STabRowQueryer q;
        if (const STabConfigHelper* table = m_Template.Table()) table->GetRowQueryer(q, m_Template.m_Row);
        return q;
    }
    static int32_t Cell(const STabRowQueryer& q, int col) { return q.IsValid() ? q.GetInt(col) : 0; }
    // Column first + stride x i for i in 0..count-1; bad for other i, 0 without a template.
    int32_t Indexed(int first, int stride, int i, int count, int32_t bad) const {
        return i >= 0 && i < count ? Col(first + stride * i) : bad;
    }
    bool IsMaterial(int particular) const {
        return GetGenre() == item_materials && GetParticular() == particular;
    }
    static bool InBatch(int batch) { return batch >= 0 && batch < kItemBatches; }
    static bool IsUpgradeLevel(int level) { return level >= 1 && level <= kItemUpgradeLevels; }
    // The common head of both item records, written and read back.
    void PutRecordHead(SItemRecordHead& head) const;
    void TakeRecordBatches(const SItemRecordHead& head);
    // Slots made anew (min(count, GetMaxCreateSlot)) and their stones from packed entries.
    void RestoreSlots(int count, const uint8_t* entries, int entryCount);
    bool RollsRandom() const { return GetGenre() == item_equip || GetGenre() == item_stone; }
    // The base percentages of the rolls: b0 from the item configuration, b1 with the
    // server-wide bonus of the colour.
    int32_t BaseP0() const;
    int32_t BaseP1() const;
    static void PackBatches(const SRandomBatchData (&batches)[kItemBatches],
                            uint8_t (&out)[kItemBatchPackSize]);
    static void UnpackBatches(const uint8_t (&in)[kItemBatchPackSize],
                              SRandomBatchData (&batches)[kItemBatches]);
    // Switches the item off, takes the pending batches, recomputes, switches it back on and
    // sends the batches.
    void AcceptPendingBatches(int reason);
    // GetBatchAttrFullVal over a table the caller has looked up.
    int32_t BatchFullVal(const SItemRandomBatchSet* table, uint32_t id, int entry) const;
    // The k-th batch with an id in index order, or -1.
    int NthBatchWithId(int k) const;
    // The equipment effect: dress items, the colour and enhancement bonus of a random
    // attribute, the attribute part of the effect list without stones (add(type, value)), the
    // live stones, the whole effect added (on) or taken away, and the activated skill taught
    // or removed.
    bool IsDress() const;
    int32_t RandomAttrBonus(int32_t value) const;
    template <class Add>
    void VisitOwnAttrs(Add&& add) const;
    template <class Stone>
    void VisitStones(Stone&& stone) const;
    void ChangeWearer(SNpc& wearer, bool on);
    void ChangeTaughtSkill(SNpc& wearer, bool on);

    int32_t m_PoolIndex = -1;
    uint32_t m_ID = 0;
    SItemTemplateId m_TemplateId;
    SItemTemplate m_Template;
    int32_t m_Attrs[itemattr_num] = {};
    SItemSlotSet m_Slots;
    int32_t m_ArrangeStatuses[kItemArrangeStatuses] = {};
    int32_t m_BaseRandP = 0;
    int32_t m_Colour = 0;
    int32_t m_BatchCount = 0;
    SRandomBatchData m_Batches[kItemBatches];
    int32_t m_BaseVals[kItemBaseRandomAttrs] = {};
    int32_t m_BaseMax[kItemBaseRandomAttrs] = {};
    int32_t m_BatchVals[kItemBatches][kItemBatchEntries] = {};
    int32_t m_SkillIdx = 0;
    int32_t m_ActiveElem = 0;
    int32_t m_ValueCache = -1;  // the computed value, -1 before it is computed
    int32_t m_PendingBaseRandP = 0;
    SRandomBatchData m_PendingBatches[kItemBatches];
    uint32_t m_ResetFlags = 0;
    std::list<SPackItemInfo> m_PackItems;
    std::list<SPackItemInfo>::const_iterator m_PackIter;
    char m_PackText[kItemPackTextSize] = {};
    int32_t m_ActionTime = 0;
    int32_t m_ScriptVal = 0;  // kept for the item scripts
    char m_UUID[kUUIDTextSize] = {};
    int32_t m_GroundObj = -1;
    int32_t m_Owner = -1;
    uint32_t m_Enabled = 0;
    // The activated skill this item taught its wearer when switched on (0: none, also when the
    // wearer knew it already); switching off removes exactly that skill.
    uint32_t m_TaughtSkill = 0;
};

// The process-wide item pool, made at start-up with the other global pools: 857 items per
// player and 1000 more.
extern SMiniBlockSafeAlloc g_Items;
constexpr int32_t kItemPoolPerPlayer = 857;
constexpr int32_t kItemPoolExtra = 1000;
// Reserves the pool for maxPlayers; false when it cannot be made.
bool SCreateItemPool(int32_t maxPlayers);
// Destructs every item still live and frees the pool (shut-down, no world core running).
void SReleaseItemPool();

// The item of a pool index when it names a live item (inside the pool, the slot carved
// and the item's id non-zero), else null.
SItem* SGetLiveItem(int32_t poolIndex);
