// The pak list file ("./paklist.txt"): seven sections in a fixed order naming the pak
// directory, the update archive name prefix, the download shadow directory and source,
// the listed archives, the local-first flag and the only-in-pak texts. Parsing is a pure
// function of the file's bytes; safe from any thread.
#pragma once

#include <string>
#include <vector>

struct SPAK_LIST_FILE_INFO {
    std::string pakDir;
    std::string updateNamePrefix;
    std::string shadowDir;
    std::string downloadSource;
    std::vector<std::string> paks;
    std::vector<std::string> onlyInPak;
    unsigned int localFirst = 0;
};

// Reads the list at `listPath` (read from disk) as far as it goes; a file that cannot be
// read leaves every default.
void SPakParseListFile(const char* listPath, SPAK_LIST_FILE_INFO& info);
// The same over the list's text; `listDir` is the text before the list path's last "/".
void SPakParseListText(const std::string& text, const std::string& listDir, SPAK_LIST_FILE_INFO& info);
