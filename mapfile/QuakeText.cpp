#include "mapfile/QuakeText.h"

#include <QStringDecoder>
#include <array>

namespace {

// What the font's low 32 glyphs look like, as near as plain text gets:
// boxes and dots, the brackets and gold digits of the status bar, the
// pieces of the slider bar.
constexpr std::array<char16_t, 32> kLowGlyphs = {
    u'.', u'_', u'_', u'_', u'_', u'.', u'_', u'_', u'_', u'\t', u'\n', u'_', u'\n', u'>', u'.', u'.',
    u'[', u']', u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'.', u'<', u'-', u'>',
};

QChar quakeGlyph(unsigned char byte)
{
    const unsigned char plain = byte & 0x7F; // the coloured half repeats the plain one
    if (plain < kLowGlyphs.size())
        return QChar(kLowGlyphs[plain]);
    if (plain == 0x7F)
        return QChar(u'<'); // the font's left arrow
    return QChar(char16_t(plain));
}

} // namespace

QString decodeMapText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        // Control codes mean nothing in a title; in Quake's font they are
        // glyphs, and an author who typed them meant those.
        for (QChar& c : text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = quakeGlyph(static_cast<unsigned char>(c.unicode()));
        return text;
    }
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes)
        text += quakeGlyph(static_cast<unsigned char>(c));
    return text;
}
