#include "skill/zor_skilldbdata.h"

#include <cstring>

int SSkillVersionSize(int version) {
    return version == 1 ? 8 : 12;
}

bool SParseSkillDataV1(const unsigned char* src, SSkillDBData& out) {
    std::memcpy(static_cast<void*>(&out), src, 8);
    out.proficiency = 0;
    return true;
}

bool SParseSkillData(const unsigned char* src, SSkillDBData& out, int version) {
    if (version == 1) return SParseSkillDataV1(src, out);
    if (version != 2) return false;
    std::memcpy(&out, src, sizeof out);
    return true;
}

bool SReadSkillRecordHead(const unsigned char* data, int length, SSkillRecordHead& head) {
    if (data == nullptr || length < kSkillRecordHeadSize) return false;
    std::memcpy(&head.version, data, 2);
    head.count = data[2];
    std::memcpy(&head.skillPoints, data + 3, 4);
    if (length != kSkillRecordHeadSize + int(head.count) * SSkillVersionSize(head.version)) return false;
    return head.count == 0 || head.version == 1 || head.version == 2;
}

void SWriteSkillRecordHead(unsigned char* out, uint8_t count, int32_t skillPoints) {
    const int16_t version = kSkillRecordVersion;
    std::memcpy(out, &version, 2);
    out[2] = count;
    std::memcpy(out + 3, &skillPoints, 4);
}
