// The saved record "SkillList" of a player's skill list: a 7-byte head (i16 version, u8
// count, i32 skill points) and count skill records, 8 bytes each in version 1 and 12 in
// version 2 (the one written). SSkillDBData is one skill record in memory; the parsers and
// the head reader here touch only the bytes they are given. Safe from any thread.
#pragma once

#include <cstdint>

constexpr int32_t kSkillRecordHeadSize = 7;
constexpr int16_t kSkillRecordVersion = 2;
// The count is one byte: a list saves at most this many skills.
constexpr uint32_t kSkillRecordMaxSkills = 255;

#pragma pack(push, 1)
struct SSkillDBData {
    uint8_t enhance = 0;  // bit i: enhancement slot i applied
    int16_t id = 0;
    uint32_t coolDown = 0;  // ms left at save time
    uint8_t level = 0;      // base level
    int32_t proficiency = 0;
};
#pragma pack(pop)
static_assert(sizeof(SSkillDBData) == 12);

// The head of a record.
struct SSkillRecordHead {
    int16_t version = 0;
    uint8_t count = 0;
    int32_t skillPoints = 0;
};

// Bytes of one skill record of a version: 8 for version 1, else 12.
int SSkillVersionSize(int version);
// Version 1: the first 8 bytes, proficiency 0.
bool SParseSkillDataV1(const unsigned char* src, SSkillDBData& out);
// Fills out from one record of a version (1 or 2); false, out unchanged, for another version.
bool SParseSkillData(const unsigned char* src, SSkillDBData& out, int version);
// Reads the head of a record of length bytes and checks the length against it: false when
// the record is shorter than its head, its length is not head + count records exactly, or it
// holds records of a version other than 1 and 2.
bool SReadSkillRecordHead(const unsigned char* data, int length, SSkillRecordHead& head);
// Writes a version 2 head; kSkillRecordHeadSize bytes.
void SWriteSkillRecordHead(unsigned char* out, uint8_t count, int32_t skillPoints);
