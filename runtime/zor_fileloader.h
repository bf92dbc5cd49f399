// Whole-file reads and writes of the text readers (ini and tab files).
// Reads go through one replaceable loader; writes always go to plain disk files.
// SSetFileLoader runs during start-up only; the other functions are safe from any
// thread once the loader is fixed.
#pragma once

#include <cstddef>
#include <string>

// Whole-file reads of the text readers go through one loader: the disk by default;
// the pak layer installs its own at start-up. Set during start-up only.
using SFileLoader = bool (*)(const char* path, std::string& out);
void SSetFileLoader(SFileLoader loader);                  // null restores the disk loader
bool SLoadWholeFile(const char* path, std::string& out);  // false when the file cannot be read

// The disk loader reads regular files whole, taking "\" in a path as "/"; every loader's
// result of 4 GiB or more counts as unreadable.

// Creates or truncates the disk file (creating missing parent folders) and writes size bytes;
// true only when every byte was written.
bool SSaveWholeFile(const char* path, const char* data, size_t size);
