// The team channel between a world and the center (center team module 5): the world's request
// that the center move a team into a copy of an instance map. Constants and the message's
// writing through the byte codec.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/zor_bytecodec.h"

namespace teamproto {

constexpr uint8_t kCenterModule = 5;
constexpr uint8_t kW2CEnter = 0;
constexpr size_t kEnterLen = 35;
constexpr int kEnterDataNum = 4;

// Enter: u8 5, u8 0, u32 team, u16 map template, u8 level, u8 mode, u16 entry position, u8 1,
// i32[4] map data, u16 source map template (0: none), u32 source copy (0: none).
struct SEnterMsg {
    uint32_t team = 0;
    uint32_t mapId = 0;
    int32_t level = 0;
    int32_t mode = 0;
    uint32_t position = 0;
    int32_t data[kEnterDataNum] = {};
    uint32_t sourceMapId = 0;
    uint32_t sourceInstanceId = 0;

    size_t Write(uint8_t* out) const {
        SByteWriter w(out, kEnterLen);
        w.U8(kCenterModule).U8(kW2CEnter).U32(team).U16(uint16_t(mapId)).U8(uint8_t(level)).U8(uint8_t(mode));
        w.U16(uint16_t(position)).U8(1);
        for (int32_t value : data) w.I32(value);
        w.U16(uint16_t(sourceMapId)).U32(sourceInstanceId);
        return w.Pos();
    }
};

}  // namespace teamproto
