/*
 * Switches the calling thread's LC_CTYPE with uselocale to a locale made once per process, UTF-8
 * or "C", and the destructor switches back to the locale uselocale reported as previous.
 */
#include "platform/ThreadLocale.h"

#include <clocale>
#include <locale.h>

namespace {
// Made once and kept: a locale in use by a thread must not be freed.
locale_t utf8Locale()
{
    static const locale_t made = [] {
        locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        // C.UTF-8 is tried first, then en_US.UTF-8; if both fail, the result is null.
        return l ? l : ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(nullptr));
    }();
    return made;
}

locale_t byteLocale()
{
    static const locale_t made = ::newlocale(LC_CTYPE_MASK, "C", locale_t(nullptr));
    return made;
}
} // namespace

Utf8ThreadLocale::Utf8ThreadLocale()
{
    if (const locale_t l = utf8Locale())
        previous_ = ::uselocale(l);
}

Utf8ThreadLocale::~Utf8ThreadLocale()
{
    // previous_ stays null when no locale was made, so nothing is restored.
    if (previous_)
        ::uselocale(static_cast<locale_t>(previous_));
}

ByteThreadLocale::ByteThreadLocale()
{
    if (const locale_t l = byteLocale())
        previous_ = ::uselocale(l);
}

ByteThreadLocale::~ByteThreadLocale()
{
    if (previous_)
        ::uselocale(static_cast<locale_t>(previous_));
}
