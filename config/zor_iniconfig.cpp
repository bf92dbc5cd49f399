/*
 * Lays out declared ini keys as byte offsets in one block and fills that block from the parsed
 * file. The creator computes the offsets while sections and keys are declared; the table keeps a
 * pointer to that declaration, so the creator must outlive it and stay unchanged. A build runs
 * Preload, then Reload, which parses the text and calls Fill. The getters then find a value by
 * section and key index alone.
 */
#include "config/zor_iniconfig.h"

#include <cstring>

#include "config/zor_cfgfile.h"
#include "runtime/zor_inifile.h"

namespace {

constexpr char kUpdatable[] = "Updatable";

}  // namespace

// ---- creator

void SIniConfigCreator::BeginDecSection(const char* name) {
    if (name == nullptr || *name == '\0') return;
    // Sections lie back to back: one holding an integer (4 bytes) and a text of length 16 (17
    // bytes) is 21 bytes long, so the next starts at 21. This relies on keys being added only to
    // the newest section.
    const uint32_t offset = m_Sections.empty() ? 0 : m_Sections.back().offset + m_Sections.back().size;
    m_Sections.push_back({0, offset, name, {}});
    m_Declaring = int(m_Sections.size()) - 1;
}

void SIniConfigCreator::DecKeyStr(const char* name, int len) {
    // The extra byte holds the terminating zero; a negative length counts as 0 and leaves room for
    // an empty text only.
    DecKey(name, kCfgStr, uint32_t(len > 0 ? len : 0) + 1);
}

void SIniConfigCreator::DecSections(const SCfgSectionList& sections) {
    for (uint32_t s = 0; s < sections.count; ++s) {
        const SCfgSectionDec& sec = sections.sections[s];
        BeginDecSection(sec.name);
        for (uint32_t k = 0; k < sec.keys.count; ++k) {
            const SCfgColumnDec& key = sec.keys.cols[k];
            if (key.type == kCfgStr) {
                DecKeyStr(key.name, int(key.len));
            } else {
                DecKey(key.name, key.type, 4);
            }
        }
        EndDecSection();
    }
}

void SIniConfigCreator::DecKey(const char* name, uint32_t type, uint32_t size) {
    // Outside a BeginDecSection and EndDecSection pair the key is dropped silently, which would
    // shift the index of later keys.
    if (m_Declaring < 0 || name == nullptr || *name == '\0') return;
    SIniConfigSectionDec& sec = m_Sections[size_t(m_Declaring)];
    const uint32_t offset = sec.keys.empty() ? 0 : sec.keys.back().offset + sec.keys.back().size;
    sec.keys.push_back({name, size, type, offset});
    sec.size += size;
}

int SIniConfigCreator::GenCfg() {
    SIniFile ini;
    for (const SIniConfigSectionDec& sec : m_Sections) {
        for (const SIniConfigKeyValDec& key : sec.keys) {
            ini.SetKeyVal(sec.name.c_str(), key.name.c_str(), "");
            ini.SetKeyVal(sec.name.c_str(), (key.name + kUpdatable).c_str(), "");
        }
    }
    return ini.Save(m_Path.c_str());
}

// ---- table

SIniConfigHelper::SIniConfigHelper(const char* path, const SIniConfigDecleration* dec)
    : m_Dec(dec), m_Path(path != nullptr ? path : "") {}

SIniConfigHelper::~SIniConfigHelper() = default;

void SIniConfigHelper::Preload() {
    if (SPreloadCfgText(m_Path.c_str(), m_Text)) m_Preloaded = 1;
}

bool SIniConfigHelper::Reload(const ILogicCfg* previous) {
    if (m_Preloaded == 0) return false;
    SIniCtrl ini;
    const bool parsed = ini.Load(m_Text.c_str()) != 0;
    // The text is consumed whether or not it parsed, so another Reload needs a new Preload.
    m_Text = std::string();
    m_Preloaded = 0;
    if (!parsed) SSetCfgLoadCause(m_Path + " is not an ini file");
    // A previous table of another class casts to null and the build proceeds as a first load.
    return parsed && Fill(ini, dynamic_cast<const SIniConfigHelper*>(previous));
}

bool SIniConfigHelper::ReloadMem(const char* text, const ILogicCfg*) {
    if (text == nullptr) return false;
    SIniCtrl ini;
    return ini.Load(text) != 0 && Fill(ini, nullptr);
}

