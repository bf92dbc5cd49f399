/*
 * Reads a table file whole into a string and carries the reason for a failed build from the reader
 * to the manager. The reason travels in a per-thread string, so it must be taken on the thread
 * that ran the build.
 */
#include "config/zor_cfgfile.h"

#include <utility>

#include "config/zor_logiccfg.h"
#include "config/zor_pakfile.h"

namespace {

thread_local std::string t_LoadCause;

}  // namespace

void SSetCfgLoadCause(std::string cause) {
    t_LoadCause = std::move(cause);
}

std::string STakeCfgLoadCause() {
    // The exchange leaves an empty string, so the next build cannot inherit this reason.
    return std::exchange(t_LoadCause, std::string());
}

bool SPreloadCfgText(const char* path, std::string& text) {
    text.clear();
    SSmtPtr<IPakfile> file(SCreatePakfile());
    if (!file || !file->Open(path, nullptr, kPakfileRead, 1)) {
        SSetCfgLoadCause(std::string(path) + " is neither on disk nor in a listed pak");
        return false;
    }
    unsigned int high = 0;
    const unsigned int size = file->GetFileSize(&high);
    bool ok = high == 0 && size != 0xFFFFFFFF;
    if (ok) {
        text.resize(size);
        unsigned int got = 0;
        // An empty file succeeds without a read; a short read fails.
        ok = size == 0 || (file->ReadFile(text.data(), size, &got) && got == size);
    }
    file->Close();
    if (!ok) {
        text.clear();
        SSetCfgLoadCause(std::string(path) + " cannot be read whole");
    }
    return ok;
}
