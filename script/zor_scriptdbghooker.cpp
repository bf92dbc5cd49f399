#include "script/zor_scriptdbghooker.h"

void SScriptDbgHooker::AddBreakPoint(const char* source, int line) {
    if (source != nullptr) m_BreakPoints[source].insert(line);
}

void SScriptDbgHooker::RemoveBreakPoint(const char* source, int line) {
    if (source == nullptr) return;
    auto it = m_BreakPoints.find(source);
    if (it == m_BreakPoints.end()) return;
    it->second.erase(line);
    if (it->second.empty()) m_BreakPoints.erase(it);
}

bool SScriptDbgHooker::HasBreakPoint(const char* source, int line) const {
    auto it = source != nullptr ? m_BreakPoints.find(source) : m_BreakPoints.end();
    return it != m_BreakPoints.end() && it->second.count(line) != 0;
}

void SScriptDbgHooker::AddWatchExpression(const char* expression) {
    if (expression != nullptr) m_Watches.insert(expression);
}

void SScriptDbgHooker::RemoveWatchExpression(const char* expression) {
    if (expression != nullptr) m_Watches.erase(expression);
}

void SScriptDbgHooker::StepFrom(uint32_t state) {
    if (m_State != kPaused) return;
    m_State = state;
    m_StepBase = m_Depth;
}

void SScriptDbgHooker::StepInto() {
    StepFrom(kStepInto);
}
void SScriptDbgHooker::StepOver() {
    StepFrom(kStepOver);
}
void SScriptDbgHooker::StepOut() {
    StepFrom(kStepOut);
}
void SScriptDbgHooker::Go() {
    StepFrom(kRunning);
}

void SScriptDbgHooker::Pause() {
    if (m_State == kRunning) m_State = kPaused;
}
