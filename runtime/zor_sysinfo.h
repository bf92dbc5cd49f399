// System information: processor description and load from /proc/cpuinfo and /proc/stat,
// network interfaces (address, hardware address, netmask, MTU) and their traffic from
// /proc/net/dev. SSysInfoInit fills the process-wide records once during platform start-up;
// the SGet... calls copy them into the caller's record and refresh only load and traffic.
// Safe from any thread; a caller's own record is sampled by that caller alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint32_t kMaxCpus = 32;
constexpr uint32_t kMaxNetCards = 4;

// Feature bits of _ZOR_CpuInfo::features.
constexpr uint32_t kCpuSse = 1;
constexpr uint32_t kCpuSse2 = 2;
constexpr uint32_t kCpuSsse3 = 4;
constexpr uint32_t kCpuSse41 = 8;
constexpr uint32_t kCpuSse42 = 16;
constexpr uint32_t kCpuMmx = 32;

struct _ZOR_CpuLoad {
    uint64_t lastIdle;  // idle ticks at the last sample
    uint32_t load;      // percent busy since the last sample
};

struct _ZOR_CpuInfo {
    _ZOR_CpuLoad cpus[kMaxCpus];
    char modelName[64];
    char vendor[16];
    char flags[512];
    uint32_t model;
    uint32_t family;
    uint32_t stepping;
    uint32_t features;
    uint32_t count;       // 1..32; 0 marks a record not yet filled
    uint32_t avgLoad;     // mean of the per-processor loads
    uint32_t lastSample;  // SGetMilliSecondes at the last load sample; 0 before the first
};

struct _ZOR_NetCard {
    uint32_t number;  // position in _ZOR_NetInfo::cards
    char addrText[20];
    uint32_t addr;  // network order
    uint8_t hwAddr[6];
    char hwText[20];  // "%02X-%02X-%02X-%02X-%02X-%02X"
    char maskText[20];
    uint32_t mask;  // network order
    uint32_t mtu;
    char name[64];
    uint32_t rxPackets;
    uint32_t txPackets;
    uint64_t rxBytes;  // at the last traffic sample
    uint64_t txBytes;
    uint32_t rxRate;  // bytes per second
    uint32_t txRate;
};

struct _ZOR_NetInfo {
    char hostName[64];
    char sysName[64];
    _ZOR_NetCard cards[kMaxNetCards];
    uint32_t count;
    uint32_t lastSample;  // Unix seconds of the last traffic sample
};

bool SSysInfoInit();

bool SGetCPUInfo(_ZOR_CpuInfo& info);
bool SGetCPULoad(_ZOR_CpuInfo& info);
void SGetCPUFeature(_ZOR_CpuInfo& info);

bool SGetNETInfo(_ZOR_NetInfo& info);
bool SGetNetBase(_ZOR_NetInfo& info);
bool SGetSysName(_ZOR_NetInfo& info);
bool SGetNetLoad(_ZOR_NetInfo& info);

// Reads at most size - 1 bytes of path into buf and terminates them; size becomes the count read.
bool SCacheProcFile(const char* path, char* buf, uint32_t& size);
// The same into buf, which is sized to the text and its terminator; limit bounds the read.
bool SReadProcFile(const char* path, std::vector<char>& buf, uint32_t limit);
// From text on, the first line that begins with key after leading spaces and tabs; null when none.
const char* SFindLine(const char* text, const char* key);
// The start of the line after the next line feed, or null.
const char* SNextLine(const char* text);

// The parsing steps behind the calls above, fed with the text of the /proc file.
// SParseCPUInfo fills the description, count and features from /proc/cpuinfo text.
bool SParseCPUInfo(const char* text, _ZOR_CpuInfo& info);
// One load sample from /proc/stat text at interval-clock time nowMs.
void SSampleCPULoad(const char* text, uint32_t nowMs, _ZOR_CpuInfo& info);
// One traffic sample from /proc/net/dev text at Unix time nowSec.
void SSampleNetLoad(const char* text, uint32_t nowSec, _ZOR_NetInfo& info);
// Asks query about each named interface in order and keeps, up to four, those it accepts.
using SNetCardQuery = bool (*)(const char* name, _ZOR_NetCard& card);
void SCollectNetCards(_ZOR_NetInfo& info, const char* const* names, size_t n, SNetCardQuery query);
// The system's answer for one interface: false for loopback, for an interface without an IPv4
// address, netmask or MTU, and for one whose hardware address is all zero.
bool SQueryNetCard(const char* name, _ZOR_NetCard& card);
