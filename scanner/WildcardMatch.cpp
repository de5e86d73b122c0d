/*
 * Matches native file names against one wildcard mask, ignoring case. The mask is case-folded
 * once; an all-ASCII name is lower-cased per character, any other is converted and folded, and
 * both views feed the same glob matcher. A mask ending in ".*" also matches names without a dot.
 */
#include "scanner/WildcardMatch.h"

#include <QList>

namespace {

// Lower-case ASCII view of a native name, for the fast path.
struct AsciiName {
    std::basic_string_view<PathChar> text;
    std::size_t size() const { return text.size(); }
    char32_t operator[](std::size_t i) const
    {
        const auto c = char32_t(text[i]);
        // For ASCII, lowering A to Z gives what case folding gives, so this agrees with the folded
        // mask without building a string.
        return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c;
    }
};

struct FoldedName {
    const std::u32string& text;
    std::size_t size() const { return text.size(); }
    char32_t operator[](std::size_t i) const { return text[i]; }
};

bool isAscii(std::basic_string_view<PathChar> name)
{
    for (const PathChar c : name)
        if (std::make_unsigned_t<PathChar>(c) >= 0x80)
            return false;
    return true;
}

std::u32string folded(const QString& text)
{
    const QList<uint> ucs4 = text.toCaseFolded().toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

// Classic glob walk with one back-track point: on a mismatch, the last "*"
// takes one more character. Linear in practice, never worse than m * n.
template <class Name> bool globMatch(std::u32string_view mask, const Name& name)
{
    std::size_t m = 0;
    std::size_t n = 0;
    std::size_t star = std::u32string_view::npos;
    std::size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == U'*') {
            star = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == U'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (star != std::u32string_view::npos) {
            m = star + 1;
            // Mask "a*c" against "abbc": the star first takes nothing, then each mismatch of "c"
            // against "b" makes it take one more character, until "c" meets "c".
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (m < mask.size() && mask[m] == U'*')
        ++m;
    return m == mask.size();
}

} // namespace

WildcardMatch::WildcardMatch(const QString& mask)
    : mask_(folded(mask)),
      dotStarTail_(mask.endsWith(QLatin1String(".*")))
{
}

template <class Name> bool WildcardMatch::matchesFolded(const Name& name) const
{
    if (globMatch(mask_, name))
        return true;
    if (!dotStarTail_)
        return false;
    // A name holding a dot must match the full mask.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == U'.')
            return false;
    return globMatch(std::u32string_view(mask_).substr(0, mask_.size() - 2), name);
}

bool WildcardMatch::matches(std::basic_string_view<PathChar> name) const
{
    if (isAscii(name))
        return matchesFolded(AsciiName{name});
    const std::u32string text = folded(toDisplay(PathString(name)));
    return matchesFolded(FoldedName{text});
}
