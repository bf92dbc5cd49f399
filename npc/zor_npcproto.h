// The actions' client messages: the id byte of each message the server sends about an
// actor's action (big turns, flight, motions, jumps, dodges, casts, turns, deaths, catching
// and special actions), then the actor id and the message's fields, little-endian. The
// motion controller's append message is kMotionAppendMsg. Constants only.
#pragma once

#include <cstdint>

constexpr uint8_t kActMsgBigTurn = '*';
constexpr uint8_t kActMsgFly = ':';
constexpr uint8_t kActMsgMotion = 'O';
constexpr uint8_t kActMsgJumpDir = 0x40;
constexpr uint8_t kActMsgDodge = ')';
constexpr uint8_t kActMsgDeath = '(';
constexpr uint8_t kActMsgCaught = '<';
constexpr uint8_t kActMsgReleasedBeside = '>';
constexpr uint8_t kActMsgReleased = '=';
constexpr uint8_t kActMsgCastAt = '2';
constexpr uint8_t kActMsgCastDir = '3';
constexpr uint8_t kActMsgCastSky = '4';
constexpr uint8_t kActMsgTurn = '5';
constexpr uint8_t kActMsgTurnPos = '6';
constexpr uint8_t kActMsgEnv = '9';
constexpr uint8_t kActMsgSpecial = ';';
