#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

struct CKGroundContact;
struct CSGroundContact;
class IKHook;
struct CSMarker;

// One actor slot of a cinematic scene (12, 42; class words 2700, 12): the
// actor's hook, its animation set, whether the scene takes it over (actor
// flag bit 0: its life is in cinematic mode while the scene runs, and a
// skipped scene puts it on its marker) and its marker. The hook's ground
// contact record (where its shadow lies) is looked up when the scene takes
// the actor over; the blocs that move the actor write its ground contact
// there (KWriteActorGroundContact).
//
// Level record (kind 0), 13 bytes: the hook (a hook, category 2), the
// animation set (any object), the actor flags (1 byte), the marker index
// (signed 32 bits; negative, or past the marker service's table: none). A
// record cut short or a hook reference of another kind fails the load.
class CKCinematicSceneData : public IKSerializable
{
public:
    static constexpr int ClassId = 42;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, ClassId);
    static constexpr int RecordSize = 13;
    static constexpr std::uint8_t ActorTaken = 0x1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return ClassId; }
    // Kinds other than 4-6 register with the saving manager; every kind then
    // resets the animation set and the hook when present.
    int DeclareSave(int a_iKind) override;
    // Kind 0: the four fields, the marker as its index in the marker
    // service's table (-1 for none).
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Puts the hook's node on the marker: on the ground under it when a
    // probe finds one, facing the marker's direction made horizontal.
    // Nothing without a marker or a hook node.
    void PlaceOnMarker();

    IKHook* m_pHook = nullptr;
    IKBaseClass* m_pAnimationSet = nullptr;
    std::uint8_t m_u8ActorFlags = 0;
    const CSMarker* m_pMarker = nullptr;
    // Cleared by Load; the hook's GetGroundContact once the scene took the
    // actor over.
    CKGroundContact* m_pGroundContact = nullptr;
};

// The marker of the registry's marker service at an index (null for a
// negative index, past the table, or without a service), and the index of
// a marker (-1 for null, a marker outside the table or no service).
const CSMarker* KCinematicMarkerAt(std::int32_t a_iIndex);
std::int32_t KCinematicMarkerIndex(const CSMarker* a_pMarker);
// Places a node frame on a marker: the position (on the ground under it
// when a_bProbe and a probe finds one, a moving ground only with
// a_bOnMovingGround), then the rows right, up and forward of the marker's
// horizontal direction.
class CSGLeaf;
void KPlaceNodeOnMarker(CSGLeaf* a_pNode, const CSMarker& a_rMarker, bool a_bProbe, bool a_bOnMovingGround);
// Writes the actor's ground contact into the slot's record, when the slot has
// one: the ground position with the query's contact normal and offset when
// the bloc keeps its actor on the ground (a_bOnGround) and its query found a
// ground; otherwise the ground position with the up vector (0, 1, 0) and 0.2.
// Nothing without an actor slot.
struct GfxVector3;
void KWriteActorGroundContact(CKCinematicSceneData* a_pActor, bool a_bOnGround, const CSGroundContact& a_rQuery,
                              const GfxVector3& a_vGroundPosition);
