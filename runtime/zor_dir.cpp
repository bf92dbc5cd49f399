/*
 * Create, delete, copy and move work on whole trees by recursion. The last three read a
 * directory's names into memory before acting on them, so no directory stream is open while
 * entries come and go. Delete and move judge an entry without following a symbolic link, whereas
 * copy treats a link to a directory as that directory. One failed entry does not stop the rest;
 * delete and move notice it at the final rmdir, which refuses a directory that still holds
 * something.
 */
#include "runtime/zor_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_file.h"
#include "runtime/zor_strutil.h"

namespace {

// lstat describes the link and not its target, so a link to a directory counts as no directory:
// deleting or moving it acts on the link and leaves the tree behind it alone.
bool IsDirNoFollow(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// Both paths name the same existing file or directory: copying or moving onto itself
// would delete or truncate the source.
bool SameEntry(const char* a, const char* b) {
    struct stat sa, sb;
    // An inode number is unique only within its device, so both must match. Different spellings of
    // a path, a link and its target, and two hard links to one file all count as the same entry; a
    // path that cannot be read matches nothing.
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The entry names of dir except "." and "..", read before the caller changes the directory.
bool ListEntries(const char* dir, std::vector<std::string>& names) {
    DIR* d = opendir(dir);
    if (d == nullptr) return false;
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        // The name is copied because the next readdir may overwrite the entry.
        names.emplace_back(e->d_name);
    }
    closedir(d);
    return true;
}

std::string Join(const char* dir, const std::string& name) {
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    return path + name;
}

bool CopyOneFile(const char* src, const char* dst, bool overwrite) {
    if (SDirIsDirectory(src)) return SDirCreate(dst, overwrite);
    int32_t in = SFileOpen(src, 0);
    if (in < 0) return false;
    int32_t out = SFileCreate(dst, overwrite ? (ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE) : ZOR_FILE_WRITE);
    if (out < 0) {
        SFileClose(in);
        // An existing target is kept when not overwriting; with overwrite it could not be replaced.
        return SDirIsExist(dst) && !overwrite;
    }
    bool ok = true;
    char chunk[8192];
    for (;;) {
        ssize_t r = read(in, chunk, sizeof(chunk));
        // A read interrupted by a signal is repeated; taken as an error it would leave a cut copy.
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) break;
        if (r < 0 || !SFileWriteAll(out, chunk, static_cast<uint32_t>(r))) {
            ok = false;
            break;
        }
    }
    struct stat st;
    // The mask takes the set-id and sticky bits along with the permissions, and fchmod, unlike a
    // mode given at creation, is not reduced by the umask.
    if (ok && fstat(in, &st) == 0) fchmod(out, st.st_mode & 07777);
    SFileClose(in);
    SFileClose(out);
    return ok;
}

}  // namespace

bool SDirIsExist(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0;
}

bool SDirIsDirectory(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool SDirCreate(const char* path, bool deleteFirst) {
    if (path == nullptr || path[0] == '\0') return false;
    // A failed deletion does not end the call, since the path may simply not exist yet.
    if (deleteFirst) SDirDelete(path);
    std::string normal(path);
    for (char& c : normal)
        if (c == '\\') c = '/';
    size_t slash = normal.rfind('/');
    // For a/b/c the call recurses with a/b and then a, so directories are made from the top down;
    // a slash at position 0 is the root and ends the climb. Parents are passed false, or their
    // other contents would be deleted.
    if (slash != std::string::npos && slash > 0) {
        std::string parent = normal.substr(0, slash);
        if (!SDirIsDirectory(parent.c_str()) && !SDirCreate(parent.c_str(), false)) return false;
    }
    if (mkdir(normal.c_str(), 0700) == 0) return true;
    // Covers a directory that was already there and a trailing slash: for a/b/ the parent step has
    // just made a/b, so mkdir reports that it exists.
    return errno == EEXIST && SDirIsDirectory(normal.c_str());
}

bool SDirDelete(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    if (!IsDirNoFollow(path)) return unlink(path) == 0;
    std::vector<std::string> names;
    if (!ListEntries(path, names)) return false;
    for (const std::string& name : names) SDirDelete(Join(path, name).c_str());
    return rmdir(path) == 0;
}

bool SDirIterateFiles(const char* dir, SDirCallback callback, void* context) {
    if (dir == nullptr || callback == nullptr) return false;
    std::vector<std::string> names;
    if (!ListEntries(dir, names)) return false;
    for (std::string& name : names) {
        for (char& c : name)
            if (c == '\\') c = '/';
        // The list is complete before the first call, so the callback may add or remove entries.
        // The name belongs to that list, and a callback that needs it later must copy it.
        callback(name.c_str(), context);
    }
    return true;
}

bool SDirCopy(const char* src, const char* dst, bool overwrite) {
    if (src == nullptr || dst == nullptr || SameEntry(src, dst)) return false;
    if (!SDirIsDirectory(src)) return CopyOneFile(src, dst, overwrite);
    // With overwrite the old destination tree is deleted here, so nothing of it mixes with the
    // copy; without it the entries are added to what dst already holds.
    SDirCreate(dst, overwrite);
    std::vector<std::string> names;
    if (!ListEntries(src, names)) return false;
    for (const std::string& name : names)
        SDirCopy(Join(src, name).c_str(), Join(dst, name).c_str(), overwrite);
    return true;
}

bool SDirMove(const char* src, const char* dst, bool overwrite) {
    if (src == nullptr || dst == nullptr || SameEntry(src, dst)) return false;
    // rename works only within one file system; across two it fails and src stays where it is.
    if (!IsDirNoFollow(src)) return rename(src, dst) == 0;
    SDirCreate(dst, overwrite);
    std::vector<std::string> names;
    if (ListEntries(src, names))
        for (const std::string& name : names)
            SDirMove(Join(src, name).c_str(), Join(dst, name).c_str(), overwrite);
    // Only an emptied source is removed: an entry that could not be moved is kept.
    return rmdir(src) == 0;
}

bool SDirSetCurrent(const char* path) {
    return path != nullptr && chdir(path) == 0;
}

uint32_t SDirGetCurrent(char* buf, size_t size) {
    if (buf == nullptr || size == 0 || getcwd(buf, size) == nullptr) return 0;
    SStrFormatPath(buf);
    // The length is taken after SStrFormatPath, which works on buf in place, so it describes the
    // text the caller receives.
    return static_cast<uint32_t>(strlen(buf));
}

bool SGetModulePath(char* buf, size_t size) {
    return SDirGetCurrent(buf, size) > 0;
}
