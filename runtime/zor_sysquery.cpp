#include "runtime/zor_sysquery.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_pipe.h"
#include "runtime/zor_process.h"
#include "runtime/zor_strutil.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_time.h"

namespace {

// Read limits: /proc/mounts grows with every mount (containers have many); a process's
// files are small.
constexpr uint32_t kMemInfoLimit = 16384;
constexpr uint32_t kMountsLimit = 1 << 20;
constexpr uint32_t kProcFileLimit = 8192;
// lspci's output and the time it may take before it is ended.
constexpr size_t kDispOutputLimit = 65536;
constexpr uint32_t kDispPatienceMs = 5000;

bool ScanKey(const char* text, const char* key, const char* format, void* out) {
    const char* line = SFindLine(text, key);
    return line != nullptr && sscanf(line, format, out) == 1;
}

// Copies the next space-separated field of a /proc/mounts line into out (cut to size - 1),
// turning the octal escapes of spaces, tabs, line feeds and backslashes back into bytes.
const char* MountField(const char* at, char* out, size_t size) {
    while (*at == ' ') ++at;
    size_t n = 0;
    for (; *at != 0 && *at != ' ' && *at != '\n'; ++at) {
        char c = *at;
        if (c == '\\' && at[1] >= '0' && at[1] <= '3' && at[2] >= '0' && at[2] <= '7' && at[3] >= '0' &&
            at[3] <= '7') {
            c = static_cast<char>((at[1] - '0') * 64 + (at[2] - '0') * 8 + (at[3] - '0'));
            at += 3;
        }
        if (n + 1 < size) out[n++] = c;
    }
    out[n] = 0;
    return at;
}

// Runs argv with its output on a pipe and collects at most limit bytes of it, waiting at
// most ms in all; a program still running then is killed. False when it could not start.
bool CommandOutput(const char* const* argv, std::string& out, size_t limit, uint32_t ms) {
    SPIPEHANDLE output;
    if (!SPipeCreate(output)) return false;
    int32_t in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int32_t parentEnds[2] = {output.readFd, -1};
    int32_t pid = SProcessCreate(argv, output.writeFd, in, parentEnds, 0);
    output.writeFd = -1;  // closed by SProcessCreate
    if (pid < 0) {
        SPipeClose(output);
        return false;
    }
    const uint32_t start = SGetMilliSecondes();
    char buf[4096];
    for (;;) {
        uint32_t spent = SGetMilliSecondes() - start;
        pollfd p{output.readFd, POLLIN, 0};
        if (spent >= ms || poll(&p, 1, static_cast<int>(ms - spent)) <= 0) break;
        uint32_t got = 0;
        if (!SPipeRead(output, buf, sizeof buf, &got)) break;  // the end of its output
        out.append(buf, std::min<size_t>(got, limit - std::min(limit, out.size())));
    }
    SPipeClose(output);
    // A program that closed its output is let end by itself within the time left.
    const uint32_t spent = SGetMilliSecondes() - start;
    int32_t code = 0;
    if (!SProcessWait(pid, &code, spent < ms ? ms - spent : 0)) {
        SProcessKill(pid);
        SProcessWait(pid, &code, kProcessWaitForever);
    }
    return true;
}

}  // namespace

bool SParseMEMInfo(const char* text, _ZOR_MemInfo& info) {
    unsigned long long total = 0, free = 0;
    if (!ScanKey(text, "MemTotal:", "%*[^:]:%llu", &total) ||
        !ScanKey(text, "MemFree:", "%*[^:]:%llu", &free))
        return false;
    info.totalKB = total;
    info.freeKB = free;
    return true;
}

bool SGetMEMInfo(_ZOR_MemInfo& info) {
    std::vector<char> text;
    return SReadProcFile("/proc/meminfo", text, kMemInfoLimit) && SParseMEMInfo(text.data(), info);
}

uint32_t SCollectDisks(const char* mountsText, _ZOR_DiskInfo& info, SDiskSpaceQuery query) {
    info.count = 0;
    for (const char* line = mountsText; line != nullptr && *line != 0 && info.count < kMaxDisks;
         line = SNextLine(line)) {
        _ZOR_DiskEntry disk{};
        const char* at = MountField(line, disk.device, sizeof disk.device);
        at = MountField(at, disk.mountPoint, sizeof disk.mountPoint);
        MountField(at, disk.type, sizeof disk.type);
        if (strncmp(disk.device, "/dev/", 5) != 0 || disk.mountPoint[0] == 0) continue;
        bool seen = false;
        for (uint32_t i = 0; i < info.count && !seen; ++i)
            seen = strcmp(info.disks[i].device, disk.device) == 0;
        if (seen || !query(disk.mountPoint, disk)) continue;
        info.disks[info.count++] = disk;
    }
    return info.count;
}

