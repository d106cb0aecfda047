// The compiler-specific function attributes the library uses outside its scanning kernel, as
// macros, so that a compiler without them still builds every file.
//
//   ROVODIVUR_FLATTEN   inline every call inside the function (hot item readers)
//   ROVODIVUR_NOINLINE  keep the function out of its callers (cold stages off a hot path)
//   ROVODIVUR_COLD      the same for a function that runs only on failures, laid out apart
#ifndef ROVODIVUR_UTIL_ATTRIBUTES_H
#define ROVODIVUR_UTIL_ATTRIBUTES_H

#if defined(__GNUC__) || defined(__clang__)
#define ROVODIVUR_FLATTEN __attribute__((flatten))
#define ROVODIVUR_NOINLINE __attribute__((noinline))
#define ROVODIVUR_COLD __attribute__((cold, noinline))
#else
#define ROVODIVUR_FLATTEN
#define ROVODIVUR_NOINLINE
#define ROVODIVUR_COLD
#endif

#endif  // ROVODIVUR_UTIL_ATTRIBUTES_H
