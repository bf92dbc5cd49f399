// A procedure channel double that records every queued call as text: the procedure name
// and its arguments ("WriteSystemLog(17,'text\0')", NULL for SQL NULL, bytes of binaries
// as they are), and the context of every call built, so that a test can answer it. A keep
// of its calls holds those texts, each after its 4-byte length, and queuing a keep records
// them again. Used on one thread.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "db/zor_dbservice.h"

namespace zortest {

class SRecordingProc : public IProcedure, public IProcArgs {
public:
    std::vector<std::string> calls;
    std::vector<std::string> contexts;  // of every call ended, queued or not

    // Fixtures own their recorders, subclasses among them, through pointers to this class.
    virtual ~SRecordingProc() = default;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    IProcArgs* GetArgsInterface() override { return this; }
    bool CallProcedure() override {
        if (!m_Open) return false;
        calls.push_back(m_Call + ")");
        m_Open = false;
        if (m_Keep != nullptr) Append(*m_Keep, calls.back());
        return true;
    }
    IProcResult* GetResult() override { return nullptr; }
    void KeepCalls(std::vector<unsigned char>* keep) override { m_Keep = keep; }
    bool CallKept(const std::vector<unsigned char>& keep) override {
        for (size_t at = 0; at + 4 <= keep.size();) {
            uint32_t length = 0;
            std::memcpy(&length, keep.data() + at, 4);
            calls.emplace_back(reinterpret_cast<const char*>(keep.data() + at + 4), length);
            at += 4 + length;
        }
        return true;
    }

    void Begin(const char* name) override {
        m_Open = name != nullptr;
        m_Call = std::string(name != nullptr ? name : "") + "(";
        m_First = true;
    }
    void End(unsigned char* context, uint32_t length) override {
        contexts.emplace_back(reinterpret_cast<const char*>(context), context != nullptr ? length : 0);
    }
    bool Push(SNull) override { return Arg("NULL"); }
    bool Push(SBinary v) override { return Quoted(static_cast<const char*>(v.data), v.length); }
    bool Push(char v) override { return Arg(std::to_string(v)); }
    bool Push(unsigned char v) override { return Arg(std::to_string(v)); }
    bool Push(short v) override { return Arg(std::to_string(v)); }
    bool Push(unsigned short v) override { return Arg(std::to_string(v)); }
    bool Push(int v) override { return Arg(std::to_string(v)); }
    bool Push(unsigned int v) override { return Arg(std::to_string(v)); }
    bool Push(long long v) override { return Arg(std::to_string(v)); }
    bool Push(unsigned long long v) override { return Arg(std::to_string(v)); }
    bool Push(const char* v) override { return Quoted(v, std::char_traits<char>::length(v)); }
    bool Push(char* v) override { return Push(static_cast<const char*>(v)); }

private:
    static void Append(std::vector<unsigned char>& keep, const std::string& call) {
        const uint32_t length = uint32_t(call.size());
        const unsigned char* head = reinterpret_cast<const unsigned char*>(&length);
        keep.insert(keep.end(), head, head + 4);
        keep.insert(keep.end(), call.begin(), call.end());
    }
    bool Quoted(const char* data, size_t n) {
        std::string text;
        text.reserve(n + 2);
        text.push_back('\'');
        text.append(data, n);
        text.push_back('\'');
        return Arg(text);
    }
    bool Arg(const std::string& text) {
        if (!m_Open) return false;
        if (!m_First) m_Call.push_back(',');
        m_Call.append(text);
        m_First = false;
        return true;
    }

    std::string m_Call;
    std::vector<unsigned char>* m_Keep = nullptr;
    bool m_Open = false;
    bool m_First = true;
};

}  // namespace zortest
