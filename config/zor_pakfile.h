// The file handle through which every game file is read: a mini file, an entry of a pak
// archive found by the process-wide pak manager, or a disk file, tried in the search
// order of the manager's mode. One handle belongs to one thread at a time; different
// handles may be used on different threads. The process-wide manager pointer is set
// during start-up and cleared during shut-down.
#pragma once

#include <atomic>
#include <cstdint>

#include "runtime/zor_zorath.h"

class IPakfileMgr;

using SPAKFILE_OPEN_MODE = unsigned int;   // bit 1: write access; readers pass 2
using SPAKFILE_SET_ORIGIN = unsigned int;  // 0 start, 1 current, 2 end
constexpr SPAKFILE_OPEN_MODE kPakfileRead = 2;

class IPakfile : public IZorath {
public:
    virtual int Create(const char* path, unsigned int overwrite) = 0;
    virtual int Open(const char* path, const char* pakName, SPAKFILE_OPEN_MODE mode,
                     unsigned int ownDescriptor) = 0;
    virtual void Close() = 0;
    virtual unsigned int GetFileSize(unsigned int* high) = 0;
    virtual unsigned int SetFilePointer(unsigned int pos, int* high, SPAKFILE_SET_ORIGIN origin) = 0;
    virtual unsigned int GetFilePointer(int* high) = 0;
    virtual int IsEOF() = 0;
    virtual int ReadFile(void* buf, unsigned int len, unsigned int* read) = 0;
    virtual int WriteFile(void* buf, unsigned int len, unsigned int* written) = 0;
};

class SPakfile : public IPakfile {
public:
    enum Kind : uint32_t { kNone = 0, kDisk = 1, kPakEntry = 2, kMini = 3 };

    SPakfile() = default;
    virtual ~SPakfile() { Close(); }
    SPakfile(const SPakfile&) = delete;
    SPakfile& operator=(const SPakfile&) = delete;

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    int Create(const char* path, unsigned int overwrite) override;
    int Open(const char* path, const char* pakName, SPAKFILE_OPEN_MODE mode,
             unsigned int ownDescriptor) override;
    void Close() override;
    unsigned int GetFileSize(unsigned int* high) override;
    unsigned int SetFilePointer(unsigned int pos, int* high, SPAKFILE_SET_ORIGIN origin) override;
    unsigned int GetFilePointer(int* high) override;
    int IsEOF() override;
    int ReadFile(void* buf, unsigned int len, unsigned int* read) override;
    int WriteFile(void* buf, unsigned int len, unsigned int* written) override;
    int IsCaseSensitive() const { return 1; }
    int GetFileTimeInfomation(long& accessTime, long& modifyTime);

    Kind GetKind() const { return m_Kind; }

private:
    int OpenDisk(const char* path, SPAKFILE_OPEN_MODE mode);

    std::atomic<int32_t> m_Ref{1};
    int32_t m_Fd = -1;             // disk file
    void* m_Source = nullptr;      // pak file handle or mini file handle
    IPakfileMgr* m_Mgr = nullptr;  // the manager that opened a pak entry or mini file
    Kind m_Kind = kNone;
    uint32_t m_Open = 0;
};

IPakfile* SCreatePakfile();
void SSetGlobalPakfileMgr(IPakfileMgr* mgr);
IPakfileMgr* SGetGlobalPakfileMgr();
