// The six-digit block names of a split navigation save: two decimal digits per axis, x
// first, then y, then z (block (1, 2, 3) is "010203"). The builder names its cube files
// with them and the runtime decodes the names of the cube files it streams, so both sides
// read one set of rules here. Plain functions, any thread.
#pragma once

#include <string>

// The block name of (x, y, z), or "Error" when a number is above 99.
std::string ECodeTileName(unsigned int x, unsigned int y, unsigned int z);
// True when name is a block name. A text of exactly six characters has its pairs read as
// signed decimal numbers as strtol reads them (leading blanks, a sign, digits; no digit
// reads 0) and stored in x, y and z, whatever the answer; any other length leaves them.
bool DeCodeTileName(const char* name, unsigned int& x, unsigned int& y, unsigned int& z);
