// Small text helpers shared by the ini and tab readers: in-place character filtering,
// cut copies into caller buffers and the number conversions of cell and key values.
// Pure functions; safe from any thread.
#pragma once

// Removes every occurrence of a and b from text in place, keeping the order of the rest.
void FilterChar(char* text, char a, char b);

// Copies src into dst cut to size - 1 characters and terminated; writes nothing when
// size < 1 or dst is null. A null src copies as the empty text.
void SCopyTextCut(char* dst, int size, const char* src);

// Base-10 integer as strtol reads it (leading blanks, sign, digits up to the first other
// byte; 0 when nothing converts), saturated to the 32-bit range.
int STextToInt(const char* text);
// Decimal number as strtod reads it, narrowed to float; 0 when nothing converts.
float STextToFloat(const char* text);
