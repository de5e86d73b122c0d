#include "ui/PromptPlacement.h"

#include "components/CentreOnScreen.h"

#include <array>

namespace {

// Room between the two windows, and how far in from the main window's left
// edge the prompt starts (the first drawing's 50 pixels).
constexpr int kGap = 8;
constexpr int kIndent = 50;

} // namespace

QRect placePrompt(const QRect& main, const QSize& prompt, const QRect& available)
{
    const std::array<QPoint, 4> candidates = {
        QPoint(main.left() + kIndent, main.top() - kGap - prompt.height()), // above
        QPoint(main.left() + kIndent, main.bottom() + 1 + kGap),            // below
        QPoint(main.right() + 1 + kGap, main.top()),                        // right
        QPoint(main.left() - kGap - prompt.width(), main.top()),            // left
    };
    // Each place slides along the main window's edge to stay on the screen,
    // and counts as long as it then still leaves the main window clear.
    for (const QPoint& at : candidates) {
        const QRect place = centredWithin(prompt, QRect(at, prompt), available);
        if (!place.intersects(main))
            return place;
    }
    // Over the main window's top part, its labels; the lists stay clear.
    const QRect top(main.left() + kIndent, main.top(), prompt.width(), prompt.height());
    return centredWithin(prompt, top, available);
}
