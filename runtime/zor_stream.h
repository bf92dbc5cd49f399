// SOutput: the output stream of the system, in front of a byte device. In text mode
// (mode 0) values are rendered as text; in binary mode (any other mode) as their raw
// host-order bytes. Devices: SMemOutput<N> (fixed buffer, a write that does not fit is
// refused whole), SStrOutput (string), SStdOutput and SDebugOutput (standard output),
// SFileOutput (file). SInput is the reading side of the binary form.
// A stream belongs to one thread at a time.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

// A block of bytes: written raw in binary mode, as upper-case hexadecimal in text mode.
// SInput fills data; an output stream only reads it.
struct SOBin {
    SOBin(const void* d, uint32_t n) : data(const_cast<void*>(d)), size(n) {}
    void* data;
    uint32_t size;
};

// As SOBin, but the text lists the bytes from the last to the first.
struct SOBinInv {
    SOBinInv(const void* d, uint32_t n) : data(d), size(n) {}
    const void* data;
    uint32_t size;
};

// End of line; the flag is read by the log stream only.
struct SOEndl {
    explicit SOEndl(int32_t f = 0) : flag(f) {}
    int32_t flag;
};

// Largest text of one formatted write, and the block limits of SOBin in each mode.
constexpr uint32_t ZOR_OUT_TEXT_SIZE = 8192;
constexpr uint32_t ZOR_OUT_BIN_MAX = 8192;
constexpr uint32_t ZOR_OUT_HEX_MAX = 4096;

class SOutput {
public:
    explicit SOutput(uint32_t mode) : m_Mode(mode) {}
    virtual ~SOutput() = default;

    // Hands len bytes to the device; the number accepted, 0 when refused.
    virtual uint32_t ToDevice(const char* data, uint32_t len) = 0;

    // The bytes of the text, never a length prefix.
    virtual void Out(const char* text);
    // printf-style text, cut to ZOR_OUT_TEXT_SIZE - 1 characters. Only a call with
    // arguments after the format is formatted: Out(text) alone writes text as it stands.
    template <typename... Args>
    void Out(const char* format, Args... args) {
        OutFormat(format, args...);
    }
    virtual void OutFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    virtual void Out(const std::string& text);

    // Strings carry a 32-bit length before their bytes in binary mode.
    virtual SOutput& operator<<(const std::string& s);
    virtual SOutput& operator<<(const char* s);
    virtual SOutput& operator<<(char v);
    virtual SOutput& operator<<(unsigned char v);
    virtual SOutput& operator<<(short v);
    virtual SOutput& operator<<(unsigned short v);
    virtual SOutput& operator<<(int v);
    virtual SOutput& operator<<(unsigned int v);
    virtual SOutput& operator<<(long long v);
    virtual SOutput& operator<<(unsigned long long v);
    virtual SOutput& operator<<(float v);
    virtual SOutput& operator<<(SOBin b);
    virtual SOutput& operator<<(SOBinInv b);
    virtual SOutput& operator<<(SOEndl e);
    // int64_t and uint64_t are long on this platform: same as the 64-bit forms.
    SOutput& operator<<(long v) { return *this << static_cast<long long>(v); }
    SOutput& operator<<(unsigned long v) { return *this << static_cast<unsigned long long>(v); }

    bool IsBinary() const { return m_Mode != 0; }

protected:
    // Formats into a text of at most ZOR_OUT_TEXT_SIZE bytes and writes it to the device.
    void FormatV(const char* format, va_list args);

    uint32_t m_Mode;  // 0 = text, otherwise binary; fixed by the owner at construction

private:
    template <typename T>
    SOutput& Number(T v, const char* format);
};

// Fixed-capacity memory device; never allocates. The owner reads buffer and used directly
// and sets used back to 0 to reuse it.
template <uint32_t N>
class SMemOutput : public SOutput {
public:
    explicit SMemOutput(uint32_t mode) : SOutput(mode) {}

    uint32_t ToDevice(const char* data, uint32_t len) override {
        if (used > N || len > N - used) return 0;
        memcpy(buffer + used, data, len);
        used += len;
        return len;
    }

    char buffer[N];
    uint32_t used = 0;
};

// Collects text mode output into a string; refuses everything in binary mode.
class SStrOutput : public SOutput {
public:
    explicit SStrOutput(uint32_t mode = 0) : SOutput(mode) {}
    uint32_t ToDevice(const char* data, uint32_t len) override;
    std::string& GetText() { return m_Text; }

protected:
    std::string m_Text;
};

// Text mode output to standard output; refuses everything in binary mode.
class SStdOutput : public SOutput {
public:
    explicit SStdOutput(uint32_t mode = 0) : SOutput(mode) {}
    uint32_t ToDevice(const char* data, uint32_t len) override;
};

// As SStdOutput, flushing after every write.
class SDebugOutput : public SOutput {
public:
    explicit SDebugOutput(uint32_t mode = 0) : SOutput(mode) {}
    uint32_t ToDevice(const char* data, uint32_t len) override;
};

// Creates or empties the file and writes every byte it is given, flushed, in either mode.
class SFileOutput : public SOutput {
public:
    SFileOutput(const char* path, uint32_t mode);
    uint32_t ToDevice(const char* data, uint32_t len) override;
    bool IsOpen() const { return m_File.is_open(); }

private:
    std::fstream m_File;
};

// Reading side of the binary form; no class in the server implements it.
class SInput {
public:
    virtual ~SInput() = default;

    // Fills buffer with the next len bytes.
    virtual void read(void* buffer, uint32_t len) = 0;

    // A 32-bit length, then that many bytes; a length over ZOR_OUT_TEXT_SIZE - 1 leaves s
    // unchanged and reads nothing more. s takes the bytes up to the first NUL.
    virtual SInput& operator>>(std::string& s);
    // As above into buf, which holds ZOR_OUT_TEXT_SIZE bytes; a length over the limit
    // leaves buf empty.
    virtual SInput& operator>>(char* buf);
    virtual SInput& operator>>(char& v);
    virtual SInput& operator>>(unsigned char& v);
    virtual SInput& operator>>(short& v);
    virtual SInput& operator>>(unsigned short& v);
    virtual SInput& operator>>(int& v);
    virtual SInput& operator>>(unsigned int& v);
    virtual SInput& operator>>(long long& v);
    virtual SInput& operator>>(unsigned long long& v);
    virtual SInput& operator>>(float& v);
    // Reads size bytes into data.
    virtual SInput& operator>>(SOBin& b);
    virtual SInput& operator>>(SOEndl e);
    SInput& operator>>(long& v) { return Raw(v); }
    SInput& operator>>(unsigned long& v) { return Raw(v); }

private:
    template <typename T>
    SInput& Raw(T& v) {
        read(&v, sizeof(v));
        return *this;
    }
};
