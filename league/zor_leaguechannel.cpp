// The mirror's handlers of the center's league messages (entries 2..17, 22 and 23): each checks
// the message against its layout (a short message or a count past its end is dropped with
// nothing changed), keeps what the world keeps and sends the members present the client packet
// of family 134 made from it.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "league/zor_leagueobj.h"
#include "runtime/zor_bytecodec.h"

using namespace leagueproto;

namespace {

constexpr uint32_t kPowerReplyApply = 2;  // the officers: who may answer applications

// A text at offset at of the message, up to its NUL or the end, cut to most characters.
std::string_view KeptText(SByteReader& in, size_t at, size_t most) {
    // The size test comes before the subtraction: for an offset at or past the end the unsigned
    // difference would wrap, so 0 characters are asked for instead.
    const std::string_view text = in.TextAt(at, in.Size() > at ? in.Size() - at : 0);
    return text.substr(0, text.size() < most ? text.size() : most);
}

// Zeroing the whole buffer first and copying at most size - 1 characters leaves the text ending in
// NUL, with no remains of a longer old one: "abcd" into 4 bytes is kept as "abc". size must be at
// least 1.
void Keep(char* out, size_t size, std::string_view text) {
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), text.size() < size ? text.size() : size - 1);
}

}  // namespace

// Checks the whole layout before the first field is stored, so a refused message leaves the mirror
// as it was. A message of exactly kAllHeadLen bytes has no tail and leaves the skill table, the
// prayer data and the two texts untouched.
void SLeagueObj::ProcessC2WLgSyncAllInfo(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kAllHeadLen) || length > int32_t(kAllMax)) return;
    SByteReader in(data, size_t(length));
    const size_t n = in.At<uint8_t>(kAllSkillCntAt);
    const int32_t p = in.At<int32_t>(kAllPrayLenAt);
    const size_t skillsEnd = kAllHeadLen + n * kSkillRecordLen;
    const bool tail = size_t(length) > kAllHeadLen;
    // A tail must hold its skills, and the prayer data when any bytes follow them.
    if (tail && (skillsEnd > size_t(length) ||
                 (skillsEnd < size_t(length) && (p < 0 || skillsEnd + size_t(p) > size_t(length)))))
        return;

    Keep(m_Name, sizeof m_Name, KeptText(in, kAllNameAt, kNameMax));
    std::memcpy(m_LeaderId, data + kAllLeaderIdAt, kIdSize);
    Keep(m_LeaderName, sizeof m_LeaderName, KeptText(in, kAllLeaderNameAt, kNameMax));
    m_LeaderProf = in.At<uint8_t>(kAllLeaderProfAt);
    // From here the fields are read one after another, so the order and width of these reads are
    // the layout: dropping or swapping one shifts the values after it.
    in.Seek(kAllLevelAt);
    SetUnaryAttr(league_unary_level, in.U8());
    SetUnaryAttr(league_unary_state, in.U8());
    SetUnaryAttr(league_unary_member_count, in.U16());
    uint8_t builds[5];
    in.Read(builds);
    m_ApplyLeaderState = in.U8();
    SetUnaryAttr(league_unary_gold, in.I32());
    in.Skip(5 * 4);  // the arms goods: the world reads them from the shared block
    SetUnaryAttr(league_unary_prosperity, in.I32());
    SetUnaryAttr(league_unary_popularity, in.I32());
    SetUnaryAttr(league_unary_resource, in.I32());
    SetUnaryAttr(league_unary_cur_build, in.I8());
    SetUnaryAttr(league_unary_cur_progress, in.I32());
    SetUnaryAttr(league_unary_discuss_exp, in.I32());
    SetUnaryAttr(league_unary_discuss_skill, in.I32());
    int32_t lands[kLeagueLandAreaNum];
    in.Read(lands);
    SetUnaryAttr(league_unary_active_left, in.U8());
    // The five build levels and the free lands go to consecutive attribute numbers, so
    // league_unary_coffers_level and league_unary_free_land_a must stay at the head of unbroken
    // runs in message order.
    for (int32_t b = 0; b < 5; ++b) SetUnaryAttr(league_unary_coffers_level + b, builds[b]);
    for (int32_t area = 0; area < kLeagueLandAreaNum; ++area)
        SetUnaryAttr(league_unary_free_land_a + area, lands[area]);
    // The cursor stands right behind league_unary_active_left. The limits are packed here as 1, 4
    // and 2 bytes, while ProcessC2WLgSyncInfoWarLimit reads the same three as 4-byte numbers.
    m_WarLimit[0] = in.U8();
    m_WarLimit[1] = in.I32();
    m_WarLimit[2] = in.U16();
    for (int32_t pos = 0; pos < kLeaguePositionNum; ++pos) {
        const size_t at = kAllPositionsAt + size_t(pos) * (kPosNameField + 4);
        Keep(m_Positions[pos].name, kPosNameField, KeptText(in, at, kPosNameMax));
        m_Positions[pos].power = in.At<uint32_t>(at + kPosNameField);
    }
    // A tail replaces the skill table whole, so a skill missing from it disappears and a count of
    // 0 empties the table. If a skill is listed twice, the later value stays.
    if (tail) {
        m_Skills.clear();
        in.Seek(kAllHeadLen);
        for (size_t i = 0; i < n; ++i) {
            const uint32_t skill = in.U32();
            m_Skills[skill] = in.U16();
        }
    }
    SSOTLeagueSkillLvUp();
    // The offset moves over the tail's sections in turn: skills, prayer data, bulletin,
    // declaration. The message may end after a section, and the sections it does not reach keep
    // their old values.
    size_t at = skillsEnd;
    if (tail && at < size_t(length)) {
        m_PrayData.LoadFromBuff(data + at, p);
        at += size_t(p);
    }
    if (tail && at < size_t(length)) {
        const std::string_view bulletin = in.TextAt(at, size_t(length) - at);
        Keep(m_Bulletin, sizeof m_Bulletin, bulletin.substr(0, std::min(bulletin.size(), kTextMax)));
        // The step uses the uncut size plus the NUL, so the declaration is found even when the
        // kept bulletin was cut: a 5-character bulletin at 400 puts it at 406. Without a NUL the
        // step passes the end and the declaration stays as it was.
        at += bulletin.size() + 1;
        if (at < size_t(length)) Keep(m_Declaration, sizeof m_Declaration, KeptText(in, at, kTextMax));
    }
    m_Complete = 1;

    // [134][0]: the message without its two ids, the leader's profession and the war limits.
    uint8_t msg[kClientAllMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoAll).Text(m_Name, kNameField).Text(m_LeaderName, kNameField);
    out.Bytes(data + kAllLevelAt, kAllWarLimitAt - kAllLevelAt);
    out.Bytes(data + kAllPositionsAt, size_t(length) - kAllPositionsAt);
    if (out.Ok()) Broadcast(msg, uint32_t(out.Pos()));
}

