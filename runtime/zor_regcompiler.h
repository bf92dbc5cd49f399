// The two compilation passes of the small expression engine. SRegCompilerBase parses a
// pattern and emits through five virtual operations; CRegValidator only counts the bytes
// the program needs, SRegCompiler writes them into a buffer of that size. Each object lives
// for one compilation on the compiling thread.
#pragma once

#include <cstdint>

#include "runtime/zor_regprogram.h"
#include "runtime/zor_tinyregexpimp.h"

// Properties of a parsed piece.
enum ERegFlags : int {
    REG_WORST = 0,
    REG_HASWIDTH = 1,  // cannot match the empty string
    REG_SIMPLE = 2,    // matches exactly one character
    REG_SPSTART = 4,   // starts with a repetition
};

class SRegCompilerBase : public SRegProgramAccessor, public SRegErrorHandler {
public:
    explicit SRegCompilerBase(const char* pattern) : m_Parse(pattern) {}
    virtual ~SRegCompilerBase() = default;

    // Parses the whole pattern; the first node, or null with the error text set.
    char* Parse(int* flags) { return reg(false, flags); }

protected:
    virtual void regc(int c) = 0;
    virtual char* regnode(int kind) = 0;
    virtual void reginsert(char kind, char* at) = 0;
    virtual void regtail(char* p, char* target) = 0;
    virtual void regoptail(char* p, char* target) = 0;

private:
    char* reg(bool paren, int* flags);
    char* regbranch(int* flags);
    char* regpiece(int* flags);
    char* regatom(int* flags);
    char* Fail(int code);
    bool regset();
    void regliteral(int* flags);

    const char* m_Parse;
    int m_NextGroup = 1;
};

class CRegValidator : public SRegCompilerBase {
public:
    explicit CRegValidator(const char* pattern) : SRegCompilerBase(pattern) {}
    int64_t Size() const { return m_Size; }

protected:
    void regc(int) override { ++m_Size; }
    char* regnode(int) override;
    void reginsert(char, char*) override { m_Size += kRegNodeSize; }
    void regtail(char*, char*) override {}
    void regoptail(char*, char*) override {}

private:
    int64_t m_Size = 1;  // the start byte
    char m_Dummy[kRegNodeSize] = {REG_NOTHING, 0, 0};
};

class SRegCompiler : public SRegCompilerBase {
public:
    // program must hold the size CRegValidator counted for the same pattern.
    SRegCompiler(const char* pattern, char* program);

protected:
    void regc(int c) override { *m_Code++ = static_cast<char>(c); }
    char* regnode(int kind) override;
    void reginsert(char kind, char* at) override;
    void regtail(char* p, char* target) override;
    void regoptail(char* p, char* target) override;

private:
    char* m_Code;
};
