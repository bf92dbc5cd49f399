// Test fixture: the skill tables registered with the server's core tables, loaded from files
// the test writes into a private working directory (the sample's skill tables unless it
// writes its own), and read through a world core of the calling thread as the skill code does.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "server/tests/zor_coretables.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillseries.h"
#include "skill/zor_skilltemplate.h"
#include "tests/support/zor_cfgtestutil.h"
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

    // Builds the tables and puts this thread on a world core that reads them.
    bool Load() {
        return m_Tables.Load({{"SkillTemplate", &SSkillTemplateSet::m_Creator},
                              {"SkillRtCfg", &SSkillLvRtCfg::m_Creator},
                              {"SkillEnhance", &SSkillEnhanceSet::m_Creator},
                              {"MainSkill", &SMainSeriesRelationSet::m_Creator}});
    }

    servertest::CoreTables m_Tables;  // enters its own working directory first
    cfgtest::SGlobalPaks m_Paks;
};

}  // namespace skilltest
