/* The entry point of the programs built with Microsoft's ABI here. Its start-up object is not
 * at hand (only the import library of the runtime DLL), so this does its part: the arguments,
 * then main, whose result goes through exit, which flushes the streams. */
#include <corecrt_startup.h>
#include <stdlib.h>

int main(int argc, char** argv);

void rovodivur_msvc_entry(void);

void rovodivur_msvc_entry(void) {
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    exit(main(*__p___argc(), *__p___argv()));
}
