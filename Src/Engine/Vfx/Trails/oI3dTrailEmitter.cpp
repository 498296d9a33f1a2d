/*
 * Trail emitters drag the head of a ribbon along with the emit matrix and shape the newest nodes
 * behind it. Settings are read by versioned Serialize methods, and OnSettingsSet copies their axis
 * and width into the runtime. StartTrail takes an emit point from the trail object and calls
 * InitEmitPoint; from then on each Update first runs the base step, which moves the head and
 * measures the speed, then sets the side and u, may fill in nodes and, for the point emitter,
 * mitres corners. Nodes are addressed from the end of the trail: n - 2 is the newest frozen one.
 */
#include "Engine/Vfx/Trails/oI3dTrailEmitter.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dTrailEmitterSetting, oI3dTrailEmitterSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEmitterStickSettings, oC3dTrailEmitterStickSettings::ClassId,
                            oI3dTrailEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEmitterPointSettings, oC3dTrailEmitterPointSettings::ClassId,
                            oI3dTrailEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dTrailEmitter, oI3dTrailEmitter::ClassId, oIRsRuntime, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEmitterStick, oC3dTrailEmitterStick::ClassId, oI3dTrailEmitter,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailEmitterPoint, oC3dTrailEmitterPoint::ClassId, oI3dTrailEmitter,
                            oEMetaRoute::Virtual)

namespace
{
// Shared by the whole process and not stored in the files, so it has to be set before minor-2
// settings are read. Being atomic, it can be set and read from different threads.
std::atomic<int> s_iMinor2Layout{int(oI3dTrailEmitterSetting::EMinor2Layout::Colour)};

// At or below this frame time Update reports a speed of 0 instead of dividing by it.
constexpr float MinFrameTime = 1e-7f;
// The point emitter's head keeps its old side until it is farther than this from the newest frozen
// node; over shorter moves a tiny shift would swing the direction.
constexpr float MinSideMove = 0.05f;
// Counts steps, not nodes: 10 steps put 9 new nodes between the two ends.
constexpr uint32_t MaxInterpolationSteps = 10;

bool IsFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

// The normalised vector, or false (the vector untouched) when it is too
// short to give a direction.
bool NormaliseInto(const oCVec3& a_v3, oCVec3& a_rv3Out)
{
    const float fSq = a_v3.SquaredLength();
    // The negated test also turns away a NaN length.
    if (!(fSq > oDegenerateSquaredLength))
        return false;
    // The quotient is complete before it is assigned, so input and output may be the same vector,
    // as in Mitre.
    a_rv3Out = a_v3 / std::sqrt(fSq);
    return true;
}

// u along a Repeat trail: the previous frozen node's u plus the distance
// in repeat lengths. A repeat length of 0 leaves u at 0 (it divided by 0).
float RepeatU(float a_fPreviousU, float a_fDistance, float a_fLength)
{
    if (a_fLength == 0.0f)
        return 0.0f;
    // With a previous u of 1.5, a length of 2 and a distance of 1 this gives (3 + 1) / 2 = 2. A
    // result that overflows becomes 0.
    const float fU = (a_fPreviousU * a_fLength + a_fDistance) / a_fLength;
    return std::isfinite(fU) ? fU : 0.0f;
}

// Rodrigues' rotation of v about the unit axis k by the angle.
oCVec3 RotateAbout(const oCVec3& v, const oCVec3& k, float a_fAngle)
{
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return v * c + oCVec3::Cross(k, v) * s + k * (oCVec3::Dot(k, v) * (1.0f - c));
}

// Compares |a.b| with |a||b|, which are equal only for parallel or opposite vectors, so neither
// needs normalising. A zero vector counts as parallel (0 <= 0), which makes Mitre skip coincident
// nodes.
bool ParallelTo(const oCVec3& a_v3Axis, const oCVec3& a_v3)
{
    const float fProduct = a_v3Axis.Length() * a_v3.Length();
    return std::fabs(std::fabs(oCVec3::Dot(a_v3Axis, a_v3)) - fProduct) <= fProduct * 4.0f * FLT_EPSILON;
}
} // namespace

