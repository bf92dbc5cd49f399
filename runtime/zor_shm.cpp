#include "runtime/zor_shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/zor_md5.h"

namespace {

constexpr int kMode = 0600;
// The name's record, last in the segment: the name's bytes, their count and this mark,
// both unsigned 32-bit in host order.
constexpr uint32_t kRecordMark = 0x4d4e535a;  // "ZSNM"
constexpr uint32_t kRecordTail = 8;
constexpr uint32_t kMaxRecordedName = 4096;

// Owned and created by our effective user, and no access for group or others.
bool OwnSegment(int id, shmid_ds* info) {
    if (id < 0 || shmctl(id, IPC_STAT, info) != 0) return false;
    uid_t me = geteuid();
    return info->shm_perm.uid == me && info->shm_perm.cuid == me && (info->shm_perm.mode & 077) == 0;
}

int Checked(int id) {
    shmid_ds info{};
    return OwnSegment(id, &info) ? id : -1;
}

enum class Record { kNone, kSame, kOther };

// What the record at the end of our own segment id says about name.
Record ReadRecord(int id, const char* name) {
    shmid_ds info{};
    if (!OwnSegment(id, &info) || info.shm_segsz < kRecordTail) return Record::kNone;
    void* address = SShmMap(id);
    if (address == nullptr) return Record::kNone;
    const auto* base = static_cast<const uint8_t*>(address);
    const uint64_t size = info.shm_segsz;
    uint32_t length = 0, mark = 0;
    memcpy(&length, base + size - kRecordTail, 4);
    memcpy(&mark, base + size - kRecordTail + 4, 4);
    Record seen = Record::kNone;
    if (mark == kRecordMark && length <= kMaxRecordedName && length <= size - kRecordTail) {
        const char* recorded = reinterpret_cast<const char*>(base + size - kRecordTail - length);
        seen = strlen(name) == length && memcmp(recorded, name, length) == 0 ? Record::kSame : Record::kOther;
    }
    SShmUnmap(address);
    return seen;
}

bool WriteRecord(int id, const char* name) {
    shmid_ds info{};
    if (!OwnSegment(id, &info)) return false;
    void* address = SShmMap(id);
    if (address == nullptr) return false;
    auto* base = static_cast<uint8_t*>(address);
    const uint32_t length = static_cast<uint32_t>(strlen(name));
    uint8_t* end = base + info.shm_segsz;
    memcpy(end - kRecordTail - length, name, length);
    memcpy(end - kRecordTail, &length, 4);
    memcpy(end - 4, &kRecordMark, 4);
    return SShmUnmap(address);
}

}  // namespace

int32_t SShmNameKey(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    unsigned char digest[16];
    SMD5_CONTEX ctx;
    SMD5_Init(&ctx);
    SMD5_Update(&ctx, reinterpret_cast<const unsigned char*>(name), static_cast<int>(strlen(name)));
    SMD5_Finish(&ctx, digest);
    uint32_t bits = 0;
    memcpy(&bits, digest, 4);
    bits &= 0x7fffffffu;
    return bits == 0 ? 1 : static_cast<int32_t>(bits);
}

int SShmCreate(const char* name, uint32_t size) {
    key_t key = SShmNameKey(name);
    if (key == IPC_PRIVATE) return -1;
    const size_t length = strlen(name);
    if (length > kMaxRecordedName || size > UINT32_MAX - kRecordTail - length) return -1;
    const size_t total = size + length + kRecordTail;
    int id = shmget(key, total, IPC_CREAT | IPC_EXCL | kMode);
    if (id >= 0) {
        if (WriteRecord(id, name)) return id;
        SShmClose(id);
        return -1;
    }
    if (errno != EEXIST) return -1;
    // Taken again only when it is ours under this very name: after a crash of its creator.
    id = Checked(shmget(key, total, kMode));
    return ReadRecord(id, name) == Record::kSame ? id : -1;
}

int SShmOpen(const char* name) {
    key_t key = SShmNameKey(name);
    if (key == IPC_PRIVATE) return -1;
    int id = Checked(shmget(key, 0, kMode));
    return ReadRecord(id, name) == Record::kOther ? -1 : id;
}

pid_t SShmHolder(const char* name) {
    key_t key = SShmNameKey(name);
    if (key == IPC_PRIVATE) return 0;
    shmid_ds info{};
    // The creator attaching again, or a child of its inheriting the attachment, holds nothing.
    if (!OwnSegment(shmget(key, 0, kMode), &info) || info.shm_nattch < 2 || info.shm_lpid == info.shm_cpid)
        return 0;
    return info.shm_lpid;
}

uint64_t SShmGetSize(int id) {
    shmid_ds info{};
    return OwnSegment(id, &info) ? info.shm_segsz : 0;
}

void* SShmMap(int id) {
    if (id < 0) return nullptr;
    void* address = shmat(id, nullptr, 0);
    return address == reinterpret_cast<void*>(-1) ? nullptr : address;
}

bool SShmUnmap(void* address) {
    return address != nullptr && shmdt(address) == 0;
}

void SShmClose(int id) {
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);
}
