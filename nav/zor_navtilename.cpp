#include "nav/zor_navtilename.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned int kLargestIndex = 99;
constexpr size_t kNameLength = 6;

// The pair of characters at text as its own text, read as strtol reads it.
unsigned int ReadPair(const char* text) {
    const char pair[3] = {text[0], text[1], '\0'};
    return static_cast<unsigned int>(std::strtol(pair, nullptr, 10));
}

}  // namespace

std::string ECodeTileName(unsigned int x, unsigned int y, unsigned int z) {
    if (x > kLargestIndex || y > kLargestIndex || z > kLargestIndex) return "Error";
    char name[kNameLength + 1];
    std::snprintf(name, sizeof(name), "%02u%02u%02u", x, y, z);
    return name;
}

bool DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z) {
    if (!name || std::strlen(name) != kNameLength) return false;
    x = ReadPair(name);
    y = ReadPair(name + 2);
    z = ReadPair(name + 4);
    return x <= kLargestIndex && y <= kLargestIndex && z <= kLargestIndex;
}
