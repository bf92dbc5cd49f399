// The prompt's help of one step: the lines of the steps' help that begin with the step's word
// (with the lines that continue them) and an example a person can type; and what the prompt
// says after a gate call that the server answers only when it succeeds, so that a step never
// passes in silence. Plain functions; safe from any thread.
#pragma once

#include <string>

namespace bot {

// help is the whole steps' help text; "" when no line names the step.
std::string StepHelpOf(const std::string& word, const std::string& help);
// The note on a sent call of the gate function with its first argument; "" for a call the
// server always answers.
std::string SentNote(const std::string& gate, const std::string& first);

}  // namespace bot
