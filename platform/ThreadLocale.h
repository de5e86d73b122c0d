#pragma once
// While an instance lives, the calling thread converts text as UTF-8, whatever
// the program's locale: libraries that turn stored names into bytes through
// the current locale (libarchive) then give every name, not only ASCII ones.
// Other threads are not affected.

class Utf8ThreadLocale {
public:
    Utf8ThreadLocale();
    ~Utf8ThreadLocale();
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

private:
    void* previous_ = nullptr;
};

// While an instance lives, the calling thread's text is plain bytes (the C
// locale), whatever the program's locale: libraries that mark a name by the
// locale's character set (libarchive's zip writer sets the UTF-8 flag under
// a UTF-8 one) then mark none.
class ByteThreadLocale {
public:
    ByteThreadLocale();
    ~ByteThreadLocale();
    ByteThreadLocale(const ByteThreadLocale&) = delete;
    ByteThreadLocale& operator=(const ByteThreadLocale&) = delete;

private:
    void* previous_ = nullptr;
};