// The editor's marker: three white lines of 0.5 crossing at the point.
static void DrawTrailEmitterMarker(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3At)
{
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        oCVec3 v3Half;
        v3Half[i] = 0.25f;
        a_rDrawer.DrawLine(a_v3At - v3Half, a_v3At + v3Half, cWhite, 1.0f);
    }
}

void oI3dTrailEmitterSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

void oI3dTrailEmitterSetting::SetMinor2Layout(EMinor2Layout a_eLayout)
{
    s_iMinor2Layout.store(int(a_eLayout));
}

oI3dTrailEmitterSetting::EMinor2Layout oI3dTrailEmitterSetting::GetMinor2Layout()
{
    return EMinor2Layout(s_iMinor2Layout.load());
}

bool oI3dTrailEmitterSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the newest layout; reading follows the minor stored for this base class, which
    // is versioned apart from the derived classes.
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeBool(&m_bActive, nullptr) || !oSerializeVec3(s, m_v3LocalOffset) ||
        !s.SerializeFloat(&m_fLife, nullptr) || !s.SerializeFloat(&m_fSegmentLength, nullptr) ||
        !s.SerializeBool(&m_bInterpolate, nullptr) || !s.SerializeFloat(&m_fWidth, nullptr))
        return false;
    if (uMinor >= 1 && !oSerializeVec3(s, m_v3Axis))
        return false;
    // Starts from the present mode, so a file without the UV fields leaves it unchanged.
    bool bRepeat = m_eUvMode == oS3dTrailUvMode::Repeat;
    // Minors 0 and 1 hold neither block and minor 3 holds both. Minor 2 holds exactly one, and
    // picking the wrong one would misread everything after it.
    bool bColour = uMinor >= 3, bUv = uMinor >= 3;
    if (uMinor == 2)
    {
        bColour = GetMinor2Layout() == EMinor2Layout::Colour;
        bUv = !bColour;
    }
    if (bColour && !oSerializeVec4(s, m_cColour))
        return false;
    if (bUv && (!s.SerializeBool(&bRepeat, nullptr) || !s.SerializeFloat(&m_fUvRepeatLength, nullptr)))
        return false;
    m_eUvMode = bRepeat ? oS3dTrailUvMode::Repeat : oS3dTrailUvMode::Fetch;
    if (bWriting)
        return true;
    // Checked on reading only, after the members have been filled: a refused read leaves the
    // object partly overwritten.
    const float afValues[] = {m_fLife, m_fSegmentLength, m_fWidth, m_fUvRepeatLength, m_cColour.m_fR,
                              m_cColour.m_fG, m_cColour.m_fB, m_cColour.m_fA};
    for (float f : afValues)
        if (!std::isfinite(f))
            return false;
    return IsFinite(m_v3LocalOffset) && IsFinite(m_v3Axis);
}

void oC3dTrailEmitterStickSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Stick emitter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oC3dTrailEmitterStickSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oI3dTrailEmitterSetting::Serialize(a_rSerializer))
        return false;
    // The minor here is the stick class's own. The second axis of minor 0 lands in the same member
    // and so replaces the base's; it arrives after the base's finite check and needs its own.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
        return oSerializeVec3(a_rSerializer, m_v3Axis) && IsFinite(m_v3Axis);
    return true;
}

oIMetaClass* oC3dTrailEmitterStickSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEmitterStick::GetStaticMetaClass();
}

void oC3dTrailEmitterStickSettings::DebugDraw(const oCMatrix4& a_m4, oIDebugDrawer& a_rDrawer, uint32_t) const
{
    DrawTrailEmitterMarker(a_rDrawer, a_m4.TransformPoint(m_v3LocalOffset));
}

bool oC3dTrailEmitterStickSettings::GetBounds(const oCMatrix4& a_m4, oCOBox3& a_rOut) const
{
    // A box of no size, but the result is true, so unlike the base class this one reports bounds.
    a_rOut = oCOBox3(a_m4, oCBox3(oCVec3(), oCVec3()));
    return true;
}

