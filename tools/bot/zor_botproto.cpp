/*
 * Holds both directions of the bot's wire protocol. Requests are built by writing into zeroed
 * buffers of the final size, so bytes not written go out as 0. Incoming data enters through
 * Decode, which splits and if needed unpacks a batch and hands each record to One, which sorts it
 * into a login answer or a world message. The Read functions then pick fields out of such a
 * message's body. Script arguments go out through PackNumbers or PackValues into ScriptCallPacket,
 * and calls from the server come back through ReadClientCall with a similar tagged encoding.
 */
#include "tools/bot/zor_botproto.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actor/zor_actorproto.h"
#include "login/zor_loginproto.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_md5.h"
#include "script/zor_scriptvalpacker.h"

namespace bot {

namespace {

// The most a compressed batch may unpack to; Decode gives it to the decompressor as the capacity
// of its buffer.
constexpr uint32_t kUnpackRoom = 16384;
constexpr uint8_t kBatchFamily = 0;

// A writer over the whole of a packet.
SByteWriter Over(Bytes& p) {
    // The writer points into p, so p must not be resized while it is in use. Code that grows a
    // buffer does so first and calls this afterwards.
    return SByteWriter(p.data(), p.size());
}

// One message of the center's login answers, or a world message.
SServerMsg One(const uint8_t* p, uint32_t len, bool compressed) {
    SServerMsg m;
    m.compressed = compressed;
    m.body.assign(p, p + len);
    // An empty record keeps the default kind and an empty body.
    if (len == 0) return m;
    SByteReader in(p, len);
    const uint8_t family = in.U8();
    // A login answer must match in sub id and in exact length. One that fails either test becomes
    // a world message with this family as its code, so no bytes are dropped. The code is the
    // family for world messages only; a result puts its own code there, so kind has to be looked
    // at first.
    if (family == kLoginAnsFamily && len >= 2) {
        const uint8_t sub = in.U8();
        if (sub == kLoginAnsResult && len == kResultAnsLen) {
            m.kind = SMsgKind::kResult;
            m.code = in.U8();
            m.value = in.I32();
        } else if (sub == kLoginAnsQueue && len == kQueueAnsLen) {
            m.kind = SMsgKind::kQueue;
            m.value = in.I32();
        } else if (sub == kLoginAnsRoleList && len >= kRoleListHeadLen && p[2] == 1 &&
                   len == kRoleListHeadLen + p[5] * kRoleEntryLen) {
            m.kind = SMsgKind::kRoleList;
            // Passes p[2], tested above. Total, page and count follow as bytes 3, 4 and 5, then
            // the gate's id.
            in.Skip(1);
            m.total = in.U8();
            m.page = in.U8();
            const uint8_t count = in.U8();
            m.gateId = in.U32();
            for (uint32_t i = 0; i < count; ++i) {
                // Each entry gets its own reader, so the At offsets count from the start of the
                // entry, and the outer cursor moves on by a full entry whatever is read here.
                SByteReader e(in.Take(kRoleEntryLen), kRoleEntryLen);
                SRoleEntry r;
                r.name = e.TextView(kRoleNameField);
                r.flags = e.U8();
                r.profession = e.U8();
                r.level = e.U8();
                r.lastMap = e.At<uint16_t>(kRoleEntryMapAt);
                r.deletable = e.At<uint32_t>(kRoleEntryDeletableAt);
                r.locked = e.At<uint8_t>(kRoleEntryLockedAt);
                m.roles.push_back(r);
            }
        } else {
            m.kind = SMsgKind::kWorld;
            m.code = family;
        }
        return m;
    }
    if (family == kLoginRedirectFamily && len == kRedirectLen) {
        m.kind = SMsgKind::kRedirect;
        m.address = in.TextView(kRedirectGateField);
        m.port = in.U16();
        return m;
    }
    m.kind = SMsgKind::kWorld;
    m.code = family;
    return m;
}

}  // namespace

Bytes LoginPacket(const SLoginArgs& a) {
    // Texts fill their fields but the last byte, which the center makes a NUL.
    Bytes p(kLoginPacketLen, 0);
    // Most fields are placed by Seek since they lie at fixed offsets; the gaps stay 0.
    SByteWriter w = Over(p);
    w.U8(kLoginReqFamily).U8(kLoginReqLogin);
    w.Seek(kLoginAccountAt).Field(a.account, kLoginAccountField);
    w.Seek(kLoginPasswordAt).Field(a.password, kLoginPasswordField);
    w.PutAt<uint32_t>(kLoginMajorAt, a.major).PutAt<uint32_t>(kLoginMinorAt, a.minor);
    w.Seek(kLoginClientTextAt).Field("zorbot", kLoginClientTextField - 1);
    w.Seek(kLoginMacAt);
    // The address gets the counting bytes 0x10, 0x11, 0x12 and so on, the same in each login. The
    // client type and the sign flag follow right behind, so the loop must fill the whole field.
    for (uint8_t i = 0; i < kLoginMacLen; ++i) w.U8(uint8_t(0x10 + i));
    w.U8(static_cast<uint8_t>(a.clientType)).U8(a.sign ? 1 : 0);
    // Without a signature its fields stay 0 and the flag byte says so. The token is written in
    // either case.
    if (a.sign) {
        w.Seek(kLoginUidAt).Field(a.uid, kLoginUidField - 1);
        w.Seek(kLoginServerAt).Field(a.server, kLoginServerField - 1);
        w.PutAt<uint32_t>(kLoginSignTimeAt, a.signTime);
        w.Seek(kLoginDigestAt).Field(SignDigest(a), kLoginDigestField - 1);
        w.PutAt(kLoginExemptionAt, static_cast<uint8_t>(a.exemption));
    }
    w.Seek(kLoginTokenAt).Field(a.token, kLoginTokenField - 1);
    return p;
}

// MD5 over a query-like text as 32 hex digits. The key goes into the digest only; LoginPacket does
// not send it. Account and uid count with their first 31 characters and the server with its first
// 5, so longer ones give the same digest as their cut forms.
std::string SignDigest(const SLoginArgs& a) {
    char text[512];
    std::snprintf(text, sizeof text, "uname=%s&uid=%s&ServerId=%s&key=%s&time=%u",
                  a.account.substr(0, 31).c_str(), a.uid.substr(0, 31).c_str(), a.server.substr(0, 5).c_str(),
                  a.key.c_str(), a.signTime);
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), digest,
                 sizeof digest);
    std::string out(digest);
    // Brings the hex letters to lower case whatever case the MD5 function writes; 'A' is 65, and
    // 65 + 32 is 'a'.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return out;
}

