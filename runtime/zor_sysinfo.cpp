#include "runtime/zor_sysinfo.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/zor_time.h"

namespace {

// The process-wide records; the mutex covers their filling and copying, which start-up does
// first and unique-id generation may repeat from any thread while no interface was found.
std::mutex g_SysInfoLock;
_ZOR_CpuInfo g_CpuInfo;
_ZOR_NetInfo g_NetInfo;

// Read limits: /proc/cpuinfo takes about 1.5 KiB per processor, so 32 processors need far
// more than 32 KiB; /proc/net/dev grows with every interface of the host.
constexpr uint32_t kCpuInfoLimit = 1 << 20;
constexpr uint32_t kStatLimit = 16384;
constexpr uint32_t kNetDevLimit = 65536;

// Copies src into a terminated field of n bytes, cut to fit.
void CopyField(char* dst, size_t n, const char* src) {
    snprintf(dst, n, "%s", src);
}

// Scans the value of key after its colon, searching from `from`; returns the matched line or
// `from` when the key is missing, so that the next key is searched from the same place.
const char* ScanAfter(const char* from, const char* key, const char* format, void* out) {
    const char* line = SFindLine(from, key);
    if (line == nullptr) return from;
    sscanf(line, format, out);
    return line;
}

bool HasFlag(const char* flags, const char* word) {
    size_t len = strlen(word);
    for (const char* p = strstr(flags, word); p != nullptr; p = strstr(p + 1, word)) {
        // The flag must start a word and be followed by a space.
        if ((p == flags || p[-1] == ' ') && p[len] == ' ') return true;
    }
    return false;
}

uint32_t IPv4Of(const ifreq& req) {
    return reinterpret_cast<const sockaddr_in*>(&req.ifr_addr)->sin_addr.s_addr;
}

void AddrText(uint32_t addr, char* out, size_t n) {
    in_addr a{};
    a.s_addr = addr;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof(text));
    CopyField(out, n, text);
}

}  // namespace

bool SReadProcFile(const char* path, std::vector<char>& buf, uint32_t limit) {
    buf.resize(limit);
    uint32_t size = limit;
    if (!SCacheProcFile(path, buf.data(), size)) return false;
    buf.resize(size + 1);
    return true;
}

bool SCacheProcFile(const char* path, char* buf, uint32_t& size) {
    if (path == nullptr || buf == nullptr || size == 0) return false;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) return false;
    size_t got = 0;
    while (got < size - 1) {
        size_t n = fread(buf + got, 1, size - 1 - got, f);
        if (n == 0) break;
        got += n;
    }
    fclose(f);
    buf[got] = 0;
    size = static_cast<uint32_t>(got);
    return true;
}

const char* SFindLine(const char* text, const char* key) {
    if (text == nullptr || key == nullptr) return nullptr;
    size_t len = strlen(key);
    for (const char* line = text; line != nullptr; line = SNextLine(line)) {
        const char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        if (strncmp(p, key, len) == 0) return line;
    }
    return nullptr;
}

const char* SNextLine(const char* text) {
    if (text == nullptr) return nullptr;
    const char* lf = strchr(text, '\n');
    return lf == nullptr ? nullptr : lf + 1;
}

void SGetCPUFeature(_ZOR_CpuInfo& info) {
    static const struct {
        const char* word;
        uint32_t bit;
    } kFlags[] = {{"mmx", kCpuMmx},     {"sse", kCpuSse},      {"sse2", kCpuSse2},
                  {"ssse3", kCpuSsse3}, {"sse4_1", kCpuSse41}, {"sse4_2", kCpuSse42}};
    info.features = 0;
    for (const auto& f : kFlags)
        if (HasFlag(info.flags, f.word)) info.features |= f.bit;
}

