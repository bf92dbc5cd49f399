// The test client's part of tasks and NPC dialogues: the steps "talk", "answer", "accept",
// "refuse", "reward" (calls of the world's gate functions) and "npcstate" (client family 19),
// and the reading and describing of the task messages (world message 127 and its kind byte).
// Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgTask = 127;

// "talk ACTOR" | "answer TEXT" | "accept TASK" | "refuse TASK" | "reward TASK [CHOICE]" |
// "npcstate ACTOR": false, with the reason in error, for another word or too few arguments.
bool IsTaskStep(const std::string& word);
bool ParseTaskStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error);
const char* TaskStepHelp();

// The NPC task state request (family 19, handler 0, 6 bytes).
Bytes NpcStatePacket(uint32_t actorId);

// One task in progress of the full state.
struct STaskNote {
    uint32_t task = 0;
    int32_t params[5] = {};
    uint32_t timers[5] = {};  // seconds since each timer started, or its state (0xFFFFFFFD..)
    uint8_t flags = 0;
};

// A task message: its kind and the fields that kind carries.
struct STaskMsg {
    uint8_t kind = 0;
    uint32_t task = 0;                 // kinds 1, 7, 8, 9, 11, 12, 14; the value id for 13
    uint32_t actor = 0;                // kinds 2 and 3
    uint32_t index = 0;                // the timer (1), the parameter (8), the dialogue id (3)
    int64_t value = 0;                 // the new value (1, 8, 13), the state (2), done (9), enabled (12)
    uint32_t doneCnt = 0;              // kinds 9 and 11
    std::vector<std::string> texts;    // kind 3: the key, then the options
    uint32_t progress = 0, stamp = 0;  // kind 0
    std::vector<uint8_t> doneCnts;     // kind 0: task 1 first
    std::vector<STaskNote> notes;      // kind 0
};
bool ReadTaskMsg(const SServerMsg& msg, STaskMsg& out);
// A line for the terminal.
std::string DescribeTaskMsg(const SServerMsg& msg);

}  // namespace bot
