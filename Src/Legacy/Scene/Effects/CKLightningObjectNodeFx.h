#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"

#include <cstdint>

class CAnimationDictionary;

// What the owner of a lightning bolt gives it (read while it plays; the
// effect writes the length back in the given-points mode and clears flag
// bits 1-3 when it stops, so an owner sets its flags before each start).
struct CKLightningRecord
{
    // Start the animation at a random time.
    static constexpr std::uint8_t FlagRandomStart = 0x1;
    // The owner gives both end points (else the bolt hangs from point A
    // down the camera's up axis by the length).
    static constexpr std::uint8_t FlagGivenPoints = 0x2;
    // The given points move by random offsets along the offset direction.
    static constexpr std::uint8_t FlagRandomOffsets = 0x4;
    // The bolt's vertices take the colour.
    static constexpr std::uint8_t FlagColourVertices = 0x8;

    float m_fAnimationSpeed = 1.0f;
    float m_fDuration = 0.0f;
    float m_fWidthScale = 1.0f;
    float m_fLength = 0.0f;
    float m_afPointA[3] = {};
    float m_afPointB[3] = {};
    float m_afOffsetDirection[3] = {};
    GfxRGBA m_oColour{255, 255, 255, 255};
    float m_fRandomRange = 0.0f;
    std::uint8_t m_uFlags = 0;
};

// A lightning bolt (12, 101; class word 6476): the animated model of its
// node, stretched every frame between two end points and turned toward the
// camera. Plays until its duration is over, then stops itself; without a
// node or a parameter record an update stops it.
//
// Record: the node, then with level data (kind 0) the animation dictionary
// whose first pair the node plays (object references).
class CKLightningObjectNodeFx : public IKNodeFx
{
public:
    static constexpr int ClassId = 101;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKNodeFx::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Node and animation forgotten (the level owns both), the engine entity
    // released.
    void Clear() override;
    // Registers with the saving manager, then the node's and the
    // animation's for the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the file ends inside a reference.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The node's first geometry drawn additive on the late list, the
    // animation set on the node from time 0. 1.
    int Prepare(int a_iKind) override;
    // Nothing without a node. Playing, the engine effect activated, the
    // animation restarted, the vertices coloured and the end points placed
    // as the record's flags say, shown.
    void Start() override;
    void Update(IKTime* a_pTime) override;
    // Idle, the engine effect restarted; the record's flag bits 1-3 cleared
    // (the vertices back to white when they were coloured); hidden.
    void Stop() override;

    CKLightningRecord* GetLightningParams() const { return static_cast<CKLightningRecord*>(m_pParams); }
    CAnimationDictionary* GetAnimation() const { return m_pAnimation; }
    float GetElapsed() const { return m_fElapsed; }
    const GfxVector3& GetEndA() const { return m_vEndA; }
    const GfxVector3& GetEndB() const { return m_vEndB; }

private:
    void SetNodeAnimation(float a_fStart) const;
    void SetVertexColours(GfxRGBA a_oColour) const;

    float m_fElapsed = 0.0f;
    CAnimationDictionary* m_pAnimation = nullptr;
    GfxVector3 m_vEndA{0.0f, 0.0f, 0.0f};
    GfxVector3 m_vEndB{0.0f, 0.0f, 0.0f};
    float m_fFactorB = 0.0f;
    float m_fFactorA = 0.0f;
};