bool SIniConfigHelper::Fill(const SIniCtrl& ini, const SIniConfigHelper* previous) {
    const uint32_t size = GetMemUsed();
    // Zero means that no section is declared or that the declared ones hold no keys.
    if (size == 0) return false;
    std::unique_ptr<unsigned char[]> block(new unsigned char[size]());
    std::string text;
    for (size_t s = 0; s < m_Dec->size(); ++s) {
        const SIniConfigSectionDec& sec = (*m_Dec)[s];
        const char* secName = sec.name.c_str();
        for (size_t k = 0; k < sec.keys.size(); ++k) {
            const SIniConfigKeyValDec& key = sec.keys[k];
            unsigned char* place = block.get() + sec.offset + key.offset;
            int companion = 0;
            ini.GetVal(secName, (key.name + kUpdatable).c_str(), 0, companion);
            // On a first load there is nothing to keep, so the companion has no effect. On a
            // reload, a missing or zero companion carries the old value over even if the file has
            // a new one.
            const bool keepOld = companion == 0 && previous != nullptr;
            if (key.type == kCfgStr) {
                text.assign(key.size, '\0');
                if (keepOld) {
                    // The same section and key indexes are used on the old table, so both must
                    // share one declaration.
                    strncpy(text.data(), previous->GetStr(int(s), int(k)), key.size);
                } else {
                    ini.GetVal(secName, key.name.c_str(), "", text.data(), int(key.size));
                }
                memcpy(place, text.data(), key.size);
                // strncpy writes no terminator when the source fills the buffer, so the last byte
                // is forced to zero.
                place[key.size - 1] = '\0';
            } else if (key.type == kCfgFloat) {
                float v = 0.0f;
                if (keepOld) {
                    v = previous->GetFloat(int(s), int(k));
                } else {
                    ini.GetVal(secName, key.name.c_str(), 0.0f, v);
                }
                memcpy(place, &v, sizeof(v));
            } else {
                int v = -1;
                if (keepOld) {
                    v = previous->GetInt(int(s), int(k));
                } else {
                    ini.GetVal(secName, key.name.c_str(), -1, v);
                }
                memcpy(place, &v, sizeof(v));
            }
        }
    }
    // The block is installed only once it is complete, and any earlier block is freed here.
    m_Block = std::move(block);
    return true;
}

uint32_t SIniConfigHelper::GetMemUsed() const {
    if (m_Dec->empty()) return 0;
    const SIniConfigSectionDec& last = m_Dec->back();
    // The last section's end is the total, since sections are contiguous: offset 21 plus size 8
    // gives 29, rounded up to 1024.
    return uint32_t(SCfgRoundKiB(uint64_t(last.offset) + last.size));
}

unsigned char* SIniConfigHelper::Place(int sec, int key) const {
    if (!m_Block || sec < 0 || key < 0 || size_t(sec) >= m_Dec->size()) return nullptr;
    const SIniConfigSectionDec& s = (*m_Dec)[size_t(sec)];
    if (size_t(key) >= s.keys.size()) return nullptr;
    return m_Block.get() + s.offset + s.keys[size_t(key)].offset;
}

int SIniConfigHelper::GetInt(int sec, int key) const {
    const unsigned char* p = Place(sec, key);
    int v = -1;
    // Texts have odd sizes, so a number may sit at an unaligned offset such as 21; memcpy reads it
    // without an aligned access.
    if (p != nullptr) memcpy(&v, p, sizeof(v));
    return v;
}

float SIniConfigHelper::GetFloat(int sec, int key) const {
    const unsigned char* p = Place(sec, key);
    float v = 0.0f;
    if (p != nullptr) memcpy(&v, p, sizeof(v));
    return v;
}

const char* SIniConfigHelper::GetStr(int sec, int key) const {
    const unsigned char* p = Place(sec, key);
    // The pointer leads into the block and is valid only until Unload, a later fill or the table's
    // destruction.
    return p != nullptr ? reinterpret_cast<const char*>(p) : "";
}

void SIniConfigHelper::SetInt(int sec, int key, int value) {
    if (unsigned char* p = Place(sec, key)) memcpy(p, &value, sizeof(value));
}

void SIniConfigHelper::Unload() {
    // Afterwards Place returns null, so the getters give their defaults and SInt writes are
    // ignored.
    m_Block.reset();
}
