#pragma once

#include <QCoreApplication>

// The build puts the printing plugin beside the program, which finds it in
// its own folder; the suites run one folder below, so they name that folder
// as the program's would be.
inline void findPluginsOfTheBuild()
{
    QCoreApplication::addLibraryPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}