// kept must have room for kTextMax + 1 bytes, as that many are zeroed. A message that ends at
// kBodyAt is accepted: it clears the text, and the members are sent the empty text too.
void SLeagueObj::SyncText(char* kept, uint8_t sub, const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt)) return;
    SByteReader in(data, size_t(length));
    Keep(kept, kTextMax + 1, KeptText(in, kBodyAt, kTextMax));
    uint8_t msg[2 + kTextMax + 1];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(sub).CText(kept);
    Broadcast(msg, uint32_t(out.Pos()));
}

void SLeagueObj::ProcessC2WLgSyncInfoBulletin(const uint8_t* data, int32_t length) {
    SyncText(m_Bulletin, kS2CInfoBulletin, data, length);
}

void SLeagueObj::ProcessC2WLgSyncInfoDeclaration(const uint8_t* data, int32_t length) {
    SyncText(m_Declaration, kS2CInfoDeclaration, data, length);
}

// The profession is the last byte of the fixed layout. It and the leader's id are stored in the
// mirror but not sent to the clients, who get the two names.
void SLeagueObj::ProcessC2WLgSyncInfoBase(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBaseLen)) return;
    SByteReader in(data, size_t(length));
    std::memcpy(m_LeaderId, data + kBodyAt, kIdSize);
    Keep(m_Name, sizeof m_Name, KeptText(in, kBodyAt + kIdSize, kNameMax));
    Keep(m_LeaderName, sizeof m_LeaderName, KeptText(in, kBodyAt + kIdSize + kNameField, kNameMax));
    m_LeaderProf = in.At<uint8_t>(kBaseLen - 1);
    uint8_t msg[2 + 2 * kNameField];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kS2CInfoBase)
        .Text(m_Name, kNameField)
        .Text(m_LeaderName, kNameField);
    Broadcast(msg, sizeof msg);
}

