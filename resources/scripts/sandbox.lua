-- Runs last at start-up, in the global table. Scripts arrive from other players with their levels, so this takes
-- away every way to files, processes, bytecode, the registry and other scripts' globals. The game then gives each
-- script a copy of what is left, and of every table in it, with a `_G` and a `require` of its own.

local forbiddenGlobals = {
    "io", "debug", "package", "module",
    "dofile", "loadfile", "load", "loadstring",
    "getfenv", "setfenv", "newproxy", "_callingScript", "_scriptHasEnded", "_runAs",
    "_timerClock", "_timerWakeAt", "_timerRunsFor",
}
local allowedInOs = { clock = true, date = true, difftime = true, time = true }

-- `require` answers from this table, and must not hand back what is removed.
local libraries = package.loaded
libraries._G = nil

for _, name in ipairs(forbiddenGlobals) do
    _G[name] = nil
    libraries[name] = nil
end

for name in pairs(os) do
    if not allowedInOs[name] then
        os[name] = nil
    end
end

string.dump = nil

-- No script may change how strings behave for the others. The game's tables, whose copies share their metatables, show
-- and take none.
getmetatable("").__metatable = false

local locked = { __metatable = false }
for _, value in pairs(_G) do
    if type(value) == "table" and value ~= _G and getmetatable(value) == nil then
        setmetatable(value, locked)
    end
end
