/*
 * Turns numeric error codes into French texts and keeps the last error reported at run time. The
 * two halves are independent. For texts, static registrations put four error classes in the
 * factory, the manager creates one object of each registered class, and a code's upper 16 bits
 * choose the object that searches its module's table. For reports, one mutex guards the stored
 * report and the sink, and the sink is called while it is held.
 */
#include "Legacy/Core/CKError.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"

#include <mutex>

namespace
{
struct SErrorText
{
    std::uint32_t m_uCode;
    const char* m_pText;
};

// Linear search on the whole code, module bits included. A code with no row gets the module's own
// fallback text: 0x30004 lies between two rows of the input table but has none itself. The texts
// are literals, so the returned pointer stays valid for the whole program.
template<std::size_t N>
const char* ErrorTextOf(const SErrorText (&a_aTexts)[N], std::uint32_t a_uCode, const char* a_pUndocumented)
{
    for (const SErrorText& rText : a_aTexts)
        if (rText.m_uCode == a_uCode)
            return rText.m_pText;
    return a_pUndocumented;
}

// In this table and the three below, the upper half of each code must equal the class identifier
// registered further down (0x10002 >> 16 is 1), otherwise the manager would ask another class and
// the row would never be found.
const SErrorText s_aGLErrorTexts[] = {
    {0x10000, "L'attachement du plugin à échoué."},
    {0x10001, "L'initialisation de la bibliothèque graphique a échouée. Vérifier que vous avez une version récente "
              "de DirectX. Et essayer aussi de fermer toutes les applications actuellement ouverte (3DSMAX, MAYA, "
              "etc...) et de relancer l'application."},
    {0x10002, "La création du raster à échouée"},
    {0x10003, "La destruction du raster à échouée"},
    {0x10004, "Le stream n'a pu etre ouvert"},
    {0x10005, "La géométrie n'a pu etre créée"},
    {0x10006, "La géométrie n'a pu etre sauvegardée"},
    {0x10007, "La géométrie n'a pu etre chargée"},
    {0x10008, "Une géométrie ne peut etre créée sans vertice"},
    {0x10009, "Une géométrie ne peut etre créée sans indices de triangulation"},
    {0x1000A, "La géométrie ne dispose pas de coordonnées de textures alors que le nombre de sets de texture est "
              "différent de 0"},
    {0x1000B, "La géométrie dispose de coordonnées de textures alors que le nombre de sets de texture est 0"},
    {0x1000C, "Le skin n'a pu etre créé"},
    {0x1000D, "La création d'un skin nécessite un CHierarchyNode (a_pHierarchyNode) non NULL"},
    {0x1000E, "La création d'un skin nécessite un tableau de poids (a_pVertexWeights) non NULL"},
    {0x1000F, "La création d'un skin nécessite un tableau d'association bones/ vertex (a_ui32VertexIndices) non NULL"},
    {0x10010, "La hiérarchie n'a pu etre créer"},
    {0x10011, "Une hiérarchie ne peut pas avoir 0 bones"},
    {0x10012, "Une hiérarchie doit avoir un bone Root"},
    {0x10013, "La hiérachie de bones ne contient pas le bon nombre de bones"},
    {0x10014, "Le numéro du bone est invalide"},
    {0x10015, "La texture n'a pas pu être lu"},
    {0x10016, "Le dictionaire de texture n'a pu être créer"},
    {0x10017, "Le dictionaire de texture n'a pu être lu"},
    {0x10018, "Le dictionaire de texture n'a pu être sauvegardé"},
    {0x10019, "Un Ground ne peut être créé sans vertex"},
    {0x1001A, "Un Ground ne peut être créé sans triangle"},
    {0x1001B, "OwnerType du BoundingVolume non valide"},
};

const SErrorText s_aCoreErrorTexts[] = {
    {0x20000, "Le fichier demandé n'a pu être ouvert."},
    {0x20001, "La sauvegarde de cet objet a changé et on a plus besoin de lire les anciennes données. il faut donc "
              "faire un seek dans le fichier."},
    {0x20002, "La lecture de l'objet n'a pas été faite avec succès (surement à cause de changement de version). Les "
              "données de l'objet sont donc remis à leur valeur par défaut."},
};

const SErrorText s_aILErrorTexts[] = {
    {0x30000, "L'initialisation des libraries pour la gestion des pads a échouée"},
    {0x30001, "La commande a mappé est en dehors des possibilités du pad"},
    {0x30002, "La commande a mappé est en dehors des possibilités de la souris"},
    {0x30003, "La commande a mappé est en dehors des possibilités du clavier"},
    {0x30005, "Le nombre d'état de retour du filtre à seuil est suppérieur au nombre maximum autorisé (par defaut:4)"},
    {0x30006, "La création du device8 par DirectInput a échouée"},
    {0x30007, "La création du clavier par DirectInput a échouée"},
    {0x30008, "Le formattage des données pour le clavier par DirectInput a échouée"},
    {0x30009, "L'initialisation du niveau de coopération du clavier entre les applications par DirectInput a échouée"},
    {0x3000A, "L'initialisation du clavier par DirectInput a échouée"},
    {0x3000B, "L'initialisation des propriétés du clavier par DirectInput a échouée"},
    {0x3000C, "La création de la souris par DirectInput a échouée"},
    {0x3000D, "Le formattage des données pour la souris par DirectInput a échouée"},
    {0x3000E, "L'initialisation du niveau de coopération de la souris entre les applications par DirectInput a "
              "échouée"},
    {0x3000F, "L'initialisation de la souris par DirectInput a échouée"},
    {0x30010, "L'initialisation des propriétés de la souris par DirectInput a échouée"},
    {0x30011, "La création du pad par DirectInput a échouée"},
    {0x30012, "Le formattage des données pour le pad par DirectInput a échouée"},
    {0x30013, "L'initialisation du niveau de coopération du pad entre les applications par DirectInput a échouée"},
    {0x30014, "L'énumération des possibilités du pad a échouée"},
    {0x30015, "L'initialisation du pad par DirectInput a échouée"},
    {0x30016, "L'initialisation des propriétés du pad par DirectInput a échouée"},
    {0x30017, "La création des vibrations du pad par directinput a échouée"},
    {0x30018, "L'ouverture des port des pads de la PS2 a échouée"},
    {0x30019, "Le pad est déconnecté"},
    {0x3001A, "Le pad n'est pas stable"},
    {0x3001C, "Aucuns claviers trouvés"},
    {0x3001D, "Clavier non créé"},
    {0x3001E, "Données du clavier non récupérées"},
    {0x3001F, "Données du clavier non lues"},
    {0x30020, "Aucunes souris trouvés"},
    {0x30021, "Souris non créé"},
    {0x30022, "Données de loa souris non récupérées"},
    {0x30023, "Données de la souris non lues"},
    {0x30024, "Aucuns pads trouvés"},
    {0x30025, "Pad non créé"},
    {0x30026, "Données du pad non récupérées"},
    {0x30027, "Données du pad non lues"},
    {0x30028, "Probleme lors de la sauvegarde de la configuration utilisateur"},
};

const SErrorText s_aSLErrorTexts[] = {
    {0x40000, "Le dictionnaire de sons ne peut pas être sauvegardé"},
};

// Constructed before the entry point, which puts the classes in category 14. The identifiers must
// match the template argument of each class's CKTError base, because the factory destroys an
// object through the category and identifier the object itself reports.
const CKTClassRegistration<CKGLError> s_oGLErrorRegistration(14, 1);
const CKTClassRegistration<CKCoreError> s_oCoreErrorRegistration(14, 2);
const CKTClassRegistration<CKILError> s_oILErrorRegistration(14, 3);
const CKTClassRegistration<CKSLError> s_oSLErrorRegistration(14, 4);
} // namespace