// A record is one index byte and a 4-byte value, and the count comes from the length: 12 body
// bytes hold 2 records, and the last 2 bytes are ignored. More records than there are attributes
// refuse the whole message, which also bounds the client packet.
void SLeagueObj::ProcessC2WLgSyncInfoUnary(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt + kAttrRecordLen)) return;
    const size_t n = (size_t(length) - kBodyAt) / kAttrRecordLen;
    if (n > size_t(league_unary_num)) return;
    SByteReader in(data + kBodyAt, n * kAttrRecordLen);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t index = in.U8();
        SetUnaryAttr(index, in.I32());
    }
    uint8_t msg[2 + league_unary_num * kAttrRecordLen] = {kClientFamily, kS2CInfoUnary};
    std::memcpy(msg + 2, data + kBodyAt, n * kAttrRecordLen);
    Broadcast(msg, uint32_t(2 + n * kAttrRecordLen));
}

void SLeagueObj::ProcessC2WLgSyncInfoCompound(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt + kAttrRecordLen)) return;
    const size_t n = (size_t(length) - kBodyAt) / kAttrRecordLen;
    if (n > size_t(kLeagueCompoundNum)) return;
    SByteReader in(data + kBodyAt, n * kAttrRecordLen);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t index = in.U8();
        SetCompoundAttr(index, compound_current_idx, in.I32());
    }
    uint8_t msg[2 + kLeagueCompoundNum * kAttrRecordLen] = {kClientFamily, kS2CInfoCompound};
    std::memcpy(msg + 2, data + kBodyAt, n * kAttrRecordLen);
    Broadcast(msg, uint32_t(2 + n * kAttrRecordLen));
}

// The body is a list of slot bytes without values; a value is read from the shared block when its
// packet is built. A slot outside the arms range is passed over and the rest still go out. The
// client's slot numbers start at 0 for league_shrcw_arms_grab.
void SLeagueObj::ProcessC2WLgSyncInfoShrData(const uint8_t* data, int32_t length) {
    if (data == nullptr || m_Shr == nullptr || length < int32_t(kBodyAt)) return;
    for (int32_t at = int32_t(kBodyAt); at < length; ++at) {
        const uint8_t slot = data[at];
        if (slot < league_shrcw_arms_grab || slot > league_shrcw_arms_dec_day) continue;
        uint8_t msg[7];
        SByteWriter(msg, sizeof msg)
            .U8(kClientFamily)
            .U8(kS2CShrData)
            .U8(uint8_t(slot - league_shrcw_arms_grab))
            .I32(m_Shr->GetCWShrIData(SLeagueShrCenterWorldWIData(slot)));
        Broadcast(msg, sizeof msg);
    }
}

void SLeagueObj::ProcessC2WLgSyncInfoLgName(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt)) return;
    SByteReader in(data, size_t(length));
    Keep(m_Name, sizeof m_Name, KeptText(in, kBodyAt, kNameMax));
    uint8_t msg[2 + kNameField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoLgName).CText(m_Name);
    Broadcast(msg, uint32_t(out.Pos()));
}

// The powers stay untouched. The names go out from the mirror's copies, so the clients get them
// already cut to kPosNameMax.
void SLeagueObj::ProcessC2WLgSyncInfoPosName(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kPosNameLen)) return;
    SByteReader in(data, size_t(length));
    uint8_t msg[2 + kLeaguePositionNum * kPosNameField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoPosName);
    for (int32_t pos = 0; pos < kLeaguePositionNum; ++pos) {
        Keep(m_Positions[pos].name, kPosNameField,
             KeptText(in, kBodyAt + size_t(pos) * kPosNameField, kPosNameMax));
        out.Text(m_Positions[pos].name, kPosNameField);
    }
    Broadcast(msg, sizeof msg);
}

void SLeagueObj::ProcessC2WLgSyncInfoPosPower(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kPosPowerLen) || data[kBodyAt] >= kLeaguePositionNum) return;
    const uint8_t pos = data[kBodyAt];
    m_Positions[pos].power = SByteReader(data, size_t(length)).At<uint32_t>(kBodyAt + 1);
    uint8_t msg[7] = {kClientFamily, kS2CInfoPosPower};
    std::memcpy(msg + 2, data + kBodyAt, 5);
    Broadcast(msg, sizeof msg);
}

// Adds the skill or overwrites its value. The value is 4 bytes wide here, against 2 in the full
// information.
void SLeagueObj::ProcessC2WLgSyncInfoSkill(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kSkillLen)) return;
    SByteReader in(data, size_t(length));
    m_Skills[in.At<uint32_t>(kBodyAt)] = in.At<int32_t>(kBodyAt + 4);
    uint8_t msg[10] = {kClientFamily, kS2CInfoSkill};
    std::memcpy(msg + 2, data + kBodyAt, 8);
    Broadcast(msg, sizeof msg);
    SSOTLeagueSkillLvUp();
}

