/*
 * Reduces a triangle mesh by collapsing edges in order of rising quadric error. oHmSimplifyMesh
 * checks the input and copies it into double-precision working arrays, Run makes the collapses in
 * passes, and the result is packed back into the caller's mesh. UpdateMesh starts each pass by
 * dropping deleted triangles and rebuilding the vertex-to-triangle lists; its first call also
 * derives the border flags, normals, quadrics and edge errors that later steps read. Within a
 * pass, a collapse is tested fully before it changes anything.
 */
#include "Engine/Terrain/oHmMeshSimplify.h"

#include <algorithm>
#include <cmath>

namespace
{
struct oSSimpVec
{
    double x = 0.0, y = 0.0, z = 0.0;
};

oSSimpVec SimpSub(const oSSimpVec& a, const oSSimpVec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
oSSimpVec SimpAdd(const oSSimpVec& a, const oSSimpVec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
oSSimpVec SimpScale(const oSSimpVec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double SimpDot(const oSSimpVec& a, const oSSimpVec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
oSSimpVec SimpCross(const oSSimpVec& a, const oSSimpVec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector stays zero instead of dividing by 0. A degenerate triangle thus gets a zero
// normal, adds nothing to the quadrics, and makes Flipped refuse a move of its corners unless the
// collapse removes it.
oSSimpVec SimpUnit(const oSSimpVec& a)
{
    const double l = std::sqrt(SimpDot(a, a));
    return l > 0.0 ? SimpScale(a, 1.0 / l) : oSSimpVec{};
}

// Symmetric 4 x 4 quadric, upper triangle row by row:
// 0 1 2 3 / 4 5 6 / 7 8 / 9.
struct oSSimpQuadric
{
    double m[10] = {};
    // For a unit normal (a, b, c), Error then gives the squared distance to the plane. The plane y
    // = 2 is (0, 1, 0, -2); at y = 5 the terms are 25 - 20 + 4 = 9. Adding quadrics adds these
    // squared distances.
    static oSSimpQuadric Plane(double a, double b, double c, double d)
    {
        oSSimpQuadric q;
        const double v[10] = {a * a, a * b, a * c, a * d, b * b, b * c, b * d, c * c, c * d, d * d};
        std::copy(v, v + 10, q.m);
        return q;
    }
    oSSimpQuadric& operator+=(const oSSimpQuadric& o)
    {
        for (int i = 0; i < 10; ++i)
            m[i] += o.m[i];
        return *this;
    }
    // Determinant of a 3 x 3 matrix whose entries are picked by index into m, row by row. Index 1
    // can stand for both (0, 1) and (1, 0), as the matrix is symmetric.
    double Det(int a11, int a12, int a13, int a21, int a22, int a23, int a31, int a32, int a33) const
    {
        return m[a11] * m[a22] * m[a33] + m[a13] * m[a21] * m[a32] + m[a12] * m[a23] * m[a31] -
               m[a13] * m[a22] * m[a31] - m[a11] * m[a23] * m[a32] - m[a12] * m[a21] * m[a33];
    }
    double Error(const oSSimpVec& p) const
    {
        const double x = p.x, y = p.y, z = p.z;
        return m[0] * x * x + 2 * m[1] * x * y + 2 * m[2] * x * z + 2 * m[3] * x + m[4] * y * y + 2 * m[5] * y * z +
               2 * m[6] * y + m[7] * z * z + 2 * m[8] * z + m[9];
    }
};

struct oSSimpVertex
{
    oSSimpVec p;
    oSSimpQuadric q;
    // The vertex's triangles are m_vRefs[uStart] up to uStart + uCount, deleted ones included
    // until the next rebuild.
    std::uint32_t uStart = 0;
    std::uint32_t uCount = 0;
    bool bBorder = false;
};

struct oSSimpTriangle
{
    std::uint32_t v[3] = {};
    // Error of the edge from corner j to corner (j + 1) % 3 in slots 0 to 2, and the smallest of
    // them in slot 3.
    double err[4] = {};
    bool bDeleted = false;
    // Set when a collapse re-points the triangle; Run then leaves it alone as a starting point
    // until the next pass.
    bool bDirty = false;
    // The normal in the input mesh. It is not refreshed after collapses, so Flipped measures
    // against the original surface and small turns cannot add up unnoticed.
    oSSimpVec n;
};

// A triangle's corner texture coordinates, kept apart from the triangle so
// that meshes without them move only what the collapse reads.
struct oSSimpCorners
{
    oSSimpVec uv[3];
};

// One use of a vertex: the triangle's index and which of its three corners the vertex is.
struct oSSimpRef
{
    std::uint32_t uTriangle = 0;
    std::uint32_t uCorner = 0;
};

class oCSimplifier
{
public:
    std::vector<oSSimpVertex> m_vVertices;
    std::vector<oSSimpTriangle> m_vTriangles;
    // Empty, or one per triangle, in the same order.
    std::vector<oSSimpCorners> m_vCorners;
    // Grouped by vertex after RebuildRefs. During a pass, merged lists may be appended at the end,
    // leaving the old slots unused.
    std::vector<oSSimpRef> m_vRefs;
    bool m_bTexCoords = false;

    // Returns the error of merging a and b and sets p to the place of the merged vertex, judged by
    // the sum of both quadrics.
    double CollapseError(std::uint32_t a, std::uint32_t b, oSSimpVec& p) const
    {
        oSSimpQuadric q = m_vVertices[a].q;
        q += m_vVertices[b].q;
        const bool bBorder = m_vVertices[a].bBorder && m_vVertices[b].bBorder;
        // Upper-left 3 x 3 part of the quadric. When it can be inverted, the error has a single
        // stationary point, solved below by Cramer's rule with the last column put in for each
        // axis in turn.
        const double det = q.Det(0, 1, 2, 1, 4, 5, 2, 5, 7);
        if (det != 0.0 && !bBorder)
        {
            p.x = -1.0 / det * q.Det(1, 2, 3, 4, 5, 6, 5, 7, 8);
            p.y = 1.0 / det * q.Det(0, 2, 3, 1, 5, 6, 2, 7, 8);
            p.z = -1.0 / det * q.Det(0, 1, 3, 1, 4, 6, 2, 5, 8);
            return q.Error(p);
        }
        // Flat or straight surroundings give no single best point, so the two ends and the
        // midpoint compete. The later test wins a tie: on a plane where all three errors are 0, p
        // is the midpoint.
        const oSSimpVec p1 = m_vVertices[a].p, p2 = m_vVertices[b].p;
        const oSSimpVec p3 = SimpScale(SimpAdd(p1, p2), 0.5);
        const double e1 = q.Error(p1), e2 = q.Error(p2), e3 = q.Error(p3);
        const double e = std::min(e1, std::min(e2, e3));
        if (e1 == e)
            p = p1;
        if (e2 == e)
            p = p2;
        if (e3 == e)
            p = p3;
        return e;
    }

    void UpdateErrors(oSSimpTriangle& t) const
    {
        // Only the errors are kept; Run computes the position again for the edge it collapses.
        oSSimpVec p;
        for (int j = 0; j < 3; ++j)
            t.err[j] = CollapseError(t.v[j], t.v[(j + 1) % 3], p);
        t.err[3] = std::min(t.err[0], std::min(t.err[1], t.err[2]));
    }

    // Whether moving a_uVertex to p turns one of its triangles (those without
    // a_uOther) over or into a sliver; marks those with a_uOther in a_rvDeleted.
    bool Flipped(const oSSimpVec& p, std::uint32_t a_uOther, const oSSimpVertex& v, std::vector<char>& a_rvDeleted) const
    {
        // a_rvDeleted runs parallel to the vertex's list and needs uCount entries. When the result
        // is true, the marks may be incomplete and must not be used.
        for (std::uint32_t k = 0; k < v.uCount; ++k)
        {
            const oSSimpRef& r = m_vRefs[v.uStart + k];
            const oSSimpTriangle& t = m_vTriangles[r.uTriangle];
            if (t.bDeleted)
                continue;
            const std::uint32_t id1 = t.v[(r.uCorner + 1) % 3];
            const std::uint32_t id2 = t.v[(r.uCorner + 2) % 3];
            // The triangle holds both ends of the edge, so it vanishes with the collapse and its
            // shape does not matter.
            if (id1 == a_uOther || id2 == a_uOther)
            {
                a_rvDeleted[k] = 1;
                continue;
            }
            const oSSimpVec d1 = SimpUnit(SimpSub(m_vVertices[id1].p, p));
            const oSSimpVec d2 = SimpUnit(SimpSub(m_vVertices[id2].p, p));
            // The two edges leaving p lie within about 2.6 degrees of one line, which would leave
            // a sliver.
            if (std::fabs(SimpDot(d1, d2)) > 0.999)
                return true;
            const oSSimpVec n = SimpUnit(SimpCross(d1, d2));
            a_rvDeleted[k] = 0;
            // A cosine below 0.2 means the normal would turn more than about 78 degrees from the
            // original.
            if (SimpDot(n, t.n) < 0.2)
                return true;
        }
        return false;
    }

    // Weights of a, b and c that give p, summing to 1. For a p off the plane they belong to its
    // projection. A triangle without area gives all the weight to a.
    static oSSimpVec Barycentric(const oSSimpVec& p, const oSSimpVec& a, const oSSimpVec& b, const oSSimpVec& c)
    {
        const oSSimpVec v0 = SimpSub(b, a), v1 = SimpSub(c, a), v2 = SimpSub(p, a);
        const double d00 = SimpDot(v0, v0), d01 = SimpDot(v0, v1), d11 = SimpDot(v1, v1);
        const double d20 = SimpDot(v2, v0), d21 = SimpDot(v2, v1);
        const double denom = d00 * d11 - d01 * d01;
        if (denom == 0.0)
            return {1.0, 0.0, 0.0};
        const double v = (d11 * d20 - d01 * d21) / denom;
        const double w = (d00 * d21 - d01 * d20) / denom;
        return {1.0 - v - w, v, w};
    }

    // Gives each surviving triangle around v the texture coordinates its own mapping has at p. It
    // reads the old corner positions, so it must run before the vertex moves. With p halfway
    // between corners 0 and 1, the weights are 0.5, 0.5, 0 and the result is the mean of their
    // coordinates.
    void MoveTexCoords(const oSSimpVertex& v, const oSSimpVec& p, const std::vector<char>& a_rvDeleted)
    {
        for (std::uint32_t k = 0; k < v.uCount; ++k)
        {
            const oSSimpRef& r = m_vRefs[v.uStart + k];
            const oSSimpTriangle& t = m_vTriangles[r.uTriangle];
            if (t.bDeleted || a_rvDeleted[k])
                continue;
            const oSSimpVec b =
                Barycentric(p, m_vVertices[t.v[0]].p, m_vVertices[t.v[1]].p, m_vVertices[t.v[2]].p);
            oSSimpVec* pUv = m_vCorners[r.uTriangle].uv;
            pUv[r.uCorner] = SimpAdd(SimpAdd(SimpScale(pUv[0], b.x), SimpScale(pUv[1], b.y)), SimpScale(pUv[2], b.z));
        }
    }

    // Re-points the triangles of v to a_uTarget; those with both ends go.
    void Repoint(std::uint32_t a_uTarget, const oSSimpVertex& v, const std::vector<char>& a_rvDeleted,
                 std::uint32_t& a_ruDeleted)
    {
        for (std::uint32_t k = 0; k < v.uCount; ++k)
        {
            // By value: the push below may move the list.
            const oSSimpRef r = m_vRefs[v.uStart + k];
            oSSimpTriangle& t = m_vTriangles[r.uTriangle];
            if (t.bDeleted)
                continue;
            if (a_rvDeleted[k])
            {
                t.bDeleted = true;
                ++a_ruDeleted;
                continue;
            }
            t.v[r.uCorner] = a_uTarget;
            t.bDirty = true;
            // The new errors read the target's position and quadric, so Run stores both before it
            // calls this.
            UpdateErrors(t);
            // Survivors collect at the end of the list, where Run picks them up as the merged
            // vertex's triangles.
            m_vRefs.push_back(r);
        }
    }

    void UpdateMesh(std::uint32_t a_uIteration)
    {
        if (a_uIteration > 0)
        {
            // Packs in place: uDst never passes i, so no live triangle is overwritten before it is
            // moved. The corners move with the same indices to stay parallel.
            std::size_t uDst = 0;
            for (std::size_t i = 0; i < m_vTriangles.size(); ++i)
                if (!m_vTriangles[i].bDeleted)
                {
                    if (m_bTexCoords)
                        m_vCorners[uDst] = m_vCorners[i];
                    m_vTriangles[uDst++] = m_vTriangles[i];
                }
            m_vTriangles.resize(uDst);
            if (m_bTexCoords)
                m_vCorners.resize(uDst);
        }
        RebuildRefs();
        // The rest belongs to the input mesh and is done once. Afterwards quadrics change only by
        // merging, and errors only when Repoint touches a triangle.
        if (a_uIteration != 0)
            return;
        // Vertices of an edge that only one triangle uses are border ones.
        std::vector<std::uint32_t> vuCount, vuIds;
        for (oSSimpVertex& v : m_vVertices)
            v.bBorder = false;
        for (std::uint32_t i = 0; i < m_vVertices.size(); ++i)
        {
            const oSSimpVertex& v = m_vVertices[i];
            vuCount.clear();
            vuIds.clear();
            // Counts how often each vertex occurs in the triangles around v. Inside a closed fan
            // each neighbour occurs twice, once on either side of the shared edge; a count of 1
            // means that the edge has a triangle on one side only.
            for (std::uint32_t k = 0; k < v.uCount; ++k)
            {
                const oSSimpTriangle& t = m_vTriangles[m_vRefs[v.uStart + k].uTriangle];
                for (std::uint32_t c = 0; c < 3; ++c)
                {
                    std::size_t o = 0;
                    while (o < vuIds.size() && vuIds[o] != t.v[c])
                        ++o;
                    if (o == vuIds.size())
                    {
                        vuIds.push_back(t.v[c]);
                        vuCount.push_back(1);
                    }
                    else
                        ++vuCount[o];
                }
            }
            for (std::size_t o = 0; o < vuIds.size(); ++o)
                if (vuCount[o] == 1)
                    m_vVertices[vuIds[o]].bBorder = true;
        }
        for (oSSimpVertex& v : m_vVertices)
            v.q = oSSimpQuadric();
        for (oSSimpTriangle& t : m_vTriangles)
        {
            const oSSimpVec p0 = m_vVertices[t.v[0]].p;
            const oSSimpVec n =
                SimpUnit(SimpCross(SimpSub(m_vVertices[t.v[1]].p, p0), SimpSub(m_vVertices[t.v[2]].p, p0)));
            t.n = n;
            // The plane through p0 with normal n has d = -n.p0. Each corner collects the planes of
            // its triangles, all with equal weight whatever their area.
            const oSSimpQuadric q = oSSimpQuadric::Plane(n.x, n.y, n.z, -SimpDot(n, p0));
            for (std::uint32_t c = 0; c < 3; ++c)
                m_vVertices[t.v[c]].q += q;
        }
        // A separate loop, because an edge's error needs the finished quadrics of both ends.
        for (oSSimpTriangle& t : m_vTriangles)
            UpdateErrors(t);
    }

    // Builds the lists by counting: count the uses of each vertex, turn the counts into starts,
    // then fill. Counts of 2, 1 and 3 give starts 0, 2 and 3 and six entries in all.
    void RebuildRefs()
    {
        for (oSSimpVertex& v : m_vVertices)
            v.uStart = v.uCount = 0;
        for (const oSSimpTriangle& t : m_vTriangles)
            for (std::uint32_t c = 0; c < 3; ++c)
                ++m_vVertices[t.v[c]].uCount;
        std::uint32_t uStart = 0;
        for (oSSimpVertex& v : m_vVertices)
        {
            v.uStart = uStart;
            uStart += v.uCount;
            // Back to 0 to serve as the write position while filling; it ends at the full count
            // again.
            v.uCount = 0;
        }
        m_vRefs.assign(uStart, oSSimpRef());
        for (std::uint32_t i = 0; i < m_vTriangles.size(); ++i)
        {
            const oSSimpTriangle& t = m_vTriangles[i];
            for (std::uint32_t c = 0; c < 3; ++c)
            {
                oSSimpVertex& v = m_vVertices[t.v[c]];
                m_vRefs[v.uStart + v.uCount] = {i, c};
                ++v.uCount;
            }
        }
    }

    void Run(double a_dStep, std::uint32_t a_uIterations)
    {
        std::vector<char> vDeleted0, vDeleted1;
        for (std::uint32_t uIteration = 0; uIteration < a_uIterations; ++uIteration)
        {
            UpdateMesh(uIteration);
            for (oSSimpTriangle& t : m_vTriangles)
                t.bDirty = false;
            // The limit grows by one step per pass, so cheap collapses go first: a step of 0.5
            // gives 0, 0.5, 1.0 and so on. The unit is summed squared distance.
            const double dThreshold = double(uIteration) * a_dStep;
            std::uint32_t uDeleted = 0;
            for (std::size_t i = 0; i < m_vTriangles.size(); ++i)
            {
                oSSimpTriangle& t = m_vTriangles[i];
                if (t.err[3] > dThreshold || t.bDeleted || t.bDirty)
                    continue;
                for (std::uint32_t j = 0; j < 3; ++j)
                {
                    // Written as a negated comparison, so an error that is not a number skips the
                    // edge as well.
                    if (!(t.err[j] < dThreshold))
                        continue;
                    const std::uint32_t i0 = t.v[j];
                    const std::uint32_t i1 = t.v[(j + 1) % 3];
                    oSSimpVertex& v0 = m_vVertices[i0];
                    const oSSimpVertex& v1 = m_vVertices[i1];
                    // One border end is enough to rule the edge out. Border vertices therefore
                    // keep their positions and the outline of the mesh is preserved.
                    if (v0.bBorder || v1.bBorder)
                        continue;
                    oSSimpVec p;
                    CollapseError(i0, i1, p);
                    // Fresh marks, one per entry of each end's list; Flipped fills them, and the
                    // steps below rely on them.
                    vDeleted0.assign(v0.uCount, 0);
                    vDeleted1.assign(v1.uCount, 0);
                    // Both ends move to p, so the triangles of both must pass. Nothing has been
                    // changed yet, and refusing costs only the test.
                    if (Flipped(p, i1, v0, vDeleted0) || Flipped(p, i0, v1, vDeleted1))
                        continue;
                    if (m_bTexCoords)
                    {
                        MoveTexCoords(v0, p, vDeleted0);
                        MoveTexCoords(v1, p, vDeleted1);
                    }
                    // i0 survives as the merged vertex. i1 stays in the array without live
                    // triangles and is dropped when the result is packed.
                    v0.p = p;
                    v0.q += v1.q;
                    const std::uint32_t uStart = static_cast<std::uint32_t>(m_vRefs.size());
                    const oSSimpVertex v0Before = v0;
                    const oSSimpVertex v1Before = v1;
                    Repoint(i0, v0Before, vDeleted0, uDeleted);
                    Repoint(i0, v1Before, vDeleted1, uDeleted);
                    const std::uint32_t uCount = static_cast<std::uint32_t>(m_vRefs.size()) - uStart;
                    oSSimpVertex& rV0 = m_vVertices[i0];
                    // Two inner vertices with six triangles each share two, so 4 + 4 = 8 survive;
                    // that exceeds the old 6 and the list stays at the end. With six and three, 4
                    // + 1 = 5 fit the old slot and the end is cut off again.
                    if (uCount <= rV0.uCount)
                    {
                        // In place: the new list fits the old slot.
                        if (uCount)
                            std::copy(m_vRefs.begin() + uStart, m_vRefs.begin() + uStart + uCount,
                                      m_vRefs.begin() + rV0.uStart);
                        m_vRefs.resize(uStart);
                    }
                    else
                        rV0.uStart = uStart;
                    rV0.uCount = uCount;
                    // The collapsed edge was one of t's own, so t is now deleted and its other
                    // edges need no look.
                    break;
                }
            }
            // Pass 0 collapses nothing by construction; after it, a pass
            // without a collapse means no later one finds more.
            if (uIteration > 0 && uDeleted == 0)
                break;
        }
    }
};
} // namespace

bool oHmSimplifyMesh(oSHmSimplifyMesh& a_rMesh, double a_dThresholdStep, std::uint32_t a_uIterations)
{
    const std::size_t uVertices = a_rMesh.m_vPositions.size();
    const std::size_t uTriangles = a_rMesh.m_vTriangles.size();
    // The refusals all come before the first write to a_rMesh, so a false result leaves the mesh
    // as it was.
    if (uVertices > oHmSimplifyMaxVertices || uTriangles > oHmSimplifyMaxTriangles)
        return false;
    // Texture coordinates are optional, but when present there are three per triangle, one for
    // each corner, not one per vertex.
    const bool bTexCoords = !a_rMesh.m_vTexCoords.empty();
    if (bTexCoords && a_rMesh.m_vTexCoords.size() != uTriangles * 3)
        return false;
    // The simplifier indexes vertices without checks of its own, so a bad index has to stop here.
    for (const auto& t : a_rMesh.m_vTriangles)
        if (t[0] >= uVertices || t[1] >= uVertices || t[2] >= uVertices)
            return false;

    oCSimplifier o;
    o.m_bTexCoords = bTexCoords;
    o.m_vVertices.resize(uVertices);
    for (std::size_t i = 0; i < uVertices; ++i)
    {
        const oCVec3& p = a_rMesh.m_vPositions[i];
        o.m_vVertices[i].p = {p.m_fX, p.m_fY, p.m_fZ};
    }
    o.m_vTriangles.resize(uTriangles);
    if (bTexCoords)
        o.m_vCorners.resize(uTriangles);
    for (std::size_t i = 0; i < uTriangles; ++i)
    {
        oSSimpTriangle& t = o.m_vTriangles[i];
        for (std::uint32_t c = 0; c < 3; ++c)
        {
            t.v[c] = a_rMesh.m_vTriangles[i][c];
            if (bTexCoords)
                o.m_vCorners[i].uv[c] = {a_rMesh.m_vTexCoords[i * 3 + c].m_fX, a_rMesh.m_vTexCoords[i * 3 + c].m_fY, 0.0};
        }
    }
    // With 0 iterations no edge collapses, yet the packing below still drops vertices that no
    // triangle uses.
    o.Run(a_dThresholdStep, a_uIterations);

    // Compact: live triangles, the vertices they use in their old order.
    std::vector<std::uint32_t> vuNew(uVertices, UINT32_MAX);
    // Triangles deleted in the last pass may still be in the list, as only another UpdateMesh
    // would remove them; hence the bDeleted tests here and below.
    std::vector<char> vUsed(uVertices, 0);
    for (const oSSimpTriangle& t : o.m_vTriangles)
        if (!t.bDeleted)
            for (std::uint32_t c = 0; c < 3; ++c)
                vUsed[t.v[c]] = 1;
    a_rMesh.m_vPositions.clear();
    a_rMesh.m_vuSourceVertex.clear();
    for (std::uint32_t i = 0; i < uVertices; ++i)
    {
        if (!vUsed[i])
            continue;
        // If only vertices 0, 2 and 4 of five are used, they become 0, 1 and 2, and
        // m_vuSourceVertex holds 0, 2, 4. The source index names the input vertex, whose position
        // may have moved since.
        vuNew[i] = static_cast<std::uint32_t>(a_rMesh.m_vPositions.size());
        const oSSimpVec& p = o.m_vVertices[i].p;
        a_rMesh.m_vPositions.emplace_back(float(p.x), float(p.y), float(p.z));
        a_rMesh.m_vuSourceVertex.push_back(i);
    }
    a_rMesh.m_vTriangles.clear();
    a_rMesh.m_vTexCoords.clear();
    for (std::size_t i = 0; i < o.m_vTriangles.size(); ++i)
    {
        const oSSimpTriangle& t = o.m_vTriangles[i];
        if (t.bDeleted)
            continue;
        // The same live triangles set vUsed, so each corner has a new index here.
        a_rMesh.m_vTriangles.push_back({vuNew[t.v[0]], vuNew[t.v[1]], vuNew[t.v[2]]});
        if (bTexCoords)
            for (std::uint32_t c = 0; c < 3; ++c)
                a_rMesh.m_vTexCoords.emplace_back(float(o.m_vCorners[i].uv[c].x), float(o.m_vCorners[i].uv[c].y));
    }
    return true;
}
