/*
 * parseBspHeader works on bytes alone. It picks the game from the first four bytes, then
 * readDirectory reads the (offset, length) pairs and records the first lump that lies outside the
 * file or inside the header. BspReader measures its stream, parses the first bytes with
 * parseBspHeader, then serves lump and lumpStart through read. read refuses every lump once
 * lumpProblem is set, applies the caller's cap, and reads through readAt in pieces, looking at
 * stop between them.
 */
#include "mapfile/BspFile.h"

#include <QCoreApplication>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The lumps' names, for the reason a map's lumps cannot be read.
constexpr std::array<const char*, 15> kQ1LumpNames
    = {"entity",   "plane",     "texture", "vertex",       "visibility", "node",         "texture-info", "face",
       "lighting", "clip-node", "leaf",    "mark-surface", "edge",       "surface-edge", "model"};
// In directory order, since readDirectory names entry i by names[i].
constexpr std::array<const char*, 19> kQ2LumpNames
    = {"entity",   "plane",      "vertex",    "visibility", "node",       "texture-info", "face",
       "lighting", "leaf",       "leaf-face", "leaf-brush", "edge",       "surface-edge", "model",
       "brush",    "brush-side", "pop",       "area",       "area-portal"};

// Needs at + 4 <= b.size(); each caller checks the length first.
quint32 le32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

// Reads count lump entries starting at byte first; checks each against the
// file, the header included.
void readDirectory(BspHeader& h, const QByteArray& head, qint64 fileSize, int first, const char* const* names,
                   int count)
{
    // Quake: 4 + 15 * 8 = 124 bytes; Quake 2: 8 + 19 * 8 = 160, which is kBspHeaderBytes.
    const int headerBytes = first + count * 8;
    if (head.size() < headerBytes) {
        h.lumpProblem
            = QCoreApplication::translate("BspFile", "its lump directory is cut off (the file ends after %1 bytes)")
                  .arg(fileSize);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const BspLump lump{le32(head, first + i * 8), le32(head, first + i * 8 + 4)};
        // Every entry is kept even after a problem, so lumps holds all count entries; only the
        // first problem is reported. An empty lump is not checked, so its offset may be anything.
        h.lumps.push_back(lump);
        if (!h.lumpProblem.isEmpty() || lump.length == 0)
            continue;
        // Summed in 64 bits so that two large quint32 do not wrap: offset 0xFFFFFFF0 with length
        // 0x20 ends at 4294967312, not at 16.
        const qint64 end = qint64(lump.offset) + qint64(lump.length);
        if (end > fileSize)
            h.lumpProblem
                = QCoreApplication::translate("BspFile", "its %1 lump runs past the end of the file (byte %2 of %3)")
                      .arg(QLatin1String(names[i]))
                      .arg(end)
                      .arg(fileSize);
        else if (qint64(lump.offset) < headerBytes)
            h.lumpProblem = QCoreApplication::translate("BspFile", "its %1 lump lies inside the header")
                                .arg(QLatin1String(names[i]));
    }
}

} // namespace

BspHeader parseBspHeader(const QByteArray& head, qint64 fileSize)
{
    BspHeader h;
    // Bytes past fileSize are not taken as part of the file, even when head holds more.
    const qint64 known = std::min<qint64>(head.size(), fileSize);
    const QByteArray bytes = head.left(qsizetype(known));
    // The game stays Unknown, and lumpProblem repeats the reason so that read refuses every lump.
    if (bytes.size() < 12) {
        h.format = QCoreApplication::translate("BspFile", "too short for a map header");
        h.lumpProblem = h.format;
        return h;
    }
    const quint32 first = le32(bytes, 0);
    // Quake's version 29 is a little-endian number in the first four bytes; "BSP2" and "2PSB" are
    // those four bytes as text, which then also serve as the format.
    if (first == 29 || std::memcmp(bytes.constData(), "BSP2", 4) == 0
        || std::memcmp(bytes.constData(), "2PSB", 4) == 0) {
        h.game = MapGame::Quake1;
        h.format = first == 29 ? QStringLiteral("BSP 29") : QString::fromLatin1(bytes.constData(), 4);
        readDirectory(h, bytes, fileSize, 4, kQ1LumpNames.data(), int(kQ1LumpNames.size()));
        return h;
    }
    if (std::memcmp(bytes.constData(), "IBSP", 4) == 0) {
        const quint32 version = le32(bytes, 4);
        if (version == 38) {
            h.game = MapGame::Quake2;
            h.format = QStringLiteral("IBSP 38");
            readDirectory(h, bytes, fileSize, 8, kQ2LumpNames.data(), int(kQ2LumpNames.size()));
            return h;
        }
        // An IBSP of another version keeps the game Unknown, with its version in the text.
        h.format = QCoreApplication::translate("BspFile", "IBSP version %1").arg(version);
    } else {
        h.format = QCoreApplication::translate("BspFile", "no known map header");
    }
    // The same text as format, so an Unknown game always has lumpProblem set.
    h.lumpProblem = h.format;
    return h;
}