bool SParseCPUInfo(const char* text, _ZOR_CpuInfo& info) {
    const char* at = SFindLine(text, "processor");
    if (at == nullptr) return false;
    at = ScanAfter(at, "vendor_id", "%*[^:]: %15[^\n]", info.vendor);
    at = ScanAfter(at, "cpu family", "%*[^:]:%u", &info.family);
    at = ScanAfter(at, "model", "%*[^:]:%u", &info.model);
    at = ScanAfter(at, "model name", "%*[^:]: %63[^\n]", info.modelName);
    at = ScanAfter(at, "stepping", "%*[^:]:%u", &info.stepping);
    ScanAfter(at, "flags", "%*[^:]: %500[^\n]", info.flags);

    uint32_t count = 1;
    for (const char* p = SFindLine(SNextLine(SFindLine(text, "processor")), "processor");
         p != nullptr && count < kMaxCpus; p = SFindLine(SNextLine(p), "processor"))
        ++count;
    info.count = count;
    SGetCPUFeature(info);
    return true;
}

void SSampleCPULoad(const char* text, uint32_t nowMs, _ZOR_CpuInfo& info) {
    if (info.lastSample == 0) info.lastSample = nowMs;
    uint32_t elapsed = nowMs - info.lastSample;
    uint32_t count = info.count < kMaxCpus ? info.count : kMaxCpus;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        char key[16];
        snprintf(key, sizeof(key), "cpu%u ", i);
        const char* line = SFindLine(text, key);
        unsigned long long ticks = 0;
        // A processor missing from the file (taken offline) keeps its last figures.
        if (line == nullptr || sscanf(line, "%*s%*u%*u%*u%llu", &ticks) != 1) {
            sum += info.cpus[i].load;
            continue;
        }
        uint64_t idle = ticks >= info.cpus[i].lastIdle ? ticks - info.cpus[i].lastIdle : 0;
        info.cpus[i].lastIdle = ticks;
        uint64_t share = idle * 100 / (elapsed / 10 + 1);
        info.cpus[i].load = static_cast<uint32_t>(100 - (share < 100 ? share : 100));
        sum += info.cpus[i].load;
    }
    info.avgLoad = count == 0 ? 0 : sum / count;
    info.lastSample = nowMs;
}

bool SGetCPULoad(_ZOR_CpuInfo& info) {
    std::vector<char> text;
    if (!SReadProcFile("/proc/stat", text, kStatLimit)) return false;
    SSampleCPULoad(text.data(), SGetMilliSecondes(), info);
    return true;
}

bool SGetCPUInfo(_ZOR_CpuInfo& info) {
    {
        std::lock_guard<std::mutex> guard(g_SysInfoLock);
        if (g_CpuInfo.count == 0) {
            std::vector<char> text;
            _ZOR_CpuInfo fresh{};
            if (!SReadProcFile("/proc/cpuinfo", text, kCpuInfoLimit) || !SParseCPUInfo(text.data(), fresh))
                return false;
            SGetCPULoad(fresh);
            g_CpuInfo = fresh;
            info = g_CpuInfo;
            return true;
        }
        if (info.count == 0) info = g_CpuInfo;
    }
    return SGetCPULoad(info);
}

void SCollectNetCards(_ZOR_NetInfo& info, const char* const* names, size_t n, SNetCardQuery query) {
    info.count = 0;
    for (size_t i = 0; i < n && info.count < kMaxNetCards; ++i) {
        _ZOR_NetCard card{};
        if (names[i] == nullptr || !query(names[i], card)) continue;
        card.number = info.count;
        CopyField(card.name, sizeof(card.name), names[i]);
        info.cards[info.count++] = card;
    }
}

