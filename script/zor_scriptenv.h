// IScriptEnv: one Lua 5.1 state of a core with its pooled allocator, the reduced
// standard libraries, the error function, the "Zorath" library table and the history
// of script files run. SCreateScriptEnv makes one; the environment owns its state.
// Scripts are read through the pak layer. An environment is called on the thread of the
// core that owns it only; its reference count is atomic.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "runtime/zor_zorath.h"

struct lua_State;
struct luaL_Reg;
class IScriptRemoteDbgSvr;

// Receives every text the environment prints (script output, error texts).
class IScriptPrinter {
public:
    virtual void Print(const char* text) = 0;

protected:
    ~IScriptPrinter() = default;
};

// Decides which files DoFile may run: non-zero allows the path.
class IScriptFileter {
public:
    virtual uint32_t Filter(const char* path) = 0;

protected:
    ~IScriptFileter() = default;
};

// Supplies a script file's bytes in place of the pak layer. The loader keeps the bytes;
// they stay valid until the load returns. Non-zero on success.
class IScriptLoader {
public:
    virtual uint32_t Load(const char* path, const char*& buffer, uint32_t& size) = 0;

protected:
    ~IScriptLoader() = default;
};

// An object pushed as a bound object of the named type, or as a light pointer when the
// type is null or empty; a null object pushes nil.
struct SSCRIPTOBJARG {
    void* obj;
    const char* type;
};

// A block of packed script values and its length in bytes.
struct SSCRIPTPAKARG {
    const void* data;
    int32_t length;
};

// Up to four names leading to a script value: the first among the globals, each further
// one in the value found before. The path ends at the first null name. Names not owned.
struct SSDataPath {
    explicit SSDataPath(const char* a, const char* b = nullptr, const char* c = nullptr,
                        const char* d = nullptr)
        : names{a, b, c, d} {}
    int Count() const {
        int n = 0;
        while (n < 4 && names[n] != nullptr) ++n;
        return n;
    }
    const char* names[4];
};

class IScriptEnv : public IZorath {
public:
    virtual const char* GetName() = 0;
    virtual bool SetName(const char* name) = 0;
    virtual lua_State* GetState() = 0;
    virtual bool SetPakName(const char* pak) = 0;
    virtual bool SetFilter(IScriptFileter* filter) = 0;
    // Runs a script file; records it in the loaded history when the run succeeded.
    virtual bool DoFile(const char* path) = 0;
    virtual bool IsLoaded(const char* path) = 0;
    virtual void ClearLoadedHistry() = 0;
    virtual bool DoString(const char* text) = 0;
    // Installs a printer (null: standard output) and returns the previous one.
    virtual IScriptPrinter* ResetCurPrinter(IScriptPrinter* printer) = 0;
    virtual void Print(const char* text) = 0;
    // 0 forbids scripts to create new globals, non-zero allows it again.
    virtual bool EnableGlobalDataModify(uint32_t enable) = 0;
    virtual uint32_t GetCurMemUsed() = 0;
    // One bounded step of the trim of the allocator's pools (SMiniMemAlloc::TrimStep), for the
    // core's heap trim; false once every pool has been passed.
    virtual bool TrimPoolStep(uint32_t maxBlocks, uint32_t& released) = 0;
    // Adds native functions (list ended by a null function) to the named global table
    // ("_G" for null or empty), each with the environment as its first upvalue.
    virtual bool Register(const char* table, const luaL_Reg* functions) = 0;
    virtual bool EnableDebug(IScriptRemoteDbgSvr* server) = 0;
    virtual bool IsDebugEnabled() = 0;

