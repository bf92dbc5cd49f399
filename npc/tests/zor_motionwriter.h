// Test support: the writer of motion files (".sct"), laid out as the motion set reads them:
// an 8-byte header (version, group count), then per group a 68-byte header (name, pair count)
// and its pairs, each a 68-byte header (act name, detail size) and the act's detail. Counts and
// sizes may be given apart from what follows, to make corrupt files. The sample server's motion
// files are this writer's output of SampleHuman, SampleWolf, SampleMount and SampleMoveLine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "npc/zor_motiondata.h"

namespace motiontest {

struct SActDesc {
    std::string name;
    uint32_t frames = 0;
    uint8_t moveType = 1;
    uint8_t barrier = 0;
    uint8_t envCtrl = 0;
    uint8_t mix = 0;  // high nibble of the flag byte
    uint8_t low = 0;  // its low nibble
    std::vector<SMotionTransKeyFrame> trans;
    std::vector<SMotionCtrlKeyFrame> ctrl;
    std::vector<SMotionSkillDmgKeyFrame> hits;  // written as 546 bytes in version 1
    std::vector<uint32_t> tail;                 // entry 0: done frame | free frame << 16
    std::optional<uint32_t> declaredSize;       // the pair header's size, else the detail's
};

struct SGroupDesc {
    std::string name;
    std::vector<SActDesc> acts;
    std::optional<uint32_t> pairCount;
};

struct SMotionFileDesc {
    uint32_t version = 2;
    std::vector<SGroupDesc> groups;
    std::optional<int32_t> groupCount;
};

// An act of that name and frame count, without keys.
SActDesc MakeAct(const std::string& name, uint32_t frames);
std::vector<uint8_t> SWriteMotionFile(const SMotionFileDesc& file);
// The bytes of one act's detail in a version's layout.
std::vector<uint8_t> SWriteMotionDetail(const SActDesc& act, uint32_t version);

SMotionTransKeyFrame Trans(int32_t frame, int32_t x, int32_t y, int32_t z);
// A control key; for a loop, first is its first frame, key its last, speed and acc per frame.
SMotionCtrlKeyFrame Ctrl(int32_t key, int32_t cond, int32_t param, int32_t kind, int32_t value,
                         int32_t speedX = 0, int32_t accX = 0);
// A hit from start to end frame with a reaction kind and its three values, as the file holds them.
SMotionSkillDmgKeyFrame Hit(int32_t start, int32_t end, uint32_t react = 0, int32_t a = 0, int32_t b = 0,
                            int32_t c = 0);

// The sample server's motion files: the human figure (version 2), the wolf (version 1) and
// the common move lines.
SMotionFileDesc SampleHuman();
SMotionFileDesc SampleWolf();
SMotionFileDesc SampleMoveLine();
// The acts of the player bodies' figure: three jump levels that rise and fall by their own
// motion (320 units, above the floor brick), the four normal dodges and Slash's act.
SMotionFileDesc SampleMount();

}  // namespace motiontest
