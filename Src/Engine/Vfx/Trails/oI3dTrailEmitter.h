#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/Trails/oSTrail.h"

#include <cstdint>

class oCTrailGraphic3dObject;
class oI3dGraphNode;
class oIDebugDrawer;

// What the trail effect hands its emitters each frame: the time, the trail
// object they feed and the emit matrix (emit space to the trail object's
// space).
struct oSTrailEmitContext
{
    oSTime m_oTime;
    oCTrailGraphic3dObject* m_pObject = nullptr;
    oCMatrix4 m_m4Emit;
};

// How u runs along a trail: with the nodes' life (Fetch) or with the
// distance travelled (Repeat).
enum class oS3dTrailUvMode : int32_t
{
    Fetch = 0,
    Repeat = 1,
};

// The stored description of a trail emitter (abstract, class 290416967,
// version 1.3). Stored keyless: active, local offset, life, segment length,
// interpolation, width; the axis from minor 1; colour, UV mode and repeat
// length from minor 3. Minor-2 files hold either the colour or the UV mode
// and repeat length, by the product's minor-2 layout (SetMinor2Layout).
// A read refuses non-finite values, which would reach the mesh.
class oI3dTrailEmitterSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dTrailEmitterSetting);

public:
    static constexpr uint32_t ClassId = 290416967;
    static constexpr uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // What minor-2 files of this product hold after the axis: the colour
    // (this product's files, the default) or the UV mode and repeat length.
    // A product setting, not guessed from folder names.
    enum class EMinor2Layout
    {
        Colour,
        UvMode,
    };
    static void SetMinor2Layout(EMinor2Layout a_eLayout);
    static EMinor2Layout GetMinor2Layout();

    bool Serialize(oISerializer& a_rSerializer) override;
    // The editor's drawing of the emitter placed by the matrix; nothing here.
    virtual void DebugDraw(const oCMatrix4& /*a_m4*/, oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/) const {}
    // The emitter's bounds placed by the matrix; false (none) here.
    virtual bool GetBounds(const oCMatrix4& /*a_m4*/, oCOBox3& /*a_rOut*/) const { return false; }

    bool m_bActive = true;
    oCVec3 m_v3LocalOffset;
    float m_fLife = 0.5f;
    float m_fSegmentLength = 1.0f;
    bool m_bInterpolate = false;
    float m_fWidth = 1.0f;
    oCVec3 m_v3Axis{0.0f, 1.0f, 0.0f};
    // Stored and read; no emit point takes it.
    oCColor m_cColour;
    oS3dTrailUvMode m_eUvMode = oS3dTrailUvMode::Fetch;
    float m_fUvRepeatLength = 1.0f;
};

// A trail emitter whose ribbon follows a stick: the axis carried by the
// emit matrix (class 290416947, version 1.1; minor 0 stored a second axis).
class oC3dTrailEmitterStickSettings : public oI3dTrailEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEmitterStickSettings);

public:
    static constexpr uint32_t ClassId = 290416947;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A white marker of size 0.5 at the local offset.
    void DebugDraw(const oCMatrix4& a_m4, oIDebugDrawer& a_rDrawer, uint32_t a_uFlags) const override;
    // The single point at the matrix's origin.
    bool GetBounds(const oCMatrix4& a_m4, oCOBox3& a_rOut) const override;
};

// A trail emitter whose ribbon stays across the axis and the way it moves,
// mitred at corners (class 291722915, version 1.1; minor 0 stored a second
// axis); then the mitre scaling flag.
class oC3dTrailEmitterPointSettings : public oI3dTrailEmitterSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEmitterPointSettings);

public:
    static constexpr uint32_t ClassId = 291722915;
    static constexpr uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;
    // A white marker of size 0.5 at the local offset.
    void DebugDraw(const oCMatrix4& a_m4, oIDebugDrawer& a_rDrawer, uint32_t a_uFlags) const override;
    // The single point at the matrix's origin.
    bool GetBounds(const oCMatrix4& a_m4, oCOBox3& a_rOut) const override;

    // Lengthen the side at corners by 1 / sin(half the angle), at most 2.
    bool m_bMiterScaling = true;
};

