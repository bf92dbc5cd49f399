-- Definitions every script state gets: the global-data guard, the file-once loader,
-- the debugger's evaluation helpers, and the rebinding of the loading globals.

function Zorath.GlobalModiMode(nEnable)
    if nEnable == 0 then
        setmetatable(_G, {
            __newindex = function(t, k, v)
                error("Can't create global var...", 2)
            end,
        })
    else
        setmetatable(_G, nil)
    end
end

function Zorath.Require(filename)
    if Zorath.IsLoaded(filename) == 0 then
        Zorath.Dofile(filename)
    end
end

Zorath.Debug = { StackFrame = nil, FrameEnv = nil, C2SRPCGate = nil, S2CRPCGate = nil }
local Debug = Zorath.Debug

-- Names read in an evaluation are the paused frame's locals, then its upvalues, then
-- fields of the frame function's environment.
Debug.ExcEnvMt = {
    __index = function(t, k)
        local v = Debug.GetLocal(k)
        if v == nil then v = Debug.GetUpValue(k) end
        if v == nil and Debug.FrameEnv ~= nil then v = rawget(Debug.FrameEnv, k) end
        return v
    end,
    __newindex = function(t, k, v)
        if Debug.SetLocal(k, v) == 1 then return end
        if Debug.SetUpValue(k, v) == 1 then return end
        if Debug.FrameEnv ~= nil then rawset(Debug.FrameEnv, k, v) end
    end,
}

function Debug.DumpExp(exp)
    local kind = tolua.type(exp)
    if type(exp) == "table" then
        local parts = {}
        for k, v in pairs(exp) do
            parts[#parts + 1] = "[" .. tostring(k) .. "]=" .. tostring(v)
        end
        return kind, "{" .. table.concat(parts, ",") .. "}"
    end
    return kind, tostring(exp)
end

function Debug:ExpParseToDumpAtLayer(expression)
    local f = loadstring("return " .. expression)
    if f == nil then return "Unkown", "Unkown" end
    setfenv(f, setmetatable({}, Debug.ExcEnvMt))
    local ok, value = pcall(f)
    if not ok then return "Unkown", "Unkown" end
    return Debug.DumpExp(value)
end

function Debug:DoStringAtLayer(text)
    local f = loadstring(text)
    if f == nil then return end
    setfenv(f, setmetatable({}, Debug.ExcEnvMt))
    local ok, message = pcall(f)
    if not ok then print(message) end
end

print = Zorath.Print
loadfile = Zorath.Loadfile
dofile = Zorath.Dofile
module = nil
require = Zorath.Require
