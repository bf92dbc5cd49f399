// SNavEditorHelper: the navigation editor's engine. Its static members name the blocks of
// a split navigation save with the rules the runtime reads the names by (nav/). Static
// members need no engine and may be called from any thread.
#pragma once

#include <string>

class SNavEditorHelper {
public:
    // The six-digit block name of (x, y, z), or "Error" when a number is above 99.
    static std::string ECodeTileName(unsigned int x, unsigned int y, unsigned int z);
    // True when name is a six-digit block name, with its three numbers in x, y and z.
    static bool DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z);
};
