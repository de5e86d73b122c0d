/*
 * Writes a deflate zip of a job's staged copies with libarchive, streaming into a std::ofstream
 * through a write and a close callback. buildPackage names a part file in the job folder and lets
 * a ZipWriting fill it. On success the part file is moved to the archive path without replacing
 * anything; on any failure or stop it is removed. ZipWriting writes the sorted folder entries
 * first, then each staged file in staged order, copying each file's bytes in 64 KiB blocks and
 * reporting running totals to the progress callback. A stop flag is checked before each entry and
 * each block, and once it is seen, stopped() tells the caller to report a stop rather than the
 * returned text.
 */
#include "packaging/PackageWriter.h"

#include "platform/FileOps.h"
#include "platform/ThreadLocale.h"

#include <QCoreApplication>
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads and writes of this size stay below the allocator's mmap threshold.
constexpr std::size_t kBlock = 64 * 1024;

// True only when a flag was supplied and reads true; a null flag means the run cannot be stopped.
bool stopRaised(const PackEnvironment& env) { return env.stop && env.stop->load(); }

bool isAscii(const std::string& s)
{
    // Each char is compared as an unsigned byte, since char may be signed: any byte of 0x80 or
    // more makes the name non-ASCII.
    return std::all_of(s.begin(), s.end(), [](char c) { return quint8(c) < 0x80; });
}

