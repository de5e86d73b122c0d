#include "WindowsArchive.h"

#include "Messages.h"
#include "SevenZip.h"
#include "StandinPaths.h"
#include "WindowsArchiveNames.h"

#include "platform/ArchiverTools.h"
#include "platform/FileChanges.h"
#include "platform/FileStatus.h"
#include "platform/FolderNames.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <unordered_map>
#include <utility>

namespace standin {

namespace {

struct Item {
    std::string source;  // absolute path of the content (links resolved by the system when read)
    std::string archive; // path inside the archive, "/"-separated
    bool folder = false;
};

using Inode = std::pair<std::uint64_t, std::uint64_t>;
using windowsnames::caseFolded;

class Walker {
public:
    Walker(std::string skip, std::vector<Item>& items)
        : skip_(std::move(skip)),
          items_(items)
    {
    }

    std::optional<Failure> add(const std::string& path, const std::string& archivePath)
    {
        const filestatus::Status st = filestatus::statusOf(path);
        if (st.kind == filestatus::Kind::Missing)
            return Failure{kNoFiles, "cannot read " + quotedPath(path) + ": " + readCause(path, st.error)};
        const std::string last = archivePath.substr(archivePath.rfind('/') + 1);
        if (auto problem = windowsNameProblem(last); !problem.empty())
            return Failure{kFatal, quotedPath(archivePath) + " cannot be carried in a Windows archive: " + problem};
        // Parents come before their contents, so two paths that differ only in
        // letter case are first met as two such names side by side.
        const auto [taken, isNew] = folded_.emplace(caseFolded(archivePath), archivePath);
        if (!isNew)
            return Failure{kFatal,
                           quotedPath(taken->second) + " and " + quotedPath(archivePath)
                               + " differ only in letter case: Windows would unpack them as one, so they "
                                 "cannot be carried in a Windows archive; pack it as a Linux archive"};
        if (st.kind == filestatus::Kind::File) {
            const std::uint64_t bytes = st.bytes;
            if (bytes >= kMaxWindowsFileBytes)
                return Failure{kFatal,
                               quotedPath(path) + " is " + sizeInWords(bytes)
                                   + ": a Windows archive cannot hold a file of 2 GiB or more; pack it as a "
                                     "Linux archive"};
            totalBytes_ += bytes;
            if (bytes >= largestBytes_) {
                largestBytes_ = bytes;
                largest_ = path;
            }
            items_.push_back({path, archivePath, false});
            return std::nullopt;
        }
        if (st.kind != filestatus::Kind::Folder)
            return Failure{kFatal, quotedPath(path) + " is not a file or folder (a pipe, socket or device)"};
        const Inode id{st.volume, st.index};
        if (onPath_.count(id))
            return Failure{kFatal, "cannot read " + quotedPath(path) + ": link loop"};
        items_.push_back({path, archivePath, true});
        int error = 0;
        std::vector<std::string> names = foldernames::namesIn(path, error);
        if (error)
            return Failure{kNoFiles, "cannot read " + quotedPath(path) + ": " + readCause(path, error)};
        names.erase(std::remove(names.begin(), names.end(), skip_), names.end());
        std::sort(names.begin(), names.end());
        onPath_.insert(id);
        for (const auto& n : names)
            if (auto failed = add(path + "/" + n, archivePath + "/" + n))
                return failed;
        onPath_.erase(id);
        return std::nullopt;
    }

    std::uint64_t totalBytes() const { return totalBytes_; }

