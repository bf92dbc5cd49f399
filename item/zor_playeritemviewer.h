// SPlayerItemViewer: a world player's requests to view another player's item or equipment,
// and the answers its owner gives when another player views it. An owner on this world core
// answers at once; otherwise the request goes to the center as a script call and the world
// holding the owner answers through the player set. Item and equipment views are each spaced
// by their own millisecond stamp. It owns nothing but its fields. Called on the player's world
// core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SItem;

class SPlayerItemViewer : public SPlayerFacet {
public:
    // Item view message 0x72: the item id and the item's whole view data.
    static constexpr uint8_t kS2CItemView = 0x72;
    static constexpr int32_t kItemViewBuffer = 346;
    // The least time between two rate-limited requests of one kind.
    static constexpr uint32_t kOpIntervalMs = 2000;

    void Init(int32_t playerIndex);

    // ---- the script API
    void ReqViewItem(uint32_t ownerId, uint32_t itemId);
    void ReqViewEquip(uint32_t ownerId, int32_t mask, int32_t tag, int32_t value);
    void ReqViewEquipByName(const char* roleName, uint32_t serverId, int32_t mask, int32_t tag,
                            int32_t value);

    // ---- other operations
    // True, taking the stamp, when more than kOpIntervalMs passed since the last served item
    // view (unsigned 32-bit difference); ChkEquipOpTime the same for equipment views.
    bool ChkOpTime();
    bool ChkEquipOpTime();
    // The rule of both at a given clock reading.
    static bool ChkStamp(uint32_t& stamp, uint32_t now);
    // The item view message into buffer; 0 when the item has no view data or it does not fit.
    static int32_t PackItemView(const SItem* item, uint8_t* buffer, int32_t capacity);
    // The owner's answers to a viewer relayed by the center.
    void OnViewItemReq(uint32_t viewerId, uint32_t itemId);
    void OnViewEquipReq(uint32_t viewerId, uint32_t serverId, int32_t mask, int32_t tag, int32_t value);
    void ReqViewTeamItem(uint32_t /*id*/) {}
    void OnViewTeamItemReq(uint32_t /*id*/) {}
    // The calls "CPlayerMgr:ViewItem", "CPlayerMgr:ViewEquip" and "CPlayerMgr:ViewEquipName".
    bool SendViewReqToCenter(uint32_t ownerId, uint32_t itemId);
    bool SendEquipReqToCenter(uint32_t ownerId, int32_t mask, int32_t tag, int32_t value);
    bool SendEquipReqToCenter(uint32_t viewerId, const char* roleName, uint32_t serverId, int32_t mask,
                              int32_t tag, int32_t value);

private:
    // The item's view message from the owner (this facet's player) to a viewer on this world
    // (flags 1) or by id through the player set.
    void SendItemView(uint32_t viewerId, uint32_t itemId, bool direct);
    uint32_t ViewerId() const;
    void TooFast() const;

    uint32_t m_LastOpTime = 0;       // the last served item view
    uint32_t m_LastEquipOpTime = 0;  // the last served equipment view
};
