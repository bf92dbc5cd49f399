-- Status 4433, a variation pet's reset with a reset pearl: drawn anew as a variation, keeping
-- its growth.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[4433] = function(status, launcher, keepSkills)
    StatusEnv.ResetSelectedPet(status, keepSkills, 1, Npcdef.creature_variation)
end