// The size is repeated in the header's extern declaration, so adding a name means changing both. A
// position here is not an error code.
const char* const KErrorNames[27] = {
    "K_Err: K_ERROR",
    "K_Err: FILE_CANNOT_BE_OPENED",
    "K_Err: GRAPHICS_LIBRARY_INITIALIZATION_FAILED",
    "K_Err: PLUGIN_ATTACHMENT_FAILED",
    "K_Err: RASTER_DESTRUCTION_FAILED",
    "K_Err: MAPPING_POINTER_NOT_FOUND",
    "K_Err: FILTER_THRESHOLD_OUT_OF_MAX_STATE",
    "K_Err: MAPPING_KEYBOARD_OUT_OF_MAX_KEYBOARD_ACTION",
    "K_Err: MAPPING_PAD_OUT_OF_MAX_PAD_ACTION",
    "K_Err: MAPPING_UNKNOWN_MAPPING_TYPE",
    "K_Err: MAPPING_MOUSE_OUT_OF_MAX_MOUSE_ACTION",
    "K_Err: DI_CREATE_PAD_FAILED",
    "K_Err: DI_CREATE_DEVICE8_FAILED",
    "K_Err: DI_ENUM_OBJECT_PAD_FAILED",
    "K_Err: DI_SET_FORMAT_PAD_FAILED",
    "K_Err: PAD_NOT_CREATED",
    "K_Err: DI_COOPERATIVE_PAD_FAILED",
    "K_Err: CKYellowPages::GetLoadingManager()->ImportKLevel(m_i32NumNextLevel)",
    "K_Err: MOUSES_NOT_FOUND",
    "K_Err: DI_CREATE_MOUSE_FAILED",
    "K_Err: DI_COOPERATIVE_MOUSE_FAILED",
    "K_Err: DI_SET_FORMAT_MOUSE_FAILED",
    "K_Err: DI_PROPERTY_MOUSE_FAILED",
    "K_Err: DI_INIT_KEYBOARD_FAILED",
    "K_Err: MOUSE_NOT_ACQUIRE",
    "K_Err: MOUSE_NOT_CREATED",
    "K_Err: MOUSE_NOT_READ",
};

