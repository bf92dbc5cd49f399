#include "runtime/zor_inifile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/zor_fileloader.h"
#include "runtime/zor_textutil.h"

namespace {

constexpr int kStoreFrame = 4096;
constexpr size_t kNameBuf = 128;    // bracketed section names hold at most 127 characters
constexpr size_t kLongLine = 2047;  // lines of this length or more are skipped
constexpr char kMainSection[] = "[MAIN]";

// The bracketed form of a section name, cut to 127 characters.
void BracketName(const char* sec, char (&out)[kNameBuf]) {
    if (sec[0] == '[') {
        SCopyTextCut(out, kNameBuf, sec);
        return;
    }
    size_t n = strnlen(sec, kNameBuf - 2);
    out[0] = '[';
    memcpy(out + 1, sec, n);
    size_t end = n + 1;
    if (end < kNameBuf - 1) out[end++] = ']';
    out[end] = '\0';
}

}  // namespace

uint32_t SIniString2Id(const char* s) {
    if (s == nullptr || s[0] == '\0') return 0x12345678u;
    uint32_t h = 0;
    for (uint32_t i = 1; s[i - 1] != '\0'; ++i) {
        uint32_t c = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(s[i - 1])));
        uint32_t t = c * i + h;
        if (t >= 0x8000000Bu) t -= 0x8000000Bu;
        h = 0u - 17u * t;
    }
    return h ^ 0x12345678u;
}

SIniCtrl::SIniCtrl() : m_Store(kStoreFrame) {}

SIniCtrl::~SIniCtrl() = default;

void SIniCtrl::Clear() {
    m_Sections.clear();
    m_Store.FreeAll();
}

int SIniCtrl::Load(const char* text) {
    Clear();
    if (text == nullptr) return 1;
    char current[kNameBuf];
    memcpy(current, kMainSection, sizeof(kMainSection));
    // Index of the current section once its first key created or found it; -1 before.
    long currentIndex = -1;
    char line[kLongLine];
    const char* p = text;
    while (*p != '\0') {
        const char* start = p;
        p = strchrnul(p, '\r');
        size_t n = static_cast<size_t>(p - start);
        if (*p == '\r' && *++p == '\n') ++p;
        if (n == 0 || n >= kLongLine) continue;
        if (start[0] == ';' || start[0] == '#') continue;
        memcpy(line, start, n);
        line[n] = '\0';
        if (line[0] == '[') {
            if (n > kNameBuf - 1) line[kNameBuf - 1] = '\0';
            FilterChar(line, '\t', ' ');
            memcpy(current, line, strlen(line) + 1);
            currentIndex = -1;
            continue;
        }
        const char* val = "";
        if (char* eq = strchr(line, '='); eq != nullptr) {
            *eq = '\0';
            val = eq + 1;
        }
        FilterChar(line, '\t', ' ');
        if (currentIndex < 0) {
            SINISECTION* sec = FindOrAddSec(current);
            if (sec == nullptr) continue;
            currentIndex = sec - m_Sections.data();
        }
        SetInSection(m_Sections[currentIndex], line, val);
    }
    return 1;
}

int SIniCtrl::Save(std::stringstream& out) {
    for (const SINISECTION& sec : m_Sections) {
        out << sec.name << "\r\n";
        for (const SINIKEY& k : sec.keys) out << k.key << '=' << k.val << "\r\n";
    }
    return 1;
}

char* SIniCtrl::StoreText(const char* text) {
    size_t n = strlen(text) + 1;
    if (n > static_cast<size_t>(kStoreFrame)) return nullptr;
    char* p = static_cast<char*>(m_Store.Alloc(n));
    if (p != nullptr) memcpy(p, text, n);
    return p;
}

