// SInteractProcess: a child process on two pipes with a reader and a writer thread, so
// that its owner writes the child's standard input and reads its standard output and error
// through two rings without ever blocking. SSysCommand runs a program (never a shell) and
// reads its output line by line.
// Threads: the owner calls every member; the reader fills the output ring from the pipe and
// the writer drains the input ring into the pipe. Close returns once the child closed its output.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/zor_pipe.h"
#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_thread.h"

class SInteractProcess {
public:
    static constexpr uint32_t kAreaSize = 4096;
    static constexpr uint32_t kMaxPacket = 1024;

    SInteractProcess();
    ~SInteractProcess();
    SInteractProcess(const SInteractProcess&) = delete;
    SInteractProcess& operator=(const SInteractProcess&) = delete;

    // Starts argv[0] with the arguments argv (null-terminated) and the two pipe threads.
    bool Create(const char* const* argv, uint32_t flags);
    // Queues n raw bytes for the child's standard input; false when n exceeds 1024 or the free space.
    bool WriteSTD(const void* data, uint32_t n);
    // The child's next output as one block of *n bytes (all there are when *n is 0), at most
    // 1024; *n becomes the count, 0 with null when nothing is there. The block stays valid
    // until the next ReadSTD. An owner reads either with ReadSTD or by lines, not both.
    const uint8_t* ReadSTD(uint32_t* n) { return m_Output.RecvBuffer(n); }
    // Stops the writer and closes the child's input, then waits for the reader, which leaves
    // once the child closed its output, and closes that pipe. The child is neither waited for
    // nor killed: use SProcessWait / SProcessKill with GetPid().
    void Close();

    int32_t GetPid() const { return m_Pid; }
    bool IsRunning() const { return m_Running.load() != 0; }

protected:
    // The next line of output with its line feed into buf; see the source for the waiting rule.
    bool InputCmdLine(char* buf, uint32_t size, uint32_t& tries);
    bool HasOutput();
    bool InputFits(uint32_t n) const { return m_Input.CanFill(n); }

private:
    void Reader();
    void Writer();
    void ClosePipes();

    int32_t m_Pid = -1;
    SThreadHelper<SInteractProcess> m_ReaderThread;
    SThreadHelper<SInteractProcess> m_WriterThread;
    std::atomic<uint32_t> m_Running{0};  // both threads loop while set
    SRingBuffer m_Output;                // reader -> owner: the child's standard output and error
    SRingBuffer m_Input;                 // owner -> writer: the child's standard input
    uint8_t m_OutputArea[kAreaSize];
    uint8_t m_InputArea[kAreaSize];
    SPIPEHANDLE m_InPipe;   // the child reads its standard input from the read end
    SPIPEHANDLE m_OutPipe;  // the child writes standard output and error to the write end
};

class SSysCommand : public SInteractProcess {
public:
    // Runs the program argv[0] directly with the argument vector argv; no shell ever parses it.
    bool Execute(const char* const* argv);
    // Queues text and one line feed; false (queuing nothing) when they do not fit together.
    bool WriteLine(const char* text);
    // The next line with its line feed, terminated in buf. False with buf[0] = 0 when no
    // output is available at all, or when none arrives within about 100 short waits.
    bool ReadLine(char* buf, uint32_t size);
};
