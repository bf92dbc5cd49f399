-- Loaded by the world's map module at start-up and on a script reload: the map events and
-- entry questions. The server calls MapEvent and MapEnv with the map's template id first;
-- each call goes on to the table of that template in MapScripts (filled by
-- mapenvs/map<n>.lua) when it has the function.
MapEvent = MapEvent or {}
MapEnv = MapEnv or {}
MapScripts = MapScripts or {}

local function Dispatch(name, default)
  return function(tmpl, ...)
    local own = MapScripts[tmpl]
    if own ~= nil and own[name] ~= nil then
      return own[name](...)
    end
    return default
  end
end

for _, name in ipairs({"OnMapOpen", "OnMapClose", "OnPlayerEnter", "OnPlayerLeave", "OnPlayerTrap",
                       "OnPlayerUnTrap", "OnTimerCallback"}) do
  MapEvent[name] = Dispatch(name, nil)
end
-- A player may leave and enter unless the template's script says otherwise.
MapEvent.OnPlayerReqLeave = Dispatch("OnPlayerReqLeave", 1)
MapEnv.ChkEnterCond = Dispatch("ChkEnterCond", 1)