// A role request of length bytes with the name field after the sub id.
static Bytes RoleRequest(uint8_t request, size_t length, const std::string& name) {
    // The length differs by request; what lies behind the name field stays 0.
    Bytes p(length, 0);
    Over(p).U8(kLoginReqFamily).U8(request).Field(name, kRoleNameField);
    return p;
}

Bytes CreateRolePacket(uint8_t profession, uint8_t sex, uint8_t a, uint8_t b, uint8_t c,
                       const std::string& name) {
    Bytes p(kCreateReqLen, 0);
    // Seven single bytes come first, so the name starts at byte 7, not at byte 2 as in
    // RoleRequest.
    Over(p)
        .U8(kLoginReqFamily)
        .U8(kLoginReqCreate)
        .U8(profession)
        .U8(sex)
        .U8(a)
        .U8(b)
        .U8(c)
        .Field(name, kRoleNameField);
    return p;
}

Bytes DeleteRolePacket(const std::string& name) {
    return RoleRequest(kLoginReqDelete, kDeleteReqLen, name);
}

Bytes SelectRolePacket(const std::string& name) {
    return RoleRequest(kLoginReqSelect, kSelectReqLen, name);
}

Bytes PagePacket(uint8_t page) {
    return Bytes{kLoginReqFamily, kLoginReqPage, page};
}

Bytes RenamePacket(const std::string& oldName, const std::string& newName) {
    Bytes p(kRenameReqLen, 0);
    Over(p)
        .U8(kLoginReqFamily)
        .U8(kLoginReqRename)
        .Field(oldName, kRoleNameField)
        .Field(newName, kRoleNameField);
    return p;
}

Bytes PingPacket(uint32_t stamp) {
    Bytes p(5, 0);
    Over(p).U8(1).U32(stamp);
    return p;
}

Bytes RunPacket(uint16_t dir, int32_t x, int32_t y) {
    Bytes p(size_t(SNpcCmdLength(kNpcCmdRun)), 0);
    Over(p).U8(kNpcCmdRun).U16(dir).I32(x).I32(y);
    return p;
}

Bytes PosReqPacket(uint32_t actorId) {
    Bytes p(size_t(SNpcCmdLength(kNpcCmdPosReq)), 0);
    Over(p).U8(kNpcCmdPosReq).U32(actorId);
    return p;
}

