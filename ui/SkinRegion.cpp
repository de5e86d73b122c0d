#include "ui/SkinRegion.h"

#include <array>

namespace {

// One horizontal band: rows top (inclusive) to bottom (exclusive), with one or
// two spans from left (inclusive) to right (exclusive). A right of 0 means the
// band has no second span.
struct Band {
    int top, bottom;
    int left1, right1;
    int left2, right2;
};

constexpr std::array<Band, 16> kBands{{
    {2, 3, 9, 129, 346, 416},
    {3, 4, 7, 130, 345, 418},
    {4, 5, 5, 131, 344, 420},
    {5, 6, 5, 131, 343, 420},
    {6, 7, 4, 132, 343, 421},
    {7, 8, 4, 132, 342, 421},
    {8, 28, 3, 132, 341, 422},
    {28, 29, 3, 132, 340, 422},
    {29, 30, 3, 132, 339, 422},
    {30, 31, 3, 133, 338, 422},
    {31, 32, 3, 134, 337, 422},
    {32, 316, 3, 422, 0, 0},
    {316, 318, 4, 421, 0, 0},
    {318, 320, 5, 420, 0, 0},
    {320, 321, 7, 418, 0, 0},
    {321, 322, 9, 416, 0, 0},
}};

} // namespace

QRegion mainWindowRegion()
{
    QRegion region;
    for (const Band& b : kBands) {
        region += QRect(b.left1, b.top, b.right1 - b.left1, b.bottom - b.top);
        if (b.right2 > b.left2)
            region += QRect(b.left2, b.top, b.right2 - b.left2, b.bottom - b.top);
    }
    return region;
}
