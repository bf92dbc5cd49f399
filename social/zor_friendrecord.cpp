/*
 * Converts between the stored bytes of a friends record and plain values. Both directions walk a
 * head of version, mood and two counts, then the groups, then the friends. Reading picks the
 * record lengths from the version byte, so older layouts land in the same structs, while writing
 * takes a live list and produces the current version.
 */
#include "social/zor_friendrecord.h"

#include "runtime/zor_bytecodec.h"
#include "social/zor_friend.h"

using namespace frdproto;

bool SReadFrdRecord(const uint8_t* data, size_t length, SFrdRecord& out) {
    out = SFrdRecord{};
    SByteReader in(data, length);
    out.version = in.U8();
    in.Text(out.mood, sizeof out.mood);
    const uint8_t groups = in.U8();
    const uint8_t friends = in.U8();
    const size_t groupLen = out.version >= 3 ? kRecordGroup : kRecordGroupOld;
    const size_t groupName = out.version >= 3 ? kGroupNameField : kOldGroupNameField;
    // Checks the declared group count against the bytes left before any group is read: 70 bytes
    // left hold two 35-byte groups, so a count of 3 fails here.
    if (!in.Ok() || in.Left() / groupLen < groups) return false;
    for (uint8_t i = 0; i < groups; ++i) {
        SFrdRecordGroup& g = out.groups.emplace_back();
        in.Text(g.name, groupName);
        g.id = in.U32();
    }
    const size_t friendLen = out.version >= 2 ? kRecordFriend : kRecordFriendOld;
    for (uint8_t i = 0; i < friends && in.Left() >= friendLen; ++i) {
        // A reader of its own for each friend keeps the outer position on record boundaries,
        // whatever fields are left unread inside.
        SByteReader rec(in.Take(friendLen), friendLen);
        SFrdRecordFriend& f = out.friends.emplace_back();
        rec.Text(f.name, sizeof f.name).Skip(1);
        f.profession = rec.U8();
        f.level = rec.U8();
        rec.Skip(1);
        f.group = rec.U32();
        rec.Text(f.recordId, sizeof f.recordId);
        // The shorter old record ends before this byte, so tbowlCnt keeps its 0.
        if (friendLen == kRecordFriend) f.tbowlCnt = rec.U8();
    }
    return true;
}

size_t SWriteFrdRecord(const SPlayerFriends& list, const char* mood, uint8_t* buf, size_t room) {
    SByteWriter out(buf, room);
    // The two zeros hold the place of the counts, which are not known until both loops have ended.
    out.U8(kRecordVersion).Text(mood, kMoodField).U8(0).U8(0);
    uint8_t groups = 0;
    uint8_t friends = 0;
    for (const auto& [id, group] : list.Groups()) {
        if (out.Left() < kRecordGroup) break;
        out.Text(group.name, kGroupNameField).U32(id);
        ++groups;
    }
    for (const auto& [name, info] : list.Friends()) {
        if (info.group == kGroupContact) continue;
        if (out.Left() < kRecordFriend || friends == kMaxSaved) break;
        out.Text(name.c_str(), kNameField)
            .U8(uint8_t(info.rt.online))
            .U8(uint8_t(info.rt.profession))
            .U8(uint8_t(info.rt.level))
            .U8(uint8_t(info.rt.map))
            .U32(info.group)
            .Text(info.recordId, kRecordIdField)
            .U8(uint8_t(info.rt.tbowlCnt))
            .U32(0);
        ++friends;
    }
    if (!out.Ok()) return 0;
    // The counts fill the last two bytes of the head.
    out.PutAt<uint8_t>(kRecordHead - 2, groups).PutAt<uint8_t>(kRecordHead - 1, friends);
    return out.Pos();
}
