// The mounts' binary messages to the client ('P' to 'T', each led by its letter), their sizes
// and the sizes of the saved "Ride" record and its seven versions of the per-mount record.
// Every message and record is written through the byte codec (runtime/zor_bytecodec.h),
// little-endian, without padding.
#pragma once

#include <cstdint>

enum SRideMsgType : uint8_t {
    ride_msg_unary = 'P',     // u32 mount id, then (u8 attribute, i32 value) per changed attribute
    ride_msg_compound = 'Q',  // u32 mount id, then (u8 attribute, u8 mask 8, i32 current) per change
    ride_msg_whole = 'R',     // the whole mount, kRideMsgWholeSize bytes
    ride_msg_skills = 'S',    // u32 mount id, u8 count, count u32 skill ids
    ride_msg_view = 'T',      // 'R' with the viewer's player id after it, kRideMsgViewSize bytes
};

constexpr uint32_t kRideMsgHeadSize = 5;  // letter, u32 mount id
constexpr uint32_t kRideMsgUnaryEntry = 5;
constexpr uint32_t kRideMsgCompoundEntry = 6;
constexpr uint8_t kRideMsgCurrentMask = 8;
constexpr uint32_t kRideMsgWholeSize = 163;
constexpr uint32_t kRideMsgViewSize = 167;
constexpr uint32_t kRideMsgSkillsHead = 6;

// The offsets of the whole mount 'R' / 'T'.
enum SRideMsgWholeAt : uint32_t {
    ride_whole_id = 1,
    ride_whole_template = 5,
    ride_whole_exp = 7,
    ride_whole_level = 15,
    ride_whole_name = 19,
    ride_whole_life = 51,
    ride_whole_color = 53,
    ride_whole_feedlv = 54,
    ride_whole_revive = 55,
    ride_whole_feedfail = 56,
    ride_whole_traded = 58,
    ride_whole_grow = 59,
    ride_whole_compound = 66,
    ride_whole_skills = 102,
    ride_whole_base = 122,
    ride_whole_superattr = 129,
    ride_whole_spskill = 130,
    ride_whole_appearance = 132,
    ride_whole_maxfeedlv = 134,
    ride_whole_evolbonus = 135,
    ride_whole_viewer = 163,
};

// The "Ride" record: a 7-byte head (i16 version, i32 active index, u8 count), then one record
// of the version's size per mount and optionally the pre-evolution copy.
constexpr int16_t kRideRecordVersion = 7;
constexpr uint32_t kRideRecordHeadSize = 7;
constexpr uint32_t kRideRecordSize = 220;
constexpr uint32_t kRideBlobMax = 16384;
constexpr uint32_t kRideBlobMounts = (kRideBlobMax - kRideRecordHeadSize) / kRideRecordSize;  // 74

// The bytes of one mount record of a version 1..7; 0 for another version.
uint32_t SGetRideDBDataSize(int32_t version);

// The offsets of the version 7 record SPlayerRideDBInfo.
enum SRideRecordAt : uint32_t {
    ride_rec_template = 0,
    ride_rec_name = 2,
    ride_rec_exp = 34,
    ride_rec_level = 42,
    ride_rec_base = 46,
    ride_rec_life = 70,
    ride_rec_color = 74,
    ride_rec_reserved = 75,
    ride_rec_grow = 79,
    ride_rec_feedlv = 85,
    ride_rec_feedfail = 86,
    ride_rec_revive = 88,
    ride_rec_uuid = 90,
    ride_rec_traded = 140,
    ride_rec_skills = 141,
    ride_rec_superattr = 181,
    ride_rec_superbase = 182,
    ride_rec_supergrow = 186,
    ride_rec_spskill = 187,
    ride_rec_appearance = 189,
    ride_rec_maxfeedlv = 191,
    ride_rec_evolbonus = 192,
};

// The transfer record of one mount, version 7 (an older one is its first bytes).
struct SPlayerRideDBInfo {
    uint8_t bytes[kRideRecordSize] = {};
};

// Texts of a ride's seats.
constexpr uint32_t kSysMsgSeatTaken = 2096;

// Text of a summon the ride list refuses.
constexpr uint32_t kSysMsgNoSummon = 2824;

// Player string indexes of a mount trade's refusals: a mount above the receiver's level; no
// room in one's own or in the partner's mount list.
constexpr int32_t kPlayerStrRideTradeUseLv = 37;
constexpr int32_t kPlayerStrRideTradeFullSelf = 58;
constexpr int32_t kPlayerStrRideTradeFullPartner = 59;

// Texts of a ride's skill book.
constexpr int32_t kNpcStrBookLevel = 5;
constexpr int32_t kNpcStrBookFeedLevel = 6;
constexpr int32_t kNpcStrLockItem = 7;
