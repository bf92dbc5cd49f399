/*
 * Packs skill requests into fixed 33-byte packets and reads the skill answers back by byte offset.
 * Each message reader first matches the kind and the id in byte 0, then checks lengths as it goes.
 * ReadDamage chooses a layout by the kind byte and hands the variable part to ReadDamageEntry,
 * whose returned length moves it to the next entry. When a reader returns false, its output may
 * already be partly filled, so use it only after true.
 */
#include "tools/bot/zor_botskill.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr uint8_t kFamilySkill = 17;
// The hurt type of a knock-away in 'H' 2, and where its flight direction lies.
constexpr uint8_t kHurtTypeAway = 2;
// Up to and including the source id the body takes 18 bytes; 12 for the landing point and 4 for
// distance and height give 34.
constexpr uint32_t kHurtAwayDirAt = 34;

// The field at byte at; false (v unchanged) when the body is shorter.
template <class T>
bool Get(const Bytes& b, uint32_t at, T& v) {
    SByteReader in(b.data(), b.size());
    const T got = in.At<T>(at);
    if (in.Ok()) v = got;
    return in.Ok();
}

bool IsWorld(const SServerMsg& msg, uint8_t id) {
    return msg.kind == SMsgKind::kWorld && !msg.body.empty() && msg.body[0] == id;
}

}  // namespace

Bytes SkillPacket(const SSkillReq& req) {
    // The chained writes must add up to kSkillReqSize: 1 + 1 + 2, three 4-byte parameters, 12 for
    // the position, 4 and 1 make 33.
    Bytes b(kSkillReqSize, 0);
    SByteWriter(b.data(), b.size())
        .U8(kFamilySkill)
        .U8(req.op)
        .U16(req.skill)
        .I32(req.p1)
        .U32(req.p2)
        .I32(req.p3)
        .I32(req.pos[0])
        .I32(req.pos[1])
        .I32(req.pos[2])
        .I32(req.last)
        .U8(req.insert);
    return b;
}

bool ReadSkillStep(const std::vector<std::string>& args, SSkillReq& out) {
    int64_t v[5] = {0, 0, 0, 0, 0};
    // The fourth word accepts both the signed and the unsigned spelling of 32 bits, so -1 and
    // 4294967295 give the same p2. Omitted words keep the 0 set above.
    const int64_t lo[5] = {0, 0, INT32_MIN, INT32_MIN, INT32_MIN};
    const int64_t hi[5] = {255, 65535, INT32_MAX, UINT32_MAX, INT32_MAX};
    if (args.size() < 2 || args.size() > 5) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        char* end = nullptr;
        errno = 0;
        v[i] = std::strtoll(args[i].c_str(), &end, 10);
        // errno catches numbers too large for strtoll, the end pointer catches empty words and
        // trailing characters. out is written only after every word has passed.
        if (errno != 0 || end == args[i].c_str() || *end != '\0' || v[i] < lo[i] || v[i] > hi[i])
            return false;
    }
    out = SSkillReq{};
    out.op = uint8_t(v[0]);
    out.skill = uint16_t(v[1]);
    out.p1 = int32_t(v[2]);
    // A negative actor id is taken as its 32 bits, as the client sends it.
    out.p2 = uint32_t(v[3]);
    out.p3 = int32_t(v[4]);
    return true;
}

bool ReadSkillCd(const SServerMsg& msg, SSkillCd& out) {
    // Op 0 carries a 4-byte time after the 4-byte head, 8 bytes in all; any other op must end at
    // the head.
    if (!IsWorld(msg, kMsgSkillCd) || !Get(msg.body, 1, out.skill) || !Get(msg.body, 3, out.op)) return false;
    if (out.op == 0) return msg.body.size() == 8 && Get(msg.body, 4, out.ms);
    out.ms = 0;
    return msg.body.size() == 4;
}

