#include "runtime/zor_shm.h"

#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "zor_childhold.h"
#include "zor_shmnames.h"

namespace {

constexpr uint32_t kSize = 4096;

// Removes a raw segment at the end of a test, whatever happened.
struct RawSegment {
    explicit RawSegment(int segment) : id(segment) {}
    ~RawSegment() { SShmClose(id); }
    int id;
};

// Two free names of this process that share a key: MD5's 31 bits meet after some 60,000
// names (the birthday bound), found in a moment.
std::pair<std::string, std::string> CollidingNames() {
    std::unordered_map<int32_t, std::string> seen;
    for (uint32_t i = 0; i < 2000000; ++i) {
        std::string name = "zcol-" + std::to_string(getpid()) + "-" + std::to_string(i);
        int32_t key = SShmNameKey(name.c_str());
        auto [at, added] = seen.emplace(key, name);
        if (!added && zortest::ShmKeyFree(key)) return {at->second, name};
    }
    return {};
}

TEST(Shm, NameKey) {
    EXPECT_EQ(SShmNameKey(""), 0);
    EXPECT_EQ(SShmNameKey(nullptr), 0);
    const char* names[] = {"abc", "cba", "bca", "a\xff", "\x80", "/srv/a/run", "/srv/b/run", "/srv/b/run_WR"};
    std::unordered_map<int32_t, std::string> keys;
    for (const char* name : names) {
        const int32_t key = SShmNameKey(name);
        EXPECT_GT(key, 0) << name;
        EXPECT_EQ(SShmNameKey(name), key) << name;
        // The same bytes in another order, or one directory name under other parents, differ.
        EXPECT_TRUE(keys.emplace(key, name).second) << name << " meets " << keys[key];
    }
}

TEST(Shm, CreatedForTheOwnerOnlyAndSharedBetweenAttachments) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    int id = SShmCreate(name.c_str(), kSize);
    ASSERT_GE(id, 0);
    RawSegment guard(id);
    shmid_ds info{};
    ASSERT_EQ(shmctl(id, IPC_STAT, &info), 0);
    EXPECT_EQ(info.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(info.shm_perm.uid, geteuid());
    EXPECT_EQ(info.shm_perm.__key, SShmNameKey(name.c_str()));
    EXPECT_EQ(SShmGetSize(id), kSize + name.size() + 8) << "the name's record follows the size asked for";

    // The same name reaches the same segment; the same bytes in another order do not.
    std::string shuffled(name.rbegin(), name.rend());
    EXPECT_EQ(SShmCreate(name.c_str(), kSize), id);
    EXPECT_EQ(SShmOpen(shuffled.c_str()), -1);
    EXPECT_EQ(SShmCreate(name.c_str(), kSize * 2), -1);  // larger than the existing one

    auto* a = static_cast<char*>(SShmMap(id));
    auto* b = static_cast<char*>(SShmMap(SShmOpen(name.c_str())));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    std::strcpy(a, "seen through both");
    EXPECT_STREQ(b, "seen through both");
    EXPECT_TRUE(SShmUnmap(a));
    EXPECT_TRUE(SShmUnmap(b));
    EXPECT_FALSE(SShmUnmap(b));

    SShmClose(id);
    EXPECT_EQ(SShmOpen(name.c_str()), -1);
}

// A key that two names share is told apart by the name the segment records: the second name
// can neither take nor open the first one's segment.
TEST(Shm, ACollidingNameIsRefused) {
    auto [first, second] = CollidingNames();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(SShmNameKey(first.c_str()), SShmNameKey(second.c_str()));
    int id = SShmCreate(first.c_str(), kSize);
    ASSERT_GE(id, 0);
    RawSegment guard(id);
    EXPECT_EQ(SShmCreate(second.c_str(), kSize), -1) << first << " / " << second;
    EXPECT_EQ(SShmOpen(second.c_str()), -1);
    EXPECT_EQ(SShmOpen(first.c_str()), id);
    EXPECT_EQ(SShmCreate(first.c_str(), kSize), id);
}

// A peer of another kind makes its segment under the key alone, with no record: it is opened,
// but not taken over by a creator, which cannot tell whose it is.
TEST(Shm, ASegmentWithoutRecordIsOpenedOnItsKey) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    int id = shmget(SShmNameKey(name.c_str()), kSize, IPC_CREAT | IPC_EXCL | 0600);
    ASSERT_GE(id, 0);
    RawSegment guard(id);
    EXPECT_EQ(SShmOpen(name.c_str()), id);
    EXPECT_EQ(SShmCreate(name.c_str(), 16), -1);
}