BspReader::BspReader(std::istream& in)
    : in_(in)
{
    in_.seekg(0, std::ios::end);
    // A stream that fails when seeking to its end gets size -1, and the reader then refuses
    // everything.
    size_ = in_.good() ? qint64(in_.tellg()) : -1;
    if (size_ < 0) {
        header_.format = QCoreApplication::translate("BspFile", "cannot be read");
        header_.lumpProblem = header_.format;
        return;
    }
    // At most kBspHeaderBytes: a 100-byte file gives parseBspHeader its 100 bytes and its true
    // size.
    header_ = parseBspHeader(readAt(0, std::min<qint64>(size_, kBspHeaderBytes)), size_);
}

QByteArray BspReader::readAt(qint64 offset, qint64 length, const std::atomic<bool>* stop)
{
    // Pieces small enough that a stop is seen within a fraction of a second.
    constexpr qint64 kPieceBytes = qint64(4) << 20;
    // Allocated at full length first, then truncated to what was actually read.
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    // Clears eof or fail left by an earlier read, so the seek can take effect.
    in_.clear();
    in_.seekg(std::streamoff(offset));
    qint64 done = 0;
    // Ends early when the stream is no longer good; done then stays below length, which read
    // reports.
    while (done < length && in_.good()) {
        if (stop && stop->load())
            return {};
        in_.read(bytes.data() + done, std::streamsize(std::min(kPieceBytes, length - done)));
        // A 10 MB lump is read as 4, 4 and 2 MB, with stop looked at before each piece.
        done += qint64(std::max<std::streamsize>(in_.gcount(), 0));
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

QByteArray BspReader::lump(int index, qint64 maxBytes, QString& problem, const std::atomic<bool>* stop)
{
    return read(index, maxBytes, false, problem, stop);
}

QByteArray BspReader::lumpStart(int index, qint64 maxBytes, QString& problem)
{
    return read(index, maxBytes, true, problem);
}

QByteArray BspReader::read(int index, qint64 maxBytes, bool cut, QString& problem, const std::atomic<bool>* stop)
{
    if (!header_.lumpProblem.isEmpty()) {
        problem = header_.lumpProblem;
        return {};
    }
    if (index < 0 || std::size_t(index) >= header_.lumps.size()) {
        problem = QCoreApplication::translate("BspFile", "it has no lump %1").arg(index);
        return {};
    }
    BspLump l = header_.lumps[std::size_t(index)];
    // Cut before the size check, so lumpStart never fails it: a 100 KB lump with a 64 KB cap gives
    // 65536 bytes.
    if (cut && qint64(l.length) > maxBytes)
        l.length = quint32(maxBytes);
    if (qint64(l.length) > maxBytes) {
        problem
            = QCoreApplication::translate("BspFile", "a lump of %1 bytes is larger than any map needs").arg(l.length);
        return {};
    }
    // An empty lump gives an empty result and leaves problem unset.
    if (l.length == 0)
        return {};
    QByteArray bytes = readAt(qint64(l.offset), qint64(l.length), stop);
    // A stop raised during readAt gives an empty result and leaves problem untouched.
    if (stop && stop->load())
        return {};
    // Fewer bytes than the directory promised means the stream ended before the size measured at
    // the start.
    if (bytes.size() != qsizetype(l.length)) {
        problem = QCoreApplication::translate("BspFile", "it could not be read to its end");
        return {};
    }
    return bytes;
}
