-- The actor scripts: the table of the NPC entry points the server calls (death, revive,
-- dialogs).
NpcEnv = NpcEnv or {}
