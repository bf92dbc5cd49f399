-- Status 2673, a fit raise (an up-mix or a fit raise item): the selected pet tries to gain a
-- fit level.
StatusEnv.AddOf = StatusEnv.AddOf or {}

StatusEnv.AddOf[2673] = function(status)
    local pet = StatusEnv.SelectedPet(status)
    if pet ~= nil then
        pet:DoUpmix()
    end
end