uint32_t ActorIdOf(const SServerMsg& msg) {
    // Reads bytes 1 to 4 without looking at the kind, so the result is an actor's id only if the
    // caller knows the message starts with one. A body under 5 bytes gives 0.
    return msg.body.size() >= 5 ? SByteReader(msg.body.data(), msg.body.size()).At<uint32_t>(1) : 0;
}

Bytes ScriptCallPacket(const std::string& name, const Bytes& packedArgs) {
    // The head is 1 family byte, 31 for the name and a closing 0, together 33. The arguments are
    // appended as they are and must already carry their tags.
    Bytes p(33 + packedArgs.size(), 0);
    Over(p).U8(0).Field(name, 31).U8(0).Bytes(packedArgs.data(), packedArgs.size());
    return p;
}

Bytes UseItemPacket(uint32_t itemId, uint32_t target, uint32_t param) {
    Bytes p(13, 0);
    Over(p).U8(12).U32(itemId).U32(target).U32(param);
    return p;
}

namespace {

// A whole number of 32 bits as a packed value; false for any other text.
bool PackNumber(const std::string& text, Bytes& out) {
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The empty text needs its own test, since its end pointer also stands on a NUL. "12a" fails
    // on the rest behind the digits. A refusal leaves out unchanged, which PackValues relies on
    // when it goes on to pack the word as text.
    if (text.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > int64_t{UINT32_MAX}) return false;
    // The tag decides how the 4 bytes are read: -1 and 4294967295 have the same bits but go out as
    // 'i' and 'u'.
    out.push_back(v < 0 ? 'i' : 'u');
    out.resize(out.size() + 4);
    Over(out).PutAt(out.size() - 4, uint32_t(v));
    return true;
}

}  // namespace

bool PackNumbers(const std::vector<std::string>& texts, Bytes& out) {
    out.clear();
    for (const std::string& text : texts) {
        // After a failure out still holds the numbers packed before the bad one. An empty list
        // succeeds and packs nothing.
        if (!PackNumber(text, out)) return false;
    }
    return true;
}

bool PackValues(const std::vector<std::string>& texts, Bytes& out) {
    out.clear();
    for (const std::string& word : texts) {
        // A word in double quotes is the text between them, even when it reads as a number.
        const bool quoted = word.size() >= 2 && word.front() == '"' && word.back() == '"';
        if (!quoted && PackNumber(word, out)) continue;
        const std::string text = quoted ? word.substr(1, word.size() - 2) : word;
        // A text: 's', its 16-bit length, its bytes and a NUL.
        if (text.size() > 0xFFFF) return false;
        const size_t at = out.size();
        // Growing comes before Over, as it may move the buffer. The zero fill supplies the closing
        // NUL, so "ab" takes 3 + 2 + 1 = 6 bytes.
        out.resize(at + 3 + text.size() + 1, 0);
        Over(out).Seek(at).U8('s').U16(uint16_t(text.size())).Bytes(text.data(), text.size());
    }
    return true;
}

bool ReadGroundObj(const SServerMsg& msg, SGroundObj& out) {
    // id, template (2), source actor, x, y, z, colour, mode and kind, name.
    if (msg.code != kMsgObjAdd || msg.body.size() < 25) return false;
    SByteReader in(msg.body.data(), msg.body.size());
    out.id = in.Skip(1).U32();
    // Jumps over the template and the source actor: 1 + 4 + 2 + 4 = 11.
    in.Seek(11);
    for (int32_t& v : out.pos) v = in.I32();
    // The kind is the upper half of the byte: 0x21 gives 2.
    out.kind = uint8_t(in.At<uint8_t>(24) >> 4);
    return true;
}

bool ReadHeldItem(const SServerMsg& msg, SHeldItem& out) {
    // flag, id, genre, detail, particular, level, room, x (2), y, durability (8), bind, count.
    if (msg.code != kMsgItem || msg.body.size() < 28) return false;
    SByteReader in(msg.body.data(), msg.body.size());
    out.id = in.Skip(2).U32();
    out.genre = in.U8();
    out.detail = in.U16();
    out.particular = in.U16();
    out.level = in.U16();
    out.room = in.U8();
    out.x = in.U16();
    out.y = in.U8();
    // The cursor stands behind y here, and the durability and bind fields in between are skipped
    // by reading at an absolute offset.
    out.count = in.At<uint16_t>(kHeldCountAt);
    // The whole message is kept, so fields not picked out here can still be read from it.
    out.body = msg.body;
    return true;
}

