#pragma once

// The suites of one test folder share one program (fewer programs to
// compile, generate and link): each suite registers here under the name of
// its file, and the program runs the suite its first argument names, as if
// that suite were the program (ctest passes the name; `<program> tst_X fn`
// runs one test function, as a program of its own would). Every suite waits
// with FreeWaits.h's waits.

#include "FreeWaits.h"

#include <QTest>

namespace zelvane::testmain {

// Runs one suite: Qt Test's arguments, with the suite's name first.
using Suite = int (*)(int argc, char** argv);

// Registers `suite` under the base name of `sourceFile` (tst_X for
// tests/…/tst_X.cpp); true, for a static initialiser.
bool add(const char* sourceFile, Suite suite);

// Runs a Qt Test class in an application of its kind, as QTEST_MAIN does.
template <typename App, typename TestObject> int run(int argc, char** argv)
{
    App app(argc, argv);
    if constexpr (!std::is_same_v<App, QCoreApplication>)
        app.setAttribute(Qt::AA_Use96Dpi, true);
    TestObject test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

} // namespace zelvane::testmain

#define ZELVANE_TEST_CONCAT_(a, b) a##b
#define ZELVANE_TEST_CONCAT(a, b) ZELVANE_TEST_CONCAT_(a, b)
#define ZELVANE_TEST_REGISTER(App, TestObject)                                                               \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ZELVANE_TEST_CONCAT(zelvaneSuite, __COUNTER__) =                             \
        ::zelvane::testmain::add(__FILE__, &::zelvane::testmain::run<App, TestObject>);                      \
    }

// The suite of this file, in a QApplication where widgets are linked (a
// QGuiApplication otherwise), as QTEST_MAIN would make.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#define ZELVANE_TEST_MAIN(TestObject) ZELVANE_TEST_REGISTER(QApplication, TestObject)
#else
#include <QGuiApplication>
#define ZELVANE_TEST_MAIN(TestObject) ZELVANE_TEST_REGISTER(QGuiApplication, TestObject)
#endif
// The suite of this file in a QCoreApplication, as QTEST_GUILESS_MAIN.
#define ZELVANE_GUILESS_TEST_MAIN(TestObject) ZELVANE_TEST_REGISTER(QCoreApplication, TestObject)
// A program kept beside the suites (screenshots to look at): `function`, a
// main of its own, run as `<program> <file's name>`.
#define ZELVANE_PROGRAM_MAIN(function)                                                                       \
    namespace {                                                                                              \
    [[maybe_unused]] const bool                                                                              \
        ZELVANE_TEST_CONCAT(zelvaneSuite, __COUNTER__) = ::zelvane::testmain::add(__FILE__, &function);      \
    }
