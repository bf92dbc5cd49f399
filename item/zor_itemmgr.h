// SItemMgr: the world's item module (client families 12..16, center id 16, database id 11),
// published to the world scripts as "ItemMgr". It creates and destroys pooled items and
// gives them their ids, routes the item client families to the player's item list, hands
// the center's treasure and secret-shop broadcasts to every player of the world, routes the
// item list's database results, keeps the two scratch description items through which code
// reads template properties, and owns the buffer a player's items are serialised into for
// saving. SWorldSendItemMsg tells a player an item system message.
// A module is used on its world core's thread only; GenID, CreateItem and DestoryItem work
// on the process-wide pool and are safe from any world core.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "item/zor_item.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemproto.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "server/zor_runnerloger.h"

class SPlayerItemList;

constexpr int kItemStringResNum = 30;
constexpr uint32_t kItemBlobSize = 1048576;
constexpr uint8_t kItemDbRetId = uint8_t(zormodule::kItemMgr.dbId);

class SItemMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kItemMgr;

    SItemMgr();
    ~SItemMgr() override;

    // Publishes the module as "ItemMgr", loads the item scripts and zeroes the blob buffer;
    // false without a script environment or when a step fails.
    bool Init() override;
    // Runs "./scripts/item/preload.lua", then the extra item scripts; true when both ran.
    bool ReloadScripts();
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;
    // The client families 12..16, handed to the sender's item list.
    static void ProcessUseItem(SPlayerItemList& items, const uint8_t* data, int32_t length);
    static void ProcessMoveItem(SPlayerItemList& items, const uint8_t* data, int32_t length);
    static void PrcessSplitItem(SPlayerItemList& items, const uint8_t* data, int32_t length);
    static void ProcessDecomEquip(SPlayerItemList& items, const uint8_t* data, int32_t length);
    static void ProcessThrowItem(SPlayerItemList& items, const uint8_t* data, int32_t length);

    // Center sub 0 and 1, checked whole before any player is told: a treasure result of
    // exactly 22 + 256 n bytes with n at most 50, a secret-shop offer of more than 38 bytes,
    // exactly 3 + 36 n with n at most 56. False when the message is dropped.
    bool ProcessTreasureMsg(const uint8_t* data, int32_t length);
    bool ProcessSecretShopMsg(const uint8_t* data, int32_t length);

    // ---- pooled items (process-wide)
    // The next id: the counter's previous value, skipping 0.
    static uint32_t GenID();
    // A new pooled item of count units (id 0 draws one), its pool index; -1 for a count
    // below 1, a full pool or an item that cannot be made, leaving no slot taken.
    static int32_t CreateItem(const SItemTemplateId& templateId, int32_t count, uint32_t id,
                              const char* uuid);
    // Takes a live item down and frees its slot; anything else is ignored. An item still on
    // the ground or owned is logged as confused and destroyed all the same.
    static void DestoryItem(int32_t poolIndex);
    // Sets the id counter (start-up and tests).
    static void SetIDGen(uint32_t value) { m_IDGen.store(value); }

    // ---- description items: the core's scratch items, valid until the next request
    SItem* GetDescItem(int genre, int detail, int particular, int level);
    SItem* GetDescItemByItemIdStr(const char* text);
    SItem* GetDisplyItem(int genre, int detail, int particular, int level);
    SItem* GetLogicDescItem(int genre, int detail, int particular, int level, int roll);
    SItem* GetDescSuit(int genre, int detail, int particular, int level, int potency, int target);
    SItem* GetReviveDescItem();
    SItem* GetMemGainsItem(int i);
    SItem* GetMemGainsChkItem(int i);

    // ---- template helpers
    // Colour 0..5 by the template's cumulative thresholds out of 10000; 0 without one.
    static int RandColor(const SItemTemplateId& templateId);
    int GetItemDlgId(int genre, int detail, int particular, int level) const;
    // Cells that count units take; 0 without a template.
    int CalcItemSpace(int genre, int detail, int particular, int level, int count) const;
    int GetFosterEquipMoneyCost(int model, int kind) const;
    const char* GetFosterStoneTempID() const;
    int GetAttrMappintAttr(int group, int k) const;
    const char* GetAttrMappingStr(int group) const;
    static int GetAppendAttrSubType(int attr);
    static int Attr2RangeDeltaType(int attr);

    uint8_t* GetItemBlobBuffer() { return m_Blob.get(); }

private:
    // Initialises a scratch item from a template; null without one.
    static SItem* InitScratch(SItem& item, const SItemTemplateId& id);

    SItem m_DescItem;
    SItem m_LogicDescItem;
    std::unique_ptr<uint8_t[]> m_Blob;  // kItemBlobSize bytes

    static std::atomic<uint32_t> m_IDGen;
};

// Writes a formatted line (at most 1023 characters) of the given kind to the calling core's
// system debug log, as a "WriteSystemLog" row of the log database.
void SItemSysLog(SSysDbgLogEvent event, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The calling world core's module; null off the world threads.
SItemMgr* SGetItemMgr();