bool ReadSkillAttrs(const SServerMsg& msg, SSkillAttrs& out) {
    // Get has proved at least 3 bytes before the subtraction, so it cannot wrap. The rest must be
    // whole 5-byte pairs: 13 bytes hold two attributes.
    if (!IsWorld(msg, kMsgSkillAttr) || !Get(msg.body, 1, out.skill) || (msg.body.size() - 3) % 5 != 0)
        return false;
    out.attrs.clear();
    for (uint32_t at = 3; at < msg.body.size(); at += 5) {
        int32_t v = 0;
        Get(msg.body, at + 1, v);
        out.attrs.emplace_back(msg.body[at], v);
    }
    return true;
}

// Only fields whose flag is set are present, packed in the order of the take calls. With flags
// 0x05 the entry is 6 + 1 (hitMarks) + 4 (life) = 11 bytes. A valid length is at least 6, so 0 is
// free to mean failure.
uint32_t ReadDamageEntry(const Bytes& body, uint32_t at, SDamageEntry& out) {
    out = SDamageEntry{};
    if (!Get(body, at, out.victimId) || !Get(body, at + 4, out.flags)) return 0;
    uint32_t p = at + 6;
    // An absent field counts as success and keeps its zero. The step is the size of the member, so
    // changing a type in SDamageEntry also changes the layout read here.
    const auto take = [&](uint16_t flag, auto& field) {
        if ((out.flags & flag) == 0) return true;
        if (!Get(body, p, field)) return false;
        p += sizeof field;
        return true;
    };
    if (!take(0x01, out.hitMarks) || !take(0x02, out.extraMark) || !take(0x04, out.life) ||
        !take(0x08, out.mana))
        return 0;
    // The miss flag has no bytes of its own, so p does not move.
    out.miss = (out.flags & 0x10) != 0;
    if (!take(0x20, out.attackerLife) || !take(0x40, out.attackerMana)) return 0;
    return p - at;
}

bool ReadDamage(const SServerMsg& msg, SDamageMsg& out) {
    const Bytes& b = msg.body;
    // Five bytes let the kinds below read b[4] directly; later fields go through Get.
    if (!IsWorld(msg, kMsgDamage) || b.size() < 5) return false;
    out = SDamageMsg{};
    out.kind = b[1];
    out.hitSeq = b[2];
    out.split = b[3];
    SDamageEntry e;
    switch (out.kind) {
        case 0: {
            out.sourceKind = b[4];
            uint8_t count = 0;
            if (!Get(b, 5, out.sourceId) || !Get(b, 9, out.attackerId) || !Get(b, 13, out.honor) ||
                !Get(b, 15, count))
                return false;
            // Entries start right after the count byte and must end exactly at the body's end;
            // leftover bytes make the message invalid.
            uint32_t at = 16;
            for (uint8_t i = 0; i < count; ++i) {
                const uint32_t n = ReadDamageEntry(b, at, e);
                if (n == 0) return false;
                out.entries.push_back(e);
                at += n;
            }
            return at == b.size();
        }
        case 1: {
            out.sourceKind = b[4];
            // This kind has a 16-bit source id, which puts the attacker at 7 and the entry at 11.
            uint16_t source = 0;
            if (!Get(b, 5, source) || !Get(b, 7, out.attackerId)) return false;
            out.sourceId = source;
            const uint32_t n = ReadDamageEntry(b, 11, e);
            if (n == 0 || 11 + n != b.size()) return false;
            out.victimId = e.victimId;
            out.entries.push_back(e);
            return true;
        }
        case 2: {
            uint8_t types = 0;
            if (!Get(b, 4, out.attackerId) || !Get(b, 8, out.victimId) || !Get(b, 12, types) ||
                !Get(b, 13, out.sourceKind) || !Get(b, 14, out.sourceId))
                return false;
            // One byte holds both types: 0x23 gives hurt type 2 and ministun type 3.
            out.hurtType = types >> 4;
            out.ministunType = types & 15;
            // A knock-away's landing point (3 x i32) and flight distance and height (2 x u16)
            // come before its direction.
            return out.hurtType != kHurtTypeAway || Get(b, kHurtAwayDirAt, out.hitDir);
        }
        case 3:
            out.sourceKind = b[4];
            return b.size() == 15 && Get(b, 5, out.sourceId) && Get(b, 9, out.attackerId) &&
                   Get(b, 13, out.honor);
        default:
            return false;
    }
}

}  // namespace bot