bool SQueryDiskSpace(const char* mountPoint, _ZOR_DiskEntry& disk) {
    struct statvfs st {};
    if (statvfs(mountPoint, &st) != 0) return false;
    disk.totalBytes = uint64_t{st.f_blocks} * st.f_frsize;
    disk.freeBytes = uint64_t{st.f_bfree} * st.f_frsize;
    disk.availBytes = uint64_t{st.f_bavail} * st.f_frsize;
    return true;
}

bool SGetDISKInfo(_ZOR_DiskInfo& info) {
    info.count = 0;
    std::vector<char> text;
    if (!SReadProcFile("/proc/mounts", text, kMountsLimit)) return false;
    SCollectDisks(text.data(), info, SQueryDiskSpace);
    return true;
}

bool SParseProcFiles(const char* stat, const char* status, const char* statm, uint64_t pageSize,
                     _ZOR_ProcInfo& info) {
    if (stat == nullptr || status == nullptr || statm == nullptr) return false;
    // The command name in stat may hold spaces and parentheses: the fields start after the last ')'.
    const char* nameEnd = strrchr(stat, ')');
    int pid = 0, ppid = 0;
    char state = 0;
    unsigned long long user = 0, system = 0;
    if (nameEnd == nullptr || sscanf(stat, "%d", &pid) != 1 ||
        sscanf(nameEnd + 1, " %c %d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &state, &ppid, &user,
               &system) != 4)
        return false;
    unsigned uid = 0, threads = 0;
    char name[sizeof info.name] = {};
    if (!ScanKey(status, "Name:", "%*[^:]:%*[ \t]%63[^\n]", name) ||
        !ScanKey(status, "Uid:", "%*[^:]:%u", &uid) || !ScanKey(status, "Threads:", "%*[^:]:%u", &threads))
        return false;
    unsigned long long pages = 0, resident = 0;
    if (sscanf(statm, "%llu %llu", &pages, &resident) != 2) return false;
    info.pid = pid;
    info.ppid = ppid;
    SStrCopyCut(info.name, sizeof info.name, name, strlen(name));
    info.state = state;
    info.uid = uid;
    info.threads = threads;
    info.vmBytes = pages * pageSize;
    info.rssBytes = resident * pageSize;
    info.userTicks = user;
    info.systemTicks = system;
    return true;
}

bool SGetPROCList(_ZOR_ProcInfo* list, uint32_t max, uint32_t& count) {
    count = 0;
    DIR* dir = opendir("/proc");
    if (dir == nullptr) return false;
    const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> stat, status, statm;
    while (list != nullptr && count < max) {
        dirent* entry = readdir(dir);
        if (entry == nullptr) break;
        char* end = nullptr;
        long pid = strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != 0) continue;
        auto read = [&](const char* file, std::vector<char>& buf) {
            char path[64];
            snprintf(path, sizeof path, "/proc/%ld/%s", pid, file);
            return SReadProcFile(path, buf, kProcFileLimit);
        };
        if (read("stat", stat) && read("status", status) && read("statm", statm) &&
            SParseProcFiles(stat.data(), status.data(), statm.data(), pageSize, list[count]))
            ++count;
    }
    closedir(dir);
    return true;
}

void SParseDISPInfo(const char* text, _ZOR_DispInfo& info) {
    info.count = 0;
    for (const char* line = text; line != nullptr && *line != 0 && info.count < kMaxDisplays;
         line = SNextLine(line)) {
        const char* eol = strchr(line, '\n');
        size_t len = eol != nullptr ? static_cast<size_t>(eol - line) : strlen(line);
        std::string row(line, len);
        size_t vga = row.find("VGA");
        if (vga == std::string::npos) continue;
        // "00:02.0 VGA compatible controller: <adapter>": the adapter follows its class.
        size_t colon = row.find(": ", vga);
        std::string name = colon == std::string::npos ? row : row.substr(colon + 2);
        SStrCopyCut(info.names[info.count], sizeof info.names[0], name.c_str(), name.size());
        ++info.count;
    }
}

bool SGetDISPInfo(_ZOR_DispInfo& info) {
    info.count = 0;
    const char* argv[] = {"lspci", nullptr};
    std::string out;
    if (!CommandOutput(argv, out, kDispOutputLimit, kDispPatienceMs)) return false;
    SParseDISPInfo(out.c_str(), info);
    return info.count > 0;
}