bool SQueryNetCard(const char* name, _ZOR_NetCard& card) {
    if (name == nullptr || strlen(name) >= IFNAMSIZ) return false;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq req{};
    auto ask = [&](unsigned long request) {
        memset(&req, 0, sizeof(req));
        memcpy(req.ifr_name, name, strlen(name));
        return ioctl(fd, request, &req) == 0;
    };
    bool ok = ask(SIOCGIFFLAGS) && (req.ifr_flags & IFF_LOOPBACK) == 0;
    if (ok && (ok = ask(SIOCGIFADDR))) card.addr = IPv4Of(req);
    if (ok && (ok = ask(SIOCGIFHWADDR))) memcpy(card.hwAddr, req.ifr_hwaddr.sa_data, 6);
    if (ok && (ok = ask(SIOCGIFNETMASK))) card.mask = IPv4Of(req);
    if (ok && (ok = ask(SIOCGIFMTU))) card.mtu = static_cast<uint32_t>(req.ifr_mtu);
    close(fd);
    static const uint8_t kZero[6] = {};
    if (!ok || memcmp(card.hwAddr, kZero, 6) == 0) return false;
    AddrText(card.addr, card.addrText, sizeof(card.addrText));
    AddrText(card.mask, card.maskText, sizeof(card.maskText));
    const uint8_t* h = card.hwAddr;
    snprintf(card.hwText, sizeof(card.hwText), "%02X-%02X-%02X-%02X-%02X-%02X", h[0], h[1], h[2], h[3], h[4],
             h[5]);
    return true;
}

bool SGetNetBase(_ZOR_NetInfo& info) {
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    CopyField(info.hostName, sizeof(info.hostName), host);

    std::vector<const char*> names;
    struct if_nameindex* list = if_nameindex();
    for (struct if_nameindex* p = list; p != nullptr && p->if_index != 0; ++p) names.push_back(p->if_name);
    SCollectNetCards(info, names.data(), names.size(), SQueryNetCard);
    if (list != nullptr) if_freenameindex(list);
    return true;
}

bool SGetSysName(_ZOR_NetInfo& info) {
    utsname u{};
    if (uname(&u) != 0) return false;
    std::string name = std::string(u.sysname) + "_" + u.machine + "_" + u.release;
    CopyField(info.sysName, sizeof(info.sysName), name.c_str());
    return true;
}

void SSampleNetLoad(const char* text, uint32_t nowSec, _ZOR_NetInfo& info) {
    uint32_t elapsed = nowSec > info.lastSample ? nowSec - info.lastSample : 1;
    info.lastSample = nowSec;
    uint32_t count = info.count < kMaxNetCards ? info.count : kMaxNetCards;
    for (uint32_t i = 0; i < count; ++i) {
        _ZOR_NetCard& card = info.cards[i];
        char key[sizeof(card.name) + 1];
        snprintf(key, sizeof(key), "%s:", card.name);
        const char* line = SFindLine(text, key);
        unsigned long long rxBytes = 0, txBytes = 0;
        unsigned rxPackets = 0, txPackets = 0;
        if (line == nullptr || sscanf(line, "%*[^:]:%llu%u%*u%*u%*u%*u%*u%*u%llu%u", &rxBytes, &rxPackets,
                                      &txBytes, &txPackets) != 4)
            continue;
        // A counter that went back (interface reset) gives a rate of 0 rather than a wrapped one.
        card.rxRate = rxBytes >= card.rxBytes ? static_cast<uint32_t>((rxBytes - card.rxBytes) / elapsed) : 0;
        card.txRate = txBytes >= card.txBytes ? static_cast<uint32_t>((txBytes - card.txBytes) / elapsed) : 0;
        card.rxBytes = rxBytes;
        card.txBytes = txBytes;
        card.rxPackets = rxPackets;
        card.txPackets = txPackets;
    }
}

bool SGetNetLoad(_ZOR_NetInfo& info) {
    std::vector<char> text;
    if (!SReadProcFile("/proc/net/dev", text, kNetDevLimit)) return false;
    SSampleNetLoad(text.data(), static_cast<uint32_t>(time(nullptr)), info);
    return true;
}

bool SGetNETInfo(_ZOR_NetInfo& info) {
    {
        std::lock_guard<std::mutex> guard(g_SysInfoLock);
        if (g_NetInfo.count == 0) {
            SGetNetBase(g_NetInfo);
            SGetSysName(g_NetInfo);
        }
        if (info.count == 0) info = g_NetInfo;
    }
    return SGetNetLoad(info);
}

bool SSysInfoInit() {
    _ZOR_CpuInfo cpu{};
    _ZOR_NetInfo net{};
    SGetCPUInfo(cpu);
    SGetNETInfo(net);
    return true;
}
