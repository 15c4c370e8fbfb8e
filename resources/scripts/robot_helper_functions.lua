-- Runs in each robot's environment before its script, with `qb` and `bot` already set.

-- A script may replace this. Without a name of its own, the robot gets a built-in one.
function getName()
    return nil
end
