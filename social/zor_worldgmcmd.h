// SWorldGMCmd: the world's game-master command module, published to the world's scripts as the
// global "GM". It tells every player of its world that a function switch changed (the center
// sends "GM:FuncSwitchEnable" to every world when a switch is set) and writes the list of the
// switches to the core's log. It has no state. World core thread only.
#pragma once

#include <cstdint>
#include <string>

#include "server/zor_logicmodule.h"

class SWorldGMCmd : public IWorldLogicModule {
public:
    ~SWorldGMCmd() override;

    // The global "GM"; false when the world has no script environment to take it.
    bool Init() override;

    // SPlayerFuncSwitch::NotifyFuncEnable of every player of the world, in the player set's
    // order, up to the first entry that is not a valid player.
    void FuncSwitchEnable(uint32_t id, uint32_t on);
    // The switch report to the core's log (a debug line, values 24, 1, 0).
    void OutputFuncSwitchEnable();
    // The report: "----Function Switch----", then per switch 1..44 its number, "Open " or
    // "Close" and its description, one line each; at most 32768 bytes.
    static std::string FormatFuncSwitchEnable();
};

// The calling world core's module; null off the world threads.
SWorldGMCmd* SGetWorldGMCmd();
