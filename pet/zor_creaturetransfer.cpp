/*
 * Moves pets between a live SCreatureList and its byte form. Loading picks a reader by the version
 * at offset 0: a reader that meets an older version passes the data down to the one below it, then
 * fills in what the old layout lacks. SaveAllCreatureData and LoadAllCreatureData walk the blob
 * with one running offset, head first, then the pet records, then the cards, and both must keep
 * that order. While loading, a new pet belongs to the loader until the list has accepted it.
 */
#include "pet/zor_creaturetransfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

namespace {

// The change fields a record older than version 3 lacks: not changed.
constexpr uint32_t kChangeManualAt = 1839;

// Reads the fields of a header from its first `size` bytes (9, 10 or 26).
void ReadHeader(const uint8_t* data, uint32_t size, SCreatureDBDataHeaderV2& header) {
    // Reads in stages and returns once the given size is used up. Fields of a later stage are not
    // touched, so the caller must pass a header that still has its defaults.
    SByteReader in(data, size);
    header.version = in.U16();
    // The version fills four bytes when written, but only the low two carry the number.
    in.Skip(2);
    header.count = in.U16();
    header.guardIdx = in.I16();
    header.guardState = in.U8();
    if (size < kCrtHeaderSizeV1) return;
    header.extendNum = in.U8();
    if (size < kCrtHeaderSize) return;
    header.spiritStatus = in.U32();
    header.skillCDEnd = in.U32();
    header.soulIdx = in.U8();
    header.soulState = in.U8();
    header.cardCount = in.U16();
}

// Copies the first `size` bytes of a record into a zeroed record.
uint32_t CopyRecord(const uint8_t* data, uint32_t size, SCreatureTransferDataV4& record) {
    // Clearing first matters for short records: the bytes past the old size must read as 0, not as
    // what the record held before. The version at offset 0 stays that of the source.
    std::memset(record.bytes, 0, sizeof record.bytes);
    std::memcpy(record.bytes, data, size);
    return size;
}

}  // namespace

// Works for headers and records alike, since both start with the version.
uint16_t SCrtRecordVersion(const uint8_t* data, uint32_t len) {
    return data != nullptr && len >= 2 ? SByteReader(data, len).U16() : 0;
}

uint32_t SCreatureTransHelper::LoadCreatureHeaderV0(const uint8_t* data, uint32_t len,
                                                    SCreatureDBDataHeaderV2* header) const {
    if (header == nullptr || data == nullptr || len < kCrtHeaderSizeV0) return 0;
    ReadHeader(data, kCrtHeaderSizeV0, *header);
    return kCrtHeaderSizeV0;
}

uint32_t SCreatureTransHelper::LoadCreatureHeaderV1(const uint8_t* data, uint32_t len,
                                                    SCreatureDBDataHeaderV2* header) const {
    // The shortest layout is the least that is accepted. The exact size is tested again once the
    // version is known.
    if (header == nullptr || data == nullptr || len < kCrtHeaderSizeV0) return 0;
    if (SCrtRecordVersion(data, len) == 0) return LoadCreatureHeaderV0(data, len, header);
    if (len < kCrtHeaderSizeV1) return 0;
    ReadHeader(data, kCrtHeaderSizeV1, *header);
    return kCrtHeaderSizeV1;
}

// The entry point for stored heads. It returns the size of the layout it found, 9, 10 or 26 bytes,
// which is where the first record starts.
uint32_t SCreatureTransHelper::LoadCreatureHeaderV2(const uint8_t* data, uint32_t len,
                                                    SCreatureDBDataHeaderV2* header) const {
    if (header == nullptr || data == nullptr || len < kCrtHeaderSizeV0) return 0;
    if (SCrtRecordVersion(data, len) < kCrtHeaderVersion) {
        const uint32_t read = LoadCreatureHeaderV1(data, len, header);
        // An older head has no spirit status, so the one from the settings replaces the 0. The
        // value is set after the older reader has run, as the last word on this field.
        header->spiritStatus = uint32_t(SCreatureCommonVar(kCrtSpiritStatus));
        return read;
    }
    if (len < kCrtHeaderSize) return 0;
    ReadHeader(data, kCrtHeaderSize, *header);
    return kCrtHeaderSize;
}

uint32_t SCreatureTransHelper::SaveCreatureHeader(const SCreatureDBDataHeaderV2& header, uint8_t* buffer,
                                                  uint32_t len) const {
    // Room for the full head is checked up front, so a short buffer is left untouched.
    if (buffer == nullptr || len < kCrtHeaderSize) return 0;
    SByteWriter out(buffer, kCrtHeaderSize);
    // The version travels as a 32-bit 2 over offsets 0 to 3.
    out.U32(header.version).U16(header.count).I16(header.guardIdx).U8(header.guardState).U8(header.extendNum);
    out.U32(header.spiritStatus).U32(header.skillCDEnd).U8(header.soulIdx).U8(header.soulState);
    // The named fields end at offset 22; four zero bytes fill the head up to its 26.
    out.U16(header.cardCount).Zero(4);
    return out.Ok() ? kCrtHeaderSize : 0;
}

