#pragma once
// The entity lump: text of the form { "key" "value" ... } { ... }, as the
// games read it (quoted strings without escapes, or bare words; "//" starts
// a comment to the line's end; the text ends at its first NUL).

#include <QByteArray>
#include <utility>
#include <vector>

using EntityKeys = std::vector<std::pair<QByteArray, QByteArray>>;

struct EntityText {
    std::vector<EntityKeys> entities;
    // Empty when the text is whole; else why it is not entity text (an
    // unclosed brace or string, a key without a value, text outside braces).
    QByteArray problem;
};

// Parses text; stops after maxEntities entities (the rest is not looked at).
EntityText parseEntities(const QByteArray& text, std::size_t maxEntities = std::size_t(-1));

// The value of key (compared without regard to case) in entity, the last
// one when given twice; empty when it has none.
QByteArray entityValue(const EntityKeys& entity, const char* key);
