// What the test client prints of a message from the server: one or a few lines of readable
// text per message, with the ids a person needs for the next step (actors and ground objects in
// sight, held items by room and cell, other players), positions, damage, deaths, kicks, script
// calls, saved suits, treasure finds, and result codes with their meaning; the
// texts and names come from the bot's data (zor_botdata.h). Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "tools/bot/zor_botproto.h"

namespace bot {

// The meaning of a result code of the login protocol; "" for an unknown code.
const char* ResultMeaning(uint8_t code);
// The meaning of a kick reason; "" for an unknown one.
const char* KickMeaning(uint8_t reason);
// The readable text of a message; selfId is the own body's actor id (0 before it is known),
// which is shown as "you".
std::string Describe(const SServerMsg& msg, uint32_t selfId = 0);
// Whether the message is periodic noise a quiet prompt hides: the keep-alive's pong, the
// upgrade rate, rank and cash-shop check calls the server repeats about once a second, and
// the team members' running state and actors turning.
bool IsNoise(const SServerMsg& msg);

}  // namespace bot
