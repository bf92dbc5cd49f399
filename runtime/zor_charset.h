// Character-set conversion of texts between "utf-8" and a named set (the one from the
// start-up configuration), through the system's iconv. Re-entrant, any thread.
#pragma once

// Converts srcLen bytes from fromCharset into "utf-8" in dst and terminates it. Returns
// the bytes written (without the terminator), or -1 when the conversion is not
// available, a sequence is invalid or incomplete, or the output and its terminator do
// not fit in dstLen; dst is then empty.
int SAnsiToUtf8(const char* src, int srcLen, char* dst, int dstLen, const char* fromCharset);
// The reverse: from "utf-8" into toCharset, with the same results.
int SUtf8ToAnsi(const char* src, int srcLen, char* dst, int dstLen, const char* toCharset);