void oC3dTrailEmitterPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Point emitter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oC3dTrailEmitterPointSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oI3dTrailEmitterSetting::Serialize(a_rSerializer))
        return false;
    // The old second axis sits between the base's fields and the mitre flag, so it has to be
    // consumed before the flag can be read.
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0 &&
        !(oSerializeVec3(a_rSerializer, m_v3Axis) && IsFinite(m_v3Axis)))
        return false;
    return a_rSerializer.SerializeBool(&m_bMiterScaling, nullptr);
}

oIMetaClass* oC3dTrailEmitterPointSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailEmitterPoint::GetStaticMetaClass();
}

void oC3dTrailEmitterPointSettings::DebugDraw(const oCMatrix4& a_m4, oIDebugDrawer& a_rDrawer, uint32_t) const
{
    DrawTrailEmitterMarker(a_rDrawer, a_m4.TransformPoint(m_v3LocalOffset));
}

bool oC3dTrailEmitterPointSettings::GetBounds(const oCMatrix4& a_m4, oCOBox3& a_rOut) const
{
    a_rOut = oCOBox3(a_m4, oCBox3(oCVec3(), oCVec3()));
    return true;
}

void oI3dTrailEmitter::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, const oI3dGraphNode* a_pNode,
                                 const oCMatrix4& a_m4) const
{
    const oI3dTrailEmitterSetting* pSetting = GetEmitterSetting();
    if (!pSetting)
        return;
    oCMatrix4 m4 = a_m4;
    if (a_pNode)
        m4.Multiply(a_pNode->GetWorldTransform(), a_m4);
    pSetting->DebugDraw(m4, a_rDrawer, a_uFlags);
}

uint32_t* oI3dTrailEmitter::GetSharedRandomState()
{
    // One state per thread, starting at 1; emitters made on the same thread share it until
    // SetRandomState gives them another.
    static thread_local uint32_t s_uState = 1;
    return &s_uState;
}

void oI3dTrailEmitter::SetRandomState(uint32_t* a_puState)
{
    m_puRandomState = a_puState ? a_puState : GetSharedRandomState();
}

void oI3dTrailEmitter::OnSettingsSet()
{
    const oI3dTrailEmitterSetting* pSetting = GetEmitterSetting();
    if (!pSetting)
        return;
    // A zero axis leaves the output untouched, hence the explicit fallback to +Y rather than the
    // axis of earlier settings.
    if (!NormaliseInto(pSetting->m_v3Axis, m_v3Axis))
        m_v3Axis = oCVec3(0.0f, 1.0f, 0.0f);
    m_fWidth = pSetting->m_fWidth;
}

void oI3dTrailEmitter::Stop()
{
    // Only the pointer is dropped. Clearing it is also what lets the next StartTrail ask for a new
    // head.
    m_pEmitPoint = nullptr;
    m_bEmitting = false;
}

void oI3dTrailEmitter::SetWidth(float a_fWidth)
{
    m_fWidth = a_fWidth;
    // Reaches the present head only; nodes further back are not touched.
    if (m_pEmitPoint)
    {
        m_pEmitPoint->SetWidth(a_fWidth);
        m_pEmitPoint->SetBaseWidth(a_fWidth);
    }
}

