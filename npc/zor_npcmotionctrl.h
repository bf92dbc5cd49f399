// SNpcMotionCtrl: the motion control of one actor, held by value in SNpc. It keeps the
// displacement last appended to the actor's motion (a velocity per 50 ms step, a second
// vector, the length of the move and its flags) for the motion steps to carry out. Used on
// the thread of the world core that owns the actor only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class SNpcMotionCtrl {
public:
    struct SAppend {
        SLogicVectorBase velocity{0, 0, 0};
        SLogicVectorBase second{0, 0, 0};
        int32_t length = 0;
        uint32_t flags = 0;
    };

    void Append(const SLogicVectorBase& velocity, const SLogicVectorBase& second, int32_t length,
                uint32_t flags) {
        m_Last = SAppend{velocity, second, length, flags};
        ++m_Appends;
    }
    // The displacements appended since creation, and the last one.
    uint32_t GetAppendCount() const { return m_Appends; }
    const SAppend& GetLastAppend() const { return m_Last; }

private:
    SAppend m_Last;
    uint32_t m_Appends = 0;
};
