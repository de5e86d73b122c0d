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

// The two axes a wall spans.
int firstAxisAlong(const Wall& w) { return (w.axis + 1) % 3; }
int secondAxisAlong(const Wall& w) { return (w.axis + 2) % 3; }

// The room's eight corners, as both formats store vertices.
QByteArray cornerVertexes()
{
    Record vertexes;
    for (int c = 0; c < 8; ++c)
        vertexes.f(c & 4 ? kHalf : -kHalf).f(c & 2 ? kHalf : -kHalf).f(c & 1 ? kHalf : -kHalf);
    return vertexes.bytes();
}

// The wall's face as edges: its four corners in turn, appended to edges
// (the first, unnamable edge written already) and named in surfEdges.
void wallEdges(const Wall& w, Record& edges, Record& surfEdges, int& edgeCount)
{
    const int u = firstAxisAlong(w), v = secondAxisAlong(w);
    int corners[4];
    const int square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
        int p[3];
        p[w.axis] = w.sign;
        p[u] = square[k][0];
        p[v] = square[k][1];
        corners[k] = corner(p[0], p[1], p[2]);
    }
    for (int k = 0; k < 4; ++k) {
        edges.u16(quint16(corners[k])).u16(quint16(corners[(k + 1) % 4]));
        surfEdges.i32(edgeCount++);
    }
}

// The texture axes along the wall, one texel per unit.
void textureAxes(const Wall& w, Record& texInfo)
{
    float s[4] = {0, 0, 0, 0}, t[4] = {0, 0, 0, 0};
    s[firstAxisAlong(w)] = 1;
    t[secondAxisAlong(w)] = 1;
    for (float x : s)
        texInfo.f(x);
    for (float x : t)
        texInfo.f(x);
}

void plane(Record& planes, int axis, float sign, float dist)
{
    float normal[3] = {0, 0, 0};
    normal[axis] = sign;
    planes.f(normal[0]).f(normal[1]).f(normal[2]).f(dist).i32(axis);
}

const QByteArray kEntities = QByteArray("{\n\"classname\" \"worldspawn\"\n\"message\" \"Trelvik test room\"\n}\n"
                                        "{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 -100\"\n}\n")
                             + '\0';

} // namespace