void oI3dTrailEmitter::StartTrail(const oSTrailEmitContext& a_rContext)
{
    const oI3dTrailEmitterSetting* pSetting = GetEmitterSetting();
    m_bActive = pSetting && pSetting->m_bActive;
    if (!m_bActive)
        return;
    m_bEmitting = true;
    // The countdown is filled here but runs only once MarkStopping has been called.
    m_fStopCountdown = pSetting->m_fLife;
    m_bStopping = false;
    // A restart while a head exists only resets the flags and the countdown above; the trail
    // carries on.
    if (m_pEmitPoint || !a_rContext.m_pObject)
        return;
    m_pEmitPoint = a_rContext.m_pObject->AddEmitPoint(pSetting->m_fLife, 1.0f);
    // Takes the emitter's own width, so a SetWidth made before the start is kept.
    m_pEmitPoint->SetWidth(m_fWidth);
    m_pEmitPoint->SetBaseWidth(m_fWidth);
    m_pEmitPoint->m_fSegmentLength = pSetting->m_fSegmentLength;
    m_pEmitPoint->m_pTrail->m_bRepeatUv = pSetting->m_eUvMode == oS3dTrailUvMode::Repeat;
    m_pEmitPoint->m_pTrail->m_fUvRepeatLength = pSetting->m_fUvRepeatLength;
    // Setting the position now makes the first Update measure its speed from the start point, not
    // from where the emitter last was. The first MoveTo on a new head also fixes its origin.
    m_v3Position = a_rContext.m_m4Emit.TransformPoint(pSetting->m_v3LocalOffset);
    m_pEmitPoint->MoveTo(m_v3Position);
    InitEmitPoint(a_rContext);
}

void oI3dTrailEmitter::Update(const oSTrailEmitContext& a_rContext)
{
    const oI3dTrailEmitterSetting* pSetting = GetEmitterSetting();
    if (!pSetting)
        return;
    const oCVec3 v3P = a_rContext.m_m4Emit.TransformPoint(pSetting->m_v3LocalOffset);
    const float fDt = a_rContext.m_oTime.m_fDelta;
    // Needs the old m_v3Position, so it comes before the assignment below. A move of 0.5 in 0.25 s
    // gives a speed of 2.
    m_fSpeed = fDt > MinFrameTime ? (v3P - m_v3Position).Length() / fDt : 0.0f;
    m_v3Position = v3P;
    // Runs with or without a head, so IsFinished can become true after Stop.
    if (m_bStopping)
        m_fStopCountdown -= fDt;
    if (m_pEmitPoint)
        m_pEmitPoint->MoveTo(m_v3Position);
}

uint32_t oI3dTrailEmitter::InsertInterpolatedNodes(oSTrail& a_rTrail, float a_fSegmentLength)
{
    oCTVector<oSTrailNode>& rv = a_rTrail.m_vNodes;
    const uint32_t n = rv.Count();
    // The interpolated flag keeps a segment from being filled twice: after an insertion node n - 4
    // is an inserted one, and the test fails until a new node shifts the window.
    if (n < 4 || rv[n - 3].IsInterpolated() || rv[n - 4].IsInterpolated())
        return 0;
    // Copies, because the insertions below shift the array and may move its storage.
    const oSTrailNode oN1 = rv[n - 3];
    const oSTrailNode oN0 = rv[n - 4];
    const oCVec3 v3N1 = oN1.GetPosition(), v3N0 = oN0.GetPosition(), v3Pn = rv[n - 2].GetPosition();
    // With no older node, the neighbour beyond N0 is N1 mirrored through N0.
    oCVec3 v3Pp = v3N0 + (v3N0 - v3N1);
    if (n >= 5)
    {
        // Earlier insertions are stepped over, so the curve is bent by real nodes; index 0 is
        // taken whatever it is.
        uint32_t u = n - 5;
        while (u > 0 && rv[u].IsInterpolated())
            --u;
        v3Pp = rv[u].GetPosition();
    }
    // Counted in floats first: a tiny segment length over a long segment
    // gives no integer to convert.
    uint32_t B = MaxInterpolationSteps;
    if (a_fSegmentLength > 1e-7f)
    {
        // A segment of 3.5 with a length of 1 gives 3 steps, so 2 nodes at X = 1/3 and 2/3. The
        // negated test below also rejects NaN. A length of zero or less skips this and uses the
        // full 10 steps.
        const float fSteps = std::floor((v3N1 - v3N0).Length() / a_fSegmentLength);
        if (!(fSteps >= 2.0f))
            return 0;
        B = fSteps > float(MaxInterpolationSteps) ? MaxInterpolationSteps : uint32_t(fSteps);
    }
    // Coefficient of the cubic term. The curve starts at N1 for X = 0 and reaches N0 at X = 1,
    // where the Z terms cancel.
    const oCVec3 Z = v3N1 + v3Pp - v3N0 - v3Pn;
    for (uint32_t i = 1; i < B; ++i)
    {
        const float X = float(i) / float(B);
        oSTrailNode oNode;
        for (uint32_t w = 0; w < 20; ++w)
            oNode.m_afWords[w] = oN1.m_afWords[w] + (oN0.m_afWords[w] - oN1.m_afWords[w]) * X;
        // Only the values that interpolate are kept from the blend.
        oNode.SetUvOffset(0.0f, 0.0f);
        oNode.SetInterpolated(true);
        oNode.SetPosition(v3N1 + (v3N0 - v3Pn) * X + (v3Pn - v3N1 - Z) * (X * X) + Z * (X * X * X));
        // X grows from N1 towards the older N0, and inserting at the same index puts each node
        // before the previous one, which keeps the trail oldest first.
        rv.Insert(n - 3, oNode);
    }
    return B - 1;
}

