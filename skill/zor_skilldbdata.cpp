/*
 * Converts the saved skill list between bytes and structs. The parsers take no length, so a caller
 * needs 8 or 12 readable bytes at src, a bound that the head reader's exact length check gives for
 * the whole record.
 */
#include "skill/zor_skilldbdata.h"

#include "runtime/zor_bytecodec.h"

int SSkillVersionSize(int version) {
    return version == 1 ? 8 : 12;
}

bool SParseSkillDataV1(const unsigned char* src, SSkillDBData& out) {
    // The version 1 record is the first 8 bytes of the current one.
    SByteReader(src, size_t(SSkillVersionSize(1))).Bytes(&out, size_t(SSkillVersionSize(1)));
    out.proficiency = 0;
    return true;
}

bool SParseSkillData(const unsigned char* src, SSkillDBData& out, int version) {
    if (version == 1) return SParseSkillDataV1(src, out);
    if (version != 2) return false;
    SByteReader(src, sizeof out).Raw(out);
    return true;
}

bool SReadSkillRecordHead(const unsigned char* data, int length, SSkillRecordHead& head) {
    if (data == nullptr || length < kSkillRecordHeadSize) return false;
    SByteReader in(data, size_t(length));
    in.Read(head.version).Read(head.count).Read(head.skillPoints);
    // Too long fails as well as too short: version 2 with 3 skills needs 7 + 3 * 12 = 43 bytes.
    // The head is already filled when this returns false.
    if (length != kSkillRecordHeadSize + int(head.count) * SSkillVersionSize(head.version)) return false;
    // An empty list passes with any version number, as there is no skill record to parse.
    return head.count == 0 || head.version == 1 || head.version == 2;
}

void SWriteSkillRecordHead(unsigned char* out, uint8_t count, int32_t skillPoints) {
    SByteWriter(out, kSkillRecordHeadSize).I16(int16_t(kSkillRecordVersion)).U8(count).I32(skillPoints);
}