// The holder is another process attached beside the creator; the creator attaching again, or
// a child of its that inherits the attachment, is none.
TEST(Shm, HolderIsAnotherProcessAttachedBesideTheCreator) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(SShmHolder(name.c_str()), 0);  // no segment
    int id = SShmCreate(name.c_str(), kSize);
    ASSERT_GE(id, 0);
    RawSegment guard(id);
    void* creator = SShmMap(id);
    ASSERT_NE(creator, nullptr);
    void* again = SShmMap(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SShmHolder(name.c_str()), 0);
    {
        zortest::SChildHold forked([] { return true; });  // keeps the creator's attachments
        ASSERT_TRUE(forked.Taken());
        EXPECT_EQ(SShmHolder(name.c_str()), 0);
    }
    SShmUnmap(again);
    {
        zortest::SChildHold other([&] { return SShmMap(SShmOpen(name.c_str())) != nullptr; });
        ASSERT_TRUE(other.Taken());
        EXPECT_EQ(SShmHolder(name.c_str()), other.Pid());
        other.Release();
        EXPECT_EQ(SShmHolder(name.c_str()), 0);
    }
    SShmUnmap(creator);
}

TEST(Shm, MissingArgumentsAndSegments) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(SShmCreate(nullptr, kSize), -1);
    EXPECT_EQ(SShmCreate("", kSize), -1);  // key 0 never names a segment
    EXPECT_EQ(SShmOpen(nullptr), -1);
    EXPECT_EQ(SShmOpen(""), -1);
    EXPECT_EQ(SShmOpen(name.c_str()), -1);
    EXPECT_EQ(SShmMap(-1), nullptr);
    EXPECT_FALSE(SShmUnmap(nullptr));
    EXPECT_EQ(SShmGetSize(-1), 0u);
    SShmClose(-1);
}

constexpr uid_t kOtherUser = 54321;

// A segment under name's key made outside SShmCreate, then given mode and (as root) owner.
int ForeignSegment(const std::string& name, mode_t mode, uid_t owner) {
    int id = shmget(SShmNameKey(name.c_str()), kSize, IPC_CREAT | IPC_EXCL | 0600);
    if (id < 0) return -1;
    shmid_ds info{};
    shmctl(id, IPC_STAT, &info);
    info.shm_perm.mode = mode;
    info.shm_perm.uid = owner;
    if (shmctl(id, IPC_SET, &info) != 0) {
        SShmClose(id);
        return -1;
    }
    return id;
}

TEST(Shm, ForeignSegmentsAreRefused) {
    const struct {
        const char* what;
        mode_t mode;
        bool otherOwner;
    } cases[] = {
        {"readable by others", 0644, false},
        {"writable by the group", 0660, false},
        {"writable by others", 0602, false},
        {"owned by another user", 0600, true},
    };
    for (const auto& c : cases) {
        if (c.otherOwner && geteuid() != 0) continue;  // only root can hand a segment over
        std::string name = zortest::FreeShmName();
        ASSERT_FALSE(name.empty());
        int id = ForeignSegment(name, c.mode, c.otherOwner ? kOtherUser : geteuid());
        ASSERT_GE(id, 0) << c.what;
        RawSegment guard(id);
        EXPECT_EQ(SShmOpen(name.c_str()), -1) << c.what;
        EXPECT_EQ(SShmCreate(name.c_str(), kSize), -1) << c.what;
        EXPECT_EQ(SShmGetSize(id), 0u) << c.what;
    }
}

// A segment that root created and then gave to another user is refused by that user too:
// it did not create it.
TEST(Shm, SegmentCreatedByAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    int id = ForeignSegment(name, 0600, kOtherUser);
    ASSERT_GE(id, 0);
    RawSegment guard(id);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool asOwner = seteuid(kOtherUser) == 0;
        _exit(asOwner && SShmOpen(name.c_str()) == -1 && SShmCreate(name.c_str(), kSize) == -1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
