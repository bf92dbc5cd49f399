-- Status behaviour: each template's handlers are fields of the table StatusEnv, set by
-- ./scripts/status/statusevent/<id>.lua or here.

-- A status's addition runs the handler its template's statusevent file put into AddOf.
StatusEnv.AddOf = StatusEnv.AddOf or {}
function StatusEnv.OnAdd(self, templateId, status, launcher, a, b, pile)
    local handler = self.AddOf[templateId]
    if handler ~= nil then
        handler(status, launcher, a, b, pile)
    end
end

-- A status's precondition is the handler its template's statusevent file put into PreCondOf;
-- a template without one refuses.
StatusEnv.PreCondOf = StatusEnv.PreCondOf or {}
function StatusEnv.PreCond(self, templateId, status, launcher, a, b)
    local handler = self.PreCondOf[templateId]
    if handler == nil then
        return 0
    end
    return handler(status, launcher, a, b)
end

-- The pet a training status works on: its owner's selected pet (the pet list selects it while
-- the status is added), or nil.
function StatusEnv.SelectedPet(status)
    local body = status:GetTarget()
    local player = body ~= nil and body:GetPlayer() or nil
    if player == nil then
        return nil
    end
    return player:GetCreatureList():GetCurSelCreature()
end

-- The reset statuses draw the selected pet anew as its kind; the first value keeps its skills,
-- a pearl (bought with premium currency) also keeps its growth, and a variation takes a new
-- random look.
function StatusEnv.ResetSelectedPet(status, keepSkills, keepGrow, kind)
    local pet = StatusEnv.SelectedPet(status)
    if pet ~= nil then
        local randomNpc = kind == Npcdef.creature_variation and 1 or 0
        pet:ResetAttr(0, keepGrow, 0, keepSkills, 0, 0, 0, 0, 0, 0, 0, kind, 0, 0, randomNpc)
    end
end
