-- Calls functions later, in game time. All scripts share the one timer, and it is emptied when the level ends. When a
-- script ends, such as a robot that leaves, its events leave the queue with it.
--
--     Timer:scheduleOnce(openTheGate, 5000)
--     Timer:scheduleRepeating(dropAsteroid, 2000)    -- until it returns false

local error, type, rawequal, pairs, max, huge = error, type, rawequal, pairs, math.max, math.huge
local callingScript, scriptHasEnded, runAs = _callingScript, _scriptHasEnded, _runAs
-- The game keeps the clock, and is told the earliest time at which an event comes due, so that a tick in which none
-- does costs it no call.
local clock, wakeAt = _timerClock, _timerWakeAt
-- Tells the game whose events the running call runs, so that it knows whose time the call takes.
local runsFor = _timerRunsFor

-- An event is {due, order, callback, interval}: the order numbers the events as they are scheduled, so that among
-- events due alike the earlier runs first.
local DUE, ORDER, CALLBACK, INTERVAL = 1, 2, 3, 4

-- Each script has a queue of its own, a binary heap of its events with the earliest at 1, its count in `size`. The
-- queues that hold events are in turn a binary heap, `waiting`, by their earliest event; each knows its place there in
-- `place`. Taking the next event and scheduling one then cost a logarithm of the queue, and a script that ends takes
-- its queue away whole.
local queues = {}    -- by the environment of the script whose events they are
local waiting, waitingSize = {}, 0
local lastOrder = 0
local wake = huge    -- what the game was last told
-- The events of code that is no script's, such as the game's own helpers.
local nobody = {}

local function isEarlier(a, b)
    return a[DUE] < b[DUE] or (a[DUE] == b[DUE] and a[ORDER] < b[ORDER])
end

-- The queue has room for one more event, and `waiting` for the queue.
local function addEvent(queue, event)
    local size = queue.size + 1
    queue.size = size
    local position = size
    while position > 1 do
        local parent = (position - position % 2) / 2
        if not isEarlier(event, queue[parent]) then
            break
        end
        queue[position] = queue[parent]
        position = parent
    end
    queue[position] = event
end

local function takeFirstEvent(queue)
    local first, size = queue[1], queue.size
    local last = queue[size]
    queue[size] = nil
    size = size - 1
    queue.size = size
    if size > 0 then
        local position = 1
        while true do
            local child = position * 2
            if child > size then
                break
            end
            if child < size and isEarlier(queue[child + 1], queue[child]) then
                child = child + 1
            end
            if not isEarlier(queue[child], last) then
                break
            end
            queue[position] = queue[child]
            position = child
        end
        queue[position] = last
    end
    return first
end

local function isQueueEarlier(a, b)
    return isEarlier(a[1], b[1])
end

local function putInWaiting(queue, position)
    waiting[position] = queue
    queue.place = position
end

local function siftWaiting(queue)
    local position, count = queue.place, waitingSize
    while position > 1 do
        local parent = (position - position % 2) / 2
        if not isQueueEarlier(queue, waiting[parent]) then
            break
        end
        putInWaiting(waiting[parent], position)
        position = parent
    end
    while true do
        local child = position * 2
        if child > count then
            break
        end
        if child < count and isQueueEarlier(waiting[child + 1], waiting[child]) then
            child = child + 1
        end
        if not isQueueEarlier(waiting[child], queue) then
            break
        end
        putInWaiting(waiting[child], position)
        position = child
    end
    putInWaiting(queue, position)
end

local function leaveWaiting(queue)
    local position, last = queue.place, waiting[waitingSize]
    waiting[waitingSize] = nil
    waitingSize = waitingSize - 1
    queue.place = false
    if last ~= queue then
        last.place = position
        siftWaiting(last)
    end
end

-- After the queue's first event has changed.
local function placeQueue(queue)
    if queue.size == 0 then
        if queue.place then
            leaveWaiting(queue)
        end
    elseif queue.place then
        siftWaiting(queue)
    else
        waitingSize = waitingSize + 1
        queue.place = waitingSize
        siftWaiting(queue)
    end
end

-- Grows the arrays first, so that an allocation refused for want of memory leaves the queues as they were.
local function makeRoom(queue)
    queue[queue.size + 1] = false
    if not queue.place then
        waiting[waitingSize + 1] = false
    end
