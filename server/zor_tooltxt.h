// SToolTxt: the script texts of "./settings/scriptres" (dialogues, tasks, AI speech,
// statuses, movies), one table of text pointers by kind, file number and text number.
// Registered as "scriptres"; built by Preload, read-only afterwards and shared by every
// core. Also the avatar-name character rules of game branch 2 (safe from any thread).
#pragma once

#include <cstdint>
#include <memory>

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"
#include "runtime/zor_framealloc.h"

class SToolTxt;
using SToolTxtCreator = SOwnTableCreator<SToolTxt>;

class SToolTxt : public SLogicCfgRefCounted {
public:
    static SToolTxtCreator m_Creator;
    static constexpr int kKinds = 5;
    static constexpr uint32_t kFiles = 7168;  // file numbers 1..7167 are loaded
    static constexpr uint32_t kTexts = 72;
    static constexpr int kMaxText = 2047;

    SToolTxt();
    ~SToolTxt() override = default;

    // Loads every file; a text longer than kMaxText fails the build, logged on the calling
    // core's logger when there is one.
    void Preload() override;
    // True when Preload built the table, so that a failed build fails the load; reads no file.
    bool Reload(const ILogicCfg* previous) override;
    uint32_t GetMemUsed() const override { return 0; }

    // kind 1..5, id 1..7168, index 0..71; "" outside or where nothing was loaded.
    const char* GetToolText(int kind, unsigned int id, int index) const;

private:
    struct SFree {
        void operator()(const char** p) const;
    };

    bool Build();

    std::unique_ptr<const char*[], SFree> m_Texts;  // [kind - 1][id - 1][index]
    SMiniFrameAlloc m_Store;
    uint32_t m_Built = 0;
};

// The calling core's table; null off a core.
SToolTxt* SGetToolTxt();
// The tool text of the calling core's table; "" off a core.
const char* STransToolTxt(int kind, unsigned int id, int index);

bool isHangulChar(unsigned short code);
bool isValidCharCode(unsigned short code);
// Only ASCII letters and digits and two-byte codes 0xB0A1..0xC8FE; an empty name passes.
bool checkValidAvatarName(const char* name);
