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
