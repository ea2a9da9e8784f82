/*
 * Counts the frame's pixels in coarse colour cells, cuts those cells into up to 256 boxes, and
 * makes each box's average a palette entry. Boxes are index ranges into one shared cell vector,
 * and splitting sorts inside a range, so the ranges never overlap. With the palette fixed, each
 * pixel is mapped through a table filled on demand: directly when its nearest entry is close,
 * otherwise after a position-dependent offset is added.
 */
#include "platform/gif/ColorQuantizer.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Colours are counted, and pixels mapped, in cells of 6-6-6 bits: fine
// enough that the slow, pale gradients of a backdrop get palette entries a
// few levels apart.
constexpr int kCells = 1 << 18;
// Keeps the top six bits of each channel: (255, 128, 7) gives 63, 32 and 1, so cell 63 * 4096 + 32
// * 64 + 1 = 260097. Channels must be 0 to 255 for the result to stay below kCells.
constexpr int CellOf(int r, int g, int b) { return (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2); }

// Mean divides by count, so it may only be called on a cell that holds pixels. The 32-bit sums
// have room for about 16.8 million pixels of value 255 in one cell.
struct Cell {
    std::uint32_t count = 0;
    std::uint32_t r = 0, g = 0, b = 0;  // sums
    std::array<std::uint8_t, 3> Mean() const {
        return {static_cast<std::uint8_t>(r / count), static_cast<std::uint8_t>(g / count),
                static_cast<std::uint8_t>(b / count)};
    }
};

// A half-open range [begin, end) of the cell vector. Score favours wide boxes over merely full
// ones: extent 10 with 500 pixels scores 50000, extent 4 with 3000 scores 48000. A single cell
// scores -1 because it cannot be split.
struct Box {
    std::size_t begin = 0, end = 0;
    std::uint64_t count = 0;
    int axis = 0;
    int extent = 0;
    double Score() const { return end - begin < 2 ? -1.0 : static_cast<double>(extent) * extent * count; }
};

void Measure(Box& box, const std::vector<Cell>& cells) {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    box.count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const auto mean = cells[i].Mean();
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min<int>(lo[c], mean[c]);
            hi[c] = std::max<int>(hi[c], mean[c]);
        }
        box.count += cells[i].count;
    }
    // The comparison is strict, so equal extents keep the earlier channel.
    box.axis = 0;
    for (int c = 1; c < 3; ++c)
        if (hi[c] - lo[c] > hi[box.axis] - lo[box.axis]) box.axis = c;
    box.extent = hi[box.axis] - lo[box.axis];
}

// Splits at the pixel-weighted median of the box's longest axis.
Box Split(Box& box, std::vector<Cell>& cells) {
    const int axis = box.axis;
    // Only this box's range is sorted; the other boxes' indices stay valid.
    std::sort(cells.begin() + static_cast<std::ptrdiff_t>(box.begin),
              cells.begin() + static_cast<std::ptrdiff_t>(box.end),
              [axis](const Cell& a, const Cell& b) { return a.Mean()[axis] < b.Mean()[axis]; });
    std::uint64_t seen = 0;
    std::size_t middle = box.begin + 1;
    // Stopping before the last cell leaves at least one for the upper half. Counts 1, 1, 10 never
    // reach half of 12 within the loop, so the split falls before the 10.
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        seen += cells[i].count;
        middle = i + 1;
        if (seen * 2 >= box.count) break;
    }
    // Takes the old end, so it must come before box.end is shortened.
    Box upper{middle, box.end};
    box.end = middle;
    Measure(box, cells);
    Measure(upper, cells);
    return upper;
}

std::vector<Cell> Histogram(const RgbPixels& frame) {
    std::vector<Cell> histogram(kCells);
    const std::uint8_t* p = frame.rgb.data();
    const std::uint8_t* end = p + frame.rgb.size();
    for (; p != end; p += 3) {
        auto& cell = histogram[static_cast<std::size_t>(CellOf(p[0], p[1], p[2]))];
        ++cell.count;
        cell.r += p[0];
        cell.g += p[1];
        cell.b += p[2];
    }
    // Mean would divide by zero on an empty cell, and empty cells would distort the boxes'
    // extents.
    std::erase_if(histogram, [](const Cell& cell) { return cell.count == 0; });
    return histogram;
}

