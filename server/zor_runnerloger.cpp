/*
 * Routes a core's log output to the log database, the center or the text log. SysDbgLog picks the
 * way for a debug line: a database row when toDb is set, else a script call to the center from a
 * world, else the supervisor service and the text log. Rows are built in WriteLog and
 * WriteSystemLog, which stage their arguments after Begin and leave End and the call itself to
 * Queue. The free functions look up the caller's logger first, and SDoScriptFile borrows the
 * environment's printer to learn why a script failed.
 */
#include "server/zor_runnerloger.h"

#include <cstring>

#include "db/zor_dbservice.h"
#include "db/zor_procstat.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_globalservices.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"

namespace {

constexpr uint32_t kSendLogBuffer = 10240;

// Queues the staged call of proc, counting it under id; 1 when queued.
int32_t Queue(int id, IProcedure* proc, IProcArgs* args, uint8_t* context, uint32_t contextSize) {
    // End closes the staged arguments together with the context, so each Push has to come before
    // this.
    args->End(context, contextSize);
    if (proc->CallProcedure()) return 1;
    SLogDBFailed(id);
    return 0;
}

// A null text is pushed as SNull, which keeps a missing value apart from an empty one.
bool PushText(IProcArgs* args, const char* text) {
    return text != nullptr ? args->Push(text) : args->Push(SNull());
}

}  // namespace

int32_t SLogicRunnerLoger::Init() {
    SServerCore* core = SGetCurServerCore();
    // On a world, or on a thread without a core, m_Log stays null and ToTextLog drops its lines.
    if (core != nullptr && core->GetCoreType() == ZOR_CORE_CENTER)
        m_Log = std::make_unique<SLog>(kRunningLogPath);
    return 1;
}

void SLogicRunnerLoger::ToTextLog(const char* text) {
    if (m_Log == nullptr) return;
    *m_Log << (text != nullptr ? text : "") << SOEndl();
}

int32_t SLogicRunnerLoger::CommonLog(SCommonLogEvent event, const SLUUID* id1, const SLUUID* id2,
                                     const SLUUID* id3, int64_t value, int32_t count, const char* text,
                                     uint32_t extra, int32_t db) {
    auto str = [](const SLUUID* id) { return id != nullptr ? id->c_str() : nullptr; };
    // WriteLog takes a context block; these events hand it a single zero byte.
    uint8_t context[1] = {0};
    return WriteLog(event, str(id1), str(id2), str(id3), text, value, count, extra, context, 1, db);
}

void SLogicRunnerLoger::SysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level,
                                  uint32_t toDb) {
    SServerCore* core = SGetCurServerCore();
    // Without a core the line can only go to the text log, whatever toDb says.
    if (core == nullptr) {
        ToTextLog(text);
        return;
    }
    // Tested before the core type, so a world queues its own row instead of going through the
    // center. The level is not part of that row.
    if (toDb != 0) {
        WriteSystemLog(event, text, nullptr, 0, 0);
        return;
    }
    if (core->GetCoreType() == ZOR_CORE_WORLD) {
        uint8_t buffer[kSendLogBuffer];
        int32_t header = SW2CRPCPackHeader("GM:SendLog", buffer, sizeof buffer);
        if (header < 0) return;
        SScriptValPacker packer(buffer + header, static_cast<int>(sizeof buffer) - header);
        // The values go in the order event, text, level. If one of them cannot be packed into the
        // buffer, the line is dropped whole and nothing is sent.
        if (!packer.PushVal(static_cast<int>(event)) || !packer.PushVal(text != nullptr ? text : "") ||
            !packer.PushVal(static_cast<int>(level))) {
            return;
        }
        SSendMsgToCenter(buffer, static_cast<uint32_t>(header + packer.GetPackedSize()));
        return;
    }
    SGetGlobalService()->SendLog(event, text, level);  // nothing unless the bridge is linked
    ToTextLog(text);
}

