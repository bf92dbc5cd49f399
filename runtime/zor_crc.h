// CRC-16/X-25 (payment link framing) and CRC-32 (ISO-HDLC: mini files, pak entries,
// ids from names), table-driven over the caller's bytes. The tables are constant and
// the contexts belong to their callers: safe from any thread.
#pragma once

#include <cstdint>

// Continues a CRC-16/X-25 from start (0 begins a new one; a previous result goes on over
// further bytes). len < 1 returns start unchanged.
uint16_t SCrc16Compute(const unsigned char* data, int len, uint16_t start);
// CRC-16/X-25 of one block.
uint16_t SToCrc16(const unsigned char* data, int len);

struct SCRC32_CONTEX {
    uint32_t crc;  // running register
};

void SCRC32_Init(SCRC32_CONTEX* context);
// Nothing when len <= 0.
void SCRC32_Update(SCRC32_CONTEX* context, const unsigned char* data, int len);
void SCRC32_Finish(SCRC32_CONTEX* context, unsigned int* out);
unsigned int SToCrc32(const unsigned char* data, int len);
// CRC-32 of a whole file: 1 with the CRC (0 for an empty file), or 0 with crc 0 when the
// file cannot be opened or not all of it could be read.
int SGetFileCrc(const char* path, unsigned int& crc);
