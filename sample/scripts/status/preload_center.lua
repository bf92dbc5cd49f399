-- Center status scripts: the league-wide statuses. The center tells LeagueStatusEnv when a
-- league's status starts (OnAdd) and when it ends (OnRmv), with the status template id, the
-- status and the league; LeagueStatusEnv.handlers[template id] holds the OnAdd and OnRmv of
-- the templates that have an effect.
LeagueStatusEnv = LeagueStatusEnv or {}
LeagueStatusEnv.handlers = LeagueStatusEnv.handlers or {}

local function Dispatch(event, tpl, status, league)
  local handler = LeagueStatusEnv.handlers[tpl]
  if handler ~= nil and handler[event] ~= nil then handler[event](status, league) end
  return 0
end

function LeagueStatusEnv.OnAdd(tpl, status, league)
  return Dispatch("OnAdd", tpl, status, league)
end

function LeagueStatusEnv.OnRmv(tpl, status, league)
  return Dispatch("OnRmv", tpl, status, league)
end
