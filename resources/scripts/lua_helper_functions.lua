-- Runs once in the global table, before the sandbox closes. Every script starts with a copy of what it defines.

-- Kept in locals, since the sandbox removes `debug`.
local traceback, gsub, tostring = debug.traceback, string.gsub, tostring

-- Rewords two of the interpreter's messages so that they point at the usual mistake.
local function clarify(message)
    message = gsub(message, "%(([%w%.]+ expected, got [%a ]+)%)", "(%1 -- did you use '.' instead of ':'?)")
    message = gsub(message, "attempt to call method '", "attempt to call missing or unknown method '")
    return message
end

-- The error handler of every call into a script: the error's text, then the calls that led to it.
function _stackTracer(err)
    return traceback(clarify(tostring(err)), 2)
end
