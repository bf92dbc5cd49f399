// The saved record "SkillList" of a player body's skill list: writing it through SetRoleData,
// asking for it through GetRoleData, and restoring the list from it (zor_skilldbdata.h gives
// the layout).
#include <cstring>
#include <vector>

#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skilldbdata.h"
#include "skill/zor_skillmgr.h"

namespace {

constexpr const char* kRecordName = "SkillList";
constexpr int kConnectSkills = 5;

}  // namespace

// Room for the head is left free first and filled in last, because the count is known only after
// the walk. The return value is the number of bytes used, or -1 when the buffer is null or cannot
// hold even the head. A list with nothing to save still gives a valid record of
// kSkillRecordHeadSize bytes with count 0.
int32_t SNpcSkillList::PackSaveRecord(uint8_t* buffer, int32_t capacity) const {
    if (buffer == nullptr || capacity < kSkillRecordHeadSize) return -1;
    uint32_t count = 0;
    int32_t at = kSkillRecordHeadSize;
    for (const auto& [id, s] : m_Skills) {
        if (!s->NeedSave()) continue;
        // An entry that ends exactly at capacity still fits. Save sizes its buffer for
        // kSkillRecordMaxSkills entries, so there the count limit stops the walk before the
        // capacity does.
        if (count == kSkillRecordMaxSkills || at + int32_t(sizeof(SSkillDBData)) > capacity) break;
        SSkillDBData rec;
        rec.enhance = uint8_t(s->IsEnanceMainSkill() != 0 ? s->CalcSavableEnhanceState() : 0);
        // The id is stored signed and read back through uint16_t in LoadFromBuffAt, so id 40000 is
        // written as -25536 and returns as 40000.
        rec.id = int16_t(id);
        rec.coolDown = s->GetLeftCDTime();
        rec.level = uint8_t(s->GetBaseLevel());
        rec.proficiency = s->GetPrficiency();
        SByteWriter(buffer + at, sizeof rec).Raw(rec);
        at += int32_t(sizeof rec);
        ++count;
    }
    SWriteSkillRecordHead(buffer, uint8_t(count), m_SkillPoints);
    return at;
}

// A false result means that the owner has no player index, the packing failed or the request was
// not queued. The context bytes are handed on with the request as they came.
bool SNpcSkillList::Save(unsigned char* context, uint32_t contextLength) {
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return false;
    uint8_t buffer[kSkillRecordHeadSize + kSkillRecordMaxSkills * sizeof(SSkillDBData)];
    const int32_t bytes = PackSaveRecord(buffer, int32_t(sizeof buffer));
    return bytes >= 0 &&
           SQueueSetRoleData(player, kRecordName, buffer, uint32_t(bytes), context, contextLength);
}

bool SNpcSkillList::Load(unsigned char* context, uint32_t contextLength) {
    const int32_t player = OwnerPlayerIndex();
    return player >= 0 && SQueueGetRoleData(player, kRecordName, context, contextLength);
}

// A player without a saved row, or with a null cell, goes on as length 0, which LoadFromBuffAt
// accepts as an empty list. Only a failed query is an error here.
bool SNpcSkillList::OnLoadRet(IProcResult* result) {
    if (!SProcResultOk(result)) return false;
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* bytes = nullptr;
    const uint32_t length = result->GetData(0, 0, bytes);
    return LoadFromBuff(bytes, bytes != nullptr ? int(length) : 0);
}

// Both clocks are read here and passed in: the seconds measure the time offline, the milliseconds
// are the base of the next cast time.
bool SNpcSkillList::LoadFromBuff(const unsigned char* data, int length) {
    return LoadFromBuffAt(data, length, SUnixTimeStamp(), SGetMilliSecondes());
}

// The restore takes two passes over the records: the first adds and levels the skills, the second
// sets cooldowns and enhancements. A false return from the first pass leaves the skill points and
// the skills added so far in place.
bool SNpcSkillList::LoadFromBuffAt(const unsigned char* data, int length, uint32_t nowSeconds,
                                   uint32_t nowMs) {
    if (length == 0) return true;
    const SPlayer* player = OwnerPlayer();
    SSkillRecordHead head;
    if (player == nullptr || length <= 6 || !SReadSkillRecordHead(data, length, head)) return false;
    // In 64 bits: a month offline would wrap a 32-bit count of milliseconds.
    const int64_t offline = (int64_t(nowSeconds) - int64_t(player->GetAccOfflineTime())) * 1000;
    m_SkillPoints = head.skillPoints;
    // The entry size follows the version in the head, not sizeof(SSkillDBData), so the stride
    // matches the layout the record was written with.
    const int size = SSkillVersionSize(head.version);
    std::vector<SSkillDBData> records(head.count);
    for (uint32_t i = 0; i < head.count; ++i) {
        SSkillDBData& rec = records[i];
        SParseSkillData(data + kSkillRecordHeadSize + i * size, rec, head.version);
        const unsigned int id = uint16_t(rec.id);
        // A skill already in the list keeps its level and proficiency, so of two records with one
        // id the first sets these. The second pass skips no duplicates, so there the later record
        // has the last word.
        if (m_Skills.count(id) != 0) continue;
        // A skill that cannot be added (no template row, or no room in the pool) fails the
        // load, so that the save of this login does not write the list without it.
        if (!SSkillAttrQueryer(id).IsValid() || !InnerAddSkill(id, SSkillMgr::GetSkillInitStatus(id))) {
            SSysDbgLog("Skill Data LoadFailed!", kSysLogSkill, kSysLevelInfo, kSysLogToDb);
            return false;
        }
        SSkill* skill = FindSkill(id);
        skill->ModProfecency(rec.proficiency);
        ChgSkillLv(skill, rec.level);
    }
    for (const SSkillDBData& rec : records) {
        SSkill* skill = FindSkill(uint16_t(rec.id));
        if (skill == nullptr) continue;
        // Only the rest of the cooldown is carried over: 10000 ms saved and 3 s offline leave 7000
        // ms from nowMs. A cooldown equal to the time offline counts as over.
        if (int64_t(rec.coolDown) > offline)
            skill->SetNextCastTime(nowMs + uint32_t(int64_t(rec.coolDown) - offline));
        else
            skill->ClearCoolDown();
        skill->ChgEnhance(m_Owner, rec.enhance);
    }
    // Connected skills take the level of the skill that names them. This runs after the records
    // are in, since a connected skill may be restored later than the one naming it. The first 0
    // ends a skill's connections, and one that is not in the list is passed over.
    for (auto& [id, s] : m_Skills) {
        for (int k = 0; k < kConnectSkills; ++k) {
            const int other = s->GetConnectSkill(k);
            if (other == 0) break;
            if (SSkill* connected = FindSkill(unsigned(other))) ChgSkillLv(connected, s->GetBaseLevel());
        }
    }
    return SendAllSkill() != 0;
}