    // Once every operand is added: why the whole is too large for the format.
    std::optional<Failure> sizeProblem() const
    {
        if (totalBytes_ <= kMaxWindowsArchiveBytes)
            return std::nullopt;
        return Failure{kFatal,
                       "the files come to " + sizeInWords(totalBytes_)
                           + ", more than a Windows archive can hold (2 GiB); the largest is " + quotedPath(largest_)
                           + ", " + sizeInWords(largestBytes_) + "; pack it as a Linux archive"};
    }

private:
    std::uint64_t totalBytes_ = 0;
    std::uint64_t largestBytes_ = 0;
    std::string largest_;
    std::string skip_;
    std::vector<Item>& items_;
    std::set<Inode> onPath_;                                 // folders being walked, to catch links back up the tree
    std::unordered_map<std::u32string, std::string> folded_; // every path so far, as Windows compares
};

// How many links of the build lie in one folder (see writeSection).
constexpr std::size_t kLinksPerFolder = 8;

// The archive never replaces a file without asking. Run without "/S" it
// first looks for the files that are there and asks about each, in a window
// of its own: Replace, Keep (also Enter, Esc and closing the window) or
// Replace all (this one and every later one, without asking again; the last
// question has no such button). Only then does it unpack, into a hidden
// window. With "/S", or when nothing is there, it shows no window and keeps
// every file that is there. Either way it exits with 2 when it kept any.
//
// NSIS's message box cannot name its buttons and a plug-in would be one
// more file in the archive (listed and unpacked by 7-Zip), so the question
// is a page of NSIS's own: the license page, its text set at run time, its
// three wizard buttons renamed. Cancel is Keep. Next is Replace all. Back is
// Replace: it leads to the page before, which sends the window on to the
// question again at once. That relay never leads on to the unpacking page
// (from a page being shown it would start the unpacking twice): on the last
// question Next is Replace and Back is hidden.
//
// "findClash" takes an index in $R1 and sets $R1 to the index of the next
// file that is there, $R0 to its path ($R3 is its own); $R1 is 0 when none
// is. The answers
// Replace are kept by index in an INI file in $PLUGINSDIR, Replace all as
// the index it began at. "askToReplace" takes a name in $OUTDIR in $R0 and
// its index in $R1 and sets $answer to 1 when the file is to be written, 0
// when what is there stays: a file that was not asked about (it appeared
// since) stays too.
constexpr const char* kKeepExistingFiles = R"nsis(SilentInstall normal
AutoCloseWindow true
ShowInstDetails nevershow
BrandingText " "
MiscButtonText "&Replace" "Replace &all" "&Keep" "Close"
LicenseData question.txt
Var unattended
Var answer
Var kept
Var clash
Var clashPath
Var nextClash
Var nextPath
Var replaceAllFrom
Var started
PageEx license
  PageCallbacks replacePre replaceShow
PageExEnd
PageEx license
  LicenseText "A file of this archive is there already." "Replace &all"
  PageCallbacks "" askShow askLeave
PageExEnd
PageEx instfiles
  PageCallbacks "" hideProgress
PageExEnd
Function replacePre
  StrCmp $started 1 +3
    StrCpy $started 1
    Abort
  WriteINIStr "$PLUGINSDIR\answers.ini" replace $clash 1
  StrCpy $clash $nextClash
  StrCpy $clashPath $nextPath
FunctionEnd
Function replaceShow
  SendMessage $HWNDPARENT 0x0408 1 0
FunctionEnd
Function askShow
  StrCpy $R1 $clash
  Call findClash
  StrCpy $nextClash $R1
  StrCpy $nextPath $R0
  SendMessage $HWNDPARENT 0x000C 0 "STR:Self-extracting archive"
  FindWindow $R5 "#32770" "" $HWNDPARENT
  GetDlgItem $R5 $R5 1000
  StrCpy $R6 "$clashPath is there already.$\r$\n$\r$\nReplace it with the file in this archive?$\r$\n$\r$\nReplace: this file.$\r$\nKeep: the file that is there (also Esc)."
  StrCmp $nextClash 0 last
  SendMessage $R5 0x000C 0 "STR:$R6$\r$\nReplace all: this file and every other one of this archive that is there, without asking again."
  GetDlgItem $R5 $HWNDPARENT 1
  SendMessage $R5 0x000C 0 "STR:Replace &all"
  GetDlgItem $R5 $HWNDPARENT 3
  ShowWindow $R5 5
  Goto keepFirst
last:
  SendMessage $R5 0x000C 0 "STR:$R6"
  GetDlgItem $R5 $HWNDPARENT 1
  SendMessage $R5 0x000C 0 "STR:&Replace"
  GetDlgItem $R5 $HWNDPARENT 3
  ShowWindow $R5 0
keepFirst:
  GetDlgItem $R5 $HWNDPARENT 2
  SendMessage $HWNDPARENT 0x0401 2 0
  SendMessage $HWNDPARENT 0x0028 $R5 1
FunctionEnd
Function askLeave
  StrCmp $clash 0 done
  StrCmp $nextClash 0 0 +3
    WriteINIStr "$PLUGINSDIR\answers.ini" replace $clash 1
    Goto done
  StrCpy $replaceAllFrom $clash
done:
FunctionEnd
Function .onUserAbort
  StrCmp $clash 0 quit
  StrCmp $nextClash 0 +5
    StrCpy $clash $nextClash
    StrCpy $clashPath $nextPath
    Call askShow
    Abort
  StrCpy $clash 0
  SendMessage $HWNDPARENT 0x0408 1 0
  Abort
quit:
FunctionEnd
Function hideProgress
  HideWindow
FunctionEnd
Function askToReplace
  StrCpy $answer 1
  IfFileExists "$OUTDIR\$R0" 0 done
  StrCmp $unattended 1 keep
  IntCmp $replaceAllFrom 0 asked
  IntCmp $R1 $replaceAllFrom done asked done
asked:
  ReadINIStr $R2 "$PLUGINSDIR\answers.ini" replace $R1
  StrCmp $R2 1 done
keep:
  StrCpy $answer 0
  IntOp $kept $kept + 1
done:
FunctionEnd
)nsis";

// A Quake 1 MOD's archive holds the MOD's contents, which belong in a folder
// of the MOD's name. Run in a folder of another name that holds a game's or
// another MOD's files (a progs.dat, a folder "id1", a folder holding
// progs.dat, gamex86.dll or pak0.pak), it offers that folder, made where it
// is run; Yes is the default, No unpacks beside it as before, Cancel
// unpacks nothing (status 1). With "/S" it takes the folder without asking.
// Anywhere else (its own folder, an empty one) it unpacks beside itself. A
// file of the folder's name stops it with status 2, nothing unpacked.
// "@MOD@" stands for the MOD's name as NSIS text.
constexpr const char* kIntoModFolder = R"nsis(Function intoModFolder
  StrLen $R2 $EXEDIR
lastSeparator:
  IntOp $R2 $R2 - 1
  IntCmp $R2 0 ownName ownName
  StrCpy $R3 $EXEDIR 1 $R2
  StrCmp $R3 "\" 0 lastSeparator
  IntOp $R2 $R2 + 1
ownName:
  IntCmp $R2 0 0 0 +2
    StrCpy $R2 0
  StrCpy $R3 $EXEDIR "" $R2
  StrCmp $R3 "@MOD@" beside
  IfFileExists "$EXEDIR\progs.dat" elsewhere
  IfFileExists "$EXEDIR\id1\*.*" elsewhere
  FindFirst $R4 $R5 "$EXEDIR\*"
gameFolders:
  StrCmp $R5 "" notGame
  StrCmp $R5 "." nextFolder
  StrCmp $R5 ".." nextFolder
  IfFileExists "$EXEDIR\$R5\progs.dat" isGame
  IfFileExists "$EXEDIR\$R5\gamex86.dll" isGame
  IfFileExists "$EXEDIR\$R5\pak0.pak" isGame
nextFolder:
  FindNext $R4 $R5
  Goto gameFolders
isGame:
  FindClose $R4
  Goto elsewhere
notGame:
  FindClose $R4
beside:
  Return
elsewhere:
  StrCmp $unattended 1 intoFolder
  MessageBox MB_YESNOCANCEL|MB_ICONQUESTION|MB_DEFBUTTON1 "This archive holds the Quake MOD @MOD@, and $EXEDIR is not its folder: it holds a game's or another MOD's files.$\n$\nUnpack into the MOD's own folder, $EXEDIR\@MOD@?$\n$\nYes: into $EXEDIR\@MOD@ (made if it is not there).$\nNo: here, beside the archive.$\nCancel: unpack nothing." IDYES intoFolder IDNO beside
  SetErrorLevel 1
  Quit
intoFolder:
  IfFileExists "$EXEDIR\@MOD@\*.*" isFolder
  IfFileExists "$EXEDIR\@MOD@" 0 isFolder
  StrCmp $unattended 1 +2
    MessageBox MB_OK|MB_ICONSTOP "$EXEDIR\@MOD@ is a file, so the MOD's folder cannot be made there. Nothing was unpacked."
  SetErrorLevel 2
  Quit
isFolder:
  StrCpy $INSTDIR "$EXEDIR\@MOD@"
FunctionEnd
)nsis";