    virtual void SetTopIdx(int idx) = 0;
    virtual int GetTopIdx() = 0;
    virtual void Pop(int n) = 0;
    virtual bool CheckStack(int n) = 0;
    virtual bool PushVal(int v) = 0;
    virtual bool PushVal(uint32_t v) = 0;
    virtual bool PushVal(float v) = 0;
    virtual bool PushVal(const char* text) = 0;
    virtual bool PushVal() = 0;
    virtual bool PushVal(const SSCRIPTOBJARG& arg) = 0;
    // Pushes every value of a packed block; false at the first value that cannot be read
    // (the values before it stay pushed).
    virtual bool PushVal(const SSCRIPTPAKARG& arg) = 0;
    virtual bool PushTable(int arrayHint) = 0;
    virtual bool PushCopy(int idx) = 0;
    virtual bool GetTableField(int idx) = 0;
    virtual bool SetTableField(int idx) = 0;
    virtual bool NextTableFiled(int idx) = 0;
    virtual bool ToVal(int idx, int& v) = 0;
    virtual bool ToVal(int idx, uint32_t& v) = 0;
    virtual bool ToVal(int idx, float& v) = 0;
    virtual bool ToVal(int idx, const char*& v) = 0;
    virtual bool ToVal(int idx, std::string& v) = 0;
    virtual bool ToVal(int idx, void*& v) = 0;
    // Dotted-name lookup ("a.b:c"): every value found stays on the stack, the last on top;
    // isMethod tells whether the last separator was ":". The caller restores the top.
    virtual bool GetGlobal(const char* name, uint32_t mayCut, uint32_t* isMethod) = 0;
    // Stores the top value at a dotted name; the top ends one below its height at the call.
    virtual bool SetGlobal(const char* name) = 0;
    virtual bool GetGlobal(const SSDataPath& path) = 0;
    virtual bool SetGlobal(const SSDataPath& path) = 0;
    virtual bool GetErrFunc() = 0;
    // Readies a protected call in one step: pushes the error function, then the values along
    // path as GetGlobal does, and with passSelf non-zero and more than one name a copy of the
    // container as self. Returns the stack index of the function value, 0 when a name was not
    // found (what was pushed stays; the caller restores the top).
    virtual int PushCallee(const SSDataPath& path, uint32_t passSelf) = 0;
    // Protected call; on failure the error value is printed and stays on the stack.
    virtual bool SafeCall(int nargs, int nresults, int errfunc) = 0;
    virtual bool ResetLoader(IScriptLoader* loader) = 0;
};

// A new environment (reference count 1) or null. Every environment uses the script
// allocator; the flags are not used.
IScriptEnv* SCreateScriptEnv(const char* name, uint32_t flags);

class SScriptAlloc;

// The three pak hash codes of a script path: two paths are the same script when all
// three are equal.
struct SSCRIPT_LOADED {
    std::array<uint32_t, 3> codes;
    bool operator<(const SSCRIPT_LOADED& o) const;
};

class SScriptEnv : public IScriptEnv {
public:
    SScriptEnv() = default;
    virtual ~SScriptEnv();
    SScriptEnv(const SScriptEnv&) = delete;
    SScriptEnv& operator=(const SScriptEnv&) = delete;

    uint32_t AddRef() override;
    uint32_t Release() override;
    uint32_t GetRef() override;

    // flags non-zero: the state allocates through the script allocator.
    bool Create(const char* name, uint32_t flags);
    void Destroy();
    // Leaves the compiled chunk on the stack; prints compile errors.
    bool LoadFile(const char* path);
    void BeginExecute(int& savedTop, int& errIndex);
    bool Execute(uint32_t nargs, uint32_t nresults, int errfunc);
    void EndExecute(int top) { SetTopIdx(top); }
    // Pushes the one packed value at data without reading past remaining bytes.
    bool PushOneElementFromBuff(const void* data, int remaining, int& consumed, int* tag);
    // The error text for the message on top of the stack, with the stack trace.
    void StackErrorReport();

    const char* GetName() override;
    bool SetName(const char* name) override;
    lua_State* GetState() override { return m_Valid ? m_State : nullptr; }
    bool SetPakName(const char* pak) override;
    bool SetFilter(IScriptFileter* filter) override;
    bool DoFile(const char* path) override;
    bool IsLoaded(const char* path) override;
    void ClearLoadedHistry() override { m_Loaded.clear(); }
    bool DoString(const char* text) override;
    IScriptPrinter* ResetCurPrinter(IScriptPrinter* printer) override;
    void Print(const char* text) override;
    bool EnableGlobalDataModify(uint32_t enable) override;
    uint32_t GetCurMemUsed() override;
    bool TrimPoolStep(uint32_t maxBlocks, uint32_t& released) override;
    bool Register(const char* table, const luaL_Reg* functions) override;
    bool EnableDebug(IScriptRemoteDbgSvr* server) override;
    bool IsDebugEnabled() override { return m_Valid && m_DbgId != kNoDbgId; }

