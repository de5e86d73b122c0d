#pragma once
// The archive targets by their words: what the settings file, the window
// state, the command line and the emblem's menu call each. Everything else
// a target is (its archive names, its archiver or writer, its check, its
// limits) is its format in packaging/ArchiveFormat.h. A target is added by
// one row here and one format there.

#include <QString>
#include <array>
#include <optional>
#include <string_view>

// What the archives are: a self-extracting program for Windows or for Linux,
// or a package a source port loads as it is (a map's .pk3, a MOD's .zip).
enum class ArchiveTarget { Windows, Linux, Package };

struct ArchiveTargetWords {
    ArchiveTarget target;
    std::string_view settingsWord; // Target= in the settings file and the window state, as written
    std::string_view cliWord;      // --target's word, in small letters
    const char* menuText;          // the emblem's menu item, untranslated (context "ArchiveTarget")
};

// clang-format off
inline constexpr std::array<ArchiveTargetWords, 3> kArchiveTargets{{
    {ArchiveTarget::Windows, "Windows", "windows", QT_TRANSLATE_NOOP("ArchiveTarget", "Windows archives")},
    {ArchiveTarget::Linux, "Linux", "linux", QT_TRANSLATE_NOOP("ArchiveTarget", "Linux archives")},
    {ArchiveTarget::Package, "Package", "package",
     QT_TRANSLATE_NOOP("ArchiveTarget", "Packages for source ports (.pk3, .zip)")},
}};
// clang-format on

const ArchiveTargetWords& archiveTargetWords(ArchiveTarget target);

// The target whose settings word is text, without regard to case.
std::optional<ArchiveTarget> archiveTargetFromSetting(const QString& text);

// The target whose command-line word is word, without regard to ASCII case.
std::optional<ArchiveTarget> archiveTargetFromCliWord(std::string_view word);
