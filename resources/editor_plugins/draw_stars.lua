-- Editor plugin: adds a regular polygon or a star, either solid or as a closed wall.

local MAX_POINTS = 31       -- a closed star has two vertices for each point and one more, and a wall at most 64
local MAX_COORDINATE = 30000
local WALL_WIDTH = 25

local POLYGON, STAR = "Polygon", "Star"
local SOLID, OUTLINE = "PolyWall", "WallItem"

function getArgsMenu()
    local items = {
        ToggleMenuItem.new("Shape:", { POLYGON, STAR }, 2, true),
        CounterMenuItem.new("Points:", 5, 1, 3, MAX_POINTS, "", "", "Corners of the polygon, or tips of the star"),
        CounterMenuItem.new("Outer radius:", 255, 5, 10, MAX_COORDINATE),
        CounterMenuItem.new("Inner radius:", 100, 5, 5, MAX_COORDINATE, "", "", "Only a star has one"),
        ToggleMenuItem.new("Made of:", { SOLID, OUTLINE }, 1, true),
        CounterMenuItem.new("Center x:", 0, 10, -MAX_COORDINATE, MAX_COORDINATE),
        CounterMenuItem.new("Center y:", 0, 10, -MAX_COORDINATE, MAX_COORDINATE),
    }
    return "Draw Polygon/Star", items, "Create polygon/star", "Ctrl+'"
end

function main()
    local isStar, count = arg[1] == STAR, tonumber(arg[2])
    local outerRadius, innerRadius = tonumber(arg[3]), tonumber(arg[4])
    local center = point.new(tonumber(arg[6]), tonumber(arg[7]))

    local points = {}
    local function addPoint(radius, turns)      -- clockwise from the top
        local angle = math.tau * turns
        table.insert(points, center + point.new(math.sin(angle), -math.cos(angle)) * radius)
    end

    for i = 0, count - 1 do
        addPoint(outerRadius, i / count)
        if isStar then
            addPoint(innerRadius, (i + 0.5) / count)
        end
    end

    if arg[5] == SOLID then
        qb:addItem(PolyWall.new(points))
    else
        table.insert(points, points[1])
        qb:addItem(WallItem.new(points, WALL_WIDTH))
    end
end
