/*
 * Tokens splits entity text into braces, quoted strings and bare words as views, skipping spaces
 * and // comments. scanEntities reads { key value ... } groups and hands each finished entity with
 * its index to visit. It ends at the text's end, the first malformed token, a limit, a raised
 * stop, or a visit returning false, and result.end says which. parseEntities gathers up to a count
 * of entities and turns that end into a problem text; entityValue looks up one key.
 */
#include "mapfile/EntityText.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <cstring>

namespace {

// How many keys and entities are read between two looks at the stop: a few
// milliseconds' work.
constexpr std::size_t kPiecesBetweenStopChecks = 16384;

// Tokens as views into the text: nothing is copied until a key is kept.
class Tokens {
public:
    explicit Tokens(const QByteArray& text)
        : text_(text.constData()),
          end_(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'))
    {
    }

    // The next token into token; false at the end. A quoted string is
    // returned without its quotes and with quoted set.
    bool next(QByteArrayView& token, bool& quoted, QByteArray& problem)
    {
        skipSpaceAndComments();
        quoted = false;
        if (at_ >= end_)
            return false;
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            token = QByteArrayView(text_ + at_, 1);
            ++at_;
            return true;
        }
        if (c == '"') {
            // The search is bounded by end_; a quoted string has no escapes, so it runs to the
            // next quote, line breaks included.
            const char* close
                = static_cast<const char*>(std::memchr(text_ + at_ + 1, '"', std::size_t(end_ - at_ - 1)));
            if (!close) {
                problem = QT_TRANSLATE_NOOP("EntityText", "a quoted string is not closed");
                // Moves to the end, so later calls also return false.
                at_ = end_;
                return false;
            }
            const qsizetype closeAt = close - text_;
            token = QByteArrayView(text_ + at_ + 1, closeAt - at_ - 1);
            quoted = true;
            at_ = closeAt + 1;
            return true;
        }
        const qsizetype start = at_;
        // A bare word ends at a space, quote or brace, so a"b" gives the word a, then the quoted
        // b.
        while (at_ < end_ && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '{' && text_[at_] != '}')
            ++at_;
        token = QByteArrayView(text_ + start, at_ - start);
        return true;
    }

private:
    // Every byte up to 0x20 counts as space, control bytes included; bytes from 0x80 up do not.
    static bool isSpace(char c) { return quint8(c) <= ' '; }

    void skipSpaceAndComments()
    {
        for (;;) {
            while (at_ < end_ && isSpace(text_[at_]))
                ++at_;
            // Looked for only between tokens, so "//" inside a quoted string is kept; a lone "/"
            // belongs to a word.
            if (at_ + 1 < end_ && text_[at_] == '/' && text_[at_ + 1] == '/') {
                const void* line = std::memchr(text_ + at_, '\n', std::size_t(end_ - at_));
                at_ = line ? static_cast<const char*>(line) - text_ : end_;
                continue;
            }
            return;
        }
    }

    const char* text_;
    qsizetype end_;
    qsizetype at_ = 0;
};

// A quoted "{" is a key or value, never a brace.
bool isBrace(QByteArrayView token, bool quoted, char brace)
{
    return !quoted && token.size() == 1 && token[0] == brace;
}

} // namespace

EntityScan scanEntities(const QByteArray& text, const EntityLimits& limits,
                        const std::function<bool(std::size_t, const EntityKeys&)>& visit)
{
    EntityScan result;
    // Keeps the first problem, such as one already set by Tokens::next for an unclosed quote.
    auto notEntities = [&](const char* problem) {
        if (result.problem.isEmpty())
            result.problem = problem;
        result.end = EntityScanEnd::NotEntities;
        return result;
    };
    Tokens tokens(text);
    QByteArrayView token;
    bool quoted = false;
    EntityKeys entity; // the one being read; its room is kept for the next
    std::size_t pieces = 0;
    // Only every 16384th piece loads the atomic, so a stop is seen at piece 16384, 32768 and so
    // on.
    auto stopped = [&] {
        if (++pieces % kPiecesBetweenStopChecks != 0 || !limits.stop || !limits.stop->load())
            return false;
        result.end = EntityScanEnd::Stopped;
        return true;
    };
    for (std::size_t index = 0;; ++index) {
        if (stopped())
            return result;
        // Without a problem this is the clean end of the text, and end stays as it started.
        if (!tokens.next(token, quoted, result.problem)) {
            if (!result.problem.isEmpty())
                result.end = EntityScanEnd::NotEntities;
            return result;
        }
        if (!isBrace(token, quoted, '{'))
            return notEntities(QT_TRANSLATE_NOOP("EntityText", "text stands outside the braces of an entity"));
        // Checked only once another '{' comes: with maxEntities 2, text of exactly two entities
        // ends cleanly, and a third gives TooMany.
        if (index >= limits.maxEntities) {
            result.end = EntityScanEnd::TooMany;
            return result;
        }
        entity.clear();
        for (;;) {
            if (!tokens.next(token, quoted, result.problem))
                return notEntities(QT_TRANSLATE_NOOP("EntityText", "an entity is not closed"));
            if (isBrace(token, quoted, '}'))
                break;
            if (isBrace(token, quoted, '{'))
                return notEntities(QT_TRANSLATE_NOOP("EntityText", "an entity opens inside another"));
            const QByteArrayView key = token;
            // A value may be quoted or bare; a brace in its place is refused.
            if (!tokens.next(token, quoted, result.problem) || isBrace(token, quoted, '}')
                || isBrace(token, quoted, '{'))
                return notEntities(QT_TRANSLATE_NOOP("EntityText", "a key has no value"));
            // Checked before adding, so exactly maxKeys keys pass.
            if (entity.size() >= limits.maxKeys) {
                result.end = EntityScanEnd::TooManyKeys;
                return result;
            }
            if (stopped())
                return result;
            // The only copy made: key and value leave the text here.
            entity.emplace_back(key.toByteArray(), token.toByteArray());
        }
        // visit gets the entity by reference and must copy what it keeps, since entity is cleared
        // and refilled for the next one.
        if (!visit(index, entity))
            return result;
    }
}

EntityText parseEntities(const QByteArray& text, std::size_t maxEntities)
{
    EntityText result;
    // Zero asks for nothing and skips the scan.
    if (maxEntities == 0)
        return result;
    const EntityScan scan = scanEntities(text, EntityLimits{}, [&](std::size_t, const EntityKeys& keys) {
        result.entities.push_back(keys);
        // Returns false once maxEntities are held, which ends the scan: with 1, nothing after the
        // first entity is looked at, so a fault further on is not reported.
        return result.entities.size() < maxEntities;
    });
    switch (scan.end) {
    case EntityScanEnd::NotEntities:
        result.problem = scan.problem;
        break;
    case EntityScanEnd::TooMany:
        result.problem = QT_TRANSLATE_NOOP("EntityText", "it holds more entities than any game reads");
        break;
    case EntityScanEnd::TooManyKeys:
        result.problem = QT_TRANSLATE_NOOP("EntityText", "an entity holds more keys than any game reads");
        break;
    case EntityScanEnd::Whole:
    // A full read or a stop leaves no problem text.
    case EntityScanEnd::Stopped:
        break;
    }
    return result;
}

QByteArray entityValue(const EntityKeys& entity, const char* key)
{
    // A key given twice counts as the games read it: the last one.
    QByteArray value;
    // Matched without regard to case, so "Message" counts as "message"; a missing key gives the
    // same empty value as an empty one.
    for (const auto& [k, v] : entity)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            value = v;
    return value;
}
