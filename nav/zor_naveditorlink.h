// The editor's part of loading a main navigation file. A main file ends with the build
// parameters and the editor's link and volume block; only a load with an editor engine
// attached hands them over, through these hooks, which the engine's layer (navbuild/)
// installs when it makes an engine. The hooks are set before any load and then only read.
#pragma once

#include <cstdint>

class SNavEditorHelper;

struct SNavEditorLoadHooks {
    // Copies the build parameter block (kNavBuildParamSize bytes) into the engine's
    // parameters and resets their fixed fields.
    void (*setBuildParams)(SNavEditorHelper* editor, const uint8_t* params);
    // Hands the link and volume block of a file of version to the engine.
    bool (*loadLinkAndVolume)(SNavEditorHelper* editor, const uint8_t* block, uint32_t size,
                              uint32_t version);
};

void SNavSetEditorLoadHooks(const SNavEditorLoadHooks* hooks);
const SNavEditorLoadHooks* SNavGetEditorLoadHooks();
