// SPDX-License-Identifier: MIT
/* A library that one test board library needs and that the loader will not find. */

int BoardDependencyAnswer(void); /* declared before its definition, as a header would */

#ifdef _WIN32
__declspec(dllexport)
#else
__attribute__((visibility("default")))
#endif
    int BoardDependencyAnswer(void) {
    return 42;
}
