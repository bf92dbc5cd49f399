// Archive tools over an open archive: extracting a file to disk, verifying a file against
// its recorded checksums, and the text report of an archive's files. Same threading as
// the archive handle.
#pragma once

#include <string>

constexpr unsigned int kPakVerifyCrc32 = 1;
constexpr unsigned int kPakVerifyMd5 = 4;

int SPakExtractFile(void* archive, const char* name, const char* diskPath);
// 1 when every asked checksum matches (an absent attribute matches); 0 when the file
// cannot be opened or read, or a checksum differs.
int SPakVerifyFile(void* archive, const char* name, unsigned int what);
int SPakDumpFileInfos(void* archive, std::string& out, const char* listFile);
