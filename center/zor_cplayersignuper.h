// SCPlayerSignuper: the signup state of one center player, held by value in its SCPlayer: the
// local queue it is in (with the signup time and the two signup parameters) and whether it is
// signed up for a cross-server activity on the war server. A player is in at most one of the two.
// Center core thread only.
#pragma once

#include <cstdint>

class SCPlayer;

class SCPlayerSignuper {
public:
    void Init(SCPlayer* owner);
    void Unit();
    // Stores the project; a non-zero one also starts the signup time.
    void Signup(uint32_t project);
    // Out of the local queue: project, parameters and signup time 0; the remote flag stays.
    void Quit();
    // Parameter 0 or 1; other indexes write nothing and read 0.
    void SetCurSignupParam(uint32_t index, uint32_t value) {
        if (index < kParams) m_Params[index] = value;
    }
    uint32_t GetCurSignupParam(uint32_t index) const { return index < kParams ? m_Params[index] : 0; }
    void ClearParam() { m_Params[0] = m_Params[1] = 0; }
    // Milliseconds since the signup started; 0 without one.
    uint32_t GetCurSignupWaitTime() const;
    uint32_t GetCurProject() const { return m_Project; }
    void RemoteSignup() { m_Remote = 1; }
    void QuitRemote() { m_Remote = 0; }
    bool IsRemoteSignuping() const { return m_Remote != 0; }
    // Signed up remotely: the war server is told the player went offline. Then the player leaves
    // its local queue with reason 0.
    void PassiveQuit();
    void Offline() { PassiveQuit(); }

private:
    static constexpr uint32_t kParams = 2;

    SCPlayer* m_Owner = nullptr;
    uint32_t m_SignupTime = 0;
    uint32_t m_Project = 0;
    uint32_t m_Params[kParams] = {};
    uint32_t m_Remote = 0;
};
