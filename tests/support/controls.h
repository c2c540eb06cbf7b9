#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QWidget>

#include <QtGlobal>

// The control of that objectName below root; a missing control ends the
// suite at once, since every later check would only fail for the same reason.
template <typename T = QWidget>
T *controlOf(const QObject *root, const QString &name)
{
    T *found = root->findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The text of a result label or of an edit box below root.
inline QString fieldTextOf(const QObject *root, const QString &name)
{
    if (const auto *label = root->findChild<QLabel *>(name))
        return label->text();
    return controlOf<QLineEdit>(root, name)->text();
}
