#pragma once

#include <QGroupBox>

// A page of the window whose controls are made the first time they are
// needed, not when the window is made: the panel itself exists from the
// start, named, placed and hidden, and builds its contents just before it is
// first shown, or when someone asks for them (ensureBuilt).
class LazyPanel : public QGroupBox
{
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    // Makes the contents if they are not made yet.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    // Showing the panel makes its contents first, so that they are shown with it.
    void setVisible(bool visible) override;

protected:
    // Makes the controls, pictures and connections of the page; runs once.
    virtual void build() = 0;

private:
    bool m_built = false;
};
