#include "runtime/zor_interactprocess.h"

#include <signal.h>

#include <cstring>

#include "runtime/zor_process.h"

namespace {

// Short waits InputCmdLine allows for more output before it gives up.
constexpr uint32_t kLineTries = 99;

}  // namespace

SInteractProcess::SInteractProcess() {
    m_ReaderThread.Set(this, &SInteractProcess::Reader);
    m_WriterThread.Set(this, &SInteractProcess::Writer);
}

SInteractProcess::~SInteractProcess() {
    Close();
}

bool SInteractProcess::Create(const char* const* argv, uint32_t flags) {
    if (IsRunning()) return false;
    m_Output.Init(m_OutputArea, kAreaSize, kMaxPacket);
    m_Input.Init(m_InputArea, kAreaSize, kMaxPacket);
    if (!SPipeCreate(m_OutPipe) || !SPipeCreate(m_InPipe)) {
        ClosePipes();
        return false;
    }
    const int32_t parentEnds[2] = {m_OutPipe.readFd, m_InPipe.writeFd};
    m_Pid = SProcessCreate(argv, m_OutPipe.writeFd, m_InPipe.readFd, parentEnds, flags);
    // SProcessCreate closed the child's ends in this process, whether or not it started.
    m_OutPipe.writeFd = -1;
    m_InPipe.readFd = -1;
    if (m_Pid == -1) {
        ClosePipes();
        return false;
    }
    m_Running = 1;
    if (!m_ReaderThread.Start()) {
        m_Running = 0;
        ClosePipes();
        return false;
    }
    if (!m_WriterThread.Start()) {
        // The reader leaves once the child closes its output.
        m_Running = 0;
        m_ReaderThread.Join();
        ClosePipes();
        return false;
    }
    return true;
}

void SInteractProcess::ClosePipes() {
    SPipeClose(m_OutPipe);
    SPipeClose(m_InPipe);
}

bool SInteractProcess::WriteSTD(const void* data, uint32_t n) {
    return m_Input.Send(data, n);
}

void SInteractProcess::Close() {
    if (!IsRunning()) return;
    m_Running = 0;
    // The writer goes first and its pipe is closed before the reader is joined: a child that
    // reads its input to the end then sees the end, finishes and closes its output.
    m_WriterThread.Join();
    SPipeClose(m_InPipe);
    m_ReaderThread.Join();
    SPipeClose(m_OutPipe);
}

void SInteractProcess::Reader() {
    while (m_Running.load()) {
        uint32_t room = 0;
        uint8_t* at = m_Output.PreFillEmpty(&room);
        uint32_t got = 0;
        if (at == nullptr || room == 0 || !SPipeRead(m_OutPipe, at, room, &got)) {
            // A full ring, or the child closed its output: look at running again shortly.
            SThreadYield();
            continue;
        }
        m_Output.EndFillEmpty(got);
    }
}

void SInteractProcess::Writer() {
    // A child that closed its input makes the write fail with EPIPE instead of a signal
    // that would end the whole process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    while (m_Running.load()) {
        uint32_t ready = 0;
        uint8_t* at = m_Input.PreSuckData(&ready);
        uint32_t put = 0;
        if (at == nullptr || ready == 0 || !SPipeWrite(m_InPipe, at, ready, &put)) {
            SThreadYield();
            continue;
        }
        m_Input.EndSuckData(put);
    }
}

bool SInteractProcess::HasOutput() {
    uint32_t n = 0;
    return m_Output.PreSuckData(&n) != nullptr && n != 0;
}

// A line is the bytes up to and including the next line feed; it may lie in two contiguous
// blocks when it wraps round the ring. With nothing readable, waits up to 100 short pauses.
// A line longer than buf within one block stays in the ring and the result is empty. Once
// part of a line has been taken from the ring, giving up returns that part rather than
// dropping it.
bool SInteractProcess::InputCmdLine(char* buf, uint32_t size, uint32_t& tries) {
    if (buf == nullptr || size == 0) return false;
    char* at = buf;
    uint32_t left = size;
    for (;;) {
        uint32_t n = 0;
        const uint8_t* block = m_Output.PreSuckData(&n);
        if (block == nullptr || n == 0) {
            if (tries > kLineTries) break;
            SThreadYield();
            ++tries;
            continue;
        }
        const void* lf = memchr(block, '\n', n);
        uint32_t len = lf != nullptr ? static_cast<uint32_t>(static_cast<const uint8_t*>(lf) - block) + 1 : n;
        if (left <= len) break;
        memcpy(at, block, len);
        m_Output.EndSuckData(len);
        at += len;
        left -= len;
        if (lf != nullptr) {
            *at = 0;
            return true;
        }
        ++tries;
    }
    *at = 0;
    return at != buf;
}

bool SSysCommand::Execute(const char* const* argv) {
    return Create(argv, 1);
}

bool SSysCommand::WriteLine(const char* text) {
    if (text == nullptr) return false;
    uint32_t len = static_cast<uint32_t>(strlen(text));
    if (!InputFits(len + 1)) return false;
    return (len == 0 || WriteSTD(text, len)) && WriteSTD("\n", 1);
}

bool SSysCommand::ReadLine(char* buf, uint32_t size) {
    if (buf == nullptr || size == 0) return false;
    buf[0] = 0;
    if (!HasOutput()) return false;
    uint32_t tries = 0;
    return InputCmdLine(buf, size, tries);
}
