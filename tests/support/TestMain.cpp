/*
 * Keeps a table of suites that fill in their entries during static initialisation, then runs the
 * one named by the first argument. By the time main starts, the table is complete, so main just
 * looks up a name, and the suite's return value becomes the program's exit code.
 */
#include "TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace zelvane::testmain {

namespace {

std::map<std::string, Suite>& suites()
{
    // Built on the first call, so a static initialiser in another source file can register
    // whatever order the files are initialised in.
    static std::map<std::string, Suite> registered;
    return registered;
}

std::string baseName(const char* sourceFile)
{
    // "tests/ui/tst_A.cpp" becomes "tst_A"; just the last dot and what follows it go.
    std::string name = sourceFile;
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool add(const char* sourceFile, Suite suite)
{
    // emplace leaves an existing entry alone, so the first suite of a name stays.
    const bool added = suites().emplace(baseName(sourceFile), suite).second;
    if (!added)
        std::fprintf(stderr, "two suites are named %s\n", baseName(sourceFile).c_str());
    return added;
}

} // namespace zelvane::testmain

int main(int argc, char** argv)
{
    using namespace zelvane::testmain;
    const auto found = argc > 1 ? suites().find(argv[1]) : suites().end();
    if (found == suites().end()) {
        std::fprintf(stderr, "usage: %s SUITE [Qt Test arguments]\nsuites:\n", argv[0]);
        for (const auto& [name, suite] : suites())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // The suite's name stands for the program's: it is the application's
    // name, which settings, logs and the accessibility bus go by.
    std::vector<char*> arguments(argv + 1, argv + argc);
    // argc - 1 does not count this null; it ends the array as argv's own does.
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