// Takes the full code, not only its lower 16 bits, since the table rows hold full codes. The three
// overrides below work the same way on their own tables.
const char* CKGLError::GetText(std::uint32_t a_uCode) const
{
    return ErrorTextOf(s_aGLErrorTexts, a_uCode, "L'erreur n'est pas documentée par le module KGL");
}

const char* CKCoreError::GetText(std::uint32_t a_uCode) const
{
    return ErrorTextOf(s_aCoreErrorTexts, a_uCode, "L'erreur n'est pas documentée par le module KCore");
}

const char* CKILError::GetText(std::uint32_t a_uCode) const
{
    return ErrorTextOf(s_aILErrorTexts, a_uCode, "L'erreur n'est pas documentée par le module KIL");
}

const char* CKSLError::GetText(std::uint32_t a_uCode) const
{
    return ErrorTextOf(s_aSLErrorTexts, a_uCode, "L'erreur n'est pas documentée par le module CKSLError");
}

// During destruction this call resolves to this class's own Clear, whatever a derived class
// overrides.
CKErrorManager::~CKErrorManager()
{
    Clear();
}

// Can be called repeatedly: the table pointer is nulled at the end, and a null table returns at
// once. m_uHighestId keeps its old value, which does no harm because GetErrorText tests the table
// first.
void CKErrorManager::Clear()
{
    if (!m_ppErrors)
        return;
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    // The bound is inclusive because the table has m_uHighestId + 1 slots. Slot 0 and identifiers
    // without an error object are null and skipped.
    for (std::uint32_t i = 0; i <= m_uHighestId; ++i)
    {
        if (!m_ppErrors[i])
            continue;
        // Objects made by the factory go back through the destroy function registered with their
        // class; plain delete serves only when the factory is already gone.
        if (pFactory)
            pFactory->Destroy(m_ppErrors[i]);
        else
            delete m_ppErrors[i];
    }
    delete[] m_ppErrors;
    m_ppErrors = nullptr;
}

