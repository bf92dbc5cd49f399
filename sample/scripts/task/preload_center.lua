-- Loaded by the center's global task module at its start, before the task switches are built
-- from the task table. The module calls TaskEnv.OnTaskEnable(id) when a task's switch goes on
-- and TaskEnv.OnTaskDisable(id) when it goes off; the sample keeps the tasks that are on.
TaskEnv = TaskEnv or {}
TaskEnv.EnabledTasks = TaskEnv.EnabledTasks or {}

function TaskEnv.OnTaskEnable(id)
    TaskEnv.EnabledTasks[id] = true
    return 0
end

function TaskEnv.OnTaskDisable(id)
    TaskEnv.EnabledTasks[id] = nil
    return 0
end