// A trail emitter at run time (abstract, class 290416972): it moves with
// the emit matrix, measures its speed and drags the head of its trail.
class oI3dTrailEmitter : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dTrailEmitter);

public:
    static constexpr uint32_t ClassId = 290416972;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }

    // Forgets the head and stops emitting; the caller releases the head.
    virtual void Stop();
    // Moves, measures the speed, moves the head and shapes the last nodes.
    virtual void Update(const oSTrailEmitContext& a_rContext);
    // The head's first side (and colour).
    virtual void InitEmitPoint(const oSTrailEmitContext& a_rContext) = 0;

    // The setting's drawing, placed by the matrix and then the node's world
    // transform (the matrix alone without a node).
    void DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t a_uFlags, const oI3dGraphNode* a_pNode,
                   const oCMatrix4& a_m4) const;

    // Emitting again (when active): a new head on a trail of the context's
    // object, placed at the local offset through the emit matrix.
    void StartTrail(const oSTrailEmitContext& a_rContext);
    bool IsFinished() const { return m_fStopCountdown <= 0.0f; }
    void MarkStopping() { m_bStopping = true; }
    void SetWidth(float a_fWidth);
    // Null selects the shared emitter state.
    void SetRandomState(uint32_t* a_puState);
    static uint32_t* GetSharedRandomState();

    const oI3dTrailEmitterSetting* GetEmitterSetting() const
    {
        return static_cast<const oI3dTrailEmitterSetting*>(m_pSettings);
    }
    oCTrailEmitPoint* GetEmitPoint() const { return m_pEmitPoint; }
    float GetSpeed() const { return m_fSpeed; }
    const oCVec3& GetPosition() const { return m_v3Position; }
    const oCVec3& GetAxis() const { return m_v3Axis; }
    bool IsEmitting() const { return m_bEmitting; }
    bool IsActive() const { return m_bActive; }
    bool IsStopping() const { return m_bStopping; }
    float GetStopCountdown() const { return m_fStopCountdown; }
    uint32_t* GetRandomState() const { return m_puRandomState; }

    // Fills the segment between nodes n-4 and n-3 with interpolated nodes
    // along a cubic through the neighbours (at most 9, none below a length
    // of two segments, none when either end is interpolated already);
    // returns how many were inserted.
    static uint32_t InsertInterpolatedNodes(oSTrail& a_rTrail, float a_fSegmentLength);

protected:
    // Axis (normalised, else (0, 1, 0)) and width from the setting.
    void OnSettingsSet() override;

    oCTrailEmitPoint* m_pEmitPoint = nullptr;
    oCVec3 m_v3Axis{0.0f, 1.0f, 0.0f};
    float m_fWidth = 0.0f;
    oCColor m_cColour;
    float m_fSpeed = 0.0f;
    oCVec3 m_v3Position;
    bool m_bEmitting = true;
    bool m_bActive = true;
    bool m_bStopping = false;
    uint32_t* m_puRandomState = GetSharedRandomState();
    float m_fStopCountdown = 0.0f;
};

// The stick emitter (class 290416936).
class oC3dTrailEmitterStick : public oI3dTrailEmitter
{
    oMETA_CLASS_DECLARE(oC3dTrailEmitterStick);

public:
    static constexpr uint32_t ClassId = 290416936;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }
    void Update(const oSTrailEmitContext& a_rContext) override;
    void InitEmitPoint(const oSTrailEmitContext& a_rContext) override;
};

// The point emitter (class 291722908).
class oC3dTrailEmitterPoint : public oI3dTrailEmitter
{
    oMETA_CLASS_DECLARE(oC3dTrailEmitterPoint);

public:
    static constexpr uint32_t ClassId = 291722908;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }
    void Update(const oSTrailEmitContext& a_rContext) override;
    void InitEmitPoint(const oSTrailEmitContext& a_rContext) override;

    // The side of node k (with a node on each side) along the bisector of
    // its corner across the axis, scaled up to 2 with mitre scaling.
    static void Mitre(oSTrail& a_rTrail, uint32_t a_uNode, const oCVec3& a_v3Axis, bool a_bScaling);
};
