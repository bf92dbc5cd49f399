// The player of the step tables of the game-family fuzz targets (zor_fuzzgameinput.h): one
// stocked round in which alice and bob play the input's records through the real message
// routine, with the duplication oracles after each. Called on the fuzzer's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "fuzz/zor_fuzzgameinput.h"

namespace zorfuzz {

class SGameRound;

// Plays the records of an input on a fresh round: each record is a head byte (bit 0 the
// sender, bits 1-7 a step of the table, modulo its size) and then, for a family of fixed size,
// its bytes after the family byte as the gate's size table gives them, for a family of any
// size a length byte and that many bytes, for a call its arguments (i32 each, a text as a
// length byte of at most 31 and its bytes). Missing bytes read 0; item ids below
// kItemStandIns stand for the players' items, player ids 0 and 1 for alice and bob. After
// every record every listed item is live where it is listed and listed once, no item is
// stray, the bodies are on their map and (but after a step that may create) the two players
// together gained no item and no money; at the end each player's saved item list loads back
// with the same stacks in the same places. prepare, when given, runs on the round first.
void PlaySteps(const SGameStep* table, size_t count, const uint8_t* data, size_t size,
               const std::function<void(SGameRound&)>& prepare = {});

template <size_t N>
void PlaySteps(const SGameStep (&table)[N], const uint8_t* data, size_t size,
               const std::function<void(SGameRound&)>& prepare = {}) {
    PlaySteps(table, N, data, size, prepare);
}

}  // namespace zorfuzz
