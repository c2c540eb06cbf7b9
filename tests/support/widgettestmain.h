#pragma once

#include "app/application.h"

#include <QApplication>
#include <QTest>

// Runs a widget test suite in an application set up exactly as the program
// sets it up, so fonts, style and the decimal separator are the same.
template <class TestClass>
int runWidgetTests(int argc, char *argv[])
{
    QApplication app(argc, argv);
    setUpApplication(app);
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

// The main() of a widget test suite.
#define JEZDOMAT_WIDGET_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        return runWidgetTests<TestClass>(argc, argv);                                              \
    }