int32_t SLogicRunnerLoger::WriteSystemLog(int32_t event, const char* text, uint8_t* context,
                                          uint32_t contextSize, int32_t) {
    SLogProcedure(kProcWriteSystemLog);
    IProcedure* proc = SGetLogProcedure(-1);
    IProcArgs* args = proc != nullptr ? proc->GetArgsInterface() : nullptr;
    if (args == nullptr) return 0;
    args->Begin("WriteSystemLog");
    bool pushed = args->Push(event);
    if (text == nullptr || *text == '\0') {
        pushed = pushed && args->Push(SNull());
    } else {
        // The length counts the terminator, so "abc" goes as 4 bytes. An empty text takes the
        // branch above and goes as NULL, like a null one.
        pushed = pushed && args->Push(SBinary{text, static_cast<uint32_t>(strlen(text) + 1)});
    }
    return pushed ? Queue(kProcWriteSystemLog, proc, args, context, contextSize) : 0;
}

int32_t SLogicRunnerLoger::WriteLog(int32_t event, const char* id1, const char* id2, const char* id3,
                                    const char* text, int64_t value, int32_t count, uint32_t extra,
                                    uint8_t* context, uint32_t contextSize, int32_t db) {
    SLogProcedure(kProcWriteLog);
    IProcedure* proc = SGetLogProcedure(db);
    IProcArgs* args = proc != nullptr ? proc->GetArgsInterface() : nullptr;
    if (args == nullptr) return 0;
    args->Begin("WriteLog");
    // The pushes follow the procedure's parameter order. The chain stops at the first one that
    // fails, and the method then returns 0 without reaching Queue, so no row with missing values
    // is queued.
    bool pushed = args->Push(event) && PushText(args, id1) && PushText(args, id2) && PushText(args, id3) &&
                  PushText(args, text) && args->Push(static_cast<long long>(value)) && args->Push(count) &&
                  args->Push(extra);
    return pushed ? Queue(kProcWriteLog, proc, args, context, contextSize) : 0;
}

void SSysDbgLog(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, event, level, toDb);
}

void SCommonLog(SCommonLogEvent event, const char* id1, const char* id2, const char* id3, int64_t value,
                int32_t count, const char* text, uint32_t extra, int32_t db) {
    ILogicLoger* loger = SGetLoger();
    if (loger == nullptr) return;
    const SLUUID a(id1), b(id2), c(id3);
    // A null id has to stay a null pointer here, because CommonLog and PushText turn just that
    // into NULL in the row.
    loger->CommonLog(event, id1 != nullptr ? &a : nullptr, id2 != nullptr ? &b : nullptr,
                     id3 != nullptr ? &c : nullptr, value, count, text, extra, db);
}

void SSvrScriptLoger::Print(const char* text) {
    SSysDbgLog(text, kSysLogScript, kSysLevelInfo, kSysLogToDb);
}

namespace {

// Keeps the last text a script environment prints and passes every text on.
class SScriptTextCapture : public IScriptPrinter {
public:
    explicit SScriptTextCapture(IScriptEnv* env) : m_Env(env), m_Next(env->ResetCurPrinter(this)) {}
    // Puts the former printer back. The capture lives on the stack of SDoScriptFile, so the
    // environment must not keep a pointer to it.
    ~SScriptTextCapture() { m_Env->ResetCurPrinter(m_Next); }
    void Print(const char* text) override {
        // Each print replaces the one before, so after a failed run this holds the last text
        // printed, which is taken as the cause.
        m_Text = text;
        if (m_Next != nullptr) m_Next->Print(text);
    }
    const std::string& Text() const { return m_Text; }

private:
    IScriptEnv* m_Env;
    IScriptPrinter* m_Next;  // the environment's printer before the capture
    std::string m_Text;
};

}  // namespace

bool SDoScriptFile(IScriptEnv* env, const char* path, std::string& cause) {
    SScriptTextCapture capture(env);
    bool ok = env->DoFile(path);
    cause.clear();
    if (ok) return true;
    // If nothing was printed, the path "a.lua" gives "a.lua cannot be read". Line ends at the tail
    // are then stripped, so "error\n" becomes "error".
    cause = capture.Text().empty() ? std::string(path) + " cannot be read" : capture.Text();
    while (!cause.empty() && cause.back() == '\n') cause.pop_back();
    return false;
}
