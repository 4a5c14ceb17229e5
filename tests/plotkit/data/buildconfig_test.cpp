// The test tree is built with assertions on (CMake's Release type would add
// -DNDEBUG and silence every assert of the project).
#include <gtest/gtest.h>

TEST(TestBuild, AssertionsAreOn)
{
#ifdef NDEBUG
    ADD_FAILURE() << "built with NDEBUG: the project's assertions do not run in the tests";
#else
    SUCCEED();
#endif
}
