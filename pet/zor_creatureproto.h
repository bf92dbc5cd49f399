// The pets' messages to the client (family 136) and their sizes, the pet module's database
// contexts and the fixed sizes of the saved pet records. Every message is written through the
// byte codec (runtime/zor_bytecodec.h), little-endian, without padding.
#pragma once

#include <cstdint>

constexpr uint8_t kCrtFamily = 136;

// The subs of family 136.
enum SCreatureMsgSub : uint8_t {
    creature_msg_whole = 0,        // [136][0] a whole pet, kCrtMsgWholeSize bytes
    creature_msg_unary = 1,        // [136][1] changed unary attributes: 6 + 5 n
    creature_msg_compound = 2,     // [136][2] changed compound attributes: 6 + 6 n
    creature_msg_skills = 3,       // [136][3] the nine skill slots, kCrtMsgSkillsSize bytes
    creature_msg_reset = 4,        // [136][4] a reset pet: the first 72 bytes of [136][0], then the name
    creature_msg_view = 5,         // [136][5] a pet shown to another player, kCrtMsgViewSize bytes
    creature_msg_rank = 6,         // [136][6] a page of the arena ranks: 9 + 19 n
    creature_msg_challenger = 7,   // [136][7] arena candidates: 3 + 26 n, or one changed
    creature_msg_fightresult = 8,  // [136][8] a fight record learnt, kCrtMsgFightResultSize bytes
    creature_msg_equip = 9,        // [136][9] the four equipment item ids, kCrtMsgEquipSize bytes
    creature_msg_cards = 10,       // [136][10] cards: 2 + 10 n, at most kCrtMsgCardsMax a message
};

constexpr uint32_t kCrtMsgHeadSize = 6;  // family, sub, u32 pet id
constexpr uint32_t kCrtMsgWholeSize = 98;
constexpr uint32_t kCrtMsgResetHeadSize = 72;
constexpr uint32_t kCrtMsgUnaryEntry = 5;
constexpr uint32_t kCrtMsgCompoundEntry = 6;
constexpr uint32_t kCrtMsgSkillsSize = 42;
constexpr uint32_t kCrtMsgEquipSize = 22;
constexpr uint32_t kCrtMsgViewSize = 1854;
constexpr uint32_t kCrtMsgCardEntry = 10;
constexpr uint32_t kCrtMsgCardsMax = 511;
constexpr uint32_t kCrtMsgRankRow = 19;
constexpr uint32_t kCrtMsgChallengerRow = 26;
constexpr uint32_t kCrtMsgFightResultSize = 220;

// Texts of a pet trade's refusals: a pet above the receiver's level; no room in one's own or in
// the partner's pet list.
constexpr uint32_t kSysMsgCrtTradeUseLv = 2088;
constexpr uint32_t kSysMsgCrtTradeFullSelf = 2089;
constexpr uint32_t kSysMsgCrtTradeFullPartner = 2090;

// The saved pet record and its older versions (the version at offset 0 gives its size).
constexpr uint16_t kCrtRecordVersion = 4;
constexpr uint32_t kCrtRecordSizeV0 = 158;
constexpr uint32_t kCrtRecordSizeV1 = 175;
constexpr uint32_t kCrtRecordSizeV2 = 1835;
constexpr uint32_t kCrtRecordSizeV3 = 1840;
constexpr uint32_t kCrtRecordSize = 1844;
constexpr uint32_t kCrtEquipRecordSize = 415;
// The "Creature" blob: its header versions and the card record.
constexpr uint16_t kCrtHeaderVersion = 2;
constexpr uint32_t kCrtHeaderSizeV0 = 9;
constexpr uint32_t kCrtHeaderSizeV1 = 10;
constexpr uint32_t kCrtHeaderSize = 26;
constexpr uint32_t kCrtCardRecordSize = 11;

// Database contexts of pet work: [u8 kCrtDbResultId][u8 sub][u32 player id]...
constexpr uint8_t kCrtDbResultId = 7;
constexpr uint32_t kCrtDbContextSize = 6;
// [7][0 or 12][u32 receiver][u32 parent pet id][u32 payment number]: the receiver's pet whose mix
// count and the receiver's payment the answer (of queuing the new pet, or of finding it) settles.
constexpr uint32_t kCrtAddMixContextSize = 14;
constexpr uint32_t kCrtMixCountContextSize = 10;  // [7][1][u32 player][u32 twin flag]
enum SCreatureDbSub : uint8_t {
    creature_db_addmix = 0,
    creature_db_getcrtnum = 1,
    creature_db_getmix = 2,
    creature_db_activity_first = 3,
    creature_db_getcreature = 3,  // the own rank and snapshot at login
    creature_db_fightlist = 4,    // the own records at login
    creature_db_searchrank = 5,
    creature_db_setrank = 6,       // registration
    creature_db_getbyrank = 7,     // a challenge's defender
    creature_db_getfight = 8,      // a record of a fight against the player
    creature_db_addfight = 9,      // the own copy of a record saved
    creature_db_addtarfight = 10,  // the defender's copy saved
    creature_db_randomcrts = 11,   // candidates
    creature_db_activity_last = 11,
    creature_db_findmix = 12,  // whether a new pet whose queuing answer was lost is stored
};
