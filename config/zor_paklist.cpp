#include "config/zor_paklist.h"

#include <cctype>
#include <cstring>

#include "config/zor_pakarchive.h"
#include "config/zor_pakpath.h"

namespace {

constexpr size_t kMaxLine = 511;

// Hands out the lines of the text as a line reader would: each with its LF; a line
// longer than kMaxLine characters ends the reading like the end of the file.
class SLineReader {
public:
    explicit SLineReader(const std::string& text) : m_Text(text) {}

    bool Next(std::string& line) {
        if (m_Pos >= m_Text.size()) return false;
        size_t end = m_Text.find('\n', m_Pos);
        end = end == std::string::npos ? m_Text.size() : end + 1;
        if (end - m_Pos > kMaxLine) {
            m_Pos = m_Text.size();
            return false;
        }
        line.assign(m_Text, m_Pos, end - m_Pos);
        m_Pos = end;
        return true;
    }

private:
    const std::string& m_Text;
    size_t m_Pos = 0;
};

// Cuts the line at a CR or LF among its last two characters.
std::string Trimmed(std::string line) {
    const size_t from = line.size() >= 2 ? line.size() - 2 : 0;
    for (size_t i = from; i < line.size(); ++i) {
        if (line[i] == '\r' || line[i] == '\n') {
            line.resize(i);
            break;
        }
    }
    return line;
}

bool FindHeader(SLineReader& in, const char* header) {
    std::string line;
    while (in.Next(line))
        if (line.find(header) != std::string::npos) return true;
    return false;
}

// The value line right after the header; false when a section stops the reading.
bool ReadValue(SLineReader& in, const char* header, std::string& value) {
    return FindHeader(in, header) && in.Next(value);
}

bool ReadList(SLineReader& in, const char* header, std::vector<std::string>& list) {
    if (!FindHeader(in, header)) return false;
    std::string line;
    while (in.Next(line)) {
        line = Trimmed(line);
        if (line.empty()) break;
        list.push_back(line);
    }
    return true;
}

unsigned int ParseDecimal(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    unsigned int v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
        v = v * 10 + unsigned(s[i] - '0');
    return v;
}

}  // namespace

void SPakParseListText(const std::string& text, const std::string& listDir, SPAK_LIST_FILE_INFO& info) {
    SLineReader in(text);
    std::string value;
    if (!ReadValue(in, "[PakDir]", value)) return;
    char dir[kPakPathMax];
    if (!SPakPathFormat(value.c_str(), dir, 1)) dir[0] = '\0';
    info.pakDir = listDir == "." ? std::string(dir) : listDir + "/" + dir;
    if (!ReadValue(in, "[PakUpdateNamePerfix]", value)) return;
    info.updateNamePrefix = Trimmed(value);
    if (!ReadValue(in, "[AutoDownload]", value)) return;
    info.shadowDir = Trimmed(value);
    if (!ReadValue(in, "[AutoDownloadDir]", value)) return;
    info.downloadSource = Trimmed(value);
    if (!ReadList(in, "[Paks]", info.paks)) return;
    if (!ReadValue(in, "[Local]", value)) return;
    info.localFirst = ParseDecimal(Trimmed(value));
    ReadList(in, "[OnlyInPak]", info.onlyInPak);
}

void SPakParseListFile(const char* listPath, SPAK_LIST_FILE_INFO& info) {
    std::string text;
    if (!listPath || !zorpak::ReadDiskFile(listPath, text)) return;
    const char* slash = std::strrchr(listPath, '/');
    const std::string dir = slash ? std::string(listPath, slash) : std::string(".");
    SPakParseListText(text, dir, info);
}
