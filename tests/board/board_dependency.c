// SPDX-License-Identifier: MIT
/* A library that one test board library needs and that the loader will not find. */

#ifdef _WIN32
#define EXPORT __declspec(dllexport)
#else
#define EXPORT __attribute__((visibility("default")))
#endif

/* Declared before its definition, as a library's own header declares it. */
EXPORT int BoardDependencyAnswer(void);

EXPORT int BoardDependencyAnswer(void) {
    return 42;
}
