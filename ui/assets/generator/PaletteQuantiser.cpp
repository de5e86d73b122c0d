/*
 * Turns an image into 8-bit indexed form by median cut. Pixels that are not one of the `keep`
 * colours are gathered into one box. The box with the largest span times pixel count is split at
 * its median until there are 256 minus keep.size() boxes. The palette is the keep colours followed
 * by the mean of each box, and each pixel then takes the nearest entry under a green-weighted
 * distance. Results are cached per distinct colour.
 */
#include "PaletteQuantiser.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace {

using Pixel = std::array<int, 3>;

struct Box {
    std::vector<Pixel> pixels;

    // Returns the channel with the largest max-minus-min and stores that span in `range`. Because
    // the comparison is strict, ties go to the earlier channel. The only callers pass boxes with
    // at least two pixels.
    int widestChannel(int* range) const
    {
        int best = 0;
        *range = -1;
        for (int c = 0; c < 3; ++c) {
            const auto [lo, hi] = std::minmax_element(pixels.begin(), pixels.end(),
                                                      [c](const Pixel& a, const Pixel& b) { return a[c] < b[c]; });
            const int r = (*hi)[c] - (*lo)[c];
            if (r > *range) {
                *range = r;
                best = c;
            }
        }
        return best;
    }

    // Returns the truncated integer mean of each channel. It is only called on non-empty boxes.
    QRgb average() const
    {
        long long sum[3] = {0, 0, 0};
        for (const Pixel& p : pixels)
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
        const auto n = static_cast<long long>(pixels.size());
        return qRgb(int(sum[0] / n), int(sum[1] / n), int(sum[2] / n));
    }
};

int distance(QRgb a, QRgb b)
{
    // A difference of 10 in green alone scores 400, while the same difference in blue scores 200.
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    // Weighted towards green, as the eye is.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

QImage toIndexed8(const QImage& image, const QList<QRgb>& keep)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<Box> boxes(1);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            // The alpha is forced to 0xff so that the comparison matches the opaque values the
            // keep list holds.
            if (!keep.contains(c | 0xff000000u))
                boxes[0].pixels.push_back({qRed(c), qGreen(c), qBlue(c)});
        }

    // For example, with the four keep colours from MakeArtwork this aims for 252 boxes, so the
    // palette has at most 256 entries.
    const std::size_t target = 256 - static_cast<std::size_t>(keep.size());
    while (boxes.size() < target) {
        // Split the box whose widest channel spans most, weighted by its size.
        std::size_t pick = boxes.size();
        long long bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].pixels.size() < 2)
                continue;
            int range = 0;
            boxes[i].widestChannel(&range);
            // For example, a box of 1000 pixels spanning 10 scores 10000 and is split before a box
            // of 100 pixels spanning 50, which scores 5000.
            const long long score = static_cast<long long>(range) * static_cast<long long>(boxes[i].pixels.size());
            if (score > bestScore) {
                bestScore = score;
                pick = i;
            }
        }
        // The loop stops early when every box has fewer than two pixels or only one colour, since
        // a score of 0 is never picked. An image with few distinct colours therefore gets a
        // shorter palette.
        if (pick == boxes.size())
            break;
        int range = 0;
        const int channel = boxes[pick].widestChannel(&range);
        auto& px = boxes[pick].pixels;
        // nth_element places the median at `middle`. The lower part stays in this box and the rest
        // moves to a new one; for example, 5 pixels split into 2 and 3.
        const auto middle = px.begin() + static_cast<std::ptrdiff_t>(px.size() / 2);
        std::nth_element(px.begin(), middle, px.end(),
                         [channel](const Pixel& a, const Pixel& b) { return a[channel] < b[channel]; });
        Box upper;
        upper.pixels.assign(middle, px.end());
        px.erase(middle, px.end());
        boxes.push_back(std::move(upper));
    }

    // The keep colours come first, so they hold indices 0 to keep.size()-1. Their own pixels find
    // them at distance 0, and because the comparison is strict they win any tie.
    QList<QRgb> palette = keep;
    for (const Box& b : boxes)
        if (!b.pixels.empty())
            palette.push_back(b.average());

    QImage out(rgb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    // Each distinct colour searches the palette only once.
    QHash<QRgb, int> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) | 0xff000000u;
            auto it = nearest.constFind(c);
            if (it == nearest.constEnd()) {
                int best = 0;
                // Scans every palette entry for the smallest distance, with ties going to the
                // lower index.
                for (int i = 1; i < palette.size(); ++i)
                    if (distance(palette[i], c) < distance(palette[best], c))
                        best = i;
                it = nearest.insert(c, best);
            }
            // The palette never exceeds 256 entries, so the index fits in a uchar.
            line[x] = static_cast<uchar>(*it);
        }
    }
    return out;
}
