// SSignupBook: the queues of one signup module by project id (a task id), each owned at a fixed
// address and kept in ascending project id in one array (the tick walks them in order), with the
// two walks both modules make over them: a queue's destruction (its stop callback, then every
// member out through the module's own quit, in joining order) and the once-a-second tick of every
// queue in ascending project id. Each walk looks its queue up again after a callback that may
// have changed the book, so a callback may destroy any queue or take any member out. Center core
// thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <vector>

#include "center/zor_signupcall.h"
#include "center/zor_signupqueue.h"
#include "server/zor_efstat.h"
#include "server/zor_servercore.h"
#include "task/zor_taskenv.h"

template <class Member>
class SSignupBook {
public:
    using Queue = SSignupQueue<Member>;

    // False when the queue exists.
    bool Create(uint32_t project) {
        const auto at = LowerBound(project);
        if (at != m_Queues.end() && at->project == project) return false;
        ++m_Changes;
        m_Queues.insert(at, {project, std::make_unique<Queue>()});
        return true;
    }
    Queue* Find(uint32_t project) {
        const auto at = LowerBound(project);
        return at != m_Queues.end() && at->project == project ? at->queue.get() : nullptr;
    }
    void Clear() {
        ++m_Changes;
        m_Queues.clear();
    }
    // stop(project, queue) of "TaskEnv", takeOut(member) for each member, the queue removed. A
    // queue being destroyed is not destroyed again from its callbacks.
    template <class TakeOut>
    void Destroy(uint32_t project, const char* stop, const char* type, TakeOut takeOut) {
        Queue* queue = Find(project);
        if (queue == nullptr || queue->stopping) return;
        queue->stopping = true;
        STaskEnvCall call(stop);
        signupcall::Notify(call.Arg(project).Object(queue, type));
        while ((queue = Find(project)) != nullptr && queue->GetCnt() > 0) {
            Member* member = queue->Front();
            takeOut(member);
            // A member whose removal runs further up (its own callback destroys the queue) leaves
            // with that removal.
            if ((queue = Find(project)) != nullptr && queue->Front() == member)
                queue->Del(queue->Find(member));
        }
        const auto at = LowerBound(project);
        if (at == m_Queues.end() || at->project != project) return;
        ++m_Changes;
        m_Queues.erase(at);
    }
    // tick(project, queue) of "TaskEnv" for every queue, each call timed as a callback; the error
    // function stays on the stack for the whole walk. After a callback that created or destroyed
    // queues the next one is looked up again.
    void Tick(const char* tick, const char* type) {
        IScriptEnv* env = SGetScriptEnv();
        lua_State* L = env != nullptr ? env->GetState() : nullptr;
        if (L == nullptr) return;
        const int top = lua_gettop(L);
        if (!env->GetErrFunc()) return;
        const int errFunc = top + 1;
        const SSDataPath path("TaskEnv", tick);
        for (size_t i = 0; i < m_Queues.size();) {
            const uint32_t project = m_Queues[i].project;
            const uint64_t changes = m_Changes;
            if (env->GetGlobal(path) && env->PushVal(project) &&
                env->PushVal(SSCRIPTOBJARG{m_Queues[i].queue.get(), type})) {
                SEfStatContributer script(3), logic(5);
                env->SafeCall(2, -1, errFunc);
            }
            lua_settop(L, errFunc);
            if (changes == m_Changes) {
                ++i;
                continue;
            }
            i = size_t(std::upper_bound(m_Queues.begin(), m_Queues.end(), project,
                                        [](uint32_t p, const SEntry& e) { return p < e.project; }) -
                       m_Queues.begin());
        }
        lua_settop(L, top);
    }

private:
    struct SEntry {
        uint32_t project;
        std::unique_ptr<Queue> queue;
    };
    typename std::vector<SEntry>::iterator LowerBound(uint32_t project) {
        return std::lower_bound(m_Queues.begin(), m_Queues.end(), project,
                                [](const SEntry& e, uint32_t p) { return e.project < p; });
    }

    std::vector<SEntry> m_Queues;
    uint64_t m_Changes = 0;  // queues created or destroyed: a walk's position may be stale
};