void MedianCut(std::vector<Cell>& cells, QuantizedFrame& out) {
    std::vector<Box> boxes{Box{0, cells.size()}};
    Measure(boxes.front(), cells);
    while (boxes.size() < 256) {
        auto best = std::max_element(boxes.begin(), boxes.end(),
                                     [](const Box& a, const Box& b) { return a.Score() < b.Score(); });
        // No box has two differing cells left, so a frame of few colours ends with fewer than 256
        // entries.
        if (best->Score() <= 0.0) break;
        // Split is finished with best before push_back, which may reallocate the vector and
        // invalidate it.
        Box upper = Split(*best, cells);
        boxes.push_back(upper);
    }
    out.colorCount = static_cast<int>(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::size_t c = boxes[i].begin; c < boxes[i].end; ++c) {
            r += cells[c].r;
            g += cells[c].g;
            b += cells[c].b;
        }
        const auto count = std::max<std::uint64_t>(boxes[i].count, 1);
        // Adding half the count rounds to nearest: a sum of 11 over 4 pixels gives 3, not 2.
        out.palette[i * 3] = static_cast<std::uint8_t>((r + count / 2) / count);
        out.palette[i * 3 + 1] = static_cast<std::uint8_t>((g + count / 2) / count);
        out.palette[i * 3 + 2] = static_cast<std::uint8_t>((b + count / 2) / count);
    }
}

std::uint8_t Nearest(const QuantizedFrame& frame, int r, int g, int b) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < frame.colorCount; ++i) {
        const int dr = frame.palette[static_cast<std::size_t>(i) * 3] - r;
        const int dg = frame.palette[static_cast<std::size_t>(i) * 3 + 1] - g;
        const int db = frame.palette[static_cast<std::size_t>(i) * 3 + 2] - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// A pixel whose nearest palette colour is this close (squared distance,
// about 5 levels) keeps it undithered: flat areas the palette holds stay
// clean (dither noise there costs sharpness and file size), and only
// colours that fall between palette entries (gradients) are dithered.
constexpr int kPlainError = 25;

constexpr std::array<int, 16> kBayer{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

}  // namespace

// An invalid frame comes back with its size but no colours and no indices.
QuantizedFrame ColorQuantizer::Quantize(const RgbPixels& frame, float ditherStrength) {
    QuantizedFrame out;
    out.width = frame.width;
    out.height = frame.height;
    if (!frame.Valid()) return out;
    auto cells = Histogram(frame);
    MedianCut(cells, out);

    // Offsets of up to 8 levels of red and blue and 4 of green
    // times the strength, spread by the Bayer matrix around zero.
    std::array<std::array<int, 3>, 16> offsets{};
    const float strength = std::clamp(ditherStrength, 0.0f, 1.0f);
    for (std::size_t i = 0; i < kBayer.size(); ++i) {
        // Centres the matrix on zero: 0 gives -0.46875 and 15 gives +0.46875. At full strength
        // that rounds to -4 to 4 for red and blue, and -2 to 2 for green.
        const float unit = (static_cast<float>(kBayer[i]) + 0.5f) / 16.0f - 0.5f;
        offsets[i] = {static_cast<int>(std::lround(unit * 8.0f * strength)),
                      static_cast<int>(std::lround(unit * 4.0f * strength)),
                      static_cast<int>(std::lround(unit * 8.0f * strength))};
    }
    // -1 marks a cell not yet looked up, which is why entries are wider than the 8-bit index.
    std::vector<std::int16_t> lookup(kCells, -1);
    const auto nearest = [&](int r, int g, int b) {
        auto& entry = lookup[static_cast<std::size_t>(CellOf(r, g, b))];
        // Searches from the middle of the cell, so the answer doesn't depend on which pixel came
        // first: 200 to 203 all search as 202.
        if (entry < 0) entry = Nearest(out, (r & ~3) | 2, (g & ~3) | 2, (b & ~3) | 2);
        return static_cast<std::uint8_t>(entry);
    };
    out.indices.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    const std::uint8_t* p = frame.rgb.data();
    std::uint8_t* index = out.indices.data();
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = &offsets[static_cast<std::size_t>((y & 3) * 4)];
        for (int x = 0; x < frame.width; ++x, p += 3, ++index) {
            const std::uint8_t plain = nearest(p[0], p[1], p[2]);
            const std::uint8_t* c = &out.palette[static_cast<std::size_t>(plain) * 3];
            const int dr = c[0] - p[0], dg = c[1] - p[1], db = c[2] - p[2];
            // Measured from the pixel itself, not its cell: differences of 3, 4, 0 give 25 and
            // stay plain, while 3, 4, 1 give 26 and are dithered.
            if (dr * dr + dg * dg + db * db <= kPlainError) {
                *index = plain;
                continue;
            }
            // The clamps below keep CellOf inside the table: red 254 + 4 would otherwise land past
            // its end.
            const auto& d = row[x & 3];
            *index = nearest(std::clamp(p[0] + d[0], 0, 255), std::clamp(p[1] + d[1], 0, 255),
                             std::clamp(p[2] + d[2], 0, 255));
        }
    }
    return out;
}

}  // namespace platform