end

-- Nothing comes due in the tick that scheduled it, so a callback that schedules itself cannot stall the game.
local function enqueue(queue, event, due)
    makeRoom(queue)
    event[DUE] = max(due, clock() + 1)
    lastOrder = lastOrder + 1
    event[ORDER] = lastOrder
    addEvent(queue, event)
    if queue[1] == event then
        placeQueue(queue)
    end
    if event[DUE] < wake then
        wake = event[DUE]
        wakeAt(wake)
    end
end

-- Returns how many events left with the queue.
local function forget(script)
    local queue = queues[script]
    if not queue then
        return 0
    end
    queues[script] = nil
    queue.isGone = true
    if queue.place then
        leaveWaiting(queue)
    end
    return queue.size
end

local function schedule(callback, delay, interval)
    if type(callback) ~= "function" or type(delay) ~= "number" or delay ~= delay then
        error("expected a function and a time in milliseconds, as in Timer:scheduleOnce(callback, 1000)", 3)
    end
    local script = callingScript() or nobody
    -- A function of a script that has ended, still held by another, would never run.
    if scriptHasEnded(script) then
        return
    end
    local queue = queues[script]
    if not queue then
        queue = { size = 0, script = script, place = false, isGone = false }
        queues[script] = queue
    end
    enqueue(queue, { 0, 0, callback, interval }, clock() + delay)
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

-- The game calls the rest. It runs each script's due events of a tick in one call, so that one script's callback that
-- fails or spends its time ends no other script's events, and the call's time is charged to that script.

function Timer:_initialize()
    refuseScripts(self, "_initialize")
    -- A callback that is running now is the last of its queue to run.
    for _, queue in pairs(queues) do
        queue.isGone = true
    end
    queues, waiting, waitingSize, lastOrder, wake = {}, {}, 0, 0, huge
    return wake
end

-- Counts the events of the heap under `position` that are due by `now`; they all lie at its top.
local function countDueEvents(queue, position, now)
    local event = queue[position]
    if not (event and event[DUE] <= now) then
        return 0
    end
    return 1 + countDueEvents(queue, position * 2, now) + countDueEvents(queue, position * 2 + 1, now)
end

local function countDueInWaiting(position, now)
    local queue = waiting[position]
    if not (queue and queue[1][DUE] <= now) then
        return 0
    end
    return countDueEvents(queue, 1, now) + countDueInWaiting(position * 2, now) + countDueInWaiting(position * 2 + 1, now)
end

-- How many events are due: the game makes no more calls of `_runNext` in the tick, each of which takes one at least.
-- Nothing here allocates, so the timer runs when the scripts' memory is full.
function Timer:_tick()
    refuseScripts(self, "_tick")
    return countDueInWaiting(1, clock())
end

-- Runs the due events of the script whose first event is due earliest, in the order of their times, and returns when
-- the next event comes due. Each event leaves the queue before it runs, so a callback that fails is reported once and
-- never runs again; the script's other events that are due run in the next call.
function Timer:_runNext()
    refuseScripts(self, "_runNext")
    local now, queue = clock(), waiting[1]
    if queue and queue[1][DUE] <= now then
        if scriptHasEnded(queue.script) then
            forget(queue.script)
        end
        runsFor(queue.script)
        while not queue.isGone and queue.size > 0 and queue[1][DUE] <= now do
            local event = takeFirstEvent(queue)
            placeQueue(queue)
            -- What the callback allocates is its script's, within that script's share.
            local isRepeating = runAs(queue.script, event[CALLBACK]) ~= false and event[INTERVAL]
            -- The callback may have ended its script, or had another end it.
            if scriptHasEnded(queue.script) then
                forget(queue.script)
            elseif isRepeating and not queue.isGone then
                enqueue(queue, event, event[DUE] + event[INTERVAL])
            end
        end
    end
    local first = waiting[1]
    wake = first and first[1][DUE] or huge
    return wake
end

-- Lets go of the queues of the scripts that have ended, and returns how many events left with them.
function Timer:_forgetEnded()
    refuseScripts(self, "_forgetEnded")
    local count = 0
    for script in pairs(queues) do
        if scriptHasEnded(script) then
            count = count + forget(script)
        end
    end
    return count
end
