-- Runs in each robot's environment before its script, with `qb` and `bot` already set.

-- A script may replace this. Without a name of its own, the robot gets a built-in one.
function getName()
    return nil
end

-- What every script can ask of `qb`, a robot can also ask of `bot`.
local runner = qb
local runnerMethods = {
    "pointCanSeePoint", "findObjectById", "findAllObjects", "findAllObjectsInArea", "addItem",
    "getGameInfo", "getPlayerCount", "subscribe", "unsubscribe",
}

for _, name in ipairs(runnerMethods) do
    bot[name] = function(_, ...)
        return runner[name](runner, ...)
    end
end
