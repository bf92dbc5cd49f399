/*
 * Reads the texts of five kinds of numbered files into one flat pointer table and answers lookups
 * from it; it also holds the character rules for avatar names. Preload does the whole build and
 * keeps the outcome, which Reload merely reports, so Preload has to run first. The table points
 * into m_Store, which owns the text bytes, so the two are renewed together. A lookup that finds no
 * text gives an empty string, not null.
 */
#include "server/zor_tooltxt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/zor_dir.h"
#include "runtime/zor_tabfile.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

SToolTxtCreator SToolTxt::m_Creator;

namespace {

constexpr char kToolTxtDir[] = "./settings/scriptres";
constexpr const char* g_ToolTxtTypeHead[SToolTxt::kKinds] = {"dlg", "task", "ai", "status", "movie"};
constexpr int32_t kStoreFrame = 2048;
constexpr int kFirstTextRow = 3;
constexpr size_t kSlots = size_t(SToolTxt::kKinds) * SToolTxt::kFiles * SToolTxt::kTexts;

size_t Slot(int kind, uint32_t id, uint32_t index) {
    // Kind and id count from 1 and index from 0, so kind 1, id 1, index 0 is slot 0, and kind 2
    // begins kFiles * kTexts slots later.
    return (size_t(kind - 1) * SToolTxt::kFiles + (id - 1)) * SToolTxt::kTexts + index;
}

// The (kind, number) pairs whose file name "<head>_<n>_res.txt" the folder lists, so that the
// build opens only files that exist instead of trying every name.
using SPresent = std::vector<bool>;  // [kind - 1][n]

size_t FileIndex(int kind, uint32_t n) {
    // Uses n itself, so entry 0 of each kind stays unused.
    return size_t(kind - 1) * SToolTxt::kFiles + n;
}

// n of a name "<head>_<n>_res.txt" as the build would print it (decimal, no leading zero,
// 1..kFiles - 1); 0 when name is not such a name.
uint32_t FileNumber(const char* name, const char* head) {
    constexpr char kTail[] = "_res.txt";
    const size_t headLen = strlen(head);
    if (strncmp(name, head, headLen) != 0 || name[headLen] != '_') return 0;
    const char* p = name + headLen + 1;
    // "dlg_7_res.txt" gives 7, while "dlg_07_res.txt" is refused because the build would ask for
    // the name without the zero.
    if (*p < '1' || *p > '9') return 0;
    uint32_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + uint32_t(*p - '0');
        // Checked at each digit, so a long run of digits ends here before n can overflow.
        if (n >= SToolTxt::kFiles) return 0;
    }
    return strcmp(p, kTail) == 0 ? n : 0;
}

void NoteFile(const char* name, void* context) {
    auto& present = *static_cast<SPresent*>(context);
    for (int kind = 1; kind <= SToolTxt::kKinds; ++kind) {
        if (uint32_t n = FileNumber(name, g_ToolTxtTypeHead[kind - 1])) present[FileIndex(kind, n)] = true;
    }
}

}  // namespace

void SToolTxt::SFree::operator()(const char** p) const {
    free(p);
}

SToolTxt::SToolTxt() : m_Store(kStoreFrame) {}

void SToolTxt::Preload() {
    m_Built = Build() ? 1 : 0;
}

bool SToolTxt::Reload(const ILogicCfg*) {
    return m_Built != 0;
}

bool SToolTxt::Build() {
    // Zeroed pages from calloc: only the slots that get a text are touched.
    m_Texts.reset(static_cast<const char**>(calloc(kSlots, sizeof(const char*))));
    m_Store.FreeAll();
    if (!m_Texts) return false;
    SPresent present(size_t(kKinds) * kFiles);
    if (!SDirIterateFiles(kToolTxtDir, NoteFile, &present)) return true;  // no folder: no texts
    char path[256];
    STabFile tab;
    for (int kind = 1; kind <= kKinds; ++kind) {
        for (uint32_t n = 1; n < kFiles; ++n) {
            if (!present[FileIndex(kind, n)]) continue;
            snprintf(path, sizeof(path), "%s/%s_%u_res.txt", kToolTxtDir, g_ToolTxtTypeHead[kind - 1], n);
            tab.Clear();
            if (!tab.Load(path) || tab.GetHeight() < kFirstTextRow) continue;
            // Row 3 is index 0, so row 10 is index 7; rows beyond kTexts entries are left out.
            const int last = tab.GetHeight() < int(kFirstTextRow + kTexts - 1)
                                 ? tab.GetHeight()
                                 : int(kFirstTextRow + kTexts - 1);
            for (int r = kFirstTextRow; r <= last; ++r) {
                const int len = tab.GetValLen(r, 2);
                // One overlong text fails the whole build, and Reload then returns false.
                if (len > kMaxText) {
                    // At start-up the loading thread runs no core and has no logger.
                    SSysDbgLog("server start failed, because tooltxt str so long", kSysLogServer,
                               kSysLevelImportant, kSysLogNoDb);
                    return false;
                }
                char* text = static_cast<char*>(m_Store.Alloc(size_t(len) + 1));
                if (text == nullptr) return false;
                const char* cell = tab.GetValStr(r, 2);
                memcpy(text, cell != nullptr ? cell : "", size_t(len));
                text[len] = '\0';
                m_Texts.get()[Slot(kind, n, uint32_t(r - kFirstTextRow))] = text;
            }
        }
    }
    return true;
}

const char* SToolTxt::GetToolText(int kind, unsigned int id, int index) const {
    // The cast turns a negative index into a huge one, so one comparison refuses both ends. Id
    // kFiles is accepted, but Build stops at kFiles - 1, so its slots stay null and give the empty
    // string.
    if (!m_Texts || kind < 1 || kind > kKinds || id < 1 || id > kFiles || unsigned(index) >= kTexts)
        return "";
    const char* text = m_Texts.get()[Slot(kind, id, unsigned(index))];
    return text != nullptr ? text : "";
}

const char* STransToolTxt(int kind, unsigned int id, int index) {
    const SToolTxt* txt = SGetToolTxt();
    return txt != nullptr ? txt->GetToolText(kind, id, index) : "";
}

bool isHangulChar(unsigned short code) {
    // The 16-bit wrap makes one comparison test the range 0xB0A1 to 0xC8FE: 0xB0A1 becomes 0,
    // 0xC8FE becomes 0x185D and still passes, and 0xB0A0 becomes 0xFFFF and is refused.
    return static_cast<unsigned short>(code + 0x4F5F) <= 0x185D;
}

bool isValidCharCode(unsigned short code) {
    return isHangulChar(code) || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') ||
           (code >= '0' && code <= '9');
}

bool checkValidAvatarName(const char* name) {
    if (name == nullptr) return true;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p != 0;) {
        unsigned short code = *p;
        // A high byte with a byte after it forms one code, lead byte first: B0 A1 gives 0xB0A1. A
        // high byte at the very end stays alone and falls outside the accepted ranges.
        if (*p >= 0x80 && p[1] != 0) {
            code = static_cast<unsigned short>((p[0] << 8) | p[1]);
            p += 2;
        } else {
            ++p;
        }
        if (!isValidCharCode(code)) return false;
    }
    return true;
}
