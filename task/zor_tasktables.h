// The task table's row of a task. Runner threads only.
#pragma once

// The row of a task in the task table "task" (row n - 1 for task n); -1 for none.
int STaskRow(unsigned int taskId);