int CKErrorManager::Init()
{
    // Releases the objects of an earlier Init before the table pointer is replaced.
    Clear();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    // GetLastId gives the table's count minus 1. With identifiers 1 to 4 registered it is 4, so
    // five slots are allocated and 1 to 4 are filled. Without a factory, or with an empty
    // category, it is 0 and the table is a single null slot.
    m_uHighestId = pFactory ? pFactory->GetLastId(14) : 0;
    // The trailing parentheses set every slot to null, which Clear and GetErrorText rely on for
    // identifiers that yield no object.
    m_ppErrors = new IKError*[m_uHighestId + 1]();
    for (std::uint32_t uId = 1; pFactory && uId <= m_uHighestId; ++uId)
    {
        IKBaseClass* pObject = pFactory->Create(14, uId);
        // An object registered in category 14 that is not an IKError gives null here and is handed
        // back to the factory, so its slot stays empty.
        m_ppErrors[uId] = dynamic_cast<IKError*>(pObject);
        if (pObject && !m_ppErrors[uId])
            pFactory->Destroy(pObject);
    }
    return 1;
}

// Example: 0x30019 >> 16 is 3, so the input class is asked and finds "Le pad est déconnecté". With
// four classes registered, 0x50000 gives 5, beyond the highest identifier, and is answered as not
// referenced.
const char* CKErrorManager::GetErrorText(std::uint32_t a_uCode) const
{
    if (a_uCode == 0)
        return "L'erreur n'est pas documenté.";
    const std::uint32_t uId = a_uCode >> 16;
    // The table test comes first: it is null before Init and after Clear, and must not be indexed
    // then.
    if (!m_ppErrors || uId > m_uHighestId || !m_ppErrors[uId])
        return "L'erreur n'est pas référencée.";
    return m_ppErrors[uId]->GetText(a_uCode);
}

namespace
{
KSLegacyErrorReport s_oLastLegacyError;
KFnLegacyErrorSink s_pfnLegacyErrorSink = nullptr;
// The sector loader reports from its own thread.
std::mutex s_oLegacyErrorMutex;
} // namespace

void KReportLegacyError(std::uint32_t a_uCode, const char* a_pDetail)
{
    // Held until the sink returns. The mutex is not recursive, so a sink must not clear the report
    // or change the sink either, as both take this lock.
    std::lock_guard<std::mutex> oLock(s_oLegacyErrorMutex);
    s_oLastLegacyError.m_uCode = a_uCode;
    // A std::string cannot be built from a null pointer, so a missing detail becomes an empty
    // text.
    s_oLastLegacyError.m_sDetail = a_pDetail ? a_pDetail : "";
    // The sink receives the stored copy's characters, which the next report or clear may
    // overwrite; a sink that needs the text later must copy it.
    if (s_pfnLegacyErrorSink)
        s_pfnLegacyErrorSink(a_uCode, s_oLastLegacyError.m_sDetail.c_str());
}

// Takes no lock and returns a reference to the live report, so its contents change with the next
// report or clear. Copy it to keep it.
const KSLegacyErrorReport& KLastLegacyError()
{
    return s_oLastLegacyError;
}

// Resets the code to 0 and empties the detail; the sink stays set.
void KClearLegacyError()
{
    std::lock_guard<std::mutex> oLock(s_oLegacyErrorMutex);
    s_oLastLegacyError = KSLegacyErrorReport{};
}

// Waits for a report in progress, so once this returns the previous sink is no longer running and
// will not be called again.
void KSetLegacyErrorSink(KFnLegacyErrorSink a_pfnSink)
{
    std::lock_guard<std::mutex> oLock(s_oLegacyErrorMutex);
    s_pfnLegacyErrorSink = a_pfnSink;
}
