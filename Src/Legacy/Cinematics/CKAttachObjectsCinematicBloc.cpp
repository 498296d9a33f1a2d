/*
 * Moves a node under another parent when the block starts and takes it off again when the block is
 * stopped or rewound. Start saves the node's matrix; Attach then unlinks the node, remembers its
 * old parent and position, and links it to a bone or a branch. Stop and Rewind share Detach, which
 * ends in Restore. Detach looks up the parent again instead of remembering it, so the mode, the
 * actor and the parent switch must not change in between.
 */
#include "Legacy/Cinematics/CKAttachObjectsCinematicBloc.h"

#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKAttachObjectsCinematicBloc> s_oCKAttachObjectsCinematicBlocRegistration(
    8, CKAttachObjectsCinematicBloc::ClassId);

GfxMatrix AttachIdentity()
{
    GfxMatrix oMatrix{};
    GfxMatrixSetIdentity(&oMatrix);
    return oMatrix;
}

// The node's matrix replaced and its world matrix brought up to date.
void AttachSetMatrix(CSGLeaf* a_pNode, const GfxMatrix& a_rMatrix)
{
    SetNodeMatrix(a_pNode, a_rMatrix);
    a_pNode->UpdateWorldMatrix();
}
} // namespace

CKAttachObjectsCinematicBloc::CKAttachObjectsCinematicBloc() : m_oAttachMatrix(AttachIdentity()), m_oSavedMatrix(AttachIdentity()) {}

// Reads in exactly the order WriteOwn writes. The chain stops at the first short read and leaves
// the later fields as they were. The sizes add up to OwnRecordSize: 3 * 4 + 1 + 4 + 12 + 12 + 1 +
// 1 + 64 = 107.
bool CKAttachObjectsCinematicBloc::ReadOwn(IKFile* a_pFile)
{
    return KReadObjectRef(a_pFile, m_pNode) && KReadObjectRef(a_pFile, m_pPreviousParent)
           && KReadObjectRef(a_pFile, m_pParentNode) && KReadValue(a_pFile, m_u8Mode)
           && KReadValue(a_pFile, m_u32Bone) && a_pFile->ReadValues(&m_vAttachPosition, 4, 3) == 12
           && a_pFile->ReadValues(&m_vRestorePosition, 4, 3) == 12 && KReadValue(a_pFile, m_u8Restore)
           && KReadValue(a_pFile, m_u8UseParent) && a_pFile->Read(&m_oAttachMatrix, 64) == 64;
}

void CKAttachObjectsCinematicBloc::WriteOwn(IKFile* a_pFile) const
{
    KWriteObjectRef(a_pFile, m_pNode);
    KWriteObjectRef(a_pFile, m_pPreviousParent);
    KWriteObjectRef(a_pFile, m_pParentNode);
    a_pFile->WriteValues(&m_u8Mode, 1, 1);
    a_pFile->WriteValues(&m_u32Bone, 4, 1);
    a_pFile->WriteValues(&m_vAttachPosition, 4, 3);
    a_pFile->WriteValues(&m_vRestorePosition, 4, 3);
    a_pFile->WriteValues(&m_u8Restore, 1, 1);
    a_pFile->WriteValues(&m_u8UseParent, 1, 1);
    a_pFile->Write(&m_oAttachMatrix, 64);
}

void CKAttachObjectsCinematicBloc::OnLoaded()
{
    // The saved matrix is not in the record, so a load resets it rather than keep one from an
    // earlier run.
    m_oSavedMatrix = AttachIdentity();
}

int CKAttachObjectsCinematicBloc::DeclareSave(int a_iKind)
{
    IKCinematicBloc::DeclareSave(a_iKind);
    if (m_pNode)
        m_pNode->DeclareSave(a_iKind);
    return 1;
}

CSGLeaf* CKAttachObjectsCinematicBloc::GetActorNode() const
{
    return m_pActor && m_pActor->m_pHook ? m_pActor->m_pHook->m_pNode : nullptr;
}

