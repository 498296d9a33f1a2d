#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/Shadows/CKGroundContact.h"
#include "Legacy/Scene/Shadows/KShadowGameLayer.h"

#include <cstdint>

class CKShadowCpnt;
class CNode;
class IKTime;
struct GfxTexture;

// What an object that wants a shadow keeps up to date and hands to the
// shadow service: its ground contact (the ground point and normal below it,
// its height above the ground), and whether the service knows the request
// (1 from AddShadow until the request ends).
struct KSShadowRequest : CKGroundContact
{
    std::uint8_t m_uRegistered = 0;
};

// A rectangle of the shadow texture: two texture-coordinate pairs (16 bytes,
// as a particle's texture rectangle).
struct KSShadowShape
{
    float m_afFirst[2] = {};
    float m_afSecond[2] = {};
};
static_assert(sizeof(KSShadowShape) == 16);

// What the spots of one pool read of their service: the camera's last eye,
// the distance by which shadows move towards it, the shape table, the shadow
// texture and the node whose first geometry draws it.
struct KSShadowPool
{
    GfxVector3 m_vEye{};
    float m_fCameraBias = 0.0f;
    const KSShadowShape* m_pShapes = nullptr;
    int m_iShapeCount = 0;
    GfxTexture* m_pTexture = nullptr;
    CNode* m_pShadowNode = nullptr;
};

// What shadow components reach of the shadow service (found in the
// registry).
class IKShadowHost
{
public:
    virtual int GetShapeCount() const = 0;
    // The colour becomes the target colour of every spot bound with the
    // component.
    virtual void SetBoundColour(const CKShadowCpnt* a_pComponent, std::uint32_t a_uColour) = 0;

protected:
    ~IKShadowHost() = default;
};
// The registry's shadow service as a host, or null.
IKShadowHost* KFindShadowHost();

// A blob shadow drawn under one scene node as one particle of the shadow
// service's particle geometry. Shadows of one list are linked through their
// next link.
class IKShadow
{
public:
    // What Update answers.
    static constexpr int Drawn = 0;
    static constexpr int NotDrawn = 1;
    static constexpr int Ended = 2;

    virtual ~IKShadow() = default;
    // Drops the engine entity.
    virtual void Release() = 0;
    virtual void Bind(CKShadowCpnt* a_pComponent, CNode* a_pNode, KSShadowRequest* a_pRequest) = 0;
    // Writes the particle (matrix, texture rectangle, colour) of this frame.
    virtual int Update(IKTime* a_pTime, GfxMatrix* a_pMatrix, KSShadowShape* a_pRectangle, GfxRGBA* a_pColour) = 0;

    IKShadow* m_pNextShadow = nullptr;
};

// The shadow spot: a textured quad laid on the ground below its node, turned
// with the node (the quad's across axis is the node's local at axis, or its
// up axis when that lies along the ground normal), shrunk and faded as the
// node rises, faded with the distance from the camera, and lifted towards
// the camera by the pool's bias. Its colour and (with the component's
// smooth-direction flag) its direction follow their targets at the
// component's rates. For the engine's look it drives one entity spawned
// (once) from the game scene's shadow-spot template, shown, placed, scaled
// and coloured as the particle.
//
// Update draws nothing (answers 1, the entity hidden) when the node was not
// seen this frame or lies at the component's maximum distance or farther,
// unless the component's always flag is 1. A node's height of 0 or below
// keeps the full size.
class CKShadowSpot : public IKShadow
{
public:
    ~CKShadowSpot() override { Release(); }

    // Destroys the entity (through its owner list) and forgets it.
    void Release() override;
    // Component, node and request; target and current colour the component's
    // (with its rate), target and current direction up (with its rate); the
    // pool's texture goes on the first material of the shadow node's first
    // geometry (none for a null component).
    void Bind(CKShadowCpnt* a_pComponent, CNode* a_pNode, KSShadowRequest* a_pRequest) override;
    int Update(IKTime* a_pTime, GfxMatrix* a_pMatrix, KSShadowShape* a_pRectangle, GfxRGBA* a_pColour) override;

    void SetPool(const KSShadowPool* a_pPool) { m_pPool = a_pPool; }
    void HideEntity();
    void SetTargetColour(std::uint32_t a_uColour) { m_oColour.m_uTarget = a_uColour; }

    CKShadowCpnt* m_pComponent = nullptr;
    KFxEntity* m_pEntity = nullptr;
    KShadowComponent* m_pGraphic = nullptr;
    KShadowComponent* m_pShaderParams = nullptr;
    std::uint8_t m_uNeedsEntity = 1;
    CNode* m_pNode = nullptr;
    KSShadowRequest* m_pRequest = nullptr;
    CKColourFader m_oColour;
    KPointMover m_oDirection;
    std::uint8_t m_uActive = 0;

private:
    void SpawnEntity();
    void DriveEntity(const GfxMatrix& a_rMatrix, const KV3d& a_rDirection, float a_fScale, GfxRGBA a_oColour);

    const KSShadowPool* m_pPool = nullptr;
};

// The texture of the first material of the node's first geometry, made the
// given one (its count raised, the previous one's lowered); nothing without
// such a material.
void KShadowSetNodeTexture(CNode* a_pNode, GfxTexture* a_pTexture);