// The end of the chain of record readers. It looks at no version and copies the shortest layout.
uint32_t SCreatureTransHelper::LoadCreatureTransferDataV0(const uint8_t* data, uint32_t len,
                                                          SCreatureTransferDataV4* record) const {
    if (record == nullptr || data == nullptr || len < kCrtRecordSizeV0) return 0;
    return CopyRecord(data, kCrtRecordSizeV0, *record);
}

uint32_t SCreatureTransHelper::LoadCreatureTransferDataV1(const uint8_t* data, uint32_t len,
                                                          SCreatureTransferDataV4* record) const {
    if (record == nullptr || data == nullptr || len < kCrtRecordSizeV0) return 0;
    // The step down happens before the longer size is tested, or a valid short record would be
    // refused for its length.
    if (SCrtRecordVersion(data, len) == 0) return LoadCreatureTransferDataV0(data, len, record);
    if (len < kCrtRecordSizeV1) return 0;
    return CopyRecord(data, kCrtRecordSizeV1, *record);
}

uint32_t SCreatureTransHelper::LoadCreatureTransferDataV2(const uint8_t* data, uint32_t len,
                                                          SCreatureTransferDataV4* record) const {
    if (record == nullptr || data == nullptr || len < kCrtRecordSizeV0) return 0;
    if (SCrtRecordVersion(data, len) < 2) return LoadCreatureTransferDataV1(data, len, record);
    if (len < kCrtRecordSizeV2) return 0;
    return CopyRecord(data, kCrtRecordSizeV2, *record);
}

// A version 1 record goes from here through the version 2 reader to the version 1 reader, which
// copies its bytes. On the way back the -1 is put at offset 1839, where the cleared record would
// hold 0, a valid skill index.
uint32_t SCreatureTransHelper::LoadCreatureTransferDataV3(const uint8_t* data, uint32_t len,
                                                          SCreatureTransferDataV4* record) const {
    if (record == nullptr || data == nullptr || len < kCrtRecordSizeV0) return 0;
    if (SCrtRecordVersion(data, len) < 3) {
        const uint32_t read = LoadCreatureTransferDataV2(data, len, record);
        // Not changed: no template, no actor template, no manual skill.
        if (read != 0) SByteWriter(record->bytes, sizeof record->bytes).PutAt<int8_t>(kChangeManualAt, -1);
        return read;
    }
    if (len < kCrtRecordSizeV3) return 0;
    return CopyRecord(data, kCrtRecordSizeV3, *record);
}

// The reader to call for a record of unknown age. The return value is the size of the source
// layout, not of the newest one, so a caller can step over records of mixed versions.
uint32_t SCreatureTransHelper::LoadCreatureTransferDataV4(const uint8_t* data, uint32_t len,
                                                          SCreatureTransferDataV4* record) const {
    if (record == nullptr || data == nullptr || len < kCrtRecordSizeV0) return 0;
    if (SCrtRecordVersion(data, len) < kCrtRecordVersion)
        return LoadCreatureTransferDataV3(data, len, record);
    if (len < kCrtRecordSize) return 0;
    return CopyRecord(data, kCrtRecordSize, *record);
}

uint32_t SCreatureTransHelper::SaveCreatureTransferData(const SCreatureTransferDataV4& record,
                                                        uint8_t* buffer, uint32_t len) const {
    if (buffer == nullptr || len < kCrtRecordSize) return 0;
    std::memcpy(buffer, record.bytes, kCrtRecordSize);
    return kCrtRecordSize;
}

// Must match what SaveAllCreatureData writes. Two pets and three cards need 26 + 2 * 1844 + 3 * 11
// = 3747 bytes.
uint32_t SCreatureTransHelper::CalcAllCreatureDataSize(const SCreatureList& list) {
    return kCrtHeaderSize + kCrtRecordSize * uint32_t(list.GetCreatureCnt()) +
           kCrtCardRecordSize * uint32_t(list.GetCreatureCardCnt());
}

