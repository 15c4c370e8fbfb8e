-- Calls functions later, in game time. All scripts share the one timer, and it is emptied when the level ends. A
-- callback of a script that has ended, such as a robot that has left, no longer runs.
--
--     Timer:scheduleOnce(openTheGate, 5000)
--     Timer:scheduleRepeating(dropAsteroid, 2000)    -- until it returns false

local error, type, rawequal, insert, remove, max = error, type, rawequal, table.insert, table.remove, math.max
local callingScript, scriptHasEnded, runAs = _callingScript, _scriptHasEnded, _runAs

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
    enqueue({ callback = callback, interval = interval, script = callingScript() }, now + delay)
end

Timer = {}

-- Every script holds a copy of this table, with the same functions; only the game holds the table itself. The queue is
-- every script's, so what empties it or runs it ahead of time answers to the game alone.
local gameTimer = Timer
local function refuseScripts(self, name)
    if not rawequal(self, gameTimer) then
        error("Timer:" .. name .. "() is the game's to call", 3)
    end
end

function Timer:scheduleOnce(callback, delay)
    schedule(callback, delay)
end

function Timer:scheduleRepeating(callback, interval)
    schedule(callback, interval, interval)
end

-- The game calls the remaining four. Each event that comes due runs in a call of its own, so that one script's
-- callback that fails or spends its time leaves the others' events to run.

function Timer:_initialize()
    refuseScripts(self, "_initialize")
    now = 0
    queue = {}
end

-- Moves the clock on, and returns how many events are due; the game then runs them one by one.
function Timer:_tick(elapsed)
    refuseScripts(self, "_tick")
    now = now + elapsed
    local dueCount = 0
    while queue[dueCount + 1] and queue[dueCount + 1].due <= now do
        dueCount = dueCount + 1
    end
    return dueCount
end

-- The script whose event `_runNext` would run, so that the game knows whose time it takes.
function Timer:_nextScript()
    refuseScripts(self, "_nextScript")
    local event = queue[1]
    return event and event.due <= now and event.script or nil
end

function Timer:_runNext()
    refuseScripts(self, "_runNext")
    if not (queue[1] and queue[1].due <= now) then
        return
    end
    -- It leaves the queue first, so a callback that fails is reported once and never runs again.
    local event = remove(queue, 1)
    -- What the callback allocates is its script's, within that script's share.
    if not scriptHasEnded(event.script) and runAs(event.script, event.callback) ~= false and event.interval
            and not scriptHasEnded(event.script) then
        enqueue(event, event.due + event.interval)
    end
end
