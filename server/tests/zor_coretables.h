// Test fixture: the server's own text tables registered with a fresh g_CfgMgr, loaded from
// files the test writes into a private working directory, and read through a core of the
// calling thread (a test core) as the per-core accessors do.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "assembly/zor_worldcfglist.h"
#include "player/zor_playercfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_stringres.h"
#include "server/zor_textfilter.h"
#include "server/zor_tooltxt.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace servertest {

class CoreTables {
public:
    // Writes the files every table needs (empty tables), then the test may overwrite them.
    CoreTables() {
        zortest::WriteFile("./settings/stringres.txt", "STRING\tAudioId\r\n1\t1\r\n");
        zortest::WriteFile("./settings/chat/textfilter.txt", "type\tword\tcategory\r\n1\t1\t1\r\n");
        SetBranch(0);
    }
    ~CoreTables() { Unload(); }
    CoreTables(const CoreTables&) = delete;
    CoreTables& operator=(const CoreTables&) = delete;

    void SetBranch(int branch) {
        zortest::WriteFile("./settings/player/playercfg2.ini",
                           "[PlayerCommonVar]\r\ngame_branch=" + std::to_string(branch) + "\r\n");
    }

    // Builds every table (and the caller's own, first) and puts this thread on a core that
    // reads them; false on a failed load.
    bool Load(std::initializer_list<std::pair<const char*, ILogicCfgCreator*>> own = {}) {
        Unload();
        g_CfgMgr = SCreateLogicCfgMgr();
        for (const auto& [name, creator] : own) g_CfgMgr->RegCfg(name, creator, 1);
        g_CfgMgr->RegCfg("StringRes", &SStringRes::m_Creator, 1);
        g_CfgMgr->RegCfg("scriptres", &SToolTxt::m_Creator, 1);
        g_CfgMgr->RegCfg("PlayerCfg2", &SPlayerCfg2::m_Creator, 1);
        g_CfgMgr->RegCfg("TextFilter", &STextFilter::m_Creator, 1);
        // The list's other slots read tables that are never built.
        for (int s = 0; s < SWorldCfgList::kSlotNum; ++s)
            g_CfgMgr->RegCfg(SWorldCfgList::SlotName(SWorldCfgList::SSlot(s)), &m_Unbuilt, 2);
        if (g_CfgMgr->LoadAll() == 0 || m_Core.GetCfgList()->Init() == 0) return false;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        return true;
    }

    void Unload() {
        m_On.reset();
        m_Core.GetCfgList()->Unit();
        if (g_CfgMgr != nullptr) g_CfgMgr->Release();
        g_CfgMgr = nullptr;
    }

private:
    zortest::STempDir m_Dir{zortest::STempDir::kEnter};
    cfgtest::SCountedCreator m_Unbuilt{"unbuilt"};
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
};

}  // namespace servertest
