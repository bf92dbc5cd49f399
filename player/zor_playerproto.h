// The player's client messages: the id byte of each message the server sends about a player
// (the current player, base information, the map, attributes, experience, fatigue, prayer,
// delayed actions, dialogs, batches and the kick) with the lengths of the fixed ones,
// little-endian; and the numbers of the texts the player rules show. Constants only.
#pragma once

#include <cstdint>

constexpr uint8_t kS2CSyncCurPlayer = 4;
constexpr uint32_t kS2CSyncCurPlayerLength = 109;
constexpr uint8_t kS2CBaseInfo = 5;
constexpr uint32_t kS2CBaseInfoLength = 66;
constexpr uint8_t kS2CCurMap = 11;
constexpr uint32_t kS2CCurMapLength = 278;
constexpr uint8_t kS2CLeaveMap = 13;
constexpr uint8_t kS2CSyncEnd = 24;
constexpr uint8_t kS2CDialog = 22;
constexpr uint32_t kS2CDialogLength = 5;
constexpr uint8_t kS2CSyncAttr = 19;
constexpr uint32_t kS2CSyncAttrLength = 6;
constexpr uint8_t kS2CSyncExp = 6;
constexpr uint32_t kS2CSyncExpLength = 9;
constexpr uint8_t kS2CFatigue = 7;
constexpr uint32_t kS2CFatigueLength = 5;
constexpr uint8_t kS2CPrayAll = 21;
constexpr uint8_t kS2CDelayedAction = 14;
constexpr uint32_t kS2CDelayedActionLength = 7;
constexpr uint8_t kS2CBatch = 0;
constexpr uint8_t kS2CBatchPlain = 0;
constexpr uint8_t kS2CBatchCompressed = 1;
// The client's system report (the player set's one family), whose bytes the server reads none of.
constexpr int32_t kC2SSysReportLength = 677;
constexpr uint8_t kS2CKick = 9;

// Texts shown to a player, by their string number.
constexpr int32_t kMsgTargetRefuse = 4;  // player_string_target_refuse
constexpr int32_t kMsgBagFull = 77;
constexpr int32_t kMsgLimitedTaskItem = 2101;
constexpr int32_t kMsgLimitedLvGift = 2102;
constexpr int32_t kMsgNoSuchChnl = 52;
constexpr int32_t kMsgChnlBusy = 57;
constexpr int32_t kMsgEnergyFull = 46;
constexpr int32_t kMsgPartnerIdle = 44;
constexpr int32_t kMsgTwinBegun = 47;
constexpr int32_t kMsgTwinCancelled = 48;
constexpr int32_t kMsgPartnerTwinning = 49;
constexpr int32_t kMsgPartnerGone = 50;
constexpr int32_t kMsgPartnerStopped = 51;
constexpr int32_t kPlayerMsgVipNotSent = 30;
constexpr int32_t kPlayerMsgBadName = 36;
constexpr int32_t kPlayerMsgGiftSent = 54;

// Text of a member leaving the team's map.
constexpr uint32_t kTeamMapLeaveStr = 2124;

// Texts of the gift list.
constexpr uint32_t kEmptyListText = 2182;
constexpr uint32_t kItemGiftText = 2181;

// Text of a gain the limiter refuses.
constexpr int32_t kSysMsgLimiterRefuse = 2102;

// Player string indexes of the recorded actions (the spy records): what was done.
constexpr int32_t kPlayerStrCastSkill = 9;       // a skill cast
constexpr int32_t kPlayerStrUseItem = 10;        // an item used
constexpr int32_t kPlayerStrPickItem = 11;       // an item picked up
constexpr int32_t kPlayerStrSell = 12;           // an item sold to a shop
constexpr int32_t kPlayerStrBuy = 13;            // an item bought from a shop
constexpr int32_t kPlayerStrThrow = 14;          // an item thrown away
constexpr int32_t kPlayerStrAuction = 15;        // an auction sold or taken back
constexpr int32_t kPlayerStrDialog = 20;         // an NPC dialog opened
constexpr int32_t kPlayerStrCashShop = 22;       // a cash-shop purchase
constexpr int32_t kPlayerStrPickBindMoney = 22;  // bound money picked up
constexpr int32_t kPlayerStrMapDrop = 25;        // an item dropped on a map change
constexpr int32_t kPlayerStrPickMoney = 35;      // money picked up
constexpr int32_t kPlayerStrGained = 56;         // an award item gained