// False only when the head is wrong, and then out is untouched. Once the name is read the result
// is true, even if the arguments break off or hold an unknown tag; out then has what came before.
// Numbers and texts go to separate lists, so their order relative to one another is lost.
// Arguments 7, "ab", a table {1: 50} and then 9 give values {7}, texts {"ab"}, table {(1, 50)} and
// after {9}.
bool ReadClientCall(const SServerMsg& msg, SClientCall& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 3 || b[0] != kMsgClientCall) return false;
    // The name behind its length byte and ended by a NUL, then tagged numbers.
    SByteReader in(b.data(), b.size());
    const std::string_view name = in.Skip(1).Prefixed<uint8_t>();
    if (!in.Ok() || in.U8() != 0 || !in.Ok()) return false;
    out.name = name;
    out.values.clear();
    out.texts.clear();
    out.table.clear();
    out.after.clear();
    // A double holds every 32-bit integer exactly, signed or unsigned, so one type serves all
    // three tags.
    const auto number = [&in](uint8_t tag, double& value) {
        if ((tag != kPackInt && tag != kPackUint && tag != kPackFloat) || in.Left() < 4) return false;
        value = tag == kPackInt ? double(in.I32()) : tag == kPackUint ? double(in.U32()) : double(in.F32());
        return true;
    };
    double value = 0;
    // Four bytes are the smallest argument: an empty string with its tag, 16-bit length and NUL.
    while (in.Left() >= 4) {
        const uint8_t tag = in.U8();
        if (tag == kPackTable) break;
        if (tag == kPackString) {
            const std::string_view text = in.Prefixed<uint16_t>();
            if (in.U8() != 0 || !in.Ok()) return true;
            out.texts.emplace_back(text);
            continue;
        }
        if (!number(tag, value)) return true;
        out.values.push_back(value);
    }
    // A flat table of numbers, closed by nil, and the numbers after it.
    while (in.Left() >= 1) {
        double key = 0;
        const uint8_t tag = in.U8();
        if (tag == kPackNil) break;
        // Key and value each have their own tag. A pair that breaks off is not stored.
        if (!number(tag, key) || in.Left() < 1 || !number(in.U8(), value)) return true;
        out.table.emplace_back(key, value);
    }
    while (in.Left() >= 5 && number(in.U8(), value)) out.after.push_back(value);
    return true;
}

// Data that does not start with the batch byte is one message on its own. A malformed batch yields
// a single default message, and records already split off from it are discarded with out. A batch
// without records yields an empty vector. The decompressor is needed only for compressed batches
// and may be null otherwise.
std::vector<SServerMsg> Decode(const uint8_t* data, uint32_t len, ICompressor* lzo) {
    std::vector<SServerMsg> out;
    if (data == nullptr || len == 0) return {SServerMsg{}};
    if (data[0] != kBatchFamily) return {One(data, len, false)};
    // The second byte is 0 for plain records and 1 for compressed ones; other values are refused.
    if (len < 2 || data[1] > 1) return {SServerMsg{}};
    const bool compressed = data[1] == 1;
    // The unpacked records are copied out message by message: one area serves every batch.
    static thread_local Bytes room(kUnpackRoom);
    const uint8_t* records = data + 2;
    uint32_t n = len - 2;
    if (compressed) {
        // Holds the capacity going in and the unpacked size coming out, which then replaces n.
        uint32_t outLen = kUnpackRoom;
        if (lzo == nullptr || !lzo->DeCompress(room.data(), outLen, records, n)) return {SServerMsg{}};
        records = room.data();
        n = outLen;
    }
    SByteReader in(records, n);
    while (!in.AtEnd()) {
        const uint16_t size = in.U16();
        // A record is its 16-bit length and that many bytes. A null here means the length reaches
        // past the end of the batch.
        const uint8_t* record = in.Take(size);
        if (record == nullptr) return {SServerMsg{}};
        out.push_back(One(record, size, compressed));
    }
    return out;
}

Bytes MoveItemPacket(uint8_t srcPos, int16_t srcX, int16_t srcY, uint8_t dstPos, int16_t dstX, int16_t dstY) {
    // One type byte, then place, x and y for the source and again for the target: 1 + 5 + 5 = 11.
    Bytes p(11, 0);
    Over(p).U8(13).U8(srcPos).I16(srcX).I16(srcY).U8(dstPos).I16(dstX).I16(dstY);
    return p;
}

}  // namespace bot
