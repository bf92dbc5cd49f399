// The ini table helper: SIniConfigCreator holds an ini file's path and the declared
// sections and keys; SIniConfigHelper is the table it makes, every value at a fixed place
// of one block, read by (section index, key index). On a reload a key takes the new
// file's value only when its "<key>Updatable" companion holds a non-zero value.
// A creator is declared once before it is registered. A table is built on one thread and
// then read-only for every core (SetInt only by its owner while no other core reads).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/zor_cfgcolumns.h"
#include "config/zor_logiccfg.h"

class SIniCtrl;

enum SCfgValueType : uint32_t { kCfgInt = 0, kCfgStr = 1, kCfgFloat = 2 };

struct SIniConfigKeyValDec {
    std::string name;
    uint32_t size;
    uint32_t type;    // SCfgValueType
    uint32_t offset;  // within the section's values
};

struct SIniConfigSectionDec {
    uint32_t size;    // sum of the key sizes
    uint32_t offset;  // within the value block
    std::string name;
    std::vector<SIniConfigKeyValDec> keys;
};

using SIniConfigDecleration = std::vector<SIniConfigSectionDec>;

class SIniConfigHelper : public SLogicCfgRefCounted {
public:
    SIniConfigHelper(const char* path, const SIniConfigDecleration* dec);
    ~SIniConfigHelper() override;

    bool Reload(const ILogicCfg* previous) override;
    void Preload() override;
    uint32_t GetMemUsed() const override;
    // Loads an ini text held by the caller as a first load; previous is not consulted.
    virtual bool ReloadMem(const char* text, const ILogicCfg* previous);

    // -1, 0.0 or "" when nothing is loaded or an index is out of range. The place is read
    // as the asked type: read each key with the getter of its declared type.
    int GetInt(int sec, int key) const;
    float GetFloat(int sec, int key) const;
    const char* GetStr(int sec, int key) const;
    void SetInt(int sec, int key, int value);
    void Unload();

private:
    // The key's place in the value block, or null.
    unsigned char* Place(int sec, int key) const;
    bool Fill(const SIniCtrl& ini, const SIniConfigHelper* previous);

    std::unique_ptr<unsigned char[]> m_Block;
    const SIniConfigDecleration* m_Dec;  // the creator's, not owned
    std::string m_Path;
    std::string m_Text;  // the file read by Preload until Reload parses it
    uint32_t m_Preloaded = 0;
};

class SIniConfigCreator : public ILogicCfgCreator {
public:
    explicit SIniConfigCreator(const char* path) : m_Path(path != nullptr ? path : "") {}
    virtual ~SIniConfigCreator() = default;

    void BeginDecSection(const char* name);
    void DecKeyInt(const char* name) { DecKey(name, kCfgInt, 4); }
    void DecKeyFloat(const char* name) { DecKey(name, kCfgFloat, 4); }
    // A text of at most len characters.
    void DecKeyStr(const char* name, int len);
    void EndDecSection() { m_Declaring = -1; }
    // Every section of a generated list with its keys, in its order.
    void DecSections(const SCfgSectionList& sections);

    ILogicCfg* Create() override { return new SIniConfigHelper(m_Path.c_str(), &m_Sections); }
    // Writes a template file: every key and its companion, empty. The save's result.
    int GenCfg();

    const SIniConfigDecleration& GetDecleration() const { return m_Sections; }
    const std::string& GetPath() const { return m_Path; }

private:
    void DecKey(const char* name, uint32_t type, uint32_t size);

    std::string m_Path;
    SIniConfigDecleration m_Sections;
    int m_Declaring = -1;  // index of the section being declared
};
