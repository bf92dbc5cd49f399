// The division of the world statistics counters into groups: for each group its counter
// range, entry size, the saver that walks it, how it is cleared, what walking it costs and
// the records an entry becomes. The groups tile the whole counter table in index order; the
// save pass relies on that. A constant table, safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// One statistics record as the save pass writes it through "WriteLogStat".
struct SStatRecord {
    int32_t kind = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;
    int64_t value[4] = {};
    int32_t item = -1;       // entry of the logged item templates named by the record; -1 none
    uint8_t clearFrom = 0;   // counters of the entry cleared when this record is written
    uint8_t clearCount = 0;  // (groups cleared on success); 0: the whole entry
};

enum SStatClear : uint8_t {
    kStatClearAlways = 0,     // after the write, whatever its result
    kStatClearOnSuccess = 1,  // only the counters of a record that was queued
};

// The records of one entry: x is the entry's first counter minus the group's first, c its
// counters; the number of records written to out (at most kStatMaxRecords), 0 when the entry
// holds nothing to write.
using SStatRecordsFn = int (*)(uint32_t x, const int64_t* c, SStatRecord* out);
constexpr int kStatMaxRecords = 4;
constexpr uint8_t kStatNoSaver = 0xFF;  // the money flows, written when a pass starts
constexpr uint32_t kStatSaverNum = 19;

struct SStatGroup {
    uint32_t first, last;  // counter range, inclusive
    uint32_t entry;        // counters per entry
    uint8_t saver;         // position of its saver in the calling order, or kStatNoSaver
    SStatClear clear;
    int32_t stepCost;    // per entry examined
    int32_t recordCost;  // per entry that has records, or per record when perRecord
    bool perRecord;
    SStatRecordsFn records;
};

// The groups in index order.
const SStatGroup* SStatGroups(size_t& count);
