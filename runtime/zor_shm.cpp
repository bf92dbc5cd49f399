#include "runtime/zor_shm.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kMode = 0600;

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

}  // namespace

int32_t SShmNameKey(const char* name) {
    int32_t key = 0;
    if (name == nullptr) return 0;
    for (const char* p = name; *p != '\0'; ++p) key += static_cast<int8_t>(*p);
    return key;
}

int SShmCreate(const char* name, uint32_t size) {
    if (name == nullptr) return -1;
    key_t key = SShmNameKey(name);
    if (key == IPC_PRIVATE) return -1;
    int id = shmget(key, size, IPC_CREAT | IPC_EXCL | kMode);
    if (id >= 0) return id;
    if (errno != EEXIST) return -1;
    return Checked(shmget(key, size, kMode));
}

int SShmOpen(const char* name) {
    if (name == nullptr) return -1;
    key_t key = SShmNameKey(name);
    if (key == IPC_PRIVATE) return -1;
    return Checked(shmget(key, 0, kMode));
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
