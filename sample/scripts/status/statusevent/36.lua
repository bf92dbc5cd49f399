-- Status 36, the clear of the sample's activity cooldowns: a player may pay to clear a cooldown
-- up to ten times between two resets of the count (the count comes as the first value).
StatusEnv.PreCondOf = StatusEnv.PreCondOf or {}

StatusEnv.PreCondOf[36] = function(status, launcher, clears)
    if clears < 10 then
        return 1
    end
    return 0
end
