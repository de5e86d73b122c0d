#pragma once
// The entity lump: text of the form { "key" "value" ... } { ... }, as the
// games read it (quoted strings without escapes, or bare words; "//" starts
// a comment to the line's end; the text ends at its first NUL).
//
// The text comes from a map, so it is read with bounds: at most maxEntities
// entities of at most maxKeys keys each, only the entity being read held at
// a time, and the stop looked at between entities. What that costs is the
// text itself and one entity, in time as in memory, whatever the text says.

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

using EntityKeys = std::vector<std::pair<QByteArray, QByteArray>>;

struct EntityText {
    std::vector<EntityKeys> entities;
    // Empty when the text is whole; else why it is not entity text (an
    // unclosed brace or string, a key without a value, text outside braces).
    QByteArray problem;
};

// No map the games load comes near these: the engines hold a few thousand
// entities at most, and an entity a few dozen keys.
struct EntityLimits {
    std::size_t maxEntities = 65536;
    std::size_t maxKeys = 1024;
    // Looked at between entities; when raised, the reading ends as Stopped.
    const std::atomic<bool>* stop = nullptr;
};

enum class EntityScanEnd {
    Whole,       // every entity was read (or visit asked for no more)
    NotEntities, // problem says why the text is not entity text
    TooMany,     // more entities than maxEntities
    TooManyKeys, // an entity with more keys than maxKeys
    Stopped,
};

struct EntityScan {
    EntityScanEnd end = EntityScanEnd::Whole;
    QByteArray problem; // for NotEntities, as for EntityText
};

// Reads text entity by entity and calls visit with each one's index and
// keys, in order; visit returns false when it wants no more. The keys live
// only for the call.
EntityScan scanEntities(const QByteArray& text, const EntityLimits& limits,
                        const std::function<bool(std::size_t index, const EntityKeys& keys)>& visit);

// Parses text into its entities, within the default limits (an entity past
// them ends the text with a problem); stops after maxEntities entities (the
// rest is not looked at).
EntityText parseEntities(const QByteArray& text, std::size_t maxEntities = std::size_t(-1));

// The value of key (compared without regard to case) in entity, the last
// one when given twice; empty when it has none.
QByteArray entityValue(const EntityKeys& entity, const char* key);
