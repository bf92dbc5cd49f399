// Directory operations: existence checks, recursive create, delete, copy and move,
// iteration and the working directory. Paths use '/'. The recursive operations build
// entry paths of any length (the system's own limits apply), never in fixed buffers.
// Re-entrant; SDirSetCurrent changes process-wide state and belongs to start-up.
#pragma once

#include <cstddef>
#include <cstdint>

// The path exists (file or directory).
bool SDirIsExist(const char* path);
bool SDirIsDirectory(const char* path);
// When deleteFirst, deletes path recursively first; creates missing parents, then path
// with permissions 0700. True when path is now a directory.
bool SDirCreate(const char* path, bool deleteFirst);
// A file (or symbolic link) is removed; a directory is emptied recursively and removed.
bool SDirDelete(const char* path);

// Called with each entry's own name ('\' turned into '/'), never "." or "..".
using SDirCallback = void (*)(const char* name, void* context);
// Calls callback for every entry of dir in directory order; true when dir could be opened.
bool SDirIterateFiles(const char* dir, SDirCallback callback, void* context);

// A file: copied (an existing dst is kept and true returned unless overwrite, in which
// case it is replaced). A directory: SDirCreate(dst, overwrite), then every entry copied
// recursively; true when the directory could be read. Copying or moving an entry onto
// itself fails and changes nothing.
bool SDirCopy(const char* src, const char* dst, bool overwrite);
// A file or symbolic link: renamed. A directory: SDirCreate(dst, overwrite), every entry
// moved recursively, then the emptied src removed; true when that succeeded (an entry
// that could not be moved stays in src).
bool SDirMove(const char* src, const char* dst, bool overwrite);

bool SDirSetCurrent(const char* path);
// The working directory with slashes normalised; its length, 0 on failure or when it
// does not fit in size.
uint32_t SDirGetCurrent(char* buf, size_t size);
// The working directory (the server runs from its own directory).
bool SGetModulePath(char* buf, size_t size);