void oC3dTrailEmitterStick::InitEmitPoint(const oSTrailEmitContext& a_rContext)
{
    if (!m_pEmitPoint)
        return;
    m_pEmitPoint->SetSide(a_rContext.m_m4Emit.RotateVector(m_v3Axis));
    float* pfColour = m_pEmitPoint->GetColour();
    pfColour[0] = m_cColour.m_fR;
    pfColour[1] = m_cColour.m_fG;
    pfColour[2] = m_cColour.m_fB;
    pfColour[3] = m_cColour.m_fA;
}

void oC3dTrailEmitterStick::Update(const oSTrailEmitContext& a_rContext)
{
    oI3dTrailEmitter::Update(a_rContext);
    if (!m_pEmitPoint || !m_pEmitPoint->m_pTrail)
        return;
    oSTrail& rTrail = *m_pEmitPoint->m_pTrail;
    const uint32_t n = rTrail.m_vNodes.Count();
    m_pEmitPoint->SetSide(a_rContext.m_m4Emit.RotateVector(m_v3Axis));
    if (n > 1)
    {
        const oSTrailNode& rFrozen = rTrail.m_vNodes[n - 2];
        m_pEmitPoint->SetU(RepeatU(rFrozen.GetU(), (m_v3Position - rFrozen.GetPosition()).Length(),
                                   rTrail.m_fUvRepeatLength));
    }
    const oI3dTrailEmitterSetting* pSetting = GetEmitterSetting();
    // The curve can swing outside the straight segment, so new nodes call for a new box.
    if (pSetting && pSetting->m_bInterpolate && n > 3 &&
        InsertInterpolatedNodes(rTrail, pSetting->m_fSegmentLength) > 0)
        oCTrailTank::ComputeBox(rTrail);
}

void oC3dTrailEmitterPoint::InitEmitPoint(const oSTrailEmitContext&)
{
    if (!m_pEmitPoint)
        return;
    oCVec3 v3Side(0.0f, 1.0f, 0.0f);
    // Stands in until the head has moved far enough to give a direction. The default axis +Y gives
    // +X; an axis along Z leaves +Y.
    NormaliseInto(oCVec3::Cross(m_v3Axis, oCVec3(0.0f, 0.0f, 1.0f)), v3Side);
    m_pEmitPoint->SetSide(v3Side);
}

