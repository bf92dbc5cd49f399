// Life cycle of an environment: creation and configuration of the state, loading and
// running scripts, printing, the global-data guard, native registrations and debugging.
#include "script/zor_scriptenv.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstring>
#include <vector>

#include "config/zor_pakfile.h"
#include "config/zor_pakpath.h"
#include "runtime/zor_atomic.h"
#include "script/zor_scriptalloc.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptlib.h"
#include "script/zor_scriptremotedbg.h"

namespace {

// Reads a whole script file through the pak layer into a buffer of whole 4096-byte pages;
// bytes keeps only what was read.
bool ReadThroughPak(const char* path, const char* pak, std::vector<char>& bytes) {
    SPakfile file;
    if (!file.Open(path, pak, kPakfileRead, 1)) return false;
    uint32_t size = file.GetFileSize(nullptr);
    if (size == 0xFFFFFFFF) return false;
    bytes.resize((static_cast<size_t>(size) + 4095) & ~static_cast<size_t>(4095));
    uint32_t total = 0, got = 0;
    while (total < size && file.ReadFile(bytes.data() + total, size - total, &got) && got != 0) total += got;
    bytes.resize(total);
    return true;
}

SSCRIPT_LOADED LoadedKey(const char* path) {
    SSCRIPT_LOADED key;
    SFileNameToPakHashCodes(path, key.codes[0], key.codes[1], key.codes[2]);
    return key;
}

}  // namespace

bool SSCRIPT_LOADED::operator<(const SSCRIPT_LOADED& o) const {
    return memcmp(codes.data(), o.codes.data(), sizeof(codes)) < 0;
}

SScriptEnv::~SScriptEnv() {
    Destroy();
    m_Loaded.clear();
}

uint32_t SScriptEnv::AddRef() {
    return static_cast<uint32_t>(SAtomExchangeAdd(&m_Ref, 1) + 1);
}

