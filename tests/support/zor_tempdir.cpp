/*
 * Makes a directory or takes over one already made, copies sample parts into it, enters it on
 * request, and at the end leaves and deletes it. Both constructors set m_Path and then call Fill.
 * An empty m_Path marks a failed start, after which Fill and the destructor touch nothing.
 */
#include "tests/support/zor_tempdir.h"

#include <cstdlib>
#include <utility>

#include "tests/support/zor_testfile.h"

namespace zortest {

namespace fs = std::filesystem;

STempDir::STempDir(EEnter enter, const std::vector<std::string>& sample) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "zortest.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern must be a writable buffer.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_Path = fs::canonical(pattern, ec).string();  // as the working directory reads back
    } else {
        ADD_FAILURE() << "cannot make a directory like " << pattern;
    }
    Fill(enter, sample);
}

STempDir::STempDir(std::string made, EEnter enter, const std::vector<std::string>& sample)
    : m_Path(std::move(made)) {
    if (m_Path.empty()) ADD_FAILURE() << "no directory was made";
    Fill(enter, sample);
}

void STempDir::Fill(EEnter enter, const std::vector<std::string>& sample) {
    if (m_Path.empty()) return;
    std::error_code ec;
    for (const std::string& part : sample) {
        const fs::path to = part.empty() ? fs::path(m_Path) : fs::path(Path(part));
        fs::create_directories(to, ec);
        fs::copy(SourcePath("sample/" + part), to, fs::copy_options::recursive, ec);
        if (ec) ADD_FAILURE() << "cannot copy sample/" << part << " to " << to << ": " << ec.message();
    }
    if (enter != kEnter) return;
    // Read before the move; a non-empty m_Left is what makes the destructor go back.
    m_Left = fs::current_path(ec);
    fs::current_path(m_Path, ec);
    if (ec) ADD_FAILURE() << "cannot enter " << m_Path << ": " << ec.message();
}

STempDir::~STempDir() {
    std::error_code ec;
    // Leaves first, so that the process does not stay in a directory that is being deleted.
    if (!m_Left.empty()) {
        fs::current_path(m_Left, ec);
        if (ec) ADD_FAILURE() << "cannot return to " << m_Left << ": " << ec.message();
    }
    if (!m_Path.empty()) fs::remove_all(m_Path, ec);
}

}  // namespace zortest
