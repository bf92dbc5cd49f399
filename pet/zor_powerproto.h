// The powers' wire formats: the client requests of family 23 with their exact lengths, the
// messages of type 142 to the client with theirs, and the offsets of the saved "PowerInfo"
// record. Every message and record is written through the byte codec
// (runtime/zor_bytecodec.h), little-endian, without padding.
#pragma once

#include <cstdint>

#include "server/zor_moduleids.h"

constexpr uint8_t kPowerReqFamily = uint8_t(zormodule::kPowerMgr.firstFamily);
constexpr uint8_t kPowerMsgType = 142;

// Client requests: byte 1 names the handler.
enum SPowerReqSub : uint8_t {
    power_req_add = 0,
    power_req_rmv = 1,
    power_req_move = 2,
    power_req_offer = 3,
    power_req_rouse = 4,
    power_req_pickup = 5,
    power_req_sell = 6,
    power_req_devour = 7,
    power_req_buy = 8,
    power_req_unlock = 9,
    power_req_all_devour = 10,
    power_req_all_offer = 11,
    power_req_all_pickup = 12,
    power_req_all_sell = 13,
    power_req_visible = 14,
    power_req_equip_view = 15,
    power_req_num = 16,
};
constexpr int32_t kPowerReqAnyLength = -1;
// The length each request must have; sub 10 gives its least, checked with its count.
constexpr int32_t kPowerReqLength[power_req_num] = {-1, 6, 6, 3, 3, 3, 3, 10, 6, 4, 5, 3, 3, 3, 3, -1};
constexpr int32_t kPowerAllDevourEntry = 4;

// Messages to the client: byte 0 the type, byte 1 the sub.
enum SPowerMsgSub : uint8_t {
    power_msg_add = 0,
    power_msg_rmv = 1,
    power_msg_move = 2,
    power_msg_attr = 3,
    power_msg_list_attr = 4,
    power_msg_room_size = 5,
    power_msg_list = 6,
    power_msg_npc = 7,
    power_msg_exstore_add = 8,
    power_msg_exstore_rmv = 9,
    power_msg_equip_view = 10,
};
constexpr uint32_t kPowerMsgAddSize = 18;
constexpr uint32_t kPowerMsgRmvSize = 10;
constexpr uint32_t kPowerMsgMoveSize = 6;
constexpr uint32_t kPowerMsgAttrSize = 11;
constexpr uint32_t kPowerMsgListAttrSize = 7;
constexpr uint32_t kPowerMsgRoomSize = 4;
constexpr uint32_t kPowerMsgNpcSize = 5;
constexpr uint32_t kPowerMsgExAddSize = 6;
constexpr uint32_t kPowerMsgExRmvSize = 3;
constexpr uint32_t kPowerMsgViewHead = 30;
constexpr uint32_t kPowerMsgBuffer = 1024;

// The saved record: a 50-byte head, the extra-store template ids, then the power records.
enum SPowerRecordAt : uint32_t {
    power_rec_exstore_cnt = 1,
    power_rec_power_cnt = 2,
    power_rec_wingerlv = 3,
    power_rec_visible = 4,
    power_rec_system = 5,
    power_rec_room_size = 6,
    power_rec_npc = 10,
    power_rec_physical = 30,
    power_rec_fragment = 34,
    power_rec_offer = 38,
    power_rec_rouse = 42,
    power_rec_model = 46,
    power_rec_head = 50,
};
constexpr uint32_t kPowerRecNpcFlags = 4;
constexpr uint32_t kPowerRecExEntry = 4;
// One power record, also the record of the equipment view: room, position, level, id,
// template, exp.
constexpr uint32_t kPowerRecEntry = 15;
constexpr uint32_t kPowerRecBuffer = 1024;

// Texts of the power offers.
constexpr uint32_t kStrBought = 11;
constexpr uint32_t kStrAllOfferStop = 3099;