uint32_t SCreatureTransHelper::SaveAllCreatureData(SCreatureList& list, uint8_t* buffer, uint32_t len) const {
    if (buffer == nullptr) return 0;
    std::memset(buffer, 0, len);
    SCreatureDBDataHeaderV2 header;
    header.version = kCrtHeaderVersion;
    header.count = uint16_t(list.GetCreatureCnt());
    // The casts carry the marker for no active pet: -1 stays -1 in the signed guard index, while
    // for the soul index below it becomes 255 in one unsigned byte.
    header.guardIdx = int16_t(list.GetCurGuardCretureIdx(0));
    header.guardState = uint8_t(list.GetActiveCretureState(0));
    header.extendNum = uint8_t(list.GetExtendNum());
    header.spiritStatus = list.GetSpiritEffectStatus();
    header.skillCDEnd = list.GetSkillCDEndTime();
    header.soulIdx = uint8_t(list.GetCurGuardCretureIdx(1));
    header.soulState = uint8_t(list.GetActiveCretureState(1));
    header.cardCount = uint16_t(list.GetCreatureCardCnt());
    uint32_t at = SaveCreatureHeader(header, buffer, len);
    if (at == 0) return 0;
    for (int32_t i = 0; i < list.GetCreatureCnt(); ++i) {
        const SCreature* pet = list.GetCreatureByIdx(i);
        // One missing pet fails the whole save, because the head already promises a record for
        // each. After a return of 0 the buffer may hold a partial blob and must not be stored.
        if (pet == nullptr) return 0;
        SCreatureTransferDataV4 record;
        pet->GetCreatureTransfersData(record);
        const uint32_t wrote = SaveCreatureTransferData(record, buffer + at, len - at);
        if (wrote == 0) return 0;
        at += wrote;
    }
    int32_t cards = 0;
    const int32_t wrote = list.GetCardTransfersData(buffer + at, int32_t(len - at), cards);
    // The number of cards written has to equal the one in the head, since the loader relies on
    // that count.
    if (wrote < 0 || cards != header.cardCount) return 0;
    return at + uint32_t(wrote);
}

// Returns the full length on success, not the number of bytes read. After a failure, pets added
// before it are still in the list, so the caller must treat the list as incomplete.
uint32_t SCreatureTransHelper::LoadAllCreatureData(SCreatureList& list, const uint8_t* data,
                                                   uint32_t len) const {
    SCreatureDBDataHeaderV2 header;
    uint32_t at = LoadCreatureHeaderV2(data, len, &header);
    if (at == 0) return 0;
    list.SetExtendNum(header.extendNum);
    list.SetSkillCDEndTime(header.skillCDEnd);
    list.RestoreSpiritEffectStatus(header.spiritStatus);
    // The difference is formed unsigned and then read as signed, so an end in the past gives a
    // negative rest: end 100 at time 130 gives -30.
    list.NotifyCoolDownSkill(int32_t(header.skillCDEnd - SUnixTimeStamp()));
    const int32_t playerIdx = list.GetPlayerIndex();
    bool refill = false;
    // The loop stops at the head's count or at the end of the data, whichever comes first.
    for (uint32_t i = 0; at < len && i < header.count; ++i) {
        SCreatureTransferDataV4 record;
        const uint32_t read = LoadCreatureTransferDataV4(data + at, len - at, &record);
        if (read == 0) return 0;
        SByteReader in(record.bytes, sizeof record.bytes);
        // The pet must exist before it can take the record, so its template id is read directly
        // from behind the version and the uuid.
        SCreature* pet = SCreatureMgr::CreateCreature(in.Skip(2 + kUUIDTextSize).U16(), 0);
        if (pet == nullptr) return 0;
        if (!pet->SetCreatureTransfersData(record, playerIdx)) {
            // Until AddKept succeeds, no list holds the pet, so each failure path has to destroy
            // it here.
            SCreatureMgr::DestoryCreature(pet);
            return 0;
        }
        if (list.AddKept(pet) == 0) {
            if (const SPlayer* player = list.GetBelongPlayer()) {
                char line[256];
                snprintf(line, sizeof line, "Creature data load failed, PlyUUID =%s TmpId=%u Lv=%d Type=%d",
                         player->GetUUIDStr(), pet->GetTemplateID(0), pet->GetLv(), pet->GetType());
                SCreatureSysLog(line);
            }
            SCreatureMgr::DestoryCreature(pet);
            return 0;
        }
        // A guard index of -1 matches no pet. The comparison is made signed for that reason.
        if (int32_t(i) == header.guardIdx) {
            if (!pet->IsOverdate()) {
                // A stored guard state of 0 is turned into the view state, so the guard pet is not
                // switched to 0.
                const int32_t state =
                    header.guardState == 0 ? int32_t(creature_state_view) : int32_t(header.guardState);
                list.SwitchGuardState(pet->GetId(), state, 0);
            } else {
                // An expired guard is only noted here, as the choice of a replacement has to wait
                // until all pets are in the list.
                refill = true;
            }
        } else if (i == header.soulIdx && !pet->IsOverdate()) {
            list.SwitchGuardState(pet->GetId(), header.soulState, 1);
        }
        // Advances by the size of the layout read, which is smaller for older records.
        at += read;
    }
    if (list.GetCreatureCnt() > 0) list.Collect(1, 1, 0);
    if (refill) list.AutoActiveCreature(0);
    if (list.SetCardTransfersData(data + at, int32_t(len - at), header.cardCount) < 0) return 0;
    return len;
}