CSGBranch* CKAttachObjectsCinematicBloc::GetChildParent() const
{
    // An actor node that is missing or is only a leaf fails the cast, and m_pParentNode is used as
    // with the use-parent switch. The result can still be null.
    auto* pActorBranch = dynamic_cast<CSGBranch*>(GetActorNode());
    return pActorBranch && !m_u8UseParent ? pActorBranch : m_pParentNode;
}

void CKAttachObjectsCinematicBloc::Start()
{
    if (!StartActivation())
        return;
    // Taken before Attach, which overwrites the node's matrix.
    if (m_pNode && m_pNode->GetFrame())
        m_oSavedMatrix = m_pNode->GetFrame()->m_oModel;
    // With no node, or nothing to hang it on, the block ends at once instead of staying active.
    if (!m_pNode || (!GetActorNode() && !m_pParentNode))
    {
        End();
        return;
    }
    Attach();
}

void CKAttachObjectsCinematicBloc::Attach()
{
    // A node that has no parent now keeps the previous parent and restore position it already had,
    // for instance those loaded from the record.
    if (CSGBranch* pParent = m_pNode->m_pParent)
    {
        m_pPreviousParent = pParent;
        pParent->RemoveChild(m_pNode);
        m_vRestorePosition = m_pNode->GetFrame() ? m_pNode->GetFrame()->m_oModel.m_vPos : m_vRestorePosition;
    }
    CSGLeaf* pActorNode = GetActorNode();
    if (m_u8Mode == ModeBone)
    {
        // Bone mode prefers the actor's node and does not look at the use-parent switch.
        auto* pAnimated = dynamic_cast<CAnimatedNode*>(pActorNode ? pActorNode : m_pParentNode);
        if (pAnimated && m_u32Bone < CSGLeaf::NoBone)
            pAnimated->AttachChildToBone(int(m_u32Bone), m_pNode);
        SetNodeMatrixPosition(m_pNode, m_vAttachPosition);
        AttachSetMatrix(m_pNode, m_oAttachMatrix);
        return;
    }
    CSGBranch* pParent = GetChildParent();
    if (pParent)
        pParent->AddChild(m_pNode);
    // Under the actor's own branch only the attach position is applied; in the other cases the
    // whole attach matrix replaces the node's.
    if (pActorNode && !m_u8UseParent && pParent == pActorNode)
        SetNodeMatrixPosition(m_pNode, m_vAttachPosition);
    else
        AttachSetMatrix(m_pNode, m_oAttachMatrix);
}

void CKAttachObjectsCinematicBloc::Stop()
{
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    // The same condition as in Start: Detach uses m_pNode without checking it.
    if (m_pNode && (GetActorNode() || m_pParentNode))
        Detach();
    End();
}

// Detaches like Stop but leaves the flags alone and does not end the block.
void CKAttachObjectsCinematicBloc::Rewind()
{
    if (m_pNode && (GetActorNode() || m_pParentNode))
        Detach();
}

void CKAttachObjectsCinematicBloc::Detach()
{
    CSGLeaf* pActorNode = GetActorNode();
    if (m_u8Mode == ModeBone)
    {
        CSGBranch* pParent = m_pNode->m_pParent;
        auto* pAnimated = dynamic_cast<CAnimatedNode*>(pParent);
        // The node leaves through the bone only if its parent is still one of the two nodes Attach
        // may have used. If it was moved elsewhere meanwhile, it is removed as a plain child.
        if (pAnimated && (pParent == pActorNode || pParent == m_pParentNode))
            pAnimated->DetachFromBone(m_pNode);
        else if (pParent)
            pParent->RemoveChild(m_pNode);
    }
    else if (CSGBranch* pParent = GetChildParent())
        pParent->RemoveChild(m_pNode);
    Restore();
}

void CKAttachObjectsCinematicBloc::Restore()
{
    // Without a previous parent the node was not taken from anywhere, so there is no place to put
    // it back to.
    if (!m_pPreviousParent || !m_u8Restore)
        return;
    auto* pRoot = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot);
    if (pRoot)
        pRoot->AddChild(m_pNode);
    SetNodeMatrixPosition(m_pNode, m_vRestorePosition);
    // Done after the node is back under the root, so that its world matrix is computed from the
    // new parent.
    AttachSetMatrix(m_pNode, m_oSavedMatrix);
}
