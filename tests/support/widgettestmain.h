#pragma once

#include "app/application.h"

#include <QApplication>
#include <QTest>

// The main() of a widget test suite: the application is set up exactly as the
// program sets it up, so fonts, style and the decimal separator are the same.
#define JEZDOMAT_WIDGET_TEST_MAIN(TestClass)                                                       \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        setUpApplication(app);                                                                     \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
