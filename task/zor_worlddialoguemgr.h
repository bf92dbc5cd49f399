// SWorldDialogueMgr: the world's module of the NPC dialogue scripts. It publishes itself to the
// world's scripts as "DlgMgr" and loads the dialogue scripts, whose functions fill the script
// table "DiagEnv": ./scripts/dialogue/preload_s.lua, then the numbered files
// ./scripts/dialogue/1_s.lua, 2_s.lua, ... up to the first number missing. It holds no data.
// World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldDialogueMgr : public IWorldLogicModule {
public:
    static constexpr uint32_t kMaxDialogueFiles = 8000;

    ~SWorldDialogueMgr() override;

    // Publishes "DlgMgr", then ReloadScripts; false without a script state or when the preload
    // script fails.
    bool Init() override;
    // 1 when the preload script ran; a numbered file already loaded is skipped, one that fails is
    // skipped and the loading goes on.
    uint32_t ReloadScripts();
};
