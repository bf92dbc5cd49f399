#include "tools/bot/zor_botproto.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/zor_compressor.h"
#include "runtime/zor_md5.h"

namespace bot {

namespace {

constexpr uint32_t kLoginLen = 482;
constexpr uint32_t kRoleHead = 10;
constexpr uint32_t kRoleEntry = 65;
constexpr uint32_t kUnpackRoom = 16384;

void Put(Bytes& out, uint32_t at, const std::string& text, uint32_t field) {
    std::memcpy(out.data() + at, text.data(), std::min<size_t>(text.size(), field));
}

void PutU32(Bytes& out, uint32_t at, uint32_t v) {
    std::memcpy(out.data() + at, &v, 4);
}

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int32_t I32At(const Bytes& b, size_t at) {
    return int32_t(U32(b.data() + at));
}

uint16_t U16At(const Bytes& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

std::string Text(const uint8_t* p, uint32_t field) {
    return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), field));
}

// One message of the center's login answers, or a world message.
SServerMsg One(const uint8_t* p, uint32_t len, bool compressed) {
    SServerMsg m;
    m.compressed = compressed;
    m.body.assign(p, p + len);
    if (len == 0) return m;
    if (p[0] == 3 && len >= 2) {
        if (p[1] == 1 && len == 7) {
            m.kind = SMsgKind::kResult;
            m.code = p[2];
            m.value = static_cast<int32_t>(U32(p + 3));
        } else if (p[1] == 2 && len == 6) {
            m.kind = SMsgKind::kQueue;
            m.value = static_cast<int32_t>(U32(p + 2));
        } else if (p[1] == 0 && len >= kRoleHead && p[2] == 1 && len == kRoleHead + p[5] * kRoleEntry) {
            m.kind = SMsgKind::kRoleList;
            m.total = p[3];
            m.page = p[4];
            m.gateId = U32(p + 6);
            for (uint32_t i = 0; i < p[5]; ++i) {
                const uint8_t* e = p + kRoleHead + i * kRoleEntry;
                SRoleEntry r;
                r.name = Text(e, 17);
                r.flags = e[17];
                r.profession = e[18];
                r.level = e[19];
                std::memcpy(&r.lastMap, e + 25, 2);
                r.deletable = U32(e + 27);
                r.locked = e[64];
                m.roles.push_back(r);
            }
        } else {
            m.kind = SMsgKind::kWorld;
            m.code = p[0];
        }
        return m;
    }
    if (p[0] == 10 && len == 74) {
        m.kind = SMsgKind::kRedirect;
        m.address = Text(p + 1, 16);
        std::memcpy(&m.port, p + 17, 2);
        return m;
    }
    m.kind = SMsgKind::kWorld;
    m.code = p[0];
    return m;
}

}  // namespace

Bytes LoginPacket(const SLoginArgs& a) {
    Bytes p(kLoginLen, 0);
    p[0] = 2;
    p[1] = 0;
    Put(p, 2, a.account, 32);
    Put(p, 38, a.password, 256);
    PutU32(p, 294, a.major);
    PutU32(p, 298, a.minor);
    Put(p, 310, "zorbot", 32);
    for (int i = 0; i < 6; ++i) p[343 + i] = static_cast<uint8_t>(0x10 + i);
    p[349] = static_cast<uint8_t>(a.clientType);
    p[350] = a.sign ? 1 : 0;
    if (a.sign) {
        Put(p, 351, a.uid, 32);
        Put(p, 384, a.server, 5);
        PutU32(p, 390, a.signTime);
        Put(p, 394, SignDigest(a), 32);
        p[427] = static_cast<uint8_t>(a.exemption);
    }
    Put(p, 432, a.token, 49);
    return p;
}

std::string SignDigest(const SLoginArgs& a) {
    char text[512];
    std::snprintf(text, sizeof text, "uname=%s&uid=%s&ServerId=%s&key=%s&time=%u",
                  a.account.substr(0, 31).c_str(), a.uid.substr(0, 31).c_str(), a.server.substr(0, 5).c_str(),
                  a.key.c_str(), a.signTime);
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), digest,
                 sizeof digest);
    std::string out(digest);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return out;
}

// A role request of length bytes with the name at byte at.
static Bytes RoleRequest(uint8_t request, size_t length, const std::string& name, uint32_t at) {
    Bytes p(length, 0);
    p[0] = 2;
    p[1] = request;
    Put(p, at, name, 17);
    return p;
}

Bytes CreateRolePacket(uint8_t profession, uint8_t sex, uint8_t a, uint8_t b, uint8_t c,
                       const std::string& name) {
    Bytes p = RoleRequest(1, 24, name, 7);
    p[2] = profession;
    p[3] = sex;
    p[4] = a;
    p[5] = b;
    p[6] = c;
    return p;
}

Bytes DeleteRolePacket(const std::string& name) {
    return RoleRequest(2, 275, name, 2);
}

Bytes SelectRolePacket(const std::string& name) {
    return RoleRequest(3, 19, name, 2);
}

Bytes PagePacket(uint8_t page) {
    return Bytes{2, 4, page};
}

Bytes RenamePacket(const std::string& oldName, const std::string& newName) {
    Bytes p = RoleRequest(5, 36, oldName, 2);
    Put(p, 19, newName, 17);
    return p;
}

Bytes PingPacket(uint32_t stamp) {
    Bytes p(5, 1);
    PutU32(p, 1, stamp);
    return p;
}

