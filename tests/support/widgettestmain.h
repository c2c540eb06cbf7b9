#pragma once

#include "app/application.h"

#include <QApplication>
#include <QTest>

// The build puts the printing plugin beside the program, which finds it in
// its own folder; the suites run one folder below, so they name that folder
// as the program's would be.
inline void findPluginsOfTheBuild()
{
    QCoreApplication::addLibraryPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

// Runs a widget test suite in an application set up exactly as the program
// sets it up, so fonts, style and the decimal separator are the same.
template <class TestClass>
int runWidgetTests(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    findPluginsOfTheBuild();
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

// The main() of a widget test suite.
#define JEZDOMAT_WIDGET_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return runWidgetTests<TestClass>(argc, argv);                                              \
    }
