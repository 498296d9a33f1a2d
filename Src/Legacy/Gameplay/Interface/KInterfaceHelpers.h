#pragma once

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstddef>

#include <cstdint>

class CKInput;
class CKSoundDictionaryID;
class CLocManager;
struct GfxRGBA;
struct CKColourFader;
class IKNode2d;
class IKText2d;

// What the front end's screens share beside their base class: runs of
// references in their level records, text parts of 2D nodes,
// localisation variables and colour words.

// The longest run of references a screen's record holds in one piece.
constexpr int KMaxInterfaceRefRun = 32;
// The kind word of references a screen keeps without using: any object.
constexpr std::uint32_t KAnyKind = 0;

// A run of references read through the file's array reader into fields of
// one kind (class word; KAnyKind takes any object), as IKHook reads its own: without a reader the
// fields are none. False when the file ends inside the run or a reference
// names an object of another kind (that field is then none).
template<class T>
bool KReadRefRun(IKFile* a_pFile, T** a_ppFields, int a_iCount, std::uint32_t a_uKindWord)
{
    if (a_iCount < 0 || a_iCount > KMaxInterfaceRefRun)
        return false;
    IKBaseClass* apRun[KMaxInterfaceRefRun] = {};
    for (int i = 0; i < a_iCount; ++i)
        a_ppFields[i] = nullptr;
    if (a_iCount == 0)
        return true;
    if (a_pFile->ReadInts(apRun, a_iCount) != 4 * a_iCount)
        return false;
    if (!a_pFile->GetReader())
        return true;
    bool bKinds = true;
    for (int i = 0; i < a_iCount; ++i)
        if (a_uKindWord == KAnyKind)
            a_ppFields[i] = KCastRef<T>(apRun[i]);
        else
            bKinds = KTakeKindRef(apRun[i], a_ppFields[i], a_uKindWord) && bKinds;
    return bKinds;
}

// The same run written back through the file's writer (each reference -1 for
// none without one).
template<class T>
void KWriteRefRun(IKFile* a_pFile, T* const* a_ppFields, int a_iCount)
{
    if (a_iCount <= 0 || a_iCount > KMaxInterfaceRefRun)
        return;
    IKBaseClass* apRun[KMaxInterfaceRefRun] = {};
    for (int i = 0; i < a_iCount; ++i)
        apRun[i] = a_ppFields[i];
    if (a_pFile->GetWriter())
        a_pFile->WriteInts(apRun, a_iCount);
    else
        for (int i = 0; i < a_iCount; ++i)
            KWriteObjectRef(a_pFile, apRun[i]);
}


// A raw array of a record, element by element (KReadValue); false when
// the file ends inside it.
template<class T, std::size_t N>
bool KReadValues(IKFile* a_pFile, T (&a_rValues)[N])
{
    for (T& rValue : a_rValues)
        if (!KReadValue(a_pFile, rValue))
            return false;
    return true;
}

// The text part of a 2D node (a text or a text button), or null.
IKText2d* KTextOf(IKNode2d* a_pNode);
// Sets a localisation variable of the registry's localisation manager
// (nothing without it) and reads one (0 without it or past its table).
void KSetInterfaceVariable(std::uint32_t a_uIndex, std::int32_t a_iValue);
std::int32_t KGetInterfaceVariable(std::uint32_t a_uIndex);
CLocManager* KInterfaceLocManager();
// The registry's input module, or null.
CKInput* KInterfaceInputModule();

// A colour of the 2D layer as its 32-bit word, red in the least
// significant byte (KUi2dColour's inverse).
std::uint32_t KColourWord(const GfxRGBA& a_rColour);

// One step of a colour pulse between two colours: the fader moves towards
// its target and, once it holds one of the two, turns towards the other.
// Answers the colour it holds.
std::uint32_t KStepPulse(CKColourFader& a_rFader, std::uint32_t a_uColourA, std::uint32_t a_uColourB, float a_fDt);

// Sound a_uIndex of a screen's sound list, first refreshed from the sound
// routing (a sound that has ended no longer counts as playing), then started
// at pitch 1.0 unless it still plays; nothing without the registry's sound
// module or that sound.
void KPlayListSoundUnlessPlaying(CKSoundDictionaryID* a_pList, std::uint32_t a_uIndex);
