#include "script/zor_scriptalloc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Block sizes of the script state's most frequent objects; no page limit.
constexpr SMINIMEM_ALLOC_LEVEL kLevels[] = {
    {32, -1}, {28, -1}, {64, -1}, {25, -1}, {35, -1}, {18, -1}, {128, -1}, {256, -1}, {48, -1}, {76, -1},
};

}  // namespace

SScriptAlloc::SScriptAlloc() {
    m_Pool.Create(kLevels, static_cast<int>(std::size(kLevels)));
}

SScriptAlloc::~SScriptAlloc() {
    if (m_Profile == 0) return;
    char name[32];
    snprintf(name, sizeof(name), "%x.log", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    m_Profiler.DumpProfile(name);
}

void* SScriptAlloc::Realloc(void* block, size_t oldSize, size_t newSize) {
    if (newSize == 0) {
        if (block != nullptr) {
            if (m_Profile)
                m_Profiler.Free(block);
            else
                m_Pool.Free(block);
        }
        return nullptr;
    }
    void* fresh = m_Profile ? m_Profiler.Alloc(newSize) : m_Pool.Alloc(newSize);
    if (fresh == nullptr) return nullptr;
    if (block != nullptr && oldSize != 0) {
        memcpy(fresh, block, std::min(oldSize, newSize));
        if (m_Profile)
            m_Profiler.Free(block);
        else
            m_Pool.Free(block);
    }
    return fresh;
}

uint32_t SScriptAlloc::GetCurUsedMemory() const {
    return m_Profile ? m_Profiler.GetMemUsed() : static_cast<uint32_t>(m_Pool.GetMemUsed());
}

void* SLuaAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
    return static_cast<SScriptAlloc*>(ud)->Realloc(block, oldSize, newSize);
}
