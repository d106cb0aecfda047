// The FEM module loader. A FEM module is a separate shared library that exports eleven entry
// points named FEM_...; LoadFEM loads one by path, puts its directory on the process's PATH,
// and resolves the entry points into a tagFEMFUNCS record that FreeFEM releases. The library
// never calls the entry points: the client does, casting each address to the signature it
// defines for it.
#ifndef ROVODIVUR_FEM_H
#define ROVODIVUR_FEM_H

#include "ROVodiVurExport.h"

// An entry point's untyped address.
typedef void (*FEMPROC)(void);

#pragma pack(push, 1)

// Allocated by LoadFEM, released by FreeFEM. Every entry point is present except
// m_pfnStateNotify, which may be null.
struct tagFEMFUNCS {
    void* m_hModule;
    FEMPROC m_pfnGetInformation;     // "FEM_GetInformation"
    FEMPROC m_pfnGetSummaryCols;     // "FEM_GetSummaryCols"
    FEMPROC m_pfnGetOptionSummary;   // "FEM_GetOptionSummary"
    FEMPROC m_pfnShowOptionDialog;   // "FEM_ShowOptionDialog"
    FEMPROC m_pfnInitInst;           // "FEM_InitInst"
    FEMPROC m_pfnExitInst;           // "FEM_ExitInst"
    FEMPROC m_pfnGetDicts;           // "FEM_GetDicts"
    FEMPROC m_pfnBusinessProc;       // "FEM_BusinessProc"
    FEMPROC m_pfnIsBranchAvailable;  // "FEM_IsBranchAvailable"
    FEMPROC m_pfnGetStatusSummary;   // "FEM_GetStatusSummary"
    FEMPROC m_pfnStateNotify;        // "FEM_StateNotify", optional
};

#pragma pack(pop)

extern "C" {

// Loads the module at pszPath. When the path names a directory (the part before its last
// separator: '/' when the path holds one with no '\' after it, else '\'), that directory is
// appended to PATH unless PATH already holds it as an entry; the change stays for the
// process, also when the load then fails. Null when the module cannot be loaded, a required
// entry point is missing (the module is unloaded again), or memory runs out.
ROVODIVUR_API tagFEMFUNCS* LoadFEM(const char* pszPath);
// Unloads the module and frees the record; null does nothing.
ROVODIVUR_API void FreeFEM(tagFEMFUNCS* pFuncs);

}  // extern "C"

#endif  // ROVODIVUR_FEM_H
