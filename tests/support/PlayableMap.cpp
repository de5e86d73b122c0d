#include "PlayableMap.h"

#include "packaging/BspBuilder.h"

#include <QDataStream>
#include <QIODevice>
#include <array>

namespace {

constexpr int kHalf = 128; // the room spans -kHalf..kHalf on every axis

// Little-endian records, floats in single precision, as the map format has them.
class Record {
public:
    Record() : out_(&bytes_, QIODevice::WriteOnly)
    {
        out_.setByteOrder(QDataStream::LittleEndian);
        out_.setFloatingPointPrecision(QDataStream::SinglePrecision);
    }
    Record& f(float v) { out_ << v; return *this; }
    Record& i32(qint32 v) { out_ << v; return *this; }
    Record& i16(qint16 v) { out_ << v; return *this; }
    Record& u16(quint16 v) { out_ << v; return *this; }
    Record& u8(quint8 v) { out_ << v; return *this; }
    Record& raw(const QByteArray& b) { out_.writeRawData(b.constData(), int(b.size())); return *this; }
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    QDataStream out_;
};

// A wall: the plane axis = sign * kHalf, solid beyond it.
struct Wall {
    int axis;
    int sign;
};
constexpr std::array<Wall, 6> kWalls{{{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}}};

// The corner at -kHalf or kHalf per axis, by bit (x 4, y 2, z 1).
int corner(int x, int y, int z) { return (x > 0 ? 4 : 0) + (y > 0 ? 2 : 0) + (z > 0 ? 1 : 0); }

} // namespace

QByteArray playableQ1Map()
{
    enum { Entities, Planes, Textures, Vertexes, Nodes = 5, TexInfo, Faces, ClipNodes = 9, Leafs, MarkSurfaces,
           Edges, SurfEdges, Models };
    constexpr qint16 solidLeaf = -1, roomLeaf = -2; // -(leaf + 1)
    constexpr qint16 contentsEmpty = -1, contentsSolid = -2;

    Record planes, nodes, clip1, clip2, faces, texInfo, edges, surfEdges, vertexes, marks;
    for (int c = 0; c < 8; ++c)
        vertexes.f(c & 4 ? kHalf : -kHalf).f(c & 2 ? kHalf : -kHalf).f(c & 1 ? kHalf : -kHalf);
    edges.u16(0).u16(0); // edge 0 cannot be named by a signed index
    int edgeCount = 1;

    // One node per wall, each leading inwards to the next; the last to the
    // room. Hulls 1 and 2 reuse the planes (nothing here moves through them).
    for (int i = 0; i < int(kWalls.size()); ++i) {
        const Wall w = kWalls[std::size_t(i)];
        float normal[3] = {0, 0, 0};
        normal[w.axis] = 1;
        planes.f(normal[0]).f(normal[1]).f(normal[2]).f(float(w.sign * kHalf)).i32(w.axis);

        const bool last = i + 1 == int(kWalls.size());
        const qint16 inner = last ? roomLeaf : qint16(i + 1);
        const qint16 front = w.sign > 0 ? solidLeaf : inner, back = w.sign > 0 ? inner : solidLeaf;
        nodes.i32(i).i16(front).i16(back);
        for (int k = 0; k < 3; ++k)
            nodes.i16(-kHalf);
        for (int k = 0; k < 3; ++k)
            nodes.i16(kHalf);
        nodes.u16(quint16(i)).u16(1);

        const qint16 clipInner = last ? contentsEmpty : qint16(i + 1);
        const auto clip = [&](Record& hull, qint16 base) {
            const qint16 in = clipInner >= 0 ? qint16(clipInner + base) : clipInner;
            hull.i32(i).i16(w.sign > 0 ? contentsSolid : in).i16(w.sign > 0 ? in : contentsSolid);
        };
        clip(clip1, 0);
        clip(clip2, qint16(kWalls.size()));

        // The wall's face: its four corners, edge by edge.
        const int u = (w.axis + 1) % 3, v = (w.axis + 2) % 3;
        int corners[4];
        const int square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            int p[3];
            p[w.axis] = w.sign;
            p[u] = square[k][0];
            p[v] = square[k][1];
            corners[k] = corner(p[0], p[1], p[2]);
        }
        const int firstEdge = edgeCount - 1;
        for (int k = 0; k < 4; ++k) {
            edges.u16(quint16(corners[k])).u16(quint16(corners[(k + 1) % 4]));
            surfEdges.i32(edgeCount++);
        }
        faces.i16(qint16(i)).i16(w.sign > 0 ? 1 : 0).i32(firstEdge).i16(4).i16(qint16(i));
        faces.u8(255).u8(255).u8(255).u8(255).i32(-1); // no light styles, no light map

        float s[4] = {0, 0, 0, 0}, t[4] = {0, 0, 0, 0};
        s[u] = 1;
        t[v] = 1;
        for (float x : s)
            texInfo.f(x);
        for (float x : t)
            texInfo.f(x);
        texInfo.i32(0).i32(0);
        marks.u16(quint16(i));
    }

    // One 16x16 texture with its three smaller mip levels, all one colour.
    const int pixels = 16 * 16 + 8 * 8 + 4 * 4 + 2 * 2;
    Record texture;
    texture.i32(1).i32(8).raw(QByteArray("trelvik").leftJustified(16, '\0'));
    texture.i32(16).i32(16).i32(40).i32(40 + 256).i32(40 + 256 + 64).i32(40 + 256 + 64 + 16);
    texture.raw(QByteArray(pixels, char(15)));

    Record leafs;
    leafs.i32(contentsSolid).i32(-1);
    for (int k = 0; k < 6; ++k)
        leafs.i16(0);
    leafs.u16(0).u16(0).raw(QByteArray(4, '\0'));
    leafs.i32(contentsEmpty).i32(-1);
    for (int k = 0; k < 3; ++k)
        leafs.i16(-kHalf);
    for (int k = 0; k < 3; ++k)
        leafs.i16(kHalf);
    leafs.u16(0).u16(quint16(kWalls.size())).raw(QByteArray(4, '\0'));

    Record models;
    for (int k = 0; k < 3; ++k)
        models.f(-kHalf);
    for (int k = 0; k < 3; ++k)
        models.f(kHalf);
    models.f(0).f(0).f(0);
    models.i32(0).i32(0).i32(int(kWalls.size())).i32(0); // head nodes: drawing, hull 1, hull 2, hull 3
    models.i32(1).i32(0).i32(int(kWalls.size()));        // visible leafs, first face, faces

    BspBuilder map;
    map.lumps[Entities] = QByteArray("{\n\"classname\" \"worldspawn\"\n\"message\" \"Trelvik test room\"\n}\n"
                                     "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 -100\"\n}\n")
                          + '\0';
    map.lumps[Planes] = planes.bytes();
    map.lumps[Textures] = texture.bytes();
    map.lumps[Vertexes] = vertexes.bytes();
    map.lumps[Nodes] = nodes.bytes();
    map.lumps[TexInfo] = texInfo.bytes();
    map.lumps[Faces] = faces.bytes();
    map.lumps[ClipNodes] = clip1.bytes() + clip2.bytes();
    map.lumps[Leafs] = leafs.bytes();
    map.lumps[MarkSurfaces] = marks.bytes();
    map.lumps[Edges] = edges.bytes();
    map.lumps[SurfEdges] = surfEdges.bytes();
    map.lumps[Models] = models.bytes();
    return map.build();
}
