-- Status 4432, a variation pet's reset with a reset stone: drawn anew as a variation.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[4432] = function(status, launcher, keepSkills)
    StatusEnv.ResetSelectedPet(status, keepSkills, 0, Npcdef.creature_variation)
end
