#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// Gives each caption an access key the way a menu bar with automatic hot keys
// does: the earliest digit or ASCII letter (compared in upper case) that no
// earlier caption has taken. Returns the captions with "&" before that key.
QStringList withAccessKeys(const QStringList &captions);

void assignAccessKeys(const QList<QAction *> &actions);