void SLeagueObj::ProcessC2WLgSyncInfoPray(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kPrayDataAt)) return;
    const uint32_t p = SByteReader(data, size_t(length)).At<uint32_t>(kBodyAt);
    // p is compared with the bytes left rather than added to an offset; the length test above
    // keeps this subtraction from wrapping.
    if (p > size_t(length) - kPrayDataAt) return;
    m_PrayData.LoadFromBuff(data + kPrayDataAt, int(p));
    // The 6 bytes are the family, the sub number and the 4-byte length: p = 10 makes a packet of
    // 16. Prayer data too long for the packet is still kept by the mirror.
    if (p + 6 > kPrayPacketMax) return;
    uint8_t msg[kPrayPacketMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoPray).U32(p).Bytes(data + kPrayDataAt, p);
    Broadcast(msg, uint32_t(out.Pos()));
}

// Stores nothing in the mirror; the application goes straight to the members with the power to
// answer it. The offsets follow from the field widths: 4 bytes at 52, a 17-byte name at 56, then
// 2, 1 and 4 bytes at 73, 75 and 76, and the text at 80.
void SLeagueObj::ProcessC2WLgSyncInfoAddApplyInOflOp(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt + kApplyInRecordLen)) return;
    SByteReader in(data, size_t(length));
    uint8_t msg[2 + kApplyInRecordLen];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kS2CAddApplyIn)
        .U32(in.At<uint32_t>(52))
        .Text(KeptText(in, 56, kNameMax), kNameField)
        .U16(in.At<uint16_t>(73))
        .U8(in.At<uint8_t>(75))
        .U32(in.At<uint32_t>(76))
        .Text(KeptText(in, 80, kApplyInTextField - 1), kApplyInTextField);
    BroadcastPower(kPowerReplyApply, msg, sizeof msg, 0);
}

// Shares the first 28 bytes of its record, 52 to 79, with ProcessC2WLgSyncInfoAddApplyInOflOp;
// then come 4, 2 and 2 bytes in place of the text.
void SLeagueObj::ProcessC2WLgSyncInfoAddApplyLandOflOp(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBodyAt + kApplyLandRecordLen)) return;
    SByteReader in(data, size_t(length));
    uint8_t msg[2 + kApplyLandRecordLen];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kS2CAddApplyLand)
        .U32(in.At<uint32_t>(52))
        .Text(KeptText(in, 56, kNameMax), kNameField)
        .U16(in.At<uint16_t>(73))
        .U8(in.At<uint8_t>(75))
        .U32(in.At<uint32_t>(76))
        .U32(in.At<uint32_t>(80))
        .U16(in.At<uint16_t>(84))
        .U16(in.At<uint16_t>(86));
    BroadcastPower(kPowerReplyApply, msg, sizeof msg, 0);
}

void SLeagueObj::ProcessC2WLgSyncInfoOflOpRes(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kOflOpResLen)) return;
    uint8_t msg[11] = {kClientFamily, kS2COflOpRes};
    std::memcpy(msg + 2, data + kBodyAt, 9);
    BroadcastPower(kPowerReplyApply, msg, sizeof msg, 0);
}

// Two of the four numbers steer the sending: the one at 56 is the power asked for, and the one at
// 60 is BroadcastPower's last argument. The clients see those at 52 and 64.
void SLeagueObj::ProcessC2WLgSyncInfoBaseEvent(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kBaseEventLen)) return;
    SByteReader in(data, size_t(length));
    uint8_t msg[10];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kS2CBaseEvent)
        .I32(in.At<int32_t>(52))
        .I32(in.At<int32_t>(64));
    BroadcastPower(in.At<uint32_t>(56), msg, sizeof msg, in.At<uint32_t>(60));
}

// Replaces the three limits in the mirror and sends no packet.
void SLeagueObj::ProcessC2WLgSyncInfoWarLimit(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kWarLimitLen)) return;
    SByteReader in(data, size_t(length));
    for (int32_t i = 0; i < 3; ++i) m_WarLimit[i] = in.At<int32_t>(kBodyAt + 4 * size_t(i));
}

void SLeagueObj::ProcessC2WLgSyncInfoApplyLeaderState(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < int32_t(kApplyLeaderStateLen)) return;
    m_ApplyLeaderState = SByteReader(data, size_t(length)).At<int32_t>(kBodyAt);
    uint8_t msg[6];
    SByteWriter(msg, sizeof msg).U8(kClientFamily).U8(kS2CApplyLeaderState).I32(m_ApplyLeaderState);
    Broadcast(msg, sizeof msg);
}