Bytes RunPacket(uint16_t dir, int32_t x, int32_t y) {
    Bytes p(12, 0);
    p[0] = 10;
    p[1] = uint8_t(dir);
    p[2] = uint8_t(dir >> 8);
    PutU32(p, 3, uint32_t(x));
    PutU32(p, 7, uint32_t(y));
    return p;
}

Bytes PosReqPacket(uint32_t actorId) {
    Bytes p(5, 5);
    PutU32(p, 1, actorId);
    return p;
}

uint32_t ActorIdOf(const SServerMsg& msg) {
    uint32_t id = 0;
    if (msg.body.size() >= 5) std::memcpy(&id, msg.body.data() + 1, 4);
    return id;
}

Bytes ScriptCallPacket(const std::string& name, const Bytes& packedArgs) {
    Bytes p(33 + packedArgs.size(), 0);
    Put(p, 1, name, 31);
    if (!packedArgs.empty()) std::memcpy(p.data() + 33, packedArgs.data(), packedArgs.size());
    return p;
}

Bytes UseItemPacket(uint32_t itemId, uint32_t target, uint32_t param) {
    Bytes p(13, 12);
    PutU32(p, 1, itemId);
    PutU32(p, 5, target);
    PutU32(p, 9, param);
    return p;
}

bool PackNumbers(const std::vector<std::string>& texts, Bytes& out) {
    out.clear();
    for (const std::string& text : texts) {
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > int64_t{UINT32_MAX})
            return false;
        out.push_back(v < 0 ? 'i' : 'u');
        out.resize(out.size() + 4);
        PutU32(out, uint32_t(out.size() - 4), uint32_t(v));
    }
    return true;
}

bool ReadGroundObj(const SServerMsg& msg, SGroundObj& out) {
    // id, template (2), source actor, x, y, z, colour, mode and kind, name.
    if (msg.code != kMsgObjAdd || msg.body.size() < 25) return false;
    out.id = ActorIdOf(msg);
    for (int i = 0; i < 3; ++i) out.pos[i] = I32At(msg.body, 11 + 4 * size_t(i));
    out.kind = uint8_t(msg.body[24] >> 4);
    return true;
}

bool ReadHeldItem(const SServerMsg& msg, SHeldItem& out) {
    // flag, id, genre, detail, particular, level, room, x (2), y, durability (8), bind, count.
    if (msg.code != kMsgItem || msg.body.size() < 28) return false;
    std::memcpy(&out.id, msg.body.data() + 2, 4);
    out.genre = msg.body[6];
    out.detail = U16At(msg.body, 7);
    out.particular = U16At(msg.body, 9);
    out.level = U16At(msg.body, 11);
    out.room = msg.body[13];
    out.count = U16At(msg.body, 26);
    out.body = msg.body;
    return true;
}

bool ReadClientCall(const SServerMsg& msg, SClientCall& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 3 || b[0] != kMsgClientCall) return false;
    const size_t end = 2 + size_t(b[1]);  // the name's terminator
    if (end >= b.size() || b[end] != 0) return false;
    out.name.assign(reinterpret_cast<const char*>(b.data() + 2), b[1]);
    out.values.clear();
    for (size_t at = end + 1; at < b.size(); at += 5) {
        const uint8_t tag = b[at];
        if ((tag != 'i' && tag != 'u' && tag != 'f') || b.size() - at < 5) break;
        uint32_t raw;
        std::memcpy(&raw, b.data() + at + 1, 4);
        float f;
        std::memcpy(&f, &raw, 4);
        out.values.push_back(tag == 'i' ? double(int32_t(raw)) : tag == 'u' ? double(raw) : double(f));
    }
    return true;
}

std::vector<SServerMsg> Decode(const uint8_t* data, uint32_t len, ICompressor* lzo) {
    std::vector<SServerMsg> out;
    if (data == nullptr || len == 0) return {SServerMsg{}};
    if (data[0] != 0) return {One(data, len, false)};
    if (len < 2 || data[1] > 1) return {SServerMsg{}};
    const bool compressed = data[1] == 1;
    Bytes room;
    const uint8_t* records = data + 2;
    uint32_t n = len - 2;
    if (compressed) {
        room.resize(kUnpackRoom);
        uint32_t outLen = kUnpackRoom;
        if (lzo == nullptr || !lzo->DeCompress(room.data(), outLen, records, n)) return {SServerMsg{}};
        records = room.data();
        n = outLen;
    }
    for (uint32_t at = 0; at < n;) {
        if (n - at < 2) return {SServerMsg{}};
        uint16_t size;
        std::memcpy(&size, records + at, 2);
        if (size > n - at - 2) return {SServerMsg{}};
        out.push_back(One(records + at + 2, size, compressed));
        at += 2u + size;
    }
    return out;
}

Bytes MoveItemPacket(uint8_t srcPos, int16_t srcX, int16_t srcY, uint8_t dstPos, int16_t dstX, int16_t dstY) {
    Bytes p(11, 0);
    p[0] = 13;
    p[1] = srcPos;
    const int16_t at[] = {srcX, srcY};
    p[2] = uint8_t(at[0]);
    p[3] = uint8_t(uint16_t(at[0]) >> 8);
    p[4] = uint8_t(at[1]);
    p[5] = uint8_t(uint16_t(at[1]) >> 8);
    p[6] = dstPos;
    p[7] = uint8_t(dstX);
    p[8] = uint8_t(uint16_t(dstX) >> 8);
    p[9] = uint8_t(dstY);
    p[10] = uint8_t(uint16_t(dstY) >> 8);
    return p;
}

}  // namespace bot
