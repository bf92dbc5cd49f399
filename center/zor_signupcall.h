// What the two signup modules share: the room of their script calls over the cross-server link,
// their "TaskEnv" callbacks, timed under the core's efficiency statistics slots 3 and 5, and the
// members whose removal callback runs. Center core thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "server/zor_crosscall.h"
#include "server/zor_efstat.h"
#include "task/zor_taskenv.h"

namespace signupcall {

// The room of the modules' calls over the link (SCrossCallParent, SCrossCallChild).
constexpr int32_t kRoom = 8192;

// The members whose removal callback is running, and the scope that marks one.
class SLeavingSet {
public:
    bool Has(const void* member) const {
        for (const void* m : m_Members)
            if (m == member) return true;
        return false;
    }
    void Push(const void* member) { m_Members.push_back(member); }
    void Pop() { m_Members.pop_back(); }

private:
    std::vector<const void*> m_Members;
};

class SLeaving {
public:
    SLeaving(SLeavingSet& set, const void* member) : m_Set(set) { m_Set.Push(member); }
    ~SLeaving() { m_Set.Pop(); }
    SLeaving(const SLeaving&) = delete;
    SLeaving& operator=(const SLeaving&) = delete;

private:
    SLeavingSet& m_Set;
};

// Runs a callback whose result decides: its first result, none when it failed or gave none.
inline std::optional<uint32_t> Decide(STaskEnvCall& call) {
    SEfStatContributer script(3), logic(5);
    return call.Answer();
}

// Runs a callback whose results are not used.
inline void Notify(STaskEnvCall& call) {
    SEfStatContributer script(3), logic(5);
    call.Run();
}

}  // namespace signupcall
