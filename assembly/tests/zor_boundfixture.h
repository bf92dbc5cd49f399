// STestBound and STestBoundChild: a small class bound through the generated package
// zor_test_all (assembly/tests/data/testapi.txt), whose functions echo what reaches them, so
// the binding conventions are seen from the C++ side.
#pragma once

#include <cstdint>
#include <string>

class STestBound {
public:
    int32_t Num(int32_t v) { return v; }
    uint32_t UNum(uint32_t v) { return v; }
    int64_t Wide(int64_t v) { return v; }
    bool Truth(int32_t v) { return v > 0; }
    const char* Text(const char* s) {
        m_Text = s == nullptr ? "(null)" : s;
        return m_Text.c_str();
    }
    const char* NullText() { return nullptr; }
    // Each argument as it arrived.
    std::string Def(int32_t a, int32_t b, const char* s, STestBound* o) {
        return std::to_string(a) + "," + std::to_string(b) + "," + s + "," + (o != nullptr ? "obj" : "nil");
    }
    int32_t Pick(int32_t a, int32_t b) { return a + b; }
    int32_t Pick(const char*) { return -1; }
    STestBound* Self() { return this; }
    STestBound* Null() { return nullptr; }
    int32_t Take(STestBound* o) { return o != nullptr ? o->m_Id : 0; }
    void Store(int32_t v) { m_Stored = v; }

    int32_t m_Id = 7;
    int32_t m_Stored = 0;
    // Variables of the script class: Name read only, Lv and SvrId read and written.
    std::string m_Name = "Bound";
    int32_t m_Lv = 1;
    uint32_t m_SvrId = 2;

private:
    std::string m_Text;
};

class STestBoundChild : public STestBound {};

// Root functions of the test package.
int32_t STestRootSum(int32_t a, int32_t b);