void oC3dTrailEmitterPoint::Mitre(oSTrail& a_rTrail, uint32_t k, const oCVec3& a_v3Axis, bool a_bScaling)
{
    oCTVector<oSTrailNode>& rv = a_rTrail.m_vNodes;
    if (k == 0 || k + 1 >= rv.Count())
        return;
    const oCVec3 v3K = rv[k].GetPosition();
    oCVec3 a = rv[k - 1].GetPosition() - v3K;
    oCVec3 b = rv[k + 1].GetPosition() - v3K;
    if (ParallelTo(a_v3Axis, a) || ParallelTo(a_v3Axis, b))
        return;
    oCVec3 v3Axis;
    if (!NormaliseInto(a_v3Axis, v3Axis))
        return;
    // Both arms are flattened across the axis, so the corner is measured in the plane the side
    // lies in.
    a = a - v3Axis * oCVec3::Dot(v3Axis, a);
    b = b - v3Axis * oCVec3::Dot(v3Axis, b);
    NormaliseInto(a, a);
    NormaliseInto(b, b);
    // Rounding can push the dot just past 1, where acos gives NaN.
    const float c = std::clamp(oCVec3::Dot(b, a), -1.0f, 1.0f);
    const float fTheta = std::acos(c);
    const float s = oCVec3::Dot(v3Axis, oCVec3::Cross(b, a));
    // Turning b by half the angle reaches the bisector when a lies on the positive side. For the
    // other turn the opposite of the bisector is taken, so the side stays on the same hand of the
    // trail. On a straight run theta is pi and both forms give pi / 2.
    const float fAngle = s < 0.0f ? 3.14159265358979f - fTheta * 0.5f : fTheta * 0.5f;
    oCVec3 v3Side = RotateAbout(b, v3Axis, fAngle);
    if (a_bScaling)
    {
        const float h = (c + 1.0f) * 0.5f;
        // h is cos² of half the angle, so the root equals 1 / sin of it: 1 on a straight run,
        // about 1.41 at a right angle. At h = 0.75 it reaches 2, and the cap also avoids dividing
        // by zero at h = 1.
        v3Side *= h >= 0.75f ? 2.0f : std::sqrt(h / (1.0f - h) + 1.0f);
    }
    rv[k].SetSide(v3Side);
}

void oC3dTrailEmitterPoint::Update(const oSTrailEmitContext& a_rContext)
{
    oI3dTrailEmitter::Update(a_rContext);
    if (!m_pEmitPoint || !m_pEmitPoint->m_pTrail)
        return;
    oSTrail& rTrail = *m_pEmitPoint->m_pTrail;
    const auto* pSetting = static_cast<const oC3dTrailEmitterPointSettings*>(GetEmitterSetting());
    uint32_t n = rTrail.m_vNodes.Count();
    if (n > 1)
    {
        const oSTrailNode& rFrozen = rTrail.m_vNodes[n - 2];
        const oCVec3 v3Move = m_v3Position - rFrozen.GetPosition();
        const float d = v3Move.Length();
        if (d > MinSideMove)
        {
            oCVec3 v3Side = m_pEmitPoint->GetSide();
            // Moving along the axis gives no cross product; the head then keeps its present side.
            NormaliseInto(oCVec3::Cross(m_v3Axis, v3Move), v3Side);
            m_pEmitPoint->SetSide(v3Side);
        }
        m_pEmitPoint->SetU(RepeatU(rFrozen.GetU(), d, rTrail.m_fUvRepeatLength));
    }
    const bool bScaling = pSetting && pSetting->m_bMiterScaling;
    if (n > 2)
    {
        if (pSetting && pSetting->m_bInterpolate && n > 3)
        {
            const uint32_t k = InsertInterpolatedNodes(rTrail, pSetting->m_fSegmentLength);
            n = rTrail.m_vNodes.Count();
            // Covers the k inserted nodes and the segment's newer end, whose neighbour has
            // changed. With n = 6 and k = 2, n becomes 8 and nodes 5, 4 and 3 are mitred; node 6
            // follows below.
            for (uint32_t u = 0; u <= k; ++u)
                Mitre(rTrail, n - 3 - u, m_v3Axis, bScaling);
        }
        Mitre(rTrail, n - 2, m_v3Axis, bScaling);
    }
    else if (n == 2)
    {
        oSTrailNode& r0 = rTrail.m_vNodes[0];
        oCVec3 v3Side = r0.GetSide();
        // Two nodes have no corner to mitre. Swapping both the operands and the direction gives
        // the first node the same hand as the head.
        NormaliseInto(oCVec3::Cross(r0.GetPosition() - rTrail.m_vNodes[1].GetPosition(), m_v3Axis), v3Side);
        r0.SetSide(v3Side);
    }
    oCTrailTank::ComputeBox(rTrail);
}
