// Test fixture: the skill tables registered with a fresh g_CfgMgr, loaded from files the test
// writes into a private working directory (the sample's skill tables unless it writes its
// own), and read through a world core of the calling thread as the skill code does. The
// list's other slots hold tables the skill code never reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assembly/zor_worldcfglist.h"
#include "config/tests/zor_cfgtestutil.h"
#include "server/tests/zor_testcore.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillseries.h"
#include "skill/zor_skilltemplate.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace skilltest {

class SkillWorld : public ::testing::Test {
protected:
    SkillWorld() {
        for (const char* f : {"skilltemplate.txt", "skllrtcfg.txt", "skillenhance.txt", "mainskill.txt"})
            zortest::WriteFile(
                std::string("./settings/skill/") + f,
                zortest::ReadFile(zortest::SourcePath(std::string("sample/settings/skill/") + f)));
    }
    ~SkillWorld() override { Unload(); }

    // Builds the tables and puts this thread on a world core that reads them.
    bool Load() {
        Unload();
        g_CfgMgr = SCreateLogicCfgMgr();
        g_CfgMgr->RegCfg("SkillTemplate", &SSkillTemplateSet::m_Creator, 1);
        g_CfgMgr->RegCfg("SkillRtCfg", &SSkillLvRtCfg::m_Creator, 1);
        g_CfgMgr->RegCfg("SkillEnhance", &SSkillEnhanceSet::m_Creator, 1);
        g_CfgMgr->RegCfg("MainSkill", &SMainSeriesRelationSet::m_Creator, 1);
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

    zortest::STempDir m_Dir{zortest::STempDir::kEnter};
    cfgtest::SGlobalPaks m_Paks;
    cfgtest::SCountedCreator m_Unbuilt{"unbuilt"};
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
};

}  // namespace skilltest
