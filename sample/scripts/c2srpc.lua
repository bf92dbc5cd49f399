-- The functions a client may call with a script packet: only the fields of C2SGate itself.
-- Each gets the calling player first, then the values the client packed.
C2SGate = {}

-- Sends the values back to the client as the client function "S2CEcho".
function C2SGate.Echo(player, ...)
    SCallClient(player, "S2CEcho", ...)
end

-- Picks up the ground object of that id when the player stands by it.
function C2SGate.Pickup(player, objectId)
    player:Pickup(objectId)
end