std::string replacedAll(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string windowsPath(const std::string& archivePath)
{
    std::string p = archivePath;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string folderPart(const std::string& archivePath)
{
    const auto at = archivePath.rfind('/');
    return at == std::string::npos ? std::string() : archivePath.substr(0, at);
}


// A source path of the build as makensis reads it: on Windows only "\"
// separates there.
std::string inScript(std::string path)
{
    std::replace(path.begin(), path.end(), '/', kSeparator);
    return path;
}

std::string outPath(const std::string& folder)
{
    return folder.empty() ? "\"$INSTDIR\"" : "\"$INSTDIR\\" + nsisQuoted(windowsPath(folder)) + "\"";
}

} // namespace

std::string windowsNameProblem(const std::string& name)
{
    using windowsnames::Problem;
    const windowsnames::NameCheck check = windowsnames::checkName(name);
    switch (check.problem) {
    case Problem::None:
        return {};
    case Problem::NotUtf8:
        return "the name is not UTF-8 text";
    case Problem::ControlCharacter:
        return "the name holds a control character";
    case Problem::ForbiddenCharacter:
        return std::string("the name holds \"") + check.character + "\", which Windows does not allow";
    case Problem::EndsInDotOrSpace:
        return "the name ends in a dot or space, which Windows drops";
    case Problem::ReservedDevice:
        return "Windows reserves the name " + check.device + " for a device";
    }
    return {};
}

std::string nsisQuoted(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        switch (c) {
        case '$':
            // makensis expands "${...}" and "$%...%" on a line before it reads
            // the line's strings, even right after "$$": "${U+24}" is its
            // own "$", which that pass does not read again, so the string
            // reader sees "$$", a plain "$", whatever follows.
            out += "${U+24}${U+24}";
            break;
        case '"':
            out += "$\\\"";
            break;
        case '\n':
            out += "$\\n";
            break;
        case '\r':
            out += "$\\r";
            break;
        case '\t':
            out += "$\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string inUsersWords(const std::string& said, const std::vector<std::string>& sources, const std::string& outFolder)
{
    // makensis reports a source by the name the script gave it:
    // "src/<group>/f<number>" ("\" between them on Windows).
    const auto separates = [](char c) { return c == '/' || c == '\\'; };
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = said.find("src"); at != std::string::npos; at = said.find("src", at + 1)) {
        if (at + 3 >= said.size() || !separates(said[at + 3]))
            continue;
        std::size_t i = at + 4;
        while (i < said.size() && std::isdigit(static_cast<unsigned char>(said[i])))
            ++i;
        if (i == at + 4 || i + 1 >= said.size() || !separates(said[i]) || said[i + 1] != 'f')
            continue;
        std::size_t j = i + 2;
        while (j < said.size() && std::isdigit(static_cast<unsigned char>(said[j])))
            ++j;
        const std::size_t n = j > i + 2 ? std::size_t(std::strtoull(said.c_str() + i + 2, nullptr, 10)) : 0;
        if (n == 0 || n > sources.size())
            continue;
        // The link's name in quotes becomes the user's path in quotes.
        std::size_t begin = at, end = j;
        if (begin > 0 && said[begin - 1] == '"' && end < said.size() && said[end] == '"') {
            --begin;
            ++end;
        }
        out += said.substr(from, begin - from) + quotedPath(sources[n - 1]);
        from = end;
        at = end - 1;
    }
    out += said.substr(from);

    if (saysDiskFull(said))
        return "no space left on " + quotedPath(outFolder);
    return out;
}

namespace {

std::optional<Failure> walkOperands(const std::vector<std::string>& operands, Walker& walker)
{
    std::string cwd = foldernames::currentFolder();
    if (cwd.empty())
        cwd = ".";
    for (std::string op : operands) {
        op = withoutTrailingSeparators(op);
        while (op.size() > 2 && op[0] == '.' && isSeparator(op[1]))
            op.erase(0, 2);
        const std::string absolute = isAbsolutePath(op) ? op : inFolder(cwd, op);
        std::string last = op.substr(lastNameStart(op));
        if (last == "." || last == "..")
            return Failure{kBadCommand, quotedPath(op) + " cannot be named in a Windows archive"};
        if (auto failed = walker.add(absolute, last))
            return failed;
    }
    return walker.sizeProblem();
}

void writeScriptHead(std::ostream& script, const std::string& tempArchive, std::uint64_t totalBytes,
                     const std::string& modName)
{
    // A dictionary no larger than the content: LZMA then sets up less for
    // small archives (a map packs markedly faster) and loses nothing.
    int dictionaryMB = 1;
    while (dictionaryMB < 64 && std::uint64_t(dictionaryMB) * 1024 * 1024 < totalBytes)
        dictionaryMB *= 2;
    script << "Unicode true\n"
              "Target amd64-unicode\n"
              "SetCompressor /SOLID /FINAL lzma\n"
              "SetCompressorDictSize "
           << dictionaryMB
           << "\n"
              // makensis compares each file's data with every file's before it,
              // to store repeats once; the solid LZMA stream finds those anyway.
              "SetDatablockOptimize off\n"
              "OutFile \""
           << nsisQuoted(tempArchive.substr(tempArchive.rfind('/') + 1))
           << "\"\n"
              "Name \"Self-extracting archive\"\n"
              "Caption \"Self-extracting archive\"\n"
              "InstallDir \"$EXEDIR\"\n"
              "RequestExecutionLevel user\n"
           << kKeepExistingFiles;
    if (!modName.empty())
        script << replacedAll(kIntoModFolder, "@MOD@", nsisQuoted(modName));
    // Unattended, or with nothing there to ask about, no window shows.
    script << "Function .onInit\n"
              "  StrCpy $unattended 0\n"
              "  IfSilent 0 +2\n"
              "    StrCpy $unattended 1\n"
           << (modName.empty() ? "" : "  Call intoModFolder\n")
           << "  StrCmp $unattended 1 quiet\n"
              "  StrCpy $R1 0\n"
              "  Call findClash\n"
              "  StrCmp $R1 0 quiet\n"
              "  StrCpy $clash $R1\n"
              "  StrCpy $clashPath $R0\n"
              "  InitPluginsDir\n"
              "  Return\n"
              "quiet:\n"
              "  SetSilent silent\n"
              "FunctionEnd\n";
}

// makensis looks up every string of the script in a table of all strings
// before it, one by one, so a string new with each file makes the build's
// time grow with the square of the number of files. A file's name is the one
// such string (7-Zip lists it from the File line); its index is counted at
// run time ($R7 here, $R1 in the section) rather than written out, and
// labels would be worse still, so the jumps are relative.
void writeFindClash(std::ostream& script, const std::vector<Item>& items)
{
    script << "Function findClash\n  StrCpy $R7 0\n";
    std::string scanned = "\x01"; // no folder set yet
    for (const Item& item : items) {
        const std::string folder = item.folder ? item.archive : folderPart(item.archive);
        if (folder != scanned) {
            script << "  StrCpy $R3 " << outPath(folder) << "\n";
            scanned = folder;
        }
        if (item.folder)
            continue;
        script << "  IntOp $R7 $R7 + 1\n"
               << "  IntCmp $R1 $R7 +6 0 +6\n"
               << "  StrCpy $R0 \"" << nsisQuoted(item.archive.substr(item.archive.rfind('/') + 1)) << "\"\n"
               << "  IfFileExists \"$R3\\$R0\" 0 +4\n"
               << "  StrCpy $R0 \"$R3\\$R0\"\n"
               << "  StrCpy $R1 $R7\n  Return\n";
    }
    script << "  StrCpy $R1 0\nFunctionEnd\n";
}

// The content is reached through links of plain names in the work folder,
// so no outside name is ever a source path (where NSIS would read
// wildcards); outside names only appear as escaped target names. makensis
// lists a source's whole folder for every file it adds, so the links lie in
// small groups: each listing stays short.
std::optional<Failure> writeSection(std::ostream& script, const std::vector<Item>& items,
                                    const std::string& workFolder, std::vector<std::string>& linkedSources)
{
    const std::string sources = workFolder + "/src";
    if (const int err = filechanges::makeFolder(sources))
        return Failure{kCannotCreate, "cannot create " + quotedPath(sources) + ": " + filestatus::errorText(err)};
    script << "Section\n  StrCpy $R1 0\n";
    std::string current = "\x01"; // no folder set yet
    for (const Item& item : items) {
        const std::string folder = item.folder ? item.archive : folderPart(item.archive);
        if (folder != current) {
            script << "  SetOutPath " << outPath(folder) << "\n";
            current = folder;
        }
        if (item.folder)
            continue;
        const std::size_t n = linkedSources.size() + 1;
        const std::string group = "src/" + std::to_string(n / kLinksPerFolder);
        if (n % kLinksPerFolder == 0 || n == 1)
            if (const int err = filechanges::makeFolder(workFolder + "/" + group))
                return Failure{kCannotCreate, "cannot prepare the archive: " + filestatus::errorText(err)};
        const std::string link = group + "/f" + std::to_string(n);
        if (const int err = filechanges::referTo(item.source, workFolder + "/" + link))
            return Failure{kCannotCreate, "cannot prepare the archive: " + filestatus::errorText(err)};
        linkedSources.push_back(item.source);
        const std::string name = nsisQuoted(item.archive.substr(item.archive.rfind('/') + 1));
        script << "  IntOp $R1 $R1 + 1\n  StrCpy $R0 \"" << name << "\"\n  Call askToReplace\n  IntCmp $answer 0 +2\n"
               << "  File \"/oname=" << name << "\" \"" << inScript(link) << "\"\n";
    }
    script << "  IntCmp $kept 0 +2\n  SetErrorLevel 2\nSectionEnd\n";
    return std::nullopt;
}

} // namespace

std::optional<Failure> buildWindowsArchive(const std::vector<std::string>& operands, const std::string& skip,
                                           const std::string& workFolder, const std::string& tempArchive,
                                           const std::string& modName)
{
    if (!modName.empty())
        if (auto problem = windowsNameProblem(modName); !problem.empty())
            return Failure{kFatal, quotedPath(modName)
                                       + " cannot be carried in a Windows archive, which makes a folder of the MOD's "
                                         "name: "
                                       + problem};
    std::vector<Item> items;
    Walker walker(skip, items);
    if (auto failed = walkOperands(operands, walker))
        return failed;

    std::ofstream question(filechanges::streamPath(workFolder + "/question.txt"), std::ios::binary);
    question << "A file of this archive is there already.\n";
    question.close();
    std::ofstream script(filechanges::streamPath(workFolder + "/archive.nsi"), std::ios::binary);
    writeScriptHead(script, tempArchive, walker.totalBytes(), modName);
    // The files in the order they are unpacked, counted from 1.
    writeFindClash(script, items);
    std::vector<std::string> linkedSources;
    if (auto failed = writeSection(script, items, workFolder, linkedSources))
        return failed;
    script.close();
    if (!script)
        return Failure{kCannotCreate, "cannot write the archive's build script"};

    auto failed = runTool("NSIS", makensisProgram(), {"-V1", "-INPUTCHARSET", "UTF8", "archive.nsi"}, workFolder,
                          /*firstLine=*/true);
    if (failed)
        failed->reason = inUsersWords(failed->reason, linkedSources, folderOf(workFolder));
    return failed;
}

} // namespace standin
