// Test support: whole-file reading and writing for checking what code wrote and for
// fixtures, and the paths of the repository, which the build passes in (ZOR_SOURCE_DIR)
// so that a build folder anywhere finds it. The repository is only read, never written.
#pragma once

#include <string>
#include <vector>

namespace zortest {

// A path in the repository ("sample/settings" -> "<repository>/sample/settings").
std::string SourcePath(const std::string& rel);

// The bytes of a file; "" when it is missing or unreadable.
std::string ReadFile(const std::string& path);

// Replaces a file with bytes, making its folders; false (and a test failure) when it cannot.
bool WriteFile(const std::string& path, const std::string& bytes);

// A tab table file as rows of cells (rows end with CR LF), and the rows written back.
using STabRows = std::vector<std::vector<std::string>>;
STabRows ReadTab(const std::string& path);
bool WriteTab(const std::string& path, const STabRows& rows);

}  // namespace zortest
