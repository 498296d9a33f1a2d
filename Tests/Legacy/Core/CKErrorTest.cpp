/*
 * Checks that error codes turn into the right French text, and that the four error classes of
 * category 14 can be created through the factory and report their kinds.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKError.h"

#include <gtest/gtest.h>

#include <string>

TEST(CKErrorManager, TextsByModuleAndCode)
{
    CKErrorManager oManager;
    EXPECT_EQ(std::string("L'erreur n'est pas référencée."), oManager.GetErrorText(0x20000)); // before Init
    EXPECT_EQ(1, oManager.Init());
    const struct
    {
        // The upper 16 bits choose the module and the lower 16 the entry: 0x10015 is entry 21 of
        // module 1. An entry without a text falls back to its module's own message, whether it
        // lies past the end (0x1001C) or in a gap (0x3001B, with 0x30022 still documented). An
        // unknown module such as 5 gets the general message, as does any lookup made before Init
        // or after Clear.
        std::uint32_t m_uCode;
        const char* m_pText;
    } aCases[] = {
        {0, "L'erreur n'est pas documenté."},
        {0x10000, "L'attachement du plugin à échoué."},
        {0x10015, "La texture n'a pas pu être lu"},
        {0x1001B, "OwnerType du BoundingVolume non valide"},
        {0x1001C, "L'erreur n'est pas documentée par le module KGL"},
        {0x20000, "Le fichier demandé n'a pu être ouvert."},
        {0x20003, "L'erreur n'est pas documentée par le module KCore"},
        {0x30003, "La commande a mappé est en dehors des possibilités du clavier"},
        {0x30004, "L'erreur n'est pas documentée par le module KIL"},
        {0x3001B, "L'erreur n'est pas documentée par le module KIL"},
        {0x30022, "Données de loa souris non récupérées"},
        {0x30028, "Probleme lors de la sauvegarde de la configuration utilisateur"},
        {0x40000, "Le dictionnaire de sons ne peut pas être sauvegardé"},
        {0x40001, "L'erreur n'est pas documentée par le module CKSLError"},
        {0x50000, "L'erreur n'est pas référencée."},
        {0xFFFF0000u, "L'erreur n'est pas référencée."},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(std::string(rCase.m_pText), oManager.GetErrorText(rCase.m_uCode)) << std::hex << rCase.m_uCode;
    oManager.Clear();
    EXPECT_EQ(std::string("L'erreur n'est pas référencée."), oManager.GetErrorText(0x10000));
}

TEST(CKError, ClassesAreKindsOfErrorsAndRegistered)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    // Each word is 14 plus 64 times the identifier, so identifier 2 gives 142.
    const std::uint32_t aWords[] = {78, 142, 206, 270};
    for (std::uint32_t uId = 1; uId <= 4; ++uId)
    {
        IKBaseClass* pError = pFactory->Create(14, uId);
        ASSERT_NE(nullptr, pError) << uId;
        EXPECT_TRUE(pError->IsKindOf(aWords[uId - 1])) << uId;
        EXPECT_TRUE(pError->IsKindOf(2046)) << uId;
        EXPECT_FALSE(pError->IsKindOf(12)) << uId;
        EXPECT_EQ(aWords[uId - 1], pError->GetClassWord());
        pFactory->Destroy(pError);
    }
    CKErrorManager oManager;
    EXPECT_FALSE(oManager.IsKindOf(2046));
    EXPECT_FALSE(oManager.IsKindOf(2110));
    EXPECT_EQ(1, CKSLError().SoundSlot8());
    EXPECT_EQ(std::string("K_Err: MOUSE_NOT_READ"), KErrorNames[26]);
}
