#include "app/accesskeys.h"

#include <QAction>
#include <QSet>

QStringList withAccessKeys(const QStringList &captions)
{
    QSet<QChar> taken;
    QStringList result;
    for (const QString &caption : captions) {
        QString marked = caption;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar key = caption.at(i).toUpper();
            const bool usable = key.unicode() < 128 && key.isLetterOrNumber();
            if (usable && !taken.contains(key)) {
                taken.insert(key);
                marked = caption.left(i) + QLatin1Char('&') + caption.mid(i);
                break;
            }
        }
        result << marked;
    }
    return result;
}

void assignAccessKeys(const QList<QAction *> &actions)
{
    QStringList captions;
    for (const QAction *action : actions)
        captions << action->text();
    const QStringList marked = withAccessKeys(captions);
    for (qsizetype i = 0; i < actions.size(); ++i)
        actions.at(i)->setText(marked.at(i));
}
