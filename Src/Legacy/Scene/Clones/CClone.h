#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cstdint>
#include <string>

struct GfxCloneMember;
struct GfxFrame;

// What a clone and an animated clone keep of their shared model: the clone
// word (its upper 16 bits, signed, the gameplay's clone value), the bounding
// sphere (centre, radius; in the instance frame's space) and the instance
// (a member of the clone manager's clone set) that the clone manager binds,
// the model's name with its case-blind hash, and the two engine meshes (0
// legacy, 1 remastered look) the game layer's bridge resolves for the name.
struct KSCloneModel
{
    // A name holds at most NameLengthLimit - 1 characters.
    static constexpr int NameLengthLimit = 9998;

    std::int16_t GetCloneValue() const { return std::int16_t(m_uCloneWord >> 16); }
    void SetCloneValue(std::int16_t a_iValue)
    {
        m_uCloneWord = (m_uCloneWord & 0xFFFFu) | std::uint32_t(std::uint16_t(a_iValue)) << 16;
    }
    // 1.0 without a sphere.
    float GetRadius() const { return m_pSphere ? m_pSphere->m_fRadius : 1.0f; }
    void SetRadius(float a_fRadius)
    {
        if (m_pSphere)
            m_pSphere->m_fRadius = a_fRadius;
    }
    // The name (signed 16-bit length, characters), its hash and, for a hash
    // other than 0, both meshes. False when the record ends inside it or the
    // length is NameLengthLimit or more (nothing is read then).
    bool LoadName(IKFile* a_pFile);
    // The traversal's view test of the sphere on the frame: -1 without a
    // sphere, 0 outside a view plane, 1 visible (the node's and the
    // instance's stamps are set, and the instance's border bit tells whether
    // the sphere crosses a plane).
    int TestView(CSGLeaf* a_pNode, GfxFrame* a_pFrame);
    // Forgets the binding (sphere and instance).
    void Unbind()
    {
        m_pSphere = nullptr;
        m_pInstance = nullptr;
    }

    std::uint32_t m_uCloneWord = 0;
    GfxSphere* m_pSphere = nullptr;
    GfxCloneMember* m_pInstance = nullptr;
    std::string m_sName;
    std::int16_t m_iNameLength = -1;
    std::uint32_t m_uNameHash = 0;
    KSGeometryMeshRef m_aMeshRefs[2];
};

// The border bit of an instance's status word: the sphere crosses a view
// plane.
inline constexpr std::uint32_t KCloneInstanceCrossing = 0x10;

// A clone (11, 12; class word 779): one placed instance of a shared model of
// the clone manager. It owns no geometry; the clone manager binds its sphere
// and instance and hangs the instance's frame under the clone's frame.
//
// Level record: the node record and the clone word (4 bytes); for level
// files (kind 0) the model's name. Saves hold the clone word.
class CClone : public CNode
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CNode::IsKindOf(a_uClassWord);
    }
    // The mirror forgets the clone; sphere, instance and geometries are
    // forgotten, then the branch's release.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers itself and its children.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the record is damaged (see KSCloneModel::LoadName).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The leaf's linking (a clone holds no geometry of its own).
    int Prepare(int a_iKind) override;

    // Skipped when hidden: the sphere's view test, then the children.
    void Traverse(void* a_pAccumulators, IKTime* a_pTime) override;
    void SetCloneValue(std::int16_t a_iValue) override { m_oModel.SetCloneValue(a_iValue); }
    std::int16_t GetCloneValue() const override { return m_oModel.GetCloneValue(); }

    float GetRadius() const { return m_oModel.GetRadius(); }
    void SetRadius(float a_fRadius) { m_oModel.SetRadius(a_fRadius); }
    // The clone manager's binding.
    void Bind(GfxSphere* a_pSphere, GfxCloneMember* a_pInstance)
    {
        m_oModel.m_pSphere = a_pSphere;
        m_oModel.m_pInstance = a_pInstance;
    }

    KSCloneModel m_oModel;
};
