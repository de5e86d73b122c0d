#pragma once
// How a program's words become one command line on Windows, where a child
// receives a single string and its C runtime splits it again
// (CommandLineToArgvW's rules): a word with a space, a tab or a quote, or an
// empty one, goes in quotes; a quote inside is escaped with "\"; backslashes
// count only in front of a quote, so those are doubled, and so are the ones
// before the closing quote. Pure, so it is tested on every system.

#include <string>
#include <vector>

namespace arguments {

template <class S> S quotedForWindows(const S& word)
{
    using C = typename S::value_type;
    if (!word.empty() && word.find_first_of(S{C(' '), C('\t'), C('\n'), C('\v'), C('"')}) == S::npos)
        return word;
    S out;
    out.push_back(C('"'));
    std::size_t backslashes = 0;
    for (const C c : word) {
        if (c == C('\\')) {
            ++backslashes;
            continue;
        }
        if (c == C('"'))
            out.append(backslashes * 2 + 1, C('\\'));
        else
            out.append(backslashes, C('\\'));
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, C('\\'));
    out.push_back(C('"'));
    return out;
}

// program and arguments as one command line, each word quoted as needed.
template <class S> S windowsCommandLine(const S& program, const std::vector<S>& words)
{
    using C = typename S::value_type;
    S line = quotedForWindows(program);
    for (const S& word : words) {
        line.push_back(C(' '));
        line += quotedForWindows(word);
    }
    return line;
}

} // namespace arguments
