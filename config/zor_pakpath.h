// The pak path form (the normalised name of a file inside pak archives and the key of
// the pak manager) and the three hash codes of a path. Pure functions; safe from any thread.
#pragma once

#include <cstdint>

struct SPAK_FILE_HASH_CODES {
    uint32_t code0;  // table index hash (type 0)
    uint32_t code1;  // first name check (type 1)
    uint32_t code2;  // second name check (type 2)
};

constexpr unsigned int kPakPathMax = 256;  // output buffers of SPakPathFormat hold this many bytes

// Writes "./" and the path with its leading ".", "/" or "\" dropped, "\" turned into "/",
// CR and LF dropped and A-Z lowered; with isDir one trailing "/" goes (and an empty rest
// gives "."). 0 for a null input or a result longer than 255 characters.
int SPakPathFormat(const char* in, char* out, unsigned int isDir);

// The three codes over the path's bytes unchanged (the hash ignores letter case).
void SPakComputeHashIdentifyCodes(const char* path, SPAK_FILE_HASH_CODES* codes);
void SFileNameToPakHashCodes(const char* path, unsigned int& code0, unsigned int& code1, unsigned int& code2);
