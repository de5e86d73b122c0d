#include "mapfile/EntityText.h"

#include <QCoreApplication>

namespace {

class Tokens {
public:
    explicit Tokens(const QByteArray& text)
        : text_(text),
          end_(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'))
    {
    }

    // The next token into token; false at the end. A quoted string is
    // returned without its quotes and with quoted set.
    bool next(QByteArray& token, bool& quoted, QByteArray& problem)
    {
        skipSpaceAndComments();
        quoted = false;
        if (at_ >= end_)
            return false;
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            token = QByteArray(1, c);
            ++at_;
            return true;
        }
        if (c == '"') {
            const qsizetype close = text_.indexOf('"', at_ + 1);
            if (close < 0 || close >= end_) {
                problem = QT_TRANSLATE_NOOP("EntityText", "a quoted string is not closed");
                at_ = end_;
                return false;
            }
            token = text_.mid(at_ + 1, close - at_ - 1);
            quoted = true;
            at_ = close + 1;
            return true;
        }
        const qsizetype start = at_;
        while (at_ < end_ && !isSpace(text_[at_]) && text_[at_] != '"' && text_[at_] != '{' && text_[at_] != '}')
            ++at_;
        token = text_.mid(start, at_ - start);
        return true;
    }

private:
    static bool isSpace(char c) { return quint8(c) <= ' '; }

    void skipSpaceAndComments()
    {
        for (;;) {
            while (at_ < end_ && isSpace(text_[at_]))
                ++at_;
            if (at_ + 1 < end_ && text_[at_] == '/' && text_[at_ + 1] == '/') {
                const qsizetype line = text_.indexOf('\n', at_);
                at_ = line < 0 || line > end_ ? end_ : line;
                continue;
            }
            return;
        }
    }

    const QByteArray& text_;
    qsizetype end_;
    qsizetype at_ = 0;
};

} // namespace

EntityText parseEntities(const QByteArray& text, std::size_t maxEntities)
{
    EntityText result;
    Tokens tokens(text);
    QByteArray token;
    bool quoted = false;
    while (result.entities.size() < maxEntities && tokens.next(token, quoted, result.problem)) {
        if (quoted || token != "{") {
            result.problem = QT_TRANSLATE_NOOP("EntityText", "text stands outside the braces of an entity");
            return result;
        }
        EntityKeys entity;
        for (;;) {
            if (!tokens.next(token, quoted, result.problem)) {
                if (result.problem.isEmpty())
                    result.problem = QT_TRANSLATE_NOOP("EntityText", "an entity is not closed");
                return result;
            }
            if (!quoted && token == "}")
                break;
            if (!quoted && token == "{") {
                result.problem = QT_TRANSLATE_NOOP("EntityText", "an entity opens inside another");
                return result;
            }
            QByteArray key = token;
            if (!tokens.next(token, quoted, result.problem) || (!quoted && (token == "}" || token == "{"))) {
                if (result.problem.isEmpty())
                    result.problem = QT_TRANSLATE_NOOP("EntityText", "a key has no value");
                return result;
            }
            entity.emplace_back(std::move(key), token);
        }
        result.entities.push_back(std::move(entity));
    }
    return result;
}

QByteArray entityValue(const EntityKeys& entity, const char* key)
{
    // A key given twice counts as the games read it: the last one.
    QByteArray value;
    for (const auto& [k, v] : entity)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            value = v;
    return value;
}