int SIniCtrl::FindSec(const char* sec) const {
    if (sec == nullptr) return -1;
    char name[kNameBuf];
    BracketName(sec, name);
    const uint32_t id = SIniString2Id(name);
    for (size_t i = 0; i < m_Sections.size(); ++i) {
        if (m_Sections[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

int SIniCtrl::FindKey(const SINISECTION& sec, const char* key) {
    if (key == nullptr) return -1;
    const uint32_t id = SIniString2Id(key);
    for (size_t i = 0; i < sec.keys.size(); ++i) {
        if (sec.keys[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

SIniCtrl::SINISECTION* SIniCtrl::FindOrAddSec(const char* sec) {
    if (int found = FindSec(sec); found >= 0) return &m_Sections[static_cast<size_t>(found)];
    char name[kNameBuf];
    BracketName(sec, name);
    char* stored = StoreText(name);
    if (stored == nullptr) return nullptr;
    m_Sections.push_back(SINISECTION{SIniString2Id(name), stored, {}});
    return &m_Sections.back();
}

int SIniCtrl::SetInSection(SINISECTION& sec, const char* key, const char* val) {
    if (int found = FindKey(sec, key); found >= 0) {
        SINIKEY& k = sec.keys[static_cast<size_t>(found)];
        char* stored = StoreText(val);
        if (stored == nullptr) return 0;
        m_Store.Free(k.val);
        k.val = stored;
        return 1;
    }
    char* storedKey = StoreText(key);
    char* storedVal = storedKey == nullptr ? nullptr : StoreText(val);
    if (storedVal == nullptr) return 0;
    sec.keys.push_back(SINIKEY{SIniString2Id(key), storedKey, storedVal});
    return 1;
}

int SIniCtrl::SetKeyVal(const char* sec, const char* key, const char* val) {
    if (sec == nullptr || key == nullptr || val == nullptr) return 0;
    SINISECTION* s = FindOrAddSec(sec);
    if (s == nullptr) return 0;
    return SetInSection(*s, key, val);
}

int SIniCtrl::WriteVal(const char* sec, const char* key, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return SetKeyVal(sec, key, text);
}

int SIniCtrl::WriteVal(const char* sec, const char* key, float value) {
    char text[64];
    snprintf(text, sizeof(text), "%f", static_cast<double>(value));
    return SetKeyVal(sec, key, text);
}

int SIniCtrl::WriteVal(const char* sec, const char* key, const char* text) {
    return SetKeyVal(sec, key, text);
}

void SIniCtrl::RemoveKey(const char* sec, const char* key) {
    const int s = FindSec(sec);
    if (s < 0) return;
    std::vector<SINIKEY>& keys = m_Sections[static_cast<size_t>(s)].keys;
    if (int k = FindKey(m_Sections[static_cast<size_t>(s)], key); k >= 0) keys.erase(keys.begin() + k);
}

void SIniCtrl::RemoveSec(const char* sec) {
    if (int s = FindSec(sec); s >= 0) m_Sections.erase(m_Sections.begin() + s);
}

int SIniCtrl::GetKeyVal(const char* sec, const char* key, char* dst, int len) const {
    const int s = FindSec(sec);
    if (s < 0) return 0;
    const SINISECTION& section = m_Sections[static_cast<size_t>(s)];
    const int k = FindKey(section, key);
    if (k < 0) return 0;
    SCopyTextCut(dst, len, section.keys[static_cast<size_t>(k)].val);
    return 1;
}

int SIniCtrl::GetVal(const char* sec, const char* key, int def, int& out) const {
    char text[32];
    if (sec != nullptr && key != nullptr && GetKeyVal(sec, key, text, sizeof(text)) != 0) {
        out = STextToInt(text);
        return 1;
    }
    out = def;
    return 0;
}

int SIniCtrl::GetVal(const char* sec, const char* key, float def, float& out) const {
    char text[64];
    if (sec != nullptr && key != nullptr && GetKeyVal(sec, key, text, sizeof(text)) != 0) {
        out = STextToFloat(text);
        return 1;
    }
    out = def;
    return 0;
}

int SIniCtrl::GetVal(const char* sec, const char* key, const char* def, char* dst, int len) const {
    if (dst == nullptr) return 0;
    if (sec != nullptr && key != nullptr && GetKeyVal(sec, key, dst, len) != 0) return 1;
    if (def != nullptr) SCopyTextCut(dst, len, def);
    return 0;
}

int SIniCtrl::IsSecExist(const char* sec) const {
    return sec != nullptr && sec[0] != '\0' && FindSec(sec) >= 0 ? 1 : 0;
}

int SIniCtrl::GetNextSec(const char* sec, char* dst, int len) const {
    if (dst == nullptr || m_Sections.empty()) return 0;
    size_t next = 0;
    if (sec != nullptr && sec[0] != '\0') {
        const int s = FindSec(sec);
        if (s < 0) return 0;
        next = static_cast<size_t>(s) + 1;
        if (next >= m_Sections.size()) return 0;
    }
    SCopyTextCut(dst, len, m_Sections[next].name);
    return 1;
}

int SIniCtrl::GetNextKey(const char* sec, const char* key, char* dst, int len) const {
    const int s = FindSec(sec);
    if (s < 0 || dst == nullptr) return 0;
    const std::vector<SINIKEY>& keys = m_Sections[static_cast<size_t>(s)].keys;
    if (keys.empty()) return 0;
    size_t next = 0;
    if (key != nullptr && key[0] != '\0') {
        const int k = FindKey(m_Sections[static_cast<size_t>(s)], key);
        if (k < 0) return 0;
        next = static_cast<size_t>(k) + 1;
        if (next >= keys.size()) return 0;
    }
    SCopyTextCut(dst, len, keys[next].key);
    return 1;
}

int SIniFile::Load(const char* path) {
    std::string text;
    if (!SLoadWholeFile(path, text)) return 0;
    return SIniCtrl::Load(text.c_str());
}

int SIniFile::Save(const char* path) {
    std::stringstream out;
    SIniCtrl::Save(out);
    std::string text = out.str();
    return SSaveWholeFile(path, text.data(), text.size()) ? 1 : 0;
}
