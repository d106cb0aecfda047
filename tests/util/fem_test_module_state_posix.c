/* Load and unload of a FEM test module, recorded in its environment variable. */
#include <stdlib.h>

__attribute__((constructor)) static void RecordLoad(void) { setenv(FEM_STATE_VARIABLE, "loaded", 1); }
__attribute__((destructor)) static void RecordUnload(void) {
    setenv(FEM_STATE_VARIABLE, "unloaded", 1);
}
