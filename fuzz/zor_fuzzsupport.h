// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerTestOneInput over one
// parser of outside bytes; built with clang and -fsanitize=fuzzer, libFuzzer drives it,
// and in the normal build every target sits in one runner (zor_fuzzrunner.cpp; the build
// renames each entry point after its target) that feeds it the seed corpus and the kept
// regressions. A target runs on one thread and keeps its set-up in function statics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zorfuzz {

// This process's scratch directory, made on first use and removed at exit.
const std::string& ScratchDir();

// Writes the bytes to the file `name` in this process's scratch directory (made on first use,
// removed at exit) and returns its path: for the loaders that read through the pak layer.
std::string PutFile(const char* name, const uint8_t* data, size_t size);

// The next record of a message target's input at byte at: a head byte, a u16 length and that
// many bytes (missing bytes read 0); at moves past it. False at the end of the input.
bool NextRecord(const uint8_t* data, size_t size, size_t& at, uint8_t& head, std::vector<uint8_t>& bytes);

// Builds the integer math tables the navigation code uses (once per process).
void UseLogicMath();

}  // namespace zorfuzz
