// The "FriendsList" role record: reading every version (1: 15-byte groups and 75-byte friends,
// 2: 15-byte groups and 80-byte friends, 3: 35-byte groups and 80-byte friends) into plain
// values, and writing a list in version 3. Plain functions on caller buffers; safe from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "social/zor_friendproto.h"

class SPlayerFriends;

struct SFrdRecordGroup {
    char name[frdproto::kGroupNameField] = {};
    uint32_t id = 0;
};

struct SFrdRecordFriend {
    char name[frdproto::kNameField] = {};
    uint8_t profession = 0;
    uint8_t level = 0;
    uint32_t group = 0;
    char recordId[frdproto::kRecordIdField] = {};
    uint8_t tbowlCnt = 0;
};

struct SFrdRecord {
    uint8_t version = 0;
    char mood[frdproto::kMoodField] = {};
    std::vector<SFrdRecordGroup> groups;
    std::vector<SFrdRecordFriend> friends;
};

// False for a damaged record: shorter than its header and the group records it declares. A
// friend record that does not fit in what is left is dropped.
bool SReadFrdRecord(const uint8_t* data, size_t length, SFrdRecord& out);
// Version 3 of the list into buf: the groups in id order, the friends outside the contact group
// in name order, while room is left for a whole record. The length written.
size_t SWriteFrdRecord(const SPlayerFriends& list, const char* mood, uint8_t* buf, size_t room);
