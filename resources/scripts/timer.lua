-- Calls functions later, in game time. All scripts share the one timer, and it is emptied when the level ends. A
-- callback of a script that has ended, such as a robot that has left, no longer runs.
--
--     Timer:scheduleOnce(openTheGate, 5000)
--     Timer:scheduleRepeating(dropAsteroid, 2000)    -- until it returns false

local error, type, insert, remove, max = error, type, table.insert, table.remove, math.max
local getfenv, scriptHasEnded = getfenv, _scriptHasEnded

local now = 0
local queue = {}    -- sorted by due time; among equals, in the order of scheduling

-- Nothing comes due in the tick that scheduled it, so a callback that schedules itself cannot stall the game.
local function enqueue(event, due)
    event.due = max(due, now + 1)
    local position = #queue + 1
    while position > 1 and queue[position - 1].due > event.due do
        position = position - 1
    end
    insert(queue, position, event)
end

local function schedule(callback, delay, interval)
    if type(callback) ~= "function" or type(delay) ~= "number" or delay ~= delay then
        error("expected a function and a time in milliseconds, as in Timer:scheduleOnce(callback, 1000)", 3)
    end
    enqueue({ callback = callback, interval = interval, script = getfenv(callback) }, now + delay)
end

Timer = {}

function Timer:scheduleOnce(callback, delay)
    schedule(callback, delay)
end

function Timer:scheduleRepeating(callback, interval)
    schedule(callback, interval, interval)
end

-- The game calls the remaining two.

function Timer:_initialize()
    now = 0
    queue = {}
end

function Timer:_tick(elapsed)
    now = now + elapsed
    while queue[1] and queue[1].due <= now do
        -- It leaves the queue first, so a callback that fails is reported once and never runs again.
        local event = remove(queue, 1)
        if not scriptHasEnded(event.script) and event.callback() ~= false and event.interval
                and not scriptHasEnded(event.script) then
            enqueue(event, event.due + event.interval)
        end
    end
end
