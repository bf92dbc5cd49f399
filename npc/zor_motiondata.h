// SMotionData: one act record of a motion file, the unit the motion set holds and the motion
// controller plays: its frames, the body's own motion per frame, the control keys (loops,
// conditions, mode switches) and the hit keys of a skill act, with the stored layouts of those
// keys. Plain records, built by the motion set (npc/zor_npcmotionset.h) on the loading thread
// and read by the world cores.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_bytecodec.h"

constexpr uint32_t kMotionDmgKeyV1Size = 546;
constexpr uint32_t kMotionDmgKeySize = 566;

// The body's own motion in one frame: local speed (x forward, y side, z up) at scale 100.
struct SMotionTransKeyFrame {
    int32_t frame;
    int32_t speed[3];
    int32_t unused[3];
};
static_assert(sizeof(SMotionTransKeyFrame) == 28, "stored as 28 bytes");

// Control key kinds and conditions.
enum SMotionCtrlKind : int32_t { motion_ctrl_loop = 1, motion_ctrl_movetype = 2, motion_ctrl_envctrl = 3 };
enum SMotionCtrlCond : int32_t {
    motion_cond_never = 0,
    motion_cond_state = 1,
    motion_cond_always = 2,
    motion_cond_air = 3,
    motion_cond_ground = 4
};

struct SMotionCtrlKeyFrame {
    int32_t frame;  // for a loop its last frame
    int32_t cond;
    int32_t param;  // the step state of condition 1
    int32_t kind;
    int32_t value;  // a loop's first frame, a move type or an environment control
    int32_t unused;
    int32_t loopSpeed[3];
    int32_t loopAcc[3];
};
static_assert(sizeof(SMotionCtrlKeyFrame) == 48, "stored as 48 bytes");

// One hit of a skill act, the 566 bytes of its file record (a version-1 record widened with 20
// zero bytes). The skill code reads its fields by offset; the bytes no one reads are carried.
struct SMotionSkillDmgKeyFrame {
    enum Offset : uint32_t {
        kStartFrame = 0,
        kEndFrame = 4,
        kReactKind = 54,
        kReactValue = 58,  // fly distance, back distance, or (low byte) the normal hurt value
        kFlyHeight = 62,
        kGravity = 66,
        kAttackPause = 550,
    };
    uint8_t bytes[kMotionDmgKeySize];

    int32_t GetI32(uint32_t off) const { return SByteReader(bytes, sizeof bytes).At<int32_t>(off); }
    void SetI32(uint32_t off, int32_t v) { SByteWriter(bytes, sizeof bytes).PutAt(off, v); }
    uint16_t GetU16(uint32_t off) const { return SByteReader(bytes, sizeof bytes).At<uint16_t>(off); }
    uint8_t GetU8(uint32_t off) const { return off < sizeof(bytes) ? bytes[off] : 0; }
    // The frame at which the hit fires.
    int32_t HitFrame() const { return (GetI32(kStartFrame) + GetI32(kEndFrame)) / 2; }
};
static_assert(sizeof(SMotionSkillDmgKeyFrame) == kMotionDmgKeySize, "the version-2 layout");

// One hit of a version-1 motion file: the first 546 bytes of the version-2 record.
struct SMotionSkillDmgKeyFrameV1 {
    uint8_t bytes[kMotionDmgKeyV1Size];
};
static_assert(sizeof(SMotionSkillDmgKeyFrameV1) == kMotionDmgKeyV1Size, "the version-1 layout");

struct SMotionData {
    int32_t moveType = 0;      // SMotionMethordType the act starts with
    int32_t barrierFlags = 0;  // bit 0 stop on a blocked axis, bit 1 land on the ground
    int32_t frameCount = 0;    // 0: the act does not exist
    int32_t envCtrl = 0;
    int32_t mixLevel = 0;
    int32_t lowNibble = 0;
    std::vector<SMotionTransKeyFrame> trans;
    std::vector<SMotionCtrlKeyFrame> ctrl;
    std::vector<SMotionSkillDmgKeyFrame> hits;
    uint16_t doneFrame = 0;
    uint16_t freeFrame = 0;
};
