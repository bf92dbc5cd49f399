// SSignupBook: the queues of one signup module by project id (a task id), owned by value, with the
// two walks both modules make over them: a queue's destruction (its stop callback, then every
// member out through the module's own quit, in joining order) and the once-a-second tick of every
// queue in ascending project id. Each walk looks its queue up again after every callback, so a
// callback may destroy any queue or take any member out. Center core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "center/zor_signupcall.h"
#include "center/zor_signupqueue.h"
#include "task/zor_taskenv.h"

template <class Member>
class SSignupBook {
public:
    using Queue = SSignupQueue<Member>;

    // False when the queue exists.
    bool Create(uint32_t project) { return m_Queues.try_emplace(project).second; }
    Queue* Find(uint32_t project) {
        const auto it = m_Queues.find(project);
        return it != m_Queues.end() ? &it->second : nullptr;
    }
    void Clear() { m_Queues.clear(); }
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
        m_Queues.erase(project);
    }
    // tick(project, queue) of "TaskEnv" for every queue; the next one is looked up afterwards.
    void Tick(const char* tick, const char* type) {
        uint32_t project = 0;
        for (auto it = m_Queues.begin(); it != m_Queues.end(); it = m_Queues.upper_bound(project)) {
            project = it->first;
            STaskEnvCall call(tick);
            signupcall::Notify(call.Arg(project).Object(&it->second, type));
        }
    }

private:
    std::map<uint32_t, Queue> m_Queues;
};
