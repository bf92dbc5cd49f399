-- Status 2672, a reset with a reset pearl: the selected pet is drawn anew, keeping its growth.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[2672] = function(status, launcher, keepSkills)
    StatusEnv.ResetSelectedPet(status, keepSkills, 1, Npcdef.creature_original)
end