bool isUtf8(const std::string& s)
{
    const QByteArray bytes(s.data(), qsizetype(s.size()));
    // Decoding replaces invalid UTF-8 sequences, so the re-encoded bytes then differ from the
    // input; equal bytes mean the input was valid UTF-8.
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

struct WriterCloser {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Writer = std::unique_ptr<archive, WriterCloser>;

struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// The ofstream handed to archive_write_open2 arrives as data; returning -1 on a failed stream
// makes the library fail the write.
la_ssize_t writeCallback(archive*, void* data, const void* buffer, size_t length)
{
    auto* out = static_cast<std::ofstream*>(data);
    out->write(static_cast<const char*>(buffer), std::streamsize(length));
    return *out ? la_ssize_t(length) : -1;
}

// The flush runs when the archive is closed; a stream failing here turns archive_write_close into
// a failure, so an incompletely written zip is never moved to its name.
int closeCallback(archive*, void* data)
{
    auto* out = static_cast<std::ofstream*>(data);
    out->flush();
    return *out ? ARCHIVE_OK : ARCHIVE_FATAL;
}

// archive_error_string may give null when no error is set; the empty result then lets cannotWrite
// use its own words.
QString errorOf(archive* a)
{
    const char* e = archive_error_string(a);
    return e ? QString::fromLocal8Bit(e) : QString();
}

class ZipWriting {
public:
    ZipWriting(const ArchiveBuild& build, const PackEnvironment& env)
        : build_(build),
          env_(env)
    {
    }

    // Empty when the zip at part is complete.
    QString write(const PathString& part)
    {
        // Truncates any part file left under the same name.
        out_.open(fs::path(part), std::ios::binary | std::ios::trunc);
        if (!out_)
            return cannotWrite({});
        a_.reset(archive_write_new());
        // The zip ends with its own end record, not padded to a block: a
        // reader looks for that record at the very end.
        archive_write_set_bytes_in_last_block(a_.get(), 1);
        // Format and options must be set before open; open2 passes &out_ to both callbacks.
        if (archive_write_set_format_zip(a_.get()) != ARCHIVE_OK
            || archive_write_set_options(a_.get(), "zip:compression=deflate") != ARCHIVE_OK
            || archive_write_open2(a_.get(), &out_, nullptr, writeCallback, closeCallback, nullptr) != ARCHIVE_OK)
            return cannotWrite(errorOf(a_.get()));
        // Sorted on a copy, so the staged list keeps its walk order; sorting puts a parent before
        // its children, as "a" sorts before "a/b".
        std::vector<PathString> folders = build_.staged->folders;
        std::sort(folders.begin(), folders.end());
        // The trailing "/" and the empty source make entry write a directory.
        for (const PathString& folder : folders)
            if (QString failed = entry(folder + TPATH("/"), {}); !failed.isEmpty())
                return failed;
        for (const ExpectedFile& f : build_.staged->files)
            if (QString failed = entry(f.path, f.source); !failed.isEmpty())
                return failed;
        // Close writes the zip's end records and runs closeCallback; a failure means the file on
        // disk is not complete.
        if (archive_write_close(a_.get()) != ARCHIVE_OK)
            return cannotWrite(errorOf(a_.get()));
        return {};
    }

private:
    // Why the package cannot be written: the library's or the system's words.
    static QString cannotWrite(const QString& why)
    {
        return why.isEmpty() ? QCoreApplication::translate("PackageWriter", "no cause given") : why;
    }

    // One entry: a folder (name ending in "/", source empty) or a file.
    QString entry(const PathString& name, const PathString& source)
    {
        // Checked before each header, so after a stop no further entry is begun.
        if (stopRaised(env_))
            return stop();
        std::unique_ptr<archive_entry, EntryFree> e(archive_entry_new());
        const std::string bytes = toUtf8Bytes(name);
        archive_entry_copy_pathname(e.get(), bytes.c_str());
        std::error_code ec;
        const fs::path from = source.empty() ? fs::path() : fs::path(source);
        if (source.empty()) {
            archive_entry_set_filetype(e.get(), AE_IFDIR);
            archive_entry_set_perm(e.get(), 0755);
        } else {
            archive_entry_set_filetype(e.get(), AE_IFREG);
            archive_entry_set_perm(e.get(), 0644);
            // The size goes into the header before any data; a copy that cannot be stat'ed is
            // reported unreadable.
            const auto size = fs::file_size(from, ec);
            if (ec)
                return cannotRead(source);
            archive_entry_set_size(e.get(), la_int64_t(size));
            // A date that cannot be read leaves the entry without one instead of failing it.
            const auto written = fs::last_write_time(from, ec);
            if (!ec) {
                const auto sys = std::chrono::file_clock::to_sys(written);
                // The system-clock time is split into whole seconds and remaining nanoseconds:
                // 5250000000 ns gives 5 s and 250000000 ns.
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
                archive_entry_set_mtime(e.get(), time_t(ns / 1000000000), long(ns % 1000000000));
            }
        }
        // The writer flags a name UTF-8 by the thread's character set.
        int r;
        // The locale object lives only across the header write; its scope ends before any data is
        // written.
        if (!isAscii(bytes) && isUtf8(bytes)) {
            const Utf8ThreadLocale utf8;
            r = archive_write_header(a_.get(), e.get());
        } else {
            const ByteThreadLocale plain;
            r = archive_write_header(a_.get(), e.get());
        }
        if (r != ARCHIVE_OK)
            return cannotWrite(errorOf(a_.get()));
        // Folders have no data; a file's bytes follow its header.
        return source.empty() ? QString() : data(from, source);
    }

    static QString cannotRead(const PathString& source)
    {
        return QCoreApplication::translate("PackageWriter", "the copy \"%1\" cannot be read").arg(toDisplay(source));
    }

    // Ends the writing for a stop; write's words then mean nothing.
    QString stop()
    {
        // buildPackage reads stopped_; the text is non-empty only so that write's loops end.
        stopped_ = true;
        return QStringLiteral("stopped");
    }

public:
    bool stopped() const { return stopped_; }

private:
    QString data(const fs::path& from, const PathString& source)
    {
        std::ifstream in(from, std::ios::binary);
        if (!in)
            return cannotRead(source);
        // One buffer serves every block of this file.
        std::vector<char> block(kBlock);
        for (;;) {
            if (stopRaised(env_))
                return stop();
            // At the end of the file a short read sets the stream's fail state, but gcount still
            // gives the bytes read. A 150 KiB file is read as 64, 64 and 22 KiB, and then a read
            // of 0 ends the loop.
            in.read(block.data(), std::streamsize(block.size()));
            const auto got = std::size_t(in.gcount());
            if (got == 0)
                break;
            // Anything but the full count is a failure.
            if (archive_write_data(a_.get(), block.data(), got) != la_ssize_t(got))
                return cannotWrite(errorOf(a_.get()));
            done_ += got;
            // done_ counts bytes over all files. The clamp keeps the reported value at or below
            // the staged total even if the copies grew, and nothing is reported when the total is
            // zero.
            if (env_.progress && build_.staged->bytes > 0)
                env_.progress(std::min(done_, build_.staged->bytes), build_.staged->bytes);
        }
        // bad() separates a read error from the fail state that the end of the file sets.
        if (in.bad())
            return cannotRead(source);
        return {};
    }

    static std::string toUtf8Bytes(const PathString& name)
    {
        // A POSIX name is its bytes already; a Windows one is UTF-16.
        if constexpr (sizeof(PathChar) == 1)
            return std::string(name.begin(), name.end());
        else
            return toDisplay(name).toStdString();
    }

    // build_ and env_ are references: both must outlive the writer, as they do within
    // buildPackage.
    const ArchiveBuild& build_;
    const PackEnvironment& env_;
    std::ofstream out_;
    // Declared after out_, so it is destroyed first; archive_write_free may still reach
    // closeCallback while the stream is alive.
    Writer a_;
    std::uint64_t done_ = 0;
    bool stopped_ = false;
};

} // namespace

// awaited names the archive on every path, stops included.
ArchiverRun buildPackage(const ArchiveBuild& build, const PackEnvironment& env)
{
    ArchiverRun run;
    run.awaited = {build.archiveName};
    if (stopRaised(env)) {
        run.code = ArchiverCode::StoppedBeforeStart;
        return run;
    }
    // With the job "/s/run-x/j1" and the name "pack.zip", the part file is
    // "/s/run-x/j1/.pack.zip.part".
    const PathString part = build.job + kPathSeparator + TPATH(".") + build.archiveName + TPATH(".part");
    QString failed;
    bool stopped = false;
    {
        // The scope ends the writer, closing the archive and the stream before the part file is
        // moved or removed.
        ZipWriting writing(build, env);
        failed = writing.write(part);
        stopped = writing.stopped();
    }
    // A move that fails, as when the archive path already exists, becomes the failure text.
    if (failed.isEmpty())
        if (const fileops::Failure moved = fileops::moveFileNoReplace(part, build.archive); !moved.isEmpty())
            failed = moved;
    if (failed.isEmpty())
        return run;
    std::error_code ec;
    // The removal's own error is ignored; the run reports the original failure.
    fs::remove(fs::path(part), ec);
    // After a stop the returned text is only "stopped", so the run reports Stopped with no start
    // error.
    if (stopped) {
        run.code = ArchiverCode::Stopped;
    } else {
        run.code = ArchiverCode::NotWritten;
        run.startError = failed;
    }
    return run;
}