QByteArray playableQ1Map()
{
    enum { Entities, Planes, Textures, Vertexes, Nodes = 5, TexInfo, Faces, ClipNodes = 9, Leafs, MarkSurfaces,
           Edges, SurfEdges, Models };
    constexpr qint16 solidLeaf = -1, roomLeaf = -2; // -(leaf + 1)
    constexpr qint16 contentsEmpty = -1, contentsSolid = -2;

    Record planes, nodes, clip1, clip2, faces, texInfo, edges, surfEdges, marks;
    edges.u16(0).u16(0); // edge 0 cannot be named by a signed index
    int edgeCount = 1;

    // One node per wall, each leading inwards to the next; the last to the
    // room. Hulls 1 and 2 reuse the planes (nothing here moves through them).
    for (int i = 0; i < int(kWalls.size()); ++i) {
        const Wall w = kWalls[std::size_t(i)];
        plane(planes, w.axis, 1, float(w.sign * kHalf));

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

        const int firstEdge = edgeCount - 1;
        wallEdges(w, edges, surfEdges, edgeCount);
        faces.i16(qint16(i)).i16(w.sign > 0 ? 1 : 0).i32(firstEdge).i16(4).i16(qint16(i));
        faces.u8(255).u8(255).u8(255).u8(255).i32(-1); // no light styles, no light map

        textureAxes(w, texInfo);
        texInfo.i32(0).i32(0); // the texture, no flags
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
    map.lumps[Entities] = kEntities;
    map.lumps[Planes] = planes.bytes();
    map.lumps[Textures] = texture.bytes();
    map.lumps[Vertexes] = cornerVertexes();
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

QByteArray playableQ2Map()
{
    enum { Entities, Planes, Vertexes, Nodes = 4, TexInfo, Faces, Leafs = 8, LeafFaces, LeafBrushes, Edges,
           SurfEdges, Models, Brushes, BrushSides };
    constexpr qint32 solidLeaf = -1, roomLeaf = -2; // -(leaf + 1)
    constexpr qint32 contentsSolid = 1;
    constexpr int walls = int(kWalls.size());
    constexpr int thickness = 16;

    // Planes: the walls as the nodes split by them (0..5), the same facing
    // into the room (6..11) and the outer faces of the wall brushes (12..17).
    Record planes, nodes, faces, texInfo, edges, surfEdges, leafFaces, brushes, brushSides, leafBrushes;
    for (const Wall& w : kWalls)
        plane(planes, w.axis, 1, float(w.sign * kHalf));
    for (const Wall& w : kWalls)
        plane(planes, w.axis, float(-w.sign), float(-kHalf));
    for (const Wall& w : kWalls)
        plane(planes, w.axis, float(w.sign), float(kHalf + thickness));
    const auto outerPlane = [](int axis, int sign) {
        for (int k = 0; k < walls; ++k)
            if (kWalls[std::size_t(k)].axis == axis && kWalls[std::size_t(k)].sign == sign)
                return quint16(2 * walls + k);
        return quint16(0);
    };

    edges.u16(0).u16(0);
    int edgeCount = 1;
    for (int i = 0; i < walls; ++i) {
        const Wall w = kWalls[std::size_t(i)];
        const qint32 inner = i + 1 == walls ? roomLeaf : i + 1;
        nodes.i32(i).i32(w.sign > 0 ? solidLeaf : inner).i32(w.sign > 0 ? inner : solidLeaf);
        for (int k = 0; k < 3; ++k)
            nodes.i16(-kHalf);
        for (int k = 0; k < 3; ++k)
            nodes.i16(kHalf);
        nodes.u16(quint16(i)).u16(1);

        const int firstEdge = edgeCount - 1;
        wallEdges(w, edges, surfEdges, edgeCount);
        faces.u16(quint16(i)).i16(w.sign > 0 ? 1 : 0).i32(firstEdge).i16(4).i16(qint16(i));
        faces.u8(255).u8(255).u8(255).u8(255).i32(-1);

        textureAxes(w, texInfo);
        texInfo.i32(0).i32(0).raw(QByteArray("trelvik/wall").leftJustified(32, '\0')).i32(-1);
        leafFaces.u16(quint16(i));

        // The wall's brush: a slab beyond it, thickness deep, reaching past
        // the room's edges on the other two axes.
        brushes.i32(int(i * 6)).i32(6).i32(contentsSolid);
        brushSides.u16(quint16(walls + i)).i16(qint16(i));
        brushSides.u16(quint16(2 * walls + i)).i16(-1);
        for (int axis : {firstAxisAlong(w), secondAxisAlong(w)})
            for (int sign : {1, -1})
                brushSides.u16(outerPlane(axis, sign)).i16(-1);
        leafBrushes.u16(quint16(i));
    }

    Record leafs; // contents, cluster (none: no visibility), area, box, faces, brushes
    leafs.i32(contentsSolid).i16(-1).i16(0);
    for (int k = 0; k < 6; ++k)
        leafs.i16(0);
    leafs.u16(0).u16(0).u16(0).u16(quint16(walls));
    leafs.i32(0).i16(-1).i16(1);
    for (int k = 0; k < 3; ++k)
        leafs.i16(-kHalf);
    for (int k = 0; k < 3; ++k)
        leafs.i16(kHalf);
    leafs.u16(0).u16(quint16(walls)).u16(0).u16(0);

    Record models;
    for (int k = 0; k < 3; ++k)
        models.f(-kHalf);
    for (int k = 0; k < 3; ++k)
        models.f(kHalf);
    models.f(0).f(0).f(0).i32(0).i32(0).i32(walls); // origin, head node, first face, faces

    BspBuilder map;
    map.game = MapGame::Quake2;
    map.lumps[Entities] = kEntities;
    map.lumps[Planes] = planes.bytes();
    map.lumps[Vertexes] = cornerVertexes();
    map.lumps[Nodes] = nodes.bytes();
    map.lumps[TexInfo] = texInfo.bytes();
    map.lumps[Faces] = faces.bytes();
    map.lumps[Leafs] = leafs.bytes();
    map.lumps[LeafFaces] = leafFaces.bytes();
    map.lumps[LeafBrushes] = leafBrushes.bytes();
    map.lumps[Edges] = edges.bytes();
    map.lumps[SurfEdges] = surfEdges.bytes();
    map.lumps[Models] = models.bytes();
    map.lumps[Brushes] = brushes.bytes();
    map.lumps[BrushSides] = brushSides.bytes();
    return map.build();
}
