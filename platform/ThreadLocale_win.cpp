#include "platform/ThreadLocale.h"

#include <clocale>
#include <cstdint>

// The C runtime converts by the thread's own locale once a thread asks for
// one; "._UTF8" is UTF-8 in the universal runtime, and older runtimes refuse
// it, leaving the program's locale in force.
Utf8ThreadLocale::Utf8ThreadLocale()
{
    if (::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE) == -1)
        return;
    previous_ = reinterpret_cast<void*>(std::intptr_t(1));
    std::setlocale(LC_CTYPE, ".UTF8");
}

Utf8ThreadLocale::~Utf8ThreadLocale()
{
    if (previous_)
        ::_configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}