    void SetTopIdx(int idx) override;
    int GetTopIdx() override;
    void Pop(int n) override;
    bool CheckStack(int n) override;
    bool PushVal(int v) override;
    bool PushVal(uint32_t v) override;
    bool PushVal(float v) override;
    bool PushVal(const char* text) override;
    bool PushVal() override;
    bool PushVal(const SSCRIPTOBJARG& arg) override;
    bool PushVal(const SSCRIPTPAKARG& arg) override;
    bool PushTable(int arrayHint) override;
    bool PushCopy(int idx) override;
    bool GetTableField(int idx) override;
    bool SetTableField(int idx) override;
    bool NextTableFiled(int idx) override;
    bool ToVal(int idx, int& v) override;
    bool ToVal(int idx, uint32_t& v) override;
    bool ToVal(int idx, float& v) override;
    bool ToVal(int idx, const char*& v) override;
    bool ToVal(int idx, std::string& v) override;
    bool ToVal(int idx, void*& v) override;
    bool GetGlobal(const char* name, uint32_t mayCut, uint32_t* isMethod) override;
    bool SetGlobal(const char* name) override;
    bool GetGlobal(const SSDataPath& path) override;
    bool SetGlobal(const SSDataPath& path) override;
    bool GetErrFunc() override;
    int PushCallee(const SSDataPath& path, uint32_t passSelf) override;
    bool SafeCall(int nargs, int nresults, int errfunc) override;
    bool ResetLoader(IScriptLoader* loader) override;

private:
    static constexpr uint32_t kNoDbgId = 0xFFFFFFFF;

    bool ConfigStandardLib();
    bool ConfigRegistry();
    bool ConfigCustomLib();
    // A key length that stands for "up to the terminating zero".
    static constexpr size_t kNulEnded = ~size_t{0};
    // Pushes container[key] (container an absolute or pseudo index of a value of type
    // containerType; key len bytes long or kNulEnded) and returns the value's type;
    // LUA_TNONE, with nothing pushed, when the value is nil, cannot be indexed or the access
    // fails.
    int Index(int container, int containerType, const char* key, size_t len);
    // The rest of Index for a key on top that a table lookup did not find: container's
    // __index, run protected. Pops the key; pushes the value and returns its type when found.
    int IndexByMeta(int container);
    // Pushes the script string of key, taken from its name slot when the slot holds the same
    // pointer and bytes, else made and kept in the slot.
    void PushName(const char* key, size_t len);
    struct SNameSlot;
    // Pushes a new script string for key[0, len) and keeps it in slot.
    void FillNameSlot(SNameSlot& slot, const char* key, size_t len);
    // Pushes the values along path, each looked up in the one before (the first among the
    // globals), the top of the stack being top; the index of the last, 0 at the first miss.
    int PushPath(const SSDataPath& path, int top);

    lua_State* m_State = nullptr;
    std::string m_Name;
    std::string m_PakName;  // when set, scripts are looked up in this pak archive
    SScriptAlloc* m_Alloc = nullptr;
    IScriptRemoteDbgSvr* m_DbgSvr = nullptr;
    IScriptPrinter* m_Printer = nullptr;
    IScriptFileter* m_Filter = nullptr;
    IScriptLoader* m_Loader = nullptr;
    uint32_t m_DbgId = kNoDbgId;
    uint32_t m_Valid = 0;
    int32_t m_ErrFuncRef = -2;
    // The names the lookups by path and by dotted name use, each interned once: the caller's
    // pointer and length, the script string's bytes and its registry reference. Holding the
    // key, never the value, keeps a lookup seeing what the scripts store at the name now.
    struct SNameSlot {
        const char* key = nullptr;
        size_t len = 0;
        const char* text = nullptr;
        int32_t ref = -2;  // LUA_NOREF until the slot is first filled
    };
    static constexpr size_t kNameSlotBits = 6;
    std::array<SNameSlot, size_t{1} << kNameSlotBits> m_Names{};
    std::set<SSCRIPT_LOADED> m_Loaded;
    int32_t m_Ref = 1;
};

// The environment of the running native function; valid only inside a function whose
// first upvalue is its environment (the library tables and Register).
SScriptEnv* SScriptStateToEnv(lua_State* L);
