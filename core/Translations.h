#pragma once
// Trelvik's texts in the user's language.
//
// The language is the first of the user's languages that Trelvik has a
// translation for, taken from LANGUAGE (a colon-separated list), else
// LC_ALL, LC_MESSAGES or LANG, as Qt reads them: from the strings alone, so
// a locale the C library has not generated still picks its language. Qt's
// own texts (buttons of standard dialogs) follow in the same language when
// Qt's translation for it is installed. With no such language the texts stay
// English.
//
// English itself comes from a translation too, one that holds only the
// plural forms of counting texts ("%n items"); it is installed by every
// QCoreApplication, before anything is said, without a call.

#include <QString>

// Installs the translation for the user's language on the running
// application; returns its language ("de"), or an empty text for English.
// Call once, after the application object is made.
QString installTranslations();

// text of context in the user's language, as installTranslations would say
// it, for the few words said before there is an application object (or
// while it is being made, when Qt cannot start).
QString translatedBeforeStart(const char* context, const char* text);
