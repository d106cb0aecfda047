/* Load and unload of a FEM test module, recorded in its environment variable (the process
   environment block, which the loader's process reads). */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
    (void)hModule;
    (void)pReserved;
    if (dwReason == DLL_PROCESS_ATTACH) SetEnvironmentVariableA(FEM_STATE_VARIABLE, "loaded");
    if (dwReason == DLL_PROCESS_DETACH) SetEnvironmentVariableA(FEM_STATE_VARIABLE, "unloaded");
    return TRUE;
}
