-- Editor plugin: adds a wall that follows an arc, or a whole circle.

local MAX_SECTIONS = 63     -- a wall has at most 64 vertices
local MAX_COORDINATE = 30000

function getArgsMenu()
    local items = {
        CounterMenuItem.new("Angle:", 90, 5, 1, 360, "deg.", "", "How far round the arc goes"),
        CounterMenuItem.new("Start angle:", 0, 5, 0, 359, "deg.", "", "0 is to the right of the center, 90 below it"),
        CounterMenuItem.new("Radius:", 255, 5, 10, MAX_COORDINATE, "", "", "From the center to the middle of the wall"),
        CounterMenuItem.new("Sections:", 16, 1, 1, MAX_SECTIONS, "", "", "More sections make a smoother curve"),
        CounterMenuItem.new("Wall width:", 50, 5, 1, 2500),
        CounterMenuItem.new("Center x:", 0, 10, -MAX_COORDINATE, MAX_COORDINATE),
        CounterMenuItem.new("Center y:", 0, 10, -MAX_COORDINATE, MAX_COORDINATE),
    }
    return "Draw Arc", items, "Make curves!", "Ctrl+;"
end

function main()
    local degrees, startDegrees = tonumber(arg[1]), tonumber(arg[2])
    local radius, sections, width = tonumber(arg[3]), tonumber(arg[4]), tonumber(arg[5])
    local center = point.new(tonumber(arg[6]), tonumber(arg[7]))

    local isCircle = degrees == 360
    if isCircle then
        sections = math.max(sections, 3)
    end

    local points = {}
    for i = 0, sections do
        local angle = math.rad(startDegrees + degrees * i / sections)
        table.insert(points, center + point.new(math.cos(angle), math.sin(angle)) * radius)
    end
    if isCircle then
        points[#points] = points[1]     -- a wall closes only where its ends are exactly the same
    end

    qb:addItem(WallItem.new(points, width))
end
