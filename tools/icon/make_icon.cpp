// Draws the window icon, a ship under thrust on a rounded tile, as a 24-bit BMP file.
// The game makes pure black transparent, so only the corners outside the tile have that colour.

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

using Vec = std::complex<double>;
using Rgb = std::array<double, 3>;

constexpr int Size = 64;
constexpr double TileCornerRadius = 13;
constexpr Rgb TileColor = {0.03, 0.04, 0.13};

constexpr Vec ShipCenter(Size / 2.0 + 1, Size / 2.0 + 1);

/// A line through points in ship space, where the nose points toward +y.
struct Stroke
{
    Rgb color;
    double width;
    std::vector<Vec> points;
};

const Stroke Strokes[] = {
    {{1, 0.25, 0.1}, 3, {{-8, -13}, {0, -31}, {8, -13}}},
    {{1, 0.9, 0.1}, 3, {{-3, -14}, {0, -21}, {3, -14}}},
    {{0, 1, 0.2}, 3.5, {{-8, -7}, {0, 14}, {8, -7}, {-8, -7}}},
    {{1, 1, 1}, 3.5, {{-19, -13}, {0, 29}, {19, -13}, {-19, -13}}},
};

double distanceToSegment(Vec point, Vec from, Vec to)
{
    const double along = std::clamp(((point - from) / (to - from)).real(), 0.0, 1.0);
    return std::abs(point - (from + (to - from) * along));
}

/// How much of the pixel at `point` the stroke covers.
double coverage(const Stroke& stroke, Vec point)
{
    double distance = Size;
    for (size_t i = 1; i < stroke.points.size(); ++i)
        distance = std::min(distance, distanceToSegment(point, stroke.points[i - 1], stroke.points[i]));
    return std::clamp((stroke.width / 2 - distance) + 0.5, 0.0, 1.0);
}

bool isOnTile(Vec pixel)
{
    const auto inward = [](double value) { return std::clamp(value, TileCornerRadius, Size - TileCornerRadius); };
    return std::abs(pixel - Vec(inward(pixel.real()), inward(pixel.imag()))) <= TileCornerRadius;
}

/// `pixel` has y upward, as the file's rows do.
Rgb shade(Vec pixel)
{
    if (!isOnTile(pixel))
        return {};

    // The ship flies toward the top right corner.
    const Vec inShipSpace = (pixel - ShipCenter) * std::polar(1.0, std::numbers::pi / 4);

    Rgb color = TileColor;
    for (const Stroke& stroke : Strokes)
        for (size_t channel = 0; channel < color.size(); ++channel)
            color[channel] = std::lerp(color[channel], stroke.color[channel], coverage(stroke, inShipSpace));
    return color;
}

void writeLittleEndian(std::ostream& out, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        out.put(char(value >> (8 * i)));
}

void writeHeader(std::ostream& out)
{
    constexpr uint32_t FileHeaderBytes = 14;
    constexpr uint32_t InfoHeaderBytes = 40;
    constexpr uint32_t PixelBytes = Size * Size * 3;
    static_assert(Size % 4 == 0, "Rows of another length would need padding");

    out << "BM";
    writeLittleEndian(out, FileHeaderBytes + InfoHeaderBytes + PixelBytes, 4);
    writeLittleEndian(out, 0, 4);  // reserved
    writeLittleEndian(out, FileHeaderBytes + InfoHeaderBytes, 4);

    writeLittleEndian(out, InfoHeaderBytes, 4);
    writeLittleEndian(out, Size, 4);
    writeLittleEndian(out, Size, 4);
    writeLittleEndian(out, 1, 2);   // planes
    writeLittleEndian(out, 24, 2);  // bits per pixel
    writeLittleEndian(out, 0, 4);   // no compression
    writeLittleEndian(out, PixelBytes, 4);
    for (int unused = 0; unused < 4; ++unused)  // resolution and palette
        writeLittleEndian(out, 0, 4);
}

void writePixels(std::ostream& out)
{
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const auto [red, green, blue] = shade({x + 0.5, y + 0.5});
            for (const double channel : {blue, green, red})
                out.put(char(std::lround(channel * 255)));
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: make_icon OUTPUT\n";
        return 1;
    }

    std::ofstream out(argv[1], std::ios::binary);
    writeHeader(out);
    writePixels(out);
    if (!out.flush()) {
        std::cerr << "Cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
