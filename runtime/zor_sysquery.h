// On-demand system queries: memory (/proc/meminfo), space of the mounted disks
// (/proc/mounts and the file systems' own figures), the running processes (/proc/<pid>/stat,
// status and statm) and the display adapters (the VGA lines of lspci). Unlike the records of
// zor_sysinfo.h nothing is kept: each call reads the system afresh into the caller's record.
// The parsing steps take the files' text, so that tests feed their own. Safe from any thread.
#pragma once

#include <cstdint>

struct _ZOR_MemInfo {
    uint64_t totalKB;  // MemTotal
    uint64_t freeKB;   // MemFree
};

// Memory figures from /proc/meminfo text; false unless both are there.
bool SParseMEMInfo(const char* text, _ZOR_MemInfo& info);
bool SGetMEMInfo(_ZOR_MemInfo& info);

constexpr uint32_t kMaxDisks = 16;

struct _ZOR_DiskEntry {
    char device[64];
    char mountPoint[256];
    char type[16];
    uint64_t totalBytes;
    uint64_t freeBytes;
    uint64_t availBytes;  // free to a user without privileges
};

struct _ZOR_DiskInfo {
    _ZOR_DiskEntry disks[kMaxDisks];
    uint32_t count;
};

// Fills the space figures of the file system mounted at mountPoint; false when it cannot be asked.
using SDiskSpaceQuery = bool (*)(const char* mountPoint, _ZOR_DiskEntry& disk);
// The mounts of /proc/mounts text whose source is a disk device (a path under /dev/), one
// entry per device at its first mount point, up to kMaxDisks, each with the figures query
// gives; a mount query refuses is left out. Returns the count.
uint32_t SCollectDisks(const char* mountsText, _ZOR_DiskInfo& info, SDiskSpaceQuery query);
// The system's answer for one mount point.
bool SQueryDiskSpace(const char* mountPoint, _ZOR_DiskEntry& disk);
// False when /proc/mounts cannot be read.
bool SGetDISKInfo(_ZOR_DiskInfo& info);

struct _ZOR_ProcInfo {
    int32_t pid;
    int32_t ppid;
    char name[64];
    char state;  // R, S, D, Z, T, ...
    uint32_t uid;
    uint32_t threads;
    uint64_t vmBytes;   // virtual size
    uint64_t rssBytes;  // resident
    uint64_t userTicks;
    uint64_t systemTicks;
};

// One process from the texts of its stat, status and statm files (statm counts pages of
// pageSize bytes); false when any of them lacks its figures.
bool SParseProcFiles(const char* stat, const char* status, const char* statm, uint64_t pageSize,
                     _ZOR_ProcInfo& info);
// Up to max running processes in the order /proc lists them; count becomes the number
// stored. A process that ends while it is read is left out. False when /proc cannot be listed.
bool SGetPROCList(_ZOR_ProcInfo* list, uint32_t max, uint32_t& count);

constexpr uint32_t kMaxDisplays = 4;

struct _ZOR_DispInfo {
    char names[kMaxDisplays][128];  // the adapter's description after its class
    uint32_t count;
};

// The adapters of lspci output text: each line naming VGA, up to kMaxDisplays.
void SParseDISPInfo(const char* text, _ZOR_DispInfo& info);
// Runs lspci (no shell) for at most a few seconds; false when it gives no adapter.
bool SGetDISPInfo(_ZOR_DispInfo& info);
