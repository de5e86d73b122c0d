/*
 * Turns the words after the program name into a CommandLine. The command comes first, then
 * switches until "--" or the first word not beginning with "-", then the archive name and the
 * names to add. Any word it does not know gives a kBadCommand failure.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {
std::string lower(std::string s)
{
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
Failure bad(const std::string& why) { return {kBadCommand, why}; }
} // namespace

std::variant<CommandLine, Failure> parseCommandLine(const std::vector<std::string>& words)
{
    if (words.empty())
        return bad("no command given (usage: a|m [-r] [-sfx[module]] [--] <archive> [names...])");
    CommandLine cmd;
    const std::string command = lower(words[0]);
    if (command == "m")
        cmd.move = true;
    else if (command != "a")
        return bad("unknown command \"" + words[0] + "\" (only a and m are supported)");

    std::size_t i = 1;
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--") {
            // Stepping past "--" lets an archive name begin with "-".
            ++i;
            break;
        }
        // An empty word ends the switches and is then refused as the archive name.
        if (w.empty() || w[0] != '-')
            break;
        const std::string sw = lower(w);
        if (sw == "-r")
            cmd.recurse = true;
        else if (sw == "-sfx" || sw == std::string("-sfx") + kLinuxModule) {
            cmd.sfx = true;
            cmd.target = SfxTarget::Linux;
        } else if (sw == std::string("-sfx") + kWindowsModule) {
            cmd.sfx = true;
            cmd.target = SfxTarget::Windows;
        } else if (sw.rfind("-sfx", 0) == 0)
            return bad("unknown SFX module \"" + w.substr(4) + "\" (known: " + kLinuxModule + ", " + kWindowsModule
                       + ")");
        else
            return bad("unknown switch \"" + w + "\"");
    }
    if (i >= words.size() || words[i].empty())
        return bad("no archive name given");
    cmd.archive = words[i++];
    for (; i < words.size(); ++i) {
        if (words[i].empty())
            return bad("an empty file name was given");
        cmd.names.push_back(words[i]);
    }
    return cmd;
}

} // namespace standin
