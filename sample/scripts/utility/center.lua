-- Loaded once by the center core at its start, after the center script API is registered.
-- The worlds' calls "GM:SendLog", "print", "SNotiWorldState" and "SNotiWorldUpDone" reach
-- the server functions of those names directly, so nothing needs defining here.

-- Players may send mail: the mail switch is shared slot 4.
SChgCenterComShrData(4, 1)
