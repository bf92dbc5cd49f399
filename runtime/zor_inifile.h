// Ini files: SIniCtrl, the in-memory model of sections of key = value lines with typed
// reads and writes; SIniFile, which loads one through the file loader and saves one to
// disk; SIniString2Id, the 32-bit id by which sections and keys are found.
// An object owns every name and value text in its text store. No locking: one object is
// used by one thread at a time.
#pragma once

#include <cstdint>
#include <sstream>
#include <vector>

#include "runtime/zor_framealloc.h"

// The id of a section or key name; the empty text has the id 0x12345678.
uint32_t SIniString2Id(const char* s);

class SIniCtrl {
public:
    struct SINIKEY {
        uint32_t id;
        char* key;
        char* val;
    };
    struct SINISECTION {
        uint32_t id;
        char* name;  // bracketed, for example "[MAIN]"
        std::vector<SINIKEY> keys;
    };

    SIniCtrl();
    virtual ~SIniCtrl();
    SIniCtrl(const SIniCtrl&) = delete;
    SIniCtrl& operator=(const SIniCtrl&) = delete;

    // Replaces everything held with the sections and keys of the text; returns 1.
    int Load(const char* text);
    // Writes every section line and key line, each ended by CR LF; returns 1.
    int Save(std::stringstream& out);
    void Clear();

    // 0 when the section or key is missing; else copies the value cut to len - 1 and returns 1.
    int GetKeyVal(const char* sec, const char* key, char* dst, int len) const;
    int GetVal(const char* sec, const char* key, int def, int& out) const;
    int GetVal(const char* sec, const char* key, float def, float& out) const;
    int GetVal(const char* sec, const char* key, const char* def, char* dst, int len) const;
    int IsSecExist(const char* sec) const;
    int GetSecNum() const { return static_cast<int>(m_Sections.size()); }
    // Walks the sections (names with brackets): sec null or empty gives the first one.
    int GetNextSec(const char* sec, char* dst, int len) const;
    // Walks the keys of a section: key null or empty gives the first one.
    int GetNextKey(const char* sec, const char* key, char* dst, int len) const;

    // Creates the section and key as needed and stores a copy of val. Returns 1, or 0 when
    // an argument is null or a text does not fit a frame of the text store.
    int SetKeyVal(const char* sec, const char* key, const char* val);
    int WriteVal(const char* sec, const char* key, int value);
    int WriteVal(const char* sec, const char* key, float value);
    int WriteVal(const char* sec, const char* key, const char* text);
    void RemoveKey(const char* sec, const char* key);
    void RemoveSec(const char* sec);

private:
    // Index of the section (name with or without brackets), or -1.
    int FindSec(const char* sec) const;
    SINISECTION* FindOrAddSec(const char* sec);
    // Index of the key in the section, or -1.
    static int FindKey(const SINISECTION& sec, const char* key);
    // Sets key = val in the section; the parser calls it with its current section.
    int SetInSection(SINISECTION& sec, const char* key, const char* val);
    char* StoreText(const char* text);

    std::vector<SINISECTION> m_Sections;
    SMiniFrameAlloc m_Store;  // every section name, key name and value
};

class SIniFile : public SIniCtrl {
public:
    ~SIniFile() override = default;

    // 0 for a null path or a file that cannot be read; else SIniCtrl::Load of its text.
    int Load(const char* path);
    // 1 only when the whole rendered text was written to the disk file.
    int Save(const char* path);

    // SIniFile::Load takes a path; SIniCtrl::Load(text) still parses text held in memory.
    using SIniCtrl::Save;
};