uint32_t SScriptEnv::Release() {
    int32_t left = SAtomExchangeAdd(&m_Ref, -1) - 1;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

uint32_t SScriptEnv::GetRef() {
    return static_cast<uint32_t>(__atomic_load_n(&m_Ref, __ATOMIC_SEQ_CST));
}

IScriptEnv* SCreateScriptEnv(const char* name, uint32_t) {
    auto* env = new SScriptEnv;
    if (!env->Create(name, 1)) {
        delete env;
        return nullptr;
    }
    return env;
}

bool SScriptEnv::Create(const char* name, uint32_t flags) {
    if (name == nullptr || m_Valid) return false;
    if (flags != 0) {
        m_Alloc = new SScriptAlloc;
        m_State = lua_newstate(SLuaAlloc, m_Alloc);
    } else {
        m_State = luaL_newstate();
    }
    if (m_State == nullptr || !ConfigStandardLib() || !ConfigRegistry() || !ConfigCustomLib()) {
        if (m_State != nullptr) lua_close(m_State);
        m_State = nullptr;
        delete m_Alloc;
        m_Alloc = nullptr;
        m_ErrFuncRef = -2;
        return false;
    }
    m_Name = name;
    m_Valid = 1;
    return true;
}

void SScriptEnv::Destroy() {
    if (!m_Valid) return;
    EnableDebug(nullptr);
    lua_close(m_State);
    m_State = nullptr;
    delete m_Alloc;
    m_Alloc = nullptr;
    m_ErrFuncRef = -2;
    m_Names = {};
    m_Valid = 0;
}

bool SScriptEnv::ConfigStandardLib() {
    return SluaStandardLibs(m_State);
}

bool SScriptEnv::ConfigRegistry() {
    lua_pushlightuserdata(m_State, this);
    lua_pushcclosure(m_State, SLAPIErrorFunc, 1);
    m_ErrFuncRef = luaL_ref(m_State, LUA_REGISTRYINDEX);
    return m_ErrFuncRef != LUA_REFNIL && m_ErrFuncRef != LUA_NOREF;
}

bool SScriptEnv::ConfigCustomLib() {
    return SluaZorathLib(m_State, this);
}

const char* SScriptEnv::GetName() {
    return m_Valid ? m_Name.c_str() : "";
}

bool SScriptEnv::SetName(const char* name) {
    if (name == nullptr) return false;
    m_Name = name;
    return true;
}

bool SScriptEnv::SetPakName(const char* pak) {
    if (pak == nullptr) return false;
    m_PakName = pak;
    return true;
}

bool SScriptEnv::SetFilter(IScriptFileter* filter) {
    m_Filter = filter;
    return true;
}

bool SScriptEnv::ResetLoader(IScriptLoader* loader) {
    m_Loader = loader;
    return true;
}

namespace {

struct SLuaChunkBytes {
    const char* data;
    size_t size;
};

// The compiler's reader: the whole chunk in one piece, then the end.
const char* SLuaFileReader(lua_State*, void* ud, size_t* size) {
    SLuaChunkBytes* chunk = static_cast<SLuaChunkBytes*>(ud);
    *size = chunk->size;
    chunk->size = 0;
    return *size != 0 ? chunk->data : nullptr;
}

}  // namespace

bool SScriptEnv::LoadFile(const char* path) {
    if (!m_Valid || path == nullptr) return false;
    char chunk[256];
    snprintf(chunk, sizeof(chunk), "@%s", path);
    std::vector<char> bytes;
    const char* data;
    uint32_t size;
    if (m_Loader != nullptr) {
        if (!m_Loader->Load(path, data, size)) return false;
    } else {
        if (!ReadThroughPak(path, m_PakName.empty() ? nullptr : m_PakName.c_str(), bytes)) return false;
        data = bytes.data();
        size = static_cast<uint32_t>(bytes.size());
    }
    int top = lua_gettop(m_State);
    SLuaChunkBytes bytesLeft{data, size};
    if (lua_load(m_State, SLuaFileReader, &bytesLeft, chunk) != 0) {
        Print(lua_tostring(m_State, -1));
        lua_settop(m_State, top);
        return false;
    }
    return true;
}

void SScriptEnv::BeginExecute(int& savedTop, int& errIndex) {
    savedTop = lua_gettop(m_State);
    GetErrFunc();
    errIndex = savedTop + 1;
}

bool SScriptEnv::Execute(uint32_t nargs, uint32_t nresults, int errfunc) {
    if (lua_pcall(m_State, static_cast<int>(nargs), static_cast<int>(nresults), errfunc) == 0) return true;
    if (lua_isstring(m_State, -1)) Print(lua_tostring(m_State, -1));
    lua_pop(m_State, 1);
    return false;
}

bool SScriptEnv::DoFile(const char* path) {
    if (!m_Valid || path == nullptr) return false;
    if (m_Filter != nullptr && m_Filter->Filter(path) == 0) return false;
    int top, errIndex;
    BeginExecute(top, errIndex);
    bool ok = LoadFile(path) && Execute(0, 0, errIndex);
    EndExecute(top);
    if (ok) m_Loaded.insert(LoadedKey(path));
    return ok;
}

bool SScriptEnv::IsLoaded(const char* path) {
    return path != nullptr && m_Loaded.count(LoadedKey(path)) != 0;
}

bool SScriptEnv::DoString(const char* text) {
    if (!m_Valid || text == nullptr) return false;
    int top, errIndex;
    BeginExecute(top, errIndex);
    bool ok;
    if (luaL_loadstring(m_State, text) != 0) {
        Print(lua_tostring(m_State, -1));
        ok = false;
    } else {
        ok = Execute(0, 0, errIndex);
    }
    EndExecute(top);
    return ok;
}

IScriptPrinter* SScriptEnv::ResetCurPrinter(IScriptPrinter* printer) {
    if (!m_Valid) return nullptr;
    IScriptPrinter* previous = m_Printer;
    m_Printer = printer;
    return previous;
}

void SScriptEnv::Print(const char* text) {
    if (text == nullptr) return;
    if (m_Printer != nullptr) {
        m_Printer->Print(text);
    } else {
        fputs(text, stdout);
    }
}

bool SScriptEnv::EnableGlobalDataModify(uint32_t enable) {
    SScriptCallHelper call(this, SSDataPath("Zorath", "GlobalModiMode"), 0);
    return call.IsValid() && PushVal(enable) && call.DoCall();
}

uint32_t SScriptEnv::GetCurMemUsed() {
    return m_Alloc != nullptr ? m_Alloc->GetCurUsedMemory() : 0;
}

bool SScriptEnv::TrimPoolStep(uint32_t maxBlocks, uint32_t& released) {
    released = 0;
    return m_Alloc != nullptr && m_Alloc->TrimStep(maxBlocks, released);
}

bool SScriptEnv::Register(const char* table, const luaL_Reg* functions) {
    if (!m_Valid || functions == nullptr) return false;
    const char* name = (table == nullptr || table[0] == 0) ? "_G" : table;
    int top = lua_gettop(m_State);
    lua_getfield(m_State, LUA_GLOBALSINDEX, name);  // only the guard's metatable sits on the globals
    bool created = lua_isnil(m_State, -1);
    if (created) {
        lua_pop(m_State, 1);
        lua_newtable(m_State);
    } else if (!lua_istable(m_State, -1)) {
        lua_settop(m_State, top);
        return false;
    }
    for (const luaL_Reg* f = functions; f->func != nullptr; ++f) {
        lua_pushlightuserdata(m_State, this);
        lua_pushcclosure(m_State, f->func, 1);
        lua_setfield(m_State, -2, f->name);
    }
    if (created) {
        lua_pushstring(m_State, name);
        lua_pushvalue(m_State, -2);
        lua_rawset(m_State, LUA_GLOBALSINDEX);  // server code may add tables while the guard is on
    }
    lua_settop(m_State, top);
    return true;
}

// The server gives a registered environment a debug hooker, which hooks the state.
bool SScriptEnv::EnableDebug(IScriptRemoteDbgSvr* server) {
    if (server == m_DbgSvr) return true;
    if (m_DbgSvr != nullptr) {
        static_cast<SScriptRemoteDbgSvr*>(m_DbgSvr)->UnRegisterDbgable(m_DbgId);
        m_DbgSvr = nullptr;
        m_DbgId = kNoDbgId;
    }
    if (server == nullptr) return true;
    if (!m_Valid) return false;
    uint32_t id = static_cast<SScriptRemoteDbgSvr*>(server)->RegisterDbgable(this);
    if (id == kNoDbgId) return false;
    m_DbgSvr = server;
    m_DbgId = id;
    return true;
}

bool SScriptEnv::GetErrFunc() {
    if (!m_Valid) return false;
    lua_rawgeti(m_State, LUA_REGISTRYINDEX, m_ErrFuncRef);
    return true;
}

bool SScriptEnv::SafeCall(int nargs, int nresults, int errfunc) {
    if (!m_Valid) return false;
    int status;
    try {
        status = lua_pcall(m_State, nargs, nresults, errfunc);
    } catch (...) {
        return false;
    }
    if (status == 0) return true;
    if (lua_isstring(m_State, -1)) Print(lua_tostring(m_State, -1));
    return false;
}
