// SLeagueObj: one league as the world sees it: its id and its name, at most 255 characters. Maps refer
// to the league that owns them; the object is owned by the world's league module. World core
// thread only.
#pragma once

#include <cstdio>

class SLeagueObj {
public:
    static constexpr int kNameMax = 255;

    // The name, cut to its first 255 characters.
    void SetName(const char* name) { snprintf(m_Name, sizeof m_Name, "%s", name != nullptr ? name : ""); }
    const char* GetName() const { return m_Name; }
    // The league's id: its unique id as text.
    const char* GetUUIDString() const { return m_UUID; }
    // The level at which the league has learned a skill, 0 for none: the world keeps no league
    // skills, so a league member learns none through it.
    int GetRealySkillLv(unsigned int /*skill*/) const { return 0; }

private:
    char m_Name[kNameMax + 1] = {};
    char m_UUID[51] = {};
};
