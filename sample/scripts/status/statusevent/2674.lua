-- Status 2674, a skill extraction: the selected pet loses a skill of the category given as the
-- first value.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[2674] = function(status, launcher, category)
    local pet = StatusEnv.SelectedPet(status)
    if pet ~= nil then
        pet:DoExtractSkill(category)
    end
end
