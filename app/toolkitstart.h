// What is settled before the toolkit starts. The program's entry, the
// benchmarks and the test programs all call it, so that each of them starts
// the toolkit as the program does.
#pragma once

#include <stdlib.h>

// Nothing here draws through OpenGL, yet GDK probes it when it opens the
// display, loading the GL driver and its compiler (some 40 MB of resident
// memory for the life of the process). Told to leave GL alone it skips
// that. A GDK_GL the user set stays as it is.
inline void PrepareToolkitStart()
{
    ::setenv("GDK_GL", "disable", 0);
}
