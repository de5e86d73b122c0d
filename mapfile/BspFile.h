#pragma once
// A map file's header and lump directory, and its lumps read one at a time.
// The bytes are untrusted: every offset and length is checked against the
// file's size before anything is read, and a lump is read only up to a cap
// its caller gives.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <vector>

#include <istream>

enum class MapGame { Quake1, Quake2, Unknown };

struct BspLump {
    quint32 offset = 0;
    quint32 length = 0;
};

// The lumps a caller asks for, by their place in each game's directory.
namespace bsplump {
inline constexpr int kEntities = 0;  // both games
inline constexpr int kQ2TexInfo = 5; // Quake 2's texture-info records
} // namespace bsplump

struct BspHeader {
    MapGame game = MapGame::Unknown;
    // "BSP 29", "BSP2", "2PSB", "IBSP 38", or what is wrong with the header.
    QString format;
    // The lump directory: 15 lumps for Quake, 19 for Quake 2; empty when the
    // game is unknown or the directory is cut off.
    std::vector<BspLump> lumps;
    // Why the lumps cannot be read: a cut-off directory, or a lump that lies
    // (partly) outside the file or inside the header. Empty when every lump
    // lies within the file; always set when game is Unknown.
    QString lumpProblem;
};

// The header of a file of fileSize bytes whose first bytes are head (at least
// the directory's size, when the file is that long). Pure: no reading.
BspHeader parseBspHeader(const QByteArray& head, qint64 fileSize);

// How many bytes of the file parseBspHeader needs at most.
inline constexpr int kBspHeaderBytes = 8 + 19 * 8;

// Reads from a stream opened in binary mode (a file, or a string in tests).
// A stream that is not good reads as a file that cannot be read.
class BspReader {
public:
    explicit BspReader(std::istream& in);

    const BspHeader& header() const { return header_; }

    // The bytes of lump index. Empty with problem set when the directory has
    // no such lump, the lumps cannot be read, the lump is longer than
    // maxBytes, or the stream gives fewer bytes than it held at the start.
    // stop, when given, is looked at between pieces of a few megabytes; once
    // it is raised the result is empty and problem is left as it is.
    QByteArray lump(int index, qint64 maxBytes, QString& problem, const std::atomic<bool>* stop = nullptr);

    // The first maxBytes bytes of lump index (all of it when shorter), with
    // the same checks except its length.
    QByteArray lumpStart(int index, qint64 maxBytes, QString& problem);

private:
    QByteArray read(int index, qint64 maxBytes, bool cut, QString& problem, const std::atomic<bool>* stop = nullptr);
    QByteArray readAt(qint64 offset, qint64 length, const std::atomic<bool>* stop = nullptr);

    std::istream& in_;
    qint64 size_ = 0;
    BspHeader header_;
};
