/* A FEM module for the loader tests. Each entry point returns its place in the record, so a
   test can tell that every address was resolved into the right member. Build definitions
   leave out single entry points and give FEM_EXPORT, the platform's export mark. Loading and
   unloading are recorded in an environment variable (fem_test_module_state_*.c), so a test
   can see that a failed load unloaded the module again. */

FEM_EXPORT int FEM_GetInformation(void) { return 1; }
FEM_EXPORT int FEM_GetSummaryCols(void) { return 2; }
FEM_EXPORT int FEM_GetOptionSummary(void) { return 3; }
FEM_EXPORT int FEM_ShowOptionDialog(void) { return 4; }
FEM_EXPORT int FEM_InitInst(void) { return 5; }
FEM_EXPORT int FEM_ExitInst(void) { return 6; }
#ifndef FEM_WITHOUT_GET_DICTS
FEM_EXPORT int FEM_GetDicts(void) { return 7; }
#endif
FEM_EXPORT int FEM_BusinessProc(void) { return 8; }
FEM_EXPORT int FEM_IsBranchAvailable(void) { return 9; }
FEM_EXPORT int FEM_GetStatusSummary(void) { return 10; }
#ifndef FEM_WITHOUT_STATE_NOTIFY
FEM_EXPORT int FEM_StateNotify(void) { return 11; }
#endif
