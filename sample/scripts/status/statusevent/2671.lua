-- Status 2671, a reset with a reset stone: the selected pet is drawn anew.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[2671] = function(status, launcher, keepSkills)
    StatusEnv.ResetSelectedPet(status, keepSkills, 0, Npcdef.creature_original)
end
