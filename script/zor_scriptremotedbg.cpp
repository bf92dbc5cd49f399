#include "script/zor_scriptremotedbg.h"

#include <atomic>

namespace {

class SScriptRemoteDbgSvrStub final : public IScriptRemoteDbgSvr {
public:
    uint32_t AddRef() override { return ++m_Ref; }
    uint32_t Release() override {
        uint32_t left = --m_Ref;
        if (left == 0) delete this;
        return left;
    }
    uint32_t GetRef() override { return m_Ref; }
    void SetAccountValidator(IScriptRemoteDbgAccountValidator* validator) override {
        m_Validator = validator;
    }
    IScriptRemoteDbgAccountValidator* GetAccountValidator() override { return m_Validator; }

private:
    std::atomic<uint32_t> m_Ref{1};
    IScriptRemoteDbgAccountValidator* m_Validator = nullptr;
};

}  // namespace

// No session is served, so their limit is not kept.
IScriptRemoteDbgSvr* SCreateScriptRemoteDbgSvr(uint32_t) {
    return new SScriptRemoteDbgSvrStub();
}
