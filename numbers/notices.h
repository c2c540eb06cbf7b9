#pragma once

#include <QString>

// The information box and the error box as the calculators see them. Both
// return when the user has closed the box; neither ends the handler.
class Notices
{
public:
    virtual ~Notices();
    virtual void information(const QString &message) = 0;
    virtual void error(const QString &message) = 0;
};
